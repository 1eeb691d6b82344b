#pragma once

#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioLibrary.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quorvane::platform {

// The samples of one stream at the mixing rate, interleaved stereo. A long file at the mixing
// rate is playable once its first second is decoded: the rest is decoded on a thread of its
// own into the buffer, which has the whole length from the start. Readers use only the frames
// Progress reports as decoded. Destroying the stream stops its decoder and waits for it.
// A stream opened in the background has no length nor samples until Opened, when it stands
// as Open would have left it.
class TAudioStream {
public:
    struct TProgress {
        uint64_t decoded = 0; // frames 0 .. decoded-1 may be read
        bool done = false;    // no more will come; the frames after `decoded` are silence
    };

    // Files up to this long are decoded whole before Open returns.
    static constexpr uint64_t kWholeFrames = uint64_t(kMixRate) * 5;
    // Of a longer file, the part decoded before Open returns.
    static constexpr uint64_t kHeadFrames = kMixRate;

    TAudioStream() = default;
    ~TAudioStream();
    TAudioStream(const TAudioStream&) = delete;
    TAudioStream& operator=(const TAudioStream&) = delete;

    // Returns kAudioErrorFormat for a file that is not a sound or is refused, kAudioErrorMem
    // when the samples do not fit in memory.
    TAudioError Open(const std::string& path);
    // Open on the stream's own thread, which goes on to decode the rest. A file that is not a
    // sound, or does not fit in memory, opens as a stream without frames.
    void OpenInBackground(const std::string& path);
    bool Opened() const { return opened_.load(std::memory_order_acquire); }
    void WaitUntilOpened() const { opened_.wait(false, std::memory_order_acquire); }

    uint32_t FileRate() const { return Opened() ? fileRate_ : 0; }
    uint32_t FileChannels() const { return Opened() ? fileChannels_ : 0; }
    uint64_t Frames() const { return Opened() ? frames_ : 0; }
    const float* Samples() const { return Opened() ? samples_ : nullptr; }
    TProgress Progress() const;

private:
    // Reads the header and the head; `more` tells whether DecodeRest has frames left.
    TAudioError OpenHead(const std::string& path, bool& more);
    void MarkOpened();
    TAudioError OpenResampled();
    // Takes the samples of a stream of the same file still open; false when there is none.
    bool ShareWhole(const std::string& path);
    void OfferWhole(const std::string& path);
    // Decodes up to `until` frames; false once the file delivers no more.
    bool DecodeUntil(uint64_t until);
    void DecodeRest();
    void Finish();

    TAudioFileReader reader_;
    uint32_t fileRate_ = 0;
    uint32_t fileChannels_ = 0;
    uint64_t frames_ = 0;
    // Not value-initialized: the decoder is the first to touch the pages of a long sound.
    std::unique_ptr<float[]> buffer_;
    // A sound decoded whole, shared by every stream of its file that is open at the same time:
    // a dozen vehicles working to the same loop hold its samples once.
    std::shared_ptr<const float[]> whole_;
    std::vector<float> resampled_;
    const float* samples_ = nullptr;
    std::vector<float> scratch_; // file frames of other layouts than stereo
    uint64_t written_ = 0;       // decoder's own count; published through decoded_
    std::atomic<uint64_t> decoded_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> opened_{false};
    std::atomic<bool> cancel_{false};
    std::thread decoder_;
};

} // namespace quorvane::platform

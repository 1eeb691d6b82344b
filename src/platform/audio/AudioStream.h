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

// The samples of one stream at the mixing rate, interleaved stereo. A file of up to five
// seconds is decoded whole before it plays. A longer file at the mixing rate streams: its first
// second is decoded before it plays and stays, and a thread of its own decodes the rest into a
// ring of kRingFrames, no further ahead of the place its reader has reached than the ring holds.
// A reader that goes back to the beginning starts a new pass, and the thread decodes the file
// again after its first second. So a title of minutes holds a few seconds of samples.
// Readers take frames through Frame only. Destroying the stream stops its decoder and waits for
// it. A stream opened in the background has no length nor samples until Opened, when it stands
// as Open would have left it.
class TAudioStream {
public:
    struct TProgress {
        uint64_t decoded = 0; // the frames decoded so far in the decoder's pass (a streamed
                              // sound's ring holds only the last of them)
        bool done = false;    // no more will come in this pass; the frames after `decoded` are silence
    };

    // Files up to this long are decoded whole before Open returns.
    static constexpr uint64_t kWholeFrames = uint64_t(kMixRate) * 5;
    // Of a longer file, the part decoded before Open returns, which stays for every pass.
    static constexpr uint64_t kHeadFrames = kMixRate;
    // Of a streamed file, the frames after its first second held at a time.
    static constexpr uint64_t kRingFrames = uint64_t(kMixRate) * 4;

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
    // The whole sound's samples; nil for a streamed one.
    const float* Samples() const { return Opened() ? samples_ : nullptr; }
    TProgress Progress() const;
    // The frames the stream holds decoded at most: the whole length, or the head and the ring.
    uint64_t HeldFrames() const;

    // The two samples of frame `pos` for a reader in its `pass`, or nil: `missing` then tells
    // whether the frame will never come in that pass (past the length or what a damaged file
    // delivers) rather than not yet. Readers ask once the stream is Opened.
    const float* Frame(uint32_t pass, uint64_t pos, bool& missing) const;
    // The reader's place: its decoder may go on to kRingFrames past it (past the head while the
    // place is in it), and a pass other than its own makes it start over. Called by the one
    // reader of a streamed sound.
    void Reached(uint32_t pass, uint64_t pos) const;
    // Tells the decoder the reader's place and returns once Frame gives the frame or tells it
    // missing.
    void WaitForFrame(uint32_t pass, uint64_t pos) const;

private:
    // Reads the header and the head; `more` tells whether DecodeRest has frames left.
    TAudioError OpenHead(const std::string& path, bool& more);
    void MarkOpened();
    TAudioError OpenResampled();
    // Takes the samples of a stream of the same file still open; false when there is none.
    bool ShareWhole(const std::string& path);
    void OfferWhole(const std::string& path);
    // Decodes up to `until` frames into the whole buffer or the head; false once the file
    // delivers no more.
    bool DecodeUntil(uint64_t until);
    // Reads `frames` frames of the file into `to` in the mixing layout; the count that came.
    uint64_t ReadFrames(float* to, uint64_t frames);
    // The streamed file's decoder: fills the ring ahead of its reader until the stream goes.
    void DecodeRest();
    // Without a thread to decode on, a streamed file is decoded whole on the caller's thread.
    void DecodeWholeInstead();
    // Opens the file again and reads past the head, for the reader's new pass; false when the
    // file no longer opens as it did, ends before, or the stream goes.
    bool StartPass();
    // The state word: the decoder's pass, whether it is done, and its count of decoded frames.
    void Publish(uint32_t pass, uint64_t decoded, bool done);
    void Finish();

    TAudioFileReader reader_;
    uint32_t fileRate_ = 0;
    uint32_t fileChannels_ = 0;
    uint64_t frames_ = 0;
    std::string path_;
    // Not value-initialized: the decoder is the first to touch the pages of a long sound.
    std::unique_ptr<float[]> buffer_;
    // A streamed sound's first second and its ring.
    bool streamed_ = false;
    uint64_t headFrames_ = 0; // decoded into the head; below kHeadFrames the file ended there
    std::unique_ptr<float[]> head_;
    std::unique_ptr<float[]> ring_;
    // A sound decoded whole, shared by every stream of its file that is open at the same time:
    // a dozen vehicles working to the same loop hold its samples once.
    std::shared_ptr<const float[]> whole_;
    std::vector<float> resampled_;
    const float* samples_ = nullptr;
    std::vector<float> scratch_; // file frames of other layouts than stereo
    uint64_t written_ = 0;       // decoder's own count; published through state_
    std::atomic<uint64_t> state_{0};
    mutable std::atomic<uint64_t> reached_{0}; // the reader's pass and place, packed as state_
    mutable std::atomic<uint32_t> wake_{0};    // moved on by the reader and the destructor
    std::atomic<bool> opened_{false};
    std::atomic<bool> cancel_{false};
    std::thread decoder_;
};

} // namespace quorvane::platform

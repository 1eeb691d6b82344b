#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::platform {

// The rate and layout every stream is mixed at.
inline constexpr uint32_t kMixRate = 44100;
inline constexpr uint32_t kMixChannels = 2;

// A whole sound as interleaved float samples.
struct TAudioData {
    uint32_t rate = kMixRate;
    uint32_t channels = kMixChannels;
    std::vector<float> samples;

    size_t Frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

// Which of a file's channels plays on the mixer's left (side 0) or right (side 1): mono plays
// on both sides; of more channels the first two are front left and right.
inline uint32_t MixSourceChannel(uint32_t channels, uint32_t side)
{
    return channels == 1 ? 0 : side;
}

enum class TAudioFileFormat { Wav16, OggVorbis };

// A WAV or OGG Vorbis file read from the start in pieces. Open refuses, before anything is
// decoded, a file that is an hour long or more, has more than 8 channels or more samples than
// an hour of 48 kHz stereo.
class TAudioFileReader {
public:
    TAudioFileReader();
    ~TAudioFileReader();
    TAudioFileReader(const TAudioFileReader&) = delete;
    TAudioFileReader& operator=(const TAudioFileReader&) = delete;

    // Returns false when the file is missing, unreadable, not a sound or refused; `error`
    // then says why.
    bool Open(const std::string& path, std::string& error);
    void Close();

    uint32_t Rate() const { return rate_; }
    uint32_t Channels() const { return channels_; }
    // The length the header gives; a damaged file may deliver fewer.
    uint64_t Frames() const { return frames_; }

    // Reads up to `frames` interleaved frames into `out`; returns how many came, 0 at the end
    // of what can be decoded.
    uint64_t Read(float* out, uint64_t frames);
    // Reads whatever is left of the file.
    TAudioData ReadAll();

private:
    struct Handle;
    std::unique_ptr<Handle> file_;
    uint32_t rate_ = 0;
    uint32_t channels_ = 0;
    uint64_t frames_ = 0;
};

// Decodes a WAV or OGG Vorbis file whole. Returns false (and leaves `out` empty) when the
// file is missing, unreadable or not a sound, or when it is an hour long or more or has more
// than 8 channels; `error` then says why.
bool ReadAudioFile(const std::string& path, TAudioData& out, std::string& error);

// Converts any rate and channel count to kMixRate stereo. Every input frame is kept: the
// output covers the whole input time, ceil(frames * kMixRate / rate) frames.
TAudioData ToMixFormat(const TAudioData& in);

// Writes the samples (clipped to -1..1). Vorbis quality runs from 0 (small) to 1 (best).
// Throws std::runtime_error on failure.
void WriteAudioFile(const std::string& path, const TAudioData& data, TAudioFileFormat format,
                    double vorbisQuality = 0.5);

} // namespace quorvane::platform

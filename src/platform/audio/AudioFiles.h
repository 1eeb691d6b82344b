#pragma once

#include <cstdint>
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

enum class TAudioFileFormat { Wav16, OggVorbis };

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

#pragma once

#include "platform/audio/AudioFiles.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

namespace quorvane::testing {

// A sound file whose left samples count the frames (frame i holds i / frames * 0.5), so that
// a mixed sample tells the position it came from; the right side holds a constant 0.25.
inline void WriteRampSound(const std::filesystem::path& path, uint32_t frames, uint32_t rate = 44100,
                           platform::TAudioFileFormat format = platform::TAudioFileFormat::Wav16)
{
    platform::TAudioData data;
    data.rate = rate;
    data.channels = 2;
    data.samples.resize(size_t(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        data.samples[i * 2] = 0.5f * float(i) / float(frames);
        data.samples[i * 2 + 1] = 0.25f;
    }
    std::filesystem::create_directories(path.parent_path());
    platform::WriteAudioFile(path.string(), data, format);
}

// A short audible tone.
inline void WriteToneSound(const std::filesystem::path& path, uint32_t frames,
                           platform::TAudioFileFormat format = platform::TAudioFileFormat::Wav16)
{
    platform::TAudioData data;
    data.channels = 1;
    data.samples.resize(frames);
    for (uint32_t i = 0; i < frames; ++i)
        data.samples[i] = 0.5f * float(std::sin(2.0 * 3.14159265358979 * 440.0 * i / 44100.0));
    std::filesystem::create_directories(path.parent_path());
    platform::WriteAudioFile(path.string(), data, format);
}

} // namespace quorvane::testing

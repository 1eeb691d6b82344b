#pragma once

#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/text/Utf16.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace quorvane::fixtures {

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

// A sound whose every sample is at least 0.1, so that a mixed frame of exact silence can only
// be one that nothing played in; channel c of frame i holds 0.1 + 0.3 * (i % 1000) / 1000 +
// 0.1 * c / channels.
inline void WriteNonSilentSound(const std::filesystem::path& path, uint32_t frames, uint32_t channels,
                                platform::TAudioFileFormat format)
{
    platform::TAudioData data;
    data.channels = channels;
    data.samples.resize(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i)
        for (uint32_t c = 0; c < channels; ++c)
            data.samples[size_t(i) * channels + c] =
                0.1f + 0.3f * float(i % 1000) / 1000.0f + 0.1f * float(c) / float(channels);
    std::filesystem::create_directories(path.parent_path());
    platform::WriteAudioFile(path.string(), data, format);
}

// The audio library on the manual clock, with a temporary folder for the test's sound files.
class AudioManualClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::AudioUseManualClock(true);
        ASSERT_TRUE(platform::BASS_Init(-1, 44100, 0, nullptr, nullptr));
        ASSERT_TRUE(platform::BASS_Start());
    }
    void TearDown() override { platform::AudioShutdown(); }
    // Creates a stream of a file in the folder with the flags the game uses.
    uint32_t Open(const std::string& name, uint32_t flags = 0)
    {
        const std::u16string file = platform::Utf8ToUtf16((dir / name).string());
        return platform::BASS_StreamCreateFile(false, file.c_str(), 0, 0,
                                               platform::kStreamUnicode | platform::kStreamPrescan | flags);
    }

    fixtures::TempFolder tempFolder{"audio"};
    std::filesystem::path dir = tempFolder.path;
};

} // namespace quorvane::fixtures

/*
 * Checks the sound and music files of the build by decoding them and measuring their samples. Load
 * is the shared way in: the tests pass its result to checks on loudness, length and channels, and
 * to ExpectSeamless for loops. Samples of the channels are interleaved, so a frame holds one
 * sample per channel.
 */
#include "platform/audio/AudioFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace qp = quorvane::platform;

namespace {

const std::filesystem::path kData = std::filesystem::path(QV_BUILD_DIR) / "DATA";

qp::TAudioData Load(const std::filesystem::path& path)
{
    qp::TAudioData data;
    std::string error;
    // A failed read is recorded but does not stop the test, so the data is still returned and
    // callers must cope with zero frames.
    EXPECT_TRUE(qp::ReadAudioFile(path.string(), data, error)) << path << ": " << error;
    return data;
}

TEST(SoundContent, EveryNamedSoundIsInThePackAndAudible)
{
    const char* names[] = {"Ambience_birds.wav",
                           "Ambience_night.wav",
                           "buttons/button1.wav",
                           "buttons/button2.wav",
                           "buttons/button3.wav",
                           "windows/popup.wav",
                           "general/star_spent.wav",
                           "general/star_got.wav",
                           "general/contract_failed.wav",
                           "general/contract_accepted.wav",
                           "general/contract_fininshed_successfully.wav",
                           "Put_Other.wav",
                           "GUI/Farmers_center.wav",
                           "GUI/market.wav",
                           "GUI/Weather_Forecast.wav",
                           "GUI/Contracts.wav",
                           "GUI/Statistics.wav",
                           "GUI/Bank.wav",
                           "GUI/rent_territory.wav",
                           "GUI/buy_territory.wav"};
    for (const char* name : names) {
        const auto data = Load(kData / "sound" / name);
        ASSERT_GT(data.Frames(), 0u) << name;
        float peak = 0;
        for (float s : data.samples)
            peak = std::max(peak, std::abs(s));
        // The peak is the largest absolute sample over all channels; it must lie strictly between
        // 0.1, below which a sound counts as too quiet, and 0.99.
        EXPECT_GT(peak, 0.1f) << name;
        EXPECT_LT(peak, 0.99f) << name << " clips";
    }
}

// A loop's seam is no louder a step than the steps inside it, so it never clicks.
void ExpectSeamless(const qp::TAudioData& d, const std::string& name)
{
    const size_t n = d.Frames();
    // Leaves the helper early for short data; with zero frames, n - 1 below would wrap round to a
    // huge index.
    ASSERT_GT(n, 2u);
    for (uint32_t c = 0; c < d.channels; ++c) {
        float inner = 0;
        // Frame i of channel c lies at i * channels + c, so in stereo, channel 1 of frame 3 is
        // sample 7.
        for (size_t i = 1; i < n; ++i)
            inner = std::max(inner, std::abs(d.samples[i * d.channels + c] - d.samples[(i - 1) * d.channels + c]));
        // When a loop restarts, the last frame is followed by the first. If the largest inner step
        // is 0.2, a seam of 0.3 fails.
        const float seam = std::abs(d.samples[c] - d.samples[(n - 1) * d.channels + c]);
        EXPECT_LE(seam, inner) << name << " channel " << c;
    }
}

TEST(SoundContent, MusicTitlesLastAMinuteAndTheLoopedOnesJoinCleanly)
{
    struct Title {
        const char* file;
        bool looped;
    };
    const Title titles[] = {{"01 Quorvane Menu Title.ogg", false},
                            {"02 Normal Gameplay.ogg", true},
                            {"03 Fast Forward Gameplay.ogg", true},
                            {"04 At Night.ogg", true}};
    for (const Title& t : titles) {
        const auto d = Load(kData / "music" / t.file);
        // Frames divided by the rate give seconds: 2880000 frames at 48000 per second are exactly
        // 60.
        EXPECT_GE(double(d.Frames()) / d.rate, 60.0) << t.file;
        EXPECT_EQ(d.channels, 2u);
        if (t.looped)
            ExpectSeamless(d, t.file);
    }
    ExpectSeamless(Load(kData / "sound" / "Ambience_birds.wav"), "birds");
    ExpectSeamless(Load(kData / "sound" / "Ambience_night.wav"), "night");
    ExpectSeamless(Load(kData / "sound" / "vehicles" / "tractor_loop.wav"), "tractor");
}

} // namespace

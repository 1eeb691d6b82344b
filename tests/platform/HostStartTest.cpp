#include "platform/audio/AudioLibrary.h"
#include "platform/window/HostWindow.h"
#include "support/AudioFixtures.h"
#include "support/OffscreenVideo.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace quorvane::platform {
namespace {

// The start-up of the real host on SDL's offscreen video driver, and the sound output it
// opens meanwhile.
struct HostStart : fixtures::OffscreenVideoTest {
    void SetUp() override
    {
        quorvane::fixtures::WriteToneSound(dir / "tone.wav", 4000);
        AudioUseManualClock(false);
    }
    void TearDown() override
    {
        AudioShutdown();
        AudioUseManualClock(false);
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }

    // The output plays: a short tone reaches its end on the audio thread.
    void ExpectToneEnds()
    {
        const std::string tone = (dir / "tone.wav").string();
        const uint32_t h = BASS_StreamCreateFile(false, tone.c_str(), 0, 0, 0);
        ASSERT_NE(h, 0u) << BASS_ErrorGetCode();
        ASSERT_TRUE(BASS_ChannelPlay(h, true));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (BASS_ChannelIsActive(h) == kActivePlaying && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(BASS_ChannelIsActive(h), kActiveStopped);
    }

    fixtures::TempFolder tempFolder{"host-start"};
    std::filesystem::path dir = tempFolder.path;
};

TEST_F(HostStart, TheRealHostRunsTheSideWorkOnceWithVideoUpAndTheHeadlessOneNever)
{
    int calls = 0;
    bool videoUp = false;
    const auto sideWork = [&] {
        ++calls;
        videoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    };
    {
        const auto host = CreateHostWindow(THostKind::Sdl, sideWork);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(videoUp);
        EXPECT_NE(host->Surface(), nullptr);
    }
    {
        const auto host = CreateHostWindow(THostKind::Headless, sideWork);
        EXPECT_EQ(calls, 1);
    }
}

// The default driver when it opens, else the dummy one; whether BASS_Init opens the output
// itself or takes over the one opened ahead of it.
TEST_F(HostStart, TheOutputRunsOnTheChosenDriverOrFallsBackToTheDummyOne)
{
    struct Case {
        const char* driverWanted;
        bool prepared;
        const char* driverUsed;
    };
    for (const Case c : {Case{"disk", false, "disk"}, Case{"disk", true, "disk"},
                         Case{"no-such-driver", false, "dummy"}, Case{"no-such-driver", true, "dummy"}}) {
        SCOPED_TRACE(std::string(c.driverWanted) + (c.prepared ? ", prepared" : ", opened by BASS_Init"));
        ::setenv("SDL_AUDIODRIVER", c.driverWanted, 1);
        ::setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
        if (c.prepared)
            AudioPrepareOutput();
        ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
        EXPECT_EQ(AudioDriverName(), c.driverUsed);
        EXPECT_TRUE(BASS_Start());
        ExpectToneEnds();
        EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
        EXPECT_EQ(BASS_ErrorGetCode(), kAudioErrorAlready);
        AudioShutdown();
    }
}

// ALSA's library reports every failed step of opening a device on stderr; the fallback to the
// dummy driver covers the failure, so nothing of it reaches the terminal.
TEST_F(HostStart, ADeviceThatDoesNotOpenLeavesNoMessagesOfTheSoundLibrary)
{
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("AUDIODEV", "quorvane-no-such-device", 1);
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "opened by BASS_Init");
        ::testing::internal::CaptureStderr();
        if (prepared)
            AudioPrepareOutput();
        const bool initialized = BASS_Init(-1, 44100, 0, nullptr, nullptr);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(initialized) << BASS_ErrorGetCode();
        EXPECT_EQ(AudioDriverName(), "dummy");
        EXPECT_EQ(errors, "");
        AudioShutdown();
    }
    ::unsetenv("AUDIODEV");
}

TEST_F(HostStart, AnOutputOpenedAheadIsClosedWhenNobodyTakesItOver)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioPrepareOutput();
    AudioShutdown();
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);

    AudioPrepareOutput();
    AudioUseManualClock(true);
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(AudioDriverName(), "manual");
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);
}

} // namespace
} // namespace quorvane::platform

/*
 * Runs the sound and music unit against the audio library with a hand-driven clock, so that sounds
 * end and slides finish at exact frame counts. The fixture writes short ramp sounds into a
 * temporary DATA tree, makes that folder the working directory and opens the device. Tests then
 * start sounds, move time with AudioAdvance and ask the library about the handles left in the
 * global cells. Those cells, the settings and the working directory are shared by the whole
 * program, so they are put back around each fixture test.
 */
#include "core/USoundMusic.h"
#include "core/UGameVariables.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/text/Utf16.h"
#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace qp = quorvane::platform;
using namespace quorvane;
using quorvane::fixtures::WriteRampSound;

namespace {

constexpr uint32_t kShort = 2205; // 50 ms

// Puts the program-wide state the sound reads back to a day-time game at speed 1.
void ResetGame()
{
    // Settings are percentages: at 100 the volume passed by a caller reaches the channel unscaled,
    // which the volume cases below rely on.
    GameSettings.soundVolume = GameSettings.musicVolume = 100;
    GameState.gameSpeed = 1;
    GameState.gameDate = 45000.5; // noon
    MapZoom = 1.0;
    // Both flags must agree with the noon date and speed 1 set above, otherwise the first music
    // check would see a change and restart the music.
    NightMusicFlag = FastForwardMusicFlag = false;
}

class SoundMusic : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGame();
        old = std::filesystem::current_path();
        const auto sound = dir / "DATA" / "sound", music = dir / "DATA" / "music";
        WriteRampSound(sound / "short.wav", kShort);
        WriteRampSound(sound / "long.wav", 44100);
        WriteRampSound(sound / "buttons" / "button1.wav", 44100);
        WriteRampSound(sound / "Ambience_birds.wav", 4410);
        WriteRampSound(sound / "Ambience_night.wav", 4410);
        // Five seconds outlast the longest stretch the slide test plays one title, 2000 + 1000 +
        // 1500 ms = 4.5 s, so a stop seen there comes from a slide and not from the end of the
        // file.
        for (const char* t : {"01 Quorvane Menu Title.ogg", "02 Normal Gameplay.ogg", "03 Fast Forward Gameplay.ogg",
                              "04 At Night.ogg"})
            WriteRampSound(music / t, 44100 * 5, 44100, qp::TAudioFileFormat::OggVorbis);
        // The tests pass bare names such as "long.wav", so the files are found from the working
        // directory.
        std::filesystem::current_path(dir);
        // With the manual clock a test can stop one frame short of an event and then step onto it.
        qp::AudioUseManualClock(true);
        // A failed assertion here skips the test body, but TearDown still runs and restores the
        // directory.
        ASSERT_TRUE(qp::BASS_Init(-1, 44100, 0, nullptr, nullptr));
    }
    void TearDown() override
    {
        qp::AudioShutdown();
        // Handles mean nothing once the library is shut down, so the cells go back to 0, the value
        // for an empty cell.
        for (auto& c : SoundEffectChannels)
            c = 0;
        // The index counts from 1, so 1 makes the next effect use SoundEffectChannels[0].
        SoundEffectIndex = 1;
        AmbienceChannel = MenuMusicChannel = MenuMusicSync = 0;
        GameMusicChannel[0] = GameMusicChannel[1] = GameMusicSync[0] = GameMusicSync[1] = 0;
        std::filesystem::current_path(old);
    }
    // Gives the file name the library holds for a handle, turned from UTF-16 to UTF-8. Tests
    // search it for the title instead of comparing whole paths.
    static std::string FileOf(uint32_t h)
    {
        qp::TChannelInfo info;
        qp::BASS_ChannelGetInfo(h, &info);
        return qp::Utf16ToUtf8(info.filename);
    }
    // Starts from -1, a volume no test expects, so an attribute that was not read cannot pass for
    // a real one.
    static float Volume(uint32_t h)
    {
        float v = -1;
        qp::BASS_ChannelGetAttribute(h, qp::kAttribVolume, &v);
        return v;
    }
    fixtures::TempFolder tempFolder{"sound"};
    // Must stay below tempFolder: members are initialised in order of declaration and dir copies
    // its path.
    std::filesystem::path dir = tempFolder.path, old;
};

TEST_F(SoundMusic, SixEffectsInQuickSuccessionReplaceTheFirst)
{
    // The return value is the index of the next slot: five calls give 2, 3, 4, 5 and then 1, as
    // the index wraps after the fifth slot.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PlaySoundEffect("long.wav", 0, 1), i == 4 ? 1 : i + 2);
    const uint32_t first = SoundEffectChannels[0];
    ASSERT_NE(first, 0u);
    // The sixth effect lands in slot 0 again, which still holds a one-second sound, and moves the
    // index to 2.
    EXPECT_EQ(PlaySoundEffect("long.wav", 0, 1), 2);
    EXPECT_NE(SoundEffectChannels[0].load(), first);
    EXPECT_EQ(qp::BASS_ChannelIsActive(SoundEffectChannels[0]), qp::kActivePlaying);
    EXPECT_FALSE(qp::BASS_ChannelPlay(first, false)) << "the replaced stream is freed";
}

TEST_F(SoundMusic, MissingOrEmptyNamesLeaveTheSlotEmptyAndTheIndexUnchanged)
{
    EXPECT_EQ(PlaySoundEffect("", 0, 1), 0);
    // Five plays bring the index round to 1 with a live sound in slot 0, so the missing file below
    // has something to displace.
    PlaySoundEffect("long.wav", 0, 1);
    for (int i = 0; i < 4; ++i)
        PlaySoundEffect("long.wav", 0, 1);
    ASSERT_EQ(SoundEffectIndex, 1);
    EXPECT_EQ(PlaySoundEffect("missing.wav", 0, 1), 1);
    // The old sound is given up even though its replacement could not be opened, while the index
    // stays at 1 so that the next effect takes this slot.
    EXPECT_EQ(SoundEffectChannels[0].load(), 0u);
    TSoundCell cell{0};
    EXPECT_FALSE(PlaySoundOnChannel(cell, "missing.wav", 0, 0, 1));
    EXPECT_FALSE(PlaySoundOnChannel(cell, "", 0, 0, 1));
}

TEST_F(SoundMusic, AnEndedSoundFreesItselfAndClearsItsCellOnly)
{
    PlaySoundEffect("short.wav", 0, 1);
    TSoundCell owned{0};
    ASSERT_TRUE(PlaySoundOnChannel(owned, "short.wav", 0, 0, 1));
    TSoundCell looped{0};
    ASSERT_TRUE(PlaySoundOnChannel(looped, "short.wav", kSoundLoop, 0, 1));
    // Three lengths, 6615 frames, are past the end of both one-shot sounds, while the looped one
    // has gone round and still plays.
    qp::AudioAdvance(kShort * 3);
    EXPECT_EQ(SoundEffectChannels[0].load(), 0u);
    EXPECT_EQ(owned.load(), 0u);
    EXPECT_EQ(qp::BASS_ChannelIsActive(looped), qp::kActivePlaying);
    StopSoundOnChannel(looped);
    EXPECT_EQ(looped.load(), 0u);

    // An end that arrives after the cell took a new sound leaves the new sound alone.
    ASSERT_TRUE(PlaySoundOnChannel(owned, "long.wav", 0, 0, 1));
    const uint32_t now = owned;
    // Calls the end callback by hand with a channel number that is not the one in the cell. The
    // cell may be cleared just when the two match, or a late end would wipe the handle of a newer
    // sound.
    SoundSyncProc(0, now + 1000, 0, &owned);
    EXPECT_EQ(owned.load(), now);
    EXPECT_EQ(qp::BASS_ChannelIsActive(now), qp::kActivePlaying);
}

TEST_F(SoundMusic, VolumesAndPansAreClamped)
{
    // One cell serves all cases, so each play also replaces the sound of the case before it.
    TSoundCell cell{0};
    struct Case {
        uint8_t setting;
        float volume, pan, wantVolume, wantPan;
    };
    // The channel volume is setting / 100 * volume, held to 0..1: 50 and 0.5 give 0.25, while 250
    // and 1.0 give 2.5 and end at 1. Pan is held to -1..1 and does not depend on the setting.
    const Case cases[] = {{100, 0.5f, 0.0f, 0.5f, 0.0f},
                          {50, 0.5f, 0.3f, 0.25f, 0.3f},
                          {100, -1.0f, -2.0f, 0.0f, -1.0f},
                          {250, 1.0f, 5.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        GameSettings.soundVolume = c.setting;
        ASSERT_TRUE(PlaySoundOnChannel(cell, "long.wav", 0, c.pan, c.volume));
        float pan = 9;
        qp::BASS_ChannelGetAttribute(cell, qp::kAttribPan, &pan);
        EXPECT_FLOAT_EQ(Volume(cell), c.wantVolume) << int(c.setting) << " " << c.volume;
        EXPECT_FLOAT_EQ(pan, c.wantPan);
    }
}

TEST_F(SoundMusic, OpeningTheMenuPausesEffectsButNotButtons)
{
    PlaySoundEffect("long.wav", 0, 1);
    // This file is as long as long.wav and is played the same way, so the different outcome rests
    // on its name.
    PlaySoundEffect("/buttons/button1.wav", 0, 1);
    StartMenuMusic();
    EXPECT_EQ(qp::BASS_ChannelIsActive(SoundEffectChannels[0]), qp::kActivePaused);
    EXPECT_EQ(qp::BASS_ChannelIsActive(SoundEffectChannels[1]), qp::kActivePlaying);
    EXPECT_NE(FileOf(MenuMusicChannel).find("01 Quorvane Menu Title.ogg"), std::string::npos);
    EXPECT_FALSE(PauseEffects()) << "an effect already paused fails the pass";
    EXPECT_TRUE(ResumeSoundEffects());
    EXPECT_EQ(qp::BASS_ChannelIsActive(SoundEffectChannels[0]), qp::kActivePlaying);
}

TEST_F(SoundMusic, MenuAndGameMusicSlideIntoEachOther)
{
    GameSettings.musicVolume = 80;
    StartMenuMusic();
    EXPECT_FLOAT_EQ(Volume(MenuMusicChannel), 0.8f);
    StartGameMusic();
    ASSERT_NE(GameMusicChannel[0], 0u);
    EXPECT_NE(FileOf(GameMusicChannel[0]).find("02 Normal Gameplay.ogg"), std::string::npos);
    EXPECT_NE(FileOf(AmbienceChannel).find("Ambience_birds.wav"), std::string::npos);
    // The slide lasts 2000 ms. One frame before its end the menu title must still play, and the
    // next frame must stop it.
    qp::AudioAdvance(qp::AudioFramesOf(2000) - 1);
    EXPECT_EQ(qp::BASS_ChannelIsActive(MenuMusicChannel), qp::kActivePlaying);
    qp::AudioAdvance(1);
    EXPECT_EQ(qp::BASS_ChannelIsActive(MenuMusicChannel), qp::kActiveStopped) << "the slide's end stops it";
    qp::TChannelInfo info;
    EXPECT_FALSE(qp::BASS_ChannelGetInfo(MenuMusicChannel, &info)) << "and frees its samples";
    // Back in the menu: the game title fades out and stops, the menu title starts again.
    StartMenuMusic();
    // The ambience stops at once, without the slide the music gets.
    EXPECT_EQ(qp::BASS_ChannelIsActive(AmbienceChannel), qp::kActiveStopped);
    qp::AudioAdvance(qp::AudioFramesOf(2000));
    EXPECT_EQ(qp::BASS_ChannelIsActive(GameMusicChannel[0]), qp::kActiveStopped);
    EXPECT_FALSE(qp::BASS_ChannelGetInfo(GameMusicChannel[0], &info));
    EXPECT_EQ(qp::BASS_ChannelIsActive(MenuMusicChannel), qp::kActivePlaying);
    // Reopened while the menu still plays: its fade-out is cancelled and it comes back up.
    StartGameMusic();
    // Half of the fade-out has run. The 1500 ms after the menu reopens pass the point where that
    // fade would have ended, so a stop left over from it would show.
    qp::AudioAdvance(qp::AudioFramesOf(1000));
    StartMenuMusic();
    qp::AudioAdvance(qp::AudioFramesOf(1500));
    EXPECT_EQ(qp::BASS_ChannelIsActive(MenuMusicChannel), qp::kActivePlaying);
    EXPECT_FLOAT_EQ(Volume(MenuMusicChannel), 0.8f);
}

TEST_F(SoundMusic, NightAndFastForwardChooseTheTitle)
{
    struct Step {
        uint8_t speed;
        double hour;
        // The expected results of the two checks. No row expects both, so one change of hour or
        // speed restarts the music once.
        bool nightRestart, fastRestart;
        const char* title;
    };
    // Each step runs CheckNightMusic then CheckFastForwardMusic, as a game tick does.
    const Step steps[] = {
        {1, 12, false, false, nullptr},
        {1, 20, true, false, "04 At Night.ogg"},
        {1, 4.5, false, false, nullptr},
        {20, 4.9, false, true, "03 Fast Forward Gameplay.ogg"},
        {20, 12, false, false, nullptr}, // at speed 20 dawn changes nothing
        {20, 23, false, false, nullptr},
        {1, 23, false, true, "04 At Night.ogg"}, // leaving speed 20 at night
        {1, 5, true, false, "02 Normal Gameplay.ogg"},
        {10, 18.99, false, false, nullptr},
        {10, 19, true, false, "04 At Night.ogg"},
    };
    for (const Step& s : steps) {
        GameState.gameSpeed = s.speed;
        // The time of day is the fraction of the date: 12 hours give 45000.5.
        GameState.gameDate = 45000 + s.hour / 24.0;
        const uint32_t before = GameMusicChannel[0];
        EXPECT_EQ(CheckNightMusic(), s.nightRestart) << s.speed << " " << s.hour;
        EXPECT_EQ(CheckFastForwardMusic(), s.fastRestart) << s.speed << " " << s.hour;
        // A restart must put a new handle into channel 0, not just report true. Rows without a
        // title check the return values alone.
        if (s.title) {
            EXPECT_NE(GameMusicChannel[0], before);
            EXPECT_NE(FileOf(GameMusicChannel[0]).find(s.title), std::string::npos) << s.hour;
            EXPECT_EQ(qp::BASS_ChannelIsActive(GameMusicChannel[0]), qp::kActivePlaying);
        }
    }
}

// Needs no audio and so no fixture. It has a suite name of its own because GoogleTest does not let
// TEST and TEST_F share one.
TEST(SoundMusicNight, NightRunsFromSevenInTheEveningToFiveInTheMorning)
{
    struct Case {
        double hour;
        bool night;
    };
    // 0.4 ms before the hour already counts as that hour, as the clock rounds to the millisecond.
    const double justBefore = 0.0004 / 3600.0;
    const Case cases[] = {{0, true},
                          {4.99, true},
                          {5, false},
                          {12, false},
                          {18.99, false},
                          {19, true},
                          {23.99, true},
                          {19 - justBefore, true},
                          {5 - justBefore, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNightHour(44000 + c.hour / 24.0), c.night) << c.hour;
}

// The audio thread ends sounds while this one refills the same cells.
TEST_F(SoundMusic, EndsOnTheAudioThreadRaceNoRefill)
{
    std::atomic<bool> done{false};
    // In steps of 128 frames a short sound of 2205 frames ends within 18 steps, so ends keep
    // arriving while the loop below refills the cells.
    std::thread audio([&] {
        while (!done.load())
            qp::AudioAdvance(128);
    });
    TSoundCell owned{0};
    for (int i = 0; i < 400; ++i) {
        PlaySoundEffect("short.wav", 0, 1);
        PlaySoundOnChannel(owned, "short.wav", 0, 0, 1);
        // Gives the audio thread a turn, so that some sounds end by themselves and others are
        // replaced while playing.
        if (i % 4 == 0)
            std::this_thread::yield();
    }
    // May already be 0 if the sound has ended; playing handle 0 fails as well, so the check below
    // holds either way.
    const uint32_t last = owned;
    done.store(true);
    // Joined before the last advance, so that this thread alone moves the clock from here on.
    audio.join();
    // Twice the length of a short sound finishes whatever was started last.
    qp::AudioAdvance(kShort * 2);
    EXPECT_EQ(owned.load(), 0u);
    EXPECT_FALSE(qp::BASS_ChannelPlay(last, false));
    for (auto& c : SoundEffectChannels)
        EXPECT_EQ(c.load(), 0u);
}

} // namespace

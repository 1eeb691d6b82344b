/*
 * Checks which sounds a vehicle plays during a job, after its deletion and among several vehicles
 * in view. The fixture writes its own sound files to a temporary folder and runs audio on a manual
 * clock, so playback moves on only when a test advances it. SoundTick keeps game and sound in
 * step, and Playing turns a sound cell into the name of the file being heard, which the tests
 * compare.
 */
#include "simulation/VehicleFixture.h"

#include "platform/audio/AudioLibrary.h"
#include "platform/text/Utf16.h"
#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <utility>

namespace quorvane::fixtures {
namespace {

namespace qp = quorvane::platform;

class VehicleSound : public VehicleWorld {
protected:
    void SetUp() override
    {
        VehicleWorld::SetUp();
        // The game looks for its sounds below the working directory, so the files go to DATA/sound
        // in the temporary folder and that folder becomes the current one. The old path is kept
        // first for TearDown.
        const auto sound = folder.path / "DATA" / "sound";
        WriteToneSound(sound / "start.wav", 4410);
        WriteToneSound(sound / "stop.wav", 4410);
        WriteToneSound(sound / "engine.wav", 44100);
        WriteToneSound(sound / "work.wav", 44100);
        old = std::filesystem::current_path();
        std::filesystem::current_path(folder.path);
        qp::AudioUseManualClock(true);
        ASSERT_TRUE(qp::BASS_Init(-1, 44100, 0, nullptr, nullptr));
        GameSettings.soundVolume = 100;
    }
    void TearDown() override
    {
        // The world goes first, while the audio library is still open for its vehicles. The
        // working directory is restored before the folder member is destroyed, as some platforms
        // cannot delete the current directory.
        VehicleWorld::TearDown();
        qp::AudioShutdown();
        std::filesystem::current_path(old);
    }
    // A tick of the game with the sound running on for as long.
    void SoundTick()
    {
        Tick();
        // The integer division gives 1422 samples, about a 31st of a second at the rate passed to
        // BASS_Init.
        qp::AudioAdvance(44100 / 31);
    }
    static std::string Playing(const TSoundCell& cell)
    {
        const uint32_t h = cell.load();
        // An empty handle and a sound that has ended both give an empty name, so a test can
        // compare with "" without knowing which it was.
        if (h == 0 || qp::BASS_ChannelIsActive(h) != qp::kActivePlaying)
            return "";
        qp::TChannelInfo info;
        qp::BASS_ChannelGetInfo(h, &info);
        return std::filesystem::path(qp::Utf16ToUtf8(info.filename)).filename().string();
    }

    fixtures::TempFolder folder{"qv-vehicle-sound"};
    std::filesystem::path old;
};

TEST_F(VehicleSound, AJobStartsTheEngineWorksLoudAndStopsOnParking)
{
    RoadAlongX(5, 8, 15);
    Garage({7, 7, 0});
    TTerritory& field = Field(10, 10, 3, 3);
    TVehicle& plough = Buy(SmallPlough());
    ASSERT_EQ(Order(fccPlough, field, plough), ecNone);
    SoundTick();
    EXPECT_EQ(Playing(plough.FSoundEngineStartStop), "start.wav");
    // The queue stays at this action while start.wav plays, and the engine sound begins only
    // afterwards.
    EXPECT_EQ(plough.GetActualAction().Action, atWaitUntilEngineStart);
    EXPECT_EQ(Playing(plough.FSoundEngine), "");
    ASSERT_GE(TickUntil(
                  [&] {
                      SoundTick();
                      return Playing(plough.FSoundEngine) == "engine.wav";
                  },
                  40, 0),
              0);
    // The ticks of TickUntil move nothing (move count 0); SoundTick drives.
    ASSERT_GE(TickUntil(
                  [&] {
                      SoundTick();
                      return plough.vehicleProperties.isWorking;
                  },
                  2000, 0),
              0);
    EXPECT_EQ(Playing(plough.FSoundWorking), "work.wav");
    EXPECT_EQ(Playing(plough.FSoundEngine), "engine.wav");
    ASSERT_GE(TickUntil(
                  [&] {
                      SoundTick();
                      return plough.status() == vsInGarage;
                  },
                  4000, 0),
              0);
    // Starting and stopping share one cell, so stop.wav now stands where start.wav was, and the
    // two running sounds have ended.
    EXPECT_EQ(Playing(plough.FSoundEngineStartStop), "stop.wav");
    EXPECT_EQ(Playing(plough.FSoundEngine), "");
    EXPECT_EQ(Playing(plough.FSoundWorking), "");
}

TEST_F(VehicleSound, ADeletedVehicleLeavesNoSoundPlaying)
{
    TVehicle& plough = Buy(SmallPlough());
    plough.PlaySoundEngine(false);
    plough.PlaySoundWorking(false);
    // The handles are copied out because the cells go away with the vehicle, while the library can
    // still be asked about a handle.
    const uint32_t engine = plough.FSoundEngine.load();
    const uint32_t work = plough.FSoundWorking.load();
    ASSERT_EQ(qp::BASS_ChannelIsActive(engine), qp::kActivePlaying);
    VehicleList->DeleteByID(plough.vehicleProperties.ID);
    Pass();
    EXPECT_EQ(VehicleList->Count(), 0);
    EXPECT_NE(qp::BASS_ChannelIsActive(engine), qp::kActivePlaying);
    EXPECT_NE(qp::BASS_ChannelIsActive(work), qp::kActivePlaying);
}

TEST_F(VehicleSound, OfFiveVehiclesInViewTheFirstTwoAreHeard)
{
    const auto savedSize = std::exchange(DisplaySize, {1100, 768});
    MapZoom = 1.0;
    SizeLevelToScreen();
    std::vector<TVehicle*> fleet;
    for (int32_t i = 0; i < 5; ++i) {
        TVehicle& v = Buy(SmallPlough());
        v.baseProperties.mapPos = {3 + i, 3, 0};
        v.SetProperPosition();
        // A vehicle that has not started a job is not shown yet, so it is made visible by hand to
        // count as being in view.
        v.baseProperties.SetHideIt(false);
        fleet.push_back(&v);
    }
    // Rendering comes before the volumes are set, so that each vehicle's place on the screen is
    // settled when the volumes are shared out. Vehicles 0 and 1 are then heard, and 2, 3 and 4 are
    // silent.
    MissionData->RenderLevel();
    VehicleList->SetNewSoundVolumes(1.0f);
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(fleet[static_cast<size_t>(i)]->isOnScreen()) << i;
        EXPECT_EQ(fleet[static_cast<size_t>(i)]->Silent, i >= 2) << i;
    }
    DisplaySize = savedSize;
}

} // namespace
} // namespace quorvane::fixtures

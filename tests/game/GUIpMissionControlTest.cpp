#include "game/VehicleFixture.h"

#include "core/rtl/DateUtils.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpMissionControl.h"
#include "simulation/UMap.h"
#include "simulation/UTod.h"
#include "support/ProgramState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace quorvane::testing {
namespace {

class GUIpMissionControl : public VehicleWorld {
protected:
    void SetUp() override
    {
        VehicleWorld::SetUp();
        MissionWindows = {};
        GameState.money = 1000;
        GameState.gameSpeed = kSpeedNormal;
        GameState.clockRunning = true;
        GameState.gameEnded = false;
        GameState.gameDate = EncodeDateTime(2015, 3, 1, 6, 5, 0, 0);
    }
    void TearDown() override
    {
        MissionWindows = {};
        VehicleWorld::TearDown();
    }

    // A one-language dictionary of "[KEY] text" lines.
    void Dictionary(const std::string& lines)
    {
        std::filesystem::create_directories(texts.path / "eng");
        std::ofstream(texts.path / "eng" / "main.txt", std::ios::binary) << "English\neng\n";
        std::ofstream(texts.path / "eng" / "hud.txt", std::ios::binary) << lines;
        Translate = std::make_unique<TTranslate>(texts.path);
        Translate->Init();
        Translate->LoadDictionary(0);
    }

    // A plough of the fleet sent to plough the field, driven until it is at work.
    TVehicle& Busy(TVehicleList& fleet, const TTerritory& field, tOwnerType owner)
    {
        tCommand command;
        command.itemName = SmallPlough().vehicleName;
        // Every vehicle is made in the player's list; the computer farmer's then moves to its own.
        TVehicle& plough =
            *VehicleList->GetItemByID(VehicleList->AddNewVehicle(command, *VehicleDataList.back(), owner));
        if (&fleet != VehicleList.get())
            fleet.Add(&plough);
        tFarmersCenterCommandParams params;
        params.command = fccPlough;
        command.selectedTerritoryID = field.properties.ID;
        EXPECT_EQ(fleet.UseVehicle(params, command, plough.vehicleProperties.ID), ecNone);
        EXPECT_GE(TickUntil([&] { return plough.vehicleProperties.isBusy; }), 0);
        return plough;
    }

    fixtures::TGlobalStateGuard state;
    fixtures::TempFolder texts{"qv-hudbar-texts"};
};

double Degrees(float radians)
{
    return radians * 180.0 / std::numbers::pi;
}

TEST_F(GUIpMissionControl, TheDialTurnsOnceADayFromMinusTenDegreesAtMidnight)
{
    const struct {
        int hour, minute;
        double degrees;
    } cases[] = {{0, 0, -10}, {6, 0, 80}, {12, 0, 170}, {18, 0, 260}, {23, 59, 349.75}};
    for (const auto& c : cases)
        EXPECT_NEAR(Degrees(DayNightCycleAngle(EncodeDateTime(2020, 7, 4, c.hour, c.minute, 30, 0))), c.degrees, 1e-4)
            << c.hour << ":" << c.minute;
}

TEST_F(GUIpMissionControl, TheTimeLabelDropsTheTimeAtTheFastestSpeed)
{
    const TDateTime date = EncodeDateTime(2015, 3, 1, 6, 5, 0, 0);
    const std::string day = FormatDateTime(FormatSettings.ShortDateFormat, date);
    EXPECT_EQ(GameTimeText(date, kSpeedNormal), day + " 6:05");
    EXPECT_EQ(GameTimeText(date, kSpeedFast), day + " 6:05");
    EXPECT_EQ(GameTimeText(date, kSpeedFastest), day);
    EXPECT_EQ(GameTimeText(EncodeDateTime(2015, 3, 1, 18, 40, 0, 0), kSpeedNormal), day + " 18:40");
}

TEST_F(GUIpMissionControl, StoreAndGarageBarsAreEmptyWithoutRoom)
{
    const struct {
        long double used, all;
        int32_t value;
    } cases[] = {{30, 40, 75}, {0, 40, 0}, {40, 40, 100}, {12, 0, 0}, {5, -3, 0}, {2, 4, 50}, {1, 2, 50}, {1, 3, 33}};
    for (const auto& c : cases)
        EXPECT_EQ(CapacityBarValue(c.used, c.all), c.value) << double(c.used) << " of " << double(c.all);
}

TEST_F(GUIpMissionControl, TheHintsCarryTheAmountsWithTheUnitRightAfterTheCapacity)
{
    Dictionary("[GUI INFO SILO CAPACITY] Silo capacity\n[SHORT UNIT WEIGHT TONNE] t\n"
               "[GUI INFO GARAGE AIR] Aircraft slots\n");
    EXPECT_EQ(StoreCapacityHint("[GUI INFO SILO CAPACITY]", 29.6L, 40), "Silo capacity <br> 30 / 40t");
    EXPECT_EQ(GarageCapacityHint("[GUI INFO GARAGE AIR]", 1, 2), "Aircraft slots <br> 1 / 2");
}

TEST_F(GUIpMissionControl, TheSpeedsChangeTheSpeedAndLeaveThePauseAsItIs)
{
    GameState.clockRunning = false;
    ASSERT_TRUE(ChangeGameSpeed(kSpeedFast));
    EXPECT_EQ(GameState.gameSpeed, kSpeedFast);
    EXPECT_FALSE(GameState.clockRunning) << "2x while paused stays paused";
    ASSERT_TRUE(ChangeGameSpeed(kSpeedPause));
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_EQ(GameState.gameSpeed, kSpeedFast);
    ASSERT_TRUE(ChangeGameSpeed(kSpeedPause));
    EXPECT_FALSE(GameState.clockRunning);
    ChangeGameSpeed(7);
    EXPECT_EQ(GameState.gameSpeed, kSpeedFast) << "no speed of that ID";
}

TEST_F(GUIpMissionControl, OnlyThePauseForcesTheDayAndNightTint)
{
    // At the fastest speed the tint follows the clock only when forced.
    GameState.gameSpeed = kSpeedFastest;
    GameState.gameDate = EncodeDateTime(2015, 3, 1, 23, 0, 0, 0);
    DayNightTint = {};
    ChangeGameSpeed(kSpeedFastest);
    EXPECT_FALSE(DayNightTint.active);
    ChangeGameSpeed(kSpeedPause);
    EXPECT_TRUE(DayNightTint.active);
}

TEST_F(GUIpMissionControl, NothingChangesWhileTheMarketOrTheSummaryIsOpenOrOnceTheGameHasEnded)
{
    TGUIObject open;
    TGUIObject* window = &open;
    for (const tMissionWindow kind : {mwMarket, mwMonthlySummary, mwGameEnd}) {
        MissionWindows[kind] = window;
        EXPECT_TRUE(GameSpeedLocked());
        EXPECT_FALSE(ChangeGameSpeed(kSpeedPause));
        EXPECT_FALSE(ChangeGameSpeed(kSpeedFastest));
        EXPECT_TRUE(GameState.clockRunning);
        EXPECT_EQ(GameState.gameSpeed, kSpeedNormal);
        MissionWindows[kind] = nullptr;
    }
    GameState.gameEnded = true;
    EXPECT_FALSE(ChangeGameSpeed(kSpeedPause));
    EXPECT_TRUE(GameState.clockRunning);
    GameState.gameEnded = false;
    for (const tMissionWindow kind : {mwBank, mwContracts, mwFarmersCenter, mwWeatherForecast}) {
        MissionWindows[kind] = window;
        EXPECT_FALSE(GameSpeedLocked()) << "the pause works beside the other windows";
        MissionWindows[kind] = nullptr;
    }
}

TEST_F(GUIpMissionControl, TheFastestSpeedWithTheClockRunningFinishesEveryJobOfBothFarmers)
{
    RoadAlongX(5, 8, 15);
    Garage({7, 7, 0});
    Garage({13, 7, 0}, otAIBought);
    TVehicle& ours = Busy(*VehicleList, Field(10, 10, 3, 3), otOwnBought);
    TVehicle& theirs = Busy(*VehicleListAI, Field(16, 12, 3, 3, otAIRented), otAIBought);

    GameState.clockRunning = false;
    ChangeGameSpeed(kSpeedFastest);
    EXPECT_TRUE(ours.vehicleProperties.isBusy) << "not while paused";
    ChangeGameSpeed(kSpeedPause);
    EXPECT_FALSE(ours.vehicleProperties.isBusy);
    EXPECT_FALSE(theirs.vehicleProperties.isBusy);
    EXPECT_EQ(ours.status(), vsInGarage);
    EXPECT_EQ(theirs.status(), vsInGarage);
}

TEST_F(GUIpMissionControl, SoilAndOwnedLandViewsExcludeEachOtherAndAskForANewTint)
{
    MissionData->colorTargetReached = true;
    ToggleSoilQualityView();
    EXPECT_TRUE(MissionData->showSoilQuality);
    EXPECT_TRUE(MissionData->showAnimatedLayerWithAlpha);
    EXPECT_FALSE(MissionData->colorTargetReached);

    MissionData->colorTargetReached = true;
    ToggleOwnedTerritoryView();
    EXPECT_FALSE(MissionData->showSoilQuality);
    EXPECT_TRUE(MissionData->showOwnedTerritory);
    EXPECT_TRUE(MissionData->showAnimatedLayerWithAlpha);
    EXPECT_FALSE(MissionData->colorTargetReached);

    ToggleSoilQualityView();
    EXPECT_TRUE(MissionData->showSoilQuality);
    EXPECT_FALSE(MissionData->showOwnedTerritory);
    ToggleSoilQualityView();
    EXPECT_FALSE(MissionData->showSoilQuality);
    EXPECT_FALSE(MissionData->showAnimatedLayerWithAlpha);

    PanelJustOpened = false;
    ToggleBuildingAndTerritoryGui();
    EXPECT_FALSE(MissionData->showBuildingAndTerritoryGui);
    EXPECT_TRUE(PanelJustOpened);
}

TEST_F(GUIpMissionControl, AJumpCentresTheScreenOnTheCell)
{
    MapScrollX = MapScrollY = 0;
    JumpToGroundCell(20, 20);
    const int32_t x = MapScrollX, y = MapScrollY;
    EXPECT_TRUE(x != 0 || y != 0);
    JumpToGroundCell(kRivalFarmCellX, kRivalFarmCellY);
    EXPECT_EQ(MapScrollX, x) << "a cell off this small map does nothing";
    EXPECT_EQ(MapScrollY, y);
}

} // namespace
} // namespace quorvane::testing

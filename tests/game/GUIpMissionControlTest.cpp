/*
 * Tests the control bar of the game's HUD together with the functions behind it: the dial angle,
 * the time and capacity texts, the change of speed and the map views. Clicks and keys change
 * GameState and MissionData, and the bar takes its look from them in RefreshData, so the tests
 * act, refresh and then read the elements. Some tests call the functions without a bar, others
 * place the bar alone in the GUI root or build the whole HUD. Speed changes from buttons and keys
 * are compared through one transcript that both must produce.
 */
#include "simulation/VehicleFixture.h"

#include "core/rtl/DateUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/GuiFixture.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeProgressbar.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/GameWindows.h"
#include "screens/ScreensView.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "shell/MainFormInput.h"
#include "simulation/GameSpeed.h"
#include "simulation/GameView.h"
#include "simulation/UMissionData.h"
#include "simulation/UMap.h"
#include "simulation/UTod.h"
#include "support/ProgramState.h"
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace quorvane::fixtures {
namespace {

// Adds a screen, the HUD images and a known game state to the vehicle world. Most of what it
// touches is global, so SetUp gives each value a start and TearDown releases the windows again.
class GUIpMissionControl : public VehicleWorld {
protected:
    void SetUp() override
    {
        VehicleWorld::SetUp();
        // A window left in its slot could lock the speed, so the slots are emptied before each
        // test and again after it.
        MissionWindows = {};
        // Money must be above zero, as the speed buttons are disabled without it.
        GameState.money = 1000;
        GameState.gameSpeed = kSpeedNormal;
        GameState.clockRunning = true;
        GameState.gameEnded = false;
        // Several tests rely on this moment: the label text 6:05 and the dial at 81.25 degrees are
        // worked out from it.
        GameState.gameDate = EncodeDateTime(2015, 3, 1, 6, 5, 0, 0);
        screen = std::make_unique<fixtures::GuiScene>();
        screen->Root->ScreenWidth = 1100;
        screen->Root->ScreenHeight = 768;
        screen->Root->SetSound_ButtonClick([this](TGUIObject*) { ++clickSounds; });
        CreateGUIMouseEvents();
        InstallScreensView();
        MissionData->SetGameMainArea(gmaMission);
        // The size is passed twice, for the image and for one pattern of it. The last number is
        // the count of patterns.
        for (const auto& [name, w, h, n] : kHudImages)
            fixtures::AddPatternImage(*GameImages, name, w, h, w, h, n);
    }
    void TearDown() override
    {
        // The HUD is released while the screen still exists, the screen before the mouse events,
        // and the world underneath goes last.
        ReleaseGUIMission();
        SetGameView(nullptr);
        screen.reset();
        ReleaseGUIMouseEvents();
        MissionWindows = {};
        VehicleWorld::TearDown();
    }

    // The bar in the GUI root, placed across the middle of the 1100-pixel screen.
    TGUIpMissionControl& Bar()
    {
        auto* bar = screen->Root->AddNew<TGUIpMissionControl>();
        // The children are placed relative to the bar, so X has to be set before CreateGUI builds
        // them.
        bar->SetX(5);
        bar->CreateGUI();
        bar->RefreshData();
        return *bar;
    }
    void Click(const TGUIObject& element)
    {
        // Aims 5 pixels inside the top left corner, which lies within each of the buttons clicked
        // here.
        const auto x = int32_t(element.X()) + 5, y = int32_t(element.Y()) + 5;
        screen->Root->MouseButtonLeftPressed = true;
        screen->Root->MouseDown(x, y, platform::mbLeft, 0);
        screen->Root->MouseUp(x, y, platform::mbLeft, 0);
    }
    // The keys 1 to 4 in the game view.
    static void Key(platform::TVirtualKey key) { MainFormKeyDown(key, 0); }
    // The bar of a HUD, shown and refreshed as a frame does.
    TGUIpMissionControl& HUDBar()
    {
        CreateGUIMission();
        GUIMission->ShowAll();
        GUIMission->doGUIRefresh = true;
        GUIMission->RefreshData();
        // The slot holds a general window pointer, hence the cast. Its result is used unchecked,
        // so the slot must hold the control bar.
        return *dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]);
    }
    // The order is pause, normal, fast, fastest. It matches the input numbers 0 to 3 of
    // SpeedTranscript.
    static std::vector<bool> Down(const TGUIpMissionControl& bar)
    {
        return {bar.GUIPause->Down(), bar.GUIFF1->Down(), bar.GUIFF2->Down(), bar.GUIFF3->Down()};
    }

    struct tHudImage {
        const char* name;
        uint16_t w, h, patterns;
    };
    // The bar picks its images by these names. The 16 patterns of the weather button are four for
    // each of four seasons, so season 2 starts at pattern 8.
    static constexpr tHudImage kHudImages[] = {{"day_night_cycle", 98, 256, 1},
                                               {"day_night_cycle_frame", 122, 56, 1},
                                               {"hud_top_112x60", 112, 60, 6},
                                               {"hud_top_232x60", 232, 60, 1},
                                               {"button_gui_show_soil_quality_54x29", 54, 29, 4},
                                               {"button_gui_show_soil_territory_54x29", 54, 29, 8},
                                               {"button_gui_hq_or_ai_54x29", 54, 29, 8},
                                               {"button_gui_weather_60x60", 60, 60, 16},
                                               {"button_gui_pause_54x29", 54, 29, 4},
                                               {"button_gui_play_54x29", 54, 29, 4},
                                               {"button_gui_ff1_54x29", 54, 29, 4},
                                               {"button_gui_ff2_54x29", 54, 29, 4}};

    // A one-language dictionary of "[KEY] text" lines.
    void Dictionary(const std::string& lines)
    {
        std::filesystem::create_directories(texts.path / "eng");
        // The streams are temporaries that close at the end of their statement, so both files are
        // complete before Init reads the folder. Binary mode keeps the line ends the same on all
        // platforms.
        std::ofstream(texts.path / "eng" / "main.txt", std::ios::binary) << "English\neng\n";
        std::ofstream(texts.path / "eng" / "hud.txt", std::ios::binary) << lines;
        Translate = std::make_unique<TTranslate>(texts.path);
        Translate->Init();
        // Language 0 is the one written above, the single one in the folder.
        Translate->LoadDictionary(0);
    }

    // A plough of the fleet sent to plough the field, driven until it is at work.
    TVehicle& Busy(TVehicleList& fleet, const TTerritory& field, tOwnerType owner)
    {
        tCommand command;
        // back() below takes the last entry of VehicleDataList, so no other vehicle data may be
        // added between this line and the purchase.
        command.itemName = SmallPlough().vehicleName;
        // Every vehicle is made in the player's list; the computer farmer's then moves to its own.
        TVehicle& plough =
            *VehicleList->GetItemByID(VehicleList->AddNewVehicle(command, *VehicleDataList.back(), owner));
        // Without this step the plough would stay in the player's list, and the order given to the
        // other fleet below would not find its vehicle there.
        if (&fleet != VehicleList.get())
            fleet.Add(&plough);
        tFarmersCenterCommandParams params;
        params.command = fccPlough;
        command.selectedTerritoryID = field.properties.ID;
        // The order must be accepted, but that does not yet make the plough busy: the world has to
        // tick until it has started on the field. EXPECT is used because the function returns a
        // value.
        EXPECT_EQ(fleet.UseVehicle(params, command, plough.vehicleProperties.ID), ecNone);
        EXPECT_GE(TickUntil([&] { return plough.vehicleProperties.isBusy; }), 0);
        return plough;
    }

    // Presses the speed inputs 2, 3, 0 and 1 (the keys 3, 4, 1 and 2) with a plough of each farmer
    // at work and the clock stopped, then 0 with the market open and 3 in an ended game; after
    // each, a frame of the HUD and what it leaves: speed, clock, both ploughs and the bar's flash.
    std::vector<std::string>
    SpeedTranscript(const std::function<void(TGUIpMissionControl& bar, std::size_t input)>& press)
    {
        // One road serves both garages, and each farmer gets a field of his own, so the two
        // ploughs work independently of each other.
        RoadAlongX(5, 8, 15);
        Garage({7, 7, 0});
        Garage({13, 7, 0}, otAIBought);
        const TVehicle& ours = Busy(*VehicleList, Field(10, 10, 3, 3), otOwnBought);
        const TVehicle& theirs = Busy(*VehicleListAI, Field(16, 12, 3, 3, otAIRented), otAIBought);
        // Stopped just after both ploughs have begun. The first two inputs can then show that a
        // new speed alone finishes no job.
        GameState.clockRunning = false;
        TGUIpMissionControl& bar = HUDBar();
        std::vector<std::string> transcript;
        const auto step = [&](std::size_t input) {
            press(bar, input);
            // The bar reads the game on a refresh, so the flash state would be that of the step
            // before without this call.
            GUIMission->RefreshData();
            transcript.push_back(fmt::format(
                "{} {} {} {} {}", int(GameState.gameSpeed), GameState.clockRunning ? "running" : "paused",
                ours.vehicleProperties.isBusy ? "busy" : "idle", theirs.vehicleProperties.isBusy ? "busy" : "idle",
                bar.GUIGameTime->Flash() ? "flash" : "steady"));
        };
        // Fast and fastest are chosen while paused, then the clock is started, which finishes the
        // jobs at the fastest speed, and last comes the normal speed. Starting the clock earlier
        // would change the first lines of the transcript.
        for (const std::size_t input : {2, 3, 0, 1})
            step(input);
        TGUIObject market;
        // Any pointer in this slot counts as an open market. It is taken out before the next step,
        // so that the ended game is tested as a lock of its own, and before the local object goes
        // out of scope.
        GUIMarket = &market;
        step(0);
        GUIMarket = nullptr;
        GameState.gameEnded = true;
        step(3);
        return transcript;
    }

    // Declared first and therefore destroyed last of these members, after the screen and the
    // folder of texts.
    fixtures::TGlobalStateGuard state;
    fixtures::TempFolder texts{"qv-hudbar-texts"};
    std::unique_ptr<fixtures::GuiScene> screen;
    int clickSounds = 0;
};

double Degrees(float radians)
{
    return radians * 180.0 / std::numbers::pi;
}

TEST_F(GUIpMissionControl, TheDialTurnsOnceADayFromMinusTenDegreesAtMidnight)
{
    // The angle grows by 15 degrees an hour from -10 at midnight. 18:00 gives 270 - 10 = 260, and
    // 23:59 gives 359.75 - 10 = 349.75. The 30 seconds passed in below would add 0.125 degrees,
    // far above the tolerance, so they must not count.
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
    // The expected text is built with the same date format as the label, so the test holds under
    // any regional setting. The hour has no leading zero.
    const std::string day = FormatDateTime(FormatSettings.ShortDateFormat, date);
    EXPECT_EQ(GameTimeText(date, kSpeedNormal), day + " 6:05");
    EXPECT_EQ(GameTimeText(date, kSpeedFast), day + " 6:05");
    EXPECT_EQ(GameTimeText(date, kSpeedFastest), day);
    EXPECT_EQ(GameTimeText(EncodeDateTime(2015, 3, 1, 18, 40, 0, 0), kSpeedNormal), day + " 18:40");
}

TEST_F(GUIpMissionControl, StoreAndGarageBarsAreEmptyWithoutRoom)
{
    // The value is a whole percentage: 30 of 40 gives 75 and 1 of 3 gives 33. A capacity of zero
    // or less gives 0, so there is no division by it even when something is stored.
    const struct {
        long double used, all;
        int32_t value;
    } cases[] = {{30, 40, 75}, {0, 40, 0}, {40, 40, 100}, {12, 0, 0}, {5, -3, 0}, {2, 4, 50}, {1, 2, 50}, {1, 3, 33}};
    for (const auto& c : cases)
        EXPECT_EQ(CapacityBarValue(c.used, c.all), c.value) << double(c.used) << " of " << double(c.all);
}

TEST_F(GUIpMissionControl, TheHintsCarryTheAmountsWithTheUnitRightAfterTheCapacity)
{
    // The texts have to be loaded before the hints are built, as the hints take their words and
    // the unit from the dictionary.
    Dictionary("[GUI INFO SILO CAPACITY] Silo capacity\n[SHORT UNIT WEIGHT TONNE] t\n"
               "[GUI INFO GARAGE AIR] Aircraft slots\n");
    // The amount is rounded to whole tonnes, 29.6 to 30. Garage slots are counted and have no
    // unit.
    EXPECT_EQ(StoreCapacityHint("[GUI INFO SILO CAPACITY]", 29.6L, 40), "Silo capacity <br> 30 / 40t");
    EXPECT_EQ(GarageCapacityHint("[GUI INFO GARAGE AIR]", 1, 2), "Aircraft slots <br> 1 / 2");
}

TEST_F(GUIpMissionControl, TheSpeedsChangeTheSpeedAndLeaveThePauseAsItIs)
{
    GameState.clockRunning = false;
    ASSERT_TRUE(ChangeGameSpeed(kSpeedFast));
    EXPECT_EQ(GameState.gameSpeed, kSpeedFast);
    EXPECT_FALSE(GameState.clockRunning) << "2x while paused stays paused";
    // The pause is a switch: it turns the clock on when it stands and off when it runs, and in
    // both cases the chosen speed is kept for later.
    ASSERT_TRUE(ChangeGameSpeed(kSpeedPause));
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_EQ(GameState.gameSpeed, kSpeedFast);
    ASSERT_TRUE(ChangeGameSpeed(kSpeedPause));
    EXPECT_FALSE(GameState.clockRunning);
    // The IDs are 0 for the pause and 1, 10 and 20 for the speeds. Any other number must leave the
    // speed alone.
    ChangeGameSpeed(7);
    EXPECT_EQ(GameState.gameSpeed, kSpeedFast) << "no speed of that ID";
}

TEST_F(GUIpMissionControl, OnlyThePauseForcesTheDayAndNightTint)
{
    // At the fastest speed the tint follows the clock only when forced.
    GameState.gameSpeed = kSpeedFastest;
    // 23:00 is well into the night, so a tint that is worked out at all becomes active.
    GameState.gameDate = EncodeDateTime(2015, 3, 1, 23, 0, 0, 0);
    DayNightTint = {};
    ChangeGameSpeed(kSpeedFastest);
    EXPECT_FALSE(DayNightTint.active);
    // The clock runs after SetUp, so this call stops it, and the tint is forced on although the
    // speed is still the fastest.
    ChangeGameSpeed(kSpeedPause);
    EXPECT_TRUE(DayNightTint.active);
}

TEST_F(GUIpMissionControl, NothingChangesWhileTheMarketOrTheSummaryIsOpenOrOnceTheGameHasEnded)
{
    // One plain object serves as the window of every kind, because the lock depends on a slot
    // being filled and not on what is in it.
    TGUIObject open;
    TGUIObject* window = &open;
    for (const tMissionWindow kind : {mwMarket, mwMonthlySummary, mwGameEnd}) {
        MissionWindows[kind] = window;
        EXPECT_TRUE(GameSpeedLocked());
        EXPECT_FALSE(ChangeGameSpeed(kSpeedPause));
        EXPECT_FALSE(ChangeGameSpeed(kSpeedFastest));
        EXPECT_TRUE(GameState.clockRunning);
        EXPECT_EQ(GameState.gameSpeed, kSpeedNormal);
        // The slot is emptied before the next kind is tried, so each window has to lock the speed
        // by itself.
        MissionWindows[kind] = nullptr;
    }
    // With all slots empty the ended game alone must refuse the pause.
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
    // The speed is accepted at once, but the jobs wait for the clock. Both conditions, fastest
    // speed and running clock, have to hold before the work is finished in one go.
    ChangeGameSpeed(kSpeedFastest);
    EXPECT_TRUE(ours.vehicleProperties.isBusy) << "not while paused";
    ChangeGameSpeed(kSpeedPause);
    EXPECT_FALSE(ours.vehicleProperties.isBusy);
    EXPECT_FALSE(theirs.vehicleProperties.isBusy);
    // Finished means more than no longer busy: the ploughs are back in their garages, without any
    // tick in between.
    EXPECT_EQ(ours.status(), vsInGarage);
    EXPECT_EQ(theirs.status(), vsInGarage);
}

// The keys 1 to 4 and the four buttons are one rule, refusals included.
const std::vector<std::string> kSpeedTranscript = {"10 paused busy busy steady", "20 paused busy busy steady",
                                                   "20 running idle idle flash", "1 running idle idle steady",
                                                   "1 running idle idle steady", "1 running idle idle steady"};

TEST_F(GUIpMissionControl, TheKeysOneToFourChangeTheSpeedThroughTheOneRule)
{
    // The array is indexed by the input number, so its order has to stay pause, normal, fast,
    // fastest.
    const platform::TVirtualKey keys[] = {platform::VK_1, platform::VK_2, platform::VK_3, platform::VK_4};
    EXPECT_EQ(SpeedTranscript([&](TGUIpMissionControl&, std::size_t input) { Key(keys[input]); }), kSpeedTranscript);
}

TEST_F(GUIpMissionControl, TheFourSpeedButtonsChangeTheSpeedThroughTheOneRule)
{
    EXPECT_EQ(SpeedTranscript([&](TGUIpMissionControl& bar, std::size_t input) {
                  // Same order as the keys above. The array is built at each press, from the bar
                  // that SpeedTranscript has just created.
                  Click(*std::array<TGUIeButton*, 4>{bar.GUIPause, bar.GUIFF1, bar.GUIFF2, bar.GUIFF3}[input]);
              }),
              kSpeedTranscript);
}

TEST_F(GUIpMissionControl, SoilAndOwnedLandViewsExcludeEachOtherAndAskForANewTint)
{
    // Set to true first, so that the false after the switch proves that the view asks for its
    // colours again.
    MissionData->colorTargetReached = true;
    ToggleSoilQualityView();
    EXPECT_TRUE(MissionData->showSoilQuality);
    EXPECT_TRUE(MissionData->showAnimatedLayerWithAlpha);
    EXPECT_FALSE(MissionData->colorTargetReached);

    MissionData->colorTargetReached = true;
    // Switching to the other view clears the soil view but keeps the animated layer, which both of
    // them need. The layer goes off when the last view does.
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
    // The panel is visible at the start, so this hides it. The flag is set for hiding as well,
    // despite its name.
    ToggleBuildingAndTerritoryGui();
    EXPECT_FALSE(MissionData->showBuildingAndTerritoryGui);
    EXPECT_TRUE(PanelJustOpened);
}

TEST_F(GUIpMissionControl, AJumpCentresTheScreenOnTheCell)
{
    // Starting from zero makes a move visible, since the jump to cell 20, 20 has to change at
    // least one of the two.
    MapScrollX = MapScrollY = 0;
    JumpToGroundCell(20, 20);
    const int32_t x = MapScrollX, y = MapScrollY;
    EXPECT_TRUE(x != 0 || y != 0);
    JumpToGroundCell(kRivalFarmCellX, kRivalFarmCellY);
    EXPECT_EQ(MapScrollX, x) << "a cell off this small map does nothing";
    EXPECT_EQ(MapScrollY, y);
}

TEST_F(GUIpMissionControl, TheBarIsBuiltInItsOrderAndPlace)
{
    TGUIpMissionControl& bar = Bar();
    // Offsets from the origin of the bar at 5, 20, in the order in which the elements are added. A
    // new element needs its entry at the same index, and those behind it move on, including the
    // weather button checked at 23 below.
    const struct {
        float dx, dy;
    } places[] = {{980, -146}, {968, -20}, {0, 12},   {100, 31}, {125, 12}, {225, 31}, {250, 12},
                  {305, 36},   {375, 12},  {430, 36}, {500, 12}, {555, 36}, {625, 12}, {725, 31},
                  {684, 31},   {684, 43},  {750, 12}, {820, 31}, {0, 76},   {60, 76},  {120, 76},
                  {180, 76},   {240, 76},  {753, 12}, {706, 76}, {762, 76}, {818, 76}, {874, 76}};
    ASSERT_EQ(bar.container->Count(), int32_t(std::size(places)));
    for (int32_t i = 0; i < bar.container->Count(); ++i) {
        const TGUIObject* element = bar.container->GetItem(i);
        // Right-aligned labels keep their anchor in X and move by their offset.
        EXPECT_EQ(element->X(), 5 + places[i].dx) << i;
        EXPECT_EQ(element->Y(), 20 + places[i].dy) << i;
    }
    EXPECT_EQ(bar.container->GetItem(23), bar.GUIWeather);
    // The hidden element still takes its place in the container and is counted above.
    EXPECT_FALSE(bar.GUIGarage->ObjectVisible());
    EXPECT_EQ(bar.GUIMoney->TextAlign(), aRight);
    EXPECT_EQ(bar.GUIShowBuildingAndTerritoryGui->FPatternNormal, 4);
    // The IDs of the buttons are the speed numbers themselves, with 0 for the pause.
    EXPECT_EQ((std::vector<int32_t>{bar.GUIPause->ID, bar.GUIFF1->ID, bar.GUIFF2->ID, bar.GUIFF3->ID}),
              (std::vector<int32_t>{0, 1, 10, 20}));
    for (const TGUIeButton* b : {bar.GUIPause, bar.GUIFF3, bar.GUIShowSoilQuality, bar.GUIShowOwnedTerritory})
        EXPECT_TRUE(b->Sticky());
    EXPECT_FALSE(bar.GUIWeather->Sticky());
    EXPECT_EQ(bar.GUICapacityPBarSilo->Width(), 45);
    EXPECT_EQ(bar.GUICapacityPBarSilo->skinNum, 19);
}

TEST_F(GUIpMissionControl, WithoutMoneyTheSpeedButtonsAreOffYetTheKeysStillWork)
{
    // Set before the bar is built, since Bar already refreshes it and that decides whether the
    // buttons are enabled.
    GameState.money = 0;
    TGUIpMissionControl& bar = Bar();
    for (const TGUIeButton* b : {bar.GUIPause, bar.GUIFF1, bar.GUIFF2, bar.GUIFF3})
        EXPECT_FALSE(b->ButtonEnabled());
    EXPECT_EQ(Down(bar), (std::vector<bool>{false, false, false, false}));
    Click(*bar.GUIPause);
    Click(*bar.GUIFF2);
    bar.RefreshData();
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_EQ(GameState.gameSpeed, kSpeedNormal);
    EXPECT_EQ(Down(bar), (std::vector<bool>{false, false, false, false}));
    // Put to fast first, because the key 2 chooses the normal speed and would otherwise change
    // nothing that could be seen.
    GameState.gameSpeed = kSpeedFast;
    Key(platform::VK_2);
    EXPECT_EQ(GameState.gameSpeed, kSpeedNormal);
}

TEST_F(GUIpMissionControl, TwoTimesWhilePausedShowsPauseAndTheSpeedDown)
{
    GameState.clockRunning = false;
    TGUIpMissionControl& bar = Bar();
    // The pause and the speed are independent: the pause button is down because the clock stands,
    // and the normal speed stays down beside it to show what will apply when the clock runs again.
    EXPECT_EQ(Down(bar), (std::vector<bool>{true, true, false, false}));
    Click(*bar.GUIFF2);
    bar.RefreshData();
    EXPECT_EQ(GameState.gameSpeed, kSpeedFast);
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_EQ(Down(bar), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(bar.GUIFF2->Pattern(), 2) << "a speed that is on shows its clicked pattern";
    Click(*bar.GUIPause);
    bar.RefreshData();
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_EQ(Down(bar), (std::vector<bool>{false, false, true, false}));
}

TEST_F(GUIpMissionControl, AtTheFastestSpeedTheTimeLabelShowsTheDateAloneAndFlashesWhileTheClockRuns)
{
    TGUIpMissionControl& bar = Bar();
    const std::string day = FormatDateTime(FormatSettings.ShortDateFormat, GameState.gameDate);
    EXPECT_EQ(bar.GUIGameTime->OutText(), day + " 6:05");
    EXPECT_FALSE(bar.GUIGameTime->Flash());
    // Two things change here: the time is dropped from the label and the label starts to flash.
    // The flash also needs the running clock, which the next clicks switch off and on.
    Click(*bar.GUIFF3);
    bar.RefreshData();
    EXPECT_EQ(bar.GUIGameTime->OutText(), day);
    EXPECT_TRUE(bar.GUIGameTime->Flash());
    // Paused, it stays readable: steady, drawn on every frame.
    Click(*bar.GUIPause);
    bar.RefreshData();
    EXPECT_FALSE(bar.GUIGameTime->Flash());
    Click(*bar.GUIPause);
    bar.RefreshData();
    EXPECT_TRUE(bar.GUIGameTime->Flash());
    Click(*bar.GUIFF1);
    bar.RefreshData();
    EXPECT_FALSE(bar.GUIGameTime->Flash());
    // The game date never advanced during the clicks, so the dial still stands at 6:05: 91.25 - 10
    // = 81.25 degrees.
    EXPECT_NEAR(Degrees(bar.GUIDayNightCycle->Angle()), 81.25, 1e-4);
}

TEST_F(GUIpMissionControl, TheBarsShowTheStoresAndTheGarages)
{
    Dictionary(
        "[GUI INFO WAREHOUSE CAPACITY] Warehouse\n[SHORT UNIT WEIGHT TONNE] t\n[GUI INFO GARAGE GROUND] Ground\n");
    // The product must be known before a lot of it can be stored.
    AddProduct("CABBAGE", 1);
    // The capacities are those of the silo, the warehouse and the cold store. The 30 t of cabbage
    // go to the second, giving 75 percent, while a silo of capacity 0 shows 0.
    StorageList->StorageCapacity = {0, 40, 10};
    StorageList->AddProductToStorage("[PRODUCT CABBAGE]", 30, 30, tQuality{}, false, -1, false);
    VehicleList->properties.garageCapacityForLand = 4;
    VehicleList->properties.garageCapacityForAir = 2;
    Buy(SmallPlough());
    Buy(SmallPlough());
    // Two ploughs of four ground slots and one plane of two air slots both come to 50 percent. The
    // ground hint of 2 / 4 shows that the plane is not counted there.
    Buy(Vehicle("PLANE", sbVehicles_Plough, 0, 6, 2, 0.85L, "plane_?", gtAir));
    GameState.money = 1234;
    GameState.stars = 56;
    TGUIpMissionControl& bar = Bar();
    EXPECT_EQ(bar.GUIMoney->OutText(), FormatThousands(1234));
    EXPECT_EQ(bar.GUIStar->OutText(), "56");
    EXPECT_EQ(bar.GUICapacityPBarSilo->currentValue, 0);
    EXPECT_EQ(bar.GUICapacityPBarWHouse->currentValue, 75);
    EXPECT_EQ(bar.GUICapacityPBarWHouseCold->currentValue, 0);
    EXPECT_EQ(bar.GUICapacityWarehouse->HintText, "Warehouse <br> 30 / 40t");
    EXPECT_EQ(bar.GUICapacityPBarWHouse->HintText, "Warehouse <br> 30 / 40t");
    EXPECT_EQ(bar.GUICapacityPBarGarageGround->currentValue, 50);
    EXPECT_EQ(bar.GUICapacityPBarGarageAir->currentValue, 50);
    EXPECT_EQ(bar.GUICapacityPBarGarageGround->HintText, "Ground <br> 2 / 4");
}

TEST_F(GUIpMissionControl, TheWeatherButtonFollowsTheSeasonAndDrawsNothingBeforeOne)
{
    // 255 stands for no season yet. Multiplied by four it gives pattern 1020, far beyond the 16
    // patterns of the image, so nothing is drawn.
    MissionData->properties.actualSeason = 255;
    TGUIpMissionControl& bar = Bar();
    EXPECT_EQ(bar.GUIWeather->Pattern(), 1020);
    // Only the weather button draws nothing; the rest of the bar is there.
    const size_t withNothing = screen->Frame().size();
    MissionData->properties.actualSeason = 2;
    bar.RefreshData();
    EXPECT_EQ(bar.GUIWeather->Pattern(), 8);
    // The disabled look is the last of the four patterns of a season: 8 + 3 = 11.
    EXPECT_EQ(bar.GUIWeather->FPatternDisabled, 11);
    EXPECT_EQ(screen->Frame().size(), withNothing + 1);
    // Called directly, without a refresh, to show that the season passed in sets the pattern at
    // once: 3 * 4 = 12.
    bar.ShowSeason(3);
    EXPECT_EQ(bar.GUIWeather->Pattern(), 12);
}

TEST_F(GUIpMissionControl, AnEndedGameKeepsItsClockFromTheButtonsAndTheKeys)
{
    TGUIObject endWindow;
    // The first pass has the ended game without its window, the second the window without the
    // ended game. Either must be enough to refuse buttons and keys.
    for (const bool ended : {true, false}) {
        GameState.gameEnded = ended;
        // The end of time opens the end window before the game is marked ended.
        GUIGameEnd = ended ? nullptr : &endWindow;
        GameState.clockRunning = false;
        TGUIpMissionControl& bar = Bar();
        Click(*bar.GUIPause);
        Key(platform::VK_1);
        Key(platform::VK_4);
        EXPECT_FALSE(GameState.clockRunning) << ended;
        EXPECT_EQ(GameState.gameSpeed, kSpeedNormal);
        // Each pass builds its own bar in the same root, so the old one is taken out to leave the
        // next clicks to the new one.
        screen->Root->Remove(&bar);
    }
}

TEST_F(GUIpMissionControl, TheViewSwitchesShowTheirViewsDown)
{
    TGUIpMissionControl& bar = Bar();
    // This panel is shown from the start, so its button begins down and one click releases it.
    EXPECT_TRUE(bar.GUIShowBuildingAndTerritoryGui->Down());
    Click(*bar.GUIShowSoilQuality);
    Click(*bar.GUIShowOwnedTerritory);
    Click(*bar.GUIShowBuildingAndTerritoryGui);
    bar.RefreshData();
    // Soil was clicked first and owned land second. The two exclude each other, so the later one
    // remains and the soil button comes up with the refresh.
    EXPECT_FALSE(bar.GUIShowSoilQuality->Down());
    EXPECT_TRUE(bar.GUIShowOwnedTerritory->Down());
    EXPECT_FALSE(bar.GUIShowBuildingAndTerritoryGui->Down());
    EXPECT_EQ(bar.GUIShowOwnedTerritory->Pattern(), 2);
}

} // namespace
} // namespace quorvane::fixtures

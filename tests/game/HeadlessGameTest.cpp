/*
 * Plays whole games without a player and checks the dates, the money, the reported lines and the
 * saved pictures. A test links the content, fills a setup, calls Start and then moves the game on
 * with RunDay or Tick. The results are read from program-wide state such as GameState, MissionData
 * and TerritoryList, and from TakeLines, which hands over the lines gathered since it was last
 * called. Because that state is shared, games are played one after another, each ending before the
 * next is made.
 */
#include "core/GfxArchives.h"
#include "platform/window/PngImage.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "simulation/GameClock.h"
#include "shell/HeadlessGame.h"
#include "simulation/UAI.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UMissionData.h"
#include "support/ProgramState.h"
#include "support/TempFolder.h"
#include "simulation/UTerritory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// A game leaves the program-wide state it loaded (language, catalogues, lists) behind.
using HeadlessGame = fixtures::ProgramStateTest;

// The built content beside the test program, as the game's is beside the game.
void LinkContent()
{
    // The link may already be there, as when one test calls PlayDays twice. Passing an error_code
    // keeps that failure from throwing.
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
}

// Holds copies of what a game left in the program-wide state, so that a test can compare them
// after PlayDays has destroyed the game.
struct tPlayed {
    std::vector<std::string> lines;
    std::string userFolder;
    TDateTime date = 0;
    int32_t money = 0;
    // What the player's starting buildings cost a day.
    int32_t dailyRunningCost = 0;
};

// Plays up to the given number of days with seed 7, fewer if RunDay returns false. Each day adds
// one line with date, rain and money, followed by the lines the game reported. A png path switches
// pictures on and saves the view at the end, so 0 days with a path pictures the game as it starts.
tPlayed PlayDays(int days, const std::string& png = {})
{
    LinkContent();
    tPlayed played;
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.seed = 7;
    setup.pictures = !png.empty();
    std::string error;
    // ASSERT_TRUE cannot stand in a function that returns a value, so a failed start is only
    // recorded and the code below still runs.
    EXPECT_TRUE(game.Start(setup, error)) << error;
    // Read while the game is alive; the caller checks that the folder has gone once the game has
    // ended.
    played.userFolder = std::getenv("XDG_DATA_HOME");
    for (int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i)
        if (BuildingList->GetItem(i)->IsPlayers())
            played.dailyRunningCost += BuildingList->GetItem(i)->buildingProperties.runningCostActive;
    for (int i = 0; i < days && game.RunDay(); ++i) {
        const tDayWeather& today = MissionData->dailyClimate.front().properties.data[1];
        // With rain and money in every line, two runs are compared day by day and not just by
        // their final sums.
        played.lines.push_back(std::to_string(GameState.gameDate) + " " + std::to_string(today.rain) + " " +
                               std::to_string(GameState.money));
        for (const std::string& line : game.TakeLines())
            played.lines.push_back(line);
    }
    played.date = GameState.gameDate;
    played.money = GameState.money;
    if (!png.empty()) {
        EXPECT_TRUE(game.SaveView(png, 13, 92, 1.0));
    }
    return played;
}

TEST_F(HeadlessGame, OneSeedPlaysOneMonthInATemporaryUserFolder)
{
    const tPlayed first = PlayDays(31);
    EXPECT_EQ(DateOf(first.date), EncodeDate(2014, 4, 1));
    EXPECT_GE(HourOf(first.date), 12) << "the day's work of 1 April has run";
    EXPECT_GT(first.dailyRunningCost, 0) << "the starting buildings stand";
    // Nothing but the running costs of the starting buildings touches the money in this month. At
    // a cost of 10 a day, for example, 20000 - 31 * 10 = 19690 would be left.
    EXPECT_EQ(first.money, 20000 - 31 * first.dailyRunningCost);
    EXPECT_NE(std::find(first.lines.begin(), first.lines.end(), "window monthly summary"), first.lines.end());
    EXPECT_FALSE(fs::exists(first.userFolder)) << "the user folder goes with the game";
    // A second game in the same process must repeat every line, so the seed has to decide the
    // course of the game and the first game must leave nothing that changes the next.
    EXPECT_EQ(PlayDays(31).lines, first.lines);
}

TEST_F(HeadlessGame, ANewGameHasItsAchievementsAndTheClockMakesOffers)
{
    LinkContent();
    std::string error;
    // The second round shows that the lists are filled afresh: if entries of the first game
    // stayed, the counts would be above 24.
    for (int game = 0; game < 2; ++game) {
        THeadlessGame headless;
        ASSERT_TRUE(headless.Start(tHeadlessGameSetup{}, error)) << error;
        ASSERT_EQ(Contracts->Count(), 24) << "game " << game;
        ASSERT_EQ(AchievementList->Count(), 24);
        const std::int32_t firstOffer = Contracts->ID;
        for (int day = 0; day < 60 && headless.RunDay(); ++day) {
        }
        EXPECT_GT(Contracts->ID, firstOffer) << "the daily work makes offers";
        EXPECT_EQ(AchievementList->GetItem(21)->properties.rewardData, GameState.money)
            << "every booking reports the money";
    }
}

TEST_F(HeadlessGame, ASownFieldGrowsOnTheGameClock)
{
    LinkContent();
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.seed = 7;
    setup.country = "GERMANY";
    std::string error;
    ASSERT_TRUE(game.Start(setup, error)) << error;
    const tPlantData* wheat = FindPlantDefinition(FixedString("[PLANT WHEAT]"));
    ASSERT_NE(wheat, nullptr);
    TTerritory* field = TerritoryList->AddNewTerritory({20, 20, 0}, 10, 4, 0, otOwnRented);
    TDateTime harvestable = 0;
    std::vector<std::string> lines;
    // The first day found harvestable ends the loop, since the date is then no longer 0. The limit
    // of 120 days leaves room for the 92 days from sowing on 5 March to 5 June.
    for (int day = 0; day < 120 && !harvestable && game.RunDay(); ++day) {
        if (DateOf(GameState.gameDate) == EncodeDate(2014, 3, 5)) {
            tTerritoryProperties& p = field->properties;
            p.sowDate = GameState.gameDate;
            p.plantName = wheat->plantName;
            p.gainPercent = 100;
            p.cropQuality = 100;
            // Covers the field laid out above, 10 by 4 tiles from (20, 20): x runs from 20 to 29
            // and y from 20 to 23, 40 tiles in all.
            for (int32_t x = 20; x < 30; ++x)
                for (int32_t y = 20; y < 24; ++y)
                    field->Sow({x, y, 0});
            p.growingStarted = true;
        }
        if (field->properties.TerritoryGrowState() == gs_Harvestable)
            harvestable = DateOf(GameState.gameDate);
        for (std::string& line : game.TakeLines())
            lines.push_back(std::move(line));
    }
    // The pack's wheat: 10 days sown, 25 seedling, 15 bloom, 25 ripening, 12 mature.
    EXPECT_EQ(harvestable, EncodeDate(2014, 6, 5));
    EXPECT_GT(field->properties.sumOfCost, 0);
    EXPECT_GT(field->GetYieldForHarvest(1.0L), 0);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "log info A crop is ready to harvest."), lines.end());
}

TEST_F(HeadlessGame, TheViewIsWrittenAsTheFrameDrawsIt)
{
    // The process number in the name keeps test programs running side by side from writing the
    // same file.
    const fs::path png = fs::temp_directory_path() / ("quorvane-view-" + std::to_string(::getpid()) + ".png");
    PlayDays(0, png.string());
    const auto image = platform::LoadPngRgba(png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Width, 1100);
    EXPECT_EQ(image->Height, 768);
    // The middle of the view is the country's ground, not the black around the map.
    const size_t middle = (size_t(image->Height / 2) * size_t(image->Width) + size_t(image->Width / 2)) * 4;
    // Pixels lie row after row with four bytes each, so middle is (384 * 1100 + 550) * 4 =
    // 1691800, the red byte, with green and blue following it.
    const uint8_t r = image->Pixels[middle], g = image->Pixels[middle + 1], b = image->Pixels[middle + 2];
    EXPECT_GT(int(r) + int(g) + int(b), 60);
    fs::remove(png);
}

TEST_F(HeadlessGame, TextWindowsAreKeptAndClosedAndTheGamePlaysOn)
{
    LinkContent();
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.Start(tHeadlessGameSetup{}, error)) << error;
    // Drops the lines of the start, so that the four expected below all come from the one day
    // played without money.
    game.TakeLines();
    GameState.money = 0;
    ASSERT_TRUE(game.RunDay());
    const std::vector<std::string> lines = game.TakeLines();
    ASSERT_EQ(lines.size(), 4u);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(lines[0].rfind("text paused ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "window bank");
    // The loan is the bank's deal: its tutorial event and log line reach the game's view.
    EXPECT_EQ(lines[2].rfind("tutorial ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("log info ", 0), 0u) << lines[3];
    // The broke player took the loan the bank showed.
    EXPECT_EQ(GUIBank, nullptr);
    EXPECT_TRUE(GameState.loanTaken);
    EXPECT_EQ(GameState.loanAmount, 10000);
    EXPECT_GT(GameState.money, 0);
    EXPECT_EQ(MissionWindows[mwTextWindow], nullptr);
    EXPECT_FALSE(MissionData->isTutorialGUIVisible);
    EXPECT_TRUE(GameState.clockRunning);
    const TDateTime before = GameState.gameDate;
    // The running flag alone does not prove that the game goes on; a single tick has to move the
    // date.
    game.Tick();
    EXPECT_GT(GameState.gameDate, before);
}

TEST_F(HeadlessGame, OnlyACampaignSetsUpAndRunsTheComputerFarmer)
{
    LinkContent();
    for (bool freePlay : {false, true}) {
        SCOPED_TRACE(freePlay ? "free play" : "campaign");
        THeadlessGame game;
        tHeadlessGameSetup setup;
        setup.seed = 7;
        setup.freePlay = freePlay;
        std::string error;
        ASSERT_TRUE(game.Start(setup, error)) << error;
        ASSERT_NE(AI, nullptr);
        // The AI object exists in both kinds of game. Only the campaign gives it a district at the
        // start and, after two days, one territory.
        EXPECT_EQ(AI->District(0, 0) != nullptr, !freePlay);
        for (int day = 0; day < 2 && game.RunDay(); ++day) {
        }
        EXPECT_EQ(AI->Territories().size(), freePlay ? 0u : 1u);
        if (!freePlay) {
            EXPECT_GE(GameState.aiMoney, 20000);
            EXPECT_LE(GameState.aiMoney, 300000);
        }
    }
}

TEST_F(HeadlessGame, ACountryIsNamedInAnyCaseAndAnUnknownOneGetsTheList)
{
    LinkContent();
    {
        // The block ends this game before the next one is made.
        THeadlessGame game;
        tHeadlessGameSetup setup;
        setup.country = "Germany";
        std::string error;
        ASSERT_TRUE(game.Start(setup, error)) << error;
        EXPECT_EQ(GameState.countryID.Str(), "GERMANY");
    }
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.country = "NOWHERE";
    std::string error;
    EXPECT_FALSE(game.Start(setup, error));
    EXPECT_EQ(error, "unknown country: NOWHERE (the countries are AUSTRALIA, CANADA, GERMANY, SPAIN)");
}

// An alert slows the game to the normal speed for the player; a held speed comes back before
// the next tick, which then steps as far as that speed does.
TEST_F(HeadlessGame, AHeldSpeedIsSetBackBeforeTheNextTick)
{
    LinkContent();
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.Start(tHeadlessGameSetup{}, error)) << error;
    // One case: the speed to hold, with 0 for none, the speed set before the tick, the speed the
    // tick must run at, and how the reported line begins, or null when no line may appear.
    struct Case {
        std::uint8_t held, found, ticked;
        const char* line;
    };
    // A hold only raises the speed: 20 held with 1 found gives 20, while 10 held with 20 found
    // stays at 20 and reports nothing.
    for (const Case c :
         {Case{20, 1, 20, "speed 1 set back to 20 at 2014-03-01 "}, Case{10, 1, 10, "speed 1 set back to 10 at "},
          Case{10, 20, 20, nullptr}, Case{0, 1, 1, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.held) + " held, " + std::to_string(c.found) + " found");
        game.TakeLines();
        // All cases share one game, so each replaces the hold of the case before; the 0 of the
        // last one lifts the 10.
        game.HoldSpeed(c.held);
        GameState.gameSpeed = c.found;
        const TDateTime before = GameState.gameDate;
        game.Tick();
        EXPECT_EQ(GameState.gameSpeed, c.ticked);
        // Dates count in days, so the difference times 86400 is in seconds. The tolerance takes up
        // the rounding of small fractions of a day.
        EXPECT_NEAR((GameState.gameDate - before) * 86400.0, GameClockStepSeconds(c.ticked), 0.01);
        const std::vector<std::string> lines = game.TakeLines();
        if (c.line)
            EXPECT_TRUE(
                std::any_of(lines.begin(), lines.end(), [&c](const std::string& l) { return l.starts_with(c.line); }));
        else
            EXPECT_TRUE(
                std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("speed "); }));
    }
}

// At the fastest speed the date blinks and is drawn only on half of its frames; a picture
// shows it however its blinking stood.
TEST_F(HeadlessGame, APictureAtTheFastestSpeedShowsTheBlinkingDate)
{
    LinkContent();
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.pictures = true;
    std::string error;
    ASSERT_TRUE(game.Start(setup, error)) << error;
    // The test depends on a new game starting at 20, where the date blinks.
    ASSERT_EQ(GameState.gameSpeed, 20);
    auto* bar = GUIMission ? dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[0]) : nullptr;
    ASSERT_NE(bar, nullptr);
    TGUIeLabel& date = *bar->GUIGameTime;
    const fixtures::TempFolder folder("blink");
    // Saves a picture with the date label shown or hidden and returns the bytes of the label's
    // rectangle, four for each pixel.
    const auto dateArea = [&](bool shown) {
        date.SetObjectVisible(shown);
        // Where a frame's step leaves the label on the falling, unlit half.
        date.FlashValue = date.FlashMax;
        date.FlashDir = -date.FlashSpeed;
        EXPECT_TRUE(game.SaveView(folder / "view.png", 13, 92, 1.0));
        const auto image = platform::LoadPngRgba(folder / "view.png");
        std::vector<std::uint8_t> area;
        // A picture that cannot be read gives an empty area, which the check on hidden below
        // reports.
        if (!image)
            return area;
        for (std::int32_t y = static_cast<std::int32_t>(date.Y()); y < date.Y() + date.Height(); ++y)
            for (std::int32_t x = static_cast<std::int32_t>(date.X()); x < date.X() + date.Width(); ++x)
                area.insert(area.end(), image->Pixel(x, y), image->Pixel(x, y) + 4);
        return area;
    };
    // The picture without the date is the reference. The game is not ticked between the two
    // pictures, so a difference inside the rectangle comes from the label being drawn.
    const std::vector<std::uint8_t> hidden = dateArea(false);
    ASSERT_FALSE(hidden.empty());
    ASSERT_GT(date.Width(), 0);
    EXPECT_NE(dateArea(true), hidden);
}

} // namespace
} // namespace quorvane

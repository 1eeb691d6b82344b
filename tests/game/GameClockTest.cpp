/*
 * Checks the game clock tick by tick: how far a tick moves the date, which steps run at midnight,
 * hourly and at noon, and in what order. The GameClock fixture puts a watch around the clock's
 * steps, so its log holds their names in the order they ran, and stub window makers add an entry
 * where a window would open. Tests often set the date just short of the moment they need and tick
 * across it. The NewGame fixture builds on this one and runs StartNewGame on small maps. Both work
 * on global state, which TearDown restores or clears.
 */
#include "core/GfxSprite.h"
#include "core/UTranslate.h"
#include "core/rtl/Random.h"
#include "screens/GameWindows.h"
#include "screens/ScreensView.h"
#include "screens/UGUIpConfirm.h"
#include "gui/UGUIeMessageBox.h"
#include "simulation/GameClock.h"
#include "shell/MainLoop.h"
#include "shell/MedalPopup.h"
#include "shell/NewGame.h"
#include "simulation/GameView.h"
#include "simulation/MapFixture.h"
#include "support/PassOnView.h"
#include "simulation/UClimate.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMarket.h"
#include "simulation/URoad.h"
#include "simulation/UStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// A TDateTime counts days, and a day has 86,400,000 milliseconds. Rounding to whole milliseconds
// removes the tiny errors of a time held as a fraction, so clock times can be compared for
// equality.
int64_t Ms(TDateTime t)
{
    return std::llround(t * 86400000.0);
}

// A country whose climate generates quickly, with its seasons by calendar month.
tClimateData MakeCountry(const char* name, tHemisphere hemisphere, std::array<uint8_t, 12> seasons)
{
    tClimateData country;
    country.climateName = name;
    tClimateProperties& c = country.climateProperties;
    c.hemisphere = hemisphere;
    // Entry 0 is January. Spring is 0, summer 1, autumn 2 and winter 3, so in March the northern
    // country below has 0 and the southern one 2.
    c.seasonsInMonths = seasons;
    c.tempMonthMin.fill(5);
    c.tempMonthMax.fill(20);
    c.tempOverallMin = -10;
    c.tempOverallMax = 40;
    c.moisture.fill(50);
    c.moistureOverallMin = 500;
    c.moistureOverallMax = 700;
    c.sunshine.fill(150);
    c.sunshineMax = 300;
    c.basicSoilQualityMin = 30;
    c.basicSoilQualityMax = 60;
    // These names pair with the four Map.asvfground_ images that SetUp adds; a changed name here
    // needs the same change there.
    for (size_t s = 0; s < 4; ++s)
        country.groundBaseImage[s] = "ground_" + std::to_string(s);
    return country;
}

// The clock on a game state without screens: every hook it reaches writes into a log.
class GameClock : public fixtures::MapWorld {
protected:
    tGameState savedState = GameState;
    std::unique_ptr<TTranslate> savedTranslate;
    // Steps and window openings share this one log, so their order relative to each other can be
    // checked too.
    std::vector<std::string> log;
    std::vector<std::string> texts;
    // The screens' view, with the text windows kept as texts.
    class TTextsView : public fixtures::TPassOnView {
    public:
        explicit TTextsView(std::vector<std::string>& shown) : texts_(shown) {}
        TGUIObject* OpenTextWindow(const std::string& text, bool pause, bool small) override
        {
            texts_.push_back(text + (pause ? " (paused)" : ""));
            return ScreensView().OpenTextWindow(text, pause, small);
        }

    private:
        // A reference to the fixture's texts, which is declared before the view and so outlives
        // it.
        std::vector<std::string>& texts_;
    };
    TTextsView view{texts};
    std::array<TMissionWindowMaker, kMissionWindowCount> savedMakers;

    void SetUp() override
    {
        MapWorld::SetUp();
        savedTranslate = std::move(Translate); // the texts show as their keys
        for (int s = 0; s < 4; ++s)
            fixtures::AddPatternImage(Images(), "Map.asvfground_" + std::to_string(s), 64, 32, 64, 32, 1);
        GameState = tGameState{};
        GameState.priceFactor = 1.0f;
        GameState.money = 1000000;
        GameState.gameSpeed = 1;
        GameState.clockRunning = true;
        GameState.gameDate = EncodeDateTime(2014, 3, 1, 0, 0, 0, 10);
        ClimateDataArray = {MakeCountry("NORDLAND", hNorth, {3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3}),
                            MakeCountry("AUSTRALIA", hSouth, {1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 1})};
        MissionData->GameCountryID = 0;
        MissionData->properties.climateProperties = ClimateDataArray[0].climateProperties;
        // Sixty days reach from 1 March to 29 April, none of them marked as paid for a forecast.
        for (int i = 0; i < 60; ++i) {
            TDailyClimate day;
            day.properties.date = IncDay(EncodeDate(2014, 3, 1), i);
            MissionData->dailyClimate.push_back(day);
        }
        // With nothing pending the first day has no work at noon. A test that wants it sets
        // NewDayUpdatePending itself.
        NewDayMinTempPending = NewDayUpdatePending = false;
        savedMakers = std::exchange(MissionWindowMakers, {});
        MissionWindows = {};
        SetGameView(&view);
        // Every step is logged; the autosave and the room for its body are left out.
        MonthlyAutosave = true;
        // The watch receives a step's name and its work, and the work runs only if the watch calls
        // it. The name is logged first, so a window opened by a step follows it in the log, as
        // "open summary" follows "summary".
        ClockStepWatch = [this](std::string_view step, const std::function<void()>& work) {
            log.emplace_back(step);
            if (step != "autosave" && step != "saveRoom")
                work();
        };
        // The makers outlive this loop, so each keeps its own copy of the name. They return null:
        // the opening is logged, but no window is made. Kinds not listed here have no maker during
        // the tests.
        for (const auto& [kind, name] :
             {std::pair{mwGameEnd, "gameEnd"}, {mwBank, "bank"}, {mwMonthlySummary, "summary"}})
            MissionWindowMakers[kind] = [this, n = std::string(name)](const tWindowArguments&) -> TGUIObject* {
                log.push_back("open " + n);
                return nullptr;
            };
    }

    void TearDown() override
    {
        // The watch and the makers hold this fixture's address, so neither may stay installed once
        // the fixture is gone.
        ClockStepWatch = nullptr;
        MonthlyAutosave = false;
        SetGameView(nullptr);
        MissionWindowMakers = savedMakers;
        MissionWindows = {};
        ClimateDataArray.clear();
        WeatherWarningList.clear();
        CounterDictionary.clear();
        GameState = savedState;
        // A started game leaves this true, which would carry over into the next test.
        GameExists = false;
        Translate = std::move(savedTranslate);
        MapWorld::TearDown();
    }

    // Ticks until the log holds the entry (at most the limit); the ticks taken.
    int TickUntil(const std::string& entry, int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            // Only entries added by the current tick are searched, so an older match does not
            // count. The first tick is 1, and -1 means the limit was reached without a match.
            const size_t before = log.size();
            AdvanceGameClock();
            for (size_t k = before; k < log.size(); ++k)
                if (log[k] == entry)
                    return i;
        }
        return -1;
    }

    size_t Count(const std::string& entry) const { return size_t(std::count(log.begin(), log.end(), entry)); }
};

TEST_F(GameClock, SpeedOneRunsTheDayAtNoonAndADayHas28800Ticks)
{
    for (const int year : {2014, 2064}) {
        // Date, pending flag and log are set back for each year, because the counts below are for
        // a single day.
        GameState.gameDate = EncodeDateTime(year, 3, 1, 0, 0, 0, 10);
        NewDayUpdatePending = true;
        log.clear();
        // A tick at speed 1 is 3 seconds, so noon comes after 43,200 / 3 = 14,400 ticks and the
        // full day after 28,800.
        EXPECT_EQ(TickUntil("runningCost", 20000), 14400);
        EXPECT_EQ(Ms(GameState.gameDate), Ms(EncodeDateTime(year, 3, 1, 12, 0, 0, 10))) << year;
        for (int i = 14400; i < 28800; ++i)
            AdvanceGameClock();
        EXPECT_EQ(Ms(GameState.gameDate), Ms(EncodeDateTime(year, 3, 2, 0, 0, 0, 10))) << year << ": no drift";
        EXPECT_EQ(Count("temp0"), 1u) << "the night's low at the date change";
        EXPECT_EQ(Count("productions"), 24u);
        EXPECT_EQ(Count("growth"), 24u) << "hourly below speed 20";
    }
}

TEST_F(GameClock, SpeedTwentyRunsEveryDateOnceFromTheSecondOfMarch)
{
    GameState.gameSpeed = 20;
    MissionData->dailyClimate.clear();
    std::vector<TDateTime> days, saveRooms;
    // The new watch keeps a copy of the fixture's watch and ends by calling it, so logging and the
    // skipped autosave work as before. It refers to local vectors, so it must not run after the
    // test body; TearDown removes it first.
    ClockStepWatch = [&, logged = ClockStepWatch](std::string_view step, const std::function<void()>& work) {
        if (step == "runningCost")
            days.push_back(DateOf(GameState.gameDate));
        if (step == "saveRoom")
            saveRooms.push_back(GameState.gameDate);
        logged(step, work);
    };
    const TDateTime end = EncodeDate(2015, 3, 1);
    // The last tick crosses into 1 March 2015. That brings the twelfth autosave but not that day's
    // noon, so the daily work last ran on 28 February: 365 days less 1 March 2014 make 364.
    while (GameState.gameDate < end)
        AdvanceGameClock();
    ASSERT_EQ(days.size(), 364u);
    for (size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(days[i], IncDay(EncodeDate(2014, 3, 2), double(i)));
    EXPECT_EQ(Count("growth"), 364u) << "growth once a day at speed 20";
    EXPECT_EQ(Count("autosave"), 12u);
    // The room for each autosave's body is made once, in the afternoon of the month's last day.
    ASSERT_EQ(saveRooms.size(), 12u);
    for (const TDateTime at : saveRooms) {
        EXPECT_EQ(HourOf(at), 13);
        // Only on the last day of a month is the next day a first, whatever the month's length.
        EXPECT_EQ(DayOf(at + 1), 1) << Ms(at);
    }
}

TEST_F(GameClock, DailyHourlyAndMonthlyWorkRunInOrder)
{
    GameState.gameSpeed = 20;
    GameState.gameDate = EncodeDateTime(2014, 3, 31, 23, 30, 0, 0);
    AdvanceGameClock(); // 1 April, 00:20
    const std::vector<std::string> midnight = {"temp0", "productions", "farmer", "season", "autosave", "memory"};
    EXPECT_EQ(log, midnight);
    EXPECT_EQ(MissionData->properties.actualSeason, 0);
    log.clear();
    while (HourOf(GameState.gameDate) < 12)
        AdvanceGameClock();
    // The hourly steps fall between the daily ones at varying places; without them the log can be
    // compared with a fixed list.
    log.erase(std::remove(log.begin(), log.end(), "productions"), log.end());
    log.erase(std::remove(log.begin(), log.end(), "farmer"), log.end());
    const std::vector<std::string> daily = {"statistics",  "contracts", "newContracts", "market",    "forecastWeather",
                                            "runningCost", "forecast",  "rent",         "plantCost", "instalment",
                                            "refresh",     "passDay",   "growth",       "summary",   "open summary",
                                            "fences",      "food",      "yield",        "age",       "soil",
                                            "rain",        "sunshine",  "temp1",        "temp2"};
    // Against the table below, endOfTime, warnings and noMoney are missing, as these steps did not
    // run on this day, and "open summary" is extra, as it comes from the stub maker.
    EXPECT_EQ(log, daily);
    std::vector<std::string> table;
    // Pins the full order of the table, including the steps that an ordinary day leaves out. A
    // step added or moved there has to be entered here as well.
    for (const tClockStep& step : kDailyWork)
        table.emplace_back(step.name);
    EXPECT_EQ(table, (std::vector<std::string>{
                         "endOfTime",   "statistics", "contracts", "newContracts", "market",    "forecastWeather",
                         "runningCost", "forecast",   "warnings",  "rent",         "plantCost", "instalment",
                         "refresh",     "passDay",    "growth",    "summary",      "noMoney",   "fences",
                         "food",        "yield",      "age",       "soil",         "rain",      "sunshine",
                         "temp1",       "temp2"}));

    // Neither the farmer nor the hourly growth in the tutorial; the month's autosave still.
    GameState.tutorial = true;
    GameState.gameSpeed = 1;
    // Three seconds on, it is 00:00:02 on 1 May. At speed 1 growth is an hourly step, so it is
    // logged here, unlike in the midnight list at speed 20; the farmer's step is absent.
    GameState.gameDate = EncodeDateTime(2014, 4, 30, 23, 59, 59, 0);
    log.clear();
    AdvanceGameClock();
    EXPECT_EQ(log, (std::vector<std::string>{"temp0", "productions", "growth", "season", "autosave", "memory"}));
}

// The cells wait for the autosave to take the new season's ground as it writes them; an
// autosave that writes nothing leaves them to the clock, within the same tick.
TEST_F(GameClock, TheSeasonsGroundIsTakenInTheMonthsTickWhenTheAutosaveWritesNothing)
{
    MakeMap(3, 2);
    for (TMapElementClass* item : GroundList->Items()) {
        // Each cell gets a height and an offset before the season changes, so the offsetX checked
        // at the end is the one that stands after the new ground is taken.
        item->baseProperties.offsetZ = 100;
        item->SetOffsetXYandZ(false);
    }
    GameState.gameSpeed = 20;
    GameState.gameDate = EncodeDateTime(2014, 3, 31, 23, 30, 0, 0);
    // The fixture's watch skips the autosave's work, so nothing writes the cells. This one tick
    // must still leave each of them with the spring image, both as drawn and in its stored
    // properties.
    AdvanceGameClock();
    ASSERT_EQ(MissionData->properties.actualSeason, 0);
    for (TMapElementClass* item : GroundList->Items()) {
        const auto& cell = *static_cast<const TGround*>(item);
        EXPECT_EQ(cell.ImageName(), "Map.asvfground_0");
        EXPECT_EQ(cell.properties.baseImgName.Str(), "Map.asvfground_0");
        EXPECT_EQ(cell.baseProperties.offsetX, -4);
    }
}

TEST_F(GameClock, ChargesStopAtTheFirstRefusal)
{
    // One tick of 3 seconds from here crosses noon and runs the daily work.
    GameState.gameDate = EncodeDateTime(2014, 3, 1, 11, 59, 59, 0);
    NewDayUpdatePending = true;
    // With both forecasts on, only the weekly one is charged: seven days at 1 each. The rent step
    // is still reached, since nothing was refused.
    GameState.forecastWeeklyHigh = GameState.forecastMonthlyHigh = true;
    const int32_t before = GameState.money;
    AdvanceGameClock();
    EXPECT_EQ(before - GameState.money, 7) << "only the weekly forecast, per uncovered day";
    EXPECT_EQ(Count("rent"), 1u);

    // A forecast that cannot be paid: no rent, no instalment, the cultivation costs all the same.
    GameState.money = 3;
    GameState.forecastWeeklyHigh = false;
    GameState.forecastMonthlyMedium = true;
    GameState.loanTaken = true;
    // An instalment of 1 could be paid from the 3 that are left. Money still at 3 after the tick
    // therefore shows that the instalment was passed over, not that it failed.
    GameState.loanInstalment = 1;
    GameState.loanStartDate = EncodeDate(2014, 2, 2);
    log.clear();
    // Noon is already past on this date; the pending flag alone makes the next tick run the daily
    // work again.
    NewDayUpdatePending = true;
    AdvanceGameClock();
    EXPECT_EQ(Count("rent"), 0u);
    EXPECT_EQ(Count("plantCost"), 1u);
    EXPECT_EQ(GameState.money, 3);
    EXPECT_TRUE(GameState.gameEnded) << "a failed charge with a loan ends the game";
    log.clear();
    AdvanceGameClock();
    // Once the game has ended, the next tick logs no step, only the opening of the end window.
    EXPECT_EQ(log, std::vector<std::string>{"open gameEnd"});
}

TEST_F(GameClock, MoneyZeroWithoutALoanAsksForTheBank)
{
    // Without a loan, no money is not the end: the player is sent to the bank and the clock stops,
    // while gameEnded stays false.
    GameState.money = 0;
    GameState.gameDate = EncodeDateTime(2014, 3, 5, 11, 59, 59, 0);
    NewDayUpdatePending = true;
    AdvanceGameClock();
    // The suffix is added by the view when the caller asks to leave the game paused.
    EXPECT_EQ(texts, std::vector<std::string>{"[MONEY IS ZERO. USING BANK LOAN IS INEVITABLE] (paused)"});
    EXPECT_EQ(Count("open bank"), 1u);
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_FALSE(GameState.gameEnded);
}

TEST_F(GameClock, TheGameEndsFromTheSecondOfJanuary2064)
{
    MissionData->dailyClimate.clear();
    GameState.gameSpeed = 20;
    GameState.gameDate = EncodeDateTime(2063, 12, 31, 23, 0, 0, 0);
    // The first loop passes noon on 1 January 2064 without ending the game. The second covers 2
    // January and must open the end window once, not again on each later tick.
    while (GameState.gameDate < EncodeDate(2064, 1, 2))
        AdvanceGameClock();
    EXPECT_EQ(Count("open gameEnd"), 0u);
    while (GameState.gameDate < EncodeDate(2064, 1, 3))
        AdvanceGameClock();
    EXPECT_EQ(Count("open gameEnd"), 1u);
}

TEST_F(GameClock, TicksMoveTheClockOnlyWhileItRunsAndNothingHoldsIt)
{
    // Only whether these windows are open is read.
    int window = 0;
    auto* open = reinterpret_cast<TGUIObject*>(&window);
    // Returns the milliseconds one ProcessGameTick moved the date; 0 means that the clock was
    // held.
    const auto step = [] {
        const TDateTime before = GameState.gameDate;
        ProcessGameTick();
        return Ms(GameState.gameDate) - Ms(before);
    };
    EXPECT_EQ(step(), 3000);
    GameState.clockRunning = false;
    EXPECT_EQ(step(), 0);
    GameState.clockRunning = true;
    // Each holder is cleared before the next is set, so every 0 is owed to one holder alone. The
    // pointers lead to a plain int, so they must be null again before other code could use them as
    // windows.
    GUIConfirm = reinterpret_cast<TGUIpConfirm*>(&window);
    EXPECT_EQ(step(), 0);
    GUIConfirm = nullptr;
    GUIMenuMessageBox = reinterpret_cast<TGUIeMessageBox*>(&window);
    EXPECT_EQ(step(), 0);
    GUIMenuMessageBox = nullptr;
    GUIMainMenu = open;
    EXPECT_EQ(step(), 0);
    GUIMainMenu = nullptr;
    GameState.gameSpeed = 20;
    // 3,000,000 milliseconds are 50 minutes. Speed 20 thus moves the date a thousand times as far
    // as speed 1, not twenty times.
    EXPECT_EQ(step(), 3000000);
}

// Counts the moves the objects' engine gives it, with the move count of the last one.
class TMoveProbe : public TSprite {
public:
    using TSprite::TSprite;
    // Does not call the base class, so the probe only records the call.
    void DoMove(double moveCount) override
    {
        ++moves;
        lastCount = moveCount;
    }
    int moves = 0;
    double lastCount = 0;
};

TEST_F(GameClock, ATickMovesTheObjectsOnceAtTheGameSpeedWhileTheClockRuns)
{
    // The engine is dereferenced in the next line, so the test stops here if there is none.
    ASSERT_NE(MissionData->SpriteEngineOfLevel[1], nullptr);
    auto* probe = TSprite::AddNew<TMoveProbe>(MissionData->SpriteEngineOfLevel[1].get());
    ProcessGameTick();
    EXPECT_EQ(probe->moves, 1);
    EXPECT_EQ(probe->lastCount, 1.0);
    GameState.clockRunning = false;
    ProcessGameTick();
    EXPECT_EQ(probe->moves, 1) << "with the clock paused nothing moves";
    GameState.clockRunning = true;
    GameState.gameSpeed = 20;
    ProcessGameTick();
    EXPECT_EQ(probe->moves, 2);
    // One call with a count of 20, not twenty calls: an object has to scale its movement by
    // moveCount, because the number of calls says nothing about the speed.
    EXPECT_EQ(probe->lastCount, 20.0) << "vehicles cover the speed's distance in one move";
}

// StartNewGame on the map world, with maps of 40 x 40 cells to keep it quick.
class NewGame : public GameClock {
protected:
    // Taken when the fixture is constructed, before SetUp changes the map sizes.
    std::array<tDifficultyPreset, 3> savedPresets = DifficultyPresets;

    void SetUp() override
    {
        // The base goes first, since it resets GameState and the country list that StartNewGame
        // works with. TearDown undoes the two in reverse order.
        GameClock::SetUp();
        DifficultyPresets = kDifficultyPresetTable;
        for (tDifficultyPreset& preset : DifficultyPresets)
            preset.mapSizeX = preset.mapSizeY = 40;
    }

    void TearDown() override
    {
        DifficultyPresets = savedPresets;
        GameClock::TearDown();
    }

    void Start(int32_t country, uint8_t difficulty, bool freePlay, bool tutorial)
    {
        // StartNewGame takes mode and country from these globals, so they are set before the call.
        // Everything else stays as the last game left it, which is what the tests of a second game
        // depend on.
        GameState.difficulty = difficulty;
        GameState.freePlay = freePlay;
        GameState.tutorial = tutorial;
        MissionData->GameCountryID = country;
        StartNewGame();
    }
};

TEST_F(NewGame, SetsTheDateMoneyAndStarsByMode)
{
    struct Case {
        uint8_t difficulty;
        bool freePlay;
        bool tutorial;
        int32_t money;
        int32_t stars;
        const char* lastBuilding;
    };
    // The farm's buildings are placed from the garage to the silo, none in free play.
    const Case cases[] = {{1, false, false, 20000, 25, "[BUILDING SILO SMALL]"},
                          {1, true, false, 30000, 25, ""},
                          {0, false, true, 825000, 650, "[BUILDING SILO SMALL]"},
                          {2, false, false, 15000, 12, "[BUILDING SILO SMALL]"}};
    for (const Case& c : cases) {
        // Free play places no buildings, so without this the silo's name from the case before
        // would still stand in the command.
        PlayerCommand.Reset();
        Start(0, c.difficulty, c.freePlay, c.tutorial);
        EXPECT_EQ(GameState.gameDate, EncodeDateTime(2014, 3, 1, 0, 0, 0, 10));
        EXPECT_EQ(GameState.money, c.money);
        EXPECT_EQ(GameState.stars, c.stars);
        EXPECT_EQ(PlayerCommand.itemName.Str(), c.lastBuilding);
        EXPECT_EQ(MissionData->MapSizeX, 40);
        // Still 1,600 after the later starts: a new game replaces the cells and does not add to
        // them.
        EXPECT_EQ(GroundList->Count(), 40 * 40);
        // The number of days from 1 March 2014 through 31 December 2064: 18,263 up to 1 March 2064
        // and 306 more to the end of that year.
        EXPECT_EQ(MissionData->dailyClimate.size(), 18569u);
        EXPECT_EQ(MissionData->GameMainArea(), gmaMission);
        EXPECT_TRUE(GameExists);
    }
    EXPECT_EQ(PlayerCommand.fromPos, (tMapCoordinate{12, 70, -1}));
}

// Tarmac unlocked in one game is locked again in the next game of the run; free play unlocks
// the roads with everything else.
TEST_F(NewGame, ResetsTheRoadsForEachGameAndUnlocksThemInFreePlay)
{
    // Swaps the road list for an empty one and gives it back in the destructor, which also runs
    // when an ASSERT leaves the test early.
    struct TRoadCatalogue {
        std::vector<tRoadData> program = std::exchange(RoadDataList, {});
        ~TRoadCatalogue() { RoadDataList = std::move(program); }
    } roads;
    InitRoadData();
    ASSERT_EQ(RoadDataList.size(), 2u);
    const auto unlocked = [] { return std::pair{RoadDataList[0].unlocked, RoadDataList[1].unlocked}; };
    Start(0, 1, false, false);
    EXPECT_EQ(unlocked(), std::pair(true, false));
    RoadDataList[1].unlocked = true;
    Start(0, 1, false, false);
    EXPECT_EQ(unlocked(), std::pair(true, false)) << "the last game's tarmac";
    Start(0, 1, true, false);
    EXPECT_EQ(unlocked(), std::pair(true, true)) << "free play";
    // Free play has just unlocked both roads, so this start must lock the tarmac again.
    Start(0, 1, false, false);
    EXPECT_EQ(unlocked(), std::pair(true, false));
}

TEST_F(NewGame, ASecondGameStartsCleanAndInItsOwnSeason)
{
    Start(0, 1, false, false);
    EXPECT_EQ(MissionData->properties.actualSeason, 0) << "spring in the north";
    EXPECT_EQ(GroundAt(5, 5)->ImageName(), "Map.asvfground_0");

    // Leaves traces of a played game in lists, flags and the popup key. The second start has to
    // clear each of them, as the checks after it show.
    WeatherWarningList.resize(2);
    CounterDictionary[5] = 0;
    PopupKey = 5;
    GameState.marketHelper = true;
    GameState.weatherWarnings = true;
    NewDayUpdatePending = true;
    Start(1, 1, false, false);
    EXPECT_TRUE(WeatherWarningList.empty());
    EXPECT_TRUE(CounterDictionary.empty());
    EXPECT_EQ(PopupKey, -1);
    EXPECT_FALSE(GameState.marketHelper);
    EXPECT_FALSE(GameState.weatherWarnings);
    EXPECT_FALSE(NewDayUpdatePending) << "1 March has no daily work";
    EXPECT_EQ(MissionData->properties.actualSeason, 2) << "autumn in the south in March";
    EXPECT_EQ(GroundAt(5, 5)->ImageName(), "Map.asvfground_2");
    // The southern half-year shift: month 3 plus 6 is 9, so March there counts as September.
    EXPECT_EQ(MissionData->GetRealMonth(3), 9);
}

TEST_F(NewGame, OneSeedGivesOneGame)
{
    const auto soil = [] {
        std::vector<long double> values;
        // Both games are read in the same cell order, so comparing the vectors compares cell with
        // cell, and exactly, without a tolerance.
        for (int32_t x = 0; x < 40; ++x)
            for (int32_t y = 0; y < 40; ++y)
                values.push_back(GroundAt(x, y)->properties.groundProperties[0]);
        return values;
    };
    RandSeed(7);
    Start(0, 1, false, false);
    const auto first = soil();
    const int32_t firstRain = MissionData->dailyClimate[100].properties.data[1].rain;
    // The first start has used up random numbers, so the seed is set again; only then do both
    // games draw the same sequence for soil and weather.
    RandSeed(7);
    Start(0, 1, false, false);
    EXPECT_EQ(soil(), first);
    EXPECT_EQ(MissionData->dailyClimate[100].properties.data[1].rain, firstRain);
}

} // namespace
} // namespace quorvane

/*
 * Tests the mission's calendar, seasons, windows, weather forecasts, plant advice, saved section
 * and ground generation. The fixture saves GameState and Translate, sets up one made-up country
 * with 40 days of weather from the game date on, and puts the saved state back afterwards. A test
 * sets money, subscriptions, weather or cells, calls a step on MissionData and then looks at the
 * globals, the marks on the days and what the recording views noted. Where chance matters, seeding
 * again with the same value makes two runs comparable. The ground tests use a second fixture that
 * narrows the country's soil ranges.
 */
#include "core/UPlant.h"
#include "core/UTranslate.h"
#include "gui/UGUIeButton.h"
#include "core/rtl/Random.h"
#include "core/rtl/Streams.h"
#include "simulation/GameView.h"
#include "simulation/MapFixture.h"
#include "simulation/UClimate.h"
#include "simulation/UStatistics.h"
#include "simulation/UTerritory.h"
#include "support/RecordingView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// The map world with a country of its own and a plain weather list from the game date on.
class MissionDataTest : public fixtures::MapWorld {
protected:
    // Copied while the fixture is constructed, before SetUp replaces GameState, so TearDown can
    // put it back.
    tGameState savedState = GameState;
    std::unique_ptr<TTranslate> savedTranslate;
    fixtures::TRecordingView recorded;
    // Another name for the view's own list, so it shows each text window as soon as it is
    // recorded.
    std::vector<std::string>& texts = recorded.textWindows;

    void SetUp() override
    {
        MapWorld::SetUp();
        savedTranslate = std::move(Translate); // the texts show as their keys
        GameState = tGameState{};
        // Ten milliseconds past midnight: the game date is not equal to the plain date of the same
        // day, so code that counts or compares days has to allow for the time part.
        GameState.gameDate = EncodeDateTime(2014, 3, 1, 0, 0, 0, 10);
        GameState.priceFactor = 1.0f;
        ClimateDataArray.clear();
        WeatherWarningList.clear();
        CounterDictionary.clear();
        tClimateData country;
        country.climateName = "TESTLAND";
        // Indexed by month - 1: March to May are season 0, June to August 1, September to November
        // 2, and December to February 3.
        country.climateProperties.seasonsInMonths = {3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
        country.climateProperties.sunshineBase = 50;
        // One name in all slots, so the expected image does not depend on which slot is picked.
        for (auto& images : {&country.groundBaseImage, &country.groundForPlants})
            images->fill("ground_base_72x44");
        ClimateDataArray.push_back(country);
        MissionData->GameCountryID = 0;
        MissionData->properties.climateProperties = country.climateProperties;
        // 1 March to 9 April, one entry a day without a gap; index i is i days after the start.
        for (int i = 0; i < 40; ++i) {
            TDailyClimate day;
            day.properties.date = IncDay(EncodeDate(2014, 3, 1), i);
            MissionData->dailyClimate.push_back(day);
        }
    }

    void TearDown() override
    {
        ClimateDataArray.clear();
        WeatherWarningList.clear();
        CounterDictionary.clear();
        GameState = savedState;
        Translate = std::move(savedTranslate);
        MapWorld::TearDown();
    }

    // Counts the days marked as paid for one of the two accuracies; each flag adds 0 or 1.
    int PaidDays(bool accurate) const
    {
        int n = 0;
        for (const TDailyClimate& day : MissionData->dailyClimate)
            n += accurate ? day.properties.forecastPaidAccurate : day.properties.forecastPaidInaccurate;
        return n;
    }
};

TEST_F(MissionDataTest, CalendarFollowsTheHemisphereAndCrossesTheYearEnd)
{
    // In the south the months are six apart and wrap at twelve: 7 gives 1, while 6 gives 12 and
    // not 0.
    const std::pair<int, int> south[] = {{7, 1}, {6, 12}, {12, 6}, {1, 7}};
    MissionData->properties.climateProperties.hemisphere = hSouth;
    for (const auto& [value, month] : south)
        EXPECT_EQ(MissionData->GetRealMonth(value), month) << value;
    MissionData->properties.climateProperties.hemisphere = hNorth;
    EXPECT_EQ(MissionData->GetRealMonth(7), 7);

    // From 15 November to the next first of February, and to a first of this year still ahead.
    EXPECT_EQ(MissionData->GetDaysBetweenDateAndStartOfMonth(EncodeDate(2014, 11, 15), 2), 78);
    // 15 days to 30 November and one more to 1 December make 16; December and January add 31 each
    // for the 78 above.
    EXPECT_EQ(MissionData->GetDaysBetweenDateAndStartOfMonth(EncodeDate(2014, 11, 15), 12), 16);
    // Today is 1 March, so the start of March is 0 days away and not a year.
    EXPECT_EQ(MissionData->GetDaysBetweenTodayAndStartOfMonth(3), 0);
    EXPECT_EQ(MissionData->GetDaysBetweenTodayAndStartOfMonth(4), 31);

    // Winter is December, January and February here.
    GameState.gameDate = EncodeDate(2014, 3, 10);
    EXPECT_EQ(MissionData->GetNumberOfDaysToSeason(), 31);
    // Only the last value differs: December leaves season 3, while January and February stay in
    // it.
    ClimateDataArray[0].climateProperties.seasonsInMonths = {3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    EXPECT_EQ(MissionData->GetNumberOfDaysToSeason(), 31 + 28) << "January and February of 2015";
}

TEST_F(MissionDataTest, SetSeasonChangesTheFreeGroundOnlyOnAChange)
{
    MakeMap(3, 2);
    const std::vector<uint8_t>& shown = recorded.seasons;
    GroundAt(1, 1)->properties.assignedToBuilding = 4;
    // Cleared first, so that a set flag after the call is the work of SetSeason.
    MissionData->forceRefresh = false;

    // 4 is April, which the fixture's list puts in season 0.
    MissionData->SetSeason(4, true);
    EXPECT_EQ(MissionData->properties.actualSeason, 0);
    EXPECT_TRUE(MissionData->forceRefresh);
    EXPECT_EQ(GroundAt(0, 0)->ImageName(), "Map.asvfground_base_72x44");
    EXPECT_EQ(GroundAt(0, 0)->properties.baseImgName.Str(), "Map.asvfground_base_72x44");
    EXPECT_EQ(GroundAt(0, 0)->baseProperties.offsetZ, 100);
    EXPECT_EQ(GroundAt(1, 1)->ImageName(), "Map.asvfground_mature_64x32") << "a building's cell keeps its ground";

    // May is season 0 as well. The old image is put back by hand, so that a second pass over the
    // ground would show by replacing it again.
    GroundAt(0, 0)->SetImageName("Map.asvfground_mature_64x32");
    MissionData->forceRefresh = false;
    MissionData->SetSeason(5, true);
    EXPECT_FALSE(MissionData->forceRefresh);
    EXPECT_EQ(GroundAt(0, 0)->ImageName(), "Map.asvfground_mature_64x32");
    // Two calls but one change, so the view was told of a season once.
    EXPECT_EQ(shown, std::vector<uint8_t>{0});
}

// A map large enough to be set in several slices: the patterns are the draws of chance in list
// order, and the cells whose depth changes enter the draw list in list order, after those of
// their depth that kept theirs.
TEST_F(MissionDataTest, ASeasonOverAWholeMapDrawsInListOrderAndKeepsTheDrawOrder)
{
    MakeMap(90, 90);
    std::vector<TGround*> cells;
    for (TMapElementClass* item : GroundList->Items())
        cells.push_back(static_cast<TGround*>(item));
    // Keeps each cell's index in the list, to compare list order with draw order at the end.
    std::map<const TSprite*, std::size_t> place;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        place[cells[i]] = i;
        const tMapCoordinate pos = cells[i]->baseProperties.mapPos;
        // These cells keep their ground and take no draw, so the draws have to skip them without
        // losing step.
        if (pos.X % 7 == 3)
            cells[i]->properties.assignedToBuilding = 1;
        if (pos.Y % 2 == 0) {
            // Already at the season's depth: it keeps its place.
            cells[i]->baseProperties.offsetZ = 100;
            cells[i]->SetOffsetXYandZ(false);
        }
    }
    // Works out the expectation first: one Random(4) for each free cell in list order. After the
    // same seed SetSeason must take the same numbers; one draw too many, or cells handled in
    // another order, would shift all that follow.
    RandSeed(11);
    std::vector<int32_t> expected;
    for (const TGround* cell : cells)
        if (cell->properties.assignedToBuilding == -1)
            expected.push_back(Random(4));
    RandSeed(11);
    MissionData->SetSeason(4, true);

    // Counts the free cells only, since expected has no value for a cell with a building.
    std::size_t k = 0;
    for (const TGround* cell : cells) {
        if (cell->properties.assignedToBuilding != -1)
            continue;
        ASSERT_EQ(cell->PatternIndex(), expected[k]) << "cell " << k;
        ASSERT_EQ(cell->properties.baseImgPatternIdx, expected[k]);
        ASSERT_EQ(cell->ImageName(), "Map.asvfground_base_72x44");
        // The sprite's own depth must agree with the depth worked out from the cell's new offset,
        // as the draw list is sorted by it.
        ASSERT_EQ(cell->Z(), cell->DepthOnMap());
        ++k;
    }
    const std::vector<TSprite*>& drawn = Ground().DrawList();
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        ASSERT_LE(drawn[i - 1]->Z(), drawn[i]->Z()) << i;
        const auto* before = static_cast<const TGround*>(drawn[i - 1]);
        const auto* after = static_cast<const TGround*>(drawn[i]);
        // Free cells in odd rows did not have the season's depth before the call, so these are the
        // ones whose place in the draw list changed.
        const bool moved = before->baseProperties.mapPos.Y % 2 != 0 && after->baseProperties.mapPos.Y % 2 != 0 &&
                           before->properties.assignedToBuilding == -1 && after->properties.assignedToBuilding == -1;
        if (moved && before->Z() == after->Z()) {
            ASSERT_LT(place[before], place[after]) << "moved cells of one depth in list order";
        }
    }
}

// The ground of a season taken as the list is next written, or when what waits is applied, is
// the ground taken at once: the same bytes written, the same draw order, the same draws.
TEST_F(MissionDataTest, ASeasonsGroundTakenWithTheNextWriteIsTheGroundTakenAtOnce)
{
    // Both are read before the first world is built, so that all three worlds start from the same
    // values.
    const std::uint8_t season = MissionData->properties.actualSeason;
    const int32_t firstID = MapElementIDCounter;
    struct tWorld {
        std::vector<std::uint8_t> written;
        std::vector<std::pair<int32_t, int32_t>> drawn;
        std::uint64_t random = 0;
    };
    // atOnce changes the cells inside SetSeason. The other two ask it to leave the changes
    // waiting: applied has them made by ApplyWaitingBaseImages, withTheWrite by ToStream.
    enum tHow { atOnce, withTheWrite, applied };
    const auto seasonBy = [&](tHow how) {
        // Each world is built from nothing. The id counter goes back so that the cells get the
        // same ids and the written bytes can be compared, and the season goes back because
        // SetSeason changes the ground only when the season changes.
        GroundList->Clear();
        MapElementIDCounter = firstID;
        MissionData->properties.actualSeason = season;
        MakeMap(90, 90);
        for (TMapElementClass* item : GroundList->Items()) {
            auto& cell = *static_cast<TGround*>(item);
            const tMapCoordinate pos = cell.baseProperties.mapPos;
            if (pos.X % 7 == 3)
                cell.properties.assignedToBuilding = 1;
            // Periods of 7 and 5 across and 2 down give cells with and without a building, a
            // territory and the season's depth in all combinations.
            if (pos.X % 5 == 1)
                cell.properties.assignedToTerritory = 2;
            if (pos.Y % 2 == 0) {
                cell.baseProperties.offsetZ = 100;
                cell.SetOffsetXYandZ(false);
            }
        }
        RandSeed(11);
        MissionData->SetSeason(4, true, how != atOnce);
        tWorld after;
        // Read right after SetSeason and before anything waiting is applied. Equal states in all
        // three worlds therefore mean that the numbers are drawn in the call itself and not put
        // off with the images.
        after.random = RandomState();
        if (how == applied)
            GroundList->ApplyWaitingBaseImages();
        TMemoryStream stream;
        GroundList->ToStream(stream);
        after.written = stream.TakeBytes();
        for (const TSprite* sprite : Ground().DrawList()) {
            // Positions stand for the cells, because the sprites of one world are gone when the
            // next is built.
            const tMapCoordinate pos = static_cast<const TGround*>(sprite)->baseProperties.mapPos;
            after.drawn.emplace_back(pos.X, pos.Y);
        }
        return after;
    };
    const tWorld once = seasonBy(atOnce);
    for (const tHow how : {applied, withTheWrite}) {
        const tWorld later = seasonBy(how);
        EXPECT_TRUE(later.written == once.written) << how;
        EXPECT_EQ(later.drawn, once.drawn) << how;
        EXPECT_EQ(later.random, once.random) << how;
    }
    // Nothing waits once the list is written.
    GroundList->Items().front()->baseProperties.offsetZ = 7;
    // A change still waiting for this cell would put the season's depth of 100 over the 7.
    GroundList->ApplyWaitingBaseImages();
    EXPECT_EQ(GroundList->Items().front()->baseProperties.offsetZ, 7);
}

TEST_F(MissionDataTest, TextWindowStopsTheClockAndASecondOneIsDropped)
{
    GameState.clockRunning = true;
    MissionData->CreateTextWindow("first", false, true);
    EXPECT_FALSE(GameState.clockRunning);
    MissionData->CreateTextWindow("second", true, true);
    EXPECT_EQ(texts, std::vector<std::string>{"first"});
    EXPECT_TRUE(MissionData->leaveGameInPause) << "the dropped window's pause is taken";
    FreeTextWindowOK();
    EXPECT_FALSE(MissionData->isTutorialGUIVisible);
    // Closing the window does not start the clock, because the pause asked for by the second call
    // still holds.
    EXPECT_FALSE(GameState.clockRunning);
}

// A view that makes a stand-in window of every kind asked for and records the kinds, the
// arguments and the requests for an open window.
class TRecordingView : public tGameViewEvents {
public:
    // The game keeps the returned pointer as its open window, which is how it knows not to ask for
    // that kind again. One object serves all kinds, so a test tells them apart by the recorded
    // lists and not by the pointer.
    TGUIObject* OpenWindow(tMissionWindow kind, const tWindowArguments& arguments) override
    {
        opened.push_back(kind);
        openedWith.push_back(arguments);
        return &window;
    }
    // Reached when the farmers centre is asked for while it is already open.
    void ReopenWindow(tMissionWindow kind, const tWindowArguments& arguments) override
    {
        reopened.push_back(kind);
        reopenedWith.push_back(arguments);
    }
    std::vector<tMissionWindow> opened;
    std::vector<tWindowArguments> openedWith;
    std::vector<tMissionWindow> reopened;
    std::vector<tWindowArguments> reopenedWith;
    TGUIObject window;
};

TEST_F(MissionDataTest, TheGameOpensItsWindowsThroughTheViewOnceEach)
{
    TRecordingView view;
    SetGameView(&view);
    TGUIeButton button({});
    MissionData->CreateGUIFarmersCenter(&button, 3, 4, "[PLANT CABBAGE]");
    EXPECT_TRUE(view.opened.empty()) << "the sending button is up";
    EXPECT_EQ(PlayerCommand.selectedTerritoryID, 3);
    EXPECT_EQ(PlayerCommand.itemName.Str(), "[PLANT CABBAGE]");
    button.SetDown(true);
    MissionData->CreateGUIFarmersCenter(&button, 5, 4, "");
    // A call without a sending button is not held back by the check on the button, but this one
    // finds the window already open.
    MissionData->CreateGUIFarmersCenter(nullptr, 6, 4, "");
    EXPECT_EQ(PlayerCommand.selectedTerritoryID, 6) << "an open window is not made again, but the command is prepared";
    MissionData->CreateGUIMarket();
    MissionData->CreateGUIBank();
    MissionData->CreateGUIMarket();
    EXPECT_EQ(view.opened, (std::vector<tMissionWindow>{mwFarmersCenter, mwMarket, mwBank}));
    EXPECT_EQ(GUIMarket, &view.window) << "the game keeps the window the view made";
    SetGameView(nullptr);
    MissionData->CreateGUIContracts();
    EXPECT_EQ(GUIContracts, nullptr) << "without a view nothing opens";
    // The kept pointers lead to the window inside the local view, which ends with this test, so
    // they have to be cleared here.
    MissionWindows = {};
    PlayerCommand.Reset();
}

TEST_F(MissionDataTest, EachRequestCarriesItsWindowsArguments)
{
    TRecordingView view;
    SetGameView(&view);
    MissionData->CreateGUIRentBuySellTerritory(false, 7);
    const TDateTime february = EncodeDate(2014, 2, 28);
    MissionData->CreateGUIMonthlySummary(february);
    MissionData->CreateGUIMonthlySummary(EncodeDate(2014, 3, 31));
    // The opening gives no name filter; it is filled in from the item name passed beside it.
    MissionData->CreateGUIFarmersCenter(nullptr, 1, 2, "[PLANT CABBAGE]", {.mainCategory = mcPlants, .quantity = 3});
    ASSERT_EQ(view.opened, (std::vector<tMissionWindow>{mwRentBuySellTerritory, mwMonthlySummary, mwFarmersCenter}));
    EXPECT_FALSE(view.openedWith[0].territoryBuy);
    EXPECT_EQ(view.openedWith[0].territoryID, 7);
    EXPECT_EQ(view.openedWith[1].summaryDate, february) << "the open summary keeps its month";
    const tFarmersCenterOpening& opening = view.openedWith[2].farmersCentre;
    EXPECT_EQ(opening.mainCategory, mcPlants);
    EXPECT_EQ(opening.quantity, 3);
    EXPECT_EQ(opening.nameFilter, "[PLANT CABBAGE]") << "the opener's item narrows the cards";

    // The open farmers centre is asked again with the new opening, whatever it is.
    MissionData->CreateGUIFarmersCenter(nullptr, -1, -1, "");
    ASSERT_EQ(view.reopened, std::vector<tMissionWindow>{mwFarmersCenter});
    // No item and no opening make a default request, so nothing of the first opening, such as its
    // filter, is carried over.
    EXPECT_EQ(view.reopenedWith[0].farmersCentre, tFarmersCenterOpening{});
    SetGameView(nullptr);
    MissionWindows = {};
    PlayerCommand.Reset();
}

TEST_F(MissionDataTest, WeeklyForecastPaysOnlyUncoveredDays)
{
    GameState.money = 100;
    // With both subscriptions on, ordering the weekly forecast ends the monthly one.
    GameState.forecastWeeklyHigh = GameState.forecastMonthlyHigh = true;
    EXPECT_TRUE(MissionData->DoForecastWeeklyHighAccuracy());
    // Seven days at 1 each.
    EXPECT_EQ(GameState.money, 93);
    EXPECT_FALSE(GameState.forecastMonthlyHigh);
    // Drops the first day. Six paid days are left and one unpaid day moves into the week, so the
    // next charge is 1 and the paid days are seven again.
    MissionData->DoForecastWeather();
    EXPECT_TRUE(MissionData->DoForecastWeeklyHighAccuracy());
    EXPECT_EQ(GameState.money, 92) << "only the new seventh day";
    EXPECT_EQ(PaidDays(true), 7);
}

TEST_F(MissionDataTest, RefusedChargesUnsubscribeAndMarkNothing)
{
    GameState.money = 61;
    GameState.forecastMonthlyHigh = true;
    EXPECT_FALSE(MissionData->DoForecastMonthlyHighAccuracy()) << "31 days at 3 cost 93";
    EXPECT_FALSE(GameState.forecastMonthlyHigh);
    EXPECT_EQ(GameState.money, 61);
    EXPECT_EQ(PaidDays(true), 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "[YOU DON'T HAVE ENOUGH MONEY TO PAY FOR MONTHLY WEATHER FORECAST WITH HIGH ACCURACY]");
    // Closed here because a window asked for while another is open is dropped, and the text of the
    // next refusal would not be recorded.
    FreeTextWindowOK();

    // Eight days with a forecast, money for one day's warning: refused, no day marked.
    for (int i = 0; i < 8; ++i)
        MissionData->dailyClimate[size_t(i)].properties.forecastPaidInaccurate = true;
    // A day's warning costs 2, so 3 would cover one day, but the eight days cost 16. The charge is
    // made for all of them or not at all.
    GameState.money = 3;
    GameState.weatherWarnings = true;
    EXPECT_FALSE(MissionData->DoForecastWeatherWarnings());
    EXPECT_FALSE(GameState.weatherWarnings);
    EXPECT_EQ(GameState.money, 3);
    for (const TDailyClimate& day : MissionData->dailyClimate)
        EXPECT_FALSE(day.properties.wheaterWarningPaid);
    EXPECT_EQ(texts.back(), "[YOU DON'T HAVE ENOUGH MONEY TO PAY FOR WEATHER WARNINGS]");
    FreeTextWindowOK();

    GameState.money = 100;
    GameState.weatherWarnings = true;
    // A seedling of the player's that the frost a week ahead is too cold for.
    auto crop = std::make_unique<tPlantData>();
    crop->plantName = "[PLANT FROST TEST]";
    // The limit that applies to a seedling; the -10 set below is under it.
    crop->minTemp[1] = 0;
    PlantDataList.push_back(std::move(crop));
    TTerritory* field = TerritoryList->AddNewTerritory({0, 0, 0}, 1, 1, 0, otOwnRented);
    field->properties.plantName = "[PLANT FROST TEST]";
    field->properties.FTerritoryGrowState = gs_Seedling;
    // Index 7 is 8 March, the last of the eight days that have a forecast.
    MissionData->dailyClimate[7].properties.data[1].tempMin = -10;
    EXPECT_TRUE(MissionData->DoForecastWeatherWarnings());
    // Eight days at 2 each: 100 - 16.
    EXPECT_EQ(GameState.money, 84);
    EXPECT_EQ(WeatherWarningList.size(), 1u);
    EXPECT_EQ(CounterDictionary.count(5), 1u);
    EXPECT_EQ(GameState.gameSpeed, 1);
    EXPECT_TRUE(field->properties.isFrost);
    // Takes the test's plant out of the global list again, which the TearDown above does not do.
    PlantDataList.pop_back();
}

TEST_F(MissionDataTest, DailyForecastStepDropsYesterdayAndOldWarnings)
{
    // One warning lies before the game date, the other a week after it; only the first may go.
    tWeatherWarningMessage old, ahead;
    old.date = EncodeDate(2014, 2, 28);
    ahead.date = EncodeDate(2014, 3, 8);
    WeatherWarningList = {old, ahead};
    MissionData->DoForecastWeather();
    EXPECT_EQ(MissionData->dailyClimate.size(), 39u);
    EXPECT_EQ(MissionData->dailyClimate.front().properties.date, EncodeDate(2014, 3, 2));
    // The seven days that now head the list are marked at the lower accuracy.
    EXPECT_EQ(PaidDays(false), 7);
    ASSERT_EQ(WeatherWarningList.size(), 1u);
    EXPECT_EQ(WeatherWarningList[0].date, ahead.date);
}

TEST_F(MissionDataTest, AdviceRatesEachTermByPhaseAndStopsAtTheListEnd)
{
    tPlantData plant;
    // All four phases share the limits 0 and 30 and the optimum 5 to 25, so a loss depends on the
    // day's weather and not on the phase it falls in.
    for (int n = 1; n <= 4; ++n) {
        plant.minTemp[n] = 0;
        plant.minTempOptimal[n] = 5;
        plant.maxTempOptimal[n] = 25;
        plant.maxTemp[n] = 30;
    }
    // A fine day: 10, 15 and 20 are its lowest, middle and highest temperature, all inside the
    // optimum.
    for (TDailyClimate& day : MissionData->dailyClimate)
        day.properties.data[1] = {50, 10, 15, 20, 50, 0};
    // Phases 4 to 7 of 0 days: one day is rated, and a fine day costs nothing.
    MissionData->GetAdviceForPlant(plant);
    EXPECT_EQ(plant.properties.preferredType, aMostly);
    EXPECT_DOUBLE_EQ(double(plant.properties.prefferedGainPercent), 100.0);

    struct Case {
        tDayWeather weather;
        double gain;
        double quality;
        int flag;
    };
    // Outside a limit the loss is degrees / 20 + 0.4: -10 is 10 below 0 and costs 0.9, 50 is 20
    // above 30 and costs 1.4. Off the optimum it is whole degrees / 10: 28.4 is 3.4 above 25,
    // taken as 3, and costs 0.3. The last number is the warning slot expected to be set, or -1 for
    // none.
    const Case cases[] = {
        {{0, 10, 15, 20, 0, 0}, 100, 100, -1},          // the starting stores cover one day
        {{50, -10, 15, 20, 50, 0}, 100 - 0.9, 100, 1},  // frost: 10 / 20 + 0.4
        {{50, 10, 15, 50, 50, 0}, 100 - 1.4, 100, 3},   // heat: 20 / 20 + 0.4
        {{50, 10, 2, 20, 50, 0}, 100 - 0.3, 100, 2},    // below the optimum by 3
        {{50, 10, 28.4L, 29, 50, 0}, 100 - 0.3, 100, 2} // above it by 3.4, rounded
    };
    for (const Case& c : cases) {
        // Day 0 is the one day rated while the phases have no length, so it is enough to change
        // that.
        MissionData->dailyClimate[0].properties.data[1] = c.weather;
        MissionData->GetAdviceForPlant(plant);
        EXPECT_NEAR(double(plant.properties.prefferedGainPercent), c.gain, 1e-9);
        EXPECT_NEAR(double(plant.properties.prefferedQuality), c.quality, 1e-9);
        // Checks all five slots, so a flag left over from the case before would fail. The same
        // plant is used throughout, and each call has to start its flags and results afresh.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(plant.properties.warningForValue[size_t(k)], k == c.flag ? 1 : 0) << c.gain << " " << k;
    }

    // Thirsty and sunless over a long phase 5: each day costs quality 1 and gain 0.5.
    MissionData->dailyClimate[0].properties.data[1] = {50, 10, 15, 20, 50, 0};
    // Phase 5 of the growth list goes with index 2 of the daily needs set below.
    plant.growPhase[5] = 30;
    plant.waterRequiredPerDay[2] = 200;
    plant.sunshineRequiredPerDay[2] = 200;
    MissionData->GetAdviceForPlant(plant);
    // 30 days at 1 and at 0.5 leave 70 and 85. The single day before them, in phase 1, needs
    // nothing and costs nothing.
    EXPECT_NEAR(double(plant.properties.prefferedQuality), 70.0, 1e-9);
    EXPECT_NEAR(double(plant.properties.prefferedGainPercent), 85.0, 1e-9);
    // The flags lie five to a phase, so 5 + 4 is slot 4 of phase 2.
    EXPECT_EQ(plant.properties.warningForValue[5 + 4], 1);
    EXPECT_EQ(plant.properties.warningForValue[4], 0) << "phase 1 had water";

    // Starting 20 days ahead, phase 2 reaches past the 40 days known: 19 of them are rated.
    plant.growPhase[5] = 80;
    plant.growPhase[1] = 20;
    // Day 20 goes to phase 1 and days 21 to 39 to phase 2, where the list ends. The 80 days of the
    // phase must not be read past that end; 19 days at 0.5 leave 90.5.
    MissionData->GetAdviceForPlant(plant);
    EXPECT_NEAR(double(plant.properties.prefferedGainPercent), 100 - 0.5 * 19, 1e-9);

    // Frost on every day, then heat too: the classes below 70 and 40.
    plant.growPhase[1] = 0;
    for (TDailyClimate& day : MissionData->dailyClimate)
        day.properties.data[1].tempMin = -10;
    MissionData->GetAdviceForPlant(plant);
    // Frost takes 40 * 0.9 = 36 and the 39 days of phase 2 take 19.5. The 44.5 left lies between
    // 40 and 70.
    EXPECT_NEAR(double(plant.properties.prefferedGainPercent), 100 - 40 * 0.9 - 39 * 0.5, 1e-9);
    EXPECT_EQ(plant.properties.preferredType, aModerately);
    for (TDailyClimate& day : MissionData->dailyClimate)
        day.properties.data[1].tempMax = 50;
    MissionData->GetAdviceForPlant(plant);
    // Heat costs another 40 * 1.4 = 56, more than the 44.5 that was left, and the gain stops at 0
    // instead of going negative.
    EXPECT_EQ(plant.properties.prefferedGainPercent, 0);
    EXPECT_EQ(plant.properties.preferredType, aLess);
}

TEST_F(MissionDataTest, SavedSectionRoundTripsAndDamagedFormsFail)
{
    MissionData->properties.actualSeason = 2;
    MissionData->properties.startingMapPoint = {3, 4, 5};
    MissionData->SetMapSize(20, 30);
    MissionData->dailyClimate[2].properties.data[1].rain = 77;
    MapScrollX = 12;
    MapScrollY = 34;
    MapZoom = 0.75;
    GameState.countryID = "TESTLAND";
    GameState.difficulty = 1;
    TMemoryStream saved;
    MissionData->ToStream(saved);
    // The properties, the number of days, the days themselves, map size and scroll position as
    // four 4 byte integers, and the zoom as a double.
    EXPECT_EQ(saved.Size(), kMissionDataPropertiesSize + 4 + 40 * kDailyClimatePropertiesSize + 4 * 4 + 8);

    const auto readBack = [](std::vector<uint8_t> bytes) {
        TMemoryStream in(std::move(bytes));
        return MissionData->FromStream(in);
    };
    const std::vector<uint8_t> bytes = saved.Bytes();
    // The mission is emptied and the zoom moved off 0.75, so those values have to come back from
    // the bytes.
    MissionData->Clear();
    MapZoom = 1.0;
    EXPECT_EQ(readBack(bytes), 1);
    EXPECT_EQ(MissionData->MapSizeX, 20);
    EXPECT_EQ(MissionData->MapSizeY, 30);
    EXPECT_EQ(MissionData->properties.actualSeason, 2);
    EXPECT_EQ(MissionData->properties.startingMapPoint.D, 5);
    ASSERT_EQ(MissionData->dailyClimate.size(), 40u);
    EXPECT_EQ(MissionData->dailyClimate[2].properties.data[1].rain, 77);
    EXPECT_EQ(MapScrollY, 34);
    EXPECT_DOUBLE_EQ(MapZoom, 0.75);
    EXPECT_EQ(MissionData->GameCountryID, 0);

    // Offsets for the damage below: the number of days follows the properties, the two map sizes
    // follow the 40 days, and the zoom starts 16 bytes after the first map size.
    const int64_t count = kMissionDataPropertiesSize;
    const int64_t sizes = count + 4 + 40 * kDailyClimatePropertiesSize;
    // Writes the low byte first. The cast to unsigned makes -1 come out as four bytes of FF.
    const auto putInt = [](std::vector<uint8_t>& b, int64_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[size_t(at + i)] = uint8_t(uint32_t(v) >> (8 * i));
    };
    // memcpy works at any offset, where writing through a double pointer would need an aligned
    // address.
    const auto putDouble = [](std::vector<uint8_t>& b, int64_t at, double v) { std::memcpy(&b[size_t(at)], &v, 8); };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The plain indices lie in the properties: 0 is the hemisphere, 361 the current season, and
    // 317 the season of the first month, so 317 + 5 is June. Each case breaks one value and leaves
    // the rest good.
    const Case cases[] = {
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }},
        {"more days than the bytes", [&](std::vector<uint8_t>& b) { putInt(b, count, 41); }},
        {"more days than a game has", [&](std::vector<uint8_t>& b) { putInt(b, count, kMaxSavedClimateDays + 1); }},
        {"negative days", [&](std::vector<uint8_t>& b) { putInt(b, count, -1); }},
        {"map size 0", [&](std::vector<uint8_t>& b) { putInt(b, sizes, 0); }},
        {"map size beyond 1024", [&](std::vector<uint8_t>& b) { putInt(b, sizes + 4, 1025); }},
        {"season 4", [](std::vector<uint8_t>& b) { b[361] = 4; }},
        {"hemisphere 2", [](std::vector<uint8_t>& b) { b[0] = 2; }},
        {"month season 7", [](std::vector<uint8_t>& b) { b[317 + 5] = 7; }},
        {"zoom not finite", [&](std::vector<uint8_t>& b) { putDouble(b, sizes + 16, std::nan("")); }},
        {"zoom beyond 1", [&](std::vector<uint8_t>& b) { putDouble(b, sizes + 16, 1.01); }},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that one damage is not added to another.
        std::vector<uint8_t> damaged = bytes;
        c.damage(damaged);
        MissionData->SetMapSize(20, 30);
        EXPECT_THROW(readBack(damaged), EStreamError) << c.what;
        EXPECT_EQ(MissionData->MapSizeX, 20) << c.what << ": nothing is applied";
    }
    // These bytes loaded well above. The difficulty comes from GameState and not from the section,
    // so GameState has to be set before a load.
    GameState.difficulty = 3;
    EXPECT_THROW(readBack(bytes), EStreamError) << "difficulty 3";
    GameState.difficulty = 1;
    std::vector<uint8_t> nearZoom = bytes;
    // 1e-12 is far more than EXPECT_DOUBLE_EQ lets pass, so a zoom taken as it was read would fail
    // below.
    putDouble(nearZoom, sizes + 16, 0.5 - 1e-12);
    EXPECT_EQ(readBack(nearZoom), 1);
    EXPECT_DOUBLE_EQ(MapZoom, 0.5) << "snapped to the hundredth";
    // Put back by hand, since the TearDown above does not touch scroll and zoom.
    MapZoom = 1.0;
    MapScrollX = MapScrollY = 0;
}

// Ground generation on a country of fixed soil.
class GroundMapTest : public MissionDataTest {
protected:
    void SetUp() override
    {
        MissionDataTest::SetUp();
        auto& c = ClimateDataArray[0].climateProperties;
        // Equal ends leave nothing to chance, so the soil quality is 40 everywhere, while the
        // water is drawn between 10 and 20. The ranges of 0 give the patches no strength, so the
        // basic values come through unchanged.
        c.basicSoilQualityMin = c.basicSoilQualityMax = 40;
        c.basicSoilWaterMin = 10;
        c.basicSoilWaterMax = 20;
        c.basicSoilQualityBombMin = c.basicSoilQualityBombMax = 0;
        c.basicSoilWaterBombMin = c.basicSoilWaterBombMax = 0;
        MissionData->properties.actualSeason = 1;
    }

    // Walks the map column by column in a fixed order, so two grounds can be compared as vectors.
    // Index 0 is the soil quality and 1 the soil water.
    std::vector<long double> Soil(size_t index) const
    {
        std::vector<long double> values;
        for (int32_t x = 0; x < MissionData->MapSizeX; ++x)
            for (int32_t y = 0; y < MissionData->MapSizeY; ++y)
                values.push_back(GroundAt(x, y)->properties.groundProperties[index]);
        return values;
    }
};

TEST_F(GroundMapTest, CellsTakeTheCountrysSoilAndOneSeedGivesOneGround)
{
    // Has to come before GenerateGroundMap, which makes as many cells as this size asks for.
    MissionData->SetMapSize(12, 9);
    RandSeed(5);
    GenerateGroundMap();
    ASSERT_EQ(GroundList->Count(), 12 * 9);
    for (long double v : Soil(0))
        EXPECT_EQ(v, 40) << "a range 40..40 and patches of strength 0";
    for (long double v : Soil(1))
        EXPECT_TRUE(v >= 10 && v < 20);
    EXPECT_EQ(GroundAt(11, 8)->properties.groundProperties[2], 50);
    EXPECT_EQ(GroundAt(11, 8)->ImageName(), "Map.asvfground_base_72x44");
    const auto first = Soil(1);

    GroundList->Clear();
    MissionData->SetMapSize(12, 9);
    // Size and seed are the same as before, so with the draws taken in the same order the water
    // values match exactly and need no tolerance.
    RandSeed(5);
    GenerateGroundMap();
    EXPECT_EQ(Soil(1), first);
}

TEST_F(GroundMapTest, PatchesStayOnTheMapAndInRange)
{
    MakeMap(40, 40);
    for (TMapElementClass* item : GroundList->Items())
        static_cast<TGround*>(item)->properties.groundProperties[0] = 50;
    // A patch of reach 30 and strength 20 with its centre on the corner cell. Most of its square
    // lies off the map and has to be left out.
    AddSoilQualityPatch(0, 0, 30, 20);
    EXPECT_EQ(GroundAt(0, 0)->properties.groundProperties[0], 70);
    // 30 / 8 = 3.75, so cell 3 still gets the full 20. Halfway out, at 15 of 30, a quarter of it
    // is left.
    EXPECT_EQ(GroundAt(3, 0)->properties.groundProperties[0], 70) << "within r / 8";
    EXPECT_EQ(GroundAt(15, 0)->properties.groundProperties[0], 55) << "20 / 4 at 15 cells";
    EXPECT_EQ(GroundAt(39, 39)->properties.groundProperties[0], 50) << "beyond the square";
    // Five times 60 would take the centre far above 100, and the -500 would take the water far
    // below 0. The sums have to stop at the ends of the range.
    for (int i = 0; i < 5; ++i)
        AddSoilQualityPatch(20, 20, 30, 60);
    AddSoilWaterPatch(20, 20, 30, -500);
    for (long double v : Soil(0))
        EXPECT_TRUE(v >= 0 && v <= 100);
    for (long double v : Soil(1))
        EXPECT_TRUE(v >= 0 && v <= 100);
    EXPECT_EQ(GroundAt(20, 20)->properties.groundProperties[0], 100);
    EXPECT_EQ(GroundAt(20, 20)->properties.groundProperties[1], 0);

    // For 62500 cells the counts fit cells / 1000 / (difficulty + 1): 62.5 rounds to the even 62,
    // 31.25 to 31 and 20.83 to 21.
    const std::pair<int32_t, int32_t> counts[] = {{0, 62}, {1, 31}, {2, 21}};
    for (const auto& [difficulty, q] : counts)
        EXPECT_EQ(SoilPatchBase(250, 250, difficulty), q);
    EXPECT_EQ(SoilPatchBase(50, 50, 0), 2) << "2.5 rounds to even";
}

} // namespace
} // namespace quorvane

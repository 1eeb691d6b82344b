/*
 * Opens the weather forecast window on a hand-made climate, works its buttons and scroll bars, and
 * checks what it lists and charges. The fixture fills MissionData with days that each hold a rough
 * and an actual record, so the numbers in a row tell which of the two was drawn. A test sets
 * GameState, opens the window, then reads the lists back through Rows and Icons. Text windows go
 * through a recording view, which shows whether a charge was refused. The game state is global, so
 * SetUp gives it known values and TearDown puts back the view and the settings.
 */
#include "game/WindowFixture.h"

#include "core/rtl/DateUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/UGUIpWeatherForecast.h"
#include "simulation/UGameProcedures.h"
#include "simulation/GameView.h"
#include "simulation/UMissionData.h"
#include "support/PassOnView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

// No field is equal in the two records, so a single row tells them apart. The fractional average
// makes rounding visible: 10.4 shows as 10 in Celsius, but as 51 in Fahrenheit.
constexpr tDayWeather kRough{.rain = 2, .tempMin = 0, .tempAvg = 10.4L, .tempMax = 20, .sunshine = 5, .weatherType = 1};
constexpr tDayWeather kActual{.rain = 7, .tempMin = -2, .tempAvg = 12, .tempMax = 25, .sunshine = 8, .weatherType = 3};

class GUIpWeatherForecast : public WindowWorld {
protected:
    // Copied when the fixture is constructed, before SetUp runs, so it holds the settings from
    // before the test.
    const tGameSettings savedSettings = GameSettings;
    void SetUp() override
    {
        WindowWorld::SetUp();
        screen->AddImage("gui_panel_WeatherForecast", 530, 765, 530, 765, 1);
        screen->AddImage("icon_gui_Weather_26x26", 26, 26, 26, 26, 9);
        screen->AddImage("icon_gui_WeatherTypes_26x26", 26, 26, 26, 26, 7);
        screen->AddImage("icon_gui_Weather_Month_26x26", 26, 26, 26, 26, 12);
        GameState.difficulty = 1;
        // A factor of 1 keeps the charges whole, and the round sum makes them easy to read: 993
        // left means 7 spent.
        GameState.priceFactor = 1.0f;
        GameState.money = 1000;
        GameState.forecastWeeklyHigh = GameState.forecastMonthlyMedium = GameState.forecastMonthlyHigh = false;
        GameState.weatherWarnings = false;
        view.texts = &texts;
        // The view installed next is a member of this fixture, so the old one must be back in
        // place before the fixture is destroyed.
        previousView = &GameView();
        SetGameView(&view);
        WeatherWarningList.clear();
        Days(EncodeDate(2015, 1, 1), 400);
    }
    void TearDown() override
    {
        SetGameView(previousView);
        WeatherWarningList.clear();
        GameSettings = savedSettings; // a test's temperature unit stays its own
        WindowWorld::TearDown();
    }

    // The weather from the day on, the first week with its rough forecast paid, as the daily
    // forecast leaves it.
    void Days(TDateTime first, int count)
    {
        GameState.gameDate = first + 0.5;
        // Tests call this again after SetUp. Clearing first replaces the earlier days and with
        // them their marks of what has been paid.
        MissionData->dailyClimate.clear();
        for (int i = 0; i < count; ++i) {
            TDailyClimate day;
            day.properties.date = first + i;
            day.properties.forecastPaidInaccurate = i < 7;
            // Entry 0 is the rough record and entry 1 the actual one; the accurate forecast shows
            // entry 1.
            day.properties.data = {kRough, kActual};
            MissionData->dailyClimate.push_back(day);
        }
    }

    TGUIpWeatherForecast& Open()
    {
        // Subscriptions, prices and climate have to be set before this point, as the tests expect
        // the window to show them as soon as it is open.
        MissionData->CreateGUIWeatherForecast();
        TGUIpWeatherForecast* window = OpenWeatherForecast();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The rows of a list: each row's texts joined by blanks, by their place from the top.
    static std::vector<std::string> Rows(const TGUIeWindow& list)
    {
        std::vector<std::pair<float, std::string>> cells;
        for (std::int32_t i = 0; i < list.container->Count(); ++i)
            if (const auto* label = dynamic_cast<const TGUIeLabel*>(list.container->GetItem(i)))
                cells.emplace_back(label->Y(), label->OutText());
            else if (const auto* text = dynamic_cast<const TGUIeFragmentedLabel*>(list.container->GetItem(i)))
                cells.emplace_back(text->Y(), text->OutText());
        std::vector<std::string> rows;
        // A text more than 20 below the first text of the current row opens a new row; a nearer
        // one joins it. rowY stays at that first text, so small offsets within a row do not add
        // up. Nothing is sorted, so the list has to hold its texts row by row from the top.
        float rowY = -1e9f;
        for (const auto& [y, text] : cells) {
            if (y - rowY > 20 || rows.empty()) {
                rows.push_back(text);
                rowY = y;
            } else {
                rows.back() += " " + text;
            }
        }
        return rows;
    }

    static std::vector<const TGUIeImage*> Icons(const TGUIeWindow& list)
    {
        std::vector<const TGUIeImage*> icons;
        for (std::int32_t i = 0; i < list.container->Count(); ++i)
            if (const auto* icon = dynamic_cast<const TGUIeImage*>(list.container->GetItem(i)))
                icons.push_back(icon);
        return icons;
    }

    std::vector<std::string> texts;
    // Keeps the text of every text window opened, and opens it as the screens do.
    struct tTextWindowsView : fixtures::TPassOnView {
        // SetUp points this at the fixture's list before the view is installed, since each text
        // window writes through it.
        std::vector<std::string>* texts = nullptr;
        TGUIObject* OpenTextWindow(const std::string& text, bool leaveGameInPause, bool useSmallWindow) override
        {
            texts->push_back(text);
            return TPassOnView::OpenTextWindow(text, leaveGameInPause, useSmallWindow);
        }
    } view;
    tGameViewEvents* previousView = nullptr;
};

TEST_F(GUIpWeatherForecast, WithoutASubscriptionTheFirstWeekShowsRoughAndTheWindowFitsTheScreen)
{
    TGUIpWeatherForecast& window = Open();
    EXPECT_TRUE(GameState.clockRunning) << "the forecast leaves the clock running";
    // 140 + 765 would run off a screen 768 high: the window is pulled up, its x stays.
    EXPECT_EQ(window.X(), 160.0f);
    // The screen's 768 less the window's 765 leaves 3.
    EXPECT_EQ(window.Y(), 3.0f);
    EXPECT_EQ(*RememberedPosition(mwWeatherForecast), (tWindowPosition{160, 3}));
    EXPECT_EQ(window.ScrollBarWeatherPerDay->MaxValue(), 7);
    // 400 days exist, but only the seven with a paid rough forecast are listed. After the day come
    // rain, lowest, average and highest temperature and sunshine, so kRough reads 2 0 10 20 5.
    const std::vector<std::string> rows = Rows(*window.messageWindowForWeatherPerDay);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], "[GUI WEATHER TODAY] 2 0 10 20 5");
    EXPECT_EQ(rows[6], "+6 2 0 10 20 5");
    for (const TGUIeImage* icon : Icons(*window.messageWindowForWeatherPerDay))
        if (icon->Image() == Image("icon_gui_Weather_26x26")) {
            EXPECT_EQ(icon->Pattern(), 7) << "rough";
        }
    CloseGameWindow(mwWeatherForecast);
    EXPECT_TRUE(GameState.clockRunning);
}

TEST_F(GUIpWeatherForecast, TheWeeklyAccurateForecastIsChargedOnceADayAndReleasesTheMonthlyOnes)
{
    GameState.forecastMonthlyMedium = true;
    // Days 7 to 30 join the seven already paid: 31 days to scroll through, 10 of them in sight at
    // a time.
    for (int i = 7; i < 31; ++i)
        MissionData->dailyClimate[static_cast<std::size_t>(i)].properties.forecastPaidInaccurate = true;
    TGUIpWeatherForecast& window = Open();
    EXPECT_EQ(window.ScrollBarWeatherPerDay->MaxValue(), 31);
    EXPECT_EQ(window.ScrollBarWeatherPerDay->ShowedItemsCount(), 10);
    EXPECT_EQ(Rows(*window.messageWindowForWeatherPerDay).size(), 10u);
    EXPECT_TRUE(window.button_MonthlyMediumAccuracy->Down());

    // Seven days at 1 each take 1000 to 993. Switching this forecast on must also end the monthly
    // one, both its flag and its pressed button.
    Click(window.button_WeeklyHighAccuracy);
    EXPECT_EQ(GameState.money, 993);
    EXPECT_EQ(Statistics->GetFromExpenseList(2, 0), 7) << "booked as forecasts";
    EXPECT_TRUE(window.button_WeeklyHighAccuracy->Down());
    EXPECT_FALSE(window.button_MonthlyMediumAccuracy->Down());
    EXPECT_FALSE(GameState.forecastMonthlyMedium);
    // The accurate week shows the weather itself.
    EXPECT_EQ(Rows(*window.messageWindowForWeatherPerDay)[0], "[GUI WEATHER TODAY] 7 -2 12 25 8");

    Click(window.button_WeeklyHighAccuracy);
    Click(window.button_WeeklyHighAccuracy);
    EXPECT_EQ(GameState.money, 993) << "off and on the same day: every day is paid already";
    EXPECT_TRUE(GameState.forecastWeeklyHigh);
}

TEST_F(GUIpWeatherForecast, TheWarningServiceIsPaidForTheForecastDaysAndSwitchesOff)
{
    TGUIpWeatherForecast& window = Open();
    Click(window.button_GetWeatherWarnings);
    EXPECT_TRUE(GameState.weatherWarnings);
    EXPECT_TRUE(window.button_GetWeatherWarnings->Down());
    // Two a day for the seven days whose rough forecast is known.
    EXPECT_EQ(GameState.money, 986);
    EXPECT_EQ(Statistics->GetFromExpenseList(2, 0), 14) << "booked as forecasts";
    // Index 6 is the last day with a known rough forecast, so the charge stops there: 7 x 2 = 14.
    EXPECT_TRUE(MissionData->dailyClimate[6].properties.wheaterWarningPaid);
    EXPECT_FALSE(MissionData->dailyClimate[7].properties.wheaterWarningPaid);

    Click(window.button_GetWeatherWarnings);
    EXPECT_FALSE(GameState.weatherWarnings);
    EXPECT_FALSE(window.button_GetWeatherWarnings->Down());
    Click(window.button_GetWeatherWarnings);
    EXPECT_EQ(GameState.money, 986) << "the days paid once stay paid";
    // No text window opened, so no charge was refused along the way.
    EXPECT_TRUE(texts.empty());
}

TEST_F(GUIpWeatherForecast, AChargeTheMoneyDoesNotCoverReleasesItsButton)
{
    GameState.money = 10;
    TGUIpWeatherForecast& window = Open();
    Click(window.button_MonthlyHighAccuracy);
    // A refused charge leaves nothing half done: the flag stays off, the button comes up again,
    // the money is untouched and a single message is shown.
    EXPECT_FALSE(GameState.forecastMonthlyHigh);
    EXPECT_FALSE(window.button_MonthlyHighAccuracy->Down());
    EXPECT_EQ(GameState.money, 10);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "[YOU DON'T HAVE ENOUGH MONEY TO PAY FOR MONTHLY WEATHER FORECAST WITH HIGH ACCURACY]");
}

TEST_F(GUIpWeatherForecast, ThePricesAreThoseCharged)
{
    GameState.priceFactor = 1.2f;
    // Swapped while the window writes its prices and put back before the checks.
    const std::string separator = std::exchange(FormatSettings.DecimalSeparator, ",");
    TGUIpWeatherForecast& window = Open();
    std::vector<std::string> prices;
    // The price column is found by its place, 370 to the right of the window's left edge, so
    // moving that column means changing this number too.
    for (std::int32_t i = 0; i < window.container->Count(); ++i)
        if (const auto* label = dynamic_cast<const TGUIeLabel*>(window.container->GetItem(i));
            label && label->X() == window.X() + 370)
            prices.push_back(label->OutText());
    FormatSettings.DecimalSeparator = separator;
    const std::string c = GetCurrencyName();
    EXPECT_EQ(prices, (std::vector<std::string>{"1,2" + c, "2,4" + c, "3,6" + c, "2,4" + c}));
}

TEST_F(GUIpWeatherForecast, TheSummaryRunsFromTodayThroughTwelveMonths)
{
    // 400 days from here reach into December 2016, so each of the twelve months has days to sum.
    Days(EncodeDate(2015, 11, 15), 400);
    GameSettings.temperatureUnit = 2;
    TGUIpWeatherForecast& window = Open();
    // November from the 15th: 16 days of the rough record.
    EXPECT_EQ(window.weatherSummary[0].rain, 16 * 2);
    for (const tDayWeather& month : window.weatherSummary) {
        EXPECT_EQ(month.tempAvg, 10) << "a rounded mean, not a sum";
        EXPECT_EQ(month.tempMin, 0);
    }
    // Scrolled by two, the list starts at January 2016. Its 31 rough days give 31 x 2 = 62 of rain
    // and 31 x 5 = 155 of sunshine.
    window.ScrollBarWeatherSummaryPerMonth->SetPosition(2);
    const std::vector<const TGUIeImage*> months = Icons(*window.messageWindowForWeatherSummaryPerMonth);
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[0]->Pattern(), 0) << "two months after November is January";
    EXPECT_EQ(months[0]->HintText, "2016 [MONTH 1]");
    // 0 degrees Celsius is 32 Fahrenheit in both lists.
    EXPECT_EQ(Rows(*window.messageWindowForWeatherSummaryPerMonth)[0], "62 32 50 68 155");
    // The daily list converts 10.4 to 50.72 and rounds that to 51, while the monthly list converts
    // the mean already rounded to 10 and shows 50.
    EXPECT_EQ(Rows(*window.messageWindowForWeatherPerDay)[0], "[GUI WEATHER TODAY] 2 32 51 68 5");
}

TEST_F(GUIpWeatherForecast, AShortWeatherListShowsOnlyItsDays)
{
    Days(EncodeDate(2064, 12, 27), 5);
    // The type images have 7 patterns, so 9 lies past the last one. The day must keep its row all
    // the same.
    MissionData->dailyClimate[4].properties.data[0].weatherType = 9;
    TGUIpWeatherForecast& window = Open();
    const std::vector<std::string> rows = Rows(*window.messageWindowForWeatherPerDay);
    ASSERT_EQ(rows.size(), 5u);
    // A type the weather cannot have draws no icon, so the last row has one icon fewer.
    std::size_t typeIcons = 0;
    for (const TGUIeImage* icon : Icons(*window.messageWindowForWeatherPerDay))
        if (icon->Image() == Image("icon_gui_WeatherTypes_26x26")) {
            ++typeIcons;
            EXPECT_EQ(icon->HintText.find("TYPE 10"), std::string::npos);
        }
    EXPECT_EQ(typeIcons, 4u);
    // December has its five days; the months the list never reaches have empty cells.
    EXPECT_EQ(window.weatherSummary[0].rain, 10);
    const std::vector<std::string> months = Rows(*window.messageWindowForWeatherSummaryPerMonth);
    // Five days give 5 x 2 = 10 of rain and 5 x 5 = 25 of sunshine. Months without days add no
    // text, so Rows finds a single row.
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(months[0], "10 0 10 20 25");
}

TEST_F(GUIpWeatherForecast, AWarningShowsItsDayAndGoesWhenPruned)
{
    tWeatherWarningMessage warning;
    // The clock stands at noon; the floor drops the half day, so the warning falls exactly three
    // days after today and shows as +3.
    warning.date = std::floor(GameState.gameDate) + 3;
    warning.logMessageStr = "Frost warning!";
    WeatherWarningList.push_back(warning);
    TGUIpWeatherForecast& window = Open();
    EXPECT_EQ(window.ScrollBarWeatherWarnings->MaxValue(), 1);
    const std::vector<std::string> rows = Rows(*window.messageWindowForWeatherWarnings);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "+3 Frost warning!");

    WeatherWarningList.clear();
    // Has to take both the row and the scroll range from the list as it is now, not from what was
    // shown before.
    window.RefreshLists();
    EXPECT_EQ(window.ScrollBarWeatherWarnings->MaxValue(), 0);
    EXPECT_TRUE(Rows(*window.messageWindowForWeatherWarnings).empty());
}

} // namespace
} // namespace quorvane::fixtures

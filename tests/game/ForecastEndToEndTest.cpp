// The weather forecast through the real program on the headless host, by input through the
// host only: the HUD's weather button opens it pulled up onto the screen while the clock runs,
// the weekly accurate forecast is bought and the next day charges its new day. The frame with
// days, months and a warning is kept as a picture in the build folder.

#include "core/DefinitionRecords.h"
#include "core/rtl/DateUtils.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "game/HostRunFixture.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpWeatherForecast.h"
#include "simulation/UClimate.h"
#include "simulation/UStatistics.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using ForecastEndToEnd = fixtures::ProgramStateTest;

using fixtures::PlayFrames;

void ClickAt(platform::THeadlessHostWindow& host, const TGUIObject* element)
{
    if (fixtures::PostClick(host, element))
        PlayFrames(host);
}

// The day rows that show the accurate forecast.
int AccurateRows(const TGUIpWeatherForecast& window)
{
    int n = 0;
    const TGUIeWindow& rows = *window.messageWindowForWeatherPerDay;
    for (std::int32_t i = 0; i < rows.container->Count(); ++i)
        if (const auto* icon = dynamic_cast<const TGUIeImage*>(rows.container->GetItem(i));
            icon && icon->HintText == TranslatedName("[GUI WEATHER ACCURATE]"))
            ++n;
    return n;
}

TEST_F(ForecastEndToEnd, TheWeeklyForecastIsBoughtFromTheHUDAndChargedDaily)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(fixtures::StartWithPictures(game, {.seed = 9, .screenWidth = 1100, .screenHeight = 768}, error))
        << error;
    platform::THeadlessHostWindow& host = game.Host();
    ASSERT_TRUE(game.RunDay());
    PlayFrames(host);

    auto* bar = dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]);
    ASSERT_NE(bar, nullptr);
    ClickAt(host, bar->GUIWeather);
    TGUIpWeatherForecast* window = OpenWeatherForecast();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(GameState.clockRunning) << "the forecast leaves the clock running";
    EXPECT_EQ(window->Y() + static_cast<float>(window->Height()), 768.0f) << "pulled up onto the screen";
    EXPECT_EQ(window->X(), 160.0f);

    const long double spent = Statistics->GetFromExpenseList(2, 0);
    const std::int32_t money = GameState.money;
    ClickAt(host, window->button_WeeklyHighAccuracy);
    EXPECT_TRUE(GameState.forecastWeeklyHigh);
    EXPECT_EQ(GameState.money, money - 7);
    EXPECT_EQ(Statistics->GetFromExpenseList(2, 0), spent + 7);
    EXPECT_EQ(AccurateRows(*window), 7);

    ASSERT_TRUE(game.RunDay());
    EXPECT_EQ(Statistics->GetFromExpenseList(2, 0), spent + 8) << "the next day adds its one new day";
    ASSERT_EQ(OpenWeatherForecast(), window);
    EXPECT_EQ(AccurateRows(*window), 7);

    // A warning three days ahead shows in its list.
    tWeatherWarningMessage warning;
    warning.date = std::floor(GameState.gameDate) + 3;
    warning.logMessageStr = TranslatedName("[GUI WEATHER FORECAST WARNING FROST]");
    WeatherWarningList.push_back(warning);
    window->RefreshLists();
    EXPECT_TRUE(game.SaveView(fixtures::PicturePath("weather-forecast.png"), 13, 92, 1.0));
    WeatherWarningList.clear();
}

} // namespace
} // namespace quorvane

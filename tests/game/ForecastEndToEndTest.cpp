// The weather forecast through the real program on the headless host, by input through the
// host only: the HUD's weather button opens it pulled up onto the screen while the clock runs,
// the weekly accurate forecast is bought and the next day charges its new day. The frame with
// days, months and a warning is kept as a picture in the build folder.

#include "core/DefinitionRecords.h"
#include "core/rtl/DateUtils.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpWeatherForecast.h"
#include "shell/HeadlessGame.h"
#include "shell/MainLoop.h"
#include "simulation/UClimate.h"
#include "simulation/UStatistics.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

using ForecastEndToEnd = fixtures::ProgramStateTest;

// The host delivers what was posted; the game's ticks run by hand, its frames drawn here.
void Play(platform::THeadlessHostWindow& host, int frames = 3)
{
    for (int i = 0; i < frames; ++i) {
        host.AdvanceTime(30);
        host.RunPasses(1);
        RunFrame();
    }
}

void ClickAt(platform::THeadlessHostWindow& host, const TGUIObject* element)
{
    ASSERT_NE(element, nullptr);
    const int32_t x = static_cast<int32_t>(element->X()) + element->Width() / 2;
    const int32_t y = static_cast<int32_t>(element->Y()) + element->Height() / 2;
    host.PostMouseMove(x, y);
    host.PostMouseDown(platform::mbLeft, x, y);
    host.PostMouseUp(platform::mbLeft, x, y);
    Play(host);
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
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.seed = 9;
    setup.pictures = true;
    setup.screenWidth = 1100;
    setup.screenHeight = 768;
    std::string error;
    ASSERT_TRUE(game.Start(setup, error)) << error;
    platform::THeadlessHostWindow& host = game.Host();
    ASSERT_TRUE(game.RunDay());
    Play(host);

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
    const fs::path folder = fs::path(QV_BUILD_DIR) / "screenshots";
    fs::create_directories(folder);
    EXPECT_TRUE(game.SaveView((folder / "weather-forecast.png").string(), 13, 92, 1.0));
    WeatherWarningList.clear();
}

} // namespace
} // namespace quorvane

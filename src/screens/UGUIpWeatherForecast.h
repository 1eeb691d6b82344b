#pragma once

// The weather forecast window: four services switched on and off by sticky buttons, the days
// their forecasts reveal, a summary of the next twelve months and the weather warnings. The
// daily charges are booked by the game state; the window leaves the clock running.

#include "screens/GameWindows.h"
#include "simulation/UClimate.h"

#include <array>
#include <cstdint>

namespace quorvane {

class TGUIeButton;
class TGUIeImage;
class TGUIeScrollBar;

// The price a day of each service, by row: priceFactor times these, as charged.
inline constexpr std::array<int, 4> kForecastPriceUnits = {1, 2, 3, 2};

class TGUIpWeatherForecast : public TGUIpGameWindow {
public:
    TGUIpWeatherForecast();

    void CreateGUI();
    // The day list's scroll bar follows the days with a paid forecast beyond the first week; the
    // daily work calls it too.
    void SetVisibleItemsForScrollbar();
    // The daily work asks: the lists are rebuilt at once.
    void RefreshWindow() override { SetVisibleItemsForScrollbar(); }
    // Rebuilds the day, month and warning lists.
    void RefreshLists();
    void ComputeMonthlySummary();

    void WeeklyHighAccuracyButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                            TShiftState Shift);
    void MonthlyMediumAccuracyButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                               TShiftState Shift);
    void MonthlyHighAccuracyButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                             TShiftState Shift);
    void WeatherWarningsButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                         TShiftState Shift);
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);

    TGUIeButton* button_WeeklyHighAccuracy = nullptr;
    TGUIeButton* button_MonthlyMediumAccuracy = nullptr;
    TGUIeButton* button_MonthlyHighAccuracy = nullptr;
    TGUIeButton* button_GetWeatherWarnings = nullptr;
    TGUIeWindow* messageWindowForWeatherPerDay = nullptr;
    TGUIeWindow* messageWindowForWeatherSummaryPerMonth = nullptr;
    TGUIeWindow* messageWindowForWeatherWarnings = nullptr;
    TGUIeScrollBar* ScrollBarWeatherPerDay = nullptr;
    TGUIeScrollBar* ScrollBarWeatherSummaryPerMonth = nullptr;
    TGUIeScrollBar* ScrollBarWeatherWarnings = nullptr;
    // Per month from the current one: rain sum, lowest minimum, mean temperature, highest
    // maximum, sunshine sum.
    std::array<tDayWeather, 12> weatherSummary{};
    // How many days of the list fell into each month; a month with none shows empty cells.
    std::array<std::int32_t, 12> summaryDays{};
    bool doGUIRefresh = false;

private:
    void KeepOnScreen(TGUIeImage& panel);
    void CreateTitle(float x, float y);
    void CreateServiceButtons(float x, float y);
    void CreateDayList(float x, float y);
    void CreateMonthList(float x, float y);
    void CreateWarningList(float x, float y);
    float HalfWidth() const;
    void RefreshDayRows();
    void RefreshMonthRows();
    void RefreshWarningRows();

    // A scroll bar's position event runs RefreshLists, and RefreshLists moves the warnings'
    // bar: the nested run is skipped and the outer one rebuilds.
    bool refreshing_ = false;
};

// The open forecast window; nil when closed.
TGUIpWeatherForecast* OpenWeatherForecast();

} // namespace quorvane

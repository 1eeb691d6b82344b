/*
 * Builds the weather window and redraws its three lists: the days with a paid forecast, a summary
 * by month and the weather warnings. CreateGUI makes the fixed parts, and RefreshLists empties and
 * refills the row windows from MissionData, GameState and WeatherWarningList. A click on a service
 * flips its flag in GameState, calls MissionData when the service goes on and ends in a refresh;
 * moving a scroll bar leads to the same refresh. refreshing_ is shared by the refresh and the
 * setting of the day bar, and holds off refreshes asked for while either is at work.
 */
#include "screens/UGUIpWeatherForecast.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpTutorial.h"
#include "screens/VerticalScrollBar.h"
#include "screens/WindowLabel.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quorvane {

namespace {

constexpr std::int32_t kRowHeight = 28;
constexpr std::int32_t kDayRowsShown = 10;
constexpr std::int32_t kMonthRowsShown = 3;
constexpr std::int32_t kWarningRowsShown = 3;
constexpr std::int32_t kMonthlyDays = 31;
constexpr std::int32_t kWeekDays = 7;
// A year of days can reach into a thirteenth calendar month; ComputeMonthlySummary stops when its
// entries are used up.
constexpr std::int32_t kSummaryDays = 365;

// Nil without MissionData. DayCount is then 0, and the users of the list bound their loops and
// their reads of entry 0 by it, so the nil pointer is not followed.
const TDailyClimateList* Days()
{
    return MissionData ? &MissionData->dailyClimate : nullptr;
}

std::int32_t DayCount()
{
    const TDailyClimateList* days = Days();
    return days ? static_cast<std::int32_t>(days->size()) : 0;
}

// Either kind of payment is enough for a day to appear in the list; Shown then decides which
// record it gets.
bool Paid(const tDailyClimateProperties& day)
{
    return day.forecastPaidInaccurate || day.forecastPaidAccurate;
}

// The record the player sees of a day: the actual weather once its accurate forecast is paid.
const tDayWeather& Shown(const tDailyClimateProperties& day)
{
    return day.data[day.forecastPaidAccurate ? 1 : 0];
}

std::string Temperature(double celsius)
{
    return IntToStr(Round(ConvertTemperature(1, 0, celsius)));
}

std::string TemperatureRounded(std::int32_t celsius)
{
    return IntToStr(ConvertTemperatureRounded(celsius, 1, 0));
}

// The days with a paid forecast after the first week, within the month ahead.
std::int32_t PaidDaysAfterFirstWeek()
{
    const TDailyClimateList* days = Days();
    std::int32_t n = 0;
    // Covers indexes 7 to 30, so at most 24 days; together with the first week that makes 31, the
    // same as kMonthlyDays. A shorter list ends the count sooner.
    for (std::int32_t i = kWeekDays; i < kMonthlyDays && i < DayCount(); ++i)
        if (Paid((*days)[static_cast<std::size_t>(i)].properties))
            ++n;
    return n;
}

void AddIcon(TGUIObject& owner, float x, float y, std::int32_t pattern, const std::string& hint)
{
    owner.container->AddNew<TGUIeImage>(
        {.x = x, .y = y, .image = GuiImage("icon_gui_Weather_26x26"), .pattern = pattern, .hint = hint});
}

// " (°C)" or " (°F)": the unit the temperature columns' hints name.
std::string TemperatureUnit()
{
    // Any setting other than 2 counts as 1, so the hints have a unit name whatever the setting
    // holds.
    return " (" + GetUnitName(GameSettings.temperatureUnit == 2 ? 2 : 1, true) + ")";
}

// A column of the day list: its icon's pattern and place, its hint and whether a temperature.
struct tColumnHeader {
    std::int32_t pattern;
    float dx;
    const char* hint;
    bool withUnit;
};
// CreateMonthList uses the first six entries as well, so a column put in among them would change
// both lists.
constexpr tColumnHeader kDayHeaders[] = {
    {0, 62, "[GUI WEATHER DAYS FROM NOW]", false}, {1, 122, "[GUI WEATHER RAIN]", false},
    {2, 172, "[GUI WEATHER MIN TEMP]", true},      {3, 222, "[GUI WEATHER AVERAGE TEMP]", true},
    {4, 272, "[GUI WEATHER MAX TEMP]", true},      {5, 322, "[GUI WEATHER SUNSHINE]", false},
    {8, 372, "[GUI WEATHER ACCURACY]", false},     {6, 422, "[GUI WEATHER FORECAST]", false}};

} // namespace

TGUIpWeatherForecast* OpenWeatherForecast()
{
    // The cast turns nil, or a window of another class, into nil, so one test is enough for the
    // caller.
    return dynamic_cast<TGUIpWeatherForecast*>(GUIWeatherForecast);
}

TGUIpWeatherForecast::TGUIpWeatherForecast() : TGUIpGameWindow(mwWeatherForecast)
{
    CreateGUI();
}

void TGUIpWeatherForecast::CreateGUI()
{
    doGUIRefresh = false;
    // The panel is pulled onto the screen before X and Y are read, because the children below are
    // placed from them.
    KeepOnScreen(*CreatePanel("WeatherForecast"));
    const float x = X(), y = Y();
    CreateTitle(x, y);
    CreateServiceButtons(x, y);
    CreateDayList(x, y);
    auto* close = container->AddNew<TGUIeButton>(
        {.x = x + 500, .y = y + 11, .image = GuiImage("button_close_16x16"), .hint = TranslatedName("[GUI CLOSE]")});
    close->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
    close->FMouseUpEvent = MemberClick(*this, &TGUIpWeatherForecast::CloseButtonClickEvent);
    CreateMonthList(x, y);
    CreateWarningList(x, y);

    // With a monthly service the bar spans 31 days, however many are paid. Without one it spans
    // the week and the paid days after it: no such day gives 7 rows of 7, five give 10 rows of 12.
    if (GameState.forecastMonthlyMedium || GameState.forecastMonthlyHigh) {
        ScrollBarWeatherPerDay->SetShowedItemsCount(kDayRowsShown);
        ScrollBarWeatherPerDay->SetMaxValue(kMonthlyDays);
    } else {
        const std::int32_t maximum = kWeekDays + PaidDaysAfterFirstWeek();
        ScrollBarWeatherPerDay->SetShowedItemsCount(std::min(maximum, kDayRowsShown));
        ScrollBarWeatherPerDay->SetMaxValue(maximum);
    }
    // The handlers are attached after the ranges are set, so setting those does not start a
    // refresh. They call RefreshLists, which uses the bars, the service buttons and the row
    // windows without a test; all of these have to exist by now. The handlers hold this, so the
    // bars must not outlive the window.
    for (TGUIeScrollBar* bar : {ScrollBarWeatherPerDay, ScrollBarWeatherSummaryPerMonth, ScrollBarWeatherWarnings})
        bar->SetOnPositionChange([this](TGUIObject*, std::int32_t, tValueDirection) { RefreshLists(); });
    RefreshLists();
}

// A panel that does not fit on the screen (after a change of its size) is pulled in, each axis
// on its own, and opens there next time.
void TGUIpWeatherForecast::KeepOnScreen(TGUIeImage& panel)
{
    const std::int32_t screenW = GUIRoot ? GUIRoot->ScreenWidth : 0;
    const std::int32_t screenH = GUIRoot ? GUIRoot->ScreenHeight : 0;
    float x = X(), y = Y();
    // At x = 900 with a width of 524 on a screen 1280 wide, the right edge would be at 1424, so x
    // becomes 1280 - 524 = 756.
    if (x + static_cast<float>(Width()) > static_cast<float>(screenW))
        x = static_cast<float>(screenW - Width());
    if (y + static_cast<float>(Height()) > static_cast<float>(screenH))
        y = static_cast<float>(screenH - Height());
    if (x == X() && y == Y())
        return;
    SetX(x);
    SetY(y);
    // The panel already has a position of its own from before, so it is moved along with the
    // window.
    panel.SetX(x);
    panel.SetY(y);
    if (tWindowPosition* remembered = RememberedPosition(mwWeatherForecast))
        *remembered = {static_cast<std::int32_t>(Round(x)), static_cast<std::int32_t>(Round(y))};
}

void TGUIpWeatherForecast::CreateTitle(float x, float y)
{
    container->AddNew<TGUIeImage>({.x = x + 422,
                                   .y = y + 51,
                                   .image = GuiImage("helperPersons_84x84"),
                                   .pattern = 2,
                                   .hint = TranslatedName("[GUI WEATHER HELPER INTRODUCE]")});
    AddLabel(*container, x + HalfWidth(), y + 8, TranslatedName("[GUI MENU WEATHER FORECAST]"), aCenter);
    AddLabel(*container, x + 24, y + 38, TranslatedName("[GUI WEATHER SUBSCRIBE TO WEATHER FORECAST]"), aLeft);
    AddLabel(*container, x + 320, y + 38, TranslatedName("[GUI WEATHER PRICE / DAY]"), aLeft);
}

// A row a service: its name, what a day of it costs and its sticky button.
void TGUIpWeatherForecast::CreateServiceButtons(float x, float y)
{
    using THandler = void (TGUIpWeatherForecast::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState);
    // The place in this table decides the price, the button's patterns and the height of the row.
    // The entries must keep the order of kForecastPriceUnits, or a service would show another
    // one's price. field refers to the member itself, so the loop below fills the button pointers
    // that RefreshLists uses.
    const struct {
        TGUIeButton*& field;
        const char* name;
        const char* hint;
        THandler handler;
    } services[] = {
        {button_WeeklyHighAccuracy, "[GUI WEATHER WEEKLY HIGH ACCURACY]",
         "[GUI WEATHER PRESS TO SUBSCRIBE/UNSUBSCRIBE]", &TGUIpWeatherForecast::WeeklyHighAccuracyButtonClickEvent},
        {button_MonthlyMediumAccuracy, "[GUI WEATHER MONTHLY MEDIUM ACCURACY]",
         "[GUI WEATHER PRESS TO SUBSCRIBE/UNSUBSCRIBE]", &TGUIpWeatherForecast::MonthlyMediumAccuracyButtonClickEvent},
        {button_MonthlyHighAccuracy, "[GUI WEATHER MONTHLY HIGH ACCURACY]",
         "[GUI WEATHER PRESS TO SUBSCRIBE/UNSUBSCRIBE]", &TGUIpWeatherForecast::MonthlyHighAccuracyButtonClickEvent},
        {button_GetWeatherWarnings, "[GUI WEATHER GET WEATHER WARNINGS]", "[GUI WEATHER PRESS TO HIRE/DISMISS]",
         &TGUIpWeatherForecast::WeatherWarningsButtonClickEvent},
    };
    TGfxImage* serviceImage = GuiImage("button_gui_Weather_18x18");
    for (std::size_t row = 0; row < std::size(services); ++row) {
        const auto& s = services[row];
        const float rowY = y + 60 + 20 * static_cast<float>(row);
        AddLabel(*container, x + 290, rowY, TranslatedName(s.name), aRight);
        // What a day of the service costs, as the daily charge books it.
        const double price = static_cast<double>(GameState.priceFactor) * kForecastPriceUnits[row];
        AddLabel(*container, x + 370, rowY, FormatNumber(price, 1) + GetCurrencyName(), aRight);
        // Each button has its own block of patterns, starting at 0, 4, 8 and 12 for the four rows.
        // Whether it looks pressed is set from GameState in RefreshLists.
        s.field = container->AddNew<TGUIeButton>({.x = x + 390,
                                                  .y = rowY + 2,
                                                  .image = serviceImage,
                                                  .patternNormal = static_cast<std::int32_t>(row) * 4,
                                                  .sticky = true,
                                                  .hint = TranslatedName(s.hint)});
        s.field->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
        s.field->FMouseUpEvent = MemberClick(*this, s.handler);
    }
}

void TGUIpWeatherForecast::CreateDayList(float x, float y)
{
    const std::string unit = TemperatureUnit();
    for (const tColumnHeader& h : kDayHeaders)
        AddIcon(*this, x + h.dx, y + 164, h.pattern, TranslatedName(h.hint) + (h.withUnit ? unit : ""));
    ScrollBarWeatherPerDay =
        AddVerticalScrollBar(*container, {.x = x + 482, .y = y + 164, .height = 330, .trackOffsetY = -1});
    // Holds nothing but the rows, so RefreshDayRows can clear it and leave the column icons and
    // the scroll bar in place.
    messageWindowForWeatherPerDay = container->AddNew<TGUIeWindow>({.x = x + 20, .y = y + 200});
}

// The month list has the day list's first six columns, the first headed as the summary.
void TGUIpWeatherForecast::CreateMonthList(float x, float y)
{
    const std::string unit = TemperatureUnit();
    for (std::size_t i = 0; i < 6; ++i) {
        const tColumnHeader& h = kDayHeaders[i];
        AddIcon(*this, x + h.dx, y + 518, h.pattern,
                TranslatedName(i == 0 ? "[GUI WEATHER SUMMARY]" : h.hint) + (h.withUnit ? unit : ""));
    }
    ScrollBarWeatherSummaryPerMonth =
        AddVerticalScrollBar(*container, {.x = x + 482, .y = y + 518, .height = 110, .trackOffsetY = -1});
    ScrollBarWeatherSummaryPerMonth->SetShowedItemsCount(kMonthRowsShown);
    ScrollBarWeatherSummaryPerMonth->SetMaxValue(12);
    messageWindowForWeatherSummaryPerMonth = container->AddNew<TGUIeWindow>({.x = x + 20, .y = y + 545});
}

void TGUIpWeatherForecast::CreateWarningList(float x, float y)
{
    AddIcon(*this, x + 62, y + 644, 0, TranslatedName("[GUI WEATHER DAYS FROM NOW]"));
    AddLabel(*container, x + HalfWidth(), y + 645, TranslatedName("[GUI WEATHER WARNINGS]"), aCenter);
    ScrollBarWeatherWarnings =
        AddVerticalScrollBar(*container, {.x = x + 482, .y = y + 651, .height = 100, .trackOffsetY = -1});
    ScrollBarWeatherWarnings->SetShowedItemsCount(kWarningRowsShown);
    // The number of warnings at opening; RefreshLists corrects it when the list has grown or
    // shrunk.
    ScrollBarWeatherWarnings->SetMaxValue(static_cast<std::int32_t>(WeatherWarningList.size()));
    messageWindowForWeatherWarnings = container->AddNew<TGUIeWindow>({.x = x + 20, .y = y + 670});
}

float TGUIpWeatherForecast::HalfWidth() const
{
    // Rounded, so that an odd panel width does not put the centred headings on half a pixel.
    return static_cast<float>(Round(static_cast<float>(Width()) / 2));
}

void TGUIpWeatherForecast::SetVisibleItemsForScrollbar()
{
    // Runs after a service was switched, when the number of paid days may have changed. With 3 of
    // them after the first week the bar shows 10 rows of 10, with 6 it shows 10 of 13.
    const std::int32_t n = PaidDaysAfterFirstWeek();
    // Changing the bar can reach RefreshLists through its position handler while only one of the
    // two values is set. The flag turns such calls away. It has to be cleared before the refresh
    // at the end, which would otherwise return at once.
    refreshing_ = true;
    ScrollBarWeatherPerDay->SetShowedItemsCount(n < 4 ? n + kWeekDays : kDayRowsShown);
    ScrollBarWeatherPerDay->SetMaxValue(n + kWeekDays);
    refreshing_ = false;
    RefreshLists();
}

void TGUIpWeatherForecast::RefreshLists()
{
    // Setting the range of the warning bar below can lead back here through its handler. The inner
    // call ends at this test, and the outer one goes on to draw everything once.
    if (refreshing_)
        return;
    refreshing_ = true;
    const auto warningCount = static_cast<std::int32_t>(WeatherWarningList.size());
    // The range follows the list before RefreshWarningRows reads the bar's position, so the rows
    // are not drawn from a position that belongs to an older list.
    if (warningCount != ScrollBarWeatherWarnings->MaxValue())
        ScrollBarWeatherWarnings->SetMaxValue(warningCount);
    // Reports the window's place at each refresh, so a tutorial arrow that points into this window
    // is placed and shown even if the step began while the window was closed.
    TutorialUpdateArrowPos(tdwtWeather, X(), Y(), true);
    // The look of the buttons comes from the flags, not from the click, so a service switched
    // elsewhere shows correctly after the next refresh.
    button_WeeklyHighAccuracy->SetDown(GameState.forecastWeeklyHigh);
    button_MonthlyMediumAccuracy->SetDown(GameState.forecastMonthlyMedium);
    button_MonthlyHighAccuracy->SetDown(GameState.forecastMonthlyHigh);
    button_GetWeatherWarnings->SetDown(GameState.weatherWarnings);
    RefreshDayRows();
    // Has to come before RefreshMonthRows, which draws from weatherSummary and summaryDays.
    ComputeMonthlySummary();
    RefreshMonthRows();
    RefreshWarningRows();
    refreshing_ = false;
}

void TGUIpWeatherForecast::RefreshDayRows()
{
    TGfxImage* icons = GuiImage("icon_gui_Weather_26x26");
    TGfxImage* types = GuiImage("icon_gui_WeatherTypes_26x26");
    const TDailyClimateList* days = Days();
    TGUIeWindow& dayRows = *messageWindowForWeatherPerDay;
    dayRows.container->Clear();
    const auto fx = static_cast<float>(Round(dayRows.X()));
    const auto fy = static_cast<float>(Round(dayRows.Y()));
    // r counts the rows drawn and i the days, so unpaid days are skipped without a gap. With days
    // 5, 6 and 8 paid, 7 unpaid and the bar at 5, the rows +5, +6 and +8 lie 0, 28 and 56 below
    // the top.
    std::int32_t r = 0;
    const std::int32_t first = ScrollBarWeatherPerDay->Position();
    // Cut to the days there are. Without MissionData it is at most 0, so the loop does not run and
    // the nil list is not read.
    const std::int32_t last = std::min(first + ScrollBarWeatherPerDay->ShowedItemsCount(), DayCount());
    for (std::int32_t i = first; i < last; ++i) {
        const tDailyClimateProperties& day = (*days)[static_cast<std::size_t>(i)].properties;
        if (!Paid(day))
            continue;
        const tDayWeather& w = Shown(day);
        const float y = fy + static_cast<float>(kRowHeight * r);
        AddLabel(*dayRows.container, fx + 53, y, i == 0 ? TranslatedName("[GUI WEATHER TODAY]") : "+" + IntToStr(i),
                 aCenter);
        AddLabel(*dayRows.container, fx + 122, y, IntToStr(w.rain), aRight);
        AddLabel(*dayRows.container, fx + 172, y, TemperatureRounded(w.tempMin), aRight);
        AddLabel(*dayRows.container, fx + 222, y, Temperature(static_cast<double>(w.tempAvg)), aRight);
        AddLabel(*dayRows.container, fx + 272, y, TemperatureRounded(w.tempMax), aRight);
        AddLabel(*dayRows.container, fx + 322, y, IntToStr(w.sunshine), aRight);
        const bool accurate = day.forecastPaidAccurate;
        // The row window starts 20 to the right of the panel's edge, so 352 here falls under the
        // accuracy icon at 372, and 402 further down falls under the forecast icon at 422.
        dayRows.container->AddNew<TGUIeImage>(
            {.x = fx + 352,
             .y = y - 3,
             .image = icons,
             .pattern = accurate ? 8 : 7,
             .hint = TranslatedName(accurate ? "[GUI WEATHER ACCURATE]" : "[GUI WEATHER INACCURATE]")});
        // A type the weather never has (a damaged save) draws no icon.
        if (w.weatherType <= kHighestWeatherType)
            dayRows.container->AddNew<TGUIeImage>(
                {.x = fx + 402,
                 .y = y - 3,
                 .image = types,
                 .pattern = w.weatherType,
                 .hint = TranslatedName("[GUI WEATHER FORECAST TYPE " + IntToStr(w.weatherType + 1) + "]")});
        ++r;
    }
}

void TGUIpWeatherForecast::RefreshMonthRows()
{
    const TDailyClimateList* days = Days();
    TGUIeWindow& monthRows = *messageWindowForWeatherSummaryPerMonth;
    monthRows.container->Clear();
    int y0 = 0, m0 = 0, d0 = 0;
    // Row 0 stands for the month of the first day in the list, which is also where
    // ComputeMonthlySummary starts; the two must agree for entry k to belong to row k. With an
    // empty list the game's date gives the month.
    DecodeDate(DayCount() > 0 ? (*days)[0].properties.date : GameState.gameDate, y0, m0, d0);
    TGfxImage* monthIcons = GuiImage("icon_gui_Weather_Month_26x26");
    const std::int32_t position = ScrollBarWeatherSummaryPerMonth->Position();
    for (std::int32_t k = position; k < position + kMonthRowsShown && k < 12; ++k) {
        // m0 runs from 1 to 12 and mi from 0 to 11. With a list that starts in November 2020, k =
        // 3 gives 3 + 11 - 1 = 13, so mi is 1, which is February, and the year is 2020 + 1.
        const std::int32_t mi = (k + m0 - 1) % 12;
        const std::int32_t year = y0 + (k + m0 - 1) / 12;
        // Counted from the whole window, not from monthRows: the row window starts at 545 and the
        // first row 7 below that. Subtracting position keeps the rows in the same three places
        // while the months scroll through them.
        const float y = Y() + 552 + static_cast<float>(kRowHeight * (k - position));
        monthRows.container->AddNew<TGUIeImage>(
            {.x = X() + 62,
             .y = y - 4,
             .image = monthIcons,
             .pattern = mi,
             .hint = IntToStr(year) + " " + TranslatedName("[MONTH " + IntToStr(mi + 1) + "]")});
        // A month the weather list does not reach keeps its cells empty.
        if (summaryDays[static_cast<std::size_t>(k)] == 0)
            continue;
        const tDayWeather& s = weatherSummary[static_cast<std::size_t>(k)];
        AddLabel(*monthRows.container, X() + 135, y, IntToStr(s.rain), aCenter);
        AddLabel(*monthRows.container, X() + 185, y, TemperatureRounded(s.tempMin), aCenter);
        AddLabel(*monthRows.container, X() + 235, y, Temperature(static_cast<double>(s.tempAvg)), aCenter);
        AddLabel(*monthRows.container, X() + 285, y, TemperatureRounded(s.tempMax), aCenter);
        AddLabel(*monthRows.container, X() + 335, y, IntToStr(s.sunshine), aCenter);
    }
}

void TGUIpWeatherForecast::RefreshWarningRows()
{
    TGUIeWindow& warningRows = *messageWindowForWeatherWarnings;
    warningRows.container->Clear();
    const auto fx = static_cast<float>(Round(warningRows.X()));
    const auto fy = static_cast<float>(Round(warningRows.Y()));
    // Whole days are compared, so the time of day does not count: a warning dated 45010.75 seen at
    // 45007.25 shows +3, not 3.5.
    const auto today = static_cast<std::int64_t>(std::floor(GameState.gameDate));
    const auto warningCount = static_cast<std::int32_t>(WeatherWarningList.size());
    std::int32_t r = 0;
    const std::int32_t position = ScrollBarWeatherWarnings->Position();
    for (std::int32_t i = position; i < position + kWarningRowsShown && i < warningCount; ++i) {
        const tWeatherWarningMessage& warning = WeatherWarningList[static_cast<std::size_t>(i)];
        const float y = fy + static_cast<float>(kRowHeight * r);
        AddLabel(*warningRows.container, fx + 62, y,
                 "+" + IntToStr(static_cast<std::int64_t>(std::floor(warning.date)) - today), aRight);
        auto* text = warningRows.container->AddNew<TGUIeFragmentedLabel>(
            {.x = fx + 76, .y = y, .width = 390, .height = 66, .skin = 8});
        text->setTextDistance(-7);
        text->setText(warning.logMessageStr.Str());
        // Centres the text on its row, which is possible only after setText, when the height is
        // known. A height of 20 leaves it at y, one of 40 starts it at y - 10, so a longer warning
        // spreads both ways.
        text->SetY(y - static_cast<float>(text->textHeight() / 2) + 10);
        ++r;
    }
}

void TGUIpWeatherForecast::ComputeMonthlySummary()
{
    // 50 and -50 are starting values that the first day replaces, as long as temperatures lie
    // between them. A month without days keeps them, which is why RefreshMonthRows tests
    // summaryDays before it draws the cells.
    for (tDayWeather& s : weatherSummary)
        s = {.rain = 0, .tempMin = 50, .tempAvg = 0, .tempMax = -50, .sunshine = 0};
    summaryDays.fill(0);
    const TDailyClimateList* days = Days();
    const std::int32_t count = std::min(DayCount(), kSummaryDays);
    if (count == 0)
        return;
    // Up to this point tempAvg holds a sum. summaryDays[i] is not 0 here, because an entry is
    // opened only when a day is about to be added to it. Daily averages of 10, 13 and 14 make 37,
    // and 37 / 3 rounds to 12.
    const auto mean = [this](std::size_t i) {
        weatherSummary[i].tempAvg =
            static_cast<long double>(Round(static_cast<double>(weatherSummary[i].tempAvg / summaryDays[i])));
    };
    int cur = MonthOf((*days)[0].properties.date);
    std::size_t i = 0;
    for (std::int32_t d = 0; d < count; ++d) {
        const tDailyClimateProperties& day = (*days)[static_cast<std::size_t>(d)].properties;
        const int month = MonthOf(day.date);
        // Relies on the days being in order of date: a change of month closes one entry and opens
        // the next. The year need not be compared, since other months lie between a month and its
        // return a year later.
        if (month != cur) {
            mean(i);
            ++i;
            cur = month;
            // 365 days from 15 January touch January twice, and with twelve entries the second one
            // would be written past the end. Its days are dropped, and returning here also skips
            // the mean after the loop, which would use the same index.
            if (i == weatherSummary.size())
                return;
        }
        // There is no test for Paid, unlike in the day list: a day without a paid accurate
        // forecast counts with its record 0, so the summary also covers days that the list leaves
        // out.
        const tDayWeather& w = Shown(day);
        tDayWeather& s = weatherSummary[i];
        s.rain += w.rain;
        s.sunshine += w.sunshine;
        s.tempMin = std::min(s.tempMin, w.tempMin);
        s.tempAvg += w.tempAvg;
        s.tempMax = std::max(s.tempMax, w.tempMax);
        ++summaryDays[i];
    }
    // No change of month follows the last one, so its mean is taken here, over the days it has,
    // even if the list ends in the middle of the month.
    mean(i);
}

void TGUIpWeatherForecast::WeeklyHighAccuracyButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                              TShiftState)
{
    // MissionData is called only when the service goes on. Going off clears no paid flags here, so
    // days already paid can stay in the list. The bar is set afterwards because it counts paid
    // days, and the call may have changed those.
    GameState.forecastWeeklyHigh = !GameState.forecastWeeklyHigh;
    if (GameState.forecastWeeklyHigh && MissionData)
        MissionData->DoForecastWeeklyHighAccuracy();
    SetVisibleItemsForScrollbar();
    // Enters step 103 from step 102; at other steps the tutorial ignores it.
    TutorialEvent(teBtnWeatherSubscribeWeek);
}

void TGUIpWeatherForecast::MonthlyMediumAccuracyButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                                 TShiftState)
{
    GameState.forecastMonthlyMedium = !GameState.forecastMonthlyMedium;
    if (GameState.forecastMonthlyMedium && MissionData)
        MissionData->DoForecastMonthlyMediumAccuracy();
    SetVisibleItemsForScrollbar();
}

void TGUIpWeatherForecast::MonthlyHighAccuracyButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                               TShiftState)
{
    // Follows the weekly button's sequence without a tutorial event. When both monthly services
    // are on, a day paid at both levels shows its accurate record, because Shown looks at that
    // flag alone.
    GameState.forecastMonthlyHigh = !GameState.forecastMonthlyHigh;
    if (GameState.forecastMonthlyHigh && MissionData)
        MissionData->DoForecastMonthlyHighAccuracy();
    SetVisibleItemsForScrollbar();
}

void TGUIpWeatherForecast::WeatherWarningsButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                           TShiftState)
{
    GameState.weatherWarnings = !GameState.weatherWarnings;
    if (GameState.weatherWarnings && MissionData)
        MissionData->DoForecastWeatherWarnings();
    // This service leaves the range of the day bar as it is, so a plain refresh is enough; it also
    // takes up the new length of WeatherWarningList.
    RefreshLists();
}

void TGUIpWeatherForecast::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // A click that arrives when the window is already closed neither closes it again nor raises
    // the event.
    if (!GUIWeatherForecast)
        return;
    CloseGameWindow(mwWeatherForecast);
    // Comes after the closing and uses nothing of this object, which may be gone by then. It
    // enters step 104 from step 103.
    TutorialEvent(teBtnWeatherClose);
}

} // namespace quorvane

/*
 * Keeps a compile-time table of window kinds and hands out its rows by direct index. A row's maker
 * turns a request into a window under the GUI root; most makers ignore the request's arguments.
 * Because lookup trusts the row order, static assertions stop the build when a row is misplaced or
 * a remembered position is shared or unused.
 */
#include "screens/WindowKinds.h"

#include "screens/GameWindows.h"
#include "screens/UGUIpBank.h"
#include "screens/UGUIpContracts.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpGameEnd.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMarket.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpMonthlySummary.h"
#include "screens/UGUIpProduction.h"
#include "screens/UGUIpRentBuySellTerritory.h"
#include "screens/UGUIpStatisticsAchievements.h"
#include "screens/UGUIpWeatherForecast.h"

#include <array>

namespace quorvane {

namespace {

// Fits windows built without arguments to the table's maker signature; without a GUI root nothing
// is created and the result is null.
template <class TWindow>
TGUIObject* MakeWindow(const tWindowArguments&)
{
    return GUIRoot ? GUIRoot->AddNew<TWindow>() : nullptr;
}

// Needs its own maker because the summary date must reach the window's constructor.
TGUIObject* MakeMonthlySummary(const tWindowArguments& arguments)
{
    return GUIRoot ? GUIRoot->AddNew<TGUIpMonthlySummary>(arguments.summaryDate) : nullptr;
}

using M = TGUIpMissionMenuItems;

constexpr std::array<tWindowKind, kMissionWindowCount> kWindowKinds{{
    {mwMainMenu, MakeWindow<TGUIpMainMenu>, -1, tdwtNone, &M::GUILeftButtonsMainMenu, false, "menu"},
    {mwFarmersCenter, MakeGUIFarmersCenter, 0, tdwtFarmersCenter, &M::GUILeftButtonsFarmersCenter, true,
     "farmers-centre"},
    {mwRentBuySellTerritory, MakeGUIRentBuySellTerritory, 1, tdwtNone, &M::GUILeftButtonsRentBuySellTerritory, true,
     "territory"},
    {mwMarket, MakeGUIMarket, 2, tdwtMarket, &M::GUILeftButtonsMarket, true, "market"},
    {mwWeatherForecast, MakeWindow<TGUIpWeatherForecast>, 3, tdwtWeather, nullptr, false, "forecast"},
    {mwContracts, MakeWindow<TGUIpContracts>, 4, tdwtContract, &M::GUILeftButtonsContracts, true, "contracts"},
    {mwStatisticsAchievements, MakeWindow<TGUIpStatisticsAchievements>, 5, tdwtNone,
     &M::GUILeftButtonsStatisticsAchivement, true, "statistics"},
    {mwBank, MakeWindow<TGUIpBank>, 6, tdwtBank, &M::GUILeftButtonsBank, true, "bank"},
    {mwProduction, MakeGUIProduction, 7, tdwtFactory, nullptr, false, "production"},
    {mwMonthlySummary, MakeMonthlySummary, -1, tdwtNone, nullptr, true, "summary"},
    {mwGameEnd, MakeWindow<TGUIpGameEnd>, -1, tdwtNone, nullptr, false, "game-end"},
    {mwTextWindow, nullptr, -1, tdwtNone, nullptr, false, "text"},
}};

// Every kind has its row at its place, and each remembered position belongs to one kind.
constexpr bool RowsInKindOrder()
{
    for (std::size_t i = 0; i < kWindowKinds.size(); ++i)
        if (static_cast<std::size_t>(kWindowKinds[i].kind) != i)
            return false;
    return true;
}
// Counts the owners of each slot; negative slots are skipped, so several kinds may use -1.
constexpr bool PositionSlotsOnceEach()
{
    std::array<int, kRememberedWindowCount> owners{};
    for (const tWindowKind& row : kWindowKinds) {
        if (row.positionSlot < 0)
            continue;
        // The range test comes first, so the index is valid when the counter is read. The
        // post-increment yields the old count: a second row with slot 3 reads 1 and fails.
        if (static_cast<std::size_t>(row.positionSlot) >= kRememberedWindowCount || owners[row.positionSlot]++)
            return false;
    }
    // Duplicates have already failed, so this catches a slot with no owner, such as after raising
    // the count without adding a row.
    for (const int n : owners)
        if (n != 1)
            return false;
    return true;
}
static_assert(RowsInKindOrder(), "the rows follow tMissionWindow");
static_assert(PositionSlotsOnceEach(), "kRememberedWindowCount is the number of kinds that remember their place");

} // namespace

// The kind is used as an index without a range check, so it must be below kMissionWindowCount. The
// reference stays valid for the whole run.
const tWindowKind& WindowKind(tMissionWindow kind)
{
    return kWindowKinds[kind];
}

} // namespace quorvane

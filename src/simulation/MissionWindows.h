#pragma once

// The windows the game state opens, by kind, and which of them are open. The view makes a
// window of a kind when the game asks it to (GameView().OpenWindow); the game keeps it in its
// variable while it is open.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvane {

class TGUIObject;

enum tMissionWindow : std::uint8_t {
    mwMainMenu,
    mwFarmersCenter,
    mwRentBuySellTerritory,
    mwMarket,
    mwWeatherForecast,
    mwContracts,
    mwStatisticsAchievements,
    mwBank,
    mwProduction,
    mwMonthlySummary,
    mwGameEnd,
    mwTextWindow
};
inline constexpr std::size_t kMissionWindowCount = 12;
static_assert(kMissionWindowCount == mwTextWindow + 1, "one count for every kind");
// The open window of each kind; nil when closed.
extern std::array<TGUIObject*, kMissionWindowCount> MissionWindows;

// The window variables by their names; nil while the window is not open.
inline TGUIObject*& GUIMainMenu = MissionWindows[mwMainMenu];
inline TGUIObject*& GUIFarmersCenter = MissionWindows[mwFarmersCenter];
inline TGUIObject*& GUIRentBuySellTerritory = MissionWindows[mwRentBuySellTerritory];
inline TGUIObject*& GUIMarket = MissionWindows[mwMarket];
inline TGUIObject*& GUIWeatherForecast = MissionWindows[mwWeatherForecast];
inline TGUIObject*& GUIContracts = MissionWindows[mwContracts];
inline TGUIObject*& GUIStatisticsAchievements = MissionWindows[mwStatisticsAchievements];
inline TGUIObject*& GUIBank = MissionWindows[mwBank];
inline TGUIObject*& GUIProduction = MissionWindows[mwProduction];
inline TGUIObject*& GUIMonthlySummary = MissionWindows[mwMonthlySummary];
inline TGUIObject*& GUIGameEnd = MissionWindows[mwGameEnd];
// The message box of TMissionData::CreateTextWindow.
inline TGUIObject*& GUITextWindow = MissionWindows[mwTextWindow];

} // namespace quorvane

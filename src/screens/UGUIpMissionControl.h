#pragma once

// The HUD's control bar along the top of the screen: money, stars, the fill of the three store
// kinds and of the two garage kinds, the game date and time with the day-and-night dial, the view
// switches, the two map jumps, the weather-forecast button and the four speed buttons.

#include "core/rtl/DateUtils.h"
#include "screens/UGUIpMission.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

class TGUIeButton;
class TGUIeImage;
class TGUIeLabel;
class TGUIeProgressbar;

// The map jumps: the player's farm and the rival's farm site (also in free play).
inline constexpr std::int32_t kPlayerFarmCellX = 12, kPlayerFarmCellY = 89;
inline constexpr std::int32_t kRivalFarmCellX = 214, kRivalFarmCellY = 202;

// The dial's turn in radians: one turn a game day, -10 degrees at midnight.
float DayNightCycleAngle(TDateTime gameDate);
// The short date, then " " and the time as "h:nn", except at the fastest speed: the date alone.
std::string GameTimeText(TDateTime gameDate, std::uint8_t gameSpeed);
// The percentage of a store or garage in use, rounded; 0 when it holds nothing (all <= 0).
std::int32_t CapacityBarValue(long double used, long double all);
// A store's hint: the key's text, " <br> ", the rounded tonnes, " / ", the capacity and the
// short tonne unit.
std::string StoreCapacityHint(std::string_view key, long double occupied, std::int32_t capacity);
// A garage bar's hint: the key's text, " <br> ", the slots used, " / " and all slots.
std::string GarageCapacityHint(std::string_view key, std::int32_t used, std::int32_t all);

// The view switches. The soil-quality and owned-land views exclude each other; each fades the
// object layer while on and asks the ground to re-tint.
void ToggleSoilQualityView();
void ToggleOwnedTerritoryView();
// The panels on the map: shown or hidden, the next panel counting as just opened.
void ToggleBuildingAndTerritoryGui();
// Centres the screen on the ground cell; nothing for a cell off the map.
void JumpToGroundCell(std::int32_t x, std::int32_t y);

// The control bar, slot 0 of the HUD: at (0, 20), placed across the screen's middle by the HUD.
class TGUIpMissionControl : public TGUIpMissionWindow {
public:
    TGUIpMissionControl();

    void CreateGUI() override;
    // Texts, values, the dial and the buttons' states from the game as it stands.
    void RefreshData() override;

    // A speed button's release: ChangeGameSpeed with the button's ID.
    void MouseUpGameSpeed(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button, TShiftState Shift);
    void MouseUpShowSoilQuality(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button,
                                TShiftState Shift);
    void MouseUpShowOwnedTerritory(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button,
                                   TShiftState Shift);
    // The owned territory's tint switched, the bar redrawn at its next refresh.
    void ToggleOwnedTerritory();
    void MouseUpShowBuildingAndTerritoryGui(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button,
                                            TShiftState Shift);
    void MouseUpJumpToPlayerHQ(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button,
                               TShiftState Shift);
    void MouseUpJumpToAIHQ(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button,
                           TShiftState Shift);
    void MouseUpWeather(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button, TShiftState Shift);

    // The weather button shows the season (0 spring .. 3 winter) with its four states.
    void ShowSeason(std::uint8_t season);

    TGUIeLabel* GUIMoney = nullptr;
    TGUIeLabel* GUIStar = nullptr;
    TGUIeImage* GUICapacitySilo = nullptr;
    TGUIeImage* GUICapacityWarehouse = nullptr;
    TGUIeImage* GUICapacityWarehouseCooled = nullptr;
    TGUIeLabel* GUIGarage = nullptr;
    TGUIeLabel* GUIGameTime = nullptr;
    TGUIeImage* GUIDayNightCycle = nullptr;
    TGUIeProgressbar* GUICapacityPBarSilo = nullptr;
    TGUIeProgressbar* GUICapacityPBarWHouse = nullptr;
    TGUIeProgressbar* GUICapacityPBarWHouseCold = nullptr;
    TGUIeProgressbar* GUICapacityPBarGarageGround = nullptr;
    TGUIeProgressbar* GUICapacityPBarGarageAir = nullptr;
    TGUIeButton* GUIShowSoilQuality = nullptr;
    TGUIeButton* GUIShowOwnedTerritory = nullptr;
    TGUIeButton* GUIShowBuildingAndTerritoryGui = nullptr;
    TGUIeButton* GUIPause = nullptr;
    TGUIeButton* GUIFF1 = nullptr;
    TGUIeButton* GUIFF2 = nullptr;
    TGUIeButton* GUIFF3 = nullptr;
    TGUIeButton* GUIWeather = nullptr;
};

} // namespace quorvane

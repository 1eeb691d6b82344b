#pragma once

// The HUD's menu column on the left: the main menu and the business windows, each button shown
// down while its window is open. While one business window (or the monthly summary) is open the
// other window buttons are disabled; the main-menu button always works.

#include "screens/GameWindows.h"
#include "screens/UGUIpMission.h"

#include <cstdint>

namespace quorvane {

class TGUIeButton;

// Whether the monthly summary or one of the business windows the column opens is open.
bool BusinessWindowOpen();
// A business window opening over the map: the object layer's fade and the soil-quality and
// owned-land views go, and the ground goes back to its own images and tint.
void ClearMapViews();
// A window of the kind closed: while the HUD exists, the kind's menu button is released and the
// column refreshed, which enables the other menu buttons again.
void ReleaseHUDMenuButton(tMissionWindow kind);

// The menu column, slot 1 of the HUD: eight buttons at (32, 150 + 68 k).
class TGUIpMissionMenuItems : public TGUIpMissionWindow {
public:
    TGUIpMissionMenuItems();

    void CreateGUI() override;
    // The buttons' down, enabled, flashing and visible states from the open windows.
    void RefreshData() override;

    // The column's button of a window kind, nil for a kind without one.
    TGUIeButton* ButtonOf(tMissionWindow kind) const;

    void MouseUpMainMenu(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button, TShiftState Shift);
    void MouseUpFarmersCenter(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button,
                              TShiftState Shift);
    void MouseUpTerritory(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button, TShiftState Shift);
    void MouseUpMarket(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button, TShiftState Shift);
    void MouseUpContracts(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button, TShiftState Shift);
    void MouseUpStatistics(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button,
                           TShiftState Shift);
    void MouseUpBank(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button, TShiftState Shift);
    void MouseUpTutorial(TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button, TShiftState Shift);

    TGUIeButton* GUILeftButtonsMainMenu = nullptr;
    TGUIeButton* GUILeftButtonsFarmersCenter = nullptr;
    TGUIeButton* GUILeftButtonsRentBuySellTerritory = nullptr;
    TGUIeButton* GUILeftButtonsMarket = nullptr;
    TGUIeButton* GUILeftButtonsContracts = nullptr;
    TGUIeButton* GUILeftButtonsStatisticsAchivement = nullptr;
    TGUIeButton* GUILeftButtonsBank = nullptr;
    TGUIeButton* GUILeftButtonsTutorial = nullptr;
};

} // namespace quorvane

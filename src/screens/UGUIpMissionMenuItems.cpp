/*
 * Runs the HUD's column of menu buttons, which open the game's windows and show which one is open.
 * A release goes to a handler, which as a rule opens the window through MissionData, tells the
 * tutorial and calls RefreshData; that method sets the buttons from MissionWindows and
 * GUIFarmersCenter, whatever the click did to them. While one business window is open, the buttons
 * of the others are disabled. The map views are shared with the control bar, so opening a window
 * here clears them or, for the territory window, turns the owned-land view on.
 */
#include "screens/UGUIpMissionMenuItems.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "gui/MemberClick.h"
#include "gui/UGUIConst.h"
#include "gui/UGUIeButton.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpTutorial.h"
#include "screens/WindowKinds.h"
#include "simulation/GameView.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"

#include <string>

namespace quorvane {

// An open window counts even while it is hidden, since only its pointer is tested.
bool BusinessWindowOpen()
{
    for (std::size_t kind = 0; kind < kMissionWindowCount; ++kind)
        if (MissionWindows[kind] && WindowKind(static_cast<tMissionWindow>(kind)).business)
            return true;
    return false;
}

void ClearMapViews()
{
    if (!MissionData)
        return;
    // Read before the flags are cleared below; afterwards it would always be false and the ground
    // would keep its tint.
    const bool wasShowing = MissionData->showSoilQuality || MissionData->showOwnedTerritory;
    if (MissionData->showSoilQuality)
        ShowSoilQualityOnMap(false);
    MissionData->showAnimatedLayerWithAlpha = false;
    MissionData->showSoilQuality = false;
    MissionData->showOwnedTerritory = false;
    // The ground steps back to its plain tint only while it has not reached its target.
    if (wasShowing)
        MissionData->colorTargetReached = false;
}

namespace {

using TMenuHandler = void (TGUIpMissionMenuItems::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                     TShiftState);

// A nil sender or one that is not a button counts as up, because dynamic_cast then yields nil.
bool IsDown(const TGUIObject* sender)
{
    const auto* button = dynamic_cast<const TGUIeButton*>(sender);
    return button && button->Down();
}

// The control bar of the HUD the column belongs to, nil before it is made.
TGUIpMissionControl* ControlBar()
{
    return GUIMission ? dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[0]) : nullptr;
}

// A sticky button that comes up on release opens nothing. The views are cleared before the opener
// runs, so a view the opener itself turns on would stay.
void OpenIfDown(const TGUIObject* sender, void (TMissionData::*opener)())
{
    if (!IsDown(sender) || !MissionData)
        return;
    ClearMapViews();
    ((*MissionData).*opener)();
}

} // namespace

// The ID equals kHUDMenuSlot, the column's slot in the HUD.
TGUIpMissionMenuItems::TGUIpMissionMenuItems() : TGUIpMissionWindow({.x = 32, .frameless = true, .noBackground = true})
{
    ID = 1;
    CreateGUI();
}

void TGUIpMissionMenuItems::CreateGUI()
{
    doGUIRefresh = false;
    container->Clear();
    TGfxImage* image = GameImages ? GameImages->GetImage("btn_main_110x55") : nullptr;
    // The buttons that stand for a window's state are sticky, so they can stay down while it is
    // open; the main menu and the tutorial only react to the click. Patterns are given by the
    // first of each button's set.
    const struct {
        TGUIeButton*& field;
        std::int32_t pattern;
        bool sticky;
        const char* hint;
        TMenuHandler handler;
    } buttons[] = {
        {GUILeftButtonsMainMenu, 0, false, "[GUI MENU MAIN]", &TGUIpMissionMenuItems::MouseUpMainMenu},
        {GUILeftButtonsFarmersCenter, 4, true, "[GUI MENU FARMERS CENTER]",
         &TGUIpMissionMenuItems::MouseUpFarmersCenter},
        {GUILeftButtonsRentBuySellTerritory, 8, true, "[GUI MENU RENT BUY SELL TERRITORY]",
         &TGUIpMissionMenuItems::MouseUpTerritory},
        {GUILeftButtonsMarket, 12, true, "[GUI MENU MARKET]", &TGUIpMissionMenuItems::MouseUpMarket},
        {GUILeftButtonsContracts, 20, true, "[GUI MENU CONTRACTS]", &TGUIpMissionMenuItems::MouseUpContracts},
        {GUILeftButtonsStatisticsAchivement, 24, true, "[GUI MENU STATISTICS]",
         &TGUIpMissionMenuItems::MouseUpStatistics},
        {GUILeftButtonsBank, 28, true, "[GUI MENU BANK]", &TGUIpMissionMenuItems::MouseUpBank},
        {GUILeftButtonsTutorial, 32, false, "[TUTORIAL BUTTON OPEN]", &TGUIpMissionMenuItems::MouseUpTutorial},
    };
    // The first button lies 150 below the window's top and each next one 68 further, so the eighth
    // is at Y() + 626.
    float top = Y() + 150;
    for (const auto& b : buttons) {
        b.field = container->AddNew<TGUIeButton>({.x = X(),
                                                  .y = top,
                                                  .image = image,
                                                  .patternNormal = b.pattern,
                                                  .sticky = b.sticky,
                                                  .hint = TranslatedName(b.hint)});
        if (b.handler == &TGUIpMissionMenuItems::MouseUpTutorial) {
            // The tutorial button clicks with its own sound.
            b.field->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
        } else {
            b.field->ClickSound = 1;
            b.field->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
        }
        const TMenuHandler handler = b.handler;
        b.field->FMouseUpEvent = MemberClick(*this, handler);
        top += 68;
    }
    // Has to wait until the loop has filled all the fields, because RefreshData uses them
    // unchecked.
    RefreshData();
}

// Sets every button from the open windows, so handlers can call it after any click to undo a
// sticky state that does not fit. It does not clear doGUIRefresh.
void TGUIpMissionMenuItems::RefreshData()
{
    // Blocks the opening of a second business window. With the market open, its button is down and
    // enabled, while the bank's is up and disabled.
    const bool busy = BusinessWindowOpen();
    const bool farmersCenter = GUIFarmersCenter != nullptr;
    GUILeftButtonsFarmersCenter->SetDown(farmersCenter);
    // Hidden during a placement on the map, the open farmers centre calls attention to itself.
    GUILeftButtonsFarmersCenter->SetFlash(farmersCenter && !GUIFarmersCenter->ObjectVisible());
    GUILeftButtonsFarmersCenter->SetButtonEnabled(farmersCenter || !busy);
    // The other business windows' buttons are down while their window is open.
    for (std::size_t i = 0; i < kMissionWindowCount; ++i) {
        const auto kind = static_cast<tMissionWindow>(i);
        TGUIeButton* button = ButtonOf(kind);
        if (!button || !WindowKind(kind).business || kind == mwFarmersCenter)
            continue;
        const bool open = MissionWindows[kind] != nullptr;
        button->SetDown(open);
        button->SetButtonEnabled(open || !busy);
    }
    GUILeftButtonsTutorial->SetObjectVisible(GameState.tutorial);
    GUILeftButtonsMainMenu->SetButtonEnabled(true);
}

// The table of window kinds holds a pointer to a member, not to a button, so the lookup gives this
// column's current button even after CreateGUI has run again. Nil for a kind without a button
// here.
TGUIeButton* TGUIpMissionMenuItems::ButtonOf(tMissionWindow kind) const
{
    TGUIeButton* TGUIpMissionMenuItems::*const button = WindowKind(kind).menuButton;
    return button ? this->*button : nullptr;
}

void TGUIpMissionMenuItems::MouseUpMainMenu(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (MissionData)
        MissionData->CreateGUIMainMenu();
}

// Does not look at whether the button is down. A click on the button of an open farmers centre may
// raise it, and the closing RefreshData presses it again.
void TGUIpMissionMenuItems::MouseUpFarmersCenter(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                                 TShiftState)
{
    // A shown farmers centre may hold a field command its next step still needs, so its button
    // leaves the command alone; a hidden one (during a placement) starts afresh.
    const bool shown = GUIFarmersCenter && GUIFarmersCenter->ObjectVisible();
    if (shown)
        GameView().RefreshWindow(mwFarmersCenter);
    else if (MissionData)
        MissionData->CreateGUIFarmersCenter(Sender, -1, -1, "");
    TutorialEvent(teWinFarmesCenter);
    RefreshData();
}

void TGUIpMissionMenuItems::MouseUpTerritory(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (IsDown(Sender) && MissionData) {
        // Cleared first so that the toggle below is sure to turn the view on, even if it was on
        // already. OpenIfDown is not used here, because its ClearMapViews would remove the tint
        // this window wants.
        MissionData->showOwnedTerritory = false;
        // Going through the bar also flags its refresh, so its button shows the view; without a
        // bar only the view itself is switched.
        if (TGUIpMissionControl* bar = ControlBar())
            bar->ToggleOwnedTerritory();
        else
            ToggleOwnedTerritoryView();
        MissionData->CreateGUIRentBuySellTerritory(true, -1);
        TutorialEvent(teWinBuyTerritory);
    }
    RefreshData();
}

// The tutorial hears of the market only when the button went down, unlike the contracts,
// statistics and bank handlers, which report every release.
void TGUIpMissionMenuItems::MouseUpMarket(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (IsDown(Sender)) {
        OpenIfDown(Sender, &TMissionData::CreateGUIMarket);
        TutorialEvent(teWinMarket);
    }
    RefreshData();
}

// The column is brought up to date before the tutorial event, so the event finds the buttons in
// their final state.
void TGUIpMissionMenuItems::MouseUpContracts(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    OpenIfDown(Sender, &TMissionData::CreateGUIContracts);
    RefreshData();
    TutorialEvent(teWinContracts);
}

void TGUIpMissionMenuItems::MouseUpStatistics(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    OpenIfDown(Sender, &TMissionData::CreateGUIStatisticsAchievements);
    TutorialEvent(teWinStatistics);
    RefreshData();
}

void TGUIpMissionMenuItems::MouseUpBank(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    OpenIfDown(Sender, &TMissionData::CreateGUIBank);
    TutorialEvent(teWinBank);
    RefreshData();
}

void TGUIpMissionMenuItems::MouseUpTutorial(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    TutorialShowWin();
}

// Does nothing without a HUD or its column. The button is raised here because RefreshData leaves
// the buttons of non-business windows as they are. For a business window the caller must already
// have emptied its MissionWindows entry, or RefreshData presses the button again and keeps the
// others disabled.
void ReleaseHUDMenuButton(tMissionWindow kind)
{
    auto* column =
        GUIMission ? dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]) : nullptr;
    if (!column)
        return;
    if (TGUIeButton* button = column->ButtonOf(kind))
        button->SetDown(false);
    column->RefreshData();
}

} // namespace quorvane

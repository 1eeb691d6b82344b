#include "screens/UGUIMouseEvents.h"

#include "core/UGameVariables.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeCheckBox.h"
#include "gui/UGUIeMessageBox.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpConfirm.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UGround.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

TGUIMouseEvents* GUIMouseEvents = nullptr;

namespace {

std::unique_ptr<TGUIMouseEvents> MouseEventsObject;

// The alert kinds of a territory's problems and of its harvestable crop.
bool IsTerritoryAlert(uint8_t kind)
{
    return kind < 4 || kind == 8;
}
// Food shortage in a pen and its damaged and leaky fences: the building's.
bool IsBuildingAlert(uint8_t kind)
{
    return kind >= 5 && kind <= 7;
}

TGUIeButton* EnabledButton(TGUIObject* Sender)
{
    auto* button = dynamic_cast<TGUIeButton*>(Sender);
    return button && button->ButtonEnabled() ? button : nullptr;
}

// Takes the element out of the root, if it is there; nothing of it is used afterwards.
void RemoveFromRoot(TGUIObject* element)
{
    if (element && GUIRoot)
        GUIRoot->Remove(element);
}

} // namespace

void CreateGUIMouseEvents()
{
    MouseEventsObject = std::make_unique<TGUIMouseEvents>();
    GUIMouseEvents = MouseEventsObject.get();
}

void ReleaseGUIMouseEvents()
{
    GUIMouseEvents = nullptr;
    MouseEventsObject.reset();
}

TMouseClickEvent MouseEventsHandler(TMouseEventsClick handler)
{
    return [handler](TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift) {
        if (GUIMouseEvents)
            (GUIMouseEvents->*handler)(Sender, X, Y, Button, Shift);
    };
}

TMouseMoveEvent MouseEventsHandler(TMouseEventsMove handler)
{
    return [handler](TGUIObject* Sender, int32_t MX, int32_t MY) {
        if (GUIMouseEvents)
            (GUIMouseEvents->*handler)(Sender, MX, MY);
    };
}

void TGUIMouseEvents::TopWindowClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton, TShiftState)
{
    if (!Sender)
        return;
    const auto mx = static_cast<float>(X);
    const auto my = static_cast<float>(Y);
    if (Sender->X() <= mx && mx <= Sender->X() + static_cast<float>(Sender->Width()) && Sender->Y() <= my &&
        my <= Sender->Y() + static_cast<float>(kDragBandHeight)) {
        Sender->SetDragging(true);
        Sender->FDragX = X;
        Sender->FDragY = Y;
    }
}

void TGUIMouseEvents::DragMouseMove(TGUIObject* Sender, int32_t MX, int32_t MY)
{
    if (!Sender || !Sender->Dragging())
        return;
    const int32_t screenWidth = GUIRoot ? GUIRoot->ScreenWidth : 0;
    const int32_t screenHeight = GUIRoot ? GUIRoot->ScreenHeight : 0;
    const auto maxX =
        static_cast<float>(std::max<int64_t>(0, screenWidth - static_cast<int64_t>(std::lrint(Sender->Width() / 2.0))));
    const auto maxY = static_cast<float>(std::max(0, screenHeight - 32));
    const float x = Sender->X() - static_cast<float>(Sender->FDragX) + static_cast<float>(MX);
    const float y = Sender->Y() - static_cast<float>(Sender->FDragY) + static_cast<float>(MY);
    Sender->SetX(std::clamp(x, 0.0f, maxX));
    Sender->SetY(std::clamp(y, 0.0f, maxY));
    Sender->FDragX = MX;
    Sender->FDragY = MY;
    tMissionWindow kind{};
    if (OpenWindowKind(Sender, kind)) {
        const tTutorialDestWinType arrow = TutorialArrowKindOf(kind);
        if (arrow != tdwtNone)
            TutorialUpdateArrowPos(arrow, Sender->X(), Sender->Y(), true);
    }
}

void TGUIMouseEvents::VoidMouseEvent(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) {}

void TGUIMouseEvents::VoidMouseMove(TGUIObject*, int32_t, int32_t) {}

void TGUIMouseEvents::ButtonDown(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    TGUIeButton* button = EnabledButton(Sender);
    if (!button)
        return;
    if (auto* box = dynamic_cast<TGUIeCheckBox*>(button))
        box->SetChecked(!box->Checked());
    else
        button->ImageChangeClick();
}

void TGUIMouseEvents::ButtonClickWithSound(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    TGUIeButton* button = EnabledButton(Sender);
    if (!button || button->Pressed())
        return;
    button->ImageChangeClick();
    button->SetPressed(true);
}

void TGUIMouseEvents::ButtonClick(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    TGUIeButton* button = EnabledButton(Sender);
    if (!button || button->Pressed())
        return;
    button->ImageChangeClickNoSound();
    button->SetPressed(true);
}

void TGUIMouseEvents::ButtonRelease(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    TGUIeButton* button = EnabledButton(Sender);
    if (!button)
        return;
    button->ImageChangeClickNoSound();
    button->SetPressed(true);
}

void TGUIMouseEvents::ButtonReleaseEvent(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    if (auto* button = dynamic_cast<TGUIeButton*>(Sender))
        button->ImageChangeNormal();
}

void TGUIMouseEvents::AlertImageClick(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    if (!Sender)
        return;
    const auto kind = static_cast<uint8_t>(Sender->ID);
    const int32_t objectID = Sender->ID2;
    // The centring rebuilds the alert icons, which may free Sender: nothing of it is read after.
    if (IsTerritoryAlert(kind)) {
        const TTerritory* territory = TerritoryList ? TerritoryList->GetItemByID(objectID) : nullptr;
        if (!territory)
            return;
        const tTerritoryProperties& p = territory->properties;
        if (TGround* cell = GroundAt(p.territoryPos.X + p.territoryWidth / 2, p.territoryPos.Y + p.territoryHeight / 2))
            cell->SetScreenCenteredThisObject();
    } else if (IsBuildingAlert(kind)) {
        if (TBuilding* building = BuildingList ? BuildingList->GetItemByID(objectID) : nullptr)
            building->SetScreenCenteredThisObject();
    }
}

void TGUIMouseEvents::GUImbFreeTextOKClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button,
                                           TShiftState Shift)
{
    ButtonClick(Sender, X, Y, Button, Shift);
    FreeTextWindowOK();
}

void TGUIMouseEvents::GUImbConfirmNoClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button,
                                          TShiftState Shift)
{
    if (!GUIConfirm)
        return;
    ButtonRelease(Sender, X, Y, Button, Shift);
    TGUIObject* messageBox = GUIMenuMessageBox;
    GUIMenuMessageBox = nullptr;
    RemoveFromRoot(messageBox);
    TGUIObject* confirm = GUIConfirm;
    GUIConfirm = nullptr;
    RemoveFromRoot(confirm);
    if (PlayerCommand.itemType == mcRoad) {
        PlayerCommand.fromPos = {-1, -1, -1};
        PlayerCommand.toPos = {-1, -1, -1};
    }
}

void TGUIMouseEvents::ClearWindowHolder(TGUIObject* Sender)
{
    if (!Sender)
        return;
    if (GUIMainMenu == Sender)
        GUIMainMenu = nullptr;
    if (GUIMenuMessageBox && static_cast<TGUIObject*>(GUIMenuMessageBox) == Sender)
        GUIMenuMessageBox = nullptr;
    if (GUIConfirm && static_cast<TGUIObject*>(GUIConfirm) == Sender)
        GUIConfirm = nullptr;
}

} // namespace quorvane

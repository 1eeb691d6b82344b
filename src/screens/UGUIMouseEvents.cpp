/*
 * Gives the windows, the HUD and other elements their common mouse reactions, as methods of one
 * object that GUIMouseEvents points to. An element stores a small function from
 * MouseEventsHandler, which looks the object up when the event comes. Dragging takes two steps:
 * TopWindowClick marks the element and records the mouse position, and DragMouseMove then moves it
 * by the difference from that position.
 */
#include "screens/UGUIMouseEvents.h"

#include "core/UGameVariables.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeMessageBox.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpConfirm.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

TGUIMouseEvents* GUIMouseEvents = nullptr;

namespace {

std::unique_ptr<TGUIMouseEvents> MouseEventsObject;

// Gives null for a null sender, for an element that is not a button and for a disabled button, so
// one test in the caller covers all three.
TGUIeButton* EnabledButton(TGUIObject* Sender)
{
    auto* button = dynamic_cast<TGUIeButton*>(Sender);
    return button && button->ButtonEnabled() ? button : nullptr;
}

} // namespace

void CreateGUIMouseEvents()
{
    MouseEventsObject = std::make_unique<TGUIMouseEvents>();
    GUIMouseEvents = MouseEventsObject.get();
}

void ReleaseGUIMouseEvents()
{
    // The pointer is cleared before the object is freed, so a handler that runs from here on finds
    // null and does nothing.
    GUIMouseEvents = nullptr;
    MouseEventsObject.reset();
}

// Keeps the method and not the object, so handlers stored before GUIMouseEvents is made again go
// to the new object.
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
    // On a 1024 pixel wide screen a 600 pixel wide window can go right as far as 1024 - 300 = 724,
    // and on a height of 768 down to 736. Without a root both limits are 0.
    const auto maxX =
        static_cast<float>(std::max<int64_t>(0, screenWidth - static_cast<int64_t>(std::lrint(Sender->Width() / 2.0))));
    const auto maxY = static_cast<float>(std::max(0, screenHeight - 32));
    const float x = Sender->X() - static_cast<float>(Sender->FDragX) + static_cast<float>(MX);
    const float y = Sender->Y() - static_cast<float>(Sender->FDragY) + static_cast<float>(MY);
    Sender->SetX(std::clamp(x, 0.0f, maxX));
    Sender->SetY(std::clamp(y, 0.0f, maxY));
    // The new position becomes the base of the next step even when the window was held at a limit,
    // so it moves again as soon as the mouse turns back.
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
    ButtonDownLook(Sender);
}

void TGUIMouseEvents::ButtonClickWithSound(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    ButtonPressLook(Sender);
}

void TGUIMouseEvents::ButtonClick(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    TGUIeButton* button = EnabledButton(Sender);
    if (!button || button->Pressed())
        return;
    button->ImageChangeClickNoSound();
    button->SetPressed(true);
}

// Differs from ButtonClick in that a button already pressed is taken too, which a release needs
// after the press has set Pressed.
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
    // The look is changed first, because DismissConfirmation removes the window that holds this
    // button.
    ButtonRelease(Sender, X, Y, Button, Shift);
    DismissConfirmation();
}

// Compares addresses and reads nothing of Sender, so it also works for an element that is being
// destroyed.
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

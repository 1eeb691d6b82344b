#pragma once

// The mouse handlers that the screens, the HUD and the panels on the map share: the drag band
// of a window, the pressed looks of buttons, blockers, the text window's and the confirmation's
// buttons (the alert icons are simulation/UAlerts.h, the panels' star simulation/AcquiredStars.h).

#include "gui/UGUI.h"

#include <cstdint>
#include <memory>

namespace quorvane {

class TGUIMouseEvents {
public:
    // A press within the window's width and in the top 30 pixels (both edges included) starts
    // dragging it from the press point.
    void TopWindowClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // While dragging: the window follows the mouse, held on the screen by its left half and its
    // top 32 pixels; the tutorial arrow of its kind follows it.
    void DragMouseMove(TGUIObject* Sender, int32_t MX, int32_t MY);
    // The release handler of windows and the handlers of blockers.
    void VoidMouseEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    void VoidMouseMove(TGUIObject* Sender, int32_t MX, int32_t MY);

    // An enabled button shows its clicked pattern with its click sound; a check box toggles.
    // Pressed is not set, so the clicked look stays until the next hover change.
    void ButtonDown(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // An enabled button not yet pressed: the clicked pattern (with or without the sound) and
    // Pressed set.
    void ButtonClickWithSound(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    void ButtonClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // An enabled button: the clicked pattern without sound, Pressed set.
    void ButtonRelease(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // A button shows its normal pattern, or its disabled one.
    void ButtonReleaseEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);

    // OK of a text window: the clock runs again unless the window keeps the game paused; the
    // window goes.
    void GUImbFreeTextOKClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // No of a confirmation (also the close of one whose action has run): the confirmation and
    // the main menu's message box go; a road being placed forgets its cells.
    void GUImbConfirmNoClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // Clears the main menu's, its message box's or the confirmation's variable when it holds
    // the element.
    void ClearWindowHolder(TGUIObject* Sender);
};

// The one handler object, made by the shell's GUI set-up; nil before and after.
extern TGUIMouseEvents* GUIMouseEvents;

// Makes and frees GUIMouseEvents (CreateGameGUI, ReleaseGameGUI).
void CreateGUIMouseEvents();
void ReleaseGUIMouseEvents();

using TMouseEventsClick = void (TGUIMouseEvents::*)(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState);
using TMouseEventsMove = void (TGUIMouseEvents::*)(TGUIObject*, int32_t, int32_t);
// An element's handler that runs the shared handler of GUIMouseEvents, whichever object it is
// when the event comes; nothing while there is none.
TMouseClickEvent MouseEventsHandler(TMouseEventsClick handler);
TMouseMoveEvent MouseEventsHandler(TMouseEventsMove handler);

} // namespace quorvane

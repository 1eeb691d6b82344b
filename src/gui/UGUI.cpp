/*
 * Keeps a tree of GUI elements and passes drawing, mouse and key events down from the root. An
 * element owns its children through its container, and for presses the last match in list order
 * wins, so later means further in front. TGUI first finds the target of an event, then runs that
 * element's handler. The calls that do so open a TEventScope: elements released meanwhile stay in
 * memory until the outermost scope ends, so a handler may remove its own element. Forget clears
 * the root's pointers to an element that is released or destroyed.
 */
#include "gui/UGUI.h"

#include "core/GfxFonts.h"
#include "gui/UGUIeHint.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "platform/gfx/GfxDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorvane {

// New elements copy their fonts and flash and fade settings from this root. Null is allowed, and a
// root that is destroyed while it stands here sets it back to null.
TGUI* GUIRoot = nullptr;

namespace {

int32_t RoundInt(double Value)
{
    return static_cast<int32_t>(std::lrint(Value));
}

// The visible vertical scroll bar of the subtree whose height spans the point's row, nearest
// the point across; a later one wins a tie. Nil when none.
TGUIeScrollBar* WheelScrollBar(TGUIObject& Element, int32_t MX, int32_t MY, float& Distance)
{
    // A hidden element hides its whole subtree from the wheel.
    if (!Element.ObjectVisible())
        return nullptr;
    TGUIeScrollBar* best = nullptr;
    auto* bar = dynamic_cast<TGUIeScrollBar*>(&Element);
    const float mx = static_cast<float>(MX), my = static_cast<float>(MY);
    if (bar && bar->Orientation() == oVertical && bar->Y() <= my && my <= bar->Y() + bar->Height()) {
        const float left = bar->X(), right = bar->X() + bar->Width();
        // Zero when the point is within the bar's width. For a bar from 100 to 116, a point at 90
        // is 10 away and one at 120 is 4 away.
        const float across = mx < left ? left - mx : (mx > right ? mx - right : 0.0f);
        if (across <= Distance) {
            Distance = across;
            best = bar;
        }
    }
    for (int32_t i = 0; i < Element.container->Count(); ++i) {
        // Distance is shared by the whole walk, so a child returns a bar only if it is at least as
        // near as the best so far.
        if (TGUIeScrollBar* found = WheelScrollBar(*Element.container->GetItem(i), MX, MY, Distance))
            best = found;
    }
    return best;
}

// Marks a detached subtree, so that walks still running on it stop raising its events.
void MarkRemoved(TGUIObject& Element, TGUI* Root)
{
    if (Root)
        Root->Forget(&Element);
    for (int32_t i = 0; i < Element.container->Count(); ++i)
        MarkRemoved(*Element.container->GetItem(i), Root);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TGUIObjectList

TGUIObjectList::TGUIObjectList(TGfxFonts* Fonts, int32_t FontNum, platform::TGfxCanvas* Canvas)
    : FFonts(Fonts), FFontNum(FontNum), FGameCanvas(Canvas)
{
}

TGUIObjectList::~TGUIObjectList()
{
    Clear();
}

int32_t TGUIObjectList::Add(std::unique_ptr<TGUIObject> AItem)
{
    TGUIObject* item = AItem.get();
    FItems.push_back(std::move(AItem));
    // The fonts and the canvas go to the item's container, for what is added to it later; the
    // item's own were set in its constructor.
    item->container->FFonts = FFonts;
    item->container->FFontNum = FFontNum;
    item->container->FGameCanvas = FGameCanvas;
    item->Parent = FParent;
    if (FParent) {
        TGUIObject* holder = nullptr;
        // A new child goes in front of everything its parent holds: with 8 the highest Z there, it
        // gets 9, and its own children move along. The item is already in FItems, so its old Z
        // counts in that maximum too. In a list without a parent the Z stays as it was.
        item->SetZ(FParent->GetMaxZ(holder) + 1);
    }
    // Labels sit below their siblings so that they never take hover from what holds them.
    if (dynamic_cast<TGUIeLabel*>(item))
        item->SetZ(item->Z() - 10);
    return Count() - 1;
}

void TGUIObjectList::Remove(TGUIObject* AItem)
{
    const int32_t index = IndexOf(AItem);
    if (index < 0)
        return;
    // The item leaves the list before it is released, so that no walk of this list can meet it
    // again. Without a root it is freed when this method returns.
    std::unique_ptr<TGUIObject> item = std::move(FItems[index]);
    FItems.erase(FItems.begin() + index);
    if (GUIRoot)
        GUIRoot->Release(std::move(item));
}

void TGUIObjectList::Clear()
{
    // The items are moved out first, so that code run by their removal finds this list already
    // empty. Without a root they are freed with the local vector.
    std::vector<std::unique_ptr<TGUIObject>> items = std::move(FItems);
    FItems.clear();
    for (auto& item : items) {
        if (GUIRoot)
            GUIRoot->Release(std::move(item));
    }
}

TGUIObject* TGUIObjectList::GetItem(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FItems[Index].get();
}

// Replaces the element at a position and releases the old one. Unlike Add, it gives the new one
// only its parent: the Z and the container's fonts stay as they were. An index out of range
// changes nothing, and the passed element is freed.
void TGUIObjectList::SetItem(int32_t Index, std::unique_ptr<TGUIObject> AItem)
{
    if (Index < 0 || Index >= Count())
        return;
    std::unique_ptr<TGUIObject> old = std::move(FItems[Index]);
    FItems[Index] = std::move(AItem);
    if (FItems[Index])
        FItems[Index]->Parent = FParent;
    if (GUIRoot && old)
        GUIRoot->Release(std::move(old));
}

int32_t TGUIObjectList::IndexOf(const TGUIObject* AItem) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (FItems[i].get() == AItem)
            return i;
    }
    return -1;
}

// Both positions must be in range; they are not checked.
void TGUIObjectList::Exchange(int32_t A, int32_t B)
{
    std::swap(FItems[A], FItems[B]);
}

// ---------------------------------------------------------------------------------------------
// TGUIObject

TGUIObject::TGUIObject(int32_t FontNum, std::string setHintText) : HintText(std::move(setHintText))
{
    if (GUIRoot) {
        FFonts = GUIRoot->FFonts;
        FGameCanvas = GUIRoot->FGameCanvas;
        // Font number 0 asks for the root's font.
        FFontNum = FontNum == 0 ? GUIRoot->FFontNum : FontNum;
        FlashMax = GUIRoot->FlashMax();
        FlashMin = GUIRoot->FlashMin();
        FlashSpeed = GUIRoot->FlashSpeed();
        FadeSpeed = GUIRoot->FadeSpeed();
        FadeMax = GUIRoot->FadeMax;
        FadeMin = GUIRoot->FadeMin;
    } else {
        FFontNum = FontNum;
    }
    // The flash starts at its maximum and goes down first.
    FlashValue = FlashMax;
    FlashDir = -FlashSpeed;
    // The container copies the fonts and the canvas, so it is made after they are set.
    container = std::make_unique<TGUIObjectList>(FFonts, FFontNum, FGameCanvas);
    container->FParent = this;
}

TGUIObject::~TGUIObject()
{
    if (GUIRoot)
        GUIRoot->Forget(this);
    // The children go here, while the members of this object still exist.
    container.reset();
}

void TGUIObject::SetX(float Value)
{
    // Positions are absolute, so the children are moved by the same distance: with the parent
    // going from 100 to 130, a child at 110 goes to 140. Each child does the same for its own
    // children.
    const float delta = Value - FX;
    for (int32_t i = 0; i < container->Count(); ++i) {
        TGUIObject* child = container->GetItem(i);
        child->SetX(child->X() + delta);
    }
    FX = Value;
}

void TGUIObject::SetY(float Value)
{
    const float delta = Value - FY;
    for (int32_t i = 0; i < container->Count(); ++i) {
        TGUIObject* child = container->GetItem(i);
        child->SetY(child->Y() + delta);
    }
    FY = Value;
}

void TGUIObject::SetZ(int32_t Value)
{
    const int32_t delta = Value - FZ;
    for (int32_t i = 0; i < container->Count(); ++i) {
        TGUIObject* child = container->GetItem(i);
        child->SetZ(child->Z() + delta);
    }
    FZ = Value;
}

void TGUIObject::SetOffsetX(int32_t Value)
{
    // The offset is no distance to add: each element below gets this same value.
    FOffsetX = Value;
    for (int32_t i = 0; i < container->Count(); ++i)
        container->GetItem(i)->SetOffsetX(Value);
}

void TGUIObject::SetOffsetY(int32_t Value)
{
    FOffsetY = Value;
    for (int32_t i = 0; i < container->Count(); ++i)
        container->GetItem(i)->SetOffsetY(Value);
}

int32_t TGUIObject::Alpha() const
{
    return RoundInt(FAlpha * 255.0);
}

void TGUIObject::SetAlpha(int32_t Value)
{
    // Kept as a fraction of 255, which Alpha() turns back and rounds, so 128 is read as 128 again.
    // The value replaces whatever the children had.
    FAlpha = Value / 255.0;
    for (int32_t i = 0; i < container->Count(); ++i)
        container->GetItem(i)->SetAlpha(Value);
}

void TGUIObject::SetFade(tFadeType Value)
{
    if (Value != FFade) {
        // A fade starts from the far end only if the value stands at the end it is heading for.
        // One turned round halfway goes on from where it is, without a jump.
        FFade = Value;
        if (Value == ftNotVisible)
            FadeValue = FadeMin;
        else if (Value == ftFadeIn && FadeValue == FadeMax)
            FadeValue = FadeMin;
        else if (Value == ftFadeOut && FadeValue == FadeMin)
            FadeValue = FadeMax;
    }
    // ftVisible stays with this element, while the other states go to the children even when this
    // element already had them.
    if (Value != ftVisible) {
        for (int32_t i = 0; i < container->Count(); ++i)
            container->GetItem(i)->SetFade(Value);
    }
}

void TGUIObject::SetSlide(tSlideType Value)
{
    // A repeated value stops here, so it neither restarts the slide nor reaches children added
    // since.
    if (Value == FSlide)
        return;
    FSlide = Value;
    if (Value == stSlideUp || Value == stSlideDown) {
        SlideValue = 0;
        for (int32_t i = 0; i < container->Count(); ++i)
            container->GetItem(i)->SetSlide(Value);
    }
}

TGfxFont* TGUIObject::Font() const
{
    return FFonts ? FFonts->Items(FFontNum) : nullptr;
}

int32_t TGUIObject::GetMaxZ(TGUIObject*& objGUI)
{
    int32_t best = FZ;
    objGUI = this;
    for (int32_t i = 0; i < container->Count(); ++i) {
        TGUIObject* holder = nullptr;
        const int32_t z = container->GetItem(i)->GetMaxZ(holder);
        // On equal Z the element met first stays the holder, which makes a parent win over its
        // children.
        if (z > best) {
            best = z;
            objGUI = holder;
        }
    }
    return best;
}

bool TGUIObject::StandardMouseHandle(int32_t MX, int32_t MY) const
{
    const float mx = static_cast<float>(MX);
    const float my = static_cast<float>(MY);
    // Both edges count: an element at 0 with a width of 10 takes 0 to 10, and two that touch share
    // the edge.
    return FX <= mx && mx <= FX + FWidth && FY <= my && my <= FY + FHeight;
}

bool TGUIObject::StandardMouseDownHandle(int32_t MX, int32_t MY)
{
    return FObjectEnabled && StandardMouseHandle(MX, MY);
}

bool TGUIObject::StandardMouseUpHandle(int32_t MX, int32_t MY)
{
    return FObjectEnabled && StandardMouseHandle(MX, MY);
}

void TGUIObject::MouseMove(int32_t, int32_t, TGUIObject*&) {}

void TGUIObject::Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget)
{
    for (int32_t i = 0; i < container->Count(); ++i) {
        TGUIObject* child = container->GetItem(i);
        // The flash moves one step for each drawing, so its pace follows the frame rate.
        // TGUI::Render does the same for the root elements.
        if (child->FFlash)
            child->AdvanceFlash();
        child->Render(GameDevice, RenderTarget);
    }
}

// Finds the element that takes a press, without running its handler. A child wins over its parent
// and a later sibling over an earlier one. Children are asked even when the point is outside the
// parent, but not below a hidden or disabled element.
TGUIObject* TGUIObject::MouseDown(int32_t MX, int32_t MY)
{
    if (!FObjectVisible || !FObjectEnabled)
        return nullptr;
    TGUIObject* candidate = nullptr;
    if (FMouseDownEvent && StandardMouseDownHandle(MX, MY))
        candidate = this;
    for (int32_t i = 0; i < container->Count(); ++i) {
        if (TGUIObject* found = container->GetItem(i)->MouseDown(MX, MY))
            candidate = found;
    }
    return candidate;
}

TGUIObject* TGUIObject::MouseUp(int32_t MX, int32_t MY)
{
    if (!FObjectVisible)
        return nullptr;
    // Dragging ends for every visible element the walk reaches, whether or not the point is on it.
    // A disabled element takes no release itself, but its children are still asked.
    FDragging = false;
    TGUIObject* candidate = nullptr;
    if (FMouseUpEvent && StandardMouseUpHandle(MX, MY))
        candidate = this;
    for (int32_t i = 0; i < container->Count(); ++i) {
        if (TGUIObject* found = container->GetItem(i)->MouseUp(MX, MY))
            candidate = found;
    }
    return candidate;
}

void TGUIObject::MouseMoveCheck(int32_t MX, int32_t MY, TGUIObject*& GUIObj)
{
    if (!FObjectVisible)
        return;
    const bool inside = StandardMouseHandle(MX, MY);
    if (inside && GUIRoot)
        GUIRoot->movedOnGUI = true;
    // The first visible element asked is taken wherever the point is. After that, one must hold
    // the point and have at least the Z of the one found so far.
    if (!GUIObj || (FZ >= GUIObj->Z() && inside))
        GUIObj = this;
    MouseMove(MX, MY, GUIObj);
    const int32_t width = GUIRoot ? GUIRoot->ScreenWidth : MX;
    const int32_t height = GUIRoot ? GUIRoot->ScreenHeight : MY;
    // Children get the point held to the screen: at a width of 800, 810 becomes 800 and -5 becomes
    // 0. The inner max keeps the upper bound from falling below the lower, which std::clamp does
    // not allow.
    const int32_t cx = std::clamp(MX, 0, std::max(width, 0));
    const int32_t cy = std::clamp(MY, 0, std::max(height, 0));
    for (int32_t i = 0; i < container->Count(); ++i)
        container->GetItem(i)->MouseMoveCheck(cx, cy, GUIObj);
}

std::string TGUIObject::MouseHint(int32_t MX, int32_t MY, TGUIObject*& GUIObj)
{
    if (!FObjectVisible)
        return {};
    std::string text;
    if (StandardMouseHandle(MX, MY) && !HintText.empty()) {
        text = HintText;
        GUIObj = this;
    }
    for (int32_t i = 0; i < container->Count(); ++i) {
        TGUIObject* element = nullptr;
        std::string child = container->GetItem(i)->MouseHint(MX, MY, element);
        // A child's hint replaces its parent's, and a later child's an earlier one's. The text and
        // the element change together, so GUIObj names the source of the text.
        if (!child.empty()) {
            text = std::move(child);
            GUIObj = element;
        }
    }
    return text;
}

bool TGUIObject::CoversPoint(int32_t MX, int32_t MY) const
{
    if (!FObjectVisible)
        return false;
    // Only an element with a press handler or a hint covers anything; plain decoration lets the
    // point through. Being disabled makes no difference here.
    if ((FMouseDownEvent || !HintText.empty()) && StandardMouseHandle(MX, MY))
        return true;
    for (int32_t i = 0; i < container->Count(); ++i) {
        if (container->GetItem(i)->CoversPoint(MX, MY))
            return true;
    }
    return false;
}

void TGUIObject::AdvanceFlash()
{
    // With a maximum of 255 and a speed of 10, 240 goes to 250, and since the next step would pass
    // the maximum, straight on to 255. The direction then turns and the next call gives 245.
    FlashValue += FlashDir;
    // The look-ahead clamps one step early.
    if (FlashValue + FlashDir > FlashMax)
        FlashValue = FlashMax;
    if (FlashValue + FlashDir < FlashMin)
        FlashValue = FlashMin;
    if (FlashValue >= FlashMax)
        FlashDir = -FlashSpeed;
    if (FlashValue <= FlashMin)
        FlashDir = FlashSpeed;
    // Each arrival at the maximum uses up one flash, and -1 flashes without end. The clamp above
    // sets the exact maximum, so the test for equality holds. After the last flash an image also
    // goes back to normal blending.
    if (FlashCounter != -1 && FlashValue == FlashMax) {
        --FlashCounter;
        if (FlashCounter == 0) {
            FFlash = false;
            if (auto* image = dynamic_cast<TGUIeImage*>(this))
                image->blendingMode = platform::beNormal;
        }
    }
}

void TGUIObject::AdvanceFade()
{
    if (FFade == ftFadeIn) {
        // The state changes only when a step would pass the limit. With a maximum of 100 and a
        // speed of 10, 90 goes to 100 still fading, and the next call makes it visible.
        if (FadeValue + FadeSpeed > FadeMax) {
            FadeValue = FadeMax;
            FFade = ftVisible;
        } else {
            FadeValue += FadeSpeed;
        }
    } else if (FFade == ftFadeOut) {
        if (FadeValue - FadeSpeed < FadeMin) {
            FadeValue = FadeMin;
            FFade = ftNotVisible;
        } else {
            FadeValue -= FadeSpeed;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// TGUI

TGUI::TGUI(TGfxFonts* Fonts, int32_t FontNum, platform::TGfxCanvas* Canvas, platform::TTimerQueue& Queue)
    : TGUIObjectList(Fonts, FontNum, Canvas), FQueue(Queue)
{
    static uint64_t made = 0;
    FSerial = ++made;
    // The timer repeats a held press: 500 is the wait before the first repeat, and
    // MousePressTimerOnTimer shortens it to 100. It starts disabled.
    FPressTimer = std::make_unique<platform::TWindowTimer>(500, false, FQueue);
    FPressTimer->OnTimer = [this](platform::TWindowTimer&) { MousePressTimerOnTimer(); };
    MousePress.Timer = FPressTimer.get();
}

TGUI::~TGUI()
{
    {
        // The elements are freed when this scope ends, before the timer goes, because Forget may
        // still stop the timer for a pressed element.
        TEventScope scope(*this);
        Clear();
    }
    FPressTimer.reset();
    if (GUIRoot == this)
        GUIRoot = nullptr;
}

void TGUI::EndEvent()
{
    // Only the outermost scope frees, as an outer call may still be using an element released in
    // an inner one.
    if (--FEventDepth > 0)
        return;
    // Freeing may free more (destructors clear their lists); those go at once now.
    std::vector<std::unique_ptr<TGUIObject>> released = std::move(FReleased);
    FReleased.clear();
    released.clear();
}

void TGUI::Release(std::unique_ptr<TGUIObject> Element)
{
    if (!Element)
        return;
    // The root's pointers into the whole subtree are cleared at once, though the memory may stay
    // longer. Outside an event the element is freed as this method returns.
    MarkRemoved(*Element, this);
    Element->FRemoved = true;
    if (FEventDepth > 0)
        FReleased.push_back(std::move(Element));
}

// Element is only compared, never read, since its destructor calls this too. Losing the hint's
// source does not remove the hint itself; DropStaleHint does that at the next move or drawing.
void TGUI::Forget(const TGUIObject* Element)
{
    if (FDragObject == Element)
        FDragObject = nullptr;
    if (MousePress.GUIObject == Element)
        StopPressTimer();
    if (activeObject == Element)
        activeObject = nullptr;
    if (FMouseOnObject == Element)
        FMouseOnObject = nullptr;
    if (FHintSource == Element)
        FHintSource = nullptr;
    if (GUIHint == Element)
        GUIHint = nullptr;
}

void TGUI::StopPressTimer()
{
    FPressTimer->SetEnabled(false);
    // The next press must begin with the long wait again.
    FPressTimer->SetInterval(500);
    MousePress.GUIObject = nullptr;
}

void TGUI::SetHintBackgroundImage(TGfxImages* setGameImages, std::string setHintBgImageName)
{
    FGameImages = setGameImages;
    FHintBgImageName = std::move(setHintBgImageName);
}

void TGUI::Sound_ButtonClick(TGUIObject* Sender)
{
    if (FSound_ButtonClick)
        FSound_ButtonClick(Sender);
}

void TGUI::Sound_WindowAppear(TGUIObject* Sender)
{
    if (FSound_WindowAppear)
        FSound_WindowAppear(Sender);
}

// One pass from the back, which brings the lowest Z to the front of the list but may leave the
// rest unsorted: 3, 2, 1 becomes 1, 3, 2, and the next call gives 1, 2, 3. Render calls it every
// time, so the order settles over a few frames. Equal Z keep their order.
void TGUI::Short()
{
    for (int32_t i = Count() - 1; i > 0; --i) {
        if (FItems[i]->Z() < FItems[i - 1]->Z())
            Exchange(i, i - 1);
    }
}

void TGUI::Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget)
{
    TEventScope scope(*this);
    // The stale hint goes before the sort and the drawing, so it is not shown once more.
    DropStaleHint();
    Short();
    const auto renderAll = [&] {
        for (int32_t i = 0; i < Count(); ++i) {
            TGUIObject* element = FItems[i].get();
            if (element->FFlash)
                element->AdvanceFlash();
            element->Render(GameDevice, RenderTarget);
        }
    };
    // One pass for the whole tree, so the device batches the quads of neighbouring elements.
    if (!GameDevice || !GameDevice->RenderTo(0x00000000, true, RenderTarget, renderAll))
        renderAll();
}

bool TGUI::MouseDown(int32_t MX, int32_t MY, TMouseButton Button, TShiftState Shift)
{
    TEventScope scope(*this);
    if (activeObject && activeObject->FDeactivateEvent) {
        TGUIObject* previous = activeObject;
        // Handlers run from a copy here and below, so that one that replaces its own event does
        // not destroy the function it is running in.
        TDeactivateEvent handler = previous->FDeactivateEvent;
        handler(previous);
    }
    activeObject = nullptr;

    TGUIObject* candidate = nullptr;
    for (int32_t i = 0; i < Count(); ++i) {
        TGUIObject* found = FItems[i]->MouseDown(MX, MY);
        if (found) {
            candidate = found;
            // The active element may lie behind the candidate: if the front one cannot be active,
            // the last one before it that can stays active.
            if (found->canBeActive)
                activeObject = found;
        }
    }
    FDragObject = candidate;
    if (!candidate)
        return false;
    // The press is recorded before the handler runs: a handler that frees its own element
    // then drops it from the repeat again.
    MousePress = {FPressTimer.get(), candidate, MX, MY, Button, Shift};
    FPressTimer->SetEnabled(true);
    TMouseClickEvent handler = candidate->FMouseDownEvent;
    handler(candidate, MX, MY, Button, Shift);
    Clicked = true;
    return true;
}

void TGUI::MousePressTimerOnTimer()
{
    TEventScope scope(*this);
    if (TGUIObject* pressed = MousePress.GUIObject) {
        // The press is tested again at its old point, not where the mouse is now, so an element
        // hidden or disabled meanwhile stops repeating. Only one with TimerTriggerEnabled runs its
        // handler again.
        TGUIObject* found = pressed->MouseDown(MousePress.MX, MousePress.MY);
        if (found && found->TimerTriggerEnabled) {
            TMouseClickEvent handler = found->FMouseDownEvent;
            handler(found, MousePress.MX, MousePress.MY, MousePress.Button, MousePress.Shift);
        }
    }
    // The handler may have removed the pressed element, which stops the timer and resets its
    // interval; the short one must not be set then.
    if (MousePress.GUIObject)
        FPressTimer->SetInterval(100);
}

bool TGUI::MouseUp(int32_t MX, int32_t MY, TMouseButton Button, TShiftState Shift)
{
    TEventScope scope(*this);
    activeObject = nullptr;
    TGUIObject* candidate = nullptr;
    for (int32_t i = 0; i < Count(); ++i) {
        if (TGUIObject* found = FItems[i]->MouseUp(MX, MY))
            candidate = found;
    }
    bool result = false;
    // A release counts only on the element that took the press, so moving off it before letting go
    // cancels the click.
    if (candidate && candidate == FDragObject) {
        TMouseClickEvent handler = candidate->FMouseUpEvent;
        handler(candidate, MX, MY, Button, Shift);
        result = true;
    }
    DoubleClickHandle = false;
    KeyboardShiftState = 0;
    if (Button == platform::mbLeft)
        MouseButtonLeftPressed = false;
    else if (Button == platform::mbRight)
        MouseButtonRightPressed = false;
    else
        MouseButtonMiddlePressed = false;
    Clicked = false;
    StopPressTimer();
    FDragObject = nullptr;
    return result;
}

void TGUI::MouseMove(int32_t MX, int32_t MY)
{
    TEventScope scope(*this);
    movedOnGUI = false;
    MouseX = MX;
    MouseY = MY;
    TGUIObject* hovered = nullptr;
    // While the left button holds an element that is not being dragged, hover and hint stay as
    // they are.
    if (MouseButtonLeftPressed && FDragObject && !FDragObject->Dragging())
        return;
    if (FDragObject) {
        // During a drag only the dragged element hears of the move; nothing is searched for, so
        // hovered stays null.
        if (FDragObject->FMouseMoveEvent) {
            TMouseMoveEvent handler = FDragObject->FMouseMoveEvent;
            handler(FDragObject, MX, MY);
        }
    } else {
        for (int32_t i = 0; i < Count(); ++i)
            FItems[i]->MouseMoveCheck(MX, MY, hovered);
    }
    if (hovered && hovered->InTree()) {
        hovered->MouseMove(MX, MY, hovered);
        // Any handler may take the element out of the tree, so this is tested anew before each
        // step. MouseMove takes the pointer by reference, hence the test for null.
        if (hovered && hovered->InTree() && hovered->FMouseMoveEvent) {
            TMouseMoveEvent handler = hovered->FMouseMoveEvent;
            handler(hovered, MX, MY);
        }
        if (hovered && hovered->InTree() && hovered->FObjectVisible && hovered != FMouseOnObject) {
            if (FMouseOnObject && FMouseOnObject->FMouseOnLeaveEvent) {
                TMouseMoveEvent leave = FMouseOnObject->FMouseOnLeaveEvent;
                leave(hovered, MX, MY);
            }
            if (hovered->InTree()) {
                FMouseOnObject = hovered;
                if (hovered->FMouseOnEnterEvent) {
                    TMouseMoveEvent enter = hovered->FMouseOnEnterEvent;
                    enter(hovered, MX, MY);
                }
            }
        }
    }
    DropStaleHint();
    if (GUIHint) {
        GUIHint->SetX(static_cast<float>(MouseX + 20));
        GUIHint->SetY(static_cast<float>(MouseY + 22));
        // On a screen of 800 by 600 with the mouse at 700, 590, a hint of 200 by 50 would start at
        // 720, 612. It passes both edges and is moved to 600, 528.
        if (GUIHint->X() + GUIHint->Width() > ScreenWidth)
            GUIHint->SetX(static_cast<float>(ScreenWidth - GUIHint->Width()));
        if (GUIHint->Y() + GUIHint->Height() > ScreenHeight)
            GUIHint->SetY(static_cast<float>(ScreenHeight - GUIHint->Height() - 22));
    }
}

bool TGUI::MouseWheel(int32_t MX, int32_t MY, int32_t WheelDelta)
{
    TEventScope scope(*this);
    TGUIObject* front = nullptr;
    for (int32_t i = 0; i < Count(); ++i) {
        // The last root element covering the point takes the wheel, and only its own scroll bars
        // are searched. It takes it even when it has none.
        if (FItems[i]->CoversPoint(MX, MY))
            front = FItems[i].get();
    }
    if (!front)
        return false;
    float distance = std::numeric_limits<float>::max();
    if (TGUIeScrollBar* bar = WheelScrollBar(*front, MX, MY, distance)) {
        // A notch is 120: 240 scrolls by two, and a smaller turn such as 60 still by one. A
        // positive delta scrolls back.
        const int32_t notches = std::max(std::abs(WheelDelta) / 120, 1);
        bar->Scroll(WheelDelta > 0 ? -notches : notches);
    }
    return true;
}

std::string TGUI::MouseHint(int32_t MX, int32_t MY, TGUIObject*& GUIObj)
{
    GUIObj = nullptr;
    if (MouseButtonLeftPressed)
        return {};
    // A root element that would take a press there hides the hints behind it, as it hides
    // their elements from the press; one that takes none lets them through.
    std::string text;
    for (int32_t i = 0; i < Count(); ++i) {
        if (!FItems[i]->CoversPoint(MX, MY))
            continue;
        // Cleared for each covering element, so the front one decides even when it has no hint at
        // this point.
        GUIObj = nullptr;
        text = FItems[i]->MouseHint(MX, MY, GUIObj);
    }
    return text;
}

void TGUI::DropStaleHint()
{
    if (!GUIHint)
        return;
    TGUIObject* under = nullptr;
    MouseHint(MouseX, MouseY, under);
    // The hint stays only while the mouse is over the element it was made for and that element
    // still has a text.
    if (under && under == FHintSource)
        return;
    TEventScope scope(*this);
    TGUIObject* balloon = GUIHint;
    // Both pointers are cleared before the removal, so nothing run by it finds the old hint.
    GUIHint = nullptr;
    FHintSource = nullptr;
    Remove(balloon);
}

void TGUI::KeyDown(uint16_t Key, TShiftState Shift)
{
    TEventScope scope(*this);
    const std::string code = std::to_string(Key);
    // A held key may arrive many times but is listed once, so the single erase in KeyUp is enough.
    if (std::find(KeyPressList.begin(), KeyPressList.end(), code) == KeyPressList.end())
        KeyPressList.push_back(code);
    if (activeObject && activeObject->FKeyPressAllEvent) {
        TKeyPressAllEvent handler = activeObject->FKeyPressAllEvent;
        handler(activeObject, Key, Shift);
    }
}

void TGUI::KeyUp(uint16_t Key, TShiftState)
{
    const auto found = std::find(KeyPressList.begin(), KeyPressList.end(), std::to_string(Key));
    if (found != KeyPressList.end())
        KeyPressList.erase(found);
}

void TGUI::KeyPress(uint16_t Key)
{
    TEventScope scope(*this);
    // There is room for one key: a new one replaces a key not yet fetched.
    KeyPressed = {Key, false};
    if (activeObject && activeObject->FKeyPressEvent) {
        TKeyPressEvent handler = activeObject->FKeyPressEvent;
        handler(activeObject, Key);
    }
}

bool TGUI::GetKeyPress(uint16_t& Key)
{
    // Each key is handed out once; on false, Key is left as it was.
    if (KeyPressed.processed)
        return false;
    Key = KeyPressed.Key;
    KeyPressed.processed = true;
    return true;
}

} // namespace quorvane

#pragma once

// The GUI root and its element tree. Every window, panel, button, label and hint is a
// TGUIObject in the child list of another element or in the root list; the root sorts its
// elements by depth, draws them into the screen render target, routes mouse and keys, repeats
// held presses, finds hint texts and advances flashing.

#include "platform/window/InputCodes.h"
#include "platform/window/WindowTimer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

namespace platform {
class TGfxCanvas;
class TGfxDevice;
class TGfxRenderTargetTexture;
} // namespace platform

class TGfxFonts;
class TGfxFont;
class TGfxImages;
class TGUIObject;
class TGUIObjectList;

using platform::TMouseButton;
using platform::TShiftState;

using TMouseClickEvent =
    std::function<void(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift)>;
using TMouseMoveEvent = std::function<void(TGUIObject* Sender, int32_t MX, int32_t MY)>;
using TKeyPressEvent = std::function<void(TGUIObject* Sender, uint16_t Key)>;
using TKeyPressAllEvent = std::function<void(TGUIObject* Sender, uint16_t Key, TShiftState Shift)>;
using TSoundEvent = std::function<void(TGUIObject* Sender)>;
using TDeactivateEvent = std::function<void(TGUIObject* Sender)>;

enum tFadeType : uint8_t { ftVisible, ftNotVisible, ftFadeIn, ftFadeOut };
enum tSlideType : uint8_t { stVisible, stNotVisible, stSlideUp, stSlideDown, stSlideLeft, stSlideRight };

// An owning list of elements. Removing or clearing during an event of the root only detaches
// the elements; the root frees them once the event is over, so a handler may free its own
// element.
class TGUIObjectList {
public:
    TGUIObjectList(TGfxFonts* Fonts, int32_t FontNum, platform::TGfxCanvas* Canvas);
    virtual ~TGUIObjectList();
    TGUIObjectList(const TGUIObjectList&) = delete;
    TGUIObjectList& operator=(const TGUIObjectList&) = delete;

    // Appends and takes ownership; returns the index.
    int32_t Add(std::unique_ptr<TGUIObject> AItem);
    // Creates an element and adds it; returns it.
    template <class T, class... Args>
    T* AddNew(Args&&... args)
    {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = item.get();
        Add(std::move(item));
        return raw;
    }
    // Creates an element from its options: AddNew<TGUIeLabel>({.x = 10, .skin = 8, .text = "Farm"}).
    template <class T>
    T* AddNew(const typename T::tOptions& options)
    {
        auto item = std::make_unique<T>(options);
        T* raw = item.get();
        Add(std::move(item));
        return raw;
    }
    void Remove(TGUIObject* AItem);
    void Clear();

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    TGUIObject* GetItem(int32_t Index) const;
    // Replaces (and frees) the element at the index.
    void SetItem(int32_t Index, std::unique_ptr<TGUIObject> AItem);
    int32_t IndexOf(const TGUIObject* AItem) const;
    // Swaps two neighbours; used by the depth pass.
    void Exchange(int32_t A, int32_t B);

    TGfxFonts* FFonts;
    int32_t FFontNum;
    platform::TGfxCanvas* FGameCanvas;
    TGUIObject* FParent = nullptr;

protected:
    std::vector<std::unique_ptr<TGUIObject>> FItems;
};

class TGUIObject {
public:
    // Fonts and canvas come from GUIRoot; a font number of 0 takes the root's.
    explicit TGUIObject(int32_t FontNum = 0, std::string setHintText = "");
    virtual ~TGUIObject();
    TGUIObject(const TGUIObject&) = delete;
    TGUIObject& operator=(const TGUIObject&) = delete;

    float X() const { return FX; }
    float Y() const { return FY; }
    int32_t Z() const { return FZ; }
    // Position and depth writers carry the whole subtree along.
    void SetX(float Value);
    void SetY(float Value);
    void SetZ(int32_t Value);
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    void SetHeight(int32_t Value) { FHeight = Value; }
    int32_t OffsetX() const { return FOffsetX; }
    int32_t OffsetY() const { return FOffsetY; }
    // Offsets and alpha are written to every descendant too.
    void SetOffsetX(int32_t Value);
    void SetOffsetY(int32_t Value);
    int32_t Alpha() const;
    void SetAlpha(int32_t Value);
    bool ObjectVisible() const { return FObjectVisible; }
    void SetObjectVisible(bool Value) { FObjectVisible = Value; }
    bool ObjectEnabled() const { return FObjectEnabled; }
    void SetObjectEnabled(bool Value) { FObjectEnabled = Value; }
    bool Dragging() const { return FDragging; }
    void SetDragging(bool Value) { FDragging = Value; }
    bool Flash() const { return FFlash; }
    void SetFlash(bool Value) { FFlash = Value; }
    tFadeType Fade() const { return FFade; }
    void SetFade(tFadeType Value);
    tSlideType Slide() const { return FSlide; }
    void SetSlide(tSlideType Value);
    // The element's font, or nil.
    TGfxFont* Font() const;

    // The highest depth in the subtree; objGUI ends as the element holding it.
    int32_t GetMaxZ(TGUIObject*& objGUI);
    bool StandardMouseHandle(int32_t MX, int32_t MY) const;
    virtual bool StandardMouseDownHandle(int32_t MX, int32_t MY);
    virtual bool StandardMouseUpHandle(int32_t MX, int32_t MY);
    // Hover hook of the move walk; GUIObj is the hovered element so far.
    virtual void MouseMove(int32_t MX, int32_t MY, TGUIObject*& GUIObj);
    virtual void Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget);

    // Subtree walks: the element whose handler takes a press or a release (nil when none),
    // the hover walk and the hint text under the point, GUIObj the element it is of (nil when
    // none).
    TGUIObject* MouseDown(int32_t MX, int32_t MY);
    TGUIObject* MouseUp(int32_t MX, int32_t MY);
    void MouseMoveCheck(int32_t MX, int32_t MY, TGUIObject*& GUIObj);
    std::string MouseHint(int32_t MX, int32_t MY, TGUIObject*& GUIObj);
    // Some visible element of the subtree under the point takes presses or has a hint: the
    // subtree lies over whatever is behind it there.
    bool CoversPoint(int32_t MX, int32_t MY) const;

    // One flash step; run once per frame before a flashing element is drawn.
    void AdvanceFlash();
    // One fade step; run by the elements that fade while they draw.
    void AdvanceFade();

    // False once the element has been taken out of its list (it may still await freeing).
    bool InTree() const { return !FRemoved; }

    int32_t FZ = 0;
    int32_t FOffsetX = 0, FOffsetY = 0;
    int32_t FOriginalWidth = 0, FOriginalHeight = 0;
    TGfxFonts* FFonts = nullptr;
    int32_t FFontNum = 0;
    platform::TGfxCanvas* FGameCanvas = nullptr;
    bool FDragging = false;
    int32_t FDragX = 0, FDragY = 0;
    bool FObjectVisible = true;
    bool FObjectEnabled = true;
    bool FFlash = false;
    tFadeType FFade = ftVisible;
    tSlideType FSlide = stVisible;
    uint32_t FRenderColor = 0xFFFFFFFF;
    double FAlpha = 1.0;
    TMouseClickEvent FMouseDownEvent, FMouseUpEvent;
    TMouseMoveEvent FMouseMoveEvent;
    TMouseMoveEvent FMouseOnEnterEvent, FMouseOnLeaveEvent;
    TKeyPressEvent FKeyPressEvent;
    TKeyPressAllEvent FKeyPressAllEvent;
    TDeactivateEvent FDeactivateEvent;
    TGUIObject* Parent = nullptr;
    TGUIObject* link = nullptr;
    std::unique_ptr<TGUIObjectList> container;
    int32_t ID = -1, ID2 = -1, ID3 = -1, ID4 = -1, ID5 = -1;
    long double ID6Ext = -1;
    std::string IDStr;
    std::string HintText;
    bool canBeActive = true;
    float FlashValue = 0, FlashDir = 0, FlashSpeed = 0;
    int32_t FlashCounter = -1;
    uint8_t FlashMax = 255, FlashMin = 100;
    bool TimerTriggerEnabled = false;
    float FadeValue = 255, FadeSpeed = 15, FadeMax = 255, FadeMin = 0;
    float SlideValue = 0, SlideSpeed = 0;
    int32_t SlideOffsX = 0, SlideOffsY = 0;

private:
    friend class TGUIObjectList;
    friend class TGUI;
    // Written only through SetX/SetY, which carry the subtree along, and SetWidth/SetHeight.
    float FX = 0, FY = 0;
    int32_t FWidth = 0, FHeight = 0;
    bool FRemoved = false;
};

struct TMousePress {
    platform::TWindowTimer* Timer = nullptr;
    TGUIObject* GUIObject = nullptr;
    int32_t MX = 0, MY = 0;
    TMouseButton Button = platform::mbLeft;
    TShiftState Shift = 0;
};

struct TKeyPress {
    uint16_t Key = 0;
    bool processed = true;
};

class TGUI : public TGUIObjectList {
public:
    // The timers of the toolkit (press repeat, hints, scroll-bar holds) run on Queue.
    TGUI(TGfxFonts* Fonts, int32_t FontNum, platform::TGfxCanvas* Canvas,
         platform::TTimerQueue& Queue = platform::TTimerQueue::Main());
    ~TGUI() override;

    // Keeps the elements that were freed during an event alive until the outermost event ends.
    class TEventScope {
    public:
        explicit TEventScope(TGUI& Root) : FRoot(Root) { ++FRoot.FEventDepth; }
        ~TEventScope() { FRoot.EndEvent(); }
        TEventScope(const TEventScope&) = delete;
        TEventScope& operator=(const TEventScope&) = delete;

    private:
        TGUI& FRoot;
    };

    void SetHintBackgroundImage(TGfxImages* setGameImages, std::string setHintBgImageName);
    const std::string& HintBgImageName() const { return FHintBgImageName; }
    TGfxImages* GameImages() const { return FGameImages; }

    float FlashSpeed() const { return FFlashSpeed; }
    void SetFlashSpeed(float Value) { FFlashSpeed = Value; }
    uint8_t FlashMax() const { return FFlashMax; }
    void SetFlashMax(uint8_t Value) { FFlashMax = Value; }
    uint8_t FlashMin() const { return FFlashMin; }
    void SetFlashMin(uint8_t Value) { FFlashMin = Value; }
    float FadeSpeed() const { return FFadeSpeed; }
    void SetFadeSpeed(float Value) { FFadeSpeed = Value; }
    TGUIObject* DragObject() const { return FDragObject; }
    TGUIObject* MouseOnObject() const { return FMouseOnObject; }
    platform::TTimerQueue& TimerQueue() const { return FQueue; }
    // Differs between any two roots the program made, as their addresses need not: a root made
    // after another went may stand where it stood.
    uint64_t Serial() const { return FSerial; }

    // The sound hooks; an unset hook is skipped.
    void SetSound_ButtonClick(TSoundEvent Value) { FSound_ButtonClick = std::move(Value); }
    void SetSound_WindowAppear(TSoundEvent Value) { FSound_WindowAppear = std::move(Value); }
    void Sound_ButtonClick(TGUIObject* Sender);
    void Sound_WindowAppear(TGUIObject* Sender);

    void Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget);
    bool MouseDown(int32_t MX, int32_t MY, TMouseButton Button, TShiftState Shift);
    bool MouseUp(int32_t MX, int32_t MY, TMouseButton Button, TShiftState Shift);
    void MouseMove(int32_t MX, int32_t MY);
    // A wheel turn (120 a notch, positive away from the user): over a root element that covers
    // the point it stays there and moves that element's vertical scroll bar beside the point,
    // if any; false when nothing of the GUI lies under the point.
    bool MouseWheel(int32_t MX, int32_t MY, int32_t WheelDelta);
    // The hint of the front-most root element that covers the point, GUIObj the element it is
    // of; empty (and nil) while the left button is held.
    std::string MouseHint(int32_t MX, int32_t MY, TGUIObject*& GUIObj);
    // The element whose hint the balloon shows, set by the hint timer with the balloon.
    void SetHintSource(TGUIObject* Element) { FHintSource = Element; }
    // The balloon goes once the mouse no longer rests on its element, or the element is gone or
    // hidden; run on every move and before every frame.
    void DropStaleHint();
    void MousePressTimerOnTimer();
    // One bubble pass towards ascending depth.
    void Short();

    void KeyDown(uint16_t Key, TShiftState Shift);
    void KeyUp(uint16_t Key, TShiftState Shift);
    void KeyPress(uint16_t Key);
    bool GetKeyPress(uint16_t& Key);

    // Drops every reference the root holds to the element (drag, press repeat, active, hover,
    // hint).
    void Forget(const TGUIObject* Element);
    // Detaches the element and its subtree: frees it now, or after the running event.
    void Release(std::unique_ptr<TGUIObject> Element);

    TMousePress MousePress;
    TKeyPress KeyPressed;
    std::vector<std::string> KeyPressList;
    bool MouseButtonLeftPressed = false, MouseButtonMiddlePressed = false, MouseButtonRightPressed = false;
    bool Clicked = false;
    bool SingleClickHandle = false, DoubleClickHandle = false;
    TShiftState KeyboardShiftState = 0;
    TGUIObject* activeObject = nullptr;
    int32_t MouseX = 0, MouseY = 0;
    float FadeMax = 255.0f, FadeMin = 0.0f;
    bool movedOnGUI = false;
    int32_t ScreenWidth = 0, ScreenHeight = 0;

private:
    void EndEvent();
    void StopPressTimer();

    platform::TTimerQueue& FQueue;
    uint64_t FSerial = 0;
    std::unique_ptr<platform::TWindowTimer> FPressTimer;
    TSoundEvent FSound_ButtonClick, FSound_WindowAppear;
    float FFadeSpeed = 15.0f;
    float FFlashSpeed = 10.0f;
    uint8_t FFlashMax = 255, FFlashMin = 100;
    TGUIObject* FDragObject = nullptr;
    TGfxImages* FGameImages = nullptr;
    std::string FHintBgImageName;
    TGUIObject* FMouseOnObject = nullptr;
    TGUIObject* FHintSource = nullptr;
    int32_t FEventDepth = 0;
    std::vector<std::unique_ptr<TGUIObject>> FReleased;
};

// The one GUI root of the program; nil before the shell creates it.
extern TGUI* GUIRoot;

} // namespace quorvane

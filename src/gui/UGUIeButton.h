#pragma once

#include "gui/UGUI.h"

#include <functional>
#include <string>

namespace quorvane {

class TGfxImage;
class TGUIeLabel;

using THooverEvent = std::function<void(TGUIObject* Sender, bool hooverEnabled)>;

// An image button with normal, hover, clicked and disabled patterns, an optional toggle mode
// and a centred text label.
class TGUIeButton : public TGUIObject {
public:
    // A pattern of -1 takes the normal pattern + 1 (hover), + 2 (clicked) or + 3 (disabled).
    struct tOptions {
        float x = 0;
        float y = 0;
        TGfxImage* image = nullptr;
        int32_t patternNormal = 0;
        int32_t patternHoover = -1;
        int32_t patternClicked = -1;
        int32_t patternDisabled = -1;
        bool sticky = false;
        bool enabled = true;
        std::string hint = "";
    };
    explicit TGUIeButton(const tOptions& options);

    TGfxImage* Image() const { return FImage; }
    int32_t Pattern() const { return FPatternDisplayed; }
    void SetPattern(int32_t Value) { FPatternDisplayed = Value; }
    int32_t PatternWidth() const { return FPatternWidth; }
    int32_t PatternHeight() const { return FPatternHeight; }
    void SetPatternWidth(int32_t Value)
    {
        FPatternWidth = Value;
        SetWidth(Value);
    }
    void SetPatternHeight(int32_t Value)
    {
        FPatternHeight = Value;
        SetHeight(Value);
    }
    bool Sticky() const { return FSticky; }
    void SetSticky(bool Value) { FSticky = Value; }
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool Pressed() const { return FPressed; }
    void SetPressed(bool Value) { FPressed = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    const std::string& ButtonText() const { return FButtonText; }
    // Sets the label's text and centres it on the button.
    void SetButtonText(std::string Value);
    bool ButtonEnabled() const { return FObjectEnabled; }
    void SetButtonEnabled(bool Value);
    void SetHooverEvent(THooverEvent Value) { FHooverEvent = std::move(Value); }

    void ImageChangeClick();
    void ImageChangeClickNoSound();
    void ImageChangeHoover();
    void ImageChangeNormal();

    virtual void RenderToTarget();
    void MouseMove(int32_t MX, int32_t MY, TGUIObject*& GUIObj) override;
    void Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget) override;
    // The release test also ends the pressed look, toggling a sticky button released inside.
    bool StandardMouseUpHandle(int32_t MX, int32_t MY) override;

    TGfxImage* FImage = nullptr;
    int32_t FPatternDisplayed = 0;
    int32_t FPatternNormal = 0, FPatternHoover = 0, FPatternClicked = 0, FPatternDisabled = 0;
    int32_t FPatternWidth = 0, FPatternHeight = 0;
    bool FSticky = false;
    bool FDown = false;
    bool FPressed = false;
    float FAngle = 0;
    std::string FButtonText;
    TGUIeLabel* buttonLabel = nullptr;
    THooverEvent FHooverEvent;
    uint8_t ClickSound = 2;
    uint8_t skinNum = 255;
};

// The shared mouse-down looks of buttons, for the screens' handlers and the map's panels alike.
// ButtonDownLook: an enabled button shows its clicked pattern with its click sound (a check box
// toggles), Pressed not set. ButtonPressLook: an enabled button not yet pressed shows its clicked
// pattern with its sound and is Pressed, so that its release toggles a sticky one.
void ButtonDownLook(TGUIObject* Sender);
void ButtonPressLook(TGUIObject* Sender);

} // namespace quorvane

/*
 * Draws an image button and turns mouse events into the pattern it shows. Moves switch between the
 * normal and hover patterns, a press comes in through ButtonDownLook or ButtonPressLook, and the
 * release handler ends the press and may change FDown. All of them meet in FPatternDisplayed,
 * which RenderToTarget draws as it stands. Of the two press functions only ButtonPressLook sets
 * FPressed, and without that flag a release leaves the pattern and FDown alone.
 */
#include "gui/UGUIeButton.h"

#include "core/GfxImages.h"
#include "core/GfxSpriteUtils.h"
#include "gui/UGUIConst.h"
#include "gui/UGUIeCheckBox.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeWindow.h"
#include "platform/gfx/GfxCanvas.h"

#include <cmath>

namespace quorvane {

TGUIeButton::TGUIeButton(const tOptions& options)
    : TGUIObject(0, options.hint), FImage(options.image), FPatternNormal(options.patternNormal),
      FPatternHoover(options.patternHoover == -1 ? options.patternNormal + 1 : options.patternHoover),
      FPatternClicked(options.patternClicked == -1 ? options.patternNormal + 2 : options.patternClicked),
      FPatternDisabled(options.patternDisabled == -1 ? options.patternNormal + 3 : options.patternDisabled),
      FSticky(options.sticky)
{
    SetX(options.x);
    SetY(options.y);
    FObjectEnabled = options.enabled;
    FPatternDisplayed = options.enabled ? FPatternNormal : FPatternDisabled;
    if (options.image) {
        FPatternWidth = options.image->PatternSize().x;
        SetWidth(FPatternWidth);
        FPatternHeight = options.image->PatternSize().y;
        SetHeight(FPatternHeight);
    }
    // The image's size must be set by now, as the label is centred on FPatternHeight: y 10, a
    // pattern 40 high and a label 16 high give 10 + (40 - 16) / 2 = 22. Without an image the
    // pattern height is still 0 here.
    buttonLabel = container->AddNew<TGUIeLabel>({.x = options.x, .y = options.y, .skin = 8, .text = " "});
    buttonLabel->SetY(options.y + (FPatternHeight - buttonLabel->Height()) / 2);
}

void TGUIeButton::SetButtonText(std::string Value)
{
    FButtonText = Value;
    // The label takes the text before its width is read, so the centring uses the new width: X
    // 100, pattern width 80 and label width 50 give 115.
    buttonLabel->setText(std::move(Value));
    buttonLabel->SetX(X() + (FPatternWidth - buttonLabel->Width()) / 2);
}

void TGUIeButton::SetButtonEnabled(bool Value)
{
    if (Value == FObjectEnabled)
        return;
    FObjectEnabled = Value;
    // A sticky button that is down keeps its clicked pattern even while disabled, so its state
    // stays visible.
    if (FSticky && FDown)
        FPatternDisplayed = FPatternClicked;
    else
        ImageChangeNormal();
}

void TGUIeButton::SetDown(bool Value)
{
    FDown = Value;
    if (Value)
        ImageChangeClickNoSound();
    else
        ImageChangeNormal();
}

void TGUIeButton::ImageChangeClick()
{
    FPatternDisplayed = FPatternClicked;
    if (GUIRoot)
        GUIRoot->Sound_ButtonClick(this);
}

void TGUIeButton::ImageChangeClickNoSound()
{
    FPatternDisplayed = FPatternClicked;
}

void TGUIeButton::ImageChangeHoover()
{
    FPatternDisplayed = FPatternHoover;
}

void TGUIeButton::ImageChangeNormal()
{
    FPatternDisplayed = FObjectEnabled ? FPatternNormal : FPatternDisabled;
}

void TGUIeButton::MouseMove(int32_t MX, int32_t MY, TGUIObject*&)
{
    if (FObjectEnabled) {
        if (!StandardMouseHandle(MX, MY)) {
            ImageChangeNormal();
            // Raised on every move outside the button, not just on leaving it, so a handler must
            // bear repeats.
            if (FHooverEvent)
                FHooverEvent(this, false);
        } else if (!FDown) {
            ImageChangeHoover();
            if (FHooverEvent)
                FHooverEvent(this, true);
        }
    }
    // Leaving the button has just put the normal pattern back, so a sticky one that is down gets
    // its clicked pattern again.
    if (FSticky && FDown)
        ImageChangeClickNoSound();
}

bool TGUIeButton::StandardMouseUpHandle(int32_t MX, int32_t MY)
{
    const bool inside = TGUIObject::StandardMouseUpHandle(MX, MY);
    if (!FObjectEnabled)
        return false;
    if (FPressed) {
        // Only a sticky button that is up and released inside goes down; any other release after a
        // press ends with FDown false.
        if (inside && FSticky && !FDown) {
            ImageChangeClickNoSound();
            FDown = true;
        } else {
            ImageChangeNormal();
            FDown = false;
        }
        FPressed = false;
    }
    return inside;
}

void TGUIeButton::Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget)
{
    RenderElement(*this, GameDevice, RenderTarget, [this] { RenderToTarget(); });
}

void TGUIeButton::RenderToTarget()
{
    AdvanceFade();
    if (!FGameCanvas)
        return;
    // A pattern outside the picture draws nothing, not an untextured square.
    const bool patternShown =
        FImage && FPatternDisplayed >= 0 && (FImage->PatternCount() < 0 || FPatternDisplayed < FImage->PatternCount());
    if (patternShown) {
        // The product is scaled back by 255: Alpha 200 with FadeValue 128 gives 25600 / 255,
        // rounded to 100.
        const uint32_t a = static_cast<uint32_t>(std::lrint(Alpha() * FadeValue / 255.0)) & 0xFF;
        const uint32_t v = FFlash ? static_cast<uint32_t>(std::lrint(FlashValue)) & 0xFF : 255;
        FGameCanvas->UseImagePt(FImage, FPatternDisplayed);
        FGameCanvas->TexMap(
            MakeRotatedQuadCentered({X() + FOffsetX + FPatternWidth / 2.0f, Y() + FOffsetY + FPatternHeight / 2.0f},
                                    {float(FPatternWidth), float(FPatternHeight)}, FAngle, 1.0f, 1.0f),
            platform::Colors4(platform::MakeArgb(a, v, v, v)), platform::beNormal);
    }
    if (skinNum != GUINoSkin) {
        const int32_t x = static_cast<int32_t>(std::nearbyint(X()));
        const int32_t y = static_cast<int32_t>(std::nearbyint(Y()));
        // The frame lies one pixel outside the button, so it does not cover the picture's edge.
        FGameCanvas->FrameRect(platform::TRect{x - 1, y - 1, x + Width() + 1, y + Height() + 1},
                               platform::Colors4(SkinColor(skinNum, 5)), platform::beNormal);
    }
}

namespace {

TGUIeButton* EnabledButton(TGUIObject* Sender)
{
    // A null sender or one of another class gives null here, so both callers can pass on whatever
    // they were handed.
    auto* button = dynamic_cast<TGUIeButton*>(Sender);
    return button && button->ButtonEnabled() ? button : nullptr;
}

} // namespace

void ButtonDownLook(TGUIObject* Sender)
{
    TGUIeButton* button = EnabledButton(Sender);
    if (!button)
        return;
    if (auto* box = dynamic_cast<TGUIeCheckBox*>(button))
        box->SetChecked(!box->Checked());
    else
        button->ImageChangeClick();
}

void ButtonPressLook(TGUIObject* Sender)
{
    TGUIeButton* button = EnabledButton(Sender);
    // A press repeated before the release must not play the sound again.
    if (!button || button->Pressed())
        return;
    button->ImageChangeClick();
    button->SetPressed(true);
}

} // namespace quorvane

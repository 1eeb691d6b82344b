#include "gui/UGUIeButton.h"

#include "core/GfxImages.h"
#include "core/GfxSpriteUtils.h"
#include "gui/UGUIConst.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeWindow.h"
#include "platform/gfx/GfxCanvas.h"

#include <cmath>

namespace quorvane {

TGUIeButton::TGUIeButton(float setX, float setY, TGfxImage* Image, int32_t PatternNormal, int32_t PatternHoover,
                         int32_t PatternClicked, int32_t PatternDisabled, bool isSticky, bool isEnabled,
                         std::string setHintText)
    : TGUIObject(0, std::move(setHintText)), FImage(Image), FPatternNormal(PatternNormal),
      FPatternHoover(PatternHoover == -1 ? PatternNormal + 1 : PatternHoover),
      FPatternClicked(PatternClicked == -1 ? PatternNormal + 2 : PatternClicked),
      FPatternDisabled(PatternDisabled == -1 ? PatternNormal + 3 : PatternDisabled), FSticky(isSticky)
{
    SetX(setX);
    SetY(setY);
    FObjectEnabled = isEnabled;
    FPatternDisplayed = isEnabled ? FPatternNormal : FPatternDisabled;
    if (Image) {
        FPatternWidth = Image->PatternSize().x;
        SetWidth(FPatternWidth);
        FPatternHeight = Image->PatternSize().y;
        SetHeight(FPatternHeight);
    }
    buttonLabel = container->AddNew<TGUIeLabel>(setX, setY, uint8_t(8), " ", "", -1, false, uint8_t(2));
    buttonLabel->SetY(setY + (FPatternHeight - buttonLabel->Height()) / 2);
}

void TGUIeButton::SetButtonText(std::string Value)
{
    FButtonText = Value;
    buttonLabel->setText(std::move(Value));
    buttonLabel->SetX(X() + (FPatternWidth - buttonLabel->Width()) / 2);
}

void TGUIeButton::SetButtonEnabled(bool Value)
{
    if (Value == FObjectEnabled)
        return;
    FObjectEnabled = Value;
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
            if (FHooverEvent)
                FHooverEvent(this, false);
        } else if (!FDown) {
            ImageChangeHoover();
            if (FHooverEvent)
                FHooverEvent(this, true);
        }
    }
    if (FSticky && FDown)
        ImageChangeClickNoSound();
}

bool TGUIeButton::StandardMouseUpHandle(int32_t MX, int32_t MY)
{
    const bool inside = TGUIObject::StandardMouseUpHandle(MX, MY);
    if (!FObjectEnabled)
        return false;
    if (FPressed) {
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
        FGameCanvas->FrameRect(platform::TRect{x - 1, y - 1, x + Width() + 1, y + Height() + 1},
                               platform::Colors4(SkinColor(skinNum, 5)), platform::beNormal);
    }
}

} // namespace quorvane

#include "gui/UGUIeImage.h"

#include "core/GfxImages.h"
#include "core/GfxSpriteUtils.h"
#include "gui/UGUIeWindow.h"
#include "platform/gfx/GfxCanvas.h"

#include <cmath>

namespace quorvane {

namespace {

int32_t RoundInt(double Value)
{
    return static_cast<int32_t>(std::lrint(Value));
}

} // namespace

TGUIeImage::TGUIeImage(float setX, float setY, TGfxImage* Image, int32_t Pattern, std::string setHintText,
                       bool setFlash, uint32_t setRenderColor, int32_t setfixWidth, int32_t setfixHeight,
                       bool setcentered)
    : TGUIObject(0, std::move(setHintText)), FImage(Image), FPattern(Pattern), centered(setcentered)
{
    SetX(setX);
    SetY(setY);
    if (Image) {
        FPatternWidth = Image->PatternSize().x;
        SetWidth(FPatternWidth);
        FPatternHeight = Image->PatternSize().y;
        SetHeight(FPatternHeight);
    }
    if (setfixWidth >= 0)
        SetWidth(setfixWidth);
    if (setfixHeight >= 0)
        SetHeight(setfixHeight);
    fixWidth = setfixWidth == -1 ? Width() : setfixWidth;
    fixHeight = setfixHeight == -1 ? Height() : setfixHeight;
    FRenderColor = setRenderColor;
    FFlash = setFlash;
}

void TGUIeImage::Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget)
{
    RenderElement(*this, GameDevice, RenderTarget, [this] { RenderToTarget(); });
}

void TGUIeImage::RenderToTarget()
{
    if (!FObjectVisible || !FImage || !FGameCanvas)
        return;
    uint32_t color;
    if (FFlash) {
        const uint32_t v = static_cast<uint32_t>(RoundInt(FlashValue)) & 0xFF;
        const uint32_t a = static_cast<uint32_t>(RoundInt(Alpha() * FadeValue / 255.0)) & 0xFF;
        color = platform::MakeArgb(a, v, v, v);
    } else {
        const double scale = RoundInt(Alpha() / 255.0 * FadeValue) / 255.0;
        const uint32_t a = static_cast<uint32_t>(RoundInt(platform::AlphaOf(FRenderColor) * scale)) & 0xFF;
        color = (FRenderColor & 0x00FFFFFF) | (a << 24);
    }
    const platform::TPoint2 size{static_cast<float>(fixWidth), static_cast<float>(fixHeight)};
    platform::TPoint2 centre{std::nearbyint(X() + FOffsetX), std::nearbyint(Y() + FOffsetY)};
    platform::TBlendingEffect effect = platform::beNormal;
    if (!centered) {
        centre.x += Width() / 2.0f;
        centre.y += Height() / 2.0f;
        effect = blendingMode;
    }
    FGameCanvas->UseImagePt(FImage, FPattern);
    FGameCanvas->TexMap(MakeRotatedQuadCentered(centre, size, FAngle, 1.0f, 1.0f), platform::Colors4(color), effect);
}

TGUIeAnimatedImage::TGUIeAnimatedImage(float setX, float setY, TGfxImage* Image, int32_t Pattern, int32_t setAnimCount,
                                       float setAnimSpeed, uint8_t setAnimPlayMode, int32_t setHooverStart,
                                       std::string setHintText, bool setFlash, uint32_t setRenderColor,
                                       int32_t setfixWidth, int32_t setfixHeight, bool setcentered)
    : TGUIeImage(setX, setY, Image, Pattern, std::move(setHintText), setFlash, setRenderColor, setfixWidth,
                 setfixHeight, setcentered),
      animStart(Pattern), animCount(setAnimCount), animSpeed(setAnimPlayMode == 1 ? -setAnimSpeed : setAnimSpeed),
      animPos(static_cast<float>(Pattern)), animHooverStart(setHooverStart), animPlayMode(setAnimPlayMode)
{
}

void TGUIeAnimatedImage::Animate()
{
    animPos += animSpeed;
    FPattern = static_cast<int32_t>(std::ceil(animPos));
    const int32_t base = hoover ? animHooverStart : animStart;
    switch (animPlayMode) {
    case 0:
        if (FPattern >= base + animCount)
            animPos = static_cast<float>(base);
        FPattern = RoundInt(animPos);
        break;
    case 1:
        if (FPattern < base)
            animPos = static_cast<float>(base + animCount - 1);
        FPattern = static_cast<int32_t>(std::ceil(animPos));
        break;
    case 2:
        if (FPattern > base + animCount - 1) {
            animPos = static_cast<float>(base + animCount - 1);
            animSpeed = -animSpeed;
        }
        if (FPattern < base) {
            animPos = static_cast<float>(base);
            animSpeed = -animSpeed;
        }
        FPattern = static_cast<int32_t>(std::ceil(animPos));
        break;
    default: FPattern = animStart; break;
    }
}

void TGUIeAnimatedImage::MouseMove(int32_t MX, int32_t MY, TGUIObject*&)
{
    if (animHooverStart < 0)
        return;
    const bool inside = StandardMouseHandle(MX, MY);
    if (inside && !hoover) {
        animPos += static_cast<float>(animHooverStart - animStart);
        hoover = true;
    } else if (!inside && hoover) {
        animPos -= static_cast<float>(animHooverStart - animStart);
        hoover = false;
    }
}

void TGUIeAnimatedImage::Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget)
{
    Animate();
    TGUIeImage::Render(GameDevice, RenderTarget);
}

} // namespace quorvane

/*
 * Draws one pattern of an image as a tinted, rotated quad, and in the animated class steps through
 * a run of patterns. Each Render of an animated image first calls Animate, which moves the
 * fractional animPos and derives FPattern from it, then draws as a plain image does. MouseMove
 * shifts animPos between the normal and the hover run. The hoover flag tells Animate which run's
 * limits apply, so flag and position have to change together.
 */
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

TGUIeImage::TGUIeImage(const tOptions& options)
    : TGUIObject(0, options.hint), FImage(options.image), FPattern(options.pattern), centered(options.centered)
{
    SetX(options.x);
    SetY(options.y);
    if (options.image) {
        FPatternWidth = options.image->PatternSize().x;
        SetWidth(FPatternWidth);
        FPatternHeight = options.image->PatternSize().y;
        SetHeight(FPatternHeight);
    }
    if (options.fixWidth >= 0)
        SetWidth(options.fixWidth);
    if (options.fixHeight >= 0)
        SetHeight(options.fixHeight);
    // The quad is drawn at this size, while Width and Height place it; changing those later does
    // not resize the picture.
    fixWidth = options.fixWidth == -1 ? Width() : options.fixWidth;
    fixHeight = options.fixHeight == -1 ? Height() : options.fixHeight;
    FRenderColor = options.renderColor;
    FFlash = options.flash;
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
    // A flashing image is tinted grey by FlashValue and ignores FRenderColor.
    if (FFlash) {
        const uint32_t v = static_cast<uint32_t>(RoundInt(FlashValue)) & 0xFF;
        const uint32_t a = static_cast<uint32_t>(RoundInt(Alpha() * FadeValue / 255.0)) & 0xFF;
        color = platform::MakeArgb(a, v, v, v);
    } else {
        const double scale = RoundInt(Alpha() / 255.0 * FadeValue) / 255.0;
        // The colour's own alpha is scaled by the element's: 200 with Alpha 128 and FadeValue 255
        // gives 200 * 128 / 255, rounded to 100.
        const uint32_t a = static_cast<uint32_t>(RoundInt(platform::AlphaOf(FRenderColor) * scale)) & 0xFF;
        color = (FRenderColor & 0x00FFFFFF) | (a << 24);
    }
    const platform::TPoint2 size{static_cast<float>(fixWidth), static_cast<float>(fixHeight)};
    // Snapped to whole pixels. For a centred image X and Y are the middle itself; otherwise they
    // are the top left corner and half the size is added below. blendingMode counts only in the
    // second case.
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

TGUIeAnimatedImage::TGUIeAnimatedImage(const tOptions& options)
    : TGUIeImage({.x = options.x,
                  .y = options.y,
                  .image = options.image,
                  .pattern = options.pattern,
                  .hint = options.hint,
                  .flash = options.flash,
                  .renderColor = options.renderColor,
                  .fixWidth = options.fixWidth,
                  .fixHeight = options.fixHeight,
                  .centered = options.centered}),
      animStart(options.pattern), animCount(options.animCount),
      animSpeed(options.animPlayMode == 1 ? -options.animSpeed : options.animSpeed),
      animPos(static_cast<float>(options.pattern)), animHooverStart(options.hooverStart),
      animPlayMode(options.animPlayMode)
{
}

void TGUIeAnimatedImage::Animate()
{
    animPos += animSpeed;
    FPattern = static_cast<int32_t>(std::ceil(animPos));
    const int32_t base = hoover ? animHooverStart : animStart;
    switch (animPlayMode) {
    case 0:
        // With base 4, count 3 and speed 0.5, animPos runs up to 6; at 6.5 the ceiling 7 reaches 4
        // + 3 and the run restarts at 4. Testing the ceiling keeps the rounded pattern inside the
        // run.
        if (FPattern >= base + animCount)
            animPos = static_cast<float>(base);
        FPattern = RoundInt(animPos);
        break;
    case 1:
        // The speed is negative here. With base 4 and count 3, 3.5 still shows pattern 4, and 3.0
        // jumps to 6.
        if (FPattern < base)
            animPos = static_cast<float>(base + animCount - 1);
        FPattern = static_cast<int32_t>(std::ceil(animPos));
        break;
    case 2:
        // At either end the position is put back on the last valid pattern before the speed turns
        // round, so the next step leads into the run again.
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
        // Shifting by the distance between the runs keeps the phase: starts 4 and 10 turn 5.5 into
        // 11.5. The flag limits this to one shift per entry.
        animPos += static_cast<float>(animHooverStart - animStart);
        hoover = true;
    } else if (!inside && hoover) {
        animPos -= static_cast<float>(animHooverStart - animStart);
        hoover = false;
    }
}

void TGUIeAnimatedImage::Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget)
{
    // One step per Render call, so animSpeed counts patterns per drawn frame, not per unit of
    // time.
    Animate();
    TGUIeImage::Render(GameDevice, RenderTarget);
}

} // namespace quorvane

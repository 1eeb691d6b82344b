/*
 * Draws a value as a partly filled bar with its text centred on top. One render pass paints the
 * background, the fill and the frame, then the texts, so the value stays readable over the fill.
 * The filled width is worked out afresh from the public value fields on each draw, so changing
 * them needs no further call.
 */
#include "gui/UGUIeProgressbar.h"

#include "core/GfxFonts.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUIConst.h"
#include "gui/UGUIeWindow.h"
#include "platform/gfx/GfxCanvas.h"

#include <algorithm>

namespace quorvane {

TGUIeProgressbar::TGUIeProgressbar(const tOptions& options)
    : TGUIObject(0, ""), minValue(options.minValue), maxValue(options.maxValue), currentValue(options.currentValue),
      skinNum(options.skin), fontSize(options.fontSize), showMinMax(options.showMinMax), suffix(options.suffix),
      outText(options.text)
{
    SetX(options.x);
    SetY(options.y);
    SetWidth(options.width);
    SetHeight(options.height);
}

// The share of the range is scaled to the bar: 50 in a range of 0 to 200 fills 30 of 120 pixels.
// Width() must not be negative, as std::clamp needs its lower bound not above the upper.
int32_t TGUIeProgressbar::FilledWidth() const
{
    // An empty range would divide by zero, so the bar stays empty.
    if (maxValue == minValue)
        return 0;
    const double share = static_cast<double>(currentValue - minValue) / (static_cast<double>(maxValue) - minValue);
    // A value beyond the range fills the bar or leaves it empty; the text still tells the value.
    return static_cast<int32_t>(std::clamp<int64_t>(Round(share * 100 * Width() / 100), 0, Width()));
}

void TGUIeProgressbar::Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget)
{
    RenderElement(*this, GameDevice, RenderTarget, [this] { RenderToTarget(); });
}

void TGUIeProgressbar::RenderToTarget()
{
    AdvanceFade();
    platform::TGfxCanvas* canvas = FGameCanvas;
    if (!canvas)
        return;
    const double f = Alpha() / 255.0 * FadeValue / 255.0;
    // Scales only the alpha byte and keeps the colour: 0x80FF0000 at a factor of 0.5 becomes
    // 0x40FF0000. The texts do not use it and are drawn at full alpha.
    const auto faded = [f](uint32_t Color) {
        const uint32_t a = static_cast<uint32_t>(Round(platform::AlphaOf(Color) * f)) & 0xFF;
        return (Color & 0x00FFFFFF) | (a << 24);
    };
    TGfxFont* font = Font();
    const auto width = [font](const std::string& Text) { return font ? font->TextWidth(Text) : 0.0f; };
    const float x = static_cast<float>(Round(X()));
    const float y = static_cast<float>(Round(Y()));
    const float h0 = font ? font->TextHeight("") : 0.0f;
    const float ty = static_cast<float>(Round(Height() / 2.0 - h0 / 2.0));
    const TColor2 plain{SkinColor(skinNum, 3), SkinColor(skinNum, 4)};
    float left = 0;
    if (showMinMax) {
        // Keeps five digits free for the minimum and shifts the bar right by that much without
        // narrowing it. The minimum ends after four digits, which leaves one as a gap: with digits
        // 8 wide, "10" starts at x + 16, ends at x + 32, and the bar begins at x + 40.
        left = static_cast<float>(Round(width("00000")));
        const std::string text = std::to_string(minValue);
        if (font)
            font->TextOut({x + static_cast<float>(Round(width("0000") - width(text))), y + ty}, text, plain, 1.0f);
    }
    canvas->FillRect(x + left, y, static_cast<float>(Width()), static_cast<float>(Height()),
                     faded(SkinColor(skinNum, 1)));
    canvas->FillRect(x + left, y, static_cast<float>(FilledWidth()), static_cast<float>(Height()),
                     faded(SkinColor(skinNum, 2)));
    canvas->FrameRect(
        platform::TRect{int32_t(x + left), int32_t(y), int32_t(x + left) + Width(), int32_t(y) + Height()},
        platform::Colors4(faded(SkinColor(skinNum, 0))), platform::beAdd);
    // Without a font the bar is still drawn, only the texts are left out.
    if (!font)
        return;
    // outText replaces the number, while the suffix follows either one: 50 with "%" reads "50%".
    const std::string text = (outText.empty() ? std::to_string(currentValue) : outText) + suffix;
    font->TextOut({static_cast<float>(Round(x + left + Width() / 2.0 - width(text) / 2.0)), y + ty}, text,
                  {SkinColor(skinNum, 6), SkinColor(skinNum, 7)}, 1.0f);
    if (showMinMax)
        font->TextOut({static_cast<float>(Round(x + left + Width() + width("0"))), y + ty}, std::to_string(maxValue),
                      plain, 1.0f);
}

} // namespace quorvane

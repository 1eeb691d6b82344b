/*
 * Draws a window's background, frame and header and passes rendering on to the base class. Render
 * first asks HasOwnLook whether there is something to paint. If so, RenderElement calls
 * RenderToTarget, either within the pass already running or in a pass of its own; if not, only the
 * fade advances. Both paths end in TGUIObject::Render.
 */
#include "gui/UGUIeWindow.h"

#include "core/GfxFonts.h"
#include "gui/UGUIConst.h"
#include "platform/gfx/GfxCanvas.h"

#include <cmath>

namespace quorvane {

using platform::beAdd;
using platform::beNormal;

// A hidden element returns before the base call as well. Without a device nothing is painted, but
// the base Render is still called.
void RenderElement(TGUIObject& Element, platform::TGfxDevice* GameDevice,
                   platform::TGfxRenderTargetTexture* RenderTarget, const std::function<void()>& Draw)
{
    if (!Element.ObjectVisible())
        return;
    // Inside the root's pass the element's quads join the batch of those before it: a flush of
    // its own would cost a draw call per element.
    if (GameDevice && GameDevice->Drawing() && GameDevice->CurrentTarget() == RenderTarget) {
        Draw();
    } else if (GameDevice) {
        // The flush belongs inside the callback, so that the batched quads are drawn while this
        // target is still set.
        GameDevice->RenderTo(0, false, RenderTarget, [&] {
            Draw();
            if (Element.FGameCanvas)
                Element.FGameCanvas->Flush();
        });
    }
    // The qualified name bypasses virtual dispatch; a plain call would return to the element's own
    // Render and recurse without end.
    Element.TGUIObject::Render(GameDevice, RenderTarget);
}

TGUIeWindow::TGUIeWindow(const tOptions& options)
    : FHeaderText(options.header), FHeaderVisible(options.headerVisible), Fframeless(options.frameless),
      skinNum(options.skin), noBG(options.noBackground)
{
    SetX(options.x);
    SetY(options.y);
    FOriginalWidth = options.width;
    SetWidth(FOriginalWidth);
    FOriginalHeight = options.height;
    SetHeight(FOriginalHeight);
    // No skin overrides the frame and header options.
    if (skinNum == GUINoSkin) {
        Fframeless = true;
        FHeaderVisible = false;
    }
    // Passes this window to the root, so it comes after place, size and flags are set.
    // Constructors of derived classes have not run yet at this point.
    SetAppearSound(0);
}

void TGUIeWindow::SetAppearSound(uint8_t Value)
{
    FAppearSound = Value;
    if (GUIRoot)
        GUIRoot->Sound_WindowAppear(this);
}

void TGUIeWindow::MouseMove(int32_t MX, int32_t MY, TGUIObject*& GUIObj)
{
    if (FMouseMoveEvent) {
        // The copy keeps the running function alive if the handler replaces FMouseMoveEvent.
        TMouseMoveEvent handler = FMouseMoveEvent;
        handler(GUIObj, MX, MY);
    }
}

// Mirrors the conditions under which RenderToTarget paints. A new painted part needs its condition
// here too, or a window with only that part would skip its drawing.
bool TGUIeWindow::HasOwnLook() const
{
    return highLight || (!noBG && skinNum != GUINoSkin) || !Fframeless || (FHeaderVisible && skinNum <= 21);
}

void TGUIeWindow::Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget)
{
    if (HasOwnLook()) {
        RenderElement(*this, GameDevice, RenderTarget, [this] { RenderToTarget(); });
        return;
    }
    if (!ObjectVisible())
        return;
    // Its fade still runs, as its pass would have run it: a screen may wait for it to end.
    if (GameDevice && RenderTarget)
        AdvanceFade();
    TGUIObject::Render(GameDevice, RenderTarget);
}

void TGUIeWindow::RenderToTarget()
{
    // Comes before the canvas test so that the fade moves on even when there is no canvas to paint
    // on.
    AdvanceFade();
    platform::TGfxCanvas* canvas = FGameCanvas;
    if (!canvas)
        return;
    // Whole pixels; in the default rounding mode halves go to the even number, so 10.5 gives 10
    // and 11.5 gives 12.
    const float x = std::nearbyint(X());
    const float y = std::nearbyint(Y());
    const float w = static_cast<float>(Width());
    const float h = static_cast<float>(Height());
    // The highlight replaces the normal background and is painted even with noBG set.
    if (highLight) {
        canvas->FillRect(x, y, w, h, SkinColor(skinNum, 2));
    } else if (!noBG && skinNum != GUINoSkin) {
        uint32_t fill;
        if (FObjectEnabled) {
            if (FFlash) {
                // A FlashValue of 150 gives grey 150 with alpha 100, so the flash grows brighter
                // and denser together.
                const uint32_t c = static_cast<uint32_t>(std::lrint(FlashValue / 1.5 + 50));
                const uint32_t a = static_cast<uint32_t>(std::lrint(FlashValue / 1.5));
                fill = platform::MakeArgb(a & 0xFF, c & 0xFF, c & 0xFF, c & 0xFF);
            } else {
                fill = skinNum > 21 ? 0xFFFFFFFF : SkinColor(skinNum, 1);
            }
        } else {
            fill = SkinColor(skinNum, 9);
            if (FFlash) // the sum wraps, as the disabled flash has always looked
                fill += platform::MakeArgb(static_cast<uint32_t>(std::lrint(FlashValue)) & 0xFF, 255, 255, 255);
        }
        canvas->FillRect(x, y, w, h, fill);
    }
    if (!Fframeless) {
        const uint32_t frame = SkinColor(skinNum, FObjectEnabled ? 0 : 8);
        // x and y are already rounded and the size is whole, so these casts cut nothing off.
        canvas->FrameRect(platform::TRect{int32_t(x), int32_t(y), int32_t(x + w), int32_t(y + h)},
                          platform::Colors4(frame), beAdd);
    }
    // The header is 20 pixels high with a square box at its right end. For x 0 and width 200 the
    // box spans 180 to 200 and its cross 185 to 195. Without a font only the text is left out.
    if (FHeaderVisible && skinNum <= 21) {
        const uint32_t line = SkinColor(skinNum, 0);
        canvas->Line({x, y + 20}, {x + w, y + 20}, line, beNormal);
        canvas->FrameRect(platform::TRect{int32_t(x + w - 20), int32_t(y), int32_t(x + w), int32_t(y + 20)},
                          platform::Colors4(line), beAdd);
        // The close box's cross.
        canvas->Line({x + w - 15, y + 5}, {x + w - 5, y + 15}, line, beNormal);
        canvas->Line({x + w - 15, y + 15}, {x + w - 5, y + 5}, line, beNormal);
        if (TGfxFont* font = Font())
            font->TextOut({x + FOffsetX + 5, y + FOffsetY + 5}, FHeaderText,
                          {SkinColor(skinNum, 3), SkinColor(skinNum, 4)}, 1.0f);
    }
}

} // namespace quorvane

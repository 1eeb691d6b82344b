#pragma once

#include "gui/UGUI.h"
#include "gui/UGUIConst.h"

#include <string>

namespace quorvane {

// A rectangle with skin fill, frame, header line, header text and close box; the base of the
// composite elements and of every in-game screen.
class TGUIeWindow : public TGUIObject {
public:
    // Without a skin the window is an invisible container: no frame, no fill, no header.
    struct tOptions {
        float x = 0;
        float y = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint8_t skin = GUINoSkin;
        std::string header = "";
        bool headerVisible = false;
        bool frameless = false;
        bool noBackground = false;
    };
    explicit TGUIeWindow(const tOptions& options);

    const std::string& HeaderText() const { return FHeaderText; }
    void SetHeaderText(std::string Value) { FHeaderText = std::move(Value); }
    uint8_t AppearSound() const { return FAppearSound; }
    // Raises the root's window sound hook on every write; the hook plays it for 1.
    void SetAppearSound(uint8_t Value);

    // A subclass that draws more here than the window's frame, fill and header says so in
    // HasOwnLook.
    virtual void RenderToTarget();
    // Whether the window draws anything itself; a bare container has only its children drawn,
    // without a pass of its own.
    virtual bool HasOwnLook() const;
    // Raises the move handler with the element hovered so far, which the window drag uses.
    void MouseMove(int32_t MX, int32_t MY, TGUIObject*& GUIObj) override;
    void Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget) override;

    std::string FHeaderText;
    bool FHeaderVisible = false;
    bool Fframeless = false;
    uint8_t FAppearSound = 0;
    uint8_t skinNum = 0;
    bool highLight = false;
    bool noBG = false;
};

// Draws a drawn element: its own pass into the target, then its children. Nothing when hidden.
void RenderElement(TGUIObject& Element, platform::TGfxDevice* GameDevice,
                   platform::TGfxRenderTargetTexture* RenderTarget, const std::function<void()>& Draw);

} // namespace quorvane

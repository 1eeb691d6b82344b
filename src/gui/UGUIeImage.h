#pragma once

#include "gui/UGUI.h"
#include "platform/gfx/GfxTypes.h"

#include <string>

namespace quorvane {

class TGfxImage;

// One pattern of an image, drawn at a fixed size, tinted and turned.
class TGUIeImage : public TGUIObject {
public:
    // A fixed size of -1 keeps the pattern's size.
    struct tOptions {
        float x = 0;
        float y = 0;
        TGfxImage* image = nullptr;
        int32_t pattern = 0;
        std::string hint = "";
        bool flash = false;
        uint32_t renderColor = 0xFFFFFFFF;
        int32_t fixWidth = -1;
        int32_t fixHeight = -1;
        bool centered = false;
    };
    explicit TGUIeImage(const tOptions& options);

    TGfxImage* Image() const { return FImage; }
    void SetImage(TGfxImage* Value) { FImage = Value; }
    int32_t Pattern() const { return FPattern; }
    void SetPattern(int32_t Value) { FPattern = Value; }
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
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }

    virtual void RenderToTarget();
    void Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget) override;

    TGfxImage* FImage = nullptr;
    int32_t FPattern = 0;
    int32_t FPatternWidth = 0, FPatternHeight = 0;
    float FAngle = 0;
    bool centered = false;
    bool Animated = false;
    platform::TBlendingEffect blendingMode = platform::beNormal;
    int32_t fixWidth = 0, fixHeight = 0;
};

// An image that steps through its patterns every frame: 0 loop, 1 backwards loop,
// 2 ping-pong, 3 still; with a hover run it switches runs while the mouse is over it.
class TGUIeAnimatedImage : public TGUIeImage {
public:
    // The run starts at the pattern; a hover start of -1 gives no hover run.
    struct tOptions {
        float x = 0;
        float y = 0;
        TGfxImage* image = nullptr;
        int32_t pattern = 0;
        int32_t animCount = 0;
        float animSpeed = 0;
        uint8_t animPlayMode = 0;
        int32_t hooverStart = -1;
        std::string hint = "";
        bool flash = false;
        uint32_t renderColor = 0xFFFFFFFF;
        int32_t fixWidth = -1;
        int32_t fixHeight = -1;
        bool centered = false;
    };
    explicit TGUIeAnimatedImage(const tOptions& options);

    // One animation step.
    void Animate();
    void MouseMove(int32_t MX, int32_t MY, TGUIObject*& GUIObj) override;
    void Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget) override;

    bool animPingPongInc = true;
    int32_t animStart = 0;
    int32_t animCount = 1;
    float animSpeed = 0;
    float animPos = 0;
    int32_t animHooverStart = -1;
    uint8_t animPlayMode = 0;
    bool hoover = false;
};

} // namespace quorvane

#pragma once

#include "gui/UGUI.h"

#include <string>

namespace quorvane {

// A filled bar with its value text, optionally with the minimum left and the maximum right.
class TGUIeProgressbar : public TGUIObject {
public:
    struct tOptions {
        float x = 0;
        float y = 0;
        uint8_t skin = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t minValue = 0;
        int32_t maxValue = 100;
        int32_t currentValue = 0;
        bool showMinMax = false;
        std::string suffix = "";
        std::string text = "";
        uint8_t fontSize = 2;
    };
    explicit TGUIeProgressbar(const tOptions& options);

    // The filled width in pixels, held inside the bar.
    int32_t FilledWidth() const;
    virtual void RenderToTarget();
    void Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget) override;

    int32_t minValue = 0, maxValue = 0, currentValue = 0;
    uint8_t skinNum = 0;
    uint8_t fontSize = 2;
    bool showMinMax = false;
    std::string suffix;
    std::string outText;
};

} // namespace quorvane

#pragma once

#include "gui/UGUI.h"

#include <string>

namespace quorvane {

// A filled bar with its value text, optionally with the minimum left and the maximum right.
class TGUIeProgressbar : public TGUIObject {
public:
    TGUIeProgressbar(float setX, float setY, uint8_t setSkinNum, int32_t setWidth, int32_t setHeight,
                     int32_t setMinValue, int32_t setMaxValue, int32_t setCurrentValue, bool setShowMinMax = false,
                     std::string setSuffix = "", std::string setOutText = "", uint8_t setFontSize = 2);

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

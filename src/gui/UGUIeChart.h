#pragma once

#include "gui/UGUIeWindow.h"

#include <vector>

namespace quorvane {

// The framed drawing area of a chart with the line through its values.
class TGUIeChartWindow : public TGUIeWindow {
public:
    struct tOptions {
        float x = 0;
        float y = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t skin = 0;
        std::vector<int32_t> data = {};
    };
    explicit TGUIeChartWindow(const tOptions& options);

    // The y of a value's point: the range from the lowest (at most 0) to the highest value (at
    // least 0) fills the drawing area, so negative values stay inside it too.
    int32_t PointY(int32_t Value) const;
    void RenderToTarget() override;
    bool HasOwnLook() const override { return true; }

    std::vector<int32_t> chartData;
    int32_t maxData = 0;
    int32_t minData = 0;
    double divider = 1;
    int32_t chartSkin = 0;

private:
    void Scale();
};

// A line chart of a row of integers with a value label above each point; draws nothing itself.
class TGUIeChart : public TGUIeWindow {
public:
    // A font number above -1 is taken for the labels. A chart needs at least one value.
    struct tOptions {
        float x = 0;
        float y = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint8_t skin = 0;
        std::vector<int32_t> data = {};
        int32_t fontNum = -1;
    };
    explicit TGUIeChart(const tOptions& options);

    // Builds the chart window and the labels anew from chartData.
    void ResetData();

    std::vector<int32_t> chartData;
    TGUIeChartWindow* chartWindow = nullptr;
    int32_t chartSkin = 0;
};

} // namespace quorvane

/*
 * Draws a row of integers as a line inside a framed window and labels each column with its value.
 * TGUIeChart lays out the labels and hands a copy of its data to a TGUIeChartWindow, which scales
 * and draws the line. Both derive the columns from the same width and count, which keeps labels
 * and points in line. After a change to the outer chart's data ResetData has to run, since the
 * window draws from its own copy.
 */
#include "gui/UGUIeChart.h"

#include "core/rtl/MathUtils.h"
#include "gui/UGUIConst.h"
#include "gui/UGUIeLabel.h"
#include "platform/gfx/GfxCanvas.h"

#include <algorithm>

namespace quorvane {

TGUIeChartWindow::TGUIeChartWindow(const tOptions& options)
    : TGUIeWindow({.x = options.x,
                   .y = options.y,
                   .width = options.width,
                   .height = options.height,
                   .skin = static_cast<uint8_t>(options.skin)}),
      chartData(options.data), chartSkin(options.skin)
{
    Scale();
}

void TGUIeChartWindow::Scale()
{
    const int32_t area = Height() - 25;
    maxData = chartData.empty() ? 0 : std::max(0, *std::max_element(chartData.begin(), chartData.end()));
    minData = chartData.empty() ? 0 : std::min(0, *std::min_element(chartData.begin(), chartData.end()));
    // Zero is part of the range, so both ends meet just when the data is empty or all zeros; this
    // branch avoids a division by 0.
    if (maxData == minData) {
        // A row of zeros lies on the bottom of the area.
        maxData = area;
        minData = 0;
        divider = 1;
    } else {
        // Height 125 with the values 10 and -5 gives 100 / 15 pixels per unit. PointY then puts 10
        // at the top of the area and -5 at 67 + 33 = 100 pixels below it.
        divider = area / (static_cast<double>(maxData) - minData);
    }
}

int32_t TGUIeChartWindow::PointY(int32_t Value) const
{
    const int32_t y0 = static_cast<int32_t>(Round(Y() + 20));
    const int32_t base = static_cast<int32_t>(Round(maxData * divider));
    return y0 + base - static_cast<int32_t>(Round(divider * Value));
}

void TGUIeChartWindow::RenderToTarget()
{
    TGUIeWindow::RenderToTarget();
    // Scaled afresh for each draw, so a changed height or chartData takes effect at once.
    Scale();
    const int32_t n = static_cast<int32_t>(chartData.size());
    if (!FGameCanvas || n < 2)
        return;
    // Points stand in the middle of their columns: width 202 with two values puts them 50 and 151
    // pixels from X.
    const int32_t x0 = static_cast<int32_t>(Round((Width() - 2.0) / n / 2.0 + X()));
    const uint32_t color = SkinColor(chartSkin, 3);
    for (int32_t i = 0; i + 1 < n; ++i) {
        const float xa = static_cast<float>(x0 + Round(static_cast<double>(i) * Width() / n));
        const float xb = static_cast<float>(x0 + Round(static_cast<double>(i + 1) * Width() / n));
        FGameCanvas->Line({xa, static_cast<float>(PointY(chartData[i]))},
                          {xb, static_cast<float>(PointY(chartData[i + 1]))}, color, platform::beNormal);
    }
}

TGUIeChart::TGUIeChart(const tOptions& options)
    : TGUIeWindow({.x = options.x,
                   .y = options.y,
                   .width = options.width,
                   .height = options.height,
                   .frameless = true,
                   .noBackground = true}),
      chartData(options.data), chartSkin(options.skin)
{
    // Must come before ResetData, which builds the labels with FFontNum.
    if (options.fontNum > -1)
        FFontNum = options.fontNum;
    ResetData();
}

void TGUIeChart::ResetData()
{
    container->Clear();
    chartWindow = container->AddNew<TGUIeChartWindow>(
        {.x = X(), .y = Y() + 10, .width = Width(), .height = Height() - 10, .skin = chartSkin, .data = chartData});
    // Each value label sits inside the chart's frame over its point's column; a label that would
    // touch the one before it in its row goes down to the next row.
    const int32_t n = static_cast<int32_t>(chartData.size());
    std::vector<float> rowEnds;
    for (int32_t i = 0; i < n; ++i) {
        auto* label = container->AddNew<TGUIeLabel>({.x = X(),
                                                     .y = Y(),
                                                     .skin = static_cast<uint8_t>(chartSkin),
                                                     .text = std::to_string(chartData[i]),
                                                     .fontNum = FFontNum});
        const float width = static_cast<float>(label->Width());
        const float centre =
            static_cast<float>(Round((Width() - 2.0) / n / 2.0 + X() + static_cast<double>(i) * Width() / n));
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow; a label wider than the chart starts at the left margin.
        const float x = std::clamp(centre - width / 2, X() + 3, std::max(X() + 3, X() + Width() - 3 - width));
        size_t row = 0;
        // rowEnds holds the right edge of the last label in each row. Labels 30 wide at x 5, 25
        // and 45 go to rows 0, 1 and 0: 35 + 3 passes 25 but not 45.
        while (row < rowEnds.size() && rowEnds[row] + 3 > x)
            ++row;
        if (row == rowEnds.size())
            rowEnds.push_back(0);
        rowEnds[row] = x + width;
        label->SetX(x);
        label->SetY(Y() + 10 + 3 + static_cast<float>(row) * (static_cast<float>(label->Height()) + 1));
    }
}

} // namespace quorvane

// Every text colour of the skin table reads on the window fill of its skin: labels, headers and
// highlighted labels reach a contrast of 4.5:1 (the web accessibility ratio) against the fill,
// laid over the dark backdrop the interface is drawn on.

#include "gui/UGUIConst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quorvane {
namespace {

struct Rgb {
    double r, g, b;
};

Rgb Over(uint32_t argb, const Rgb& back)
{
    const double a = double(argb >> 24) / 255;
    auto mix = [&](int shift, double under) { return double((argb >> shift) & 0xFF) * a + under * (1 - a); };
    return {mix(16, back.r), mix(8, back.g), mix(0, back.b)};
}

double Luminance(const Rgb& c)
{
    auto lin = [](double v) {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(const Rgb& a, const Rgb& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(GuiSkinTable, ContrastMeasuresLikeTheAccessibilityRatio)
{
    EXPECT_NEAR(Contrast({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(Contrast({119, 119, 119}, {255, 255, 255}), 4.48, 0.01);
    // A half-transparent white over black is a mid grey.
    EXPECT_NEAR(Over(0x80FFFFFF, {0, 0, 0}).r, 128.0, 0.1);
}

TEST(GuiSkinTable, EveryTextColourReadsOnItsWindowFill)
{
    const Rgb backdrop{0x33, 0x33, 0x33};
    for (int skin = 0; skin < GUISkinCount; ++skin) {
        const Rgb panel = Over(SkinColor(skin, 1), backdrop);
        for (int column : {3, 4, 6, 7}) {
            const double ratio = Contrast(Over(SkinColor(skin, column), panel), panel);
            EXPECT_GE(ratio, 4.5) << "skin " << skin << " column " << column;
        }
    }
}

} // namespace
} // namespace quorvane

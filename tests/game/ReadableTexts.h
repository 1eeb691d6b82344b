#pragma once

// Whether the texts of a frame read on what is drawn behind them: every label's text colour
// against the commonest colour of the frame in its rectangle, by the accessibility contrast
// ratio that the skin table's test measures.

#include "gui/UGUI.h"
#include "gui/UGUIConst.h"
#include "gui/UGUIeLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorvane::fixtures {

// The accessibility contrast ratio of two opaque colours, as the skin table's test measures it.
inline double Contrast(uint32_t a, uint32_t b)
{
    const auto luminance = [](uint32_t c) {
        const auto lin = [](uint32_t v) {
            const double s = double(v & 0xFF) / 255;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c >> 16) + 0.7152 * lin(c >> 8) + 0.0722 * lin(c);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a text is drawn on: the commonest colour of the frame in its rectangle, found to 3 bits
// less per channel so that a gradient's neighbouring rows count together.
inline uint32_t Background(const std::vector<uint32_t>& frame, const TGUIObject& text)
{
    std::map<uint32_t, std::pair<int, uint32_t>> seen;
    const int left = int(text.X()) + text.OffsetX(), top = int(text.Y()) + text.OffsetY();
    for (int y = std::max(0, top); y < std::min(768, top + text.Height()); ++y)
        for (int x = std::max(0, left); x < std::min(1100, left + text.Width()); ++x) {
            const uint32_t pixel = frame[std::size_t(y) * 1100 + std::size_t(x)];
            auto& [count, first] = seen[pixel & 0xF8F8F8];
            first = count++ == 0 ? pixel : first;
        }
    const auto most = std::max_element(seen.begin(), seen.end(),
                                       [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    return most == seen.end() ? 0 : most->second.second;
}

// Every label shown in the list and below it reads on what the frame shows behind it: both ends
// of its text colour's gradient reach 4.5:1.
inline void ExpectReadable(const std::vector<uint32_t>& frame, const TGUIObjectList& list, const std::string& where)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TGUIObject* item = list.GetItem(i);
        if (!item->ObjectVisible())
            continue;
        const auto* label = dynamic_cast<const TGUIeLabel*>(item);
        if (label && label->OutText().find_first_not_of(' ') != std::string::npos) {
            const uint32_t back = Background(frame, *label);
            for (int32_t column : label->highlight ? std::array{6, 7} : std::array{3, 4})
                EXPECT_GE(Contrast(SkinColor(label->skinNum, column), back), 4.5)
                    << where << ": \"" << label->OutText() << "\" in skin " << int(label->skinNum) << " column "
                    << column << " on " << std::hex << back;
        }
        ExpectReadable(frame, *item->container, where);
    }
}

} // namespace quorvane::fixtures

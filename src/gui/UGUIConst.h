#pragma once

#include <array>
#include <cstdint>

namespace quorvane {

// The skin colour table: 22 rows of ten ARGB colours. Columns: 0 window frame and header line,
// 1 window fill, 2 highlighted fill, 3/4 text gradient (top, bottom), 5 button frame,
// 6/7 highlighted text gradient, 8 frame of a disabled window, 9 fill of a disabled window.
inline constexpr int32_t GUISkinCount = 22;
inline constexpr int32_t GUISkinColumns = 10;
// The skin number of elements that draw no skin.
inline constexpr uint8_t GUINoSkin = 255;

extern const std::array<std::array<uint32_t, GUISkinColumns>, GUISkinCount> GUISkinColors;

// A colour of the table; rows outside it read as opaque white.
uint32_t SkinColor(int32_t Skin, int32_t Column);

} // namespace quorvane

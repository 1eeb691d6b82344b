#pragma once

#include <cstdint>

namespace quorvane {

namespace platform {
class TGfxCanvas;
}

// The tint laid over the map by the time of day: inactive by day, white turning to night blue
// in the two evening hours from dusk + 18, night blue until dawn + 5 and fading out within that
// hour. The multiply blend scales each channel of the map by the tint's; the alpha rides along.
struct tDayNightTint {
    bool active = false;
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;

    bool operator==(const tDayNightTint&) const = default;
};

// The tint at that hour and minute for the month's dawn and dusk offsets.
tDayNightTint DayNightTintAt(int hour, int minute, int dawnOffset, int duskOffset);
// The packed colour the tint is drawn in: alpha A, red R, green G and blue B - 1 (a blue of 0
// borrows from green).
std::uint32_t DayNightTintColour(const tDayNightTint& tint);

// The tint drawn last, kept for the program's run.
extern tDayNightTint DayNightTint;

// Recomputes the tint from the game date and the month's offsets (at game speed 20 only when
// forced) and, when active, multiplies it over the host window's client area on the canvas the
// program draws with (nil: none, only the tint is kept).
void UpdateDayNightTint(bool force);
// The canvas the tint is drawn on, handed over by the program when it makes and frees it.
void SetDayNightCanvas(platform::TGfxCanvas* canvas);

} // namespace quorvane

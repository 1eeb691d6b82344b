/*
 * Turns the game's hour and minute into a tint and multiplies it over the whole display. Data runs
 * one way: the update reads the game date and the month's two offsets, works out the tint, keeps
 * it in the shared global, packs it into one colour and fills the display with it. The canvas is a
 * borrowed pointer that has to be set before anything is drawn; until then only the global
 * changes.
 */
#include "simulation/UTod.h"

#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "platform/gfx/GfxCanvas.h"
#include "simulation/UMissionData.h"

namespace quorvane {

tDayNightTint DayNightTint;

namespace {

platform::TGfxCanvas* TintCanvas = nullptr;

constexpr int kFastestSpeed = 20;

std::uint8_t Channel(std::int64_t value)
{
    return static_cast<std::uint8_t>(value);
}

std::int64_t Share(int span, int minute)
{
    return Round(static_cast<double>(span) * minute / 60.0);
}

} // namespace

tDayNightTint DayNightTintAt(int hour, int minute, int dawnOffset, int duskOffset)
{
    tDayNightTint t;
    t.active = true;
    // With a dusk offset of 0, 18:30 gives 225, 195, 195 and alpha 30; the formulas run towards
    // 195, 135, 135 and 60, where the next hour starts.
    if (hour == duskOffset + 18) {
        t.R = Channel(255 - minute);
        t.G = Channel(255 - 2 * minute);
        t.B = Channel(255 - 2 * minute);
        t.A = Channel(minute);
    } else if (hour == duskOffset + 19) {
        t.R = Channel(195 - Share(160, minute));
        t.G = Channel(135 - Share(25, minute));
        t.B = Channel(135 + Share(45, minute));
        t.A = 60;
    } else if (hour >= duskOffset + 20 || hour <= dawnOffset + 4) {
        t.R = 35;
        t.G = 110;
        t.B = 180;
        t.A = 60;
    } else if (hour == dawnOffset + 5) {
        t.R = Channel(35 + Share(220, minute));
        t.G = Channel(110 + Share(145, minute));
        t.B = Channel(180 + Share(75, minute));
        t.A = Channel(60 - minute);
    } else {
        t = tDayNightTint{};
    }
    return t;
}

std::uint32_t DayNightTintColour(const tDayNightTint& tint)
{
    const std::uint32_t alphaWhite = (std::uint32_t{tint.A} << 24) + 0xFFFFFFu;
    const std::uint32_t colour = 0xFF000000u + (std::uint32_t{tint.R} << 16) + (std::uint32_t{tint.G} << 8) + tint.B;
    // The unsigned sum wraps round to (A << 24) + RGB - 1: the night tint 35, 110, 180, 60 becomes
    // 0x3C236EB3.
    return alphaWhite + colour;
}

void UpdateDayNightTint(bool force)
{
    // An unforced call at the fastest speed skips only the recomputing; the kept tint is still
    // drawn below.
    if (force || GameState.gameSpeed != kFastestSpeed) {
        DayNightTint = tDayNightTint{};
        if (MissionData) {
            const TDateTime now = GameState.gameDate;
            const auto month = static_cast<std::size_t>(MonthOf(now) - 1);
            const tClimateProperties& climate = MissionData->properties.climateProperties;
            DayNightTint =
                DayNightTintAt(HourOf(now), MinuteOf(now), climate.dawnOffset[month], climate.duskOffset[month]);
        }
    }
    if (!DayNightTint.active || !TintCanvas)
        return;
    TintCanvas->FillRect(0.0f, 0.0f, static_cast<float>(DisplaySize.x), static_cast<float>(DisplaySize.y),
                         DayNightTintColour(DayNightTint), platform::beMultiply);
}

void SetDayNightCanvas(platform::TGfxCanvas* canvas)
{
    TintCanvas = canvas;
}

} // namespace quorvane

#pragma once

#include "simulation/WarningPopup.h"

#include <cstdint>
#include <optional>

namespace quorvane {

// Where and how the popup's icon is drawn in one frame.
struct TPopupDraw {
    int32_t Pattern;
    float X;
    float Y;
    float Size; // of the 128 x 128 icon, scaled
    uint8_t Alpha;
};

// Advances the popup by one frame over the queue in CounterDictionary: take the first key, fade
// in at the centre over 37 frames, hold 60 frames, then fly towards the HUD while fading out and
// leave the queue. Returns what to draw this frame, if anything.
std::optional<TPopupDraw> StepMedalPopup(int32_t screenWidth, int32_t screenHeight);

// RenderLayerMedalGot: one popup frame drawn with the icon "icon_gui_Warnings_128x128".
void DrawMedalPopup();

} // namespace quorvane

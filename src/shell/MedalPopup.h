#pragma once

#include <cstdint>
#include <optional>

namespace quorvane {

// State of the warning popup: the icon pattern shown (-1 none), its fade and its flight to the HUD.
extern int32_t PopupKey;
extern int32_t PopupAlpha;
extern float PopupScale;
extern int32_t PopupHoldFrames;
extern bool PopupFlying;
extern float PopupX;
extern float PopupY;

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

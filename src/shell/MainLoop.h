#pragma once

#include "core/UGameVariables.h"

namespace quorvane {

// One frame of the main loop: connect the graphics (the first frames raise the start-up's device
// events), run the due game ticks, draw the layers into their render targets and present.
void RunFrame();
// One game tick: the frame limit by game speed, then the moving world while the clock runs.
void ProcessGameTick();
// Inside the device's scene: the GUI layer over the screen.
void RenderFrame();

// The map's level targets over the screen: the ground, then the objects at the layer's alpha.
void DrawLevelLayers();
// Into the HUD target: the placement markers of the drag, road or building being placed, or
// the marker of the cell under the mouse.
void DrawHudOverlay();

// Frame limit for a game speed: 35 at speed 1, 45 at 10, 60 otherwise.
int FrameLimitForGameSpeed(int gameSpeed);

} // namespace quorvane

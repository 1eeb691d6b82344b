#pragma once

namespace quorvane {

// One frame of the main loop: connect the graphics (the first frames raise the start-up's device
// events), run the due game ticks, draw the layers into their render targets and present.
void RunFrame();
// One game tick: the frame limit by game speed, then the moving world while the clock runs.
void ProcessGameTick();
// Inside the device's scene: the GUI layer over the screen.
void RenderFrame();

// Frame limit for a game speed: 35 at speed 1, 45 at 10, 60 otherwise.
int FrameLimitForGameSpeed(int gameSpeed);

} // namespace quorvane

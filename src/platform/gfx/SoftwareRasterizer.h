#pragma once

namespace quorvane::platform {

// Threads of the software rasterizer that give the best frame for the CPU it takes (measured
// in docs/rendering.md).
inline constexpr int kSoftwareRasterizerThreads = 2;

// Before the GL driver loads: when the frames will be drawn in software (no GPU render node,
// or software asked for) and the user has not chosen a thread count, sets the rasterizer's to
// kSoftwareRasterizerThreads. Only the software rasterizer reads it.
void ChooseSoftwareRasterizerThreads();

} // namespace quorvane::platform

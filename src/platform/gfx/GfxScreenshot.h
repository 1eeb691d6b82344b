#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::platform {

// Writes A8R8G8B8 pixels (rows from the top) as an 8-bit RGBA PNG with every alpha forced to
// 255, so a frame looks as it did on the screen. The file is written beside its final name
// and renamed over it; false (and no file) on any failure or when the pixels do not fill Size.
bool SavePngScreenshot(const std::string& FileName, const std::vector<uint32_t>& Pixels, TPoint2i Size);

} // namespace quorvane::platform

/*
 * Turns a frame of ARGB pixels into an opaque PNG under a temporary name, then renames it, so a
 * failed write leaves an earlier file of the final name untouched.
 */
#include "platform/gfx/GfxScreenshot.h"

#include "platform/window/PngImage.h"

#include <filesystem>
#include <system_error>

namespace quorvane::platform {

bool SavePngScreenshot(const std::string& FileName, const std::vector<uint32_t>& Pixels, TPoint2i Size)
{
    // Both sides are widened before multiplying, so the product cannot overflow 32 bits.
    if (Size.x < 1 || Size.y < 1 || Pixels.size() != static_cast<size_t>(Size.x) * static_cast<size_t>(Size.y)) {
        return false;
    }
    TRgbaImage image(Size.x, Size.y);
    for (size_t i = 0; i < Pixels.size(); ++i) {
        uint8_t* p = image.Pixels.data() + i * 4;
        p[0] = RedOf(Pixels[i]);
        p[1] = GreenOf(Pixels[i]);
        p[2] = BlueOf(Pixels[i]);
        p[3] = 255;
    }
    const std::string temporary = FileName + ".tmp";
    std::error_code error;
    if (SavePngRgba(temporary, image)) {
        std::filesystem::rename(temporary, FileName, error);
        if (!error) {
            return true;
        }
    }
    // Reached when either the write or the rename failed.
    std::filesystem::remove(temporary, error);
    return false;
}

} // namespace quorvane::platform

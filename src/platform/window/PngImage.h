#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::platform {

// An 8-bit RGBA picture, rows top first, four bytes per pixel in the order R, G, B, A.
struct TRgbaImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Pixels;

    TRgbaImage() = default;
    TRgbaImage(int32_t width, int32_t height);
    uint8_t* Pixel(int32_t x, int32_t y) { return Pixels.data() + (static_cast<std::size_t>(y) * Width + x) * 4; }
    const uint8_t* Pixel(int32_t x, int32_t y) const
    {
        return Pixels.data() + (static_cast<std::size_t>(y) * Width + x) * 4;
    }
};

// Pictures larger than this on either side are refused before any pixel memory is taken.
inline constexpr int32_t MaxPngSide = 8192;

// Reads any PNG as 8-bit RGBA: palette, grey and 16-bit files are converted, and a file
// without an alpha channel reads as opaque. A missing, corrupt, truncated or oversized file
// gives no image and, when asked, the reason in `error`.
std::optional<TRgbaImage> LoadPngRgba(const std::filesystem::path& path, std::string* error = nullptr);
// Writes the picture as an RGBA PNG; false when the file cannot be written.
bool SavePngRgba(const std::filesystem::path& path, const TRgbaImage& image);

} // namespace quorvane::platform

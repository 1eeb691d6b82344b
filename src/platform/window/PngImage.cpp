/*
 * Reads and writes PNG files as 8-bit RGBA pixels through libpng's simplified API. Loading takes
 * the header first and the pixels only after the size has been checked; a file that cannot be read
 * gives an empty result and, if asked for, a message. Saving reports only success or failure.
 */
#include "platform/window/PngImage.h"

#include <cstdio>
#include <png.h>

namespace quorvane::platform {

// All pixels start as transparent black. The cast comes first so that the product is computed in
// size_t and not in int32_t.
TRgbaImage::TRgbaImage(int32_t width, int32_t height)
    : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height * 4, 0)
{
}

std::optional<TRgbaImage> LoadPngRgba(const std::filesystem::path& path, std::string* error)
{
    auto fail = [&](std::string reason) -> std::optional<TRgbaImage> {
        if (error)
            *error = path.string() + ": " + reason;
        return std::nullopt;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return fail("not a readable file");

    // The simplified reader reports every problem through its result instead of longjmp,
    // which must not cross C++ frames.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        const std::string message = image.message;
        png_image_free(&image);
        return fail("not a PNG picture (" + message + ")");
    }
    // Checked before the pixel buffer is allocated, so a header with a huge size costs no memory.
    // The state must be freed here because png_image_finish_read, which otherwise releases it, is
    // not reached.
    if (image.width == 0 || image.height == 0 || image.width > MaxPngSide || image.height > MaxPngSide) {
        png_image_free(&image);
        return fail("picture size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                    " out of range");
    }
    image.format = PNG_FORMAT_RGBA;
    TRgbaImage result(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
    if (!png_image_finish_read(&image, nullptr, result.Pixels.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        return fail("corrupt PNG picture (" + message + ")");
    }
    return result;
}

bool SavePngRgba(const std::filesystem::path& path, const TRgbaImage& image)
{
    // The writer takes Width * Height * 4 bytes from Pixels, so a shorter buffer would be read
    // past its end.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4)
        return false;
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.Width);
    info.height = static_cast<png_uint_32>(image.Height);
    info.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_file(&info, path.c_str(), 0, image.Pixels.data(), 0, nullptr) != 0;
    png_image_free(&info);
    if (!written) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    return written;
}

} // namespace quorvane::platform

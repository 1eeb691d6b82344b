#include "platform/gfx/GfxScreenshot.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quorvane::platform {

namespace {

bool WritePng(std::FILE* File, const std::vector<uint32_t>& Pixels, TPoint2i Size)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<size_t>(Size.x) * 4);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, File);
    png_set_IHDR(png, info, static_cast<png_uint_32>(Size.x), static_cast<png_uint_32>(Size.y), 8,
        PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < Size.y; ++y) {
        for (int32_t x = 0; x < Size.x; ++x) {
            const uint32_t c = Pixels[static_cast<size_t>(y) * static_cast<size_t>(Size.x) + static_cast<size_t>(x)];
            png_byte* p = &row[static_cast<size_t>(x) * 4];
            p[0] = RedOf(c);
            p[1] = GreenOf(c);
            p[2] = BlueOf(c);
            p[3] = 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool SavePngScreenshot(const std::string& FileName, const std::vector<uint32_t>& Pixels, TPoint2i Size)
{
    if (Size.x < 1 || Size.y < 1 ||
        Pixels.size() != static_cast<size_t>(Size.x) * static_cast<size_t>(Size.y)) {
        return false;
    }
    const std::string temporary = FileName + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = WritePng(file, Pixels, Size);
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (written && closed) {
        std::filesystem::rename(temporary, FileName, error);
        if (!error) {
            return true;
        }
    }
    std::filesystem::remove(temporary, error);
    return false;
}

} // namespace quorvane::platform

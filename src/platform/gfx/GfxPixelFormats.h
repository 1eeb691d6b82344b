#pragma once

#include <cstdint>

namespace quorvane::platform {

// Pixel formats of image records and textures. Each name gives the channels from the most
// significant bits down; the ordinals are stored in image records as one byte.
enum TGfxPixelFormat : uint8_t {
    apf_Unknown,
    apf_R8G8B8,
    apf_A8R8G8B8,
    apf_X8R8G8B8,
    apf_R5G6B5,
    apf_X1R5G5B5,
    apf_A1R5G5B5,
    apf_A4R4G4B4,
    apf_R3G3B2,
    apf_A8,
    apf_A8R3G3B2,
    apf_X4R4G4B4,
    apf_A2B10G10R10,
    apf_G16R16,
    apf_A2R10G10B10,
    apf_A16B16G16R16,
    apf_L8,
    apf_A8L8,
    apf_A4L4,
    apf_L16,
    apf_R16F,
    apf_G16R16F,
    apf_A16B16G16R16F,
    apf_R32F,
    apf_G32R32F,
    apf_A32B32G32R32F,
    apf_A8B8G8R8,
    apf_X8B8G8R8,
    apf_A5L3,
    apf_A2R2G2B2,
    apf_A5R9G9B9,
};

inline constexpr int PixelFormatCount = 31;

// True for the ordinals 0..30, so a byte read from a file can be checked before the cast.
bool IsPixelFormat(int32_t Value);

// Bits per pixel: 0 for apf_Unknown and for values outside the list.
int32_t PixelFormatBits(TGfxPixelFormat Format);

// Bytes of a packed row of Width pixels: (bits per pixel x Width) / 8.
int64_t PixelRowBytes(TGfxPixelFormat Format, int32_t Width);

// Row conversion to and from 32-bit A8R8G8B8 (one uint32_t per pixel, alpha in the top byte).
// Channels a format lacks read as opaque alpha, black colour (a format of alpha alone reads as
// white with that alpha, so it tints with the vertex colours); luminance is taken with the
// weights 0.299, 0.587, 0.114. apf_Unknown reads as transparent black and writes nothing.
void ConvertRowToArgb(const void* Source, uint32_t* Dest, TGfxPixelFormat Format, int32_t Count);
void ConvertRowFromArgb(const uint32_t* Source, void* Dest, TGfxPixelFormat Format, int32_t Count);

} // namespace quorvane::platform

#pragma once

// A connected null device made through the factory, so images can make textures, and a
// builder of image records byte by byte.

#include "core/GfxImages.h"
#include "core/rtl/Streams.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::fixtures {

struct NullGraphics {
    std::unique_ptr<platform::TGfxDevice> device;
    std::unique_ptr<platform::TGfxCanvas> canvas;

    NullGraphics()
    {
        platform::Factory().UseProvider(platform::TGfxProviderKind::Null);
        device = platform::Factory().CreateDevice();
        device->AddSwapChain(nullptr, {320, 200});
        device->Connect();
        canvas = platform::Factory().CreateCanvas();
    }
    platform::TNullDevice& Null() { return static_cast<platform::TNullDevice&>(*device); }
};

struct RawImage {
    uint8_t format = 2; // A8R8G8B8
    uint16_t patternWidth = 64, patternHeight = 32;
    int32_t patternCount = 1;
    uint16_t visibleWidth = 64, visibleHeight = 32;
    uint16_t textureWidth = 64, textureHeight = 32, textureCount = 1;
    int bytesPerPixel = 4;
    int64_t pixelBytesOverride = -1; // pixel bytes to append (default: exactly what fits)

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        auto put = [&out](uint64_t v, int n) {
            for (int i = 0; i < n; ++i)
                out.push_back(uint8_t(v >> (8 * i)));
        };
        put(format, 1);
        put(patternWidth, 2);
        put(patternHeight, 2);
        put(uint32_t(patternCount), 4);
        put(visibleWidth, 2);
        put(visibleHeight, 2);
        put(textureWidth, 2);
        put(textureHeight, 2);
        put(textureCount, 2);
        const int64_t pixels = pixelBytesOverride >= 0
            ? pixelBytesOverride
            : int64_t(textureWidth) * textureHeight * textureCount * bytesPerPixel;
        for (int64_t i = 0; i < pixels; ++i)
            out.push_back(uint8_t(i * 7 + 1));
        return out;
    }
};

// Adds to the list an image of 256 x 256 textures cut into patterns of the given size,
// numbered row by row, and drawn at the visible size.
inline TGfxImage* AddPatternImage(TGfxImages& Images, const std::string& Name, uint16_t PatternWidth,
    uint16_t PatternHeight, uint16_t VisibleWidth, uint16_t VisibleHeight, int32_t PatternCount = 8)
{
    RawImage raw;
    raw.patternWidth = PatternWidth;
    raw.patternHeight = PatternHeight;
    raw.visibleWidth = VisibleWidth;
    raw.visibleHeight = VisibleHeight;
    raw.patternCount = PatternCount;
    raw.textureWidth = 256;
    raw.textureHeight = 256;
    auto* image = new TGfxImage;
    image->SetName(Name);
    TMemoryStream stream(raw.Bytes());
    EXPECT_TRUE(image->LoadFromStream(stream));
    Images.Include(image);
    return image;
}

} // namespace quorvane::fixtures

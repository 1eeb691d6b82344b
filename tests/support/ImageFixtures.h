#pragma once

// A connected null device made through the factory, so images can make textures, and a
// builder of image records.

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

// An image record: a header (by default one 64 x 32 A8R8G8B8 texture holding one pattern)
// and as many pixel bytes as it asks for.
struct RawImage : TImageRecordHeader {
    int bytesPerPixel = 4;
    int64_t pixelBytesOverride = -1; // pixel bytes to append (default: exactly what fits)

    RawImage()
    {
        format = 2; // A8R8G8B8
        patternWidth = visibleWidth = textureWidth = 64;
        patternHeight = visibleHeight = textureHeight = 32;
        patternCount = 1;
        textureCount = 1;
    }

    std::vector<uint8_t> Bytes() const
    {
        TMemoryStream out;
        WriteRecord(out, static_cast<const TImageRecordHeader&>(*this));
        const int64_t pixels = pixelBytesOverride >= 0
                                   ? pixelBytesOverride
                                   : int64_t(textureWidth) * textureHeight * textureCount * bytesPerPixel;
        for (int64_t i = 0; i < pixels; ++i)
            out.WriteUInt8(uint8_t(i * 7 + 1));
        return out.TakeBytes();
    }
};

// Adds to the list an image of 256 x 256 textures cut into patterns of the given size,
// numbered row by row, and drawn at the visible size.
inline TGfxImage* AddPatternImage(TGfxImages& Images, const std::string& Name, uint16_t PatternWidth,
                                  uint16_t PatternHeight, uint16_t VisibleWidth, uint16_t VisibleHeight,
                                  int32_t PatternCount = 8)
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

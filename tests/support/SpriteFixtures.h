#pragma once

// A null device with a canvas, an image list and an engine that takes its images from the list
// and draws on the canvas, so a test sees the quads a frame draws.

#include "core/GfxImages.h"
#include "core/GfxSprite.h"
#include "core/rtl/Streams.h"
#include "support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::fixtures {

class SpriteScene {
public:
    SpriteScene()
    {
        Engine.SetCanvas(Graphics.canvas.get());
        Engine.SetImages(&Images);
    }

    platform::TNullDevice& Device() { return Graphics.Null(); }

    // Adds an image of 256 x 256 textures cut into patterns of the given size, numbered row by
    // row, and drawn at the visible size.
    TGfxImage* AddImage(const std::string& Name, uint16_t PatternWidth, uint16_t PatternHeight,
        uint16_t VisibleWidth, uint16_t VisibleHeight, int32_t PatternCount = 8)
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

    // Draws one frame of the engine and gives the quads it drew.
    const std::vector<platform::TGfxQuadRecord>& DrawFrame()
    {
        Device().ClearQuads();
        EXPECT_TRUE(Device().Render(0xFF000000, [this] { Engine.Draw(); }));
        return Device().Quads();
    }

    NullGraphics Graphics;
    TGfxImages Images;
    TSpriteEngine Engine;
};

} // namespace quorvane::fixtures

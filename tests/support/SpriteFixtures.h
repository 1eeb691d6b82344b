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

    TGfxImage* AddImage(const std::string& Name, uint16_t PatternWidth, uint16_t PatternHeight, uint16_t VisibleWidth,
                        uint16_t VisibleHeight, int32_t PatternCount = 8)
    {
        return AddPatternImage(Images, Name, PatternWidth, PatternHeight, VisibleWidth, VisibleHeight, PatternCount);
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

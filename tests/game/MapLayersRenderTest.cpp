/*
 * Draws a small map with OpenGL into an off-screen texture and checks the colours of single pixels
 * in it. The fixture builds the surface, the device, two images made in memory and a world of
 * ground cells; a draw then aims the camera, renders the level and reads the texture back for the
 * test to sample. The canvas, images, mission data and zoom are program globals, so setup and
 * teardown must stay paired and in order.
 */
#include "shell/MapWorld.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "shell/MainLoop.h"
#include "shell/UMain.h"
#include "simulation/UEffects.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using namespace platform;

// A 64 x 32 ground diamond in one colour, transparent around it, as an image record.
std::vector<uint8_t> DiamondImage(uint32_t colour)
{
    std::vector<uint8_t> out;
    // Appends the low n bytes of v, lowest first, so put(64, 2) writes 0x40 then 0x00. The record
    // carries no tags: the order and width of the calls below are the format.
    const auto put = [&out](uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    put(2, 1);                         // A8R8G8B8
    put(64, 2), put(32, 2), put(1, 4); // pattern size and count
    put(64, 2), put(32, 2);            // visible size
    put(64, 2), put(32, 2), put(1, 2); // texture size and count
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Distances run from the image's middle at (31.5, 15.5). Row 0 is 15.5 / 16 = 0.96875
            // away, which leaves room for x 31 and 32 only; row 15 fills x 1 to 62.
            const bool inside = std::abs(x - 31.5) / 32.0 + std::abs(y - 15.5) / 16.0 <= 1.0;
            put(inside ? colour : 0u, 4);
        }
    }
    return out;
}

// A 40 x 40 map of green cells with one red cell, drawn by OpenGL without a display.
class MapLayersRender : public ::testing::Test {
protected:
    static constexpr TPoint2i kScreen{320, 240};
    static constexpr int32_t kMarkedX = 20;
    static constexpr int32_t kMarkedY = 20;

    void SetUp() override
    {
        std::string error;
        Surface = TEglSurface::Create(kScreen, &error);
        ASSERT_NE(Surface, nullptr) << error;
        Factory().UseProvider(TGfxProviderKind::OpenGL);
        Device = Factory().CreateDevice();
        Device->AddSwapChain(Surface.get(), kScreen);
        ASSERT_TRUE(Device->Connect());
        // The previous canvas waits here until TearDown puts it back.
        savedCanvas = std::move(GameCanvas);
        GameCanvas = Factory().CreateCanvas();
        GameImages = std::make_unique<TGfxImages>();
        for (const auto& [name, colour] : {std::pair{"green", 0xFF20A020u}, {"red", 0xFFE01010u}}) {
            auto* image = new TGfxImage;
            image->SetName(name);
            TMemoryStream stream(DiamondImage(colour));
            ASSERT_TRUE(image->LoadFromStream(stream));
            GameImages->Include(image);
        }
        DisplaySize = kScreen;
        CreateMapWorld(Device.get(), GameImages.get(), GameCanvas.get(), 40, 40);
        for (int32_t x = 0; x < 40; ++x) {
            for (int32_t y = 0; y < 40; ++y) {
                auto* cell = TSprite::AddNew<TGround>(MissionData->SpriteEngineOfLevel[0].get(), true);
                // The names must match those given to the images above. With a single red cell, a
                // view that is off by a whole cell shows another colour at the sampled point.
                cell->SetImageName(x == kMarkedX && y == kMarkedY ? "red" : "green");
                cell->baseProperties.mapPos = {x, y, 0};
                cell->AddObjectToMap(true, true);
            }
        }
        Targets = std::make_unique<TGfxRenderTargets>(Device.get());
        // DrawAt asks for texture 0, so the first target must get that index.
        ASSERT_EQ(Targets->Add(1, kScreen.x, kScreen.y), 0);
    }

    void TearDown() override
    {
        // The world was created from raw pointers to the device, images and canvas, so it goes
        // before them.
        ReleaseMapWorld();
        GameImages.reset();
        GameCanvas = std::move(savedCanvas);
        MapZoom = 1.0;
        Targets.reset();
        // TearDown also runs when an assertion stopped SetUp before the device was made.
        if (Device)
            Device->Disconnect();
        Device.reset();
        Surface.reset();
        Factory().UseProvider(TGfxProviderKind::None);
    }

    // The level drawn at the zoom with the marked cell's centre at the screen point.
    std::vector<uint32_t> DrawAt(double zoom, TPoint2i centre)
    {
        SetZoom(zoom);
        const double worldX = MapToScreenX(kMarkedX, kMarkedY) + 32;
        const double worldY = MapToScreenY(kMarkedX, kMarkedY) + 16;
        // The camera is the world point at the screen's top left. A screen distance covers
        // distance / zoom in the world: at zoom 0.5 the centre (150, 110) lies 300 right of and
        // 220 below the camera.
        SetCameraPosition(static_cast<float>(worldX - centre.x / zoom), static_cast<float>(worldY - centre.y / zoom));
        MissionData->RenderLevel();
        EXPECT_FALSE(MissionData->forceRefresh);
        // The clear colour is opaque black, which is neither Red nor Green, so an undrawn spot
        // fails the test.
        EXPECT_TRUE(Device->RenderTo(0xFF000000, true, Targets->GetTexture(0), [] { DrawLevelLayers(); }));
        std::vector<uint32_t> pixels;
        TPoint2i size;
        EXPECT_TRUE(Device->ReadPixels(Targets->GetTexture(0), pixels, size));
        // At uses this width as its row length.
        EXPECT_EQ(size.x, kScreen.x);
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y)
    {
        return pixels[static_cast<size_t>(y) * kScreen.x + static_cast<size_t>(x)];
    }
    // The limits leave room around the image colours: red is drawn with 224 red and 16 green,
    // green with 32 red and 160 green.
    static bool Red(uint32_t p) { return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 60; }
    static bool Green(uint32_t p) { return ((p >> 8) & 0xFF) > 120 && ((p >> 16) & 0xFF) < 60; }

    std::unique_ptr<TEglSurface> Surface; // outlives the device and every texture made on it
    std::unique_ptr<TGfxDevice> Device;
    std::unique_ptr<TGfxRenderTargets> Targets; // the screen the level is drawn onto
    std::unique_ptr<TGfxCanvas> savedCanvas;
};

TEST_F(MapLayersRender, TheMarkedCellShowsAtItsScreenCentreAtEitherZoom)
{
    for (const double zoom : {1.0, 0.5}) {
        const TPoint2i centre{150, 110};
        const std::vector<uint32_t> pixels = DrawAt(zoom, centre);
        EXPECT_TRUE(Red(At(pixels, centre.x, centre.y))) << zoom << " " << std::hex << At(pixels, centre.x, centre.y);
        // The neighbours one cell to the right and one below are plain ground.
        const auto cellStep = static_cast<int32_t>(64 * zoom);
        // The samples are (214, 110) and (150, 142) at zoom 1.0, and (182, 110) and (150, 126) at
        // zoom 0.5.
        EXPECT_TRUE(Green(At(pixels, centre.x + cellStep, centre.y))) << zoom;
        EXPECT_TRUE(Green(At(pixels, centre.x, centre.y + cellStep / 2))) << zoom;
    }
}

} // namespace
} // namespace quorvane

#include "platform/gfx/EglSurface.h"
#include "platform/gfx/GLDevice.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "platform/gfx/GfxScreenshot.h"
#include "support/TempFolder.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace quorvane::platform;

namespace {

// The OpenGL device on a context without a display, with one 64 x 32 render target.
class GfxOpenGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        Surface = TEglSurface::Create({64, 32}, &error);
        ASSERT_NE(Surface, nullptr) << error;
        Device.AddSwapChain(Surface.get(), {64, 32});
        ASSERT_TRUE(Device.Connect());
        Canvas = std::make_unique<TGfxCanvas>(&Device);
        Targets = std::make_unique<TGfxRenderTargets>(&Device);
        ASSERT_EQ(Targets->Add(1, 64, 32), 0);
        Target = Targets->GetTexture(0);
    }

    void TearDown() override
    {
        Targets.reset();
        Canvas.reset();
        Device.Disconnect();
    }

    std::vector<uint32_t> Draw(uint32_t Background, const std::function<void()>& Handler)
    {
        EXPECT_TRUE(Device.RenderTo(Background, true, Target, Handler));
        std::vector<uint32_t> pixels;
        TPoint2i size;
        EXPECT_TRUE(Device.ReadPixels(Target, pixels, size));
        return pixels;
    }

    std::unique_ptr<TGfxLockableTexture> MakeTexture(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels)
    {
        auto texture = Device.CreateLockableTexture();
        texture->SetSize(Width, Height);
        EXPECT_TRUE(texture->Initialize());
        void* bits = nullptr;
        int32_t pitch = 0;
        EXPECT_TRUE(texture->Lock(bits, pitch));
        for (int32_t y = 0; y < Height; ++y) {
            std::copy_n(Pixels.begin() + y * Width, Width,
                        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch));
        }
        texture->Unlock();
        return texture;
    }

    std::unique_ptr<TEglSurface> Surface;
    TGLDevice Device;
    std::unique_ptr<TGfxCanvas> Canvas;
    std::unique_ptr<TGfxRenderTargets> Targets;
    TGfxRenderTargetTexture* Target = nullptr;
};

void ExpectNear(uint32_t Actual, uint32_t Expected, const std::string& What)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((Actual >> shift) & 0xFF);
        const int e = static_cast<int>((Expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1) {
            ADD_FAILURE() << What << std::hex << ": got " << Actual << ", expected " << Expected;
            return;
        }
    }
}

} // namespace

// Each effect's factors for source s and destination d, per colour channel (0..1); alpha
// adds up and saturates.
TEST_F(GfxOpenGL, BlendingEffectsOverAKnownBackground)
{
    const uint32_t background = 0x804080C0;
    const uint32_t source = 0x80C06020;
    using Blend = std::function<double(double s, double sa, double d)>;
    struct Case {
        TBlendingEffect Effect;
        Blend F;
    };
    const Case cases[] = {
        {beNormal, [](double s, double sa, double d) { return s * sa + d * (1 - sa); }},
        {beUnknown, [](double s, double sa, double d) { return s * sa + d * (1 - sa); }},
        {beShadow, [](double, double sa, double d) { return d * (1 - sa); }},
        {beAdd, [](double s, double sa, double d) { return s * sa + d; }},
        {beMultiply, [](double s, double, double d) { return d * s; }},
        {beInvMultiply, [](double s, double, double d) { return d * (1 - s); }},
        {beSrcColor, [](double s, double, double d) { return s * s + d * (1 - s); }},
        {beSrcColorAdd, [](double s, double, double d) { return s * s + d; }},
    };
    for (const Case& c : cases) {
        const auto pixels = Draw(background, [&] { Canvas->FillRect(0, 0, 64, 32, source, c.Effect); });
        const double sa = AlphaOf(source) / 255.0;
        const auto channel = [&](int shift) {
            const double s = ((source >> shift) & 0xFF) / 255.0;
            const double d = ((background >> shift) & 0xFF) / 255.0;
            const double v = std::min(1.0, std::max(0.0, c.F(s, sa, d)));
            return static_cast<uint32_t>(v * 255.0 + 0.5) << shift;
        };
        const uint32_t alpha = std::min<uint32_t>(255u, AlphaOf(source) + AlphaOf(background));
        const uint32_t expected = (alpha << 24) | channel(16) | channel(8) | channel(0);
        ExpectNear(pixels[0], expected, "effect " + std::to_string(c.Effect));
        ExpectNear(pixels[64 * 32 - 1], expected, "effect " + std::to_string(c.Effect) + " last pixel");
    }
}

TEST_F(GfxOpenGL, VertexColoursMultiplyTextureColourAndAlpha)
{
    auto texture = MakeTexture(1, 1, {0xFFC86432});
    Canvas->UseTexture(texture.get(), QuadBounds(0, 0, 1, 1));
    auto pixels = Draw(0xFF000000, [&] { Canvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4(0xFF80FF00)); });
    ExpectNear(pixels[5], 0xFF646400, "colour");

    // Half the vertex alpha over black: half the texel colour.
    pixels = Draw(0xFF000000, [&] { Canvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4(0x80FFFFFF)); });
    ExpectNear(pixels[5], 0xFF643219, "alpha");

    // Each corner's colour: left half red, right half green on a horizontal gradient.
    pixels = Draw(0xFF000000, [&] {
        Canvas->UseTexture(nullptr, {});
        Canvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4(0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000));
    });
    EXPECT_GT(RedOf(pixels[0]), 250);
    EXPECT_GT(GreenOf(pixels[63]), 250);
}

TEST_F(GfxOpenGL, PixelsOfAlphaZeroAreDropped)
{
    auto texture = MakeTexture(2, 1, {0x00FFFFFF, 0xFFFFFFFF});
    for (const TBlendingEffect effect : {beSrcColorAdd, beInvMultiply, beSrcColor}) {
        const auto pixels = Draw(0x80306090, [&] {
            Canvas->UseTexture(texture.get(), QuadBounds(0, 0, 0.25f, 1));
            Canvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4(0xFFFFFFFF), effect);
            Canvas->FillRect(0, 0, 64, 32, 0x00FFFFFF, effect);
        });
        ExpectNear(pixels[100], 0x80306090, "effect " + std::to_string(effect));
    }
}

// A quad no pixel of which can end with alpha 0 goes without the drop, and gives the pixels it
// gives through a white texture with an alpha channel, which keeps the drop: the night's tint and
// the other flat fills of the effects, over a background of many colours, down to alpha 1 (and a
// fill of alpha 0, which is dropped either way).
TEST_F(GfxOpenGL, QuadsWithoutAlphaZeroGiveThePixelsOfTheDrop)
{
    std::vector<uint32_t> backgroundPixels;
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            backgroundPixels.push_back(MakeArgb(static_cast<uint32_t>(x * 4 + y), static_cast<uint32_t>(x * 3),
                                                static_cast<uint32_t>(y * 8), static_cast<uint32_t>(255 - x * 2)));
        }
    }
    auto background = MakeTexture(64, 32, backgroundPixels);
    auto white = MakeTexture(64, 32, std::vector<uint32_t>(64 * 32, 0xFFFFFFFF));
    const auto over = [&](const std::function<void()>& Quad) {
        return Draw(0, [&] {
            Canvas->UseTexture(background.get(), QuadBounds(0, 0, 1, 1));
            Canvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4(0xFFFFFFFF), beNormal);
            Quad();
        });
    };
    for (const TBlendingEffect effect : {beMultiply, beInvMultiply, beSrcColor, beSrcColorAdd}) {
        for (const uint32_t colour : {0xFF5A6E96u, 0x80C06020u, 0x01FFFFFFu, 0x00FFFFFFu}) {
            const auto flat = over([&] { Canvas->FillRect(0, 0, 64, 32, colour, effect); });
            const auto dropped = over([&] {
                Canvas->UseTexture(white.get(), QuadBounds(0, 0, 1, 1));
                Canvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4(colour), effect);
            });
            EXPECT_EQ(flat, dropped) << "effect " << static_cast<int>(effect) << ", colour " << std::hex << colour;
        }
    }
}

TEST_F(GfxOpenGL, LinearFilteringWithClampedEdges)
{
    auto texture = MakeTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
    const auto pixels = Draw(0xFF000000, [&] {
        Canvas->UseTexture(texture.get(), QuadBounds(0, 0, 1, 1));
        Canvas->TexMap(QuadBounds(0, 0, 4, 1), Colors4(0xFFFFFFFF));
    });
    const int expected[] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) {
        EXPECT_NEAR(RedOf(pixels[x]), expected[x], 1) << x;
    }
}

// The pixels live on the GPU between locks: a fresh texture locks blank, a later lock holds
// what was uploaded, and changes made then are what gets drawn.
TEST_F(GfxOpenGL, LocksStartBlankAndThenFromTheUploadedPixels)
{
    auto texture = Device.CreateLockableTexture();
    texture->SetSize(4, 2);
    ASSERT_TRUE(texture->Initialize());
    void* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(texture->Lock(bits, pitch));
    EXPECT_FALSE(texture->Lock(bits, pitch)); // one lock at a time
    auto* pixels = static_cast<uint32_t*>(bits);
    EXPECT_TRUE(std::all_of(pixels, pixels + 8, [](uint32_t p) { return p == 0; }));
    std::fill(pixels, pixels + 8, 0xFF102030u);
    texture->Unlock();

    ASSERT_TRUE(texture->Lock(bits, pitch));
    pixels = static_cast<uint32_t*>(bits);
    EXPECT_TRUE(std::all_of(pixels, pixels + 8, [](uint32_t p) { return p == 0xFF102030u; }));
    std::fill(pixels, pixels + 8, 0xFFFF0000u);
    texture->Unlock();
    const auto drawn = Draw(0xFF000000, [&] {
        Canvas->UseTexture(texture.get(), QuadBounds(0, 0, 0.25f, 0.5f));
        Canvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4(0xFFFFFFFF));
    });
    ExpectNear(drawn[100], 0xFFFF0000u, "changed pixels");
}

// Row 0 of a render target is the top of its picture, and the target drawn on the screen keeps
// its top at the top.
TEST_F(GfxOpenGL, RenderTargetRowsRunFromTheTop)
{
    auto pixels = Draw(0xFF000000, [&] { Canvas->FillRect(0, 0, 64, 1, 0xFFFF0000); });
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[64 * 31], 0xFF000000u);

    Device.SetCaptureFrames(true);
    ASSERT_TRUE(Device.Render(0xFF0000FF, [&] {
        Canvas->UseTexture(Target, QuadBounds(0, 0, 1, 1));
        Canvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4(0xFFFFFFFF));
    }));
    TPoint2i size;
    ASSERT_TRUE(Device.ReadPixels(nullptr, pixels, size));
    ASSERT_EQ(size.x, 64);
    ASSERT_EQ(size.y, 32);
    EXPECT_EQ(pixels[3], 0xFFFF0000u);
    EXPECT_EQ(pixels[64 * 31 + 3], 0xFF000000u);

    // An X8R8G8B8 target reads as opaque when drawn, whatever alpha it holds.
    ASSERT_EQ(Targets->Add(1, 8, 8, apf_X8R8G8B8), 1);
    ASSERT_TRUE(Device.RenderTo(0x0000FF00, true, Targets->GetTexture(1), nullptr));
    pixels = Draw(0xFF000000, [&] {
        Canvas->UseTexture(Targets->GetTexture(1), QuadBounds(0, 0, 1, 1));
        Canvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4(0xFFFFFFFF));
    });
    ExpectNear(pixels[0], 0xFF00FF00, "opaque target");
}

TEST_F(GfxOpenGL, QuadsAreBatched)
{
    auto a = MakeTexture(1, 1, {0xFFFFFFFF});
    auto b = MakeTexture(1, 1, {0xFF000000});
    const int64_t before = Device.DrawCalls();
    Draw(0, [&] {
        Canvas->UseTexture(a.get(), QuadBounds(0, 0, 1, 1));
        for (int i = 0; i < 3000; ++i) {
            Canvas->TexMap(QuadBounds(static_cast<float>(i % 64), 0, 1, 1), Colors4(0xFFFFFFFF));
        }
    });
    EXPECT_EQ(Device.DrawCalls() - before, 1);

    // A batch ends where the texture or the effect changes, and when the buffer is full.
    const int64_t middle = Device.DrawCalls();
    Draw(0, [&] {
        Canvas->UseTexture(a.get(), QuadBounds(0, 0, 1, 1));
        Canvas->TexMap(QuadBounds(0, 0, 1, 1), Colors4(0xFFFFFFFF));
        Canvas->TexMap(QuadBounds(0, 0, 1, 1), Colors4(0xFFFFFFFF), beAdd);
        Canvas->UseTexture(b.get(), QuadBounds(0, 0, 1, 1));
        for (int i = 0; i < 5000; ++i) {
            Canvas->TexMap(QuadBounds(0, 0, 1, 1), Colors4(0xFFFFFFFF), beAdd);
        }
    });
    EXPECT_EQ(Device.DrawCalls() - middle, 4);
}

TEST_F(GfxOpenGL, ScreenshotForcesOpaqueAlpha)
{
    const auto pixels = Draw(0x00000000, [&] { Canvas->FillRect(0, 0, 64, 16, 0x80FF0000, beAdd); });
    const quorvane::fixtures::TempFolder folder("shot");
    const auto file = folder.path / "shot.png";
    ASSERT_TRUE(SavePngScreenshot(file.string(), pixels, {64, 32}));
    EXPECT_FALSE(SavePngScreenshot(file.string() + "x", pixels, {64, 31}));
    EXPECT_FALSE(std::filesystem::exists(file.string() + "x"));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 32u);
    EXPECT_NEAR(rgba[0], 128, 1);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[(64 * 31) * 4], 0);
    EXPECT_EQ(rgba[(64 * 31) * 4 + 3], 255);
}

// A layer drawn into a render target and then over a picture, frame after frame, gives the
// same pixels as the layer's own read-back pixels drawn as a plain texture: the device's
// shortcuts for render targets (clears and draws only where the layer was drawn, a flat fill
// turned into a clear, a clear left out under an opaque cover) change nothing.
TEST_F(GfxOpenGL, RenderTargetShortcutsKeepThePicture)
{
    constexpr int32_t w = 160;
    constexpr int32_t h = 96;
    ASSERT_EQ(Targets->Add(1, w, h), 1);
    ASSERT_EQ(Targets->Add(2, w, h, apf_X8R8G8B8), 2);
    TGfxRenderTargetTexture* layer = Targets->GetTexture(1);
    TGfxRenderTargetTexture* screen = Targets->GetTexture(2);
    TGfxRenderTargetTexture* reference = Targets->GetTexture(3);
    // A sprite whose alpha runs from clear to opaque, so that blending twice would show.
    std::vector<uint32_t> spritePixels;
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 24; ++x) {
            spritePixels.push_back(MakeArgb(static_cast<uint32_t>(x * 11), 200, static_cast<uint32_t>(y * 12), 90));
        }
    }
    auto sprite = MakeTexture(24, 20, spritePixels);
    const auto read = [&](TGfxRenderTargetTexture* target) {
        std::vector<uint32_t> pixels;
        TPoint2i size;
        EXPECT_TRUE(Device.ReadPixels(target, pixels, size));
        return pixels;
    };
    const auto drawOver = [&](TGfxRenderTargetTexture* onto, const TGfxTexture* texture) {
        ASSERT_TRUE(Device.RenderTo(0xFF000000, true, onto, [&] {
            Canvas->FillRect(0, 0, w, h, 0xFF3080C0);
            Canvas->UseTexture(texture, QuadBounds(0, 0, 1, 1));
            Canvas->TexMap(QuadBounds(0, 0, w, h), Colors4(0xFFFFFFFF));
            Canvas->TexMap(QuadBounds(0, 0, w, h), Colors4(0x80FFFFFF), beAdd);
        }));
    };
    const struct {
        float X, Y;
        uint32_t Fill; // a full fill first, or 0
    } frames[] = {{30, 28, 0}, {100, 60, 0}, {5, 3, 0x99000000}, {131, 70, 0}, {62, 30, 0xFF204060}};
    for (const auto& frame : frames) {
        ASSERT_TRUE(Device.RenderTo(0, true, layer, [&] {
            if (frame.Fill) {
                Canvas->FillRect(0, 0, w, h, frame.Fill);
            }
            Canvas->UseTexture(sprite.get(), QuadBounds(0, 0, 1, 1));
            Canvas->TexMap(QuadBounds(frame.X, frame.Y, 24, 20), Colors4(0xFFFFFFFF));
            Canvas->TexMap(QuadBounds(frame.X + 17.5f, frame.Y - 9.25f, 24, 20), Colors4(0xC0FFFFFF));
        }));
        drawOver(screen, layer);
        auto copy = MakeTexture(w, h, read(layer));
        drawOver(reference, copy.get());
        const auto shortcut = read(screen);
        const auto plain = read(reference);
        int32_t differing = 0;
        for (size_t i = 0; i < shortcut.size(); ++i) {
            differing += (shortcut[i] & 0xFFFFFF) != (plain[i] & 0xFFFFFF);
        }
        EXPECT_EQ(differing, 0) << "sprite at " << frame.X << ", " << frame.Y;
    }
}

// A sprite mostly of alpha 0 is drawn only where its squares hold something, and only those
// pixels of its render target count as drawn: the sprite's pixels and the target drawn over a
// picture come out as with the sprite drawn whole. The sprite is 40 x 36, so that its last
// squares are cut short, and it is uploaded again with other texels set.
TEST_F(GfxOpenGL, TransparentSquaresOfASpriteAreLeftOut)
{
    constexpr int32_t w = 160;
    constexpr int32_t h = 96;
    constexpr int32_t sw = 40;
    constexpr int32_t sh = 36;
    ASSERT_EQ(Targets->Add(1, w, h), 1);
    ASSERT_EQ(Targets->Add(2, w, h, apf_X8R8G8B8), 2);
    TGfxRenderTargetTexture* layer = Targets->GetTexture(1);
    TGfxRenderTargetTexture* screen = Targets->GetTexture(2);
    TGfxRenderTargetTexture* reference = Targets->GetTexture(3);
    const auto read = [&](TGfxRenderTargetTexture* target) {
        std::vector<uint32_t> pixels;
        TPoint2i size;
        EXPECT_TRUE(Device.ReadPixels(target, pixels, size));
        return pixels;
    };
    const auto drawOver = [&](TGfxRenderTargetTexture* onto, const TGfxTexture* texture) {
        ASSERT_TRUE(Device.RenderTo(0xFF3080C0, true, onto, [&] {
            Canvas->UseTexture(texture, QuadBounds(0, 0, 1, 1));
            Canvas->TexMap(QuadBounds(0, 0, w, h), Colors4(0xFFFFFFFF));
        }));
    };
    struct Texel {
        int32_t X, Y;
        uint32_t Colour;
    };
    const struct {
        std::vector<Texel> Texels;
        int32_t X, Y;
    } uploads[] = {{{{0, 0, 0xFFFF0000}, {39, 35, 0xFF00FF00}, {20, 17, 0xFF0000FF}, {33, 5, 0xFFFFFF00}}, 7, 5},
                   {{{16, 0, 0xFF808080}, {0, 35, 0xFF00FFFF}, {39, 16, 0xFFFF00FF}}, 101, 58},
                   {{}, 30, 30}};
    auto sprite = MakeTexture(sw, sh, std::vector<uint32_t>(sw * sh, 0));
    for (const auto& upload : uploads) {
        void* bits = nullptr;
        int32_t pitch = 0;
        ASSERT_TRUE(sprite->Lock(bits, pitch));
        auto* texels = static_cast<uint32_t*>(bits);
        std::fill_n(texels, sw * sh, 0u);
        for (const Texel& t : upload.Texels) {
            texels[t.Y * sw + t.X] = t.Colour;
        }
        sprite->Unlock();
        ASSERT_TRUE(Device.RenderTo(0, true, layer, [&] {
            Canvas->UseTexture(sprite.get(), QuadBounds(0, 0, 1, 1));
            Canvas->TexMap(QuadBounds(static_cast<float>(upload.X), static_cast<float>(upload.Y), sw, sh),
                           Colors4(0xFFFFFFFF));
        }));
        std::vector<uint32_t> expected(static_cast<size_t>(w * h), 0);
        for (const Texel& t : upload.Texels) {
            expected[static_cast<size_t>((upload.Y + t.Y) * w + upload.X + t.X)] = t.Colour;
        }
        EXPECT_EQ(read(layer), expected) << "sprite at " << upload.X << ", " << upload.Y;
        drawOver(screen, layer);
        auto copy = MakeTexture(w, h, read(layer));
        drawOver(reference, copy.get());
        EXPECT_EQ(read(screen), read(reference)) << "sprite at " << upload.X << ", " << upload.Y;
    }
}

namespace {

// What one frame of a small scene shows: a sprite in a layer, windows in a GUI target drawn
// pass by pass over its clear, both drawn over the frame.
struct Look {
    float SpriteX = 10;
    uint32_t SpriteShade = 200;
    int32_t Windows = 3;
    uint32_t WindowColour = 0xC0406080;
    uint32_t LayerAlpha = 255;
    uint32_t MiddleColour = 0; // the second window's own colour, or 0
    uint32_t FirstColour = 0;  // the first window's own colour, or 0
    uint32_t LastColour = 0;   // the last window's own colour, or 0
    float PopupX = -1;         // the sprite over the windows in a pass of its own, when not below 0
    int32_t Marks = 0;         // marks either side of a card, all in one pass without a flush
    uint32_t MarkColour = 0xFF20C0F0;
};

// A surface that presents parts alone, as a window's does with a copy of parts of its back
// buffer: it shows what it presents on a screen of its own. A swap leaves the buffer drawn into
// holding nothing of the frame, as a swapped back buffer, and a picture can be lost from its
// screen, as a window's when it is uncovered.
class PartsSurface : public GLSurface {
public:
    explicit PartsSurface(std::unique_ptr<TEglSurface> Frames) : FFrames(std::move(Frames)) {}

    bool MakeCurrent() override { return FFrames->MakeCurrent(); }
    void SwapBuffers() override
    {
        FScreen = Read();
        FLastInParts = false;
        glBindFramebuffer(GL_FRAMEBUFFER, FFrames->DefaultFramebuffer());
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        FFrames->SwapBuffers();
    }
    bool PresentsParts() const override { return true; }
    void PresentParts(const std::vector<TRect>& Parts) override
    {
        const std::vector<uint32_t> frame = Read();
        const TPoint2i size = DrawableSize();
        for (const TRect& part : Parts) {
            for (int32_t y = std::max(part.Top, 0); y < std::min(part.Bottom, size.y); ++y) {
                for (int32_t x = std::max(part.Left, 0); x < std::min(part.Right, size.x); ++x) {
                    FScreen[static_cast<size_t>(y * size.x + x)] = frame[static_cast<size_t>(y * size.x + x)];
                }
            }
        }
        FLastInParts = true;
    }
    TPoint2i DrawableSize() const override { return FFrames->DrawableSize(); }
    uint32_t DefaultFramebuffer() const override { return FFrames->DefaultFramebuffer(); }
    bool TakePictureLost() override { return std::exchange(FLost, false); }

    void LosePicture()
    {
        FLost = true;
        std::fill(FScreen.begin(), FScreen.end(), 0u);
    }
    // What the screen shows, as ReadPixels gives a frame: A8R8G8B8, rows from the top.
    const std::vector<uint32_t>& Screen() const { return FScreen; }
    bool LastInParts() const { return FLastInParts; }

private:
    std::vector<uint32_t> Read() const
    {
        const TPoint2i size = DrawableSize();
        std::vector<uint32_t> rows(static_cast<size_t>(size.x * size.y));
        glBindFramebuffer(GL_FRAMEBUFFER, FFrames->DefaultFramebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, size.x, size.y, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        std::vector<uint32_t> pixels(rows.size());
        for (int32_t y = 0; y < size.y; ++y) {
            std::copy_n(rows.begin() + (size.y - 1 - y) * size.x, size.x, pixels.begin() + y * size.x);
        }
        return pixels;
    }

    std::unique_ptr<TEglSurface> FFrames;
    std::vector<uint32_t> FScreen;
    bool FLastInParts = false;
    bool FLost = false;
};

// The scene on a device of its own, with or without keeping unchanged pictures, on a surface
// that presents the frame whole or one that presents parts of it alone.
class Scene {
public:
    explicit Scene(bool Keep, bool InParts = false)
    {
        std::string error;
        std::unique_ptr<TEglSurface> frames = TEglSurface::Create({64, 32}, &error);
        if (!frames) {
            ADD_FAILURE() << error;
            return;
        }
        if (InParts) {
            auto parts = std::make_unique<PartsSurface>(std::move(frames));
            FParts = parts.get();
            FSurface = std::move(parts);
        } else {
            FSurface = std::move(frames);
        }
        FDevice.AddSwapChain(FSurface.get(), {64, 32});
        EXPECT_TRUE(FDevice.Connect());
        FDevice.SetCaptureFrames(true);
        FDevice.SetKeepUnchangedPictures(Keep);
        FCanvas = std::make_unique<TGfxCanvas>(&FDevice);
        FTargets = std::make_unique<TGfxRenderTargets>(&FDevice);
        FTargets->Add(2, 64, 32);
        FSprite = FDevice.CreateLockableTexture();
        FSprite->SetSize(24, 20);
        EXPECT_TRUE(FSprite->Initialize());
    }
    ~Scene()
    {
        FSprite.reset();
        FTargets.reset();
        FCanvas.reset();
        FDevice.Disconnect();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Frame(const Look& look)
    {
        Layer(look);
        Gui(look);
        Present(look);
    }

    // The sprite's pixels and the layer.
    void Layer(const Look& look)
    {
        if (look.SpriteShade != FShade) {
            void* bits = nullptr;
            int32_t pitch = 0;
            ASSERT_TRUE(FSprite->Lock(bits, pitch));
            for (int32_t y = 0; y < 20; ++y) {
                for (int32_t x = 0; x < 24; ++x) {
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch)[x] =
                        MakeArgb(static_cast<uint32_t>(x * 11), look.SpriteShade, static_cast<uint32_t>(y * 12), 90);
                }
            }
            FSprite->Unlock();
            FShade = look.SpriteShade;
        }
        FDevice.RenderTo(0, true, FTargets->GetTexture(0), [&] {
            FCanvas->UseTexture(FSprite.get(), QuadBounds(0, 0, 1, 1));
            FCanvas->TexMap(QuadBounds(look.SpriteX, 6, 24, 20), Colors4(0xFFFFFFFF));
            FCanvas->FillRect(2, 2, 8, 8, 0x80FF0000, beAdd);
        });
    }

    // The GUI target's passes: its clear, the windows and the popup.
    void Gui(const Look& look)
    {
        TGfxRenderTargetTexture* gui = FTargets->GetTexture(1);
        FDevice.RenderTo(0, true, gui, [] {});
        for (int32_t i = 0; i < look.Windows; ++i) {
            uint32_t colour = look.WindowColour;
            if (i == 1 && look.MiddleColour) {
                colour = look.MiddleColour;
            } else if (i == 0 && look.FirstColour) {
                colour = look.FirstColour;
            } else if (i == look.Windows - 1 && look.LastColour) {
                colour = look.LastColour;
            }
            FDevice.RenderTo(0, false, gui, [&] {
                FCanvas->FillRect(static_cast<float>(4 + i * 12), 20, 10, 8, colour);
                FCanvas->Flush();
            });
        }
        if (look.PopupX >= 0) {
            FDevice.RenderTo(0, false, gui, [&] {
                FCanvas->UseTexture(FSprite.get(), QuadBounds(0, 0, 1, 1));
                FCanvas->TexMap(QuadBounds(look.PopupX, 12.25f, 12, 10), Colors4(0xE0FFFFFF));
            });
        }
        if (look.Marks > 0) {
            FDevice.RenderTo(0, false, gui, [&] {
                for (int32_t i = 0; i < look.Marks; ++i) {
                    FCanvas->FillRect(static_cast<float>(1 + 3 * i), 2, 2, 3, look.MarkColour);
                }
                FCanvas->FillRect(30, 1, 14, 8, 0xC0204060);
                for (int32_t i = 0; i < look.Marks; ++i) {
                    FCanvas->FillRect(static_cast<float>(46 + 3 * i), 2, 2, 3, look.MarkColour);
                }
            });
        }
    }

    // The frame of both targets.
    void Present(const Look& look)
    {
        TGfxRenderTargetTexture* layer = FTargets->GetTexture(0);
        TGfxRenderTargetTexture* gui = FTargets->GetTexture(1);
        FDevice.Render(0xFF102030, [&] {
            FCanvas->UseTexture(layer, QuadBounds(0, 0, 1, 1));
            FCanvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4((look.LayerAlpha << 24) | 0xFFFFFF));
            FCanvas->UseTexture(gui, QuadBounds(0, 0, 1, 1));
            FCanvas->TexMap(QuadBounds(0, 0, 64, 32), Colors4(0xFFFFFFFF));
        });
    }

    std::vector<uint32_t> Pixels(int32_t TargetIndex)
    {
        std::vector<uint32_t> pixels;
        TPoint2i size;
        EXPECT_TRUE(FDevice.ReadPixels(TargetIndex < 0 ? nullptr : FTargets->GetTexture(TargetIndex), pixels, size));
        return pixels;
    }

    TGLDevice FDevice;
    PartsSurface* FParts = nullptr; // the surface, when it presents parts alone

private:
    std::unique_ptr<GLSurface> FSurface;
    std::unique_ptr<TGfxCanvas> FCanvas;
    std::unique_ptr<TGfxRenderTargets> FTargets;
    std::unique_ptr<TGfxLockableTexture> FSprite;
    uint32_t FShade = 0;
};

// Draws the look on both scenes, the kept one reading its GUI target back before its frame, and
// holds the kept scene's targets and frame against the scene drawn whole. Gives the quads the
// kept scene drew again to give its GUI target.
int64_t DrawBothAndCompare(Scene& kept, Scene& drawn, const Look& look, const char* what)
{
    kept.Layer(look);
    kept.Gui(look);
    const int64_t before = kept.FDevice.QuadsDrawn();
    const std::vector<uint32_t> gui = kept.Pixels(1);
    const int64_t sent = kept.FDevice.QuadsDrawn() - before;
    kept.Present(look);
    drawn.Frame(look);
    EXPECT_EQ(gui, drawn.Pixels(1)) << what;
    for (const int32_t target : {0, -1}) {
        EXPECT_EQ(kept.Pixels(target), drawn.Pixels(target)) << what << ", target " << target;
    }
    return sent;
}

} // namespace

// Frames that keep what did not change give the pictures of frames drawn in full, and a frame
// is kept (neither drawn nor presented) exactly when it equals the one before.
TEST(GfxOpenGLKeep, UnchangedPicturesAreKeptAndTheRestDrawnAsBefore)
{
    Scene kept(true);
    Scene drawn(false);
    Look look;
    const struct {
        const char* What;
        std::function<void(Look&)> Change;
        bool Same; // the frame equals the one before
    } frames[] = {
        {"first", [](Look&) {}, false},
        {"again", [](Look&) {}, true},
        {"sprite moved", [](Look& l) { l.SpriteX = 31.5f; }, false},
        {"still", [](Look&) {}, true},
        {"window colour", [](Look& l) { l.WindowColour = 0xFF20A040; }, false},
        {"sprite's pixels", [](Look& l) { l.SpriteShade = 40; }, false},
        {"one window less", [](Look& l) { l.Windows = 2; }, false},
        {"still after the shorter pass", [](Look&) {}, true},
        {"one window more", [](Look& l) { l.Windows = 3; }, false},
        {"layer faded", [](Look& l) { l.LayerAlpha = 120; }, false},
        {"still faded", [](Look&) {}, true},
    };
    for (const auto& frame : frames) {
        frame.Change(look);
        kept.Frame(look);
        drawn.Frame(look);
        EXPECT_EQ(kept.FDevice.LastFrameKept(), frame.Same) << frame.What;
        EXPECT_FALSE(drawn.FDevice.LastFrameKept()) << frame.What;
        for (const int32_t target : {-1, 0, 1}) {
            EXPECT_EQ(kept.Pixels(target), drawn.Pixels(target)) << frame.What << ", target " << target;
        }
    }
    // A frame forgotten is drawn again, and so is the first once frames are read back.
    kept.FDevice.ForgetPicture(nullptr);
    kept.Frame(look);
    EXPECT_FALSE(kept.FDevice.LastFrameKept());
    EXPECT_EQ(kept.Pixels(-1), drawn.Pixels(-1));
    kept.FDevice.SetCaptureFrames(false);
    kept.Frame(look);
    EXPECT_TRUE(kept.FDevice.LastFrameKept());
    kept.FDevice.SetCaptureFrames(true);
    kept.Frame(look);
    EXPECT_FALSE(kept.FDevice.LastFrameKept());
}

// A target that changed in a part is drawn again only there: the quads that reach into the parts
// where the old and new passes differ (changes apart, or passes added or gone in the middle, each
// their own part), over a clear of those parts. Its pixels, and the frame's, are those of the
// target drawn whole.
TEST(GfxOpenGLKeep, ATargetChangedInAPartIsDrawnAgainThereAlone)
{
    Scene kept(true);
    Scene drawn(false);
    Look look;
    const struct {
        const char* What;
        std::function<void(Look&)> Change;
        bool InPart; // fewer quads are drawn than in full
    } frames[] = {
        {"first", [](Look&) {}, false},
        {"a popup over two windows", [](Look& l) { l.PopupX = 9.5f; }, true},
        {"the popup moved", [](Look& l) { l.PopupX = 14; }, true},
        {"the middle window's colour", [](Look& l) { l.MiddleColour = 0x8020C040; }, true},
        {"the popup gone", [](Look& l) { l.PopupX = -1; }, true},
        {"one window less", [](Look& l) { l.Windows = 2; }, true},
        {"every window's colour", [](Look& l) { l.WindowColour = 0xFF808000; }, false},
        {"the sprite's pixels under the popup",
         [](Look& l) {
             l.PopupX = 20;
             l.SpriteShade = 90;
         },
         true},
        {"one window more", [](Look& l) { l.Windows = 3; }, true},
        // Apart, with the same steps between: each difference is a part of its own.
        {"the first and the last window's colours",
         [](Look& l) {
             l.FirstColour = 0xFF00C0C0;
             l.LastColour = 0x80C000C0;
         },
         true},
        // Steps added in the middle: the passes after them are paired with the old ones.
        {"the first window's colour and a window more before the last",
         [](Look& l) {
             l.FirstColour = 0xC0C0C000;
             l.Windows = 4;
         },
         true},
        {"a window fewer and the first window's colour back",
         [](Look& l) {
             l.FirstColour = 0;
             l.Windows = 3;
         },
         true},
    };
    for (const auto& frame : frames) {
        frame.Change(look);
        // Reading the target draws what it lacks; a full draw sends its every window and popup.
        const int64_t sent = DrawBothAndCompare(kept, drawn, look, frame.What);
        if (frame.InPart) {
            EXPECT_LT(sent, look.Windows + (look.PopupX >= 0 ? 1 : 0)) << frame.What;
        }
    }
}

// A quad the same in both passes stands alone between changes, as a card's frame between its
// old and new texts in one pass: it is paired all the same, so only the marks are drawn again.
TEST(GfxOpenGLKeep, AQuadTheSameAloneBetweenChangesIsNotDrawnAgain)
{
    Scene kept(true);
    Scene drawn(false);
    Look look;
    look.Marks = 4;
    const struct {
        const char* What;
        std::function<void(Look&)> Change;
        int32_t MostSent; // quads drawn again at most: the marks of both passes, not the card
    } frames[] = {
        {"first", [](Look&) {}, -1},
        {"every mark's colour", [](Look& l) { l.MarkColour = 0xFFF08020; }, 8},
        {"a mark less on each side, in another colour",
         [](Look& l) {
             l.Marks = 3;
             l.MarkColour = 0x9020F020;
         },
         8},
        {"two marks more, in the first colour",
         [](Look& l) {
             l.Marks = 5;
             l.MarkColour = 0xFF20C0F0;
         },
         10},
    };
    for (const auto& frame : frames) {
        frame.Change(look);
        const int64_t sent = DrawBothAndCompare(kept, drawn, look, frame.What);
        if (frame.MostSent >= 0) {
            EXPECT_LE(sent, frame.MostSent) << frame.What;
        }
    }
}

namespace {

// Frame by frame: a sprite moving across its kept layer, marks flashing over the windows, a
// window opened and closed, then the layer faded, which changes every pixel: that frame is drawn
// whole, straight onto the screen, and so is the next that changes, into the target that lacks
// the one before; the one after is drawn in parts again. Faded is the faded frame's index.
std::vector<std::function<void(Look&)>> FrameChanges(size_t& Faded)
{
    std::vector<std::function<void(Look&)>> changes;
    for (int32_t step = 1; step <= 6; ++step) {
        changes.emplace_back([step](Look& l) {
            l.SpriteX = 10.0f + 3.0f * static_cast<float>(step);
            l.Marks = step % 2 == 0 ? 2 : 0;
        });
    }
    changes.emplace_back([](Look& l) { l.Windows = 4; });
    changes.emplace_back([](Look& l) { l.Marks = 0; });
    changes.emplace_back([](Look& l) { l.Windows = 3; });
    Faded = changes.size();
    changes.emplace_back([](Look& l) { l.LayerAlpha = 100; });
    changes.emplace_back([](Look& l) { l.SpriteX = 4.5f; });
    changes.emplace_back([](Look& l) { l.SpriteX = 7; });
    return changes;
}

} // namespace

// The frame is kept in a target of its own and drawn again where the targets it shows changed:
// frame by frame, the changes give the frame drawn whole, and a frame that equals the one
// before, a frame drawn whole included, is kept.
TEST(GfxOpenGLKeep, AFrameChangedInPartsShowsWhatAFullDrawShowsFrameByFrame)
{
    Scene kept(true);
    Scene drawn(false);
    Look look;
    size_t faded = 0;
    const std::vector<std::function<void(Look&)>> changes = FrameChanges(faded);
    size_t index = 0;
    kept.Frame(look);
    drawn.Frame(look);
    for (const auto& change : changes) {
        change(look);
        for (const bool again : {false, true}) {
            kept.Frame(look);
            drawn.Frame(look);
            EXPECT_EQ(kept.FDevice.LastFrameKept(), again) << "frame " << index << (again ? " again" : "");
            EXPECT_EQ(kept.FDevice.LastFrameInParts(), !again && index != faded && index != faded + 1)
                << "frame " << index << (again ? " again" : "");
            EXPECT_EQ(kept.Pixels(-1), drawn.Pixels(-1)) << "frame " << index << (again ? " again" : "");
        }
        ++index;
    }
}

// Where the surface presents parts alone, a frame drawn again in parts is presented only in
// them, and what its screen shows is the frame drawn whole, frame by frame: the first frame in
// parts after a swap copies all of the frame into the buffer the swap left empty. A frame drawn
// whole, the first, and one whose picture on the screen was lost are presented whole.
TEST(GfxOpenGLKeep, AFramePresentedInPartsShowsWhatAFullDrawShowsFrameByFrame)
{
    Scene kept(true, true);
    Scene drawn(false);
    ASSERT_NE(kept.FParts, nullptr);
    Look look;
    size_t faded = 0;
    const std::vector<std::function<void(Look&)>> changes = FrameChanges(faded);
    const auto check = [&](const std::string& what, bool inParts) {
        kept.Frame(look);
        drawn.Frame(look);
        EXPECT_FALSE(kept.FDevice.LastFrameKept()) << what;
        EXPECT_EQ(kept.FParts->LastInParts(), inParts) << what;
        EXPECT_EQ(kept.FParts->Screen(), drawn.Pixels(-1)) << what;
        EXPECT_EQ(kept.Pixels(-1), drawn.Pixels(-1)) << what;
    };
    check("first", false);
    for (size_t index = 0; index < changes.size(); ++index) {
        changes[index](look);
        check("frame " + std::to_string(index), index != faded && index != faded + 1);
    }
    kept.FParts->LosePicture();
    look.SpriteX = 12;
    check("the picture lost", false);
    look.SpriteX = 15;
    check("after the picture lost", true);
}

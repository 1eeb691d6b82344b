// Opens the game window and draws a field of isometric tiles and a few thousand moving crates
// into a render target, then composes that target with a small overlay on the screen.
//   gfx_demo [--quads N] [--frames N] [--screenshot FILE]
// With --screenshot the frame number --frames (default 30) is written as a PNG and the demo ends.

#include "platform/gfx/GLDevice.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "platform/gfx/GfxScreenshot.h"
#include "platform/window/HostWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace quorvane::platform;

namespace {

// Draws a synthetic scene in two passes per frame: DrawWorld fills a render target of the window's
// size, then that target goes to the screen as one quad with DrawOverlay on top. The pictures come
// from TDemoAtlas, which computes its texels in code, so no image is loaded. main owns the window
// and the device and drives the drawing from the idle callback, which shares the frame counter,
// the size and the exit code with main by reference. The callbacks therefore have to be cleared
// before the objects they refer to are destroyed.
constexpr int32_t TileW = 64;
constexpr int32_t TileH = 32;
constexpr int32_t AtlasColumns = 4;
constexpr int32_t AtlasRows = 4;

// Sixteen 64 x 32 patterns in one texture: grass, soil and water tiles, and crates.
class TDemoAtlas : public TGfxImageSource {
public:
    // The texture gets its size before Initialize and its texels between Lock and Unlock. A
    // failure leaves the constructor early without a message, and RetrieveTex answers -1 while the
    // texture is not active.
    explicit TDemoAtlas(TGfxDevice& Device) : FTexture(Device.CreateLockableTexture())
    {
        FTexture->SetSize(TileW * AtlasColumns, TileH * AtlasRows);
        if (!FTexture->Initialize()) {
            return;
        }
        void* bits = nullptr;
        int32_t pitch = 0;
        if (!FTexture->Lock(bits, pitch)) {
            return;
        }
        for (int32_t p = 0; p < AtlasColumns * AtlasRows; ++p) {
            const int32_t x0 = (p % AtlasColumns) * TileW;
            const int32_t y0 = (p / AtlasColumns) * TileH;
            for (int32_t y = 0; y < TileH; ++y) {
                // The pitch counts bytes, so it is applied before the cast, while x0 counts texels
                // and is added after it. Pattern 6 starts at x0 = 128, y0 = 32.
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + (y0 + y) * pitch) + x0;
                for (int32_t x = 0; x < TileW; ++x) {
                    row[x] = Texel(p, x, y);
                }
            }
        }
        FTexture->Unlock();
    }

    int32_t RetrieveTex(int32_t Pattern, TPoint4& Mapping) const override
    {
        return RetrieveTex(Pattern, Bounds(0, 0, TileW, TileH), false, false, Mapping);
    }

    // SrcRect is relative to the pattern's own cell. The result is the index to pass to Texture,
    // or -1 when there is nothing to draw.
    int32_t RetrieveTex(int32_t Pattern, const TRect& SrcRect, bool Mirror, bool Flip, TPoint4& Mapping) const override
    {
        if (Pattern < 0 || Pattern >= AtlasColumns * AtlasRows || !FTexture->Active()) {
            return -1;
        }
        const float w = static_cast<float>(FTexture->Width());
        const float h = static_cast<float>(FTexture->Height());
        float l = static_cast<float>((Pattern % AtlasColumns) * TileW + SrcRect.Left) / w;
        float t = static_cast<float>((Pattern / AtlasColumns) * TileH + SrcRect.Top) / h;
        // Sizes beyond one cell are cut to it. The full rectangle of pattern 13 (column 1, row 3)
        // gives l = 0.25, t = 0.75, r = 0.5, b = 1; mirroring swaps 0.25 and 0.5.
        float r = l + static_cast<float>(std::min(SrcRect.Width(), TileW)) / w;
        float b = t + static_cast<float>(std::min(SrcRect.Height(), TileH)) / h;
        if (Mirror) {
            std::swap(l, r);
        }
        if (Flip) {
            std::swap(t, b);
        }
        Mapping = {TPoint2{l, t}, TPoint2{r, t}, TPoint2{r, b}, TPoint2{l, b}};
        return 0;
    }

    TGfxTexture* Texture(int32_t Index) const override { return Index == 0 ? FTexture.get() : nullptr; }

private:
    static uint32_t Texel(int32_t Pattern, int32_t X, int32_t Y)
    {
        // Inside the diamond of an isometric cell; the lit edge faces the top-left.
        const int32_t dx = std::abs(2 * X + 1 - TileW);
        const int32_t dy = std::abs(2 * Y + 1 - TileH);
        // Doubled coordinates keep the test symmetric without fractions. The limit is 2048: texel
        // (32, 16) gives 96 and is inside, the corner (0, 0) gives 4000 and is outside.
        const bool inside = dx * TileH + dy * TileW <= TileW * TileH;
        if (!inside) {
            // Zero has no alpha either. Neighbouring cells are drawn with overlapping rectangles,
            // so the corners must stay transparent.
            return 0;
        }
        // The rim is the band from above 1920 up to 2048. In row 15 that is x = 1 and 2, and the
        // same two texels at the right end.
        const bool edge = dx * TileH + dy * TileW > TileW * TileH - 2 * TileW;
        // Each kind fills one atlas row, and DrawWorld and the crates rely on this numbering: kind
        // * 4 is the first pattern of a kind.
        const int32_t kind = Pattern / 4;
        // A repeatable speckle from 0 to 24 in steps of 3; Pattern shifts it, so the four variants
        // of a kind differ.
        const int32_t shade = ((X * 7 + Y * 13 + Pattern * 5) % 9) * 3;
        uint32_t r = 0;
        uint32_t g = 0;
        uint32_t b = 0;
        switch (kind) {
        case 0: // grass
            r = 90 + shade;
            g = 160 + shade;
            b = 70;
            break;
        case 1: // ploughed soil, in furrows
            r = 140 + ((X + Y * 2) % 8 < 4 ? 20 : 0);
            g = 98 + shade;
            b = 60;
            break;
        case 2: // water
            r = 60;
            g = 130 + shade;
            b = 200 + shade / 2;
            break;
        default: // crates: a warm top face
            r = 210 + shade;
            g = 150 + shade;
            b = 70;
            break;
        }
        if (edge) {
            r = r * 3 / 4;
            g = g * 3 / 4;
            b = b * 3 / 4;
        }
        return MakeArgb(255, std::min<uint32_t>(r, 255), std::min<uint32_t>(g, 255), std::min<uint32_t>(b, 255));
    }

    std::unique_ptr<TGfxLockableTexture> FTexture;
};

struct Options {
    int32_t Quads = 3000;
    // Negative means no limit: the demo runs until the window is closed or a key is pressed.
    int32_t Frames = -1;
    std::string Screenshot;
};

// An option that lacks its value ends in the usage branch like an unknown one. Text that is no
// number reads as 0, so --quads becomes 0 and --frames is raised to 1.
bool ParseOptions(int argc, char** argv, Options& O)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--quads" && hasValue) {
            O.Quads = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--frames" && hasValue) {
            O.Frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--screenshot" && hasValue) {
            O.Screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: gfx_demo [--quads N] [--frames N] [--screenshot FILE]\n");
            return false;
        }
    }
    if (!O.Screenshot.empty() && O.Frames < 0) {
        O.Frames = 30;
    }
    return true;
}

void DrawWorld(TGfxCanvas& Canvas, const TDemoAtlas& Atlas, TClientSize Size, int32_t Quads, int32_t Frame)
{
    // The ground: a diamond-shaped map of cells, two thirds of the quads.
    const int32_t cells = std::max(1, static_cast<int32_t>(std::sqrt(static_cast<double>(Quads) * 2.0 / 3.0)));
    const float originX = static_cast<float>(Size.Width) / 2.0f - TileW / 2.0f;
    // The map is cells * TileH high, so starting half of that above the middle centres it.
    const float originY = static_cast<float>(Size.Height) / 2.0f - static_cast<float>(cells) * TileH / 2.0f;
    for (int32_t my = 0; my < cells; ++my) {
        for (int32_t mx = 0; mx < cells; ++mx) {
            // Bands 0 and 2 are grass, 1 and 3 soil, 4 water. Cell mx = 7, my = 12 has band 1 + 2
            // = 3, so soil, and variant 33 % 4 = 1, which makes pattern 5.
            const int32_t band = ((mx / 6) + (my / 5)) % 5;
            const int32_t kind = band == 4 ? 2 : (band % 2 == 1 ? 1 : 0);
            Canvas.UseImagePt(&Atlas, kind * 4 + (mx * 3 + my) % 4);
            // One step in mx moves 32 pixels right and 16 down, one step in my 32 left and 16
            // down.
            const float sx = originX + static_cast<float>(mx - my) * TileW / 2.0f;
            const float sy = originY + static_cast<float>(mx + my) * TileH / 2.0f;
            Canvas.TexMap(QuadBounds(sx, sy, TileW, TileH), Colors4(0xFFFFFFFF));
        }
    }
    // Crates drifting over the field, the rest of the quads; every eighth one glows.
    const int32_t movers = Quads - cells * cells;
    for (int32_t i = 0; i < movers; ++i) {
        const float phase = static_cast<float>(i) * 0.37f + static_cast<float>(Frame) * 0.02f;
        // x runs from -TileW up to the window's width and wraps, so a crate enters from beyond the
        // left edge. At width 1000, crate 10 in frame 100 has 1460 mod 1064 = 396, so x = 332.
        const float x = std::fmod(static_cast<float>(i * 131) + static_cast<float>(Frame) * 1.5f,
                                  static_cast<float>(Size.Width + TileW)) -
                        TileW;
        const float y = std::fmod(static_cast<float>(i * 71), static_cast<float>(Size.Height)) + 8.0f * std::sin(phase);
        Canvas.UseImagePt(&Atlas, 12 + i % 4, Bounds(0, 0, TileW, TileH), i % 2 == 1, false);
        const bool glow = i % 8 == 0;
        Canvas.TexMap(QuadBounds(x, y, TileW / 2.0f, TileH / 2.0f),
                      Colors4(glow ? 0xC0FFE080 : 0xFFFFFFFF, 0xFFFFFFFF, glow ? 0xC0FFE080 : 0xFFFFFFFF, 0xFFC0C0C0),
                      glow ? beAdd : beNormal);
    }
}

void DrawOverlay(TGfxCanvas& Canvas, TClientSize Size, int32_t Quads)
{
    const float w = static_cast<float>(Size.Width);
    Canvas.FillRect(0, 0, w, 36, 0xB0203040);
    Canvas.FrameRect(Bounds(0, 0, Size.Width, 36), Colors4(0xFF80C0FF, 0xFF80C0FF, 0xFF305070, 0xFF305070));
    // A bar whose length tells the number of quads (one pixel per ten).
    Canvas.FillRect(Bounds(12, 12, std::min(Quads / 10, Size.Width - 24), 12),
                    Colors4(0xFF60D060, 0xFFE0E040, 0xFFE0E040, 0xFF60D060));
    Canvas.Line({0, 36}, {w, 36}, 0xFFFFFFFF, 0xFF80C0FF);
    // Shadow and multiply effects at the corner, over the composed picture.
    Canvas.FillRect(w - 120, 60, 100, 60, 0x80000000, beShadow);
    Canvas.FillRect(w - 100, 80, 60, 60, 0xFFFF8080, beMultiply);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 2;
    }
    std::unique_ptr<THostWindow> host;
    try {
        host = CreateHostWindow(THostKind::Sdl);
    } catch (const EHostError& e) {
        std::fprintf(stderr, "gfx_demo: %s\n", e.what());
        return 1;
    }
    host->SetCaption("Quorvane graphics demo");
    host->SetSizeable(true);
    host->SetMinClientSize(THostWindow::DefaultClientSize);
    host->SetClientSize(THostWindow::DefaultClientSize);
    host->SetPosition(0, 0);
    host->Show();
    if (!host->Surface()) {
        std::fprintf(stderr, "gfx_demo: the window has no OpenGL surface\n");
        return 1;
    }

    // The provider is chosen before the device is created, because the cast to TGLDevice below is
    // unchecked and depends on it.
    Factory().UseProvider(TGfxProviderKind::OpenGL);
    auto device = Factory().CreateDevice();
    device->AddSwapChain(host->Surface(), {host->ClientSize().Width, host->ClientSize().Height});
    if (!device->Connect()) {
        std::fprintf(stderr, "gfx_demo: the OpenGL 3.3 device does not connect\n");
        return 1;
    }
    auto* gl = static_cast<TGLDevice*>(device.get());
    int exitCode = 0;
    {
        // This block ends before device.reset(), so the canvas, the targets and the atlas texture
        // are released while the device still exists.
        auto canvas = Factory().CreateCanvas();
        TGfxRenderTargets targets(device.get());
        TDemoAtlas atlas(*device);
        TClientSize size = host->ClientSize();
        targets.Add(1, size.Width, size.Height);

        // The target has to follow the window's size, since DrawWorld places its quads by that
        // size and the composing quad covers the whole window.
        host->Events.OnResize = [&] {
            size = host->ClientSize();
            device->Resize(0, {size.Width, size.Height});
            targets.RemoveAll();
            targets.Add(1, size.Width, size.Height);
        };
        host->Events.OnClose = [&] { host->Terminate(); };
        host->Events.OnKeyDown = [&](TVirtualKey, TShiftState) { host->Terminate(); };

        int32_t frame = 0;
        double lastReport = host->NowMs();
        int32_t framesSinceReport = 0;
        host->OnIdle = [&] {
            // Counting before drawing makes the first frame number 1, so --frames 1 draws exactly
            // one frame.
            ++frame;
            const bool capture = !options.Screenshot.empty() && frame == options.Frames;
            gl->SetCaptureFrames(capture);
            // Fetched anew each frame, because a resize removes the old target.
            TGfxRenderTargetTexture* world = targets.GetTexture(0);
            device->RenderTo(0xFF1A2A3A, true, world, [&] { DrawWorld(*canvas, atlas, size, options.Quads, frame); });
            device->Render(0xFF000000, [&] {
                canvas->UseTexture(world, QuadBounds(0, 0, 1, 1));
                canvas->TexMap(QuadBounds(0, 0, static_cast<float>(size.Width), static_cast<float>(size.Height)),
                               Colors4(0xFFFFFFFF));
                DrawOverlay(*canvas, size, options.Quads);
            });
            ++framesSinceReport;
            const double now = host->NowMs();
            if (now - lastReport >= 2000.0) {
                std::printf("%.1f frames per second, %d quads per frame\n",
                            framesSinceReport * 1000.0 / (now - lastReport), options.Quads);
                lastReport = now;
                framesSinceReport = 0;
            }
            if (capture) {
                std::vector<uint32_t> pixels;
                TPoint2i shotSize;
                if (!device->ReadPixels(nullptr, pixels, shotSize) ||
                    !SavePngScreenshot(options.Screenshot, pixels, shotSize)) {
                    std::fprintf(stderr, "gfx_demo: cannot write %s\n", options.Screenshot.c_str());
                    exitCode = 1;
                }
            }
            // A captured frame has the number options.Frames, so the run also ends here after a
            // screenshot, even one that failed.
            if (options.Frames > 0 && frame >= options.Frames) {
                host->Terminate();
            }
        };
        host->Run();
        // The handlers hold references to locals of this block, while the window lives on after
        // it.
        host->OnIdle = nullptr;
        host->Events = {};
    }
    // The device was given the window's surface, so it goes before the window does.
    device.reset();
    return exitCode;
}

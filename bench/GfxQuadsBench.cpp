/*
 * Measures how fast textured quads are drawn off screen and how many draw calls a frame takes. A
 * surface, a device and then a canvas, a render target and a small tile texture are made in that
 * order, and the texture is filled once before timing starts. Each iteration draws one whole
 * frame, and a surface or device that fails skips the benchmark with an error.
 */
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/GLDevice.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxRenderTargets.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace quorvane::platform;

namespace {

// Frames of N textured 64 x 32 quads into a 1100 x 768 render target with software OpenGL
// and no display; each frame waits until the GPU has drawn it.
void DrawQuadFrames(benchmark::State& State)
{
    const auto quads = static_cast<int>(State.range(0));
    std::string error;
    auto surface = TEglSurface::Create({1100, 768}, &error);
    if (!surface) {
        State.SkipWithError(error.c_str());
        return;
    }
    TGLDevice device;
    device.AddSwapChain(surface.get(), {1100, 768});
    if (!device.Connect()) {
        State.SkipWithError("the OpenGL device does not connect");
        return;
    }
    {
        // The canvas, targets and texture live in this inner block so that they are destroyed
        // before the device disconnects.
        TGfxCanvas canvas(&device);
        TGfxRenderTargets targets(&device);
        targets.Add(1, 1100, 768);
        auto texture = device.CreateLockableTexture();
        texture->SetSize(64, 32);
        texture->Initialize();
        void* bits = nullptr;
        int32_t pitch = 0;
        texture->Lock(bits, pitch);
        for (int y = 0; y < 32; ++y) {
            // Rows are found by the pitch in bytes, which may be larger than 64 * 4.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch);
            for (int x = 0; x < 64; ++x) {
                // A diamond tile: opaque inside, transparent corners.
                const bool inside = std::abs(x - 32) * 32 + std::abs(y - 16) * 64 <= 1024;
                // Red reaches 186 at x = 63 and green 202 at y = 31, so neither overflows its
                // byte.
                row[x] = inside ? MakeArgb(255, 60 + x * 2, 140 + y * 2, 60) : 0;
            }
        }
        texture->Unlock();

        // Taken as a baseline, so that only draw calls made from here on are counted.
        const int64_t callsBefore = device.DrawCalls();
        int frame = 0;
        for (auto _ : State) {
            device.RenderTo(0xFF203040, true, targets.GetTexture(0), [&] {
                canvas.UseTexture(texture.get(), QuadBounds(0, 0, 1, 1));
                for (int i = 0; i < quads; ++i) {
                    // The remainders keep quads inside the target: 1035 + 64 = 1099 and 735 + 32 =
                    // 767. In frame 0, quad 30 lands at (74, 118), and it moves one pixel right
                    // each frame until it wraps.
                    const float x = static_cast<float>((i * 37 + frame) % 1036);
                    const float y = static_cast<float>((i * 53) % 736);
                    canvas.TexMap(QuadBounds(x, y, 64, 32), Colors4(0xFFFFFFFF));
                }
            });
            device.Finish();
            ++frame;
        }
        State.counters["fps"] =
            benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
        State.counters["draw_calls_per_frame"] = static_cast<double>(device.DrawCalls() - callsBefore) /
                                                 static_cast<double>(std::max<int64_t>(State.iterations(), 1));
    }
    device.Disconnect();
}

} // namespace

// Real time also counts drawing done outside this thread, which its CPU time would miss.
BENCHMARK(DrawQuadFrames)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

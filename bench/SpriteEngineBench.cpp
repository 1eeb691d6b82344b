/*
 * Times one frame of a sprite engine whose sprites share a single tile image built in memory. The
 * null provider is chosen before the factory creates the device. In the timed loop the engine
 * moves first and then draws inside the device's render call, so the drawing shows the state after
 * the move. The engine holds plain pointers to the canvas and the images, so it is declared after
 * them and destroyed before them, and the inner scope ends before the device disconnects.
 */
#include "core/GfxImages.h"
#include "core/GfxSprite.h"
#include "core/rtl/Streams.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/NullDevice.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace quorvane;

namespace {

// An image record of one 256 x 256 A8R8G8B8 texture cut into 64 x 32 patterns.
std::vector<uint8_t> TileRecord()
{
    std::vector<uint8_t> out;
    // Appends the low bytes of the value, lowest first: put(256, 2) adds 0x00 and then 0x01.
    const auto put = [&out](uint32_t Value, int Bytes) {
        for (int i = 0; i < Bytes; ++i) {
            out.push_back(static_cast<uint8_t>(Value >> (8 * i)));
        }
    };
    put(platform::apf_A8R8G8B8, 1);
    put(64, 2);
    put(32, 2);
    // Four columns by eight rows of 64 x 32 make 32 patterns.
    put(32, 4);
    put(64, 2);
    put(32, 2);
    put(256, 2);
    put(256, 2);
    put(1, 2);
    out.resize(out.size() + 256 * 256 * 4, 0xFF);
    return out;
}

// One frame of the map's object engine: a process step moves every sprite (each animates a
// four-frame run), then the engine draws them into the null device. Range(1) of the sprites
// stand inside the 1100 x 768 view, the others outside it.
void MoveAndDrawSprites(benchmark::State& State)
{
    const auto count = static_cast<int>(State.range(0));
    const auto inside = static_cast<int>(State.range(1));
    platform::Factory().UseProvider(platform::TGfxProviderKind::Null);
    auto device = platform::Factory().CreateDevice();
    device->AddSwapChain(nullptr, {1100, 768});
    device->Connect();
    auto& null = static_cast<platform::TNullDevice&>(*device);
    {
        auto canvas = platform::Factory().CreateCanvas();
        TGfxImages images;
        auto* image = new TGfxImage;
        image->SetName("tile.image");
        TMemoryStream stream(TileRecord());
        if (!image->LoadFromStream(stream)) {
            delete image;
            State.SkipWithError("the image does not load");
            return;
        }
        images.Include(image);

        TSpriteEngine engine;
        engine.SetCanvas(canvas.get());
        engine.SetImages(&images);
        engine.SetVisibleWidth(1100);
        engine.SetVisibleHeight(768);
        for (int i = 0; i < count; ++i) {
            auto* sprite = TSprite::AddNew<TAnimatedSprite>(&engine);
            // The runs start at 0, 4 and so on up to 28, so the last one ends at pattern 31, the
            // end of the texture.
            sprite->SetAnim("tile.image", (i % 8) * 4, 4, 0.25f, true, i % 2 == 0, true, pmForward);
            // The remainders keep a whole tile in view: 1036 is 1100 - 64, and 736 below is 768 -
            // 32.
            const float x = static_cast<float>((i * 37) % 1036);
            const float y = static_cast<float>((i * 53) % 736);
            sprite->SetPos(i < inside ? x : x + 3000, y);
            // Scatters the depths against the order of creation: the first three sprites get 0,
            // 419 and 338.
            sprite->SetZ((i * 7919) % 500);
        }

        int64_t drawn = 0;
        for (auto _ : State) {
            engine.Move(1.0);
            null.ClearQuads();
            device->Render(0xFF000000, [&] { engine.Draw(); });
            drawn += engine.DrawCount();
            benchmark::DoNotOptimize(null.Quads().data());
        }
        State.counters["sprites drawn per frame"] =
            benchmark::Counter(static_cast<double>(drawn) / static_cast<double>(State.iterations()));
    }
    device->Disconnect();
}

BENCHMARK(MoveAndDrawSprites)->Args({10000, 10000})->Args({10000, 2000})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

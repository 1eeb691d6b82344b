#include "shell/MapWorld.h"
#include "BenchImageRecord.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/Streams.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/NullDevice.h"
#include "simulation/UEffects.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

using namespace quorvane;

namespace {

constexpr int32_t kMapSize = 250;

// Runs the step once outside the timing and gives its milliseconds: the first run also pays for
// the fresh pages the system hands over, which later runs reuse.
template <class Fn>
double ColdMilliseconds(Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The map's globals on a null device of 1100 x 768: the ground list, the game state with its
// engines and level targets, and one ground image.
class GroundWorld {
public:
    GroundWorld()
    {
        platform::Factory().UseProvider(platform::TGfxProviderKind::Null);
        FDevice = platform::Factory().CreateDevice();
        FDevice->AddSwapChain(nullptr, {1100, 768});
        FDevice->Connect();
        FCanvas = platform::Factory().CreateCanvas();
        auto* image = new TGfxImage;
        image->SetName("Map.asvfground_mature_64x32");
        TMemoryStream stream(bench::WhiteImageRecord(64, 32, 20, 256, 256));
        Ok = image->LoadFromStream(stream);
        GameImages = std::make_unique<TGfxImages>();
        GameImages->Include(image);
        DisplaySize = {1100, 768};
        MapZoom = 1.0;
        CreateMapWorld(FDevice.get(), GameImages.get(), FCanvas.get(), kMapSize, kMapSize);
    }

    ~GroundWorld()
    {
        ReleaseMapWorld();
        GameImages.reset();
        FCanvas.reset();
        FDevice->Disconnect();
    }

    // Every cell of the map, placed as a new game places them: one draw-list sort for all.
    void Fill()
    {
        TSpriteEngine& ground = *MissionData->SpriteEngineOfLevel[0];
        ground.BeginDrawListUpdate();
        for (int32_t x = 0; x < kMapSize; ++x) {
            for (int32_t y = 0; y < kMapSize; ++y) {
                auto* cell = TSprite::AddNew<TGround>(&ground, true);
                cell->SetImageName("Map.asvfground_mature_64x32");
                cell->SetPatternIndex((x * 7 + y * 3) % 20);
                cell->properties.groundProperties[0] = (x + y) % 101;
                cell->baseProperties.mapPos = {x, y, 0};
                cell->AddObjectToMap(true, true);
            }
        }
        ground.EndDrawListUpdate();
    }

    bool Ok = false;

private:
    std::unique_ptr<platform::TGfxDevice> FDevice;
    std::unique_ptr<platform::TGfxCanvas> FCanvas;
};

void BM_GroundListToStream(benchmark::State& State)
{
    GroundWorld world;
    world.Fill();
    // The stream keeps its memory from one save to the next.
    TMemoryStream stream;
    State.counters["cold ms"] = ColdMilliseconds([&stream] { GroundList->ToStream(stream); });
    int64_t bytes = 0;
    for (auto _ : State) {
        stream.SetSize(0);
        GroundList->ToStream(stream);
        bytes = stream.Size();
        benchmark::DoNotOptimize(stream.Memory());
    }
    State.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_GroundListFromStream(benchmark::State& State)
{
    GroundWorld world;
    world.Fill();
    TMemoryStream saved;
    GroundList->ToStream(saved);
    State.counters["cold ms"] = ColdMilliseconds([&saved] {
        saved.SetPosition(0);
        GroundList->FromStream(saved);
    });
    for (auto _ : State) {
        saved.SetPosition(0);
        // Each read clears the cells of the one before, as loading over a running game does.
        benchmark::DoNotOptimize(GroundList->FromStream(saved));
    }
    State.counters["cells"] = GroundList->Count();
}

void BM_GroundMapFillAndClear(benchmark::State& State)
{
    GroundWorld world;
    State.counters["cold ms"] = ColdMilliseconds([&world] {
        world.Fill();
        GroundList->Clear();
    });
    for (auto _ : State) {
        world.Fill();
        GroundList->Clear();
    }
}

// The ground layer of a game in the middle of the map drawn again into its level target.
void BM_GroundLayerRedraw(benchmark::State& State)
{
    GroundWorld world;
    world.Fill();
    SetZoom(State.range(0) / 100.0);
    SetCameraPosition(static_cast<float>(MapToScreenX(125, 125)), static_cast<float>(MapToScreenY(125, 125)));
    TSpriteEngine& ground = *MissionData->SpriteEngineOfLevel[0];
    int64_t drawn = 0;
    for (auto _ : State) {
        MissionData->forceRefresh = true;
        MissionData->RenderLevel();
        drawn += ground.DrawCount();
    }
    State.counters["cells drawn"] =
        benchmark::Counter(static_cast<double>(drawn) / static_cast<double>(State.iterations()));
}

BENCHMARK(BM_GroundListToStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroundListFromStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroundMapFillAndClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroundLayerRedraw)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

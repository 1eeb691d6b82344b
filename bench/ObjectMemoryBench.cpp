// What one object of the lists that grow through a long game holds in memory: the allocator's
// bytes (blocks in use and blocks mapped one by one) after many are made, less before, over their
// count. A field of 100 x 100 crop plants is sown and cleared again, and a log of 10,000 lines
// of the game's length written and emptied.

#include "BenchImageRecord.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/Random.h"
#include "core/rtl/Streams.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/memory/SystemMemory.h"
#include "simulation/GameWorld.h"
#include "simulation/UGround.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/UTerritory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quorvane;

// Measures memory per object by reading the heap before and after many objects are made and
// dividing the difference by their number. The plant case needs a small game world, which
// tFieldWorld builds in the program's global lists and takes down again; the log case needs only a
// local vector. Both overwrite their result on each pass, so the counters show the last pass,
// while the reported time covers the making of the objects.
constexpr int kFieldSize = 100;
constexpr int kLogLines = 10000;

std::int64_t HeapBytes()
{
    // Both figures are summed because an allocator may map a large block, such as a long vector's
    // buffer, outside its ordinary heap; one figure alone could miss it.
    const platform::tHeapUse use = platform::HeapUse();
    return (use.inUseKb + use.mappedKb) * 1024;
}

// A map of one field's size with its ground cells, the plant lists and one crop definition.
struct tFieldWorld {
    std::unique_ptr<platform::TGfxDevice> device;
    // Borrowed from TerritoryList, which the destructor resets; it must not be used after that.
    TTerritory* field = nullptr;

    tFieldWorld()
    {
        RandSeed(1);
        // The null provider is chosen before the device is created, so the world needs no real
        // graphics output.
        platform::Factory().UseProvider(platform::TGfxProviderKind::Null);
        device = platform::Factory().CreateDevice();
        device->AddSwapChain(nullptr, {1100, 768});
        device->Connect();
        GameImages = std::make_unique<TGfxImages>();
        auto* image = new TGfxImage;
        // The name is the media file's name followed by the plant's imageName with 0 in place of
        // the question mark; change the three together.
        image->SetName("Plants.asvfwheat_0_64x64");
        TMemoryStream stream(bench::WhiteImageRecord(64, 64, 2, 128, 64));
        image->LoadFromStream(stream);
        GameImages->Include(image);
        MediaFiles.emplace_back();
        MediaFiles.back().MediaFileName = "Plants.asvf";
        PlantList = std::make_unique<TPlantList>(true);
        WildPlantList = std::make_unique<TPlantList>(true);
        GameState.gameDate = EncodeDate(2015, 4, 1) + 0.5;
        MissionData = std::make_unique<TMissionData>(0, 0);
        for (auto& engine : MissionData->SpriteEngineOfLevel) {
            engine = std::make_unique<TSpriteEngine>(nullptr);
            engine->SetImages(GameImages.get());
        }
        MissionData->SpriteEngineOfLevel[1]->SetTag(1);
        MissionData->SetMapSize(kFieldSize, kFieldSize);
        GroundList = std::make_unique<TGroundList>();
        for (int x = 0; x < kFieldSize; ++x)
            for (int y = 0; y < kFieldSize; ++y) {
                auto* cell = TSprite::AddNew<TGround>(MissionData->SpriteEngineOfLevel[0].get(), true);
                cell->baseProperties.mapPos = {x, y, 0};
                cell->EnterIntoGroundMap();
            }
        auto plant = std::make_unique<tPlantData>();
        plant->plantName = "[PLANT WHEAT]";
        plant->plantBaseType = 2;
        plant->mediaFileID = 0;
        plant->imageName = "wheat_?_64x64";
        PlantDataList.push_back(std::move(plant));
        TerritoryList = std::make_unique<TTerritoryList>();
        field = TerritoryList->AddNewTerritory({0, 0, 0}, kFieldSize, kFieldSize, 10, otOwnRented);
        field->properties.plantName = PlantDataList.back()->plantName;
    }

    ~tFieldWorld()
    {
        // The engines in MissionData hold a plain pointer to GameImages, so the images go after
        // them. The device is disconnected last, and its memory is freed once this body ends.
        TerritoryList.reset();
        PlantDataList.clear();
        GroundList.reset();
        MissionData.reset();
        PlantList.reset();
        WildPlantList.reset();
        MediaFiles.clear();
        GameImages.reset();
        device->Disconnect();
    }
};

void BM_MemoryOfCropPlants(benchmark::State& state)
{
    tFieldWorld world;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Read after the world is built, so the ground cells, images and lists do not count
        // towards the plants.
        const std::int64_t before = HeapBytes();
        for (int x = 0; x < kFieldSize; ++x)
            for (int y = 0; y < kFieldSize; ++y)
                world.field->Sow({x, y, 0});
        bytes = HeapBytes() - before;
        state.PauseTiming();
        // Clears the crop outside the timing, so that the next pass sows an empty plant list
        // again.
        PlantList->Clear();
        state.ResumeTiming();
    }
    state.counters["bytes_per_plant"] = static_cast<double>(bytes) / (kFieldSize * kFieldSize);
}
BENCHMARK(BM_MemoryOfCropPlants)->Unit(benchmark::kMillisecond);

void BM_MemoryOfLogLines(benchmark::State& state)
{
    // At 56 characters the text exceeds the inline buffer of the common std::string
    // implementations, so a string holding its own copy needs a heap block.
    const std::string text = "The harvest of field 17 is finished: 42 tonnes of wheat.";
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Made anew in each pass and freed at its end; while empty it normally holds no heap
        // memory, so the first reading excludes it.
        std::vector<tLogMessage> log;
        const std::int64_t before = HeapBytes();
        for (int i = 0; i < kLogLines; ++i) {
            // No space is reserved, so the vector's spare capacity counts too: where it grows by
            // doubling, 10,000 lines end in room for 16,384, about 1.6 slots per line. The
            // reference holds only until the next emplace_back, which may move the lines.
            tLogMessage& line = log.emplace_back();
            line.dateTime = i;
            line.logImgName = "log_icon";
            line.logMessageStr = text;
        }
        bytes = HeapBytes() - before;
        benchmark::DoNotOptimize(log.data());
    }
    state.counters["bytes_per_line"] = static_cast<double>(bytes) / kLogLines;
}
BENCHMARK(BM_MemoryOfLogLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

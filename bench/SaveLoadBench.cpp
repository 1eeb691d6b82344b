// Saving and loading the biggest game the scenario tool makes: a new 250 x 250 campaign game
// with its starting farm, a sown 20 x 20 field and a road, played for two months. SaveGame writes
// the whole file to memory (body, compression, header), LoadGame reads it back over the running
// game; file_bytes and body_bytes give the sizes.

#include "core/GfxArchives.h"
#include "core/UPlant.h"
#include "core/rtl/ZlibUtils.h"
#include "shell/HeadlessGame.h"
#include "simulation/ULoadSave.h"
#include "simulation/URoad.h"
#include "simulation/UTerritory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace quorvane;

// Made at the first call; main frees it before the program-wide state goes.
THeadlessGame* Game(std::string& error)
{
    static THeadlessGame* game = nullptr;
    if (game)
        return game;
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    auto made = std::make_unique<THeadlessGame>();
    tHeadlessGameSetup setup;
    setup.seed = 7;
    if (!made->Start(setup, error))
        return nullptr;
    BuildRoadBetween({20, 20, 0}, {20, 80, 0}, RoadDataList.at(0), false);
    TTerritory* field = TerritoryList->AddNewTerritory({30, 30, 0}, 20, 20, 0, otOwnRented);
    if (const tPlantData* wheat = FindPlantDefinition(FixedString("[PLANT WHEAT]"))) {
        field->properties.plantName = wheat->plantName;
        for (std::int32_t x = 30; x < 50; ++x)
            for (std::int32_t y = 30; y < 50; ++y)
                field->Sow({x, y, 0});
        field->properties.growingStarted = true;
    }
    for (int day = 0; day < 60; ++day)
        made->RunDay();
    game = made.release();
    return game;
}

void BM_SaveGame(benchmark::State& state)
{
    std::string error;
    if (!Game(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t size = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = SaveGameToBytes();
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    state.counters["body_bytes"] = static_cast<double>(WriteSaveBody().bytes.size());
}

void BM_LoadGame(benchmark::State& state)
{
    std::string error;
    if (!Game(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::uint8_t> file = SaveGameToBytes();
    for (auto _ : state)
        if (!LoadGameFromBytes(file)) {
            state.SkipWithError(LastLoadGameError().c_str());
            return;
        }
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

// The parts: the body alone, its compression, its inflation.
void BM_WriteBody(benchmark::State& state)
{
    std::string error;
    if (!Game(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    tSaveBody body;
    for (auto _ : state) {
        body = WriteSaveBody(std::move(body.bytes));
        benchmark::DoNotOptimize(body.bytes.data());
    }
}

void BM_CompressBody(benchmark::State& state)
{
    std::string error;
    if (!Game(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const tSaveBody body = WriteSaveBody();
    for (auto _ : state)
        benchmark::DoNotOptimize(ZCompressBlocks(body.bytes).data());
}

void BM_InflateBody(benchmark::State& state)
{
    std::string error;
    if (!Game(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::uint8_t> compressed = ZCompressBlocks(WriteSaveBody().bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(ZDecompress(compressed, kMaxSaveBody).data());
}

} // namespace

BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressBody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateBody)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The game goes before the program-wide state it uses.
    std::string error;
    delete Game(error);
    return 0;
}

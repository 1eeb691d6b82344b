// Saving and loading the mid-game scenario: a campaign two game years on, the player's fields,
// fleet, storage, pens and plants beside the computer farmer's. SaveGame writes the whole file
// to memory (body, compression, header), LoadGame reads it back over the running game;
// file_bytes and body_bytes give the sizes.

#include "core/rtl/FileUtils.h"
#include "core/rtl/ZlibUtils.h"
#include "screens/UGUIpMission.h"
#include "shell/HeadlessGame.h"
#include "shell/MidGameScenario.h"
#include "simulation/GameWorld.h"
#include "simulation/ULoadSave.h"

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
    if (!BuildMidGameScenario(*made, 7, error))
        return nullptr;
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
    for (auto _ : state) {
        // The caller of a load empties the log first; else every load would add the file's again.
        LogMessages.clear();
        if (!LoadGameFromBytes(file)) {
            state.SkipWithError(LastLoadGameError().c_str());
            return;
        }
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

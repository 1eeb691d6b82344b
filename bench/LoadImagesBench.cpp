// Start-up cost of the images: every archive of the built DATA/ opened and every image record
// added to an image list, as start-up does, on the null device (textures in memory).

#include "core/GfxArchives.h"
#include "core/GfxImages.h"
#include "platform/gfx/GfxFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void LoadAllImages(benchmark::State& state)
{
    using namespace quorvane;
    platform::Factory().UseProvider(platform::TGfxProviderKind::Null);
    auto device = platform::Factory().CreateDevice();
    device->AddSwapChain(nullptr, {1100, 768});
    device->Connect();
    std::vector<std::filesystem::path> archives;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QV_BUILD_DIR "/DATA/graphics"))
        if (entry.path().extension() == ".asvf")
            archives.push_back(entry.path());
    int64_t images = 0;
    for (auto _ : state) {
        TGfxImages list;
        for (const auto& path : archives) {
            TGfxArchive archive;
            archive.SetOpenMode(aomReadOnly);
            archive.SetFileName(path.string());
            AddArchiveImages(list, archive, path.filename().string());
        }
        images = list.ItemCount();
        benchmark::DoNotOptimize(images);
    }
    state.counters["images"] = double(images);
}

BENCHMARK(LoadAllImages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

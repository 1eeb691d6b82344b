// Start-up cost of the images: every archive of the built DATA/ opened and every image record
// added to an image list, as start-up does, on the null device (textures in memory) and on
// software OpenGL without a display, as the game does. An image's textures are made when it is
// first drawn; the last case makes every one of them at once, as if all were drawn.

#include "core/GfxArchives.h"
#include "core/GfxImages.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/GfxFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace quorvane;

void LoadAllImages(benchmark::State& state, platform::TGfxProviderKind provider, bool everyTexture)
{
    std::unique_ptr<platform::TEglSurface> surface;
    if (provider == platform::TGfxProviderKind::OpenGL) {
        std::string error;
        surface = platform::TEglSurface::Create({1100, 768}, &error);
        if (!surface) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    platform::Factory().UseProvider(provider);
    auto device = platform::Factory().CreateDevice();
    device->AddSwapChain(surface.get(), {1100, 768});
    if (!device->Connect()) {
        state.SkipWithError("the device does not connect");
        return;
    }
    std::vector<std::filesystem::path> archives;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QV_BUILD_DIR "/DATA/graphics"))
        if (entry.path().extension() == ".asvf")
            archives.push_back(entry.path());
    int64_t images = 0;
    for (auto _ : state) {
        TGfxImages list;
        std::vector<TGfxArchive> opened(archives.size());
        std::vector<TImageArchive> sources;
        for (size_t i = 0; i < archives.size(); ++i) {
            opened[i].SetOpenMode(aomReadOnly);
            opened[i].SetFileName(archives[i].string());
            sources.push_back({&opened[i], archives[i].filename().string()});
        }
        AddArchiveImages(list, sources);
        if (everyTexture)
            for (int32_t i = 0; i < list.ItemCount(); ++i)
                if (const TGfxImage* image = list.Items(i))
                    image->TextureCount();
        device->Flush();
        images = list.ItemCount();
        benchmark::DoNotOptimize(images);
    }
    state.counters["images"] = double(images);
}

BENCHMARK_CAPTURE(LoadAllImages, NullDevice, platform::TGfxProviderKind::Null, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(LoadAllImages, OpenGL, platform::TGfxProviderKind::OpenGL, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(LoadAllImages, OpenGLEveryTexture, platform::TGfxProviderKind::OpenGL, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();

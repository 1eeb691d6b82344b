#include "gui/UGUI.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeWindow.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "platform/gfx/NullDevice.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace quorvane;

namespace {

// The GUI of a busy screen on the null device: Range(0) elements, as windows of nine buttons
// each. One frame is the depth pass and one render pass per visible element; one move walks
// every element for hover.
//
// TGUI::Render first clears its whole target. On a 1280 x 800 target that clear is most of a
// frame's time and tells nothing about the elements, so the frames render into a 1 x 1 target,
// and BM_GuiClear gives the clear of the full-size target on its own.
struct Scene {
    Scene(int64_t Elements, int TargetWidth, int TargetHeight)
    {
        platform::Factory().UseProvider(platform::TGfxProviderKind::Null);
        device = platform::Factory().CreateDevice();
        device->AddSwapChain(nullptr, {1280, 800});
        device->Connect();
        canvas = platform::Factory().CreateCanvas();
        targets = std::make_unique<platform::TGfxRenderTargets>(device.get());
        targets->Add(1, TargetWidth, TargetHeight);
        root = std::make_unique<TGUI>(nullptr, 0, canvas.get());
        GUIRoot = root.get();
        root->ScreenWidth = 1280;
        root->ScreenHeight = 800;
        const int64_t windows = Elements / 10;
        for (int64_t w = 0; w < windows; ++w) {
            auto* window = root->AddNew<TGUIeWindow>(
                {.x = float(w % 10) * 120, .y = float(w / 10 % 10) * 80, .width = 110, .height = 70, .skin = 4});
            window->SetZ(static_cast<int32_t>(windows - w));
            for (int b = 0; b < 9; ++b)
                window->container->AddNew<TGUIeButton>(
                    {.x = window->X() + float(b % 5) * 20, .y = window->Y() + float(b / 5) * 30});
        }
    }
    ~Scene() { root.reset(); }

    std::unique_ptr<platform::TGfxDevice> device;
    std::unique_ptr<platform::TGfxCanvas> canvas;
    std::unique_ptr<platform::TGfxRenderTargets> targets;
    std::unique_ptr<TGUI> root;
};

void BM_GuiFrame(benchmark::State& state)
{
    Scene scene(state.range(0), 1, 1);
    auto& null = static_cast<platform::TNullDevice&>(*scene.device);
    for (auto _ : state) {
        null.ClearQuads();
        scene.root->Render(scene.device.get(), scene.targets->GetTexture(0));
        benchmark::DoNotOptimize(null.Quads().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GuiFrame)->Arg(10)->Arg(100)->Arg(1000);

// A frame of an empty GUI on a screen-sized target: the clear alone.
void BM_GuiClear(benchmark::State& state)
{
    Scene scene(0, 1280, 800);
    for (auto _ : state)
        scene.root->Render(scene.device.get(), scene.targets->GetTexture(0));
}
BENCHMARK(BM_GuiClear);

void BM_GuiMouseMove(benchmark::State& state)
{
    Scene scene(state.range(0), 1, 1);
    int32_t x = 0;
    for (auto _ : state) {
        x = (x + 7) % 1280;
        scene.root->MouseMove(x, 300);
        benchmark::DoNotOptimize(scene.root->MouseOnObject());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GuiMouseMove)->Arg(10)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();

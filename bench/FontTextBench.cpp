/*
 * Times measuring and laying out one fixed line of text, with both benchmarks sharing a single
 * font.
 */
#include "core/GfxFonts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace quorvane;

namespace {

// The built font, as the GUI measures and lays out its texts every frame.
TGfxFont& BuiltFont()
{
    // Made on the first call and kept until the program ends. Both benchmarks fetch it before
    // their timed loop, so parsing the description is not part of either figure; if parsing fails,
    // the process stops.
    static TGfxFont font = [] {
        TGfxFont f(nullptr);
        if (!f.ParseLink("../DATA/graphics/Fonts.asvf | tahoma9b.xml")) {
            std::fprintf(stderr, "the built font description is missing\n");
            std::exit(1);
        }
        f.SetKerning(0.0f);
        return f;
    }();
    return font;
}

constexpr const char* Line = "Welcome to Quorvane! Rent a field next to a road and sow.";

void BM_TextExtent(benchmark::State& state)
{
    TGfxFont& font = BuiltFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(font.TextExtent(Line));
}
BENCHMARK(BM_TextExtent);

void BM_LayoutText(benchmark::State& state)
{
    TGfxFont& font = BuiltFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(font.LayoutText({10, 10}, Line, cColor2(0xFFFFFFFF), 1.0f));
}
BENCHMARK(BM_LayoutText);

} // namespace

BENCHMARK_MAIN();

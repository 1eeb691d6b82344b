/*
 * Times opening one Ogg file as a prescanned stream and freeing it again, with the audio library
 * started once before the timed loop and shut down once after it. A missing file or a failed start
 * ends the whole process with exit code 1, while a stream that cannot be opened only marks this
 * benchmark as failed.
 */
#include "platform/audio/AudioLibrary.h"
#include "platform/text/Utf16.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace qp = quorvane::platform;

namespace {

// Creating the menu title's stream, as start-up does right before the window is shown, and
// freeing it again.
void BM_CreateMenuTitleStream(benchmark::State& state)
{
    const std::filesystem::path file =
        std::filesystem::path(QV_BUILD_DIR) / "DATA" / "music" / "01 Quorvane Menu Title.ogg";
    if (!std::filesystem::is_regular_file(file)) {
        std::fprintf(stderr, "the built menu title is missing: %s\n", file.c_str());
        std::exit(1);
    }
    const std::u16string name = qp::Utf8ToUtf16(file.string());
    qp::AudioUseManualClock(true);
    if (!qp::BASS_Init(-1, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "the audio library did not start\n");
        std::exit(1);
    }
    for (auto _ : state) {
        const uint32_t h =
            qp::BASS_StreamCreateFile(false, name.c_str(), 0, 0, qp::kStreamUnicode | qp::kStreamPrescan);
        if (h == 0) {
            state.SkipWithError("the stream was not created");
            // Leaving the loop rather than the function lets AudioShutdown below still run.
            break;
        }
        qp::BASS_StreamFree(h);
    }
    qp::AudioShutdown();
}
BENCHMARK(BM_CreateMenuTitleStream)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

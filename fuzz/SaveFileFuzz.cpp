// Arbitrary bytes as a saved game over a small running game. The first byte picks the reader:
// 0 the whole file (header, zlib, every section), 1 to 19 one section's reader alone on the rest,
// so that mutations reach each reader instead of dying in the decompression. A read may fail
// with its reason, but must never crash, read past the data or ask for memory the bytes cannot
// justify, and a failed read leaves the running game as it was, byte for byte.

#include "SaveGameFuzzWorld.h"
#include "simulation/ULoadSave.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

using namespace quorvane;

struct TBase {
    TRunningGameSnapshot snapshot;
    std::vector<std::uint8_t> body = WriteSaveBody().bytes;
};

} // namespace

// The start-up is long; it runs before the first input, outside the time limit of each.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SaveGameFuzzWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || !fuzz::SaveGameFuzzWorld())
        return 0;
    static TBase base;
    const int reader = data[0] % (kSaveSectionCount + 1);
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const bool ok = reader == 0 ? LoadGameFromBytes(rest) : LoadSaveSection(reader, rest);
    if (!ok && WriteSaveBody().bytes != base.body)
        std::abort();
    base.snapshot.Restore();
    return 0;
}

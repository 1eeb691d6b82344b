#include "core/ArchivePrefetch.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace quorvane {

namespace {

constexpr unsigned kMaxThreads = 8;
constexpr size_t kSlotsPerThread = 2;

unsigned ThreadCount(unsigned asked, size_t records)
{
    unsigned n = asked;
    if (n == 0)
        n = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    return records < 2 ? 1 : unsigned(std::min<size_t>(n, records));
}

bool Read(const TGfxArchive& archive, int index, TPackedRecord& packed, std::vector<uint8_t>& data)
{
    return archive.ReadPackedAt(index, packed) && UnpackRecord(packed, data);
}

} // namespace

TArchivePrefetch::TArchivePrefetch(const TGfxArchive& archive, std::vector<int> indices, unsigned threads)
    : FArchive(archive), FIndices(std::move(indices))
{
    const unsigned n = ThreadCount(threads, FIndices.size());
    if (n < 2)
        return;
    FSlots.resize(size_t(n) * kSlotsPerThread);
    FWorkers.reserve(n);
    try {
        for (unsigned i = 0; i < n; ++i)
            FWorkers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked still work; none at all reads on the caller's thread.
        if (FWorkers.empty())
            FSlots.clear();
    }
}

TArchivePrefetch::~TArchivePrefetch()
{
    {
        std::lock_guard lock(FLock);
        FStopping = true;
    }
    FChanged.notify_all();
    for (std::thread& worker : FWorkers)
        worker.join();
}

void TArchivePrefetch::Work()
{
    std::unique_lock lock(FLock);
    for (;;) {
        FChanged.wait(lock, [this] {
            return FStopping || FClaimed >= FIndices.size() || FClaimed < FConsumed + FSlots.size();
        });
        if (FStopping || FClaimed >= FIndices.size())
            return;
        const size_t item = FClaimed++;
        Slot& slot = FSlots[item % FSlots.size()];
        lock.unlock();
        const bool read = Read(FArchive, FIndices[item], slot.Packed, slot.Data);
        lock.lock();
        slot.Read = read;
        slot.Ready = true;
        FChanged.notify_all();
    }
}

bool TArchivePrefetch::Next(TPackedRecord& packed, std::vector<uint8_t>& data)
{
    if (FConsumed >= FIndices.size())
        return false;
    if (FSlots.empty())
        return Read(FArchive, FIndices[FConsumed++], packed, data);
    std::unique_lock lock(FLock);
    Slot& slot = FSlots[FConsumed % FSlots.size()];
    FChanged.wait(lock, [&slot] { return slot.Ready; });
    std::swap(slot.Packed, packed);
    std::swap(slot.Data, data);
    const bool read = slot.Read;
    slot.Ready = false;
    ++FConsumed;
    lock.unlock();
    FChanged.notify_all();
    return read;
}

} // namespace quorvane

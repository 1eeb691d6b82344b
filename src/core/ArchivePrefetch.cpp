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

bool Read(const TPrefetchItem& item, TPackedRecord& packed, std::vector<uint8_t>& data)
{
    return item.Archive->ReadPackedAt(item.Index, packed) && UnpackRecord(packed, data);
}

} // namespace

TArchivePrefetch::TArchivePrefetch(std::vector<TPrefetchItem> items, unsigned threads) : FItems(std::move(items))
{
    const unsigned n = ThreadCount(threads, FItems.size());
    if (n < 2)
        return;
    for (const TPrefetchItem& item : FItems)
        FLargest = std::max<size_t>(FLargest, item.Archive->RecordOrigSize(item.Index));
    // Buffers that never grow are never given back and made anew, which costs more than the
    // inflating itself when several threads fault in fresh memory at once.
    FSlots.resize(size_t(n) * kSlotsPerThread);
    for (Slot& slot : FSlots)
        slot.Data.reserve(FLargest);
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
            return FStopping || FClaimed >= FItems.size() || FClaimed < FConsumed + FSlots.size();
        });
        if (FStopping || FClaimed >= FItems.size())
            return;
        const size_t item = FClaimed++;
        Slot& slot = FSlots[item % FSlots.size()];
        lock.unlock();
        const bool read = Read(FItems[item], slot.Packed, slot.Data);
        lock.lock();
        slot.Read = read;
        slot.Ready = true;
        FChanged.notify_all();
    }
}

bool TArchivePrefetch::Next(TPackedRecord& packed, std::vector<uint8_t>& data)
{
    if (FConsumed >= FItems.size())
        return false;
    if (FSlots.empty())
        return Read(FItems[FConsumed++], packed, data);
    std::unique_lock lock(FLock);
    Slot& slot = FSlots[FConsumed % FSlots.size()];
    FChanged.wait(lock, [&slot] { return slot.Ready; });
    std::swap(slot.Packed, packed);
    std::swap(slot.Data, data);
    if (slot.Data.capacity() < FLargest)
        slot.Data.reserve(FLargest);
    const bool read = slot.Read;
    slot.Ready = false;
    ++FConsumed;
    lock.unlock();
    FChanged.notify_all();
    return read;
}

} // namespace quorvane

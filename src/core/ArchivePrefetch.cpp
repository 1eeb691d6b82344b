#include "core/ArchivePrefetch.h"

#include "core/rtl/UsableCpus.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <new>
#include <utility>

namespace quorvane {

namespace {

constexpr unsigned kMaxThreads = 8;

unsigned ThreadCount(unsigned asked, size_t records)
{
    unsigned n = asked;
    if (n == 0)
        n = std::clamp(UsableCpuCount(), 1u, kMaxThreads);
    return records < 2 ? 1 : unsigned(std::min<size_t>(n, records));
}

// Records this large are inflated one at a time, so that the workers together never hold more
// than one of them besides their ordinary buffers.
constexpr uint32_t kLargeRecord = 32u << 20;
std::mutex LargeRecordLock;

// False also when memory runs out: a record that cannot be read is skipped like a damaged one.
bool Read(const TPrefetchItem& item, size_t headBytes, std::vector<uint8_t>& buffer, TPrefetchedRecord& record)
{
    try {
        if (!item.Archive->ReadPackedAt(item.Index, record.Packed))
            return false;
        std::unique_lock large(LargeRecordLock, std::defer_lock);
        if (record.Packed.OrigSize >= kLargeRecord)
            large.lock();
        const bool unpacked = UnpackRecord(record.Packed, buffer);
        if (unpacked)
            record.Head.assign(buffer.begin(), buffer.begin() + std::ptrdiff_t(std::min(headBytes, buffer.size())));
        if (buffer.capacity() >= kLargeRecord)
            std::vector<uint8_t>().swap(buffer);
        return unpacked;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

TArchivePrefetch::TArchivePrefetch(std::vector<TPrefetchItem> items, size_t headBytes, unsigned threads)
    : FItems(std::move(items)), FHeadBytes(headBytes)
{
    FResults.resize(FItems.size());
    const unsigned n = ThreadCount(threads, FItems.size());
    if (n < 2)
        return;
    FWorkers.reserve(n);
    try {
        for (unsigned i = 0; i < n; ++i)
            FWorkers.emplace_back([this] { Work(); });
    } catch (const std::exception&) {
        // Fewer threads than asked still work; none at all reads on the caller's thread.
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
    // Inflated contents are only looked at, never kept: one buffer serves every record.
    std::vector<uint8_t> buffer;
    std::unique_lock lock(FLock);
    while (!FStopping && FClaimed < FItems.size()) {
        const size_t item = FClaimed++;
        lock.unlock();
        TPrefetchedRecord record;
        const bool read = Read(FItems[item], FHeadBytes, buffer, record);
        lock.lock();
        FResults[item].Record = std::move(record);
        FResults[item].Read = read;
        FResults[item].Ready = true;
        FChanged.notify_all();
    }
}

bool TArchivePrefetch::Next(TPrefetchedRecord& record)
{
    return FConsumed < FItems.size() && Take(FConsumed++, record);
}

bool TArchivePrefetch::Take(size_t item, TPrefetchedRecord& record)
{
    if (item >= FItems.size())
        return false;
    std::unique_lock lock(FLock);
    Result& result = FResults[item];
    if (result.Taken)
        return false;
    result.Taken = true;
    if (FWorkers.empty()) {
        lock.unlock();
        return Read(FItems[item], FHeadBytes, FInlineBuffer, record);
    }
    FChanged.wait(lock, [&result] { return result.Ready; });
    record = std::move(result.Record);
    return result.Read;
}

} // namespace quorvane

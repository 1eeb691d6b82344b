#pragma once

#include "core/GfxArchives.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvane {

// One record of one archive.
struct TPrefetchItem {
    const TGfxArchive* Archive;
    int Index;
};

// Reads a list of records ahead on worker threads and hands them out one by one in list order,
// so that inflating and checking them overlaps with using them. A few records are read ahead at
// most; their buffers, made once for the largest record, go round between the workers and the
// caller. The archives must not change while the prefetch lives.
class TArchivePrefetch {
public:
    // threads 0: as many as the machine has, at most 8; 1 or a short list reads on the caller's thread.
    explicit TArchivePrefetch(std::vector<TPrefetchItem> items, unsigned threads = 0);
    ~TArchivePrefetch();
    TArchivePrefetch(const TArchivePrefetch&) = delete;
    TArchivePrefetch& operator=(const TArchivePrefetch&) = delete;

    // The next record of the list, as stored and inflated into `data` (whose old buffer is
    // taken for a later read); false when it could not be read or the list is done.
    bool Next(TPackedRecord& packed, std::vector<uint8_t>& data);

private:
    struct Slot {
        TPackedRecord Packed;
        std::vector<uint8_t> Data;
        bool Ready = false;
        bool Read = false;
    };

    void Work();

    const std::vector<TPrefetchItem> FItems;
    size_t FLargest = 0; // the largest record of the list, what every buffer is made for
    std::vector<Slot> FSlots;
    std::vector<std::thread> FWorkers;
    std::mutex FLock;
    std::condition_variable FChanged;
    size_t FClaimed = 0;  // records given to a worker
    size_t FConsumed = 0; // records handed out by Next
    bool FStopping = false;
};

} // namespace quorvane

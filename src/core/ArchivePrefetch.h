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

// A record read ahead: its stored bytes and the first bytes of its contents, once inflating
// it whole has proved it against its checksum.
struct TPrefetchedRecord {
    TPackedRecord Packed;
    std::vector<uint8_t> Head;
};

// Reads a list of records ahead on worker threads, in list order, each inflated and checked in
// a buffer of the worker's own, and hands out what the caller keeps of them, so that the caller
// only waits for records not yet done. The archives must not change while it lives.
class TArchivePrefetch {
public:
    // headBytes: how much of each record's contents to keep. threads 0: as many as the CPUs the
    // process may run on, at most 8; 1 or a short list reads on the caller's thread.
    TArchivePrefetch(std::vector<TPrefetchItem> items, size_t headBytes, unsigned threads = 0);
    ~TArchivePrefetch();
    TArchivePrefetch(const TArchivePrefetch&) = delete;
    TArchivePrefetch& operator=(const TArchivePrefetch&) = delete;

    // The next record of the list; false when it could not be read or the list is done.
    bool Next(TPrefetchedRecord& record);
    // Item `item` of the list, waiting for it when it is not read yet; false when it could not
    // be read, is not in the list or was taken before. Next and Take each take items once.
    bool Take(size_t item, TPrefetchedRecord& record);

private:
    struct Result {
        TPrefetchedRecord Record;
        bool Ready = false;
        bool Read = false;
        bool Taken = false;
    };

    void Work();

    const std::vector<TPrefetchItem> FItems;
    const size_t FHeadBytes;
    std::vector<Result> FResults; // one per item; without workers only Taken is used
    std::vector<uint8_t> FInlineBuffer;
    std::vector<std::thread> FWorkers;
    std::mutex FLock;
    std::condition_variable FChanged;
    size_t FClaimed = 0;  // records given to a worker
    size_t FConsumed = 0; // where Next goes on
    bool FStopping = false;
};

} // namespace quorvane

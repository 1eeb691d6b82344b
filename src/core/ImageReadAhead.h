#pragma once

#include "core/ArchivePrefetch.h"
#include "core/GfxArchives.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

// Reads the image records of archive files ahead, before the archives that list the images
// are opened: start-up begins it while it waits for its first frame. The files are opened
// read-only of their own; a record is only handed over for an archive opened on the same path
// whose table holds the same record at that place.
class TImageReadAhead {
public:
    // threads as for TArchivePrefetch.
    explicit TImageReadAhead(const std::vector<std::string>& paths, unsigned threads = 0);

    // Image record `index` of `archive` as read ahead; false when it was not read ahead, could
    // not be read, or the file read ahead had another record there.
    bool Take(const TGfxArchive& archive, int index, TPrefetchedRecord& record);

private:
    std::vector<std::unique_ptr<TGfxArchive>> FArchives;
    std::map<std::pair<std::string, int>, std::pair<const TGfxArchive*, size_t>> FItems; // -> list item
    std::unique_ptr<TArchivePrefetch> FRecords;
};

} // namespace quorvane

/*
 * Opens each listed archive, gathers its image records into one list and hands that list to a
 * TArchivePrefetch. FItems maps a path and record index to the opened archive and the list
 * position, which Take uses to ask for the result. Take compares the two archives' table entries
 * first, so a file that differs at that record yields false.
 */
#include "core/ImageReadAhead.h"

#include "core/GfxImages.h"

namespace quorvane {

namespace {

bool SameRecord(const TGfxArchive& a, const TGfxArchive& b, int index)
{
    return index < a.RecordCount() && index < b.RecordCount() && a.RecordType(index) == b.RecordType(index) &&
           a.RecordKey(index) == b.RecordKey(index) && a.RecordOrigSize(index) == b.RecordOrigSize(index) &&
           a.RecordPhysSize(index) == b.RecordPhysSize(index) && a.RecordChecksum(index) == b.RecordChecksum(index);
}

} // namespace

TImageReadAhead::TImageReadAhead(const std::vector<std::string>& paths, unsigned threads)
{
    std::vector<TPrefetchItem> items;
    for (const std::string& path : paths) {
        auto archive = std::make_unique<TGfxArchive>();
        archive->SetOpenMode(aomReadOnly);
        // The file at its path, which is where start-up opens the content archives.
        archive->SetSource(kArchiveFromPath);
        archive->SetFileName(path);
        // An archive that is not ready is skipped, so Take returns false for its records.
        if (!archive->Ready())
            continue;
        for (int i = 0; i < archive->RecordCount(); ++i)
            if (archive->RecordType(i) == artImage) {
                // The size before push_back is the position the new item gets: 0 for the first.
                FItems[{path, i}] = {archive.get(), items.size()};
                items.push_back({archive.get(), i});
            }
        // Moving the unique_ptr leaves the archive at its address, so the raw pointers stored
        // above stay valid.
        FArchives.push_back(std::move(archive));
    }
    FRecords = std::make_unique<TArchivePrefetch>(std::move(items), ImageRecordHeaderSize, threads);
}

bool TImageReadAhead::Take(const TGfxArchive& archive, int index, TPrefetchedRecord& record)
{
    const auto found = FItems.find({archive.FileName(), index});
    if (found == FItems.end() || !SameRecord(*found->second.first, archive, index))
        return false;
    return FRecords->Take(found->second.second, record);
}

} // namespace quorvane

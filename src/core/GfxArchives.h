#pragma once

// The archive container: one TGfxArchive stands for one ".asvf" file. It reads the file's
// record table once per open, finds records by key (ASCII letters compared without case) and
// hands out a record's bytes after inflating them and checking their CRC-32. The writing
// operations are used by the content builder; the game only reads.
//
// File layout (little-endian): a 16-byte header ("ASVF", Int32 record count, Int64 table
// offset), the record blocks (type byte, OrigSize, PhysSize, DateTime, Checksum, InitVec for
// secure records, then one zlib stream), and the table (per record: UInt16 key length, UTF-8
// key, Int64 block offset). Every operation reports failure by its result and never throws.

#include "core/rtl/FileUtils.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

enum TArchiveOpenMode : uint8_t { aomUpdate = 0, aomReadOnly = 1, aomOverwrite = 2 };

enum TArchiveRecordType : uint8_t { artFile = 0, artImage = 1, artFont = 2 };

struct TArchiveRecord {
    std::string Key;
    int64_t Offset = 0;
    TArchiveRecordType RecordType = artFile;
    uint32_t OrigSize = 0;
    uint32_t PhysSize = 0;
    double DateTime = 0.0;
    uint32_t Checksum = 0;
    bool Secure = false;
    int64_t InitVec = 0;
};

// A record block's header (21 bytes, 29 for a secure record): the secure flag lives in the
// type byte's high half, and only secure records carry their InitVec.
void Transfer(TRecordIO& io, TArchiveRecord& r);

// A record's bytes as the file stores them, with what checks them once inflated.
struct TPackedRecord {
    std::vector<uint8_t> Bytes;
    uint32_t OrigSize = 0;
    uint32_t Checksum = 0;
};

// Inflates a packed record into `buffer`, whose memory is reused; false when the bytes are
// damaged, too short or do not match the checksum (the buffer's contents are then unspecified).
bool UnpackRecord(const TPackedRecord& packed, std::vector<uint8_t>& buffer);

// Where read-only archives take their bytes from.
enum tArchiveSource : uint8_t {
    // The file at its path; the only source that lets an archive be created or written.
    kArchiveFromPath = 0,
    // A resource of the program: there are none on this platform, so nothing can be read.
    kArchiveFromResource = 1,
    // The file of the same name in the program's folder.
    kArchiveFromProgramFolder = 2,
};
extern tArchiveSource ArchiveSource;

class TGfxArchive {
public:
    TGfxArchive();

    TArchiveOpenMode OpenMode() const { return FOpenMode; }
    void SetOpenMode(TArchiveOpenMode mode) { FOpenMode = mode; }
    // Where a read-only archive takes its bytes from, for this archive alone; until this is
    // called the archive follows ArchiveSource.
    void SetSource(tArchiveSource source) { FSource = source; }

    const std::string& FileName() const { return FFileName; }
    // Opens the named file; a failed open leaves the name empty. An empty name closes.
    void SetFileName(const std::string& fileName);
    // Like SetFileName, but a failed open keeps the name and an empty name reports success.
    bool OpenFile(const std::string& fileName);
    bool Refresh();

    bool Ready() const { return FReady; }
    int64_t FileSize() const { return FFileSize; }

    int RecordCount() const { return int(Records.size()); }
    std::string RecordKey(int index) const;
    TArchiveRecordType RecordType(int index) const;
    uint32_t RecordOrigSize(int index) const;
    uint32_t RecordPhysSize(int index) const;
    double RecordDate(int index) const;
    bool RecordSecure(int index) const;
    uint32_t RecordChecksum(int index) const;

    int IndexOf(const std::string& key);

    // The stream's size becomes OrigSize and its bytes the record's data; its position stays.
    bool ReadMemStream(const std::string& key, TMemoryStream& memStream);
    // On success data holds the record's OrigSize bytes; on failure it is left untouched.
    bool ReadRecord(const std::string& key, std::vector<uint8_t>& data);
    // A record's stored bytes without inflating them (UnpackRecord does that); false for what
    // ReadRecord refuses before inflating. Several threads may read at once while nobody
    // changes the archive.
    bool ReadPackedAt(int index, TPackedRecord& packed) const;
    // Writes the record's bytes to the stream at its position; true when all were written.
    bool ReadStream(const std::string& key, TStream& stream);

    // A date of 0 stores the current local time.
    bool WriteRecord(const std::string& key, const void* source, size_t sourceSize, TArchiveRecordType recType,
                     double recDate = 0.0);
    bool WriteStream(const std::string& key, TStream& stream, TArchiveRecordType recType, double recDate = 0.0);
    bool RenameRecord(const std::string& key, const std::string& newKey);
    bool RemoveRecord(const std::string& key);

private:
    bool OpenCurrent();
    void Close();
    bool ReadTable(const std::string& path);
    std::string ReadSourcePath() const;
    bool CanWrite() const;
    bool WriteTable(std::FILE* file);

    TArchiveOpenMode FOpenMode = aomUpdate;
    std::optional<tArchiveSource> FSource;
    std::string FFileName;
    int64_t FFileSize = 0;
    std::vector<TArchiveRecord> Records;
    int64_t TableOffset = 16;
    bool FReady = false;
    std::vector<int32_t> SearchList;
    bool SearchDirty = true;
};

} // namespace quorvane

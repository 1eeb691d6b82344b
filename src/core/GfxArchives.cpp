/*
 * Reads and edits archives made of a 16-byte header, then record blocks, then a table of keys and
 * block offsets that runs to the end of the file. Opening loads the table and the block headers
 * into Records; contents are read later, from a file handle opened for each call. Reading goes
 * from key to index to packed bytes, then through inflating and a checksum test. Writing puts a
 * new block where the table stood and writes the table again behind it, while removal copies the
 * remaining blocks into a new file. Any change to Records must also mark the sorted key index as
 * out of date.
 */
#include "core/GfxArchives.h"

#include "core/rtl/DateUtils.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/TextUtils.h"
#include "core/rtl/ZlibUtils.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <unistd.h>

namespace quorvane {

// The process-wide default for where archives are read from. An archive's own FSource can override
// it for reading, but writing goes by this value alone.
tArchiveSource ArchiveSource = kArchiveFromPath;

namespace {

constexpr uint32_t kMagic = 0x46565341; // "ASVF"
constexpr int64_t kHeaderSize = 16;
// Type 1, sizes 4 + 4, date 8 and checksum 4 make 21 bytes; a secure block adds 8 bytes of
// InitVec, which makes 29.
constexpr int64_t kBlockHeaderSize = 21;
constexpr int64_t kSecureBlockHeaderSize = 29;
constexpr int64_t kMinTableEntrySize = 10; // UInt16 key length, empty key, Int64 offset
// zlib never expands more than about 1032 : 1; a larger OrigSize cannot be real.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kMaxRecordSize = 512ull << 20;

// The result of fclose is lost here, so code that writes has to flush and check before the handle
// goes.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A folder, a named pipe or a device is no archive, and is refused without waiting on it.
FilePtr OpenRead(const std::string& path)
{
    std::string reason;
    return FilePtr(path.empty() ? nullptr : OpenRegularFile(path, reason));
}

// A short read counts as a failure. The call moves the file position, so callers must not rely on
// where it stood.
bool ReadAt(std::FILE* f, int64_t offset, void* buffer, size_t size)
{
    if (offset < 0 || ::fseeko(f, offset, SEEK_SET) != 0)
        return false;
    return std::fread(buffer, 1, size, f) == size;
}

// Reads count bytes at offset and hands them to parse as a stream; false when the file is
// shorter or parse runs past their end.
bool ReadBytesAt(std::FILE* f, int64_t offset, int64_t count, const std::function<void(TMemoryStream&)>& parse)
{
    // The count must not be negative, as the cast would turn it into a huge size; callers check
    // their offsets against the file size first.
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    if (!bytes.empty() && !ReadAt(f, offset, bytes.data(), bytes.size()))
        return false;
    TMemoryStream in(std::move(bytes));
    try {
        parse(in);
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

bool WriteAll(std::FILE* f, const void* buffer, size_t size)
{
    return size == 0 || std::fwrite(buffer, 1, size, f) == size;
}

int64_t SizeOf(std::FILE* f)
{
    // Leaves the position at the end of the file; the reads that follow seek for themselves.
    if (::fseeko(f, 0, SEEK_END) != 0)
        return -1;
    return ::ftello(f);
}

// The file header: magic, record count and where the table starts.
struct TArchiveHeader {
    uint32_t Magic = kMagic;
    int32_t Count = 0;
    int64_t TableOffset = kHeaderSize;
};

// One function serves both directions, so reading and writing cannot drift apart: magic at 0,
// count at 4, table offset at 8.
void Transfer(TRecordIO& io, TArchiveHeader& h)
{
    io.At(0);
    Transfer(io, h.Magic);
    Transfer(io, h.Count);
    io.At(8);
    Transfer(io, h.TableOffset);
    io.At(kHeaderSize);
}

template <typename R>
std::vector<uint8_t> RecordBytes(const R& record)
{
    TMemoryStream out;
    WriteRecord(out, record);
    return out.TakeBytes();
}

std::vector<uint8_t> HeaderBytes(int32_t count, int64_t tableOffset)
{
    return RecordBytes(TArchiveHeader{kMagic, count, tableOffset});
}

// The table holds just key and offset; everything else about a record stands in its block header.
// This is why a rename can leave the blocks alone.
std::vector<uint8_t> TableBytes(const std::vector<TArchiveRecord>& records)
{
    TMemoryStream out;
    for (const auto& r : records) {
        out.WriteUtf8String(r.Key);
        out.WriteInt64(r.Offset);
    }
    return out.TakeBytes();
}

std::string NormalisePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

// Covers the block header only; Key and Offset belong to the table and are not touched here.
void Transfer(TRecordIO& io, TArchiveRecord& r)
{
    io.At(0);
    // The low four bits carry the type and the high ones the secure mark: type 3 is stored as 0xF3
    // when secure, and reading gives back 0xF3 & 15 = 3 with Secure set, as 0xF3 is above 15.
    uint8_t type = uint8_t(r.Secure ? 0xF0 + r.RecordType : r.RecordType);
    Transfer(io, type);
    if (io.Reading()) {
        r.RecordType = TArchiveRecordType(type & 15);
        r.Secure = type > 15;
    }
    Transfer(io, r.OrigSize);
    Transfer(io, r.PhysSize);
    io.At(9);
    Transfer(io, r.DateTime);
    Transfer(io, r.Checksum);
    io.At(kBlockHeaderSize);
    // When reading, Secure has just been set from the type byte, so that byte decides whether an
    // InitVec follows.
    if (r.Secure) {
        Transfer(io, r.InitVec);
        io.At(kSecureBlockHeaderSize);
    }
}

bool UnpackRecord(const TPackedRecord& packed, std::vector<uint8_t>& buffer)
{
    // The stated size is checked before it decides how much is inflated: 10 packed bytes may claim
    // at most 10 x 1032 + 64 = 10384. The product is taken in 64 bits so that it cannot wrap.
    if (packed.OrigSize == 0 || packed.OrigSize > kMaxRecordSize ||
        uint64_t(packed.OrigSize) > uint64_t(packed.Bytes.size()) * kMaxInflateRatio + 64)
        return false;
    return ZInflateExact(packed.Bytes, buffer, packed.OrigSize) && ZCrc32(buffer) == packed.Checksum;
}

TGfxArchive::TGfxArchive() = default;

// Forgets the directory but keeps FFileName, because OpenCurrent closes first and then opens that
// same name. There is no file handle to close, as none is held between calls.
void TGfxArchive::Close()
{
    Records.clear();
    SearchList.clear();
    SearchDirty = true;
    FFileSize = 0;
    TableOffset = 0;
    FReady = false;
}

void TGfxArchive::SetFileName(const std::string& fileName)
{
    const std::string name = NormalisePath(fileName);
    if (!FFileName.empty() && CompareText(name, FFileName) == 0)
        return;
    if (name.empty()) {
        FFileName.clear();
        Close();
        return;
    }
    FFileName = name;
    // A name that fails to open is forgotten here, while OpenFile keeps it so that Refresh or a
    // second call can try again.
    if (!OpenCurrent())
        FFileName.clear();
}

bool TGfxArchive::OpenFile(const std::string& fileName)
{
    const std::string name = NormalisePath(fileName);
    if (name.empty()) {
        if (!FFileName.empty()) {
            FFileName.clear();
            Close();
        }
        return true;
    }
    // The same name reports the state of the last open, and retries one that failed.
    if (!FFileName.empty() && CompareText(name, FFileName) == 0 && FReady)
        return true;
    FFileName = name;
    return OpenCurrent();
}

// Reads the directory again from disk. When that fails the archive ends up closed, with its old
// records gone but its name kept.
bool TGfxArchive::Refresh()
{
    return !FFileName.empty() && OpenCurrent();
}

bool TGfxArchive::OpenCurrent()
{
    Close();
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(FFileName, ec);
    // Overwrite mode starts from an empty archive, and update mode does so when the file does not
    // exist. An existing file in update mode goes on to ReadTable.
    if (FOpenMode == aomOverwrite || (FOpenMode == aomUpdate && !exists && ArchiveSource == kArchiveFromPath)) {
        if (ArchiveSource != kArchiveFromPath)
            return false;
        if (FOpenMode == aomOverwrite || !exists) {
            FilePtr f(std::fopen(FFileName.c_str(), "wb"));
            const auto header = HeaderBytes(0, kHeaderSize);
            if (!f || !WriteAll(f.get(), header.data(), header.size()) || std::fflush(f.get()) != 0)
                return false;
        }
        // A new archive is a bare header, so its table is empty and starts at 16, which is also
        // the file size.
        TableOffset = kHeaderSize;
        FFileSize = kHeaderSize;
        FReady = true;
        return true;
    }
    FReady = ReadTable(ReadSourcePath());
    // ReadTable can fail with Records partly filled; Close makes sure that none of them stay
    // visible.
    if (!FReady)
        Close();
    return FReady;
}

// An empty result means that this mode or source cannot be read, and OpenRead turns it into a null
// handle.
std::string TGfxArchive::ReadSourcePath() const
{
    if (FOpenMode == aomOverwrite)
        return {};
    if (FOpenMode == aomUpdate)
        return ArchiveSource == kArchiveFromPath ? FFileName : std::string();
    switch (FSource.value_or(ArchiveSource)) {
    case kArchiveFromPath: return FFileName;
    // Only the file name is kept, so the folder part of FFileName has no effect with this source.
    case kArchiveFromProgramFolder: return ProgramFolder() + ExtractFileName(FFileName);
    default: return {};
    }
}

bool TGfxArchive::ReadTable(const std::string& path)
{
    Records.clear();
    SearchDirty = true;
    FilePtr f = OpenRead(path);
    if (!f)
        return false;
    const int64_t size = SizeOf(f.get());
    TArchiveHeader header;
    if (!ReadBytesAt(f.get(), 0, kHeaderSize,
                     [&](TMemoryStream& in) { header = quorvane::ReadRecord<TArchiveHeader>(in); }))
        return false;
    // If the size could not be found it is -1, and the last test refuses it too, since the offset
    // is at least 16 by then.
    if (header.Magic != kMagic || header.TableOffset < kHeaderSize || header.TableOffset > size)
        return false;
    // A count the table cannot hold would only allocate memory before failing.
    if (header.Count > 0 && int64_t(header.Count) * kMinTableEntrySize > size - header.TableOffset)
        return false;
    FFileSize = size;
    TableOffset = header.TableOffset;
    // A negative count is read as no records.
    Records.resize(header.Count > 0 ? size_t(header.Count) : 0);

    const int64_t tableSize = size - TableOffset;
    // Reads everything up to the end of the file at once. A key running past the end makes the
    // stream throw, which ReadBytesAt turns into false; bytes left over after the last entry are
    // ignored.
    if (!ReadBytesAt(f.get(), TableOffset, tableSize, [&](TMemoryStream& in) {
            for (auto& r : Records) {
                r.Key = in.ReadUtf8String();
                r.Offset = in.ReadInt64();
            }
        }))
        return false;

    for (auto& r : Records) {
        // Leaves at least 21 bytes behind the offset, so a whole plain header can be read.
        if (r.Offset < kHeaderSize || r.Offset > size - kBlockHeaderSize)
            return false;
        // A secure block's InitVec must be there too; a plain one needs only its own header.
        const int64_t available = std::min(kSecureBlockHeaderSize, size - r.Offset);
        if (!ReadBytesAt(f.get(), r.Offset, available, [&](TMemoryStream& in) { ReadRecordInto(in, r); }))
            return false;
    }
    return true;
}

std::string TGfxArchive::RecordKey(int index) const
{
    return index >= 0 && index < RecordCount() ? Records[size_t(index)].Key : std::string();
}

// An index out of range also gives artFile, so callers have to check the index themselves before
// trusting the type.
TArchiveRecordType TGfxArchive::RecordType(int index) const
{
    return index >= 0 && index < RecordCount() ? Records[size_t(index)].RecordType : artFile;
}

uint32_t TGfxArchive::RecordOrigSize(int index) const
{
    return index >= 0 && index < RecordCount() ? Records[size_t(index)].OrigSize : 0;
}

uint32_t TGfxArchive::RecordPhysSize(int index) const
{
    return index >= 0 && index < RecordCount() ? Records[size_t(index)].PhysSize : 0;
}

double TGfxArchive::RecordDate(int index) const
{
    return index >= 0 && index < RecordCount() ? Records[size_t(index)].DateTime : 0.0;
}

bool TGfxArchive::RecordSecure(int index) const
{
    return index >= 0 && index < RecordCount() && Records[size_t(index)].Secure;
}

uint32_t TGfxArchive::RecordChecksum(int index) const
{
    return index >= 0 && index < RecordCount() ? Records[size_t(index)].Checksum : 0;
}

// SearchList holds positions in Records, sorted by key, and is rebuilt on the first lookup after a
// change. The lookup can therefore modify the object, unlike ReadPackedAt.
int TGfxArchive::IndexOf(const std::string& key)
{
    const auto keyOf = [this](int32_t i) -> const std::string& { return Records[size_t(i)].Key; };
    if (SearchDirty) {
        SearchList.resize(Records.size());
        std::iota(SearchList.begin(), SearchList.end(), 0);
        SortNameIndex(SearchList, keyOf);
        SearchDirty = false;
    }
    return SearchNameIndex(SearchList, key, keyOf);
}

bool TGfxArchive::ReadRecord(const std::string& key, std::vector<uint8_t>& data)
{
    TPackedRecord packed;
    std::vector<uint8_t> out;
    // An unknown key gives a negative index, which ReadPackedAt refuses. Unpacking into a local
    // leaves the caller's data as it was on failure.
    if (!ReadPackedAt(IndexOf(key), packed) || !UnpackRecord(packed, out))
        return false;
    data = std::move(out);
    return true;
}

// Opens its own handle and changes no member, so several threads can read one archive as long as
// nobody alters it meanwhile.
bool TGfxArchive::ReadPackedAt(int index, TPackedRecord& packed) const
{
    if (FOpenMode == aomOverwrite || index < 0 || index >= RecordCount())
        return false;
    const TArchiveRecord& r = Records[size_t(index)];
    // Secure blocks are refused, since the data offset below counts a plain 21-byte header.
    // Records without contents are refused too.
    if (r.Secure || r.OrigSize == 0)
        return false;
    if (uint64_t(r.OrigSize) > uint64_t(r.PhysSize) * kMaxInflateRatio + 64 || r.OrigSize > kMaxRecordSize)
        return false;
    FilePtr f = OpenRead(ReadSourcePath());
    if (!f)
        return false;
    const int64_t size = SizeOf(f.get());
    const int64_t dataOffset = r.Offset + kBlockHeaderSize;
    // The size is taken afresh because the file may have changed since its table was read.
    // Subtracting first compares PhysSize with what is really left behind the header.
    if (size < 0 || dataOffset > size || int64_t(r.PhysSize) > size - dataOffset)
        return false;
    packed.Bytes.resize(r.PhysSize);
    if (!packed.Bytes.empty() && !ReadAt(f.get(), dataOffset, packed.Bytes.data(), packed.Bytes.size()))
        return false;
    packed.OrigSize = r.OrigSize;
    packed.Checksum = r.Checksum;
    return true;
}

bool TGfxArchive::ReadMemStream(const std::string& key, TMemoryStream& memStream)
{
    std::vector<uint8_t> data;
    if (!ReadRecord(key, data))
        return false;
    memStream.Assign(std::move(data));
    return true;
}

bool TGfxArchive::ReadStream(const std::string& key, TStream& stream)
{
    std::vector<uint8_t> data;
    if (!ReadRecord(key, data))
        return false;
    try {
        // True needs every byte written; after a failure the stream may already hold a part of
        // them.
        return stream.Write(data.data(), int64_t(data.size())) == int64_t(data.size());
    } catch (const std::exception&) {
        return false;
    }
}

bool TGfxArchive::CanWrite() const
{
    return FOpenMode != aomReadOnly && ArchiveSource == kArchiveFromPath && FReady && !FFileName.empty();
}

// Writes the table at TableOffset first and the header that points to it afterwards. TableOffset
// and Records must already describe the new state.
bool TGfxArchive::WriteTable(std::FILE* f)
{
    const auto table = TableBytes(Records);
    const auto header = HeaderBytes(int32_t(Records.size()), TableOffset);
    if (::fseeko(f, TableOffset, SEEK_SET) != 0 || !WriteAll(f, table.data(), table.size()))
        return false;
    if (::fseeko(f, 0, SEEK_SET) != 0 || !WriteAll(f, header.data(), header.size()))
        return false;
    // The buffered bytes have to reach the file before it is cut. Cutting drops the tail of a
    // longer old table: if it shrinks from 500 to 300 bytes, the last 200 go.
    if (std::fflush(f) != 0 || ::ftruncate(::fileno(f), TableOffset + int64_t(table.size())) != 0)
        return false;
    FFileSize = TableOffset + int64_t(table.size());
    SearchDirty = true;
    return true;
}

bool TGfxArchive::WriteRecord(const std::string& key, const void* source, size_t sourceSize, TArchiveRecordType recType,
                              double recDate)
{
    if (!CanWrite() || sourceSize > kMaxRecordSize)
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FFileName, ec)) {
        // Brings back a file that has vanished since it was opened. This handle closes at the end
        // of the block, which puts the header on disk before the file is opened again below.
        FilePtr created(std::fopen(FFileName.c_str(), "wb"));
        const auto header = HeaderBytes(0, kHeaderSize);
        if (!created || !WriteAll(created.get(), header.data(), header.size()))
            return false;
        Records.clear();
        TableOffset = kHeaderSize;
    }
    std::vector<uint8_t> packed;
    try {
        // Compressing in memory first means that a failure here happens before any block is
        // written.
        packed = ZCompress({static_cast<const uint8_t*>(source), sourceSize}, 9);
    } catch (const std::exception&) {
        return false;
    }

    FilePtr f(std::fopen(FFileName.c_str(), "r+b"));
    if (!f)
        return false;
    TArchiveRecord r;
    r.Key = key;
    // The block takes the place of the old table. In an empty archive it starts at 16, and with
    // 100 packed bytes the table moves to 16 + 21 + 100 = 137.
    r.Offset = TableOffset;
    r.RecordType = TArchiveRecordType(recType & 15);
    r.OrigSize = uint32_t(sourceSize);
    r.PhysSize = uint32_t(packed.size());
    // A date of 0.0 stands for the current time, so it cannot be stored as a date itself.
    r.DateTime = recDate == 0.0 ? Now() : recDate;
    r.Checksum = ZCrc32({static_cast<const uint8_t*>(source), sourceSize});
    const auto blockHeader = RecordBytes(r);
    if (::fseeko(f.get(), TableOffset, SEEK_SET) != 0 || !WriteAll(f.get(), blockHeader.data(), blockHeader.size()) ||
        !WriteAll(f.get(), packed.data(), packed.size()))
        return false;
    const int existing = IndexOf(key);
    // A replaced record moves to the end of the list, so indices held by callers may no longer
    // fit. Its old block stays in the file, unlisted, until RemoveRecord copies the archive.
    if (existing >= 0)
        Records.erase(Records.begin() + existing);
    TableOffset += int64_t(blockHeader.size()) + int64_t(packed.size());
    Records.push_back(std::move(r));
    return WriteTable(f.get());
}

bool TGfxArchive::WriteStream(const std::string& key, TStream& stream, TArchiveRecordType recType, double recDate)
{
    try {
        // Takes what lies between the stream's position and its end, not the whole stream, and
        // checks the size before allocating.
        const int64_t remaining = stream.Size() - stream.Position();
        if (remaining < 0 || uint64_t(remaining) > kMaxRecordSize)
            return false;
        std::vector<uint8_t> data(static_cast<size_t>(remaining));
        if (!data.empty() && stream.Read(data.data(), int64_t(data.size())) != int64_t(data.size()))
            return false;
        return WriteRecord(key, data.data(), data.size(), recType, recDate);
    } catch (const std::exception&) {
        return false;
    }
}

bool TGfxArchive::RenameRecord(const std::string& key, const std::string& newKey)
{
    if (FOpenMode != aomUpdate || !CanWrite())
        return false;
    const int index = IndexOf(key);
    const int clash = IndexOf(newKey);
    // A new key that finds the record itself is allowed; one that belongs to another record is
    // not.
    if (index < 0 || (clash >= 0 && clash != index))
        return false;
    FilePtr f(std::fopen(FFileName.c_str(), "r+b"));
    if (!f)
        return false;
    Records[size_t(index)].Key = newKey;
    return WriteTable(f.get());
}

bool TGfxArchive::RemoveRecord(const std::string& key)
{
    if (FOpenMode != aomUpdate || !CanWrite())
        return false;
    const int index = IndexOf(key);
    if (index < 0)
        return false;
    const std::filesystem::path target(FFileName);
    // The copy lies in the archive's own folder, so the final rename stays within one file system.
    const std::filesystem::path temp = target.parent_path() / "archive.temp.asvf";
    FilePtr in = OpenRead(FFileName);
    FilePtr out(std::fopen(temp.c_str(), "wb"));
    if (!in || !out)
        return false;
    std::vector<TArchiveRecord> kept;
    int64_t position = kHeaderSize;
    // An empty header holds the first 16 bytes until the count and table offset are known.
    bool ok = WriteAll(out.get(), HeaderBytes(0, kHeaderSize).data(), kHeaderSize);
    for (int i = 0; ok && i < RecordCount(); ++i) {
        if (i == index)
            continue;
        TArchiveRecord r = Records[size_t(i)];
        // Blocks are copied as stored, secure ones with their InitVec, without unpacking. Blocks
        // no longer listed in Records are left behind, so the file also loses replaced versions.
        const int64_t blockSize = (r.Secure ? kSecureBlockHeaderSize : kBlockHeaderSize) + int64_t(r.PhysSize);
        std::vector<uint8_t> block(static_cast<size_t>(blockSize));
        ok = ReadAt(in.get(), r.Offset, block.data(), block.size()) && WriteAll(out.get(), block.data(), block.size());
        // With packed sizes 100, 200 and 50 the blocks start at 16, 137 and 358; removing the
        // second moves the third to 137 and puts the table at 208.
        r.Offset = position;
        position += blockSize;
        kept.push_back(std::move(r));
    }
    in.reset();
    if (ok) {
        const auto table = TableBytes(kept);
        const auto header = HeaderBytes(int32_t(kept.size()), position);
        // The table follows the last block directly, so it needs no seek. Flush and fsync come
        // before the rename so that the contents are on disk before they take the archive's name.
        ok = WriteAll(out.get(), table.data(), table.size()) && ::fseeko(out.get(), 0, SEEK_SET) == 0 &&
             WriteAll(out.get(), header.data(), header.size()) && std::fflush(out.get()) == 0 &&
             ::fsync(::fileno(out.get())) == 0;
    }
    // The close stands first so that it also runs after an earlier failure, and release keeps
    // FilePtr from closing the file twice.
    ok = std::fclose(out.release()) == 0 && ok;
    // The copy replaces the archive in one rename, so a failure never loses the original.
    std::error_code ec;
    if (ok)
        std::filesystem::rename(temp, target, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    // Records still holds the old offsets, so the new file is read from the start.
    return OpenCurrent();
}

} // namespace quorvane

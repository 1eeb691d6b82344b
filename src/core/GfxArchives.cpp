#include "core/GfxArchives.h"

#include "core/StreamUtils.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace quorvane {

uint8_t ArchiveSource = kArchiveFromPath;

namespace {

constexpr uint32_t kMagic = 0x46565341; // "ASVF"
constexpr int64_t kHeaderSize = 16;
constexpr int64_t kBlockHeaderSize = 21;
constexpr int64_t kSecureBlockHeaderSize = 29;
constexpr int64_t kMinTableEntrySize = 10; // UInt16 key length, empty key, Int64 offset
// zlib never expands more than about 1032 : 1; a larger OrigSize cannot be real.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kMaxRecordSize = 512ull << 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenRead(const std::string& path)
{
    return FilePtr(path.empty() ? nullptr : std::fopen(path.c_str(), "rb"));
}

bool ReadAt(std::FILE* f, int64_t offset, void* buffer, size_t size)
{
    if (offset < 0 || ::fseeko(f, offset, SEEK_SET) != 0)
        return false;
    return std::fread(buffer, 1, size, f) == size;
}

bool WriteAll(std::FILE* f, const void* buffer, size_t size)
{
    return size == 0 || std::fwrite(buffer, 1, size, f) == size;
}

int64_t SizeOf(std::FILE* f)
{
    if (::fseeko(f, 0, SEEK_END) != 0)
        return -1;
    return ::ftello(f);
}

void PutLE(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> HeaderBytes(int32_t count, int64_t tableOffset)
{
    std::vector<uint8_t> out;
    PutLE(out, kMagic, 4);
    PutLE(out, uint32_t(count), 4);
    PutLE(out, uint64_t(tableOffset), 8);
    return out;
}

std::vector<uint8_t> BlockHeaderBytes(const TArchiveRecord& r)
{
    std::vector<uint8_t> out;
    out.push_back(uint8_t(r.Secure ? 0xF0 + r.RecordType : r.RecordType));
    PutLE(out, r.OrigSize, 4);
    PutLE(out, r.PhysSize, 4);
    uint64_t date;
    std::memcpy(&date, &r.DateTime, 8);
    PutLE(out, date, 8);
    PutLE(out, r.Checksum, 4);
    if (r.Secure)
        PutLE(out, uint64_t(r.InitVec), 8);
    return out;
}

std::vector<uint8_t> TableBytes(const std::vector<TArchiveRecord>& records)
{
    std::vector<uint8_t> out;
    for (const auto& r : records) {
        TMemoryStream key;
        StreamWriteShortString(key, r.Key);
        out.insert(out.end(), key.Memory(), key.Memory() + key.Size());
        PutLE(out, uint64_t(r.Offset), 8);
    }
    return out;
}

double NowAsDateTime()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&t, &local);
    const std::time_t asUtc = ::timegm(&local);
    return 25569.0 + double(asUtc) / 86400.0; // 25569 days from 1899-12-30 to 1970-01-01
}

// A zlib header zlib can read without a preset dictionary.
bool PlainZlibHeader(const uint8_t* source, size_t sourceSize)
{
    if (sourceSize < 2)
        return false;
    const unsigned cmf = source[0], flg = source[1];
    return (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0 && !(flg & 0x20);
}

// Inflates exactly size bytes into out; output beyond that is cut. False on a damaged or short
// stream. The buffer grows as output arrives, so that a record claiming far more than its
// bytes hold fails before that much memory is taken. The record's CRC-32 is what proves the
// bytes, so a plain zlib stream is inflated raw, without computing its own Adler-32 as well.
bool InflateInto(const uint8_t* source, size_t sourceSize, std::vector<uint8_t>& out, size_t size)
{
    z_stream z{};
    const bool raw = PlainZlibHeader(source, sourceSize);
    if ((raw ? inflateInit2(&z, -MAX_WBITS) : inflateInit(&z)) != Z_OK)
        return false;
    const size_t skip = raw ? 2 : 0;
    z.next_in = const_cast<Bytef*>(source + skip);
    z.avail_in = uInt(sourceSize - skip);
    size_t room = std::min(size, std::max({out.capacity(), sourceSize * 4, size_t(64) << 10}));
    out.resize(room);
    z.next_out = out.data();
    z.avail_out = uInt(room);
    int rc = Z_OK;
    for (;;) {
        while (z.avail_out > 0 && rc == Z_OK)
            rc = inflate(&z, Z_NO_FLUSH);
        if (z.avail_out > 0 || rc != Z_OK || room == size)
            break;
        const size_t produced = room;
        room = std::min(size, room * 2);
        out.resize(room);
        z.next_out = out.data() + produced;
        z.avail_out = uInt(room - produced);
    }
    const bool full =
        room == size && z.avail_out == 0 && (rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR);
    inflateEnd(&z);
    return full;
}

std::string ExtractName(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string NormalisePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace

bool UnpackRecord(const TPackedRecord& packed, std::vector<uint8_t>& buffer)
{
    if (packed.OrigSize == 0 || packed.OrigSize > kMaxRecordSize ||
        uint64_t(packed.OrigSize) > uint64_t(packed.Bytes.size()) * kMaxInflateRatio + 64)
        return false;
    return InflateInto(packed.Bytes.data(), packed.Bytes.size(), buffer, packed.OrigSize) &&
           ArchiveChecksum(buffer.data(), buffer.size()) == packed.Checksum;
}

std::string ProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "./";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

uint32_t ArchiveChecksum(const void* data, size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* p = static_cast<const Bytef*>(data);
    while (size > 0) {
        const uInt chunk = uInt(std::min<size_t>(size, UINT_MAX));
        crc = crc32(crc, p, chunk);
        p += chunk;
        size -= chunk;
    }
    return uint32_t(crc);
}

int CompareTextAscii(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = uint8_t(a[i]), cb = uint8_t(b[i]);
        if (ca >= 'A' && ca <= 'Z')
            ca = uint8_t(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = uint8_t(cb + 32);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

TGfxArchive::TGfxArchive() = default;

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
    if (!FFileName.empty() && CompareTextAscii(name, FFileName) == 0)
        return;
    if (name.empty()) {
        FFileName.clear();
        Close();
        return;
    }
    FFileName = name;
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
    if (!FFileName.empty() && CompareTextAscii(name, FFileName) == 0 && FReady)
        return true;
    FFileName = name;
    return OpenCurrent();
}

bool TGfxArchive::Refresh()
{
    return !FFileName.empty() && OpenCurrent();
}

bool TGfxArchive::OpenCurrent()
{
    Close();
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(FFileName, ec);
    if (FOpenMode == aomOverwrite || (FOpenMode == aomUpdate && !exists && ArchiveSource == kArchiveFromPath)) {
        if (ArchiveSource != kArchiveFromPath)
            return false;
        if (FOpenMode == aomOverwrite || !exists) {
            FilePtr f(std::fopen(FFileName.c_str(), "wb"));
            const auto header = HeaderBytes(0, kHeaderSize);
            if (!f || !WriteAll(f.get(), header.data(), header.size()) || std::fflush(f.get()) != 0)
                return false;
        }
        TableOffset = kHeaderSize;
        FFileSize = kHeaderSize;
        FReady = true;
        return true;
    }
    FReady = ReadTable(ReadSourcePath());
    if (!FReady)
        Close();
    return FReady;
}

std::string TGfxArchive::ReadSourcePath() const
{
    if (FOpenMode == aomOverwrite)
        return {};
    if (FOpenMode == aomUpdate)
        return ArchiveSource == kArchiveFromPath ? FFileName : std::string();
    switch (FSource != kArchiveSourceGlobal ? FSource : ArchiveSource) {
    case kArchiveFromPath:
        return FFileName;
    case kArchiveFromProgramFolder:
        return ProgramFolder() + ExtractName(FFileName);
    default:
        return {};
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
    uint8_t header[kHeaderSize];
    if (size < kHeaderSize || !ReadAt(f.get(), 0, header, sizeof header))
        return false;
    const int32_t count = int32_t(PeekUInt32(header + 4));
    const int64_t tableOffset = PeekInt64(header + 8);
    if (PeekUInt32(header) != kMagic || tableOffset < kHeaderSize || tableOffset > size)
        return false;
    // A count the table cannot hold would only allocate memory before failing.
    if (count > 0 && int64_t(count) * kMinTableEntrySize > size - tableOffset)
        return false;
    FFileSize = size;
    TableOffset = tableOffset;
    const size_t n = count > 0 ? size_t(count) : 0;
    Records.resize(n);

    std::vector<uint8_t> table(static_cast<size_t>(size - tableOffset));
    if (!table.empty() && !ReadAt(f.get(), tableOffset, table.data(), table.size()))
        return false;
    size_t pos = 0;
    for (auto& r : Records) {
        if (table.size() - pos < 2)
            return false;
        const uint16_t keyLength = PeekUInt16(&table[pos]);
        pos += 2;
        if (table.size() - pos < size_t(keyLength) + 8)
            return false;
        r.Key.assign(reinterpret_cast<const char*>(&table[pos]), keyLength);
        pos += keyLength;
        r.Offset = PeekInt64(&table[pos]);
        pos += 8;
    }

    for (auto& r : Records) {
        uint8_t block[kSecureBlockHeaderSize];
        if (r.Offset < kHeaderSize || r.Offset > size - kBlockHeaderSize
            || !ReadAt(f.get(), r.Offset, block, kBlockHeaderSize))
            return false;
        r.RecordType = TArchiveRecordType(block[0] & 15);
        r.Secure = block[0] > 15;
        r.OrigSize = PeekUInt32(block + 1);
        r.PhysSize = PeekUInt32(block + 5);
        r.DateTime = PeekDouble(block + 9);
        r.Checksum = PeekUInt32(block + 17);
        if (r.Secure) {
            if (r.Offset > size - kSecureBlockHeaderSize
                || !ReadAt(f.get(), r.Offset + kBlockHeaderSize, block + kBlockHeaderSize, 8))
                return false;
            r.InitVec = PeekInt64(block + kBlockHeaderSize);
        }
    }
    return true;
}

std::string TGfxArchive::RecordKey(int index) const
{
    return index >= 0 && index < RecordCount() ? Records[size_t(index)].Key : std::string();
}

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

int TGfxArchive::IndexOf(const std::string& key)
{
    if (SearchDirty) {
        SearchList.resize(Records.size());
        for (size_t i = 0; i < SearchList.size(); ++i)
            SearchList[i] = int32_t(i);
        std::stable_sort(SearchList.begin(), SearchList.end(), [this](int32_t a, int32_t b) {
            return CompareTextAscii(Records[size_t(a)].Key, Records[size_t(b)].Key) < 0;
        });
        SearchDirty = false;
    }
    size_t lo = 0, hi = SearchList.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const int c = CompareTextAscii(Records[size_t(SearchList[mid])].Key, key);
        if (c == 0)
            return SearchList[mid];
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

bool TGfxArchive::ReadRecord(const std::string& key, std::vector<uint8_t>& data)
{
    TPackedRecord packed;
    std::vector<uint8_t> out;
    if (!ReadPackedAt(IndexOf(key), packed) || !UnpackRecord(packed, out))
        return false;
    data = std::move(out);
    return true;
}

bool TGfxArchive::ReadPackedAt(int index, TPackedRecord& packed) const
{
    if (FOpenMode == aomOverwrite || index < 0 || index >= RecordCount())
        return false;
    const TArchiveRecord& r = Records[size_t(index)];
    if (r.Secure || r.OrigSize == 0)
        return false;
    if (uint64_t(r.OrigSize) > uint64_t(r.PhysSize) * kMaxInflateRatio + 64 || r.OrigSize > kMaxRecordSize)
        return false;
    FilePtr f = OpenRead(ReadSourcePath());
    if (!f)
        return false;
    const int64_t size = SizeOf(f.get());
    const int64_t dataOffset = r.Offset + kBlockHeaderSize;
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
        return stream.Write(data.data(), int64_t(data.size())) == int64_t(data.size());
    } catch (const std::exception&) {
        return false;
    }
}

bool TGfxArchive::CanWrite() const
{
    return FOpenMode != aomReadOnly && ArchiveSource == kArchiveFromPath && FReady && !FFileName.empty();
}

bool TGfxArchive::WriteTable(std::FILE* f)
{
    const auto table = TableBytes(Records);
    const auto header = HeaderBytes(int32_t(Records.size()), TableOffset);
    if (::fseeko(f, TableOffset, SEEK_SET) != 0 || !WriteAll(f, table.data(), table.size()))
        return false;
    if (::fseeko(f, 0, SEEK_SET) != 0 || !WriteAll(f, header.data(), header.size()))
        return false;
    if (std::fflush(f) != 0 || ::ftruncate(::fileno(f), TableOffset + int64_t(table.size())) != 0)
        return false;
    FFileSize = TableOffset + int64_t(table.size());
    SearchDirty = true;
    return true;
}

bool TGfxArchive::WriteRecord(const std::string& key, const void* source, size_t sourceSize,
                              TArchiveRecordType recType, double recDate)
{
    if (!CanWrite() || sourceSize > kMaxRecordSize)
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FFileName, ec)) {
        FilePtr created(std::fopen(FFileName.c_str(), "wb"));
        const auto header = HeaderBytes(0, kHeaderSize);
        if (!created || !WriteAll(created.get(), header.data(), header.size()))
            return false;
        Records.clear();
        TableOffset = kHeaderSize;
    }
    std::vector<uint8_t> packed(size_t(std::ceil(double(sourceSize) * 105.0 / 100.0)) + 256);
    uLongf packedSize = uLongf(packed.size());
    static const uint8_t empty = 0;
    if (compress2(packed.data(), &packedSize, sourceSize ? static_cast<const Bytef*>(source) : &empty,
                  uLong(sourceSize), 9) != Z_OK)
        return false;

    FilePtr f(std::fopen(FFileName.c_str(), "r+b"));
    if (!f)
        return false;
    TArchiveRecord r;
    r.Key = key;
    r.Offset = TableOffset;
    r.RecordType = TArchiveRecordType(recType & 15);
    r.OrigSize = uint32_t(sourceSize);
    r.PhysSize = uint32_t(packedSize);
    r.DateTime = recDate == 0.0 ? NowAsDateTime() : recDate;
    r.Checksum = ArchiveChecksum(source, sourceSize);
    const auto blockHeader = BlockHeaderBytes(r);
    if (::fseeko(f.get(), TableOffset, SEEK_SET) != 0
        || !WriteAll(f.get(), blockHeader.data(), blockHeader.size())
        || !WriteAll(f.get(), packed.data(), packedSize))
        return false;
    const int existing = IndexOf(key);
    if (existing >= 0)
        Records.erase(Records.begin() + existing);
    TableOffset += int64_t(blockHeader.size()) + int64_t(packedSize);
    Records.push_back(std::move(r));
    return WriteTable(f.get());
}

bool TGfxArchive::WriteStream(const std::string& key, TStream& stream, TArchiveRecordType recType,
                              double recDate)
{
    try {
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
    const std::filesystem::path temp = target.parent_path() / "archive.temp.asvf";
    FilePtr in = OpenRead(FFileName);
    FilePtr out(std::fopen(temp.c_str(), "wb"));
    if (!in || !out)
        return false;
    std::vector<TArchiveRecord> kept;
    int64_t position = kHeaderSize;
    bool ok = WriteAll(out.get(), HeaderBytes(0, kHeaderSize).data(), kHeaderSize);
    for (int i = 0; ok && i < RecordCount(); ++i) {
        if (i == index)
            continue;
        TArchiveRecord r = Records[size_t(i)];
        const int64_t blockSize =
            (r.Secure ? kSecureBlockHeaderSize : kBlockHeaderSize) + int64_t(r.PhysSize);
        std::vector<uint8_t> block(static_cast<size_t>(blockSize));
        ok = ReadAt(in.get(), r.Offset, block.data(), block.size())
            && WriteAll(out.get(), block.data(), block.size());
        r.Offset = position;
        position += blockSize;
        kept.push_back(std::move(r));
    }
    in.reset();
    if (ok) {
        const auto table = TableBytes(kept);
        const auto header = HeaderBytes(int32_t(kept.size()), position);
        ok = WriteAll(out.get(), table.data(), table.size()) && ::fseeko(out.get(), 0, SEEK_SET) == 0
            && WriteAll(out.get(), header.data(), header.size()) && std::fflush(out.get()) == 0
            && ::fsync(::fileno(out.get())) == 0;
    }
    ok = std::fclose(out.release()) == 0 && ok;
    // The copy replaces the archive in one rename, so a failure never loses the original.
    std::error_code ec;
    if (ok)
        std::filesystem::rename(temp, target, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return OpenCurrent();
}

} // namespace quorvane

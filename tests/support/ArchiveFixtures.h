/*
 * Bytes() builds the whole file in memory: room for a header, then the records, then a table of
 * keys and record offsets. The header is filled in last, because only then is the table's position
 * known. Each override replaces one stated number and leaves the real layout alone, so a test can
 * make the header or a size disagree with the bytes that follow. WriteBytes puts the result on
 * disk.
 */
#pragma once

// Builders of archive files byte by byte, so tests can make every corrupt or hostile shape
// that the writer itself never produces.

#include "core/rtl/ZlibUtils.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorvane::fixtures {

inline std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data)
{
    return ZCompress(data, 9);
}

// Taken over the plain bytes, not the compressed ones, so changing a record's payload alone leaves
// its checksum as it was.
inline uint32_t Crc(const std::vector<uint8_t>& data)
{
    return ZCrc32(data);
}

struct RawRecord {
    std::string key;
    uint8_t typeByte = 0;
    uint32_t origSize = 0;
    uint32_t checksum = 0;
    std::vector<uint8_t> payload; // the stored (compressed) bytes
    // Negative means the payload's true size is written; 0 is a real override.
    int64_t physSizeOverride = -1;

    // A well-formed record of the given plain bytes.
    static RawRecord Of(std::string key, const std::vector<uint8_t>& plain, uint8_t typeByte = 0)
    {
        return {std::move(key), typeByte, uint32_t(plain.size()), Crc(plain), Deflate(plain)};
    }
};

struct RawArchive {
    uint32_t magic = 0x46565341;
    int32_t countOverride = -1;
    int64_t tableOffsetOverride = -1;
    std::vector<RawRecord> records;

    std::vector<uint8_t> Bytes() const
    {
        // The 16 zero bytes hold the header's place (4 + 4 + 8), so offsets taken from out.size()
        // already count from the start of the file.
        std::vector<uint8_t> out(16, 0);
        std::vector<int64_t> offsets;
        for (const auto& r : records) {
            offsets.push_back(int64_t(out.size()));
            out.push_back(r.typeByte);
            Put(out, r.origSize, 4);
            Put(out, r.physSizeOverride >= 0 ? uint64_t(r.physSizeOverride) : r.payload.size(), 4);
            Put(out, 0x40E5000000000000ull, 8); // 43008.0, a date in 2017
            Put(out, r.checksum, 4);
            // A type byte above 15 adds 8 bytes, so the payload starts 29 bytes into the record
            // instead of 21.
            if (r.typeByte > 15)
                Put(out, 0x1122334455667788ull, 8);
            out.insert(out.end(), r.payload.begin(), r.payload.end());
        }
        const int64_t table = int64_t(out.size());
        for (size_t i = 0; i < records.size(); ++i) {
            Put(out, records[i].key.size(), 2);
            out.insert(out.end(), records[i].key.begin(), records[i].key.end());
            Put(out, uint64_t(offsets[i]), 8);
        }
        std::vector<uint8_t> header;
        Put(header, magic, 4);
        Put(header, uint32_t(countOverride >= 0 ? countOverride : int32_t(records.size())), 4);
        Put(header, uint64_t(tableOffsetOverride >= 0 ? tableOffsetOverride : table), 8);
        std::copy(header.begin(), header.end(), out.begin());
        return out;
    }

    static void Put(std::vector<uint8_t>& out, uint64_t v, int bytes)
    {
        // Lowest byte first, whatever the host's order: Put(out, 258, 2) appends 2, then 1. Higher
        // bytes that do not fit are dropped.
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    }
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are flushed before the
    // caller opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace quorvane::fixtures

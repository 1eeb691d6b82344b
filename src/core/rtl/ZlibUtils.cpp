#include "core/rtl/ZlibUtils.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <thread>

#include <fmt/format.h>
#include <zlib.h>

namespace quorvane {

namespace {

// zlib counts in 32-bit units; big buffers go through in slices of this size.
constexpr std::size_t kSlice = 1u << 30;

std::string ZlibMessage(const z_stream& zs, int code)
{
    return zs.msg != nullptr ? zs.msg : fmt::format("zlib code {}", code);
}

struct TInflater {
    z_stream zs{};
    TInflater()
    {
        if (inflateInit(&zs) != Z_OK) {
            throw EZlibError("Decompression failed: zlib could not start");
        }
    }
    ~TInflater() { inflateEnd(&zs); }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;
};

enum class TInflateEnd { ieStreamEnd, ieOutputFull };

// Inflates into at most maxOutput bytes. With checkBeyond, a full output is tested for
// one more byte, so that output beyond the cap is told apart from a stream that ends there.
TInflateEnd Inflate(std::span<const std::uint8_t> data, std::size_t maxOutput, bool checkBeyond,
                    std::vector<std::uint8_t>& out)
{
    TInflater inflater;
    z_stream& zs = inflater.zs;
    out.clear();
    std::size_t inUsed = 0;
    std::size_t chunk = std::clamp<std::size_t>(data.size() * 4, 4096, 1u << 20);
    for (;;) {
        if (zs.avail_in == 0 && inUsed < data.size()) {
            const std::size_t n = std::min(data.size() - inUsed, kSlice);
            zs.next_in = const_cast<Bytef*>(data.data() + inUsed);
            zs.avail_in = static_cast<uInt>(n);
            inUsed += n;
        }
        const bool full = out.size() >= maxOutput;
        if (full && !checkBeyond) {
            return TInflateEnd::ieOutputFull;
        }
        std::uint8_t probe = 0;
        const std::size_t before = out.size();
        if (full) {
            zs.next_out = &probe;
            zs.avail_out = 1;
        } else {
            const std::size_t room = std::min({chunk, maxOutput - before, kSlice});
            out.resize(before + room);
            zs.next_out = out.data() + before;
            zs.avail_out = static_cast<uInt>(room);
            chunk = std::min(chunk * 2, kSlice);
        }
        const int code = inflate(&zs, Z_NO_FLUSH);
        if (full) {
            if (zs.avail_out == 0) {
                return TInflateEnd::ieOutputFull;
            }
        } else {
            out.resize(out.size() - zs.avail_out);
        }
        if (code == Z_STREAM_END) {
            return TInflateEnd::ieStreamEnd;
        }
        if (code == Z_BUF_ERROR && zs.avail_in == 0 && inUsed == data.size()) {
            throw EZlibError("Decompression failed: the data ends before the zlib stream does");
        }
        if (code != Z_OK && code != Z_BUF_ERROR) {
            throw EZlibError("Decompression failed: " + ZlibMessage(zs, code));
        }
    }
}

} // namespace

std::vector<std::uint8_t> ZCompress(std::span<const std::uint8_t> data, int level)
{
    if (data.size() > std::numeric_limits<uLong>::max() / 2) {
        throw EZlibError("Compression failed: the data is too large");
    }
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    const int code =
        compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), std::clamp(level, -1, 9));
    if (code != Z_OK) {
        throw EZlibError(fmt::format("Compression failed: zlib code {}", code));
    }
    out.resize(size);
    return out;
}

namespace {

struct TDeflater {
    z_stream zs{};
    explicit TDeflater(int level)
    {
        // Raw deflate: the one zlib header and trailer are written around all the blocks.
        if (deflateInit2(&zs, std::clamp(level, -1, 9), Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw EZlibError("Compression failed: zlib could not start");
        }
    }
    ~TDeflater() { deflateEnd(&zs); }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;
};

// One block as raw deflate data ending in a full flush, or for the last block the final one.
std::vector<std::uint8_t> DeflateBlock(std::span<const std::uint8_t> block, int level, bool last)
{
    TDeflater deflater(level);
    z_stream& zs = deflater.zs;
    // The room starts at a part of the block and grows when deflate fills it: room for the
    // worst case would be zeroed and touched for every block, though the bodies shrink to a
    // few per cent. The bytes deflate gives do not depend on how its room is handed out.
    const std::size_t bound = deflateBound(&zs, static_cast<uLong>(block.size())) + 16;
    std::vector<std::uint8_t> out(std::min(bound, block.size() / 8 + 4096));
    zs.next_in = const_cast<Bytef*>(block.data());
    zs.avail_in = static_cast<uInt>(block.size());
    const int flush = last ? Z_FINISH : Z_FULL_FLUSH;
    std::size_t used = 0;
    for (;;) {
        zs.next_out = out.data() + used;
        zs.avail_out = static_cast<uInt>(out.size() - used);
        const int code = deflate(&zs, flush);
        used = out.size() - zs.avail_out;
        if (code == Z_STREAM_ERROR) {
            throw EZlibError(fmt::format("Compression failed: zlib code {}", code));
        }
        const bool done = last ? code == Z_STREAM_END : zs.avail_in == 0 && zs.avail_out != 0;
        if (done) {
            break;
        }
        if (out.size() >= bound * 2) {
            throw EZlibError(fmt::format("Compression failed: zlib code {}", code));
        }
        out.resize(std::min(out.size() * 2, bound * 2));
    }
    out.resize(used);
    return out;
}

} // namespace

std::vector<std::uint8_t> ZCompressBlocks(std::span<const std::uint8_t> data, int level, std::size_t blockSize)
{
    blockSize = std::clamp<std::size_t>(blockSize, 1u << 16, kSlice);
    const std::size_t blocks = std::max<std::size_t>(1, (data.size() + blockSize - 1) / blockSize);
    std::vector<std::vector<std::uint8_t>> parts(blocks);
    std::vector<uLong> sums(blocks);
    std::vector<std::exception_ptr> errors(blocks);
    const auto work = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < blocks; i += step) {
            try {
                const std::span<const std::uint8_t> block =
                    data.subspan(std::min(i * blockSize, data.size()),
                                 std::min(blockSize, data.size() - std::min(i * blockSize, data.size())));
                parts[i] = DeflateBlock(block, level, i + 1 == blocks);
                sums[i] = adler32(1, block.data(), static_cast<uInt>(block.size()));
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const std::size_t threads =
        std::min<std::size_t>(blocks, std::max(1u, std::min(std::thread::hardware_concurrency(), 16u)));
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(work, t, threads);
    work(0, threads);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);

    std::size_t total = 6;
    for (const auto& part : parts)
        total += part.size();
    std::vector<std::uint8_t> out;
    out.reserve(total);
    // The header zlib itself writes for its default level: deflate, 32 KiB window, check bits.
    const int shownLevel = level < 0 ? 6 : level;
    const std::uint8_t flags = shownLevel < 2 ? 0x01 : shownLevel < 6 ? 0x5E : shownLevel == 6 ? 0x9C : 0xDA;
    out.push_back(0x78);
    out.push_back(flags);
    uLong adler = 1;
    for (std::size_t i = 0; i < blocks; ++i) {
        out.insert(out.end(), parts[i].begin(), parts[i].end());
        const std::size_t length = std::min(blockSize, data.size() - std::min(i * blockSize, data.size()));
        adler = i == 0 ? sums[0] : adler32_combine(adler, sums[i], static_cast<z_off_t>(length));
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out;
}

std::vector<std::uint8_t> ZDecompress(std::span<const std::uint8_t> data, std::size_t maxOutput)
{
    std::vector<std::uint8_t> out;
    if (Inflate(data, maxOutput, true, out) == TInflateEnd::ieOutputFull) {
        throw EZlibError(fmt::format("Decompression failed: the output is larger than {} bytes", maxOutput));
    }
    return out;
}

void ZDecompressInto(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out, std::size_t maxOutput)
{
    if (Inflate(data, maxOutput, true, out) == TInflateEnd::ieOutputFull) {
        throw EZlibError(fmt::format("Decompression failed: the output is larger than {} bytes", maxOutput));
    }
}

std::vector<std::uint8_t> ZDecompressPrefix(std::span<const std::uint8_t> data, std::size_t maxOutput)
{
    std::vector<std::uint8_t> out;
    Inflate(data, maxOutput, false, out);
    return out;
}

namespace {

// A zlib header zlib can read without a preset dictionary.
bool PlainZlibHeader(std::span<const std::uint8_t> data)
{
    if (data.size() < 2) {
        return false;
    }
    const unsigned cmf = data[0], flg = data[1];
    return (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0 && !(flg & 0x20);
}

} // namespace

bool ZInflateExact(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out, std::size_t size)
{
    if (data.size() > kSlice || size > kSlice) {
        return false;
    }
    z_stream z{};
    const bool raw = PlainZlibHeader(data);
    if ((raw ? inflateInit2(&z, -MAX_WBITS) : inflateInit(&z)) != Z_OK) {
        return false;
    }
    const std::size_t skip = raw ? 2 : 0;
    z.next_in = const_cast<Bytef*>(data.data() + skip);
    z.avail_in = static_cast<uInt>(data.size() - skip);
    std::size_t room = std::min(size, std::max({out.capacity(), data.size() * 4, std::size_t(64) << 10}));
    out.resize(room);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(room);
    int rc = Z_OK;
    for (;;) {
        while (z.avail_out > 0 && rc == Z_OK) {
            rc = inflate(&z, Z_NO_FLUSH);
        }
        if (z.avail_out > 0 || rc != Z_OK || room == size) {
            break;
        }
        const std::size_t produced = room;
        room = std::min(size, room * 2);
        out.resize(room);
        z.next_out = out.data() + produced;
        z.avail_out = static_cast<uInt>(room - produced);
    }
    const bool full = room == size && z.avail_out == 0 && (rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR);
    inflateEnd(&z);
    return full;
}

std::uint32_t ZCrc32(std::span<const std::uint8_t> data)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t done = 0;
    while (done < data.size()) {
        const std::size_t n = std::min(data.size() - done, kSlice);
        crc = crc32(crc, data.data() + done, static_cast<uInt>(n));
        done += n;
    }
    return static_cast<std::uint32_t>(crc);
}

} // namespace quorvane

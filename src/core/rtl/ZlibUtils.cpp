#include "core/rtl/ZlibUtils.h"

#include "core/rtl/DeflateWalk.h"
#include "core/rtl/LargeBuffer.h"
#include "core/rtl/UsableCpus.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <libdeflate.h>
#include <string.h>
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

// Inflates into at most maxOutput bytes and stops there.
void InflatePrefix(std::span<const std::uint8_t> data, std::size_t maxOutput, std::vector<std::uint8_t>& out)
{
    TInflater inflater;
    z_stream& zs = inflater.zs;
    out.clear();
    std::size_t inUsed = 0;
    std::size_t chunk = std::clamp<std::size_t>(data.size() * 4, 4096, 1u << 20);
    while (out.size() < maxOutput) {
        if (zs.avail_in == 0 && inUsed < data.size()) {
            const std::size_t n = std::min(data.size() - inUsed, kSlice);
            zs.next_in = const_cast<Bytef*>(data.data() + inUsed);
            zs.avail_in = static_cast<uInt>(n);
            inUsed += n;
        }
        const std::size_t before = out.size();
        const std::size_t room = std::min({chunk, maxOutput - before, kSlice});
        out.resize(before + room);
        zs.next_out = out.data() + before;
        zs.avail_out = static_cast<uInt>(room);
        chunk = std::min(chunk * 2, kSlice);
        const int code = inflate(&zs, Z_NO_FLUSH);
        out.resize(out.size() - zs.avail_out);
        if (code == Z_STREAM_END) {
            return;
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

// Compresses blocks one after another on one thread, with the memory it needs kept from one
// block to the next: fresh memory for every block costs page faults that the threads wait on
// each other for.
class TBlockDeflater {
public:
    explicit TBlockDeflater(int level) : compressor_(libdeflate_alloc_compressor(level))
    {
        if (!compressor_)
            throw EZlibError("Compression failed: the compressor could not start");
    }
    ~TBlockDeflater() { libdeflate_free_compressor(compressor_); }
    TBlockDeflater(const TBlockDeflater&) = delete;
    TBlockDeflater& operator=(const TBlockDeflater&) = delete;

    // One block as raw deflate data ending in a full flush, or for the last block the final
    // one. The compressor makes a whole stream; for a block that others follow, its final flag
    // is cleared and the empty stored block of a full flush is put after it, so that the next
    // block starts on a byte with nothing before it to refer back to.
    std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> block, bool last)
    {
        room_.resize(std::max(room_.size(), libdeflate_deflate_compress_bound(compressor_, block.size()) + 8));
        const std::size_t size =
            libdeflate_deflate_compress(compressor_, block.data(), block.size(), room_.data(), room_.size());
        if (size == 0)
            throw EZlibError("Compression failed: the block does not fit its bound");
        if (last)
            return {room_.begin(), room_.begin() + static_cast<std::ptrdiff_t>(size)};
        const tDeflateFinalBlock final = FindDeflateFinalBlock(std::span<const std::uint8_t>(room_).first(size));
        room_[final.headerBit / 8] &= static_cast<std::uint8_t>(~(1u << (final.headerBit % 8)));
        // The stored block's three header bits are zeros after the end, then LEN 0, NLEN 0xFFFF.
        std::vector<std::uint8_t> out(room_.begin(),
                                      room_.begin() + static_cast<std::ptrdiff_t>((final.endBit + 7) / 8));
        if (final.endBit % 8 != 0)
            out.back() &= static_cast<std::uint8_t>((1u << (final.endBit % 8)) - 1);
        if (final.endBit % 8 == 0 || final.endBit % 8 > 5)
            out.push_back(0);
        out.insert(out.end(), {0x00, 0x00, 0xFF, 0xFF});
        return out;
    }

private:
    libdeflate_compressor* compressor_;
    std::vector<std::uint8_t> room_;
};

} // namespace

std::vector<std::uint8_t> ZCompressBlocks(std::span<const std::uint8_t> data, int level, std::size_t blockSize,
                                          unsigned threadCount)
{
    blockSize = std::clamp<std::size_t>(blockSize, 1u << 16, kSlice);
    const int shownLevel = level < 0 ? 6 : std::min(level, 9);
    const std::size_t blocks = std::max<std::size_t>(1, (data.size() + blockSize - 1) / blockSize);
    std::vector<std::vector<std::uint8_t>> parts(blocks);
    std::vector<std::uint32_t> sums(blocks);
    std::vector<std::exception_ptr> errors(blocks);
    const std::size_t threads =
        std::min<std::size_t>(blocks, std::clamp(threadCount == 0 ? UsableCpuCount() : threadCount, 1u, 16u));
    std::vector<std::exception_ptr> startErrors(threads);
    // The threads take the next block as they come free: blocks of the ground cells compress
    // faster than the rest.
    std::atomic<std::size_t> next{0};
    const auto work = [&](std::size_t thread) {
        try {
            TBlockDeflater deflater(shownLevel);
            for (std::size_t i = next++; i < blocks; i = next++) {
                try {
                    const std::span<const std::uint8_t> block =
                        data.subspan(std::min(i * blockSize, data.size()),
                                     std::min(blockSize, data.size() - std::min(i * blockSize, data.size())));
                    parts[i] = deflater.Deflate(block, i + 1 == blocks);
                    sums[i] = libdeflate_adler32(1, block.data(), block.size());
                } catch (...) {
                    errors[i] = std::current_exception();
                }
            }
        } catch (...) {
            startErrors[thread] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(work, t);
    work(0);
    for (std::thread& worker : workers)
        worker.join();
    for (const auto* list : {&startErrors, &errors})
        for (const std::exception_ptr& error : *list)
            if (error)
                std::rethrow_exception(error);

    std::size_t total = 6;
    for (const auto& part : parts)
        total += part.size();
    std::vector<std::uint8_t> out;
    out.reserve(total);
    // The header zlib itself writes for the level: deflate, 32 KiB window, check bits.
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

namespace {

struct TDecompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    TDecompressor()
    {
        if (!d)
            throw EZlibError("Decompression failed: the decompressor could not start");
    }
    ~TDecompressor() { libdeflate_free_decompressor(d); }
    TDecompressor(const TDecompressor&) = delete;
    TDecompressor& operator=(const TDecompressor&) = delete;
};

// The stream is inflated whole into room that starts at the size of what out held before (the
// last body read into it) or a guess from the input's size, and doubles up to maxOutput when the
// output does not fit. A failure gives the memory back: a hostile file must not leave the room
// of its cap behind for every later read. Returns how many bytes of data the stream took.
std::size_t InflateWhole(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out, std::size_t maxOutput)
{
    TDecompressor decompressor;
    constexpr std::size_t kLargestGuess = std::size_t{1} << 27;
    std::size_t room = std::min(maxOutput, std::max({out.size() + out.size() / 8,
                                                     std::min(data.size() * 32, kLargestGuess), std::size_t{1} << 16}));
    for (;;) {
        // Room kept from the last body is not filled with zeros again: only its new tail is.
        if (out.capacity() < room) {
            out.clear();
            ReserveLargeBuffer(out, room);
        }
        out.resize(room);
        std::size_t used = 0;
        std::size_t size = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress_ex(decompressor.d, data.data(), data.size(), out.data(), room, &used, &size);
        if (result == LIBDEFLATE_SUCCESS) {
            out.resize(size);
            return used;
        }
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE) {
            std::vector<std::uint8_t>().swap(out);
            throw EZlibError("Decompression failed: the data is damaged or ends before the zlib stream does");
        }
        if (room == maxOutput) {
            std::vector<std::uint8_t>().swap(out);
            throw EZlibError(fmt::format("Decompression failed: the output is larger than {} bytes", maxOutput));
        }
        room = room > maxOutput / 2 ? maxOutput : room * 2;
    }
}

// A stream of ZCompressBlocks' default blocks inflates a block a thread: each block but the last
// ends in a full flush (an empty stored block, 00 00 FF FF, which nothing after refers back
// past) and inflates to exactly a block. A block inflates on its own once a final empty stored
// block is put after it. Nothing if the stream is not so or any block fails: the caller then
// inflates it whole, which gives the same output or the same failure. The blocks' Adler-32 sums,
// combined, must be the stream's own. Otherwise as InflateWhole.
std::optional<std::size_t> InflateBlocks(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out,
                                         std::size_t maxOutput)
{
    constexpr std::size_t kBlock = std::size_t{1} << 21;
    constexpr std::array<std::uint8_t, 4> kFlush{0x00, 0x00, 0xFF, 0xFF};
    constexpr std::array<std::uint8_t, 5> kFinalEmpty{0x01, 0x00, 0x00, 0xFF, 0xFF};
    const unsigned threadsUsable = UsableCpuCount();
    if (threadsUsable < 2 || data.size() < 6)
        return std::nullopt;
    // The header libdeflate takes: deflate, a window of at most 32 KiB, its check, no dictionary.
    const unsigned cmf = data[0], flg = data[1];
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20) != 0)
        return std::nullopt;
    std::vector<std::size_t> starts{2};
    for (std::size_t at = 2; at < data.size();) {
        const void* found = memmem(data.data() + at, data.size() - at, kFlush.data(), kFlush.size());
        if (!found)
            break;
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data.data()) + kFlush.size();
        starts.push_back(at);
    }
    const std::size_t blocks = starts.size();
    if (blocks < 2 || blocks > maxOutput / kBlock)
        return std::nullopt;
    if (out.capacity() < blocks * kBlock) {
        out.clear();
        ReserveLargeBuffer(out, blocks * kBlock);
    }
    out.resize(blocks * kBlock);

    std::vector<std::uint32_t> sums(blocks);
    std::size_t lastSize = 0;
    std::size_t lastEnd = 0;
    std::atomic<bool> failed{false};
    std::atomic<std::size_t> next{0};
    const auto work = [&]() {
        try {
            TDecompressor decompressor;
            std::vector<std::uint8_t> piece;
            for (std::size_t i = next++; i < blocks && !failed; i = next++) {
                std::uint8_t* room = out.data() + i * kBlock;
                std::size_t used = 0;
                std::size_t size = 0;
                libdeflate_result result;
                if (i + 1 < blocks) {
                    piece.assign(data.begin() + static_cast<std::ptrdiff_t>(starts[i]),
                                 data.begin() + static_cast<std::ptrdiff_t>(starts[i + 1]));
                    piece.insert(piece.end(), kFinalEmpty.begin(), kFinalEmpty.end());
                    result = libdeflate_deflate_decompress_ex(decompressor.d, piece.data(), piece.size(), room, kBlock,
                                                              &used, &size);
                    if (result != LIBDEFLATE_SUCCESS || used != piece.size() || size != kBlock)
                        failed = true;
                } else {
                    result = libdeflate_deflate_decompress_ex(decompressor.d, data.data() + starts[i],
                                                              data.size() - starts[i], room, kBlock, &used, &size);
                    if (result != LIBDEFLATE_SUCCESS)
                        failed = true;
                    lastSize = size;
                    lastEnd = starts[i] + used;
                }
                sums[i] = libdeflate_adler32(1, room, size);
            }
        } catch (...) {
            failed = true;
        }
    };
    std::vector<std::thread> workers;
    try {
        for (std::size_t t = 1; t < std::min<std::size_t>(blocks, threadsUsable); ++t)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those there take the blocks left.
    }
    work();
    for (std::thread& worker : workers)
        worker.join();
    if (failed || lastEnd + 4 > data.size())
        return std::nullopt;
    uLong adler = sums[0];
    for (std::size_t i = 1; i < blocks; ++i)
        adler = adler32_combine(adler, sums[i], static_cast<z_off_t>(i + 1 < blocks ? kBlock : lastSize));
    std::uint32_t saved = 0;
    for (std::size_t i = 0; i < 4; ++i)
        saved = saved << 8 | data[lastEnd + i];
    if (saved != adler)
        return std::nullopt;
    out.resize((blocks - 1) * kBlock + lastSize);
    return lastEnd + 4;
}

} // namespace

std::vector<std::uint8_t> ZDecompress(std::span<const std::uint8_t> data, std::size_t maxOutput)
{
    std::vector<std::uint8_t> out;
    InflateWhole(data, out, maxOutput);
    return out;
}

std::size_t ZDecompressInto(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out, std::size_t maxOutput)
{
    if (const std::optional<std::size_t> used = InflateBlocks(data, out, maxOutput))
        return *used;
    return InflateWhole(data, out, maxOutput);
}

std::vector<std::uint8_t> ZDecompressPrefix(std::span<const std::uint8_t> data, std::size_t maxOutput)
{
    std::vector<std::uint8_t> out;
    InflatePrefix(data, maxOutput, out);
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

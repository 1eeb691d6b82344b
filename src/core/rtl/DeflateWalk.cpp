/*
 * Walks a raw deflate stream block by block to find the bit range of its final block, decoding
 * symbols only to learn how far to move. FindDeflateFinalBlock drives one TBitReader through the
 * stream and reads compressed blocks with a pair of THuffman tables: the shared fixed pair, or the
 * pair ReadDynamicCodes fills from the block's own header. Because the reader hands out zeros past
 * the end, the callers have to test Overrun, and damaged data leaves through Damaged as an
 * EZlibError.
 */
#include "core/rtl/DeflateWalk.h"

#include "core/rtl/ZlibUtils.h"

#include <array>
#include <cstring>

namespace quorvane {

namespace {

[[noreturn]] void Damaged(const char* what)
{
    throw EZlibError(std::string("Compression failed: a block does not read back: ") + what);
}

// The stream's bits, least significant first, read past its end as zeros; the walk checks its
// position against the end instead of every read.
class TBitReader {
public:
    explicit TBitReader(std::span<const std::uint8_t> data) : data_(data) {}

    // The next n (at most 32) bits without taking them.
    std::uint32_t Peek(unsigned n) const
    {
        const std::size_t byte = bit_ / 8;
        std::uint64_t word = 0;
        // The eight-byte load agrees with the byte-wise tail below on a little-endian machine.
        // After the shift of up to 7 bits at least 57 bits remain, enough for an n of 32.
        if (byte + 8 <= data_.size()) {
            std::memcpy(&word, data_.data() + byte, 8);
        } else {
            for (std::size_t i = byte; i < data_.size(); ++i)
                word |= std::uint64_t{data_[i]} << (8 * (i - byte));
        }
        return static_cast<std::uint32_t>((word >> (bit_ % 8)) & ((std::uint64_t{1} << n) - 1));
    }
    void Skip(unsigned n) { bit_ += n; }
    std::uint32_t Take(unsigned n)
    {
        const std::uint32_t value = Peek(n);
        bit_ += n;
        return value;
    }
    void ToByte() { bit_ = (bit_ + 7) / 8 * 8; }
    std::size_t Bit() const { return bit_; }
    // Ending exactly on the last bit is no overrun.
    bool Overrun() const { return bit_ > data_.size() * 8; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t bit_ = 0;
};

constexpr unsigned kMaxCodeBits = 15;

// A canonical prefix code: codes of up to kFastBits bits are found in one look-up, longer ones
// (the rarest symbols) by counting through the code lengths.
class THuffman {
public:
    static constexpr unsigned kFastBits = 10;

    void Build(const std::uint8_t* lengths, unsigned symbols)
    {
        count_.fill(0);
        for (unsigned s = 0; s < symbols; ++s)
            ++count_[lengths[s]];
        count_[0] = 0;
        // left counts the codes still free at each length. Below zero the code is overfull; a
        // remainder is accepted, as the fixed distance code leaves 2 of its 32 five-bit codes
        // unused.
        int left = 1;
        for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
            left = left * 2 - count_[len];
            if (left < 0)
                Damaged("a code has too many symbols");
        }
        // Where each length's symbols start in sorted_, which ends up ordered by length and then
        // by symbol, the order in which canonical codes are handed out.
        std::array<std::uint16_t, kMaxCodeBits + 2> offset{};
        for (unsigned len = 1; len <= kMaxCodeBits; ++len)
            offset[len + 1] = static_cast<std::uint16_t>(offset[len] + count_[len]);
        for (unsigned s = 0; s < symbols; ++s)
            if (lengths[s] != 0)
                sorted_[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
        // Entry: symbol << 4 | length; 0 where the code is longer than the look-up or unused.
        fast_.fill(0);
        unsigned code = 0, index = 0;
        for (unsigned len = 1; len <= kFastBits; ++len) {
            for (unsigned i = 0; i < count_[len]; ++i, ++code, ++index) {
                // A code's first bit arrives lowest in Peek, so the look-up index is the code
                // reversed. Code 110 of length 3 becomes 011, and every eighth entry from 3 on is
                // filled, whatever bits follow the code.
                unsigned reversed = 0;
                for (unsigned b = 0; b < len; ++b)
                    reversed |= ((code >> b) & 1u) << (len - 1 - b);
                const auto entry = static_cast<std::uint16_t>(sorted_[index] << 4 | len);
                for (unsigned fill = reversed; fill < fast_.size(); fill += 1u << len)
                    fast_[fill] = entry;
            }
            code <<= 1;
        }
    }

    unsigned Decode(TBitReader& bits) const
    {
        const std::uint16_t entry = fast_[bits.Peek(kFastBits)];
        if (entry != 0) {
            bits.Skip(entry & 15u);
            return entry >> 4;
        }
        // Bit by bit, the code's first bit first.
        const std::uint32_t peeked = bits.Peek(kMaxCodeBits);
        // first is the lowest code of the current length and index the place of its symbol in
        // sorted_. With code lengths 1, 2, 2 the bits 1, 1 fail at length 1 (1 - 1 is not below
        // 0), then give code 3, first 2 and index 1, so sorted_[2].
        int code = 0, first = 0, index = 0;
        for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
            code |= static_cast<int>((peeked >> (len - 1)) & 1u);
            const int count = count_[len];
            if (code - count < first) {
                bits.Skip(len);
                return sorted_[static_cast<std::size_t>(index + code - first)];
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        Damaged("a code is not in its table");
    }

private:
    std::array<std::uint16_t, 1u << kFastBits> fast_{};
    std::array<std::uint16_t, kMaxCodeBits + 1> count_{};
    std::array<std::uint16_t, 288> sorted_{};
};

constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// The codes for blocks of type 1. Literal symbols 286 and 287 take part because the code is
// complete only with them; the walk rejects them when they turn up.
struct TFixedCodes {
    THuffman literals, distances;
    TFixedCodes()
    {
        std::array<std::uint8_t, 288> lengths{};
        for (unsigned s = 0; s < 288; ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        literals.Build(lengths.data(), 288);
        lengths.fill(5);
        distances.Build(lengths.data(), 30);
    }
};

void ReadDynamicCodes(TBitReader& bits, THuffman& literals, THuffman& distances)
{
    const unsigned literalCount = bits.Take(5) + 257;
    const unsigned distanceCount = bits.Take(5) + 1;
    const unsigned lengthCount = bits.Take(4) + 4;
    if (literalCount > 286 || distanceCount > 30)
        Damaged("a block's code has too many symbols");
    std::array<std::uint8_t, 19> codeLengthLengths{};
    for (unsigned i = 0; i < lengthCount; ++i)
        codeLengthLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(bits.Take(3));
    THuffman codeLengths;
    codeLengths.Build(codeLengthLengths.data(), 19);
    // One array holds both sets of lengths because a repeat may run on from the literal lengths
    // into the distance lengths.
    std::array<std::uint8_t, 286 + 30> lengths{};
    for (unsigned i = 0; i < literalCount + distanceCount;) {
        const unsigned symbol = codeLengths.Decode(bits);
        if (symbol < 16) {
            lengths[i++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        // Symbol 16 copies the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18 writes
        // 11 to 138.
        std::uint8_t repeated = 0;
        unsigned times = 0;
        if (symbol == 16) {
            if (i == 0)
                Damaged("a length repeats before the first");
            repeated = lengths[i - 1];
            times = 3 + bits.Take(2);
        } else {
            times = symbol == 17 ? 3 + bits.Take(3) : 11 + bits.Take(7);
        }
        // Checked before writing, which also keeps i inside the array.
        if (i + times > literalCount + distanceCount)
            Damaged("code lengths run past their table");
        for (; times > 0; --times)
            lengths[i++] = repeated;
    }
    // Symbol 256 ends a block, so a block whose code lacks it could never finish.
    if (bits.Overrun() || lengths[256] == 0)
        Damaged("a block's codes are cut short");
    literals.Build(lengths.data(), literalCount);
    distances.Build(lengths.data() + literalCount, distanceCount);
}

} // namespace

tDeflateFinalBlock FindDeflateFinalBlock(std::span<const std::uint8_t> raw)
{
    static const TFixedCodes kFixed;
    TBitReader bits(raw);
    THuffman literals, distances;
    for (;;) {
        // Noted before the final flag is taken, so the result points at the header's first bit.
        // The bytes 03 00 give header 0 and end 10: three header bits and the seven-bit end
        // symbol.
        const std::size_t header = bits.Bit();
        const bool final = bits.Take(1) != 0;
        const unsigned type = bits.Take(2);
        if (type == 0) {
            bits.ToByte();
            const std::uint32_t length = bits.Take(16);
            // The length is followed by its complement: 5 comes with 0xFFFA.
            if ((bits.Take(16) ^ 0xFFFFu) != length)
                Damaged("a stored block's length check is wrong");
            bits.Skip(length * 8);
        } else if (type == 3) {
            Damaged("a block of an unknown type");
        } else {
            if (type == 2)
                ReadDynamicCodes(bits, literals, distances);
            const THuffman& lit = type == 1 ? kFixed.literals : literals;
            const THuffman& dist = type == 1 ? kFixed.distances : distances;
            for (;;) {
                // Each Decode takes at least one bit or throws, so the zeros past the end cannot
                // keep this loop running.
                if (bits.Overrun())
                    Damaged("a block ends after the data");
                const unsigned symbol = lit.Decode(bits);
                if (symbol < 256)
                    continue;
                if (symbol == 256)
                    break;
                if (symbol > 285)
                    Damaged("a length code out of range");
                // The extra bits only refine the length, so they are stepped over. Symbol 265 is
                // entry 8, with one extra bit.
                bits.Skip(kLengthExtra[symbol - 257]);
                const unsigned distance = dist.Decode(bits);
                if (distance >= 30)
                    Damaged("a distance code out of range");
                bits.Skip(kDistanceExtra[distance]);
            }
        }
        if (bits.Overrun())
            Damaged("a block ends after the data");
        if (final)
            return {header, bits.Bit()};
    }
}

} // namespace quorvane

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/rtl/Cp1252.h"
#include "core/rtl/FixedString.h"

namespace quorvane {

// The block of a TFixedString<N> (a length byte, then N character bytes) held without its
// trailing zero bytes. A record that lives in many objects (every sprite's reserved text, every
// plant's name, every log line) would otherwise carry N + 1 bytes that are nearly all zero. The
// bytes after the text are kept as read, so a record read and written again comes out byte for
// byte the same. The program talks to it in UTF-8.
template <std::size_t N>
class TPackedString {
    static_assert(N >= 1 && N <= 255, "the length must fit in the length byte");

public:
    static constexpr std::size_t kMaxLength = N;
    static constexpr std::size_t kByteSize = N + 1;
    using tBlock = std::array<std::uint8_t, kByteSize>;

    TPackedString() = default;
    TPackedString(std::string_view utf8) { Assign(utf8); }
    TPackedString(const char* utf8) { Assign(utf8); }
    TPackedString(const std::string& utf8) { Assign(utf8); }
    TPackedString(const TFixedString<N>& fixed) { SetBlock(fixed.Bytes()); }

    // Text that is too long is cut to N bytes of Windows-1252.
    void Assign(std::string_view utf8)
    {
        if (IsAscii(utf8)) {
            AssignRaw(utf8);
        } else {
            AssignRaw(Utf8ToCp1252(utf8));
        }
    }

    void AssignRaw(std::string_view cp1252)
    {
        const std::size_t len = std::min(cp1252.size(), N);
        FBytes.clear();
        if (len == 0)
            return;
        FBytes.reserve(len + 1);
        FBytes.push_back(static_cast<char>(len));
        FBytes.append(cp1252.substr(0, len));
    }

    void Clear() { std::string().swap(FBytes); }

    // A length byte above N (a corrupt record) counts as N.
    std::size_t Length() const { return FBytes.empty() ? 0 : std::min<std::size_t>(Byte(0), N); }
    bool Empty() const { return Length() == 0; }

    std::string_view Raw() const { return Empty() ? std::string_view() : std::string_view(FBytes).substr(1, Length()); }
    std::string Str() const { return Cp1252ToUtf8(Raw()); }

    // The whole block as saved.
    tBlock Block() const
    {
        tBlock block{};
        std::copy(FBytes.begin(), FBytes.end(), block.begin());
        return block;
    }
    // Keeps the text and whatever non-zero bytes follow it; the zeros after them are implied.
    void SetBlock(const tBlock& block)
    {
        const std::size_t textEnd = 1 + std::min<std::size_t>(block[0], N);
        // Most blocks are nearly all zeros: they are skipped a word at a time.
        std::size_t end = block.size();
        while (end >= textEnd + sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, block.data() + end - sizeof word, sizeof word);
            if (word != 0)
                break;
            end -= sizeof word;
        }
        while (end > textEnd && block[end - 1] == 0)
            --end;
        if (block[0] == 0 && end == 1) {
            Clear();
            return;
        }
        FBytes.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(end));
        FBytes.shrink_to_fit();
    }

    friend bool operator==(const TPackedString& a, const TPackedString& b) { return a.Raw() == b.Raw(); }
    friend bool operator==(const TPackedString& a, const TFixedString<N>& b) { return a.Raw() == b.Raw(); }

private:
    std::uint8_t Byte(std::size_t i) const { return static_cast<std::uint8_t>(FBytes[i]); }

    // Empty for a block of zeros; otherwise the length byte, the text and any non-zero bytes
    // after it, never ending in a zero past the text.
    std::string FBytes;
};

using PackedString = TPackedString<255>;

} // namespace quorvane

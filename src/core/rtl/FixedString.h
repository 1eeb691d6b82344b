#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/rtl/Cp1252.h"

namespace quorvane {

// A length-prefixed string of at most N one-byte Windows-1252 characters, laid out
// as in the raw records: one length byte, then N character bytes. The whole block is
// kept, so a record read and written again comes out byte for byte the same.
// The program talks to it in UTF-8.
template <std::size_t N>
class TFixedString {
    static_assert(N >= 1 && N <= 255, "the length must fit in the length byte");

public:
    static constexpr std::size_t kMaxLength = N;
    static constexpr std::size_t kByteSize = N + 1;

    TFixedString() = default;
    TFixedString(std::string_view utf8) { Assign(utf8); }
    TFixedString(const char* utf8) { Assign(utf8); }
    TFixedString(const std::string& utf8) { Assign(utf8); }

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
        FBytes[0] = static_cast<std::uint8_t>(len);
        std::copy_n(cp1252.begin(), len, FBytes.begin() + 1);
        std::fill(FBytes.begin() + 1 + static_cast<std::ptrdiff_t>(len), FBytes.end(), std::uint8_t{0});
    }

    void Clear() { FBytes.fill(0); }

    // A length byte above N (a corrupt record) counts as N.
    std::size_t Length() const { return std::min<std::size_t>(FBytes[0], N); }
    bool Empty() const { return Length() == 0; }

    std::string_view Raw() const { return {reinterpret_cast<const char*>(FBytes.data() + 1), Length()}; }
    std::string Str() const { return Cp1252ToUtf8(Raw()); }

    const std::array<std::uint8_t, kByteSize>& Bytes() const { return FBytes; }
    std::array<std::uint8_t, kByteSize>& Bytes() { return FBytes; }

    friend bool operator==(const TFixedString& a, const TFixedString& b) { return a.Raw() == b.Raw(); }

private:
    std::array<std::uint8_t, kByteSize> FBytes{};
};

using FixedString = TFixedString<255>;
using FixedString50 = TFixedString<50>;

} // namespace quorvane

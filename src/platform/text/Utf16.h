#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::platform {

// UTF-8 <-> UTF-16. Malformed input turns into U+FFFD and never fails: a byte that starts
// no valid UTF-8 sequence (overlong, surrogate, beyond U+10FFFF, cut short) gives one
// U+FFFD and the next byte is read afresh; an unpaired surrogate gives one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Appends one code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// The well-formed UTF-8 sequence at pos: its length in bytes, with its code point in cp; 0, and
// cp untouched, where none starts (a continuation byte, an overlong form, a surrogate, a value
// past U+10FFFF, a sequence cut short).
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp);
// Whole well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// A byte that continues a UTF-8 sequence (10xxxxxx).
constexpr bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
// The nearest place at or before limit (held to the text's size) where no UTF-8 sequence is
// cut: the length of the longest prefix of at most limit bytes that still decodes as it did.
std::size_t Utf8Boundary(std::string_view text, std::size_t limit);

} // namespace quorvane::platform

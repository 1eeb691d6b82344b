#pragma once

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

} // namespace quorvane::platform

#pragma once

#include <string>
#include <string_view>

namespace quorvane::platform {

// UTF-8 <-> UTF-16. Malformed input turns into U+FFFD and never fails.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace quorvane::platform

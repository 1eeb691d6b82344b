#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Windows-1252 is the one-byte code page of the raw records' strings; everything
// else in the program is UTF-8.

// Every byte maps to a character; the five unassigned bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 control of the same number, so the conversion is lossless.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Characters without a Windows-1252 byte, and malformed UTF-8 bytes, become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// Plain ASCII reads the same in both encodings.
bool IsAscii(std::string_view text);

} // namespace quorvane

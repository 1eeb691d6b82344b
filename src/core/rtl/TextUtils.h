#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Case rules of names, keys and file names: only the ASCII letters fold, so that the
// result never depends on the locale.
char UpperCaseAscii(char c);
char LowerCaseAscii(char c);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Ordinal comparison ignoring ASCII case: negative, 0 or positive.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// Without leading and trailing spaces and control characters (bytes up to 32).
std::string_view Trim(std::string_view s);

}  // namespace quorvane

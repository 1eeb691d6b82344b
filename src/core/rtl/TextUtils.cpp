/*
 * Case folding for ASCII letters, with comparison and trimming on top. Bytes outside the two
 * letter ranges pass unchanged. The folds return new strings, while Trim returns a view into the
 * caller's text, which must outlive it.
 */
#include "core/rtl/TextUtils.h"

#include <algorithm>

namespace quorvane {

char UpperCaseAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerCaseAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UpperCase(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), UpperCaseAscii);
    return out;
}

std::string LowerCase(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), LowerCaseAscii);
    return out;
}

int CompareText(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes compare unsigned, so one of 0x80 or more sorts after the ASCII characters even
        // where char is signed.
        const auto ca = static_cast<unsigned char>(UpperCaseAscii(a[i]));
        const auto cb = static_cast<unsigned char>(UpperCaseAscii(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    // With the shared part equal, the shorter text sorts first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && (a == b || CompareText(a, b) == 0);
}

std::string_view Trim(std::string_view s)
{
    // Without the cast, a negative char would count as blank.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace quorvane

#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// A name index: positions sorted by the names nameOf(position) gives them, compared as CompareText
// does; the sort is stable, so of equal names the earlier position is found.
template <class NameOf>
void SortNameIndex(std::vector<std::int32_t>& positions, NameOf nameOf)
{
    std::stable_sort(positions.begin(), positions.end(),
                     [&](std::int32_t a, std::int32_t b) { return CompareText(nameOf(a), nameOf(b)) < 0; });
}
// The position in such an index whose name equals name ignoring ASCII case, or -1.
template <class NameOf>
std::int32_t SearchNameIndex(const std::vector<std::int32_t>& positions, std::string_view name, NameOf nameOf)
{
    std::size_t lo = 0, hi = positions.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const int c = CompareText(nameOf(positions[mid]), name);
        if (c == 0) {
            return positions[mid];
        }
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return -1;
}

// Without leading and trailing spaces and control characters (bytes up to 32).
std::string_view Trim(std::string_view s);

} // namespace quorvane

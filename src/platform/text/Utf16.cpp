/*
 * Converts text between UTF-8 and UTF-16, and checks or cuts UTF-8 at sequence borders. DecodeUtf8
 * holds the rules for what is well formed; IsValidUtf8 and Utf8ToUtf16 walk a text with it, moving
 * on by the length it returns. In the other direction Utf16ToUtf8 joins surrogate pairs and writes
 * each code point through AppendUtf8.
 */
#include "platform/text/Utf16.h"

namespace quorvane::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::size_t Utf8Boundary(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    // The text is longer than limit, so the byte at limit exists. While it continues a sequence
    // the cut moves back to the lead byte: 61 C3 A9 with limit 2 gives 1.
    std::size_t cut = limit;
    while (cut > 0 && IsUtf8Continuation(text[cut]))
        --cut;
    return cut;
}

std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp)
{
    // The first byte is read unchecked, so pos must be below the text's size.
    const auto b = static_cast<unsigned char>(text[pos]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || pos + size_t(extra) >= text.size())
        return 0;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const char n = text[pos + size_t(k)];
        if (!IsUtf8Continuation(n))
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = (c << 6) | (static_cast<unsigned char>(n) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // The minimum for each length refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    cp = c;
    return size_t(extra) + 1;
}

bool IsValidUtf8(std::string_view text)
{
    char32_t cp = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t length = DecodeUtf8(text, i, cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(text, i, c);
        if (length == 0) {
            out += char16_t(kReplacement);
            ++i;
            continue;
        }
        i += length;
        if (c >= 0x10000) {
            // The 20 bits left are split in two halves: U+1F600 becomes 0xF600, then D83D and
            // DE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low surrogate is used up here; without this step it would be read again as an
            // unpaired one.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

} // namespace quorvane::platform

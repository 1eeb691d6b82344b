/*
 * Finds the installed languages, loads the dictionary of one of them and answers key lookups from
 * it. Init has to run before LoadDictionary, because it fills the parallel lists that a language
 * index picks from; LoadDictionary then fills the keys, texts and index map that GetTR uses. File
 * contents pass through LoadTextLines, which reads the bytes, and TextLinesFromBytes, which
 * settles the encoding and splits the lines. The language window functions work on the lists that
 * Init filled.
 */
#include "core/UTranslate.h"

#include "core/rtl/FileUtils.h"
#include "platform/text/Utf16.h"
#include "platform/xml/Xml.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/types.h>

namespace quorvane {

std::unique_ptr<TTranslate> Translate;

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InFolder(const fs::path& folder, std::vector<std::string> names)
{
    std::vector<fs::path> paths;
    paths.reserve(names.size());
    for (const std::string& name : names)
        paths.push_back(folder / name);
    return paths;
}

// Listings come sorted by name ignoring ASCII case, so that which of two equal keys wins
// is the same on every machine.
std::vector<fs::path> SubFolders(const fs::path& folder)
{
    std::vector<std::string> names;
    ListSubFolders(folder.string(), names);
    return InFolder(folder, std::move(names));
}

std::vector<fs::path> TextFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    ListFiles(folder.string(), "*.txt", names);
    return InFolder(folder, std::move(names));
}

// UTF-16 bytes (after the mark) to UTF-8; an unpaired surrogate becomes U+FFFD and an
// odd last byte is dropped.
std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian)
{
    // The halved size rounds down, which is what drops an odd last byte: 5 bytes give 2 units.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(bytes[i * 2]);
        const auto b1 = static_cast<unsigned char>(bytes[i * 2 + 1]);
        // The bytes 0x19 0x20 give 0x2019 in little-endian order and 0x1920 in big-endian order.
        units[i] = static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
    }
    return platform::Utf16ToUtf8(units);
}

// Number of bytes the character at pos takes, judged by its lead byte and cut to what is there.
// The bytes E2 80 41 give 2, since 41 does not continue the sequence. For a pos inside the text
// the result is at least 1, which keeps the loop in Utf8Prefix moving.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    length = std::min(length, text.size() - pos);
    for (std::size_t i = 1; i < length; ++i) {
        if (!platform::IsUtf8Continuation(text[pos + i]))
            return i; // a broken sequence counts as far as it goes
    }
    return length;
}

// The first `count` characters (code points) of a UTF-8 text.
std::string Utf8Prefix(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n)
        pos += Utf8SequenceLength(text, pos);
    return std::string(text.substr(0, pos));
}

// Far beyond any text file of the game; a larger file is no text of it and is not read.
constexpr off_t kMaxTextFileSize = 64 << 20;

// A right single quotation mark (U+2019) in UTF-8.
constexpr std::string_view RightQuote = "\xE2\x80\x99";

void ReplaceFirstTwoRightQuotes(std::string& text)
{
    std::size_t from = 0;
    for (int n = 0; n < 2; ++n) {
        const std::size_t at = text.find(RightQuote, from);
        if (at == std::string::npos)
            return;
        text.replace(at, RightQuote.size(), "'");
        // The apostrophe is one byte long where the quote had three, so the search goes on one
        // byte further.
        from = at + 1;
    }
}

} // namespace

std::vector<std::string> LoadTextLines(const std::filesystem::path& FileName)
{
    std::string reason;
    // The deleter closes the file on every return path; unique_ptr does not call it for a null
    // handle.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(OpenRegularFile(FileName.string(), reason), std::fclose);
    if (!in || ::fseeko(in.get(), 0, SEEK_END) != 0)
        return {};
    const off_t size = ::ftello(in.get());
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (size < 0 || size > kMaxTextFileSize || ::fseeko(in.get(), 0, SEEK_SET) != 0)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Cut to what fread delivered, so that a short read leaves no zero bytes at the end.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
    return TextLinesFromBytes(std::move(bytes));
}

bool IsDictionaryLine(std::string_view line)
{
    return line.starts_with('[') && line.find(']') != std::string_view::npos;
}

std::vector<std::string> TextLinesFromBytes(std::string bytes)
{
    // Without a mark no branch applies and the bytes go on unchanged.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    else if (bytes.starts_with("\xFF\xFE"))
        bytes = Utf16BytesToUtf8(std::string_view(bytes).substr(2), false);
    else if (bytes.starts_with("\xFE\xFF"))
        bytes = Utf16BytesToUtf8(std::string_view(bytes).substr(2), true);

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        // Text after the last break still counts as a line, while a file that ends in a break gets
        // no extra empty one.
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        // CR LF is stepped over as one break, or each such line would be followed by an empty one.
        // "a\r\n\nb" gives "a", "" and "b".
        start = end + ((bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

TTranslate::TTranslate(std::filesystem::path TextFolder) : FTextFolder(std::move(TextFolder)) {}

void TTranslate::Init()
{
    LanguageList.clear();
    DirList.clear();
    FFolders.clear();
    defaultLanguage = "eng";
    const auto defaults = LoadTextLines(FTextFolder / "defaultlang.txt");
    if (!defaults.empty())
        defaultLanguage = defaults.front();

    for (const fs::path& folder : SubFolders(FTextFolder)) {
        const auto lines = LoadTextLines(folder / "main.txt");
        // Skipping the folder before any of the three pushes keeps the lists parallel. A missing
        // main.txt also ends here, as it yields no lines.
        if (lines.size() < 2)
            continue;
        LanguageList.push_back(lines[0]);
        DirList.push_back(lines[1]);
        FFolders.push_back(folder);
    }
}

void TTranslate::LoadDictionary(int32_t languageIndex)
{
    Findex.clear();
    Flines.clear();
    FLastIndex.clear();
    // Stays -1 when no language is installed; otherwise it becomes the index really used, after
    // the range check.
    selectedLanguage = -1;
    if (DirList.empty())
        return;
    if (languageIndex < 0 || static_cast<std::size_t>(languageIndex) >= DirList.size())
        languageIndex = 0;
    selectedLanguage = languageIndex;

    // This includes main.txt, whose name and id lines drop out below unless they look like keys.
    for (const fs::path& file : TextFiles(FFolders[static_cast<std::size_t>(languageIndex)])) {
        for (const std::string& line : LoadTextLines(file)) {
            if (!IsDictionaryLine(line))
                continue;
            const std::size_t close = line.find(']');
            std::string key = line.substr(0, close + 1);
            // These two never become entries, so GetTR returns them unchanged.
            if (key == "[REVERSENAMES]" || key == "[NO INPUT]")
                continue;
            // The text starts at the second character after "]": the one between is the
            // separating blank, and it is skipped whatever it is.
            std::string text;
            const std::size_t separator = close + 1;
            // "[A] Text" has its separator at 3 and its text from 4 on. A separator of several
            // bytes is skipped whole, and a line that ends at "]" gets an empty text.
            if (separator < line.size())
                text = line.substr(separator + Utf8SequenceLength(line, separator));
            ReplaceFirstTwoRightQuotes(text);
            // This has to come before the pushes: Findex.size() is still the position the entry
            // will get, and key has not been moved away yet. A repeated key overwrites its index
            // here, while both lists keep each occurrence.
            FLastIndex[key] = Findex.size();
            Findex.push_back(std::move(key));
            Flines.push_back(std::move(text));
        }
    }
}

int32_t TTranslate::GetLangID(std::string_view langSTR) const
{
    for (std::size_t i = 0; i < DirList.size(); ++i) {
        if (platform::SameTextAscii(DirList[i], langSTR))
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::string TTranslate::GetLangDir(int32_t langID) const
{
    if (langID < 0 || static_cast<std::size_t>(langID) >= DirList.size())
        return {};
    return DirList[static_cast<std::size_t>(langID)];
}

std::string TTranslate::GetTR(std::string_view instr) const
{
    // KeyHash and equal_to<> are transparent, so the lookup needs no temporary string.
    const auto found = FLastIndex.find(instr);
    if (found == FLastIndex.end())
        return std::string(instr);
    return Flines[found->second];
}

bool LanguageWindowNeeded(const TTranslate& Translation, std::string_view languageID)
{
    return Translation.LanguageList.size() > 1 && languageID.empty();
}

int32_t LanguageWindowDefault(const TTranslate& Translation)
{
    if (Translation.DirList.empty())
        return -1;
    int32_t selected = 0;
    for (std::size_t i = 0; i < Translation.DirList.size(); ++i) {
        // The comparison is exact, unlike the one in GetLangID: a default of "ENG" does not match
        // the id "eng" and leaves entry 0 selected.
        if (Translation.DirList[i] == Translation.defaultLanguage)
            selected = static_cast<int32_t>(i);
    }
    return selected;
}

std::string LanguageWindowChoice(const TTranslate& Translation, int32_t index)
{
    // The limit counts characters, not bytes, so the cut does not split a multi-byte character.
    return Utf8Prefix(Translation.GetLangDir(index), 20);
}

} // namespace quorvane

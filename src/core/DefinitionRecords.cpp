/*
 * Holds the untemplated half of the definition reading rules: bytes become UTF-8 lines, lines
 * become key and value views, and value texts become numbers, flags and enum values. The
 * converters write to the caller's field only after a successful parse, which is how defaults
 * survive bad input. The remaining helpers look up a record's origin in MediaFiles and translate
 * names for the catalogues.
 */
#include "core/DefinitionRecords.h"

#include "core/GfxArchives.h"
#include "core/UGameProcedures.h"
#include "core/UGameVariables.h"
#include "core/UTranslate.h"
#include "core/rtl/Cp1252.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/TextUtils.h"
#include "platform/text/Utf16.h"

namespace quorvane {

std::vector<std::string> DefinitionLines(std::string_view bytes)
{
    // Marked bytes must skip the UTF-8 test: UTF-16 text starting with FF FE is not valid UTF-8
    // and would be converted as Windows-1252.
    const bool marked =
        bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!marked && !platform::IsValidUtf8(bytes))
        return TextLinesFromBytes(Cp1252ToUtf8(bytes));
    return TextLinesFromBytes(std::string(bytes));
}

std::optional<TDefinitionLine> SplitDefinitionLine(std::string_view line)
{
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    // The separator is one character, however many bytes it takes in UTF-8.
    std::size_t valueStart = close + 2;
    // For "[PRICE] 120" the bracket is at 6 and the value starts at 8. With a two-byte no-break
    // space as separator, close + 2 lands on its second byte, and this loop steps over it.
    while (valueStart < line.size() && platform::IsUtf8Continuation(line[valueStart]))
        ++valueStart;
    // Both views point into the caller's line, so that text has to outlive the result.
    return TDefinitionLine{line.substr(0, close + 1),
                           valueStart < line.size() ? line.substr(valueStart) : std::string_view{}};
}

std::string DefinitionObjectID(std::string_view recordKey)
{
    const std::size_t dot = recordKey.find('.');
    return dot == std::string_view::npos ? std::string{} : std::string(recordKey.substr(0, dot));
}

bool ReadIntValue(std::string_view value, int32_t& field)
{
    // The parse goes to a local, so a failed one cannot disturb the default in the field.
    int32_t v = 0;
    if (!TryStrToInt(value, v))
        return false;
    field = v;
    return true;
}

bool ReadDecimalValue(std::string_view value, long double& field)
{
    double v = 0.0;
    if (!TryStrToFloat(value, v, FormatDataFile))
        return false;
    field = v;
    return true;
}

bool ReadBoolValue(std::string_view value, bool& field)
{
    if (SameText(Trim(value), "true")) {
        field = true;
        return true;
    }
    if (SameText(Trim(value), "false")) {
        field = false;
        return true;
    }
    double v = 0.0;
    if (!TryStrToFloat(value, v, FormatDataFile))
        return false;
    // The words are tried first, then any number counts: "0.5" gives true and "0" gives false.
    field = v != 0.0;
    return true;
}

uint8_t SizeTypeValue(std::string_view value)
{
    const int32_t size = ParseSizeType(value);
    return size < 0 ? uint8_t(255) : static_cast<uint8_t>(size);
}

void ReadGarageType(std::string_view value, tGarageType& field)
{
    if (value == "GROUND")
        field = gtGround;
    else if (value == "AIR")
        field = gtAir;
}

TDefinitionSource DefinitionSourceOf(int32_t archiveIndex, int32_t recordIndex)
{
    TDefinitionSource source;
    // The index is stored even when it is out of range; only the key then stays empty.
    source.mediaFileID = archiveIndex;
    if (archiveIndex >= 0 && static_cast<std::size_t>(archiveIndex) < MediaFiles.size() &&
        MediaFiles[std::size_t(archiveIndex)].MediaFile) {
        const TGfxArchive& archive = *MediaFiles[std::size_t(archiveIndex)].MediaFile;
        if (recordIndex >= 0 && recordIndex < archive.RecordCount())
            source.recordKey = archive.RecordKey(recordIndex);
    }
    return source;
}

std::string ArchiveName(int32_t mediaFileID)
{
    if (mediaFileID < 0 || static_cast<std::size_t>(mediaFileID) >= MediaFiles.size())
        return {};
    return MediaFiles[static_cast<std::size_t>(mediaFileID)].MediaFileName.Str();
}

std::string TranslatedName(std::string_view nameKey)
{
    return Translate ? Translate->GetTR(nameKey) : std::string(nameKey);
}

bool TypeNameInRange(int32_t value, int32_t first, std::span<const std::string_view> keys, std::string& result)
{
    // With first = 1 and three keys, 1 to 3 pass and 4 is refused, since 4 - 1 reaches the key
    // count.
    if (value < first || value - first >= static_cast<int32_t>(keys.size()))
        return false;
    result = TranslatedName(keys[std::size_t(value - first)]);
    return true;
}

int32_t CatalogueValue(int32_t starToUnlock, int32_t price, int32_t selector)
{
    switch (selector) {
    case 0: return starToUnlock;
    case 1: return price;
    // A price of 99 gives 79.2, so the resale value is 79.
    case 3: return static_cast<int32_t>(Round(price * 0.8));
    default: return 0;
    }
}

} // namespace quorvane

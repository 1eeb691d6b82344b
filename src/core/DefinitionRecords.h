#pragma once

// Content definition records: short text records inside the archives, one per catalogue
// item, each a list of "[KEY] value" lines. Every kind's reader shares the rules here:
// how the bytes become lines, how a line splits into key and value, how values convert,
// and how a finished record is filed into its sorted catalogue.
//
// A line counts only when it begins with "[" and holds a "]". The key runs through the
// first "]"; the value starts one character after it (that one separator is skipped
// whatever it is). Keys and word values compare exactly, letter case included. A value
// that does not convert leaves the field as it was; nothing is ever reported.

#include "core/UGameVariables.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"

#include <algorithm>
#include <numeric>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The text lines of a record's bytes. A byte-order mark selects UTF-8 or UTF-16; without
// one, bytes that are valid UTF-8 are taken as such and any other bytes as Windows-1252.
// CR, LF and CR LF end lines.
std::vector<std::string> DefinitionLines(std::string_view bytes);

struct TDefinitionLine {
    std::string_view key;   // "[STAR TO UNLOCK]"
    std::string_view value; // the rest after the separator
};
// Splits a line into key and value; nothing for a line that does not count.
std::optional<TDefinitionLine> SplitDefinitionLine(std::string_view line);

// The record key up to its first "." (empty when it holds none).
std::string DefinitionObjectID(std::string_view recordKey);

// Value conversions; each returns false and leaves the field unchanged when the value does
// not convert. Decimals take "." as decimal separator whatever the user's locale.
bool ReadIntValue(std::string_view value, int32_t& field);
bool ReadDecimalValue(std::string_view value, long double& field);
// Numbers (non-zero is true), or "true" and "false" in any letter case.
bool ReadBoolValue(std::string_view value, bool& field);
// A size word: "SMALL" 0, "MEDIUM" 1, "LARGE" 2, anything else 255.
uint8_t SizeTypeValue(std::string_view value);

// "GROUND" and "AIR"; any other word leaves the garage type as it was.
void ReadGarageType(std::string_view value, tGarageType& field);

// A word table: the value of the first word equal to the text, else `other`.
template <class V>
struct TWordValue {
    std::string_view word;
    V value;
};
template <class V, std::size_t N>
V WordValue(std::string_view text, const TWordValue<V> (&words)[N], V other)
{
    for (const auto& w : words)
        if (text == w.word)
            return w.value;
    return other;
}

// One key of a kind's table: either the whole key or, for the indexed keys, its beginning.
template <class T>
struct TDefinitionKey {
    std::string_view key;
    bool isPrefix;
    void (*apply)(T& record, std::string_view key, std::string_view value);
};

// Table entries for the plain field kinds.
template <class T, int32_t T::*F>
void IntField(T& r, std::string_view, std::string_view v)
{
    ReadIntValue(v, r.*F);
}
template <class T, long double T::*F>
void DecimalField(T& r, std::string_view, std::string_view v)
{
    ReadDecimalValue(v, r.*F);
}
template <class T, std::string T::*F>
void TextField(T& r, std::string_view, std::string_view v)
{
    r.*F = std::string(v);
}
template <class T, FixedString T::*F>
void FixedField(T& r, std::string_view, std::string_view v)
{
    (r.*F).Assign(v);
}
template <class T, FixedString50 T::*F>
void Fixed50Field(T& r, std::string_view, std::string_view v)
{
    (r.*F).Assign(v);
}
template <class T, uint8_t T::*F>
void SizeField(T& r, std::string_view, std::string_view v)
{
    r.*F = SizeTypeValue(v);
}
// "[UNLOCKED]" of every kind but products: both flags are true exactly for "TRUE".
template <class T>
void UnlockedField(T& r, std::string_view, std::string_view v)
{
    r.unlocked = v == "TRUE";
    r.unlockedOriginal = r.unlocked;
}

// Where the record came from; the reader fills mediaFileID and objectID from it.
struct TDefinitionSource {
    int32_t mediaFileID = -1;
    std::string recordKey;
};

// The archive index and record key of the record at (archiveIndex, recordIndex) of
// MediaFiles; an empty key when either index is out of range.
TDefinitionSource DefinitionSourceOf(int32_t archiveIndex, int32_t recordIndex);

// The file name of the archive a definition's pictures are named after, at that index of
// MediaFiles; empty for an index out of range.
std::string ArchiveName(int32_t mediaFileID);

// The shared reading pass. Each line that counts is tested against every key of the table
// in order and every match applies at once; a "[NAME]" line also marks the record as named
// (the table's "[NAME]" entry stores the names). Returns whether the record was named.
template <class T, std::size_t N>
bool ReadDefinitionLines(const std::vector<std::string>& lines, const TDefinitionKey<T> (&table)[N], T& record)
{
    bool named = false;
    for (const std::string& line : lines) {
        const auto split = SplitDefinitionLine(line);
        if (!split)
            continue;
        if (split->key == "[NAME]")
            named = true;
        for (const auto& entry : table) {
            const bool match = entry.isPrefix ? split->key.starts_with(entry.key) : split->key == entry.key;
            if (match)
                entry.apply(record, split->key, split->value);
        }
    }
    return named;
}

// A record of the kind read from the lines, starting from `defaults` with mediaFileID and
// objectID taken from the source; nothing when the record had no "[NAME]" line.
template <class T, std::size_t N>
std::unique_ptr<T> ReadDefinitionRecord(const TDefinitionSource& source, const std::vector<std::string>& lines,
                                        const TDefinitionKey<T> (&table)[N], T defaults = T{})
{
    auto record = std::make_unique<T>(std::move(defaults));
    record->mediaFileID = source.mediaFileID;
    record->objectID.Assign(DefinitionObjectID(source.recordKey));
    if (!ReadDefinitionLines(lines, table, *record))
        return nullptr;
    return record;
}

// The text a catalogue sorts by: the dictionary's text of the name key, or the key itself
// without a dictionary or a translation.
std::string TranslatedName(std::string_view nameKey);

// Files a record into a catalogue kept sorted by translated name: before the first entry
// whose translated name is greater (ordinal, letter case counts), so equal names keep their
// reading order.
template <class T, class NameOf>
void InsertSorted(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> record, NameOf nameOf)
{
    const std::string name = TranslatedName(nameOf(*record));
    auto at = list.begin();
    while (at != list.end() && TranslatedName(nameOf(**at)) <= name)
        ++at;
    list.insert(at, std::move(record));
}

// The first entry whose name key equals the key exactly: copied into `found` and its index
// returned; -1 and an empty record otherwise.
template <class T, class NameOf>
int32_t FindByName(const std::vector<std::unique_ptr<T>>& list, std::string_view nameKey, T& found, NameOf nameOf)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (nameOf(*list[i]) == nameKey) {
            found = *list[i];
            return static_cast<int32_t>(i);
        }
    }
    found = T{};
    return -1;
}

// The type-name helpers: result := the translation of keys[value - first] when the value
// lies in the keys' range; otherwise the result stays and false is returned.
bool TypeNameInRange(int32_t value, int32_t first, std::span<const std::string_view> keys, std::string& result);

// The catalogue positions in order of name key (ordinal; equal keys in list order). The
// saved unlocked flags of the catalogues sorted by translated name use this order, so a
// save stays right when the game is started in another language.
template <class T, class NameOf>
std::vector<std::size_t> NameKeyOrder(const std::vector<std::unique_ptr<T>>& list, NameOf nameOf)
{
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return nameOf(*list[a]) < nameOf(*list[b]); });
    return order;
}

// One byte per entry (0 or 1) in the given order. Reading takes the whole section before it
// sets any flag, so a section cut short leaves every entry as it was.
template <class T>
void TransferUnlockedFlags(TRecordIO& io, std::vector<std::unique_ptr<T>>& list, const std::vector<std::size_t>& order)
{
    const auto flags = std::make_unique<bool[]>(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        flags[k] = list[order[k]]->unlocked;
        Transfer(io, flags[k]);
    }
    if (io.Reading())
        for (std::size_t k = 0; k < order.size(); ++k)
            list[order[k]]->unlocked = flags[k];
}

// The positions 0 .. count - 1, for flags kept in list order.
inline std::vector<std::size_t> ListOrder(std::size_t count)
{
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

// The flags in name-key order.
template <class T, class NameOf>
void SaveUnlockedFlagsByName(TStream& stream, std::vector<std::unique_ptr<T>>& list, NameOf nameOf)
{
    TRecordIO io(stream, TRecordIO::TDirection::dWrite);
    TransferUnlockedFlags(io, list, NameKeyOrder(list, nameOf));
}

// Reads exactly one byte per entry the list holds now; a non-zero byte is true.
template <class T, class NameOf>
void LoadUnlockedFlagsByName(TStream& stream, std::vector<std::unique_ptr<T>>& list, NameOf nameOf)
{
    TRecordIO io(stream, TRecordIO::TDirection::dRead);
    TransferUnlockedFlags(io, list, NameKeyOrder(list, nameOf));
}

// The value functions' selectors: 0 stars to unlock, 1 price, 3 the resale value
// round(price x 0.8); others 0. Farm workers add 2, round(price x 0.2).
int32_t CatalogueValue(int32_t starToUnlock, int32_t price, int32_t selector);

} // namespace quorvane

#pragma once

// Start-up hands every text record of the content archives to the reader of its kind,
// chosen by the record's first line in upper case: "[COUNTRY]", "[PLANT]", "[PRODUCT]",
// "[BUILDING]", "[VEHICLE]", "[ANIMAL]", "[FERTILIZER]", "[SPRAY]", "[FARM WORKER]".
// Records with any other first line are not read.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvane {

class TGfxArchive;

using TDefinitionReader =
    std::function<void(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)>;

// The reader of "[COUNTRY]" records. The climate model lives above this library, so start-up
// sets it before the records are read; without one, country records are passed over.
extern TDefinitionReader CountryDefinitionReader;

// The catalogue kind a record's first line names, as written in upper case ("[PLANT]"),
// or "" when it names none.
std::string DefinitionKindOf(const std::vector<std::string>& lines);

// Hands the lines to the reader of their kind; false when no reader took them.
bool DispatchDefinitionLines(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines);
// Reads the text record at (archiveIndex, recordIndex) of MediaFiles and dispatches it;
// false when it is no text record, fails to read or names no kind.
bool DispatchDefinitionRecord(int32_t archiveIndex, int32_t recordIndex);
// Every text record of every archive of MediaFiles, in archive and record order. Gives the
// number of records a reader took. Each archive with a text record that fails to read is listed
// once in `damaged`, when given.
int32_t ReadAllDefinitionRecords(std::vector<const TGfxArchive*>* damaged = nullptr);

// Empties every catalogue (a fresh start-up, and tests).
void ClearCatalogues();

} // namespace quorvane

/*
 * Turns text records of the open archives into calls of the catalogue readers. A record is
 * checked, read whole by its key, split into lines and matched by its first line against a fixed
 * table. The reader found there gets the lines with both indices, so it can look up where the
 * record came from. Country records go through a hook instead, which has to be set before the
 * records are read.
 */
#include "core/DefinitionDispatch.h"

#include "core/DefinitionRecords.h"
#include "core/GfxArchives.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "core/rtl/TextUtils.h"

#include <algorithm>
#include <string_view>

namespace quorvane {

TDefinitionReader CountryDefinitionReader;

namespace {

using TReaderFn = bool (*)(int32_t, int32_t, const std::vector<std::string>&);

struct TKind {
    std::string_view firstLine;
    TReaderFn reader; // nullptr: the country hook
};

// Tested in this order.
constexpr TKind kKinds[] = {
    {"[COUNTRY]", nullptr},
    {"[PLANT]", LoadPlantDefinition},
    {"[PRODUCT]", ReadProductDefinition},
    {"[BUILDING]", ReadBuildingDefinition},
    {"[VEHICLE]", ReadVehicleDefinition},
    {"[ANIMAL]", ReadAnimalDefinition},
    {"[FERTILIZER]", ReadFertilizerDefinition},
    {"[SPRAY]", ReadSprayDefinition},
    {"[FARM WORKER]", ReadFarmWorkerDefinition},
};

// The whole first line has to equal the tag once upper-cased: "[plant]" finds the plant reader,
// while "[PLANT] x" finds nothing.
const TKind* KindOf(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return nullptr;
    const std::string first = UpperCase(lines.front());
    for (const TKind& kind : kKinds)
        if (first == kind.firstLine)
            return &kind;
    return nullptr;
}

} // namespace

std::string DefinitionKindOf(const std::vector<std::string>& lines)
{
    const TKind* kind = KindOf(lines);
    return kind ? std::string(kind->firstLine) : std::string{};
}

bool DispatchDefinitionLines(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)
{
    const TKind* kind = KindOf(lines);
    if (!kind)
        return false;
    if (kind->reader) {
        // The reader's own result is dropped, so true means that a reader was given the lines, not
        // that it filed an entry.
        kind->reader(archiveIndex, recordIndex, lines);
        return true;
    }
    if (!CountryDefinitionReader)
        return false;
    CountryDefinitionReader(archiveIndex, recordIndex, lines);
    return true;
}

namespace {

// Unreadable is kept apart from NotTaken so that the full pass can name damaged archives; a single
// dispatch folds both into false.
enum class TRecordRead { Taken, NotTaken, Unreadable };

TRecordRead ReadDefinitionRecord(int32_t archiveIndex, int32_t recordIndex)
{
    if (archiveIndex < 0 || static_cast<std::size_t>(archiveIndex) >= MediaFiles.size())
        return TRecordRead::NotTaken;
    TGfxArchive* archive = MediaFiles[std::size_t(archiveIndex)].MediaFile.get();
    // RecordType answers artFile for an index out of range, so the type test alone would let a bad
    // index through.
    if (!archive || recordIndex < 0 || recordIndex >= archive->RecordCount() ||
        archive->RecordType(recordIndex) != artFile)
        return TRecordRead::NotTaken;
    std::vector<uint8_t> data;
    // ReadRecord also refuses secured and zero-length records, so these come out as Unreadable
    // too.
    if (!archive->ReadRecord(archive->RecordKey(recordIndex), data))
        return TRecordRead::Unreadable;
    const auto lines = DefinitionLines(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    return DispatchDefinitionLines(archiveIndex, recordIndex, lines) ? TRecordRead::Taken : TRecordRead::NotTaken;
}

} // namespace

bool DispatchDefinitionRecord(int32_t archiveIndex, int32_t recordIndex)
{
    return ReadDefinitionRecord(archiveIndex, recordIndex) == TRecordRead::Taken;
}

int32_t ReadAllDefinitionRecords(std::vector<const TGfxArchive*>* damaged)
{
    int32_t taken = 0;
    for (std::size_t a = 0; a < MediaFiles.size(); ++a) {
        const TGfxArchive* archive = MediaFiles[a].MediaFile.get();
        const int32_t count = archive ? archive->RecordCount() : 0;
        for (int32_t r = 0; r < count; ++r) {
            const TRecordRead read = ReadDefinitionRecord(static_cast<int32_t>(a), r);
            taken += read == TRecordRead::Taken ? 1 : 0;
            // The search keeps an archive with several unreadable records from being listed twice.
            // The pointers stay owned by MediaFiles.
            if (read == TRecordRead::Unreadable && damaged &&
                std::find(damaged->begin(), damaged->end(), archive) == damaged->end())
                damaged->push_back(archive);
        }
    }
    return taken;
}

// The country hook and MediaFiles are left alone, so the records can be read again straight away.
// ReadAllDefinitionRecords does not clear anything itself.
void ClearCatalogues()
{
    ProductDataList.clear();
    AnimalDataList.clear();
    FarmWorkerDataList.clear();
    FertilizerDataList.clear();
    SprayDataList.clear();
    VehicleDataList.clear();
    BuildingDataList.clear();
    PlantDataList.clear();
}

} // namespace quorvane

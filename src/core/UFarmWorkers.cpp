/*
 * Turns the text lines of a farm-worker record into an entry of a shared list, then answers
 * lookups, price questions and unlock-flag saves from that list. The key table pairs each
 * bracketed key with the field it sets, and ReadFarmWorkerDefinition files the finished record.
 * NameOf is passed to the insert, the lookup and both flag functions, so they agree on one name
 * key. Records have to be read before a lookup can find them.
 */
#include "core/UFarmWorkers.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/MathUtils.h"

namespace quorvane {

std::vector<std::unique_ptr<tFarmWorkerData>> FarmWorkerDataList;

namespace {

using W = tFarmWorkerData;

const TDefinitionKey<W> kKeys[] = {
    {"[NAME]", false,
     [](W& r, std::string_view, std::string_view v) {
         // The short name is stored first because the key is built from it: "X" becomes "[FARM
         // WORKER X]", the form callers pass to FindFarmWorkerData.
         r.farmWorkerNameShort = std::string(v);
         r.farmWorkerName = "[FARM WORKER " + r.farmWorkerNameShort + "]";
     }},
    {"[DESCRIPTION]", false, FixedField<W, &W::description>},
    {"[ICON FILE]", false, TextField<W, &W::iconFile>},
    {"[ICON PATTERN]", false, IntField<W, &W::iconPattern>},
    {"[IMAGE FILE FOR PLANTS]", false, TextField<W, &W::imgNameForPlants>},
    {"[IMAGE FILE FOR TREES]", false, TextField<W, &W::imgNameForTrees>},
    {"[PRICE]", false, IntField<W, &W::price>},
    {"[SPEED]", false, DecimalField<W, &W::speed>},
    {"[EFFICIENCY]", false, DecimalField<W, &W::efficiency>},
    {"[SIZE TYPE]", false, SizeField<W, &W::sizeType>},
    {"[UNLOCKED]", false, UnlockedField<W>},
    {"[STAR TO UNLOCK]", false, IntField<W, &W::starToUnlock>},
};

std::string_view NameOf(const W& w)
{
    return w.farmWorkerName;
}

} // namespace

bool ReadFarmWorkerDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines)
{
    auto record = ReadDefinitionRecord(source, lines, kKeys);
    if (!record)
        return false;
    // The list takes ownership here, so record is null afterwards and must not be used.
    InsertSorted(FarmWorkerDataList, std::move(record), NameOf);
    return true;
}

bool ReadFarmWorkerDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)
{
    return ReadFarmWorkerDefinition(DefinitionSourceOf(archiveIndex, recordIndex), lines);
}

int32_t FindFarmWorkerData(std::string_view farmWorkerName, tFarmWorkerData& farmWorker)
{
    return FindByName(FarmWorkerDataList, farmWorkerName, farmWorker, NameOf);
}

int32_t GetFarmWorkerDataValue(std::string_view farmWorkerName, int32_t selector)
{
    tFarmWorkerData worker;
    // A negative index means no such worker, and the answer 0 then looks the same as a real value
    // of 0.
    if (FindFarmWorkerData(farmWorkerName, worker) < 0)
        return 0;
    // Selector 2 is answered here, before the shared rule: a price of 1250 gives 250.
    if (selector == 2)
        return static_cast<int32_t>(Round(worker.price * 0.2));
    return CatalogueValue(worker.starToUnlock, worker.price, selector);
}

void SaveFarmWorkerUnlockedFlags(TStream& stream)
{
    SaveUnlockedFlagsByName(stream, FarmWorkerDataList, NameOf);
}

void LoadFarmWorkerUnlockedFlags(TStream& stream)
{
    LoadUnlockedFlagsByName(stream, FarmWorkerDataList, NameOf);
}

} // namespace quorvane

// Arbitrary bytes as a definition record, handed to the reader its first line names, and as
// the catalogues' unlocked flags of a save: a record may be passed over, but reading must
// never crash, and whatever it files must stay findable by its name.

#include "core/DefinitionDispatch.h"
#include "core/DefinitionRecords.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "core/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quorvane;

void Expect(bool condition)
{
    if (!condition)
        std::abort();
}

// A filed record is found under its name key, at its own place or at an earlier one of the
// same name.
void LookUpEveryEntry()
{
    for (const auto& p : PlantDataList) {
        tPlantData found;
        Expect(GetPlantDataByName(p->plantName, found) >= 0);
        GetPlantValue(p->plantName, 3);
        std::string typeName;
        GetPlantTypeName(p->plantSubType, typeName);
    }
    for (const auto& b : BuildingDataList) {
        tBuildingData found;
        Expect(FindBuildingData(b->buildingName, found) >= 0);
        GetBuildingDataValue(b->buildingName, 3);
        std::string typeName;
        GetBuildingTypeName(b->buildingType, typeName);
    }
    for (const auto& v : VehicleDataList) {
        tVehicleData found;
        Expect(FindVehicleData(v->vehicleName, found) >= 0);
        std::string typeName;
        GetVehicleTypeName(v->vehicleType, typeName);
    }
    for (const auto& a : AnimalDataList) {
        Expect(GetAnimalDataValue(a->animalName, 1) == CatalogueValue(a->starToUnlock, a->price, 1));
        std::string typeName;
        GetAnimalTypeName(a->animalSubType, typeName);
    }
    for (const auto& f : FertilizerDataList)
        GetFertilizerDataValue(f->fertilizerName, 3);
    for (const auto& s : SprayDataList)
        GetSprayDataValue(s->sprayName, 3);
    for (const auto& w : FarmWorkerDataList)
        GetFarmWorkerDataValue(w->farmWorkerName, 2);
    for (const auto& p : ProductDataList) {
        tProductData found;
        Expect(FindProductData(p->productName, found) >= 0);
    }
}

// Each loader on its own copy of the bytes: a short stream may stop it, nothing else may.
template <class Load>
void LoadFlags(const uint8_t* data, size_t size, Load load)
{
    TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    try {
        load(stream);
    } catch (const EStreamError&) {
    }
}

void LoadEveryUnlockedFlagSection(const uint8_t* data, size_t size)
{
    LoadFlags(data, size, LoadAnimalUnlockedFlags);
    LoadFlags(data, size, LoadFarmWorkerUnlockedFlags);
    LoadFlags(data, size, LoadFertilizerUnlockedFlags);
    LoadFlags(data, size, LoadSprayUnlockedFlags);
    LoadFlags(data, size, LoadVehicleUnlockedFlags);
    for (const int32_t version : {2, 3}) {
        SaveFileVersion = version;
        LoadFlags(data, size, LoadBuildingUnlockedFlags);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The climate model reads the countries; here they are only taken.
    static const bool countries = [] {
        CountryDefinitionReader = [](int32_t, int32_t, const std::vector<std::string>&) {};
        return true;
    }();
    (void)countries;
    ClearCatalogues();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = DefinitionLines(bytes);
    const bool taken = DispatchDefinitionLines(0, 0, lines);
    Expect(taken == !DefinitionKindOf(lines).empty());
    // The same record a second time files a second entry of the same name.
    DispatchDefinitionLines(0, 0, lines);
    LookUpEveryEntry();
    LoadEveryUnlockedFlagSection(data, size);
    return 0;
}

#pragma once

// Shared set-up of the catalogue tests: empty catalogues, and a dictionary of the test's
// own texts in a temporary text folder.

#include "core/DefinitionDispatch.h"
#include "core/DefinitionRecords.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UTranslate.h"
#include "core/UVehicles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvane::fixtures {

// The name key of every item in the loaded catalogues.
inline std::set<std::string> CatalogueItemNames()
{
    std::set<std::string> keys;
    for (const auto& p : ProductDataList)
        keys.insert(p->productName);
    for (const auto& p : PlantDataList)
        keys.insert(p->plantName.Str());
    for (const auto& a : AnimalDataList)
        keys.insert(a->animalName);
    for (const auto& w : FarmWorkerDataList)
        keys.insert(w->farmWorkerName);
    for (const auto& v : VehicleDataList)
        keys.insert(v->vehicleName);
    for (const auto& b : BuildingDataList)
        keys.insert(b->buildingName);
    for (const auto& f : FertilizerDataList)
        keys.insert(f->fertilizerName);
    for (const auto& s : SprayDataList)
        keys.insert(s->sprayName);
    return keys;
}

// Lines of a record written as one text with "\n" between lines.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCatalogues();
        Translate.reset();
    }
    void TearDown() override
    {
        ClearCatalogues();
        Translate.reset();
    }

    // Installs a one-language dictionary made of "[KEY] text" lines.
    void Dictionary(const std::string& lines)
    {
        std::filesystem::create_directories(root / "eng");
        std::ofstream(root / "eng" / "main.txt", std::ios::binary) << "English\neng\n";
        std::ofstream(root / "eng" / "names.txt", std::ios::binary) << lines;
        Translate = std::make_unique<TTranslate>(root);
        Translate->Init();
        Translate->LoadDictionary(0);
    }

    static TDefinitionSource Source(const std::string& recordKey = "item.txt", int32_t mediaFileID = 0)
    {
        return TDefinitionSource{mediaFileID, recordKey};
    }

    TempFolder tempFolder{"catalogue"};
    std::filesystem::path root = tempFolder.path;
};

} // namespace quorvane::fixtures

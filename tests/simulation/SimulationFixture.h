/*
 * Isolates tests from the simulation's globals: SetUp keeps plain values as copies and moves
 * owning lists out by swap, then sets a fixed date, difficulty and random seed, and TearDown puts
 * the kept state back. In between, a test fills the global lists through the static Add helpers
 * and can install a translation dictionary read from temporary files. A derived fixture calls this
 * SetUp before its own work and this TearDown after it, so that its objects are gone before the
 * old state returns.
 */
#pragma once

// Program-wide state the money, storage and market rules read and write, saved before each
// test and put back after it, a fresh world, and small catalogues the tests build themselves.

#include "core/UAnimals.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/UTranslate.h"
#include "core/rtl/Random.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"
#include "support/WorldScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvane::fixtures {

class SimulationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedState = GameState;
        // Settings and counters are kept but not reset, so a test that counts from zero clears
        // them itself.
        savedSettings = GameSettings;
        savedCounters = CounterDictionary;
        // The lists hold unique_ptr elements and cannot be copied. Swapping hands over the objects
        // themselves, so pointers to them stay valid.
        savedProducts.swap(ProductDataList);
        savedPlants.swap(PlantDataList);
        savedAnimals.swap(AnimalDataList);
        // Moving out leaves Translate null until a test calls Dictionary.
        savedTranslate = std::move(Translate);
        savedMissionHooks = std::exchange(MissionHooks, {});
        // Exchanging with nullptr leaves the hook empty for certain; a std::function that was
        // merely moved from has no specified content.
        savedPen = std::exchange(SetPenAnimalsFromLot, nullptr);

        GameState = tGameState{};
        GameState.gameDate = EncodeDate(2015, 1, 31);
        GameState.difficulty = 1;
        // A fixed seed makes random draws repeat from run to run.
        RandSeed(1);
    }
    void TearDown() override
    {
        GameState = savedState;
        GameSettings = savedSettings;
        CounterDictionary = savedCounters;
        ProductDataList.swap(savedProducts);
        PlantDataList.swap(savedPlants);
        AnimalDataList.swap(savedAnimals);
        Translate = std::move(savedTranslate);
        MissionHooks = std::move(savedMissionHooks);
        SetPenAnimalsFromLot = std::move(savedPen);
        if (!dictionaryRoot.empty())
            std::filesystem::remove_all(dictionaryRoot);
    }

    // The reference stays valid while the list grows, because each product has its own allocation
    // and the vector moves just the pointers. It dangles once the product is removed from the
    // list.
    static tProductData& AddProduct(const std::string& shortName, std::uint8_t storageType = 1,
                                    std::uint8_t productType = 1, std::int32_t basePrice = 0)
    {
        auto product = std::make_unique<tProductData>();
        product->productNameShort = shortName;
        product->productName = "[PRODUCT " + shortName + "]";
        product->storageType = storageType;
        product->productType = productType;
        product->basePrice = basePrice;
        product->changeRate = 1;
        ProductDataList.push_back(std::move(product));
        return *ProductDataList.back();
    }
    static tPlantData& AddPlant(const std::string& shortName, long double yieldAmount)
    {
        auto plant = std::make_unique<tPlantData>();
        plant->plantNameShort = shortName;
        plant->plantName = "[PLANT " + shortName + "]";
        plant->yieldAmount = yieldAmount;
        PlantDataList.push_back(std::move(plant));
        return *PlantDataList.back();
    }
    static tAnimalData& AddAnimal(const std::string& shortName)
    {
        auto animal = std::make_unique<tAnimalData>();
        animal->animalNameShort = shortName;
        animal->animalName = "[ANIMAL " + shortName + "]";
        AnimalDataList.push_back(std::move(animal));
        return *AnimalDataList.back();
    }

    // A one-language dictionary of "[KEY] text" lines.
    void Dictionary(const std::string& lines)
    {
        // The process id and test name keep test processes that run at the same time out of each
        // other's folders.
        dictionaryRoot =
            std::filesystem::temp_directory_path() / ("qv-sim-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dictionaryRoot / "eng");
        // The temporary stream closes at the end of its statement, so the file is complete before
        // TTranslate reads it.
        std::ofstream(dictionaryRoot / "eng" / "main.txt", std::ios::binary) << "English\neng\n";
        std::ofstream(dictionaryRoot / "eng" / "names.txt", std::ios::binary) << lines;
        Translate = std::make_unique<TTranslate>(dictionaryRoot);
        Translate->Init();
        Translate->LoadDictionary(0);
    }

private:
    // Every list of the world, fresh for the test.
    fixtures::TWorldScope world;
    tGameState savedState;
    tGameSettings savedSettings;
    std::map<std::int32_t, std::int32_t> savedCounters;
    std::vector<std::unique_ptr<tProductData>> savedProducts;
    std::vector<std::unique_ptr<tPlantData>> savedPlants;
    std::vector<std::unique_ptr<tAnimalData>> savedAnimals;
    std::unique_ptr<TTranslate> savedTranslate;
    tMissionHooks savedMissionHooks;
    std::function<void(std::int32_t, long double)> savedPen;
    // Stays empty unless Dictionary ran, which tells TearDown whether there is a folder to remove.
    std::filesystem::path dictionaryRoot;
};

} // namespace quorvane::fixtures

/*
 * Builds a small playable map for the building tests and takes it down again. SetUp swaps the
 * global lists for empty ones, creates the map world, lays the ground cells and fills the
 * catalogue; TearDown puts the former globals back. Tests place buildings by definition name
 * through Place or PlaceAt, which fill a command and hand it to BuildingList as a purchase would.
 * What the game logs or shows in text windows lands in the two vectors at the end of the class.
 */
#pragma once

// A 30 x 30 map with a country, the territory and building lists, a GUI root for the panels,
// and a small catalogue of building definitions (silo, garage, pen, greenhouse, juice plant).

#include "shell/MapWorld.h"
#include "core/GfxImages.h"
#include "core/UBuildings.h"
#include "gui/UGUI.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeWindow.h"
#include "simulation/SimulationFixture.h"
#include "simulation/UBuildings.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"
#include "support/ImageFixtures.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvane::fixtures {

class BuildingWorld : public SimulationTest {
protected:
    static constexpr std::int32_t kMapSize = 30;

    void SetUp() override
    {
        SimulationTest::SetUp();
        GameImages = std::make_unique<TGfxImages>();
        fixtures::AddPatternImage(*GameImages, "Map.asvfground_mature_64x32", 64, 32, 64, 32, 4);
        fixtures::AddPatternImage(*GameImages, "Map.asvfground_building_64x32", 64, 32, 64, 32, 1);
        fixtures::AddPatternImage(*GameImages, "Buildings.asvfsilo_g_192x128", 192, 128, 192, 128, 2);
        fixtures::AddPatternImage(*GameImages, "Buildings.asvfpen_fence_224x140", 224, 140, 224, 140, 3);
        fixtures::AddPatternImage(*GameImages, "animatedStar_35x35", 35, 35, 35, 35, 36);
        // The member is still empty, so the swap stores the real list and leaves an empty global
        // one. The lists further down are handled the same way.
        savedMedia.swap(MediaFiles);
        MediaFiles.emplace_back();
        // Becomes entry 0, the one Define's mediaFileID of 0 points to. The name is also the
        // prefix of the building images registered above.
        MediaFiles.back().MediaFileName = "Buildings.asvf";
        // Takes a plain pointer to GameImages, so the images have to exist before it and outlive
        // the map world.
        CreateMapWorld(Graphics.device.get(), GameImages.get(), Graphics.canvas.get());
        MissionData->SetMapSize(kMapSize, kMapSize);
        for (std::int32_t x = 0; x < kMapSize; ++x)
            for (std::int32_t y = 0; y < kMapSize; ++y) {
                auto* cell = TSprite::AddNew<TGround>(MissionData->SpriteEngineOfLevel[0].get(), true);
                // Every cell starts with the mature ground, so a test can tell a cell that got
                // building ground by its image name alone.
                cell->SetImageName("Map.asvfground_mature_64x32");
                cell->baseProperties.mapPos = {x, y, 0};
                cell->AddObjectToMap(true, true);
            }
        savedClimate.swap(ClimateDataArray);
        tClimateData country;
        // All entries get the same picture, so the expected ground does not depend on which entry
        // is read.
        country.groundBaseImage.fill("ground_mature_64x32");
        ClimateDataArray.push_back(country);
        MissionData->GameCountryID = 0;
        MissionData->properties.actualSeason = 0;
        savedDefinitions.swap(BuildingDataList);
        savedSaveVersion = SaveFileVersion;
        gui = std::make_unique<TGUI>(nullptr, 0, Graphics.canvas.get());
        // The new root has to be in place before the first building is placed, and the old one is
        // kept for TearDown.
        savedRoot = std::exchange(GUIRoot, gui.get());
        // Has to follow the swap of BuildingDataList, or the definitions would go into the saved
        // list.
        AddDefinitions();
        GameState.money = 100000;
    }

    void TearDown() override
    {
        // The engines free the buildings, which take their windows off the root.
        ReleaseMapWorld();
        // The global is turned back before the GUI is destroyed, so it never points to a freed
        // root.
        GUIRoot = savedRoot;
        gui.reset();
        SaveFileVersion = savedSaveVersion;
        BuildingDataList.swap(savedDefinitions);
        ClimateDataArray.swap(savedClimate);
        MediaFiles.swap(savedMedia);
        GameImages.reset();
        SimulationTest::TearDown();
    }

    // Adds a definition to the end of the catalogue and returns it for further settings. The list
    // holds pointers, so the reference stays valid when later calls make the list grow. All types
    // share the silo's picture unless a test changes it.
    static tBuildingData& Define(const std::string& shortName, tFarmersCenterSubCategory type, std::int32_t w,
                                 std::int32_t h, std::int32_t capacity)
    {
        auto d = std::make_unique<tBuildingData>();
        d->buildingNameShort = shortName;
        d->buildingName = "[BUILDING " + shortName + "]";
        d->mediaFileID = 0;
        d->imgName = "silo_?_192x128";
        d->buildingType = type;
        d->widthOnMap = w;
        d->heightOnMap = h;
        d->capacity = capacity;
        BuildingDataList.push_back(std::move(d));
        return *BuildingDataList.back();
    }

    void AddDefinitions()
    {
        // The numbers are width, height and capacity: 4 x 3 cells holding 200.
        Define("SILO", sbBuildings_Storage, 4, 3, 200).storageType = 0;
        Define("GARAGE", sbBuildings_Garage, 3, 5, 4).garageType = gtGround;
        tBuildingData& pen = Define("PEN", sbBuildings_AnimalRelated, 6, 4, 100);
        pen.fenceImgName = "pen_fence_224x140";
        pen.animalSizeType = 2;
        Define("GREENHOUSE", sbBuildings_Greenhouse, 4, 4, 0);
        tBuildingData& juice = Define("JUICE", sbBuildings_Production, 3, 3, 0);
        juice.processingTime = 2;
        juice.runningCostActive = 300;
        juice.runningCostInactive = 40;
    }

    static const tBuildingData& Definition(const std::string& shortName)
    {
        for (const auto& d : BuildingDataList)
            if (d->buildingNameShort == shortName)
                return *d;
        // A mistyped name ends the test with a clear message instead of a null definition.
        throw std::logic_error("no building " + shortName);
    }

    // Places the definition on fromPos .. toPos for the owner, at the price.
    TBuilding* Place(const std::string& shortName, tMapCoordinate fromPos, tMapCoordinate toPos,
                     tOwnerType owner = otOwnBought, std::int32_t price = 0)
    {
        // A fresh command for each call, so nothing from PlayerCommand or an earlier placement
        // slips in. The item name has to be built just as Define builds buildingName.
        tCommand command;
        command.itemName = "[BUILDING " + shortName + "]";
        command.fromPos = fromPos;
        command.toPos = toPos;
        command.selectedItemCost1 = price;
        return BuildingList->AddNewBuilding(command, Definition(shortName), owner);
    }
    // A definition's footprint whose far corner is (x, y).
    TBuilding* PlaceAt(const std::string& shortName, std::int32_t x, std::int32_t y, tOwnerType owner = otOwnBought,
                       std::int32_t price = 0)
    {
        const tBuildingData& d = Definition(shortName);
        // The far corner counts as part of the footprint, hence the + 1: a 4 x 3 silo at (10, 8)
        // starts at (7, 6).
        return Place(shortName, {x - d.widthOnMap + 1, y - d.heightOnMap + 1, -1}, {x, y, -1}, owner, price);
    }

    // The engine's pass that frees the buildings marked dead.
    static void FreeDeadSprites() { MissionData->SpriteEngineOfLevel[1]->Dead(); }

    // A wild tree of the map on the cell.
    static TPlant* WildTree(std::int32_t x, std::int32_t y)
    {
        auto* tree = TSprite::AddNew<TPlant>(MissionData->SpriteEngineOfLevel[1].get(), false);
        tree->baseProperties.mapPos = {x, y, 0};
        tree->properties.plantType = 0;
        tree->AddObjectToMap(true, true);
        // The tree goes onto the map and into the list; the placement tests look at both.
        WildPlantList->Add(tree);
        return tree;
    }

    bool InRoot(const TGUIObject* element) const { return gui->IndexOf(element) >= 0; }

    fixtures::NullGraphics Graphics;
    std::unique_ptr<TGUI> gui;
    // The log lines as "text #object id" and the text windows the game asked for.
    class TLinesView : public TRecordingView {
    public:
        // Keeps references to the fixture's vectors, so they have to live as long as the view.
        // Declared before linesView, they are destroyed after it.
        TLinesView(std::vector<std::string>& lines, std::vector<std::string>& texts) : log_(lines), windows_(texts) {}
        void LogMessageAdded(const tLogMessage& message) override
        {
            log_.push_back(message.logMessageStr.Str() + " #" + std::to_string(message.assignedObjectID));
        }
        TGUIObject* OpenTextWindow(const std::string& text, bool, bool) override
        {
            windows_.push_back(text);
            // No window is created; callers get null and the text is only recorded.
            return nullptr;
        }

    private:
        std::vector<std::string>& log_;
        std::vector<std::string>& windows_;
    };
    std::vector<std::string> log;
    std::vector<std::string> windows;
    TLinesView linesView{log, windows};

private:
    std::vector<tMediaFile> savedMedia;
    std::vector<tClimateData> savedClimate;
    std::vector<std::unique_ptr<tBuildingData>> savedDefinitions;
    std::int32_t savedSaveVersion = 0;
    TGUI* savedRoot = nullptr;
};

} // namespace quorvane::fixtures

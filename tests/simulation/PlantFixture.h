#pragma once

// The territory world with a plant archive: "Plants.asvf" as media file 0, the seven stage
// pictures of an 80 x 96 tree and a 64 x 48 crop, and helpers that make wild trees and crops.

#include "simulation/TerritoryFixture.h"
#include "simulation/UPlant.h"

#include <string>
#include <vector>

namespace quorvane::fixtures {

class PlantWorld : public TerritoryWorld {
protected:
    void SetUp() override
    {
        TerritoryWorld::SetUp();
        savedMedia.swap(MediaFiles);
        MediaFiles.emplace_back();
        MediaFiles.back().MediaFileName = "Plants.asvf";
        for (int stage = 0; stage <= 6; ++stage) {
            fixtures::AddPatternImage(*GameImages, "Plants.asvfoak_" + std::to_string(stage) + "_80x96", 80, 96, 80, 96,
                                      2);
            fixtures::AddPatternImage(*GameImages, "Plants.asvfwheat_" + std::to_string(stage) + "_64x48", 64, 48, 64,
                                      48, 2);
        }
        fixtures::AddPatternImage(*GameImages, "Map.asvftrees_200x200", 200, 200, 200, 200, 4);
    }

    void TearDown() override
    {
        MediaFiles.swap(savedMedia);
        TerritoryWorld::TearDown();
    }

    // A definition whose pictures are in the plant archive.
    static tPlantData& Pictured(const std::string& name, const std::string& image, uint8_t baseType,
                                std::array<int32_t, 8> phases = {0, 0, 5, 10, 10, 10, 10, 10})
    {
        tPlantData& plant = Crop(name, phases, baseType);
        plant.mediaFileID = 0;
        plant.imageName = image;
        return plant;
    }
    static tPlantData& Oak() { return Pictured("OAK", "oak_?_80x96", 1); }
    static tPlantData& Wheat() { return Pictured("WHEAT", "wheat_?_64x48", 2); }

    static TSpriteEngine& Objects() { return *MissionData->SpriteEngineOfLevel[1]; }

    // A tree of the map as a new game scatters them.
    static TPlant* WildTree(int32_t x, int32_t y)
    {
        auto* tree = TSprite::AddNew<TPlant>(&Objects(), false);
        tree->SetImageName("Map.asvftrees_200x200");
        tree->baseProperties.mapPos = {x, y, 0};
        tree->properties.plantType = 0;
        tree->AddObjectToMap(true, true);
        WildPlantList->Add(tree);
        return tree;
    }

    // The field plants of the rectangle in grid order.
    static std::vector<TPlant*> PlantsOf(const TTerritory& t)
    {
        std::vector<TPlant*> plants;
        const tTerritoryProperties& p = t.properties;
        for (int32_t x = p.territoryPos.X; x < p.territoryPos.X + p.territoryWidth; ++x)
            for (int32_t y = p.territoryPos.Y; y < p.territoryPos.Y + p.territoryHeight; ++y)
                if (TPlant* plant = PlantAt(x, y))
                    plants.push_back(plant);
        return plants;
    }

    // The engines free what was marked dead.
    static void FreeDead() { MissionData->SpriteEngineOfLevel[1]->Dead(); }

private:
    std::vector<tMediaFile> savedMedia;
};

} // namespace quorvane::fixtures

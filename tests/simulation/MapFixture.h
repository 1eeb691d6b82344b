#pragma once

// A map of the program's own globals on a null device, in a fresh world: the images, the effect
// and ground lists, the game state with its two engines and level targets, and a block of placed
// cells.

#include "shell/MapWorld.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "simulation/UEffects.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "support/ImageFixtures.h"
#include "support/WorldScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvane::fixtures {

class MapWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameImages = std::make_unique<TGfxImages>();
        AddPatternImage(Images(), "Map.asvfground_mature_64x32", 64, 32, 64, 32, 20);
        AddPatternImage(Images(), "Map.asvfground_base_72x44", 72, 44, 72, 44, 4);
        DisplaySize = {1100, 768};
        MapZoom = 1.0;
        MapScrollX = 0;
        MapScrollY = 0;
        CreateMapWorld(Graphics.device.get(), GameImages.get(), Graphics.canvas.get());
    }

    void TearDown() override
    {
        ReleaseMapWorld();
        GameImages.reset();
        MapZoom = 1.0;
        MapScrollX = 0;
        MapScrollY = 0;
    }

    TSpriteEngine& Ground() { return *MissionData->SpriteEngineOfLevel[0]; }

    // A placed cell as a new game makes one: a 64 x 32 image, then AddObjectToMap.
    TGround* PlaceCell(int32_t x, int32_t y, const std::string& image = "Map.asvfground_mature_64x32")
    {
        auto* cell = TSprite::AddNew<TGround>(&Ground(), true);
        cell->SetImageName(image);
        cell->baseProperties.mapPos = {x, y, 0};
        cell->AddObjectToMap(true, true);
        return cell;
    }

    // A map of w x h cells, all placed.
    void MakeMap(int32_t w, int32_t h)
    {
        MissionData->SetMapSize(w, h);
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y)
                PlaceCell(x, y);
    }

    TWorldScope world;
    NullGraphics Graphics;
    TGfxImages& Images() { return *GameImages; }
};

} // namespace quorvane::fixtures

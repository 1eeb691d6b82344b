// The routes of the vehicles and workers over a territory: its lanes, start, end and entry.

#include "core/UBuildings.h"
#include "core/UGameProcedures.h"
#include "core/UPlant.h"
#include "simulation/UBuildings.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UTerritory.h"

namespace quorvane {

namespace {

enum class tLanes { lnSerpentine, lnTrees, lnNone };

// The last even row: where tree lanes turn, so that the lanes keep off the rows of trees.
int32_t TreeTurnRow(int32_t height)
{
    return height - 1 - ((height - 1) % 2);
}

} // namespace

void TTerritory::GeneratePathwayForVehicles(bool forHarvest)
{
    const tTerritoryProperties& p = properties;
    tLanes lanes = tLanes::lnSerpentine;
    if (forHarvest) {
        if (const tPlantData* plant = FindPlantDefinition(p.plantName)) {
            if (plant->plantBaseType == 1)
                lanes = tLanes::lnTrees;
            else if (plant->plantBaseType < 1 || plant->plantBaseType > 3)
                lanes = tLanes::lnNone;
        }
    }
    const int32_t w = p.territoryWidth;
    const int32_t h = p.territoryHeight;
    const int32_t turn = TreeTurnRow(h);
    for (int32_t c = 0; c < w; ++c) {
        for (int32_t r = 0; r < h; ++r) {
            TGround* cell = GroundAt(p.territoryPos.X + c, p.territoryPos.Y + r);
            if (!cell)
                continue;
            std::array<bool, 4>& flags = cell->properties.passable;
            flags.fill(false);
            const bool evenColumn = c % 2 == 0;
            if (lanes == tLanes::lnSerpentine) {
                if (evenColumn)
                    flags[r == h - 1 ? 2 : 3] = true;
                else
                    flags[r == 0 ? 2 : 1] = true;
            } else if (lanes == tLanes::lnTrees) {
                const bool evenPair = (c / 2) % 2 == 0;
                const int32_t end = evenPair ? turn : 0;
                if (r == end)
                    flags[2] = true;
                else if (evenColumn)
                    flags[evenPair ? 3 : 1] = true;
            }
            cell->PassableChanged();
        }
    }
}

tMapCoordinate TTerritory::GetStarterPosForVehicle() const
{
    return properties.territoryPos;
}

tMapCoordinate TTerritory::GetEndPosForVehicle(tFarmersCenterCommand commandType) const
{
    const tTerritoryProperties& p = properties;
    const int32_t w = p.territoryWidth;
    const int32_t h = p.territoryHeight;
    // The jobs that ask for the tree lanes: on a tree field they end where the lanes end, every
    // other job drives the serpentine over all cells and ends at its last cell.
    const bool treeLaneJob =
        commandType == fccFertilize_stage2 || commandType == fccSpray1_stage2 || commandType == fccSpray2_stage2;
    const bool looksUpPlant = treeLaneJob || commandType == fccSow_stage2 || commandType == fccHarvestMechanical ||
                              commandType == fccHarvestManual;
    const tPlantData* plant = looksUpPlant ? FindPlantDefinition(p.plantName) : nullptr;
    const tMapCoordinate serpentineEnd{p.territoryPos.X + w - 1,
                                       w % 2 != 0 ? p.territoryPos.Y + h - 1 : p.territoryPos.Y, 0};
    // Fertilizing asks the plant only whether the field is an orchard.
    if (!plant || plant->plantBaseType == 2 || plant->plantBaseType == 3 ||
        (commandType == fccFertilize_stage2 && plant->plantBaseType != 1))
        return serpentineEnd;
    if (plant->plantBaseType != 1)
        return kNoCell;
    if (!treeLaneJob)
        return serpentineEnd;
    const int32_t k = (w - 1) / 2;
    return {p.territoryPos.X + 2 * k, k % 2 == 0 ? p.territoryPos.Y + TreeTurnRow(h) : p.territoryPos.Y, 0};
}

tMapCoordinate TTerritory::GetEntryPointForVehicle() const
{
    const tTerritoryProperties& p = properties;
    const int32_t x0 = p.territoryPos.X;
    const int32_t y0 = p.territoryPos.Y;
    const int32_t w = p.territoryWidth;
    const int32_t h = p.territoryHeight;
    tMapCoordinate entry = kNoCell;
    for (int32_t x = x0; x < x0 + w; ++x) {
        if (IsRoadAt(x, y0 - 1)) {
            entry = {x, y0 - 1, 0};
            break;
        }
        if (IsRoadAt(x, y0 + h)) {
            entry = {x, y0 + h, 0};
            break;
        }
    }
    // A road beside the field wins over one above or below it.
    for (int32_t y = y0; y < y0 + h; ++y) {
        if (IsRoadAt(x0 - 1, y))
            return {x0 - 1, y, 0};
        if (IsRoadAt(x0 + w, y))
            return {x0 + w, y, 0};
    }
    return entry;
}

tMapCoordinate TTerritory::GetNearestGarageDropPoint(tGarageType garageType) const
{
    const tTerritoryProperties& p = properties;
    const tMapCoordinate centre{p.territoryPos.X + p.territoryWidth / 2, p.territoryPos.Y + p.territoryHeight / 2, 0};
    const bool playerSide = p.territoryOwner() == otOwnRented || p.territoryOwner() == otOwnBought;
    const TBuilding* nearest = nullptr;
    std::int32_t nearestDistance = 100000;
    for (std::int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i) {
        const TBuilding* building = BuildingList->GetItem(i);
        const tBuildingProperties& b = building->buildingProperties;
        const tBuildingData* definition = nullptr;
        for (const auto& candidate : BuildingDataList)
            if (candidate->buildingName == b.buildingDataItemName.Str())
                definition = candidate.get();
        const tOwnerType owner = b.BuildingOwner();
        const bool ownersSide =
            playerSide ? owner == otOwnRented || owner == otOwnBought : owner == otAIRented || owner == otAIBought;
        if (!definition || definition->garageType != garageType || !ownersSide)
            continue;
        // The centre as the garages have always counted it: from the map cell towards larger X
        // and Y, although the footprint runs the other way.
        const tMapCoordinate& pos = building->baseProperties.mapPos;
        const tMapCoordinate garageCentre{pos.X + b.widthOnMap / 2, pos.Y + b.heightOnMap / 2, 0};
        const std::int32_t distance = CellDistance(centre, garageCentre);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = building;
        }
    }
    return nearest ? nearest->GetDropPointForGarage() : kNoCell;
}

} // namespace quorvane

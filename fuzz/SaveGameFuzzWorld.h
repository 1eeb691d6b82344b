#pragma once

// The small game the saved-game fuzzing reads its inputs over, and that its seeds are written
// from: the real start-up on the headless host (null device, the content pack beside the
// program), then a free-play game on an 8 x 8 map with a rented and sown field, a warehouse and
// a week of weather.

#include "core/UBuildings.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "shell/HeadlessGame.h"
#include "shell/NewGame.h"
#include "simulation/UBuildings.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorvane::fuzz {

inline THeadlessGame* FuzzGame = nullptr;

// Made once for the process and freed at its exit, before the program-wide state it uses; nil
// with the reason printed when the game cannot start.
inline THeadlessGame* SaveGameFuzzWorld()
{
    THeadlessGame*& game = FuzzGame;
    if (game)
        return game;
    auto* made = new THeadlessGame();
    tHeadlessGameSetup setup;
    setup.freePlay = true;
    std::string error;
    if (!made->Start(setup, error)) {
        std::fprintf(stderr, "no game to fuzz in: %s\n", error.c_str());
        return nullptr;
    }
    DifficultyPresets[GameState.difficulty].mapSizeX = 8;
    DifficultyPresets[GameState.difficulty].mapSizeY = 8;
    tNewGameChoice choice;
    choice.freePlay = true;
    if (!StartChosenGame(choice, error)) {
        std::fprintf(stderr, "no game to fuzz in: %s\n", error.c_str());
        return nullptr;
    }
    TTerritory* field = TerritoryList->AddNewTerritory({1, 1, 0}, 3, 2, 0, otOwnRented);
    if (const tPlantData* wheat = FindPlantDefinition(FixedString("[PLANT WHEAT]"))) {
        field->properties.plantName = wheat->plantName;
        field->Sow({1, 1, 0});
        field->properties.growingStarted = true;
    }
    tBuildingData warehouse;
    if (FindBuildingData("[BUILDING WAREHOUSE SMALL]", warehouse) >= 0) {
        tCommand command;
        command.itemName = warehouse.buildingName;
        command.fromPos = {1, 4, -1};
        command.toPos = {6, 7, -1};
        BuildingList->AddNewBuilding(command, warehouse, otOwnBought);
    }
    MissionData->dailyClimate.resize(7);
    game = made;
    // Registered after the start-up, so that what the start-up made is still there at the end.
    std::atexit([] {
        delete FuzzGame;
        FuzzGame = nullptr;
    });
    return game;
}

} // namespace quorvane::fuzz

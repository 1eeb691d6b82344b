/*
 * Turns a new-game choice into a running game. StartChosenGame checks the choice, writes it into
 * GameState and calls StartNewGame, which takes its settings from GameState and MissionData rather
 * than from arguments. StartNewGame first closes and clears what the previous game left, then
 * builds climate, map and market, and last applies what differs between free play, the tutorial
 * and an ordinary game. GameExists is set near the end, when all of that is in place.
 */
#include "shell/NewGame.h"

#include "core/UGameProcedures.h"
#include "core/UGameVariables.h"
#include "gui/UGUI.h"
#include "platform/memory/SystemMemory.h"
#include "simulation/GameClock.h"
#include "shell/MapMouseTools.h"
#include "shell/MedalPopup.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpTutorial.h"
#include "simulation/UAI.h"
#include "simulation/UAnimals.h"
#include "simulation/UBuildings.h"
#include "simulation/UClimate.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UGround.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMap.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <algorithm>
#include <array>

namespace quorvane {

namespace {

struct tStartingBuilding {
    const char* nameKey;
    tMapCoordinate fromPos;
    tMapCoordinate toPos;
};

constexpr std::array<tStartingBuilding, 4> kStartingBuildings{{
    {"[BUILDING GARAGE SMALL]", {7, 90, -1}, {9, 94, -1}},
    {"[BUILDING WAREHOUSE SMALL]", {12, 85, -1}, {17, 88, -1}},
    {"[BUILDING WAREHOUSE COOLED SMALL]", {12, 91, -1}, {17, 94, -1}},
    {"[BUILDING SILO SMALL]", {12, 70, -1}, {18, 74, -1}},
}};

// What the last game left behind that a new one must not inherit: its warnings and popups, the
// market helper and the clock's pending days.
void ForgetLastGame()
{
    ForgetWarningsAndPopups();
    GameState.marketHelper = false;
    NewDayMinTempPending = false;
    NewDayUpdatePending = false;
}

void ClearLists()
{
    GameWorld.ClearForNewGame();
    ResetContractsForNewGame();
}

} // namespace

void PlaceStartingBuildings()
{
    // Fills in the shared PlayerCommand, so fields other than the name and the two positions keep
    // their earlier values, and after the loop the command still describes the silo.
    for (const tStartingBuilding& building : kStartingBuildings) {
        PlayerCommand.itemName = building.nameKey;
        PlayerCommand.fromPos = building.fromPos;
        PlayerCommand.toPos = building.toPos;
        AddStartingBuilding(PlayerCommand);
    }
}

void SortGUIObjects()
{
    if (!GUIRoot)
        return;
    // The count is read once and the bound is inclusive, so a root with 5 children gets 6 passes
    // and an empty one gets a single pass.
    for (int32_t i = 0, n = GUIRoot->Count(); i <= n; ++i)
        GUIRoot->Short();
}

void StartNewGame()
{
    if (!MissionData)
        return;
    TMissionData& mission = *MissionData;
    // The old windows close while the old game's objects still exist; the clearing comes further
    // down.
    CloseOldGameWindows();
    GameState.forecastWeeklyHigh = GameState.forecastMonthlyMedium = false;
    GameState.forecastMonthlyHigh = GameState.weatherWarnings = false;
    GameState.reservedFlags.fill(0);
    GameState.reservedValues1.fill(0);
    GameState.reservedValues2.fill(0);
    GameState.reservedPairs.fill(0);
    GameState.reservedText = "";
    GameState.gameDate = EncodeDateTime(2014, 3, 1, 0, 0, 0, 10);
    ForgetLastGame();

    ResetBankLoan();
    mission.Clear();
    ClearLists();
    ForgetSaveBodyRoom();
    // The old game's plants, cells and records are freed: the pages they held go back before
    // the new map is made.
    platform::ReturnFreeMemoryToSystem();

    // Overwrites the old game's season before SetSeason runs. The month comes from gameDate, so
    // the date must already be set: 1 March gives month 3.
    mission.properties.actualSeason = 255;
    mission.SetSeason(MonthOf(GameState.gameDate), false);

    ResetUnlockedFlags(false);
    // GameCountryID is set before this function and read after mission.Clear(). An index outside
    // the climate table skips the generation.
    if (mission.GameCountryID >= 0 && static_cast<size_t>(mission.GameCountryID) < ClimateDataArray.size())
        GenerateClimate(ClimateDataArray[static_cast<size_t>(mission.GameCountryID)].climateProperties,
                        mission.properties.climateProperties, mission.dailyClimate);

    SetZoom(1.0);
    SetCameraPosition(1, 1);
    // Difficulties above 2 use the last preset, which keeps the index inside the table.
    const tDifficultyPreset& preset = DifficultyPresets[std::min<size_t>(GameState.difficulty, 2)];
    GameState.money = preset.startMoney;
    GameState.stars = preset.startStars;

    SetMapSizeByDifficulty();
    GenerateGroundMap();
    ScatterTrees();
    GenerateStartingCity(9, 75);

    if (Market) {
        Market->Clear();
        Market->GenerateMarketItemsFromProducts();
    }
    // Cell 13, 92 lies within the span of the cooled warehouse, 12, 91 to 17, 94, which is placed
    // further down except in free play.
    if (TGround* centre = GroundAt(13, 92))
        centre->SetScreenCenteredThisObject();
    CreateGUIMission();
    // A new TAI replaces the old one in every mode, but Init runs just for an ordinary game, after
    // the starting buildings are placed.
    AI = std::make_unique<TAI>();

    if (GameState.freePlay) {
        ResetUnlockedFlags(true);
        GameState.money += 10000;
    } else {
        PlaceStartingBuildings();
        if (GameState.tutorial) {
            // Assigned rather than added, so the preset's money and stars do not count in the
            // tutorial, whereas free play adds 10000 to the preset.
            GameState.money = 825000;
            GameState.stars = 650;
        } else if (AI) {
            AI->Init();
        }
    }
    SetUpTutorial(GameState.tutorial);
    TutorialItemConfiguration();

    SortGUIObjects();
    mission.forceRefresh = true;
    // The HUD shows with the game view.
    mission.SetGameMainArea(gmaMission);
    GameExists = true;
    PrepareSaveBody();
}

// All checks come before the first write to GameState, so a refused choice leaves the running game
// as it was. MissionData must exist by the time a valid choice is applied.
bool StartChosenGame(const tNewGameChoice& choice, std::string& error)
{
    std::int32_t countryIndex = FindClimateIndexByName(FixedString(choice.country));
    std::uint8_t difficulty = choice.difficulty;
    std::uint8_t colour = choice.colour;
    if (choice.tutorial) {
        // The tutorial ignores the chosen country, difficulty and colour. A negative lookup result
        // becomes index 0, which still has to pass the range check below.
        countryIndex = std::max(FindClimateIndexByName(FixedString("AUSTRALIA")), 0);
        difficulty = 0;
        colour = 0;
    }
    if (countryIndex < 0 || static_cast<size_t>(countryIndex) >= ClimateDataArray.size()) {
        error = "unknown country: " + choice.country;
        return false;
    }
    if (difficulty > 2) {
        error = "the difficulty is 0, 1 or 2";
        return false;
    }
    if (colour > 3) {
        error = "the colour is 0, 1, 2 or 3";
        return false;
    }
    GameState.difficulty = difficulty;
    // Difficulty 0 gives 0.8, 1 gives 1.0 and 2 gives 1.2.
    GameState.priceFactor = difficulty == 0 ? 0.8f : difficulty == 2 ? 1.2f : 1.0f;
    GameState.countryID = ClimateDataArray[static_cast<size_t>(countryIndex)].climateName;
    GameState.playerColour = colour;
    GameState.aiColour = PickOtherColour(colour);
    MissionData->GameCountryID = FindClimateIndexByName(GameState.countryID);
    ResetViewState();
    // The tutorial wins when both modes are chosen, so StartNewGame never sees both flags set from
    // here.
    GameState.freePlay = choice.freePlay && !choice.tutorial;
    GameState.tutorial = choice.tutorial;
    StartNewGame();
    return true;
}

} // namespace quorvane

#pragma once

// A small headless game (a free-play game on a 40 x 40 map with a warehouse and a rented field)
// for the save and load tests, and the helpers that take a save file apart and put one together.

#include "core/UBuildings.h"
#include "core/UGameVariables.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/Streams.h"
#include "core/rtl/ZlibUtils.h"
#include "shell/HeadlessGame.h"
#include "shell/NewGame.h"
#include "simulation/ULoadSave.h"
#include "simulation/ULogMessages.h"
#include "simulation/UBuildings.h"
#include "simulation/UTerritory.h"
#include "support/ProgramState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quorvane::fixtures {

// The built content beside the test program, as the game's is beside the game.
inline void LinkBuiltContent()
{
    std::error_code ignored;
    std::filesystem::create_directory_symlink(std::filesystem::path(QV_BUILD_DIR) / "DATA",
                                              std::filesystem::path(ProgramFolder()) / "DATA", ignored);
}

// The whole file of a body as a save writes it, with the version asked for.
inline std::vector<std::uint8_t> SaveFileOf(std::span<const std::uint8_t> body, std::int32_t version = 3)
{
    TMemoryStream file;
    file.WriteInt32(version);
    file.WriteDouble(0);
    file.WriteUInt8(GameState.difficulty);
    file.WriteFixedString(GameState.countryID);
    const std::vector<std::uint8_t> compressed = ZCompress(body, -1);
    file.WriteBuffer(compressed.data(), static_cast<std::int64_t>(compressed.size()));
    return file.TakeBytes();
}

inline std::vector<std::uint8_t> BodyOfFile(std::span<const std::uint8_t> file)
{
    return ZDecompress(file.subspan(static_cast<std::size_t>(kSaveHeaderSize)));
}

// Where two bodies first differ, by section and offset inside it; empty when they are equal.
inline std::string FirstDifference(const tSaveBody& a, const tSaveBody& b)
{
    for (int s = 1; s <= kSaveSectionCount; ++s) {
        const auto x = a.Section(s), y = b.Section(s);
        const std::size_t n = std::min(x.size(), y.size());
        for (std::size_t i = 0; i < n; ++i)
            if (x[i] != y[i])
                return "section " + std::to_string(s) + " (" + SaveSectionName(s) + ") offset " + std::to_string(i);
        if (x.size() != y.size())
            return "section " + std::to_string(s) + " (" + SaveSectionName(s) + ") length " + std::to_string(x.size()) +
                   " against " + std::to_string(y.size());
    }
    return {};
}

// Where the saved games first differ, read back into a game of this process.
inline std::string FirstDifferenceOfFiles(const std::string& a, const std::string& b)
{
    LinkBuiltContent();
    THeadlessGame game;
    std::string error;
    if (!game.Start(tHeadlessGameSetup{}, error))
        return "no game to compare in: " + error;
    // Each load on an empty log, as the game's load page gives it: a load adds the saved
    // messages to those in memory.
    KeepLogMessages(0);
    if (!LoadGameFromFile(a))
        return a + " does not load: " + LastLoadGameError();
    const tSaveBody first = WriteSaveBody();
    KeepLogMessages(0);
    if (!LoadGameFromFile(b))
        return b + " does not load: " + LastLoadGameError();
    return FirstDifference(first, WriteSaveBody());
}

class SaveGameWorld : public ProgramStateTest {
protected:
    void SetUp() override
    {
        LinkBuiltContent();
        game = std::make_unique<THeadlessGame>();
        tHeadlessGameSetup setup;
        setup.seed = 11;
        setup.freePlay = true;
        std::string error;
        ASSERT_TRUE(game->Start(setup, error)) << error;
        // A map of a few cells keeps every load of the tables below quick; free play places no
        // starting farm, whose places lie beyond it, so a warehouse stands for it.
        DifficultyPresets[GameState.difficulty].mapSizeX = 40;
        DifficultyPresets[GameState.difficulty].mapSizeY = 40;
        tNewGameChoice choice;
        choice.freePlay = true;
        ASSERT_TRUE(StartChosenGame(choice, error)) << error;
        GameState.gameSpeed = 20;
        GameState.clockRunning = true;
        tBuildingData warehouse;
        ASSERT_GE(FindBuildingData("[BUILDING WAREHOUSE SMALL]", warehouse), 0);
        tCommand command;
        command.itemName = warehouse.buildingName;
        command.fromPos = {20, 20, -1};
        command.toPos = {25, 23, -1};
        ASSERT_NE(BuildingList->AddNewBuilding(command, warehouse, otOwnBought), nullptr);
        TerritoryList->AddNewTerritory({4, 4, 0}, 5, 4, 0, otOwnRented);
        for (int day = 0; day < 3; ++day)
            ASSERT_TRUE(game->RunDay());
    }
    void TearDown() override { game.reset(); }

    std::unique_ptr<THeadlessGame> game;
    TempFolder folder{"saves"};
};

} // namespace quorvane::fixtures

/*
 * Buys a herd into a pen and lets the game clock alone carry it to maturity, checking money, feed
 * buffer and product on the way. The date is set before the purchase because the expected values
 * are counted in daily passes from that day. Feeding is left off for the first pass, to see the
 * buffer fall, and then switched on for the rest.
 */
#include "core/GfxArchives.h"
#include "core/UBuildings.h"
#include "core/rtl/DateUtils.h"
#include "shell/HeadlessGame.h"
#include "simulation/UAnimals.h"
#include "simulation/UBuildings.h"
#include "simulation/UStorage.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

using PenGame = fixtures::ProgramStateTest;

// Twelve of the content's cows in the content's pen of 144, bought at 09:00 on the first day:
// the clock's daily passes begin the next day and the herd matures on its twentieth.
TEST_F(PenGame, TheClocksDailyPassesRaiseTheContentsCows)
{
    // The error code keeps a failed link, such as one that already exists, from throwing.
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.seed = 7;
    setup.country = "GERMANY";
    std::string error;
    ASSERT_TRUE(game.Start(setup, error)) << error;
    tBuildingData definition;
    ASSERT_GE(FindBuildingData("[BUILDING PEN FOR LARGE ANIMALS MEDIUM]", definition), 0);
    ASSERT_EQ(definition.capacity, 144);
    tCommand command;
    command.itemName = definition.buildingName;
    command.fromPos = {20, 100, -1};
    command.toPos = {20 + definition.widthOnMap - 1, 100 + definition.heightOnMap - 1, -1};
    TBuilding* pen = BuildingList->AddNewBuilding(command, definition, otOwnBought);
    ASSERT_NE(pen, nullptr);
    // A reference, not a copy, so the later checks see what the ticks have changed.
    const tAnimalProperties& herd = pen->buildingProperties.animalProperties;

    GameState.gameDate = EncodeDateTime(2014, 3, 1, 9, 0, 0, 0);
    GameState.money = 100000;
    ASSERT_TRUE(pen->BuyAnimalToPen("[ANIMAL COW]"));
    EXPECT_EQ(GameState.money, 100000 - 10200);
    EXPECT_EQ(AnimalsOf(pen->animalList).size(), 6u);
    // No illness on the way, whatever the days drawn.
    pen->buildingProperties.animalProperties.ill1_day = pen->buildingProperties.animalProperties.ill2_day = 100000;
    // Stops at the first tick that reaches or passes the given time.
    const auto tickUntil = [&game](TDateTime until) {
        while (GameState.gameDate < until)
            game.Tick();
    };
    tickUntil(EncodeDateTime(2014, 3, 2, 0, 0, 0, 0));
    EXPECT_EQ(herd.foodAndWaterBuffer, 14) << "no pass on the day of purchase";
    tickUntil(EncodeDateTime(2014, 3, 2, 13, 0, 0, 0));
    EXPECT_EQ(herd.foodAndWaterBuffer, 13);
    // Twenty passes run from 2 to 21 March; at one unit each, the buffer of 14 would not last
    // without feeding.
    pen->buildingProperties.animalProperties.isAutoFodderOn = true;
    tickUntil(EncodeDateTime(2014, 3, 21, 13, 0, 0, 0));
    TStorageItem* lot = nullptr;
    StorageList->GetStorageItemByAssignedBuilding(pen->buildingProperties.ID, lot);
    EXPECT_EQ(herd.FEvolveState, 1);
    ASSERT_NE(lot, nullptr);
    // 12 times 420 is 5040, which divided by 1000 gives a lot of 5.04.
    EXPECT_DOUBLE_EQ(static_cast<double>(lot->properties.quantity), std::round(12 * 420.0) / 1000);
    EXPECT_GE(herd.foodAndWaterBuffer, 7) << "automatic feeding keeps the buffer up";
}

} // namespace
} // namespace quorvane

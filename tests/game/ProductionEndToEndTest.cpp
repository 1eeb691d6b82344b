// The production window in the real program on the headless host, by input through the host: a
// new game through the menu, a juice plant and two lots of apples, the window opened for the
// plant, apples and apple juice picked, Set, and the clock run until the first round made its
// juice. The window over the map and the HUD is kept as a picture in the build folder.

#include "core/DefinitionRecords.h"
#include "core/UBuildings.h"
#include "core/UGameVariables.h"
#include "gui/UGUIeButton.h"
#include "game/HostRunFixture.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpProduction.h"
#include "simulation/UBuildings.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

using ProductionEndToEnd = fixtures::ProgramStateTest;

using fixtures::ClickAt;
using fixtures::MenuButton;
using fixtures::NextButton;
using fixtures::PlayFor;
using fixtures::Screenshot;

// A juice plant of the player on the first free plot.
TBuilding* JuicePlant()
{
    tBuildingData definition;
    if (FindBuildingData("[BUILDING PROCESSING JUICE SMALL]", definition) < 0)
        return nullptr;
    for (int32_t y = 2; y + definition.heightOnMap < MissionData->MapSizeY - 2; ++y)
        for (int32_t x = 2; x + definition.widthOnMap < MissionData->MapSizeX - 2; ++x) {
            if (!IsAreaFreeForPlacement(x - 1, y - 1, x + definition.widthOnMap, y + definition.heightOnMap, false,
                                        false))
                continue;
            tCommand command;
            command.itemName = definition.buildingName;
            command.fromPos = {x, y, -1};
            command.toPos = {x + definition.widthOnMap - 1, y + definition.heightOnMap - 1, -1};
            return BuildingList->AddNewBuilding(command, definition, otOwnBought);
        }
    return nullptr;
}

// A click on the plant on the map pins its panel; one on the panel's factory button opens the
// window.
void PressFactoryButton(platform::THeadlessHostWindow& host, TBuilding& plant)
{
    const tMapCoordinate at = plant.baseProperties.mapPos;
    GroundAt(at.X, at.Y)->SetScreenCenteredThisObject();
    PlayFor(host, 2);
    const auto x = static_cast<std::int32_t>((MapToScreenX(at.X, at.Y) + 32 - MapScrollX) * MapZoom);
    const auto y = static_cast<std::int32_t>((MapToScreenY(at.X, at.Y) + 16 - MapScrollY) * MapZoom);
    host.PostMouseMove(x, y);
    host.PostMouseDown(platform::mbLeft, x, y);
    PlayFor(host, 2);
    host.PostMouseUp(platform::mbLeft, x, y);
    PlayFor(host, 10);
    ASSERT_NE(plant.buttonFactoryOpen, nullptr);
    ASSERT_TRUE(plant.buttonFactoryOpen->ObjectVisible()) << "the plant's panel does not show";
    ClickAt(host, plant.buttonFactoryOpen);
}

// The pick button of the list's row for the lot or the product.
const TGUIeButton* Pick(const TGUIeWindow& rows, std::int32_t id, const std::string& idStr = "")
{
    for (int32_t i = 0; i < rows.container->Count(); ++i)
        if (auto* button = dynamic_cast<const TGUIeButton*>(rows.container->GetItem(i)))
            if (idStr.empty() ? button->ID == id : button->IDStr == idStr)
                return button;
    return nullptr;
}

TEST_F(ProductionEndToEnd, AJuicePlantSetThroughItsWindowMakesJuice)
{
    THeadlessGame game;
    std::string error;
    if (!fixtures::StartOnTheMenu(game, error))
        GTEST_SKIP() << error;
    platform::THeadlessHostWindow& host = game.Host();

    ASSERT_TRUE(fixtures::StartCampaignFromTheMenu(host)) << "the game did not start";

    TBuilding* plant = JuicePlant();
    ASSERT_NE(plant, nullptr);
    StorageList->StorageCapacity[2] += 100;
    const std::int32_t apples =
        StorageList->AddProductToStorage("[PRODUCT APPLE]", 500, 12, qFirstClass, false, -1, false);
    StorageList->AddProductToStorage("[PRODUCT APPLE]", 300, 8, qThirdClass, false, -1, false);
    ASSERT_NE(apples, -1);

    PressFactoryButton(host, *plant);
    TGUIpProduction* window = OpenProduction();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(GameState.clockRunning);
    ClickAt(host, Pick(*window->rawMaterialItemGUI, apples));
    ClickAt(host, Pick(*window->productionItemGUI, -1, "[PRODUCT APPLE JUICE]"));
    const tProductionPlantProperties& p = plant->buildingProperties.productionPlantProperties;
    EXPECT_EQ(p.rawMaterialStorageItemID, apples);
    EXPECT_EQ(p.productName.Str(), "[PRODUCT APPLE JUICE]");
    host.PostMouseMove(1095, 765);
    PlayFor(host, 200);
    Screenshot("production-two-lots.png");
    ClickAt(host, window->setButton);
    EXPECT_EQ(GUIProduction, nullptr);
    ASSERT_TRUE(p.FActive);
    EXPECT_EQ(p.productQuality, qFirstClass);

    // The first round makes 0.7 t of juice out of one tonne of apples.
    GameState.clockRunning = true;
    for (int i = 0; i < 200000 && p.producedQuantity == 0; ++i)
        game.Tick();
    EXPECT_NEAR(static_cast<double>(p.producedQuantity), 0.7, 1e-9);
    TStorageItem* raw = nullptr;
    ASSERT_GE(StorageList->GetStorageItemByID(apples, raw), 0);
    EXPECT_NEAR(static_cast<double>(raw->properties.quantity), 11.0, 1e-9);
    std::vector<TStorageItem*> juice;
    StorageList->GetStorageItemsByData(FixedString("[PRODUCT APPLE JUICE]"), qFirstClass, false, juice, true);
    ASSERT_EQ(juice.size(), 1u);
    EXPECT_NEAR(static_cast<double>(juice[0]->properties.quantity), 0.7, 1e-9);
}

} // namespace
} // namespace quorvane

#include "game/FarmersCentreFixture.h"

#include "platform/window/HeadlessHostWindow.h"
#include "simulation/UMap.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::fixtures {
namespace {

// The statistics type of the seeds' bookings.
constexpr std::int32_t kPlantBookings = 15;

// The farmers centre asked for by one opener after another, as the player clicks them on a
// screen wide enough to reach the map beside the window.
class FarmersCentreOpeners : public FarmersCentreWalkGame {
protected:
    void SetUp() override
    {
        screenWidth = 1920;
        screenHeight = 1080;
        FarmersCentreWalkGame::SetUp();
        // The player keeps the window at the screen's right, the fields in view on its left.
        *RememberedPosition(mwFarmersCenter) = {kScreenRight - 1087, 140};
    }
    static constexpr std::int32_t kScreenRight = 1920;

    // The card's button of the action, pressed as the player does once the card shows, and Yes
    // on the question it raises.
    void ClickCard(const std::string& item, tConfirmType action)
    {
        TGUIpFarmersCenter* fc = Window();
        ASSERT_NE(fc, nullptr);
        ASSERT_TRUE(ScrollTo(fc, item)) << item;
        game->Host().RunPasses(1);
        TGUIeButton* button = CardButton(fc, item, action);
        ASSERT_NE(button, nullptr) << item;
        ASSERT_TRUE(button->ButtonEnabled()) << item;
        Click(button);
        if (GUIConfirm)
            Click(GUIConfirm->buttons[0]);
    }
    // The field's panel, pinned by a click on the field with the field at the screen's left,
    // clear of the farmers centre.
    void ShowPanel(const TTerritory& field)
    {
        const tTerritoryProperties& p = field.properties;
        const std::int32_t x = p.territoryPos.X + p.territoryWidth / 2;
        const std::int32_t y = p.territoryPos.Y + p.territoryHeight / 2;
        SetCameraPosition(static_cast<float>(MapToScreenX(x, y) + 32 - 400 / MapZoom),
                          static_cast<float>(MapToScreenY(x, y) + 16 - 700 / MapZoom));
        game->Host().RunPasses(2);
        Click(ScreenX(x, y), ScreenY(x, y));
        ASSERT_TRUE(field.controlGUI && field.controlGUI->ObjectVisible());
    }
};

TEST_F(FarmersCentreOpeners, AnotherFieldsButtonWinsOverTheOpenWindowsStagedOrder)
{
    // A never sees a vehicle; B's plough comes by the road.
    TTerritory& a = Field(4, 4);
    TTerritory& b = FieldByTheTownRoad(5, 3);
    a.properties.SetTerritoryButtonState(tbsSowing);

    // Field A's sow button: cabbage unlocked and bought, the window at the planters.
    ShowPanel(a);
    Click(a.button_Sowing);
    ASSERT_NE(Window(), nullptr);
    ClickCard("[PLANT CABBAGE]", ctUnlock);
    ClickCard("[PLANT CABBAGE]", ctBuy);
    ASSERT_EQ(Window()->farmersCenterCommand.command, fccSow_stage2);
    ASSERT_EQ(PlayerCommand.selectedItemName1.Str(), "[PLANT CABBAGE]");
    const std::int32_t money = GameState.money;

    // Field B's plough button, the window still open: the ploughs for B, as if opened afresh.
    ShowPanel(b);
    Click(b.button_TerritoryRest);
    TGUIpFarmersCenter* fc = Window();
    ASSERT_NE(fc, nullptr);
    EXPECT_TRUE(fc->ObjectVisible());
    EXPECT_EQ(fc->farmersCenterCommand.command, fccPlough);
    EXPECT_EQ(fc->farmersCenterCommand.selected_MainCategory, mcVehicles);
    EXPECT_EQ(fc->farmersCenterCommand.selected_SubCategory, sbVehicles_Plough);
    EXPECT_EQ(fc->farmersCenterCommand.selected_Quantity, 15);
    EXPECT_TRUE(fc->lockCategory);
    EXPECT_TRUE(fc->lockSubCategory);
    EXPECT_EQ(fc->scrollBarForItems->Position(), 0);
    EXPECT_EQ(PlayerCommand.selectedTerritoryID, b.properties.ID);
    EXPECT_TRUE(PlayerCommand.selectedItemName1.Str().empty()) << "A's order is dropped";
    EXPECT_EQ(Card(fc, "[VEHICLE PLANTER GREEN SMALL]"), nullptr);
    EXPECT_FALSE(GameState.clockRunning) << "the clock stays as the first opening left it";

    // The rent ploughs B and is booked to B alone; A's cabbage was never paid.
    const TGUIeButton* rentButton = CardButton(fc, "[VEHICLE PLOUGH SMALL]", ctRent);
    ASSERT_NE(rentButton, nullptr);
    const std::int32_t rent = rentButton->ID2;
    ClickCard("[VEHICLE PLOUGH SMALL]", ctRent);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_EQ(GameState.money, money - rent);
    EXPECT_EQ(Paid(kPlantBookings), 0) << "the cabbage was never paid";
    // At the game's fastest speed the closing window has the job done at once.
    ASSERT_EQ(GameState.gameSpeed, kSpeedFastest);
    EXPECT_EQ(b.properties.TerritoryButtonState(), tbsFertilizer) << "B is ploughed";
    EXPECT_EQ(b.properties.TerritoryGrowState(), gs_None);
    EXPECT_EQ(a.properties.sumOfCost, 0);
    EXPECT_FALSE(a.properties.isBusy);
    EXPECT_EQ(a.properties.TerritoryButtonState(), tbsSowing);
}

TEST_F(FarmersCentreOpeners, AFieldsPloughButtonDuringARoadPlacementBringsThePloughs)
{
    TTerritory& field = FieldByTheTownRoad(4, 5);
    Click(HUDButton());
    TGUIpFarmersCenter* fc = Window();
    ASSERT_NE(fc, nullptr);
    ClickCard("[ROAD DIRT]", ctBuy);
    ASSERT_FALSE(fc->ObjectVisible()) << "the window waits hidden while the road is placed";
    ASSERT_EQ(PlayerCommand.itemType, mcRoad);

    // A click on the field lays no road there and shows its panel.
    ShowPanel(field);
    ASSERT_EQ(PlayerCommand.itemType, mcRoad);
    Click(field.button_TerritoryRest);
    ASSERT_EQ(Window(), fc);
    EXPECT_TRUE(fc->ObjectVisible());
    EXPECT_EQ(PlayerCommand.itemType, mcNone) << "the road tool is put away";
    EXPECT_EQ(fc->farmersCenterCommand.command, fccPlough);
    EXPECT_EQ(fc->farmersCenterCommand.selected_MainCategory, mcVehicles);
    EXPECT_EQ(fc->farmersCenterCommand.selected_SubCategory, sbVehicles_Plough);
    EXPECT_TRUE(fc->lockCategory);
    const std::int32_t money = GameState.money;
    ClickCard("[VEHICLE PLOUGH SMALL]", ctBuy);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(GameState.money, money - 3500);
    ASSERT_EQ(PlayersVehicles(), 1);
    EXPECT_EQ(field.properties.TerritoryButtonState(), tbsFertilizer) << "the field is ploughed";
}

// The HUD's button over the window a placement hid finds free shopping on the page it was left.
TEST_F(FarmersCentreOpeners, TheHUDsButtonFindsTheHiddenFreeShoppingWhereItWasLeft)
{
    Click(HUDButton());
    TGUIpFarmersCenter* fc = Window();
    ASSERT_NE(fc, nullptr);
    Click(fc->button_MainCategory[mcPlants - 1]);
    fc->SetObjectVisible(false);
    Click(HUDButton());
    ASSERT_EQ(Window(), fc);
    EXPECT_TRUE(fc->ObjectVisible());
    EXPECT_EQ(fc->farmersCenterCommand.selected_MainCategory, mcPlants);
}

// Bought or sold in free shopping, the vehicle's name narrows no other page.
TEST_F(FarmersCentreOpeners, FreeShoppingKeepsEveryPageFullAfterADeal)
{
    Click(HUDButton());
    TGUIpFarmersCenter* fc = Window();
    ASSERT_NE(fc, nullptr);
    Click(fc->button_MainCategory[mcVehicles - 1]);
    ClickCard("[VEHICLE PLOUGH SMALL]", ctBuy);
    ASSERT_EQ(PlayersVehicles(), 1);
    Click(fc->button_MainCategory[mcPlants - 1]);
    EXPECT_TRUE(fc->items[0]->ObjectVisible()) << "the plants page shows its cards";
    EXPECT_TRUE(ScrollTo(fc, "[PLANT CABBAGE]"));

    Click(fc->button_MainCategory[mcVehicles - 1]);
    ClickCard("[VEHICLE PLOUGH SMALL]", ctSell);
    ASSERT_EQ(PlayersVehicles(), 0);
    Click(fc->button_MainCategory[mcAnimals - 1]);
    EXPECT_TRUE(ScrollTo(fc, "[ANIMAL COW]")) << "the animals page shows its cards";
}

} // namespace
} // namespace quorvane::fixtures

// The player's own clicks on the farmers centre's cards, posted to the headless host: an unlock,
// a road and a garage placed from their cards, a plough bought and sold again; and a picture of
// every category's first page.

#include "game/FarmersCentreFixture.h"
#include "game/HostRunFixture.h"

#include "platform/window/HeadlessHostWindow.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "simulation/UGround.h"
#include "simulation/URoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quorvane::fixtures {
namespace {

class ItemCardsWalk : public FarmersCentreWalkGame {
protected:
    // A left click on the element as the player gives it, delivered by the host.
    void Click(const TGUIObject* element)
    {
        platform::THeadlessHostWindow& host = game->Host();
        ASSERT_TRUE(PostClick(host, element));
        host.RunPasses(3);
    }
    void Yes()
    {
        ASSERT_NE(GUIConfirm, nullptr);
        Click(GUIConfirm->buttons[0]);
        EXPECT_EQ(GUIConfirm, nullptr);
    }
    // A placement drag on the map, through the input handlers the host window calls.
    static void Place(const tMapCoordinate& from, const tMapCoordinate& to)
    {
        GroundAt(from.X + 2, from.Y + 2)->SetScreenCenteredThisObject();
        MoveTo(from.X, from.Y);
        MainFormMouseDown(platform::mbLeft, 0, static_cast<float>(ScreenX(from.X, from.Y)),
                          static_cast<float>(ScreenY(from.X, from.Y)));
        if (to.X != from.X || to.Y != from.Y)
            MoveTo(to.X - 1, to.Y);
        MoveTo(to.X, to.Y);
        MainFormMouseUp(platform::mbLeft, 0, static_cast<float>(ScreenX(to.X, to.Y)),
                        static_cast<float>(ScreenY(to.X, to.Y)));
    }
};

TEST_F(ItemCardsWalk, ThePlayerUnlocksBuysAndSellsOnTheCards)
{
    const std::int32_t stars = GameState.stars;
    Click(HUDButton());
    TGUIpFarmersCenter* fc = Window();
    ASSERT_NE(fc, nullptr);

    // The pictures of every category's first page.
    const char* const kShots[] = {"roads",   "plants",    "fertilizers", "sprays",
                                  "animals", "buildings", "vehicles",    "farm-workers"};
    for (std::int32_t category = mcRoad; category <= mcFarmWorkers; ++category) {
        Click(fc->button_MainCategory[static_cast<std::size_t>(category - 1)]);
        EXPECT_EQ(fc->farmersCenterCommand.selected_MainCategory, category);
        EXPECT_TRUE(game->SaveView(Shot(std::string("item-cards-") + kShots[category - 1] + ".png"), 30, 30, 1.0));
    }

    Click(fc->button_MainCategory[mcRoad - 1]);
    Click(CardButton(fc, "[ROAD TARMAC]", ctUnlock));
    Yes();
    EXPECT_EQ(GameState.stars, stars - 8);
    EXPECT_FALSE(CardButton(fc, "[ROAD TARMAC]", ctUnlock)->ObjectVisible());
    EXPECT_TRUE(CardButton(fc, "[ROAD TARMAC]", ctBuy)->ObjectVisible());

    tMapCoordinate start;
    ASSERT_TRUE(FindRoadPlace(start));
    Click(CardButton(fc, "[ROAD DIRT]", ctBuy));
    EXPECT_FALSE(fc->ObjectVisible());
    Place(start, {start.X + 4, start.Y + 1, -1});
    Yes();
    EXPECT_EQ(GameState.money, 19200);

    Click(HUDButton());
    ASSERT_TRUE(fc->ObjectVisible());
    Click(fc->button_MainCategory[mcVehicles - 1]);
    Click(fc->container_SubCategory->container->GetItem(1));
    Click(CardButton(fc, "[VEHICLE PLOUGH SMALL]", ctBuy));
    Yes();
    EXPECT_EQ(GameState.money, 15700);
    EXPECT_EQ(PlayersVehicles(), 1);
    ASSERT_TRUE(CardButton(fc, "[VEHICLE PLOUGH SMALL]", ctSell)->ButtonEnabled());
    Click(CardButton(fc, "[VEHICLE PLOUGH SMALL]", ctSell));
    Yes();
    EXPECT_EQ(GameState.money, 18500);
    EXPECT_EQ(PlayersVehicles(), 0);
    EXPECT_FALSE(CardButton(fc, "[VEHICLE PLOUGH SMALL]", ctSell)->ButtonEnabled());

    Click(fc->button_MainCategory[mcBuildings - 1]);
    ASSERT_TRUE(ScrollTo(fc, "[BUILDING GARAGE SMALL]"));
    Click(CardButton(fc, "[BUILDING GARAGE SMALL]", ctBuy));
    EXPECT_FALSE(fc->ObjectVisible());
    Place({start.X, start.Y + 2, -1}, {start.X, start.Y + 2, -1});
    Yes();
    EXPECT_EQ(GameState.money, 10500);
    EXPECT_TRUE(fc->ObjectVisible());
}

} // namespace
} // namespace quorvane::fixtures

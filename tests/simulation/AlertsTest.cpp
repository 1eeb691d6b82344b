/*
 * Checks the warning icons shown for fields and pens that lie outside the view. A test sets
 * problem flags on an object, triggers a rebuild through RefreshAlerts, a camera move or a change
 * of fence state, and reads the icons from the container of ScreenWindow. That window and the map
 * view are globals, so the fixture swaps in its own and puts the old ones back. Setting a flag
 * alone changes no icon until the next rebuild.
 */
#include "simulation/UAlerts.h"

#include "gui/UGUIeImage.h"
#include "gui/UGUIeWindow.h"
#include "simulation/UBuildings.h"
#include "simulation/UMap.h"
#include "simulation/UTerritory.h"

#include "BuildingFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quorvane::fixtures {
namespace {

// The building world on a 1100 x 768 screen with the alerts' window.
class Alerts : public BuildingWorld {
protected:
    void SetUp() override
    {
        BuildingWorld::SetUp();
        gui->ScreenWidth = 1100;
        gui->ScreenHeight = 768;
        // Must come before the camera call below, because moving the camera rebuilds the icons
        // inside ScreenWindow.
        savedWindow = std::exchange(ScreenWindow, gui->AddNew<TGUIeWindow>({.frameless = true, .noBackground = true}));
        savedView = {MapScrollX, MapScrollY, MapZoom};
        MapZoom = 1;
        SetCameraPosition(0, 0);
    }
    // Puts the saved globals back before the base class takes its world down, the reverse of
    // SetUp.
    void TearDown() override
    {
        ScreenWindow = savedWindow;
        MapScrollX = std::get<0>(savedView);
        MapScrollY = std::get<1>(savedView);
        MapZoom = std::get<2>(savedView);
        BuildingWorld::TearDown();
    }

    // The icons as (pattern, object id, x, y).
    static std::vector<std::tuple<std::int32_t, std::int32_t, float, float>> Icons()
    {
        std::vector<std::tuple<std::int32_t, std::int32_t, float, float>> icons;
        for (std::int32_t i = 0; i < ScreenWindow->container->Count(); ++i) {
            const TGUIObject* icon = ScreenWindow->container->GetItem(i);
            icons.emplace_back(icon->ID, icon->ID2, icon->X(), icon->Y());
        }
        return icons;
    }

private:
    TGUIeWindow* savedWindow = nullptr;
    std::tuple<std::int32_t, std::int32_t, double> savedView;
};

TEST_F(Alerts, APointOffTheScreenIsHeldInsideItsEdges)
{
    struct tCase {
        std::int32_t x, y;
        std::int32_t heldX, heldY;
        bool outside;
    };
    // On the 1100 by 768 screen a point beyond the left or top is held at 5, one beyond the right
    // at 1072 and one beyond the bottom at 740, each 28 short of the screen size. A point at 0 is
    // still on the screen, so it is left alone and not moved to 5.
    const tCase cases[] = {{-50, 100, 5, 100, true}, {1200, 100, 1072, 100, true}, {100, 900, 100, 740, true},
                           {100, -1, 100, 5, true},  {0, 0, 0, 0, false},          {1072, 740, 1072, 740, false}};
    for (const tCase& c : cases) {
        std::int32_t x = c.x;
        std::int32_t y = c.y;
        EXPECT_EQ(ClampAlertPosition(x, y), c.outside) << c.x << "," << c.y;
        EXPECT_EQ(std::pair(x, y), std::pair(c.heldX, c.heldY)) << c.x << "," << c.y;
    }
}

TEST_F(Alerts, UnreadProblemsOffTheScreenStackAtTheNearestEdge)
{
    TTerritory& field = *TerritoryList->AddNewTerritory({2, 2, 0}, 4, 4, 0, otOwnRented);
    field.properties.isWaterShortage = true;
    field.properties.isFrost = true;
    // Water shortage and frost are unread and should each give an icon; the illness below is
    // already read and should give none.
    field.properties.isWaterShortageRead = field.properties.isFrostRead = false;
    field.properties.isIll = true;
    field.properties.isIllRead = true;
    RefreshAlerts();
    EXPECT_TRUE(Icons().empty()) << "in view";

    // The field now lies to the left of the view, so both icons are held at x = 5 and share one
    // position, with water shortage first.
    SetCameraPosition(2000, 0);
    const auto icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(std::get<0>(icons[0]), 1);
    EXPECT_EQ(std::get<0>(icons[1]), 2);
    EXPECT_EQ(std::get<1>(icons[0]), field.properties.ID);
    EXPECT_EQ(std::get<2>(icons[0]), 5.0f);
    EXPECT_EQ(std::get<2>(icons[1]), std::get<2>(icons[0]));
    EXPECT_EQ(std::get<3>(icons[1]), std::get<3>(icons[0]));
    EXPECT_EQ(ScreenWindow->container->GetItem(0)->HintText, "[ALERT TERRITORY WATER SHORTAGE]");

    // The computer farmer's fields raise none; a read warning drops out at the next rebuild.
    TerritoryList->AddNewTerritory({8, 8, 0}, 4, 4, 0, otAIRented)->properties.isFrost = true;
    // Leaves frost as the field's only unread problem, so the one remaining icon has pattern 2.
    field.properties.isWaterShortageRead = true;
    RefreshAlerts();
    ASSERT_EQ(Icons().size(), 1u);
    EXPECT_EQ(std::get<0>(Icons()[0]), 2);
}

TEST_F(Alerts, ARebuildThatCallsForTheSameIconsKeepsThem)
{
    TTerritory& field = *TerritoryList->AddNewTerritory({2, 2, 0}, 4, 4, 0, otOwnRented);
    field.properties.isFrost = true;
    field.properties.isFrostRead = false;
    SetCameraPosition(2000, 0);
    ASSERT_EQ(Icons().size(), 1u);
    // A mark on the icon shown tells it from one made again.
    ScreenWindow->container->GetItem(0)->ID3 = 77;

    // A scroll along the edge the icon is held at leaves it where it stands.
    SetCameraPosition(2100, 0);
    ASSERT_EQ(Icons().size(), 1u);
    EXPECT_EQ(ScreenWindow->container->GetItem(0)->ID3, 77);

    // A new problem, a move along the other axis: the icons are made as a fresh rebuild makes them.
    const auto before = Icons();
    field.properties.isWaterShortage = true;
    field.properties.isWaterShortageRead = false;
    RefreshAlerts();
    ASSERT_EQ(Icons().size(), 2u);
    EXPECT_EQ(std::get<0>(Icons()[0]), 1);
    EXPECT_EQ(std::get<0>(Icons()[1]), 2);
    // The camera has not moved vertically since the first list was taken, so the added icon stands
    // at the same height.
    EXPECT_EQ(std::get<3>(Icons()[1]), std::get<3>(before[0]));
    // Scrolling down by 200 changes the height at which the field's icons stand, so the old ones
    // no longer match and are made again.
    SetCameraPosition(2100, 200);
    ASSERT_EQ(Icons().size(), 2u);
    EXPECT_NE(std::get<3>(Icons()[0]), std::get<3>(before[0]));
    EXPECT_EQ(ScreenWindow->container->GetItem(1)->HintText, "[ALERT TERRITORY FROST]");
}

TEST_F(Alerts, AFenceThatBreaksRaisesItsAlertAtOnce)
{
    TBuilding& pen = *PlaceAt("PEN", 10, 10);
    SetCameraPosition(3000, 3000);
    EXPECT_TRUE(Icons().empty());
    // No RefreshAlerts follows: the change of state must rebuild the icons by itself.
    pen.SetFenceState(2);
    ASSERT_EQ(Icons().size(), 1u);
    EXPECT_EQ(std::get<0>(Icons()[0]), 7);
    EXPECT_EQ(std::get<1>(Icons()[0]), pen.buildingProperties.ID);
    // Written straight into the data, which rebuilds nothing, so the explicit refresh is needed
    // for the icon to go.
    pen.buildingProperties.animalProperties.fenceStateRead = true;
    RefreshAlerts();
    EXPECT_TRUE(Icons().empty());
}

TEST_F(Alerts, APressedIconCentresTheViewAndIsRebuiltAway)
{
    TTerritory& field = *TerritoryList->AddNewTerritory({10, 20, 0}, 5, 4, 0, otOwnRented);
    field.properties.isHarvestable = true;
    field.properties.isHarvestableRead = false;
    SetCameraPosition(3000, 0);
    ASSERT_EQ(Icons().size(), 1u);
    TGUIObject* icon = ScreenWindow->container->GetItem(0);
    {
        TGUI::TEventScope scope(*gui);
        // The handler moves the camera, and the rebuild this causes removes the very icon whose
        // handler is running. It is called inside an event scope, and icon must not be used after
        // it returns.
        icon->FMouseDownEvent(icon, 0, 0, platform::mbLeft, 0);
    }
    EXPECT_TRUE(Icons().empty()) << "the field is in view now";
    // The view started at 3000, to the right of the field, so centring on it has to lower the
    // scroll position.
    EXPECT_LT(MapScrollX, 3000);
}

} // namespace
} // namespace quorvane::fixtures

// The territory window in the real program on the headless host, by input through the host: a
// new campaign through the menu, the HUD's land button, a rectangle dragged out beside a town
// road and rented, the rent booked at the next noon, and the rent ended from the field. The
// window over a rectangle reaching into the town is kept as a picture in the build folder.

#include "core/DefinitionRecords.h"
#include "core/UGameVariables.h"
#include "game/HostRunFixture.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeWindow.h"
#include "platform/window/HeadlessHostWindow.h"
#include "shell/HeadlessGame.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpRentBuySellTerritory.h"
#include "simulation/TerritoryDeals.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"
#include "simulation/UTerritory.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using TerritoryWindowEndToEnd = fixtures::ProgramStateTest;

using fixtures::ClickAt;
using fixtures::MenuButton;
using fixtures::NextButton;
using fixtures::PlayFor;
using fixtures::Screenshot;

constexpr platform::TVirtualKey kRightArrow = 39;

struct tScreenPoint {
    int32_t x = 0, y = 0;
};
tScreenPoint CellOnScreen(int32_t x, int32_t y)
{
    return {static_cast<int32_t>((MapToScreenX(x, y) + 32 - MapScrollX) * MapZoom),
            static_cast<int32_t>((MapToScreenY(x, y) + 16 - MapScrollY) * MapZoom)};
}

// A click on the field pins its panel; one on the panel's Rent/sell button opens the sell window.
void PressRentSellOnTheFieldPanel(platform::THeadlessHostWindow& host, TTerritory& field)
{
    const tTerritoryProperties& p = field.properties;
    const tScreenPoint at =
        CellOnScreen(p.territoryPos.X + p.territoryWidth / 2, p.territoryPos.Y + p.territoryHeight / 2);
    host.PostMouseMove(at.x, at.y);
    host.PostMouseDown(platform::mbLeft, at.x, at.y);
    PlayFor(host, 2);
    host.PostMouseUp(platform::mbLeft, at.x, at.y);
    PlayFor(host, 10);
    ASSERT_NE(field.buttonTerritorySell, nullptr);
    ASSERT_TRUE(field.buttonTerritorySell->ObjectVisible()) << "the field's panel does not show";
    // The border runs round the field under the mouse, a piece on every edge cell.
    ASSERT_NE(TerritoryList->TerritoryBorderGUI, nullptr);
    EXPECT_EQ(TerritoryList->TerritoryBorderGUI->container->Count(), 2 * (p.territoryWidth + p.territoryHeight) - 4);
    ClickAt(host, field.buttonTerritorySell);
}

// On the screen, off the HUD's bars, column and log, the day's dial and the window.
bool InTheClear(tScreenPoint p)
{
    struct tBox {
        int32_t x0, y0, x1, y1;
    };
    static constexpr tBox kTaken[] = {
        {0, 0, 1000, 135}, {0, 0, 150, 768}, {200, 580, 900, 768}, {960, 0, 1100, 50}, {150, 130, 530, 410}};
    if (p.x < 10 || p.y < 10 || p.x > 1090 || p.y > 758)
        return false;
    for (const tBox& b : kTaken)
        if (p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1)
            return false;
    return true;
}

struct tArea {
    int32_t x = 0, y = 0, w = 0, h = 0;
};
bool CornersInTheClear(const tArea& a)
{
    return InTheClear(CellOnScreen(a.x, a.y)) && InTheClear(CellOnScreen(a.x + a.w - 1, a.y + a.h - 1));
}

// The first area of the size in view that passes the test.
std::optional<tArea> AreaInView(int32_t w, int32_t h, const std::function<bool(const tArea&)>& test)
{
    for (int32_t y = 1; y + h < MissionData->MapSizeY; ++y)
        for (int32_t x = 1; x + w < MissionData->MapSizeX; ++x) {
            const tArea a{x, y, w, h};
            if (CornersInTheClear(a) && test(a))
                return a;
        }
    return std::nullopt;
}

// A left drag on the map from the area's top-left cell to its bottom-right one.
void Drag(platform::THeadlessHostWindow& host, const tArea& a)
{
    const tScreenPoint from = CellOnScreen(a.x, a.y), to = CellOnScreen(a.x + a.w - 1, a.y + a.h - 1);
    host.PostMouseMove(from.x, from.y);
    host.PostMouseDown(platform::mbLeft, from.x, from.y);
    PlayFor(host, 60);
    host.PostMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    host.PostMouseMove(to.x, to.y);
    host.PostMouseUp(platform::mbLeft, to.x, to.y);
    PlayFor(host, 60);
}

TEST_F(TerritoryWindowEndToEnd, RentAFieldBesideATownRoadAndGiveItBack)
{
    THeadlessGame game;
    std::string error;
    if (!fixtures::StartOnTheMenu(game, error))
        GTEST_SKIP() << error;
    platform::THeadlessHostWindow& host = game.Host();

    GameSettings.confirmWindows = true;
    ASSERT_TRUE(fixtures::StartCampaignFromTheMenu(host)) << "the game did not start";
    const bool clock = GameState.clockRunning;

    auto* column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    ASSERT_NE(column, nullptr);
    ClickAt(host, column->GUILeftButtonsRentBuySellTerritory);
    TGUIpRentBuySellTerritory* window = OpenTerritoryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->buyWindowsActivated);
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_TRUE(MissionData->showOwnedTerritory);

    // A rectangle reaching into the town: the window says why it cannot be taken.
    const std::optional<tArea> intoTown = AreaInView(12, 8, [](const tArea& a) {
        int32_t taken = 0;
        for (int32_t x = a.x; x < a.x + a.w; ++x)
            for (int32_t y = a.y; y < a.y + a.h; ++y)
                taken += IsFreeToBuildAt(x, y, false) ? 0 : 1;
        return taken >= a.w * a.h / 4 && taken <= a.w * a.h * 3 / 4;
    });
    ASSERT_TRUE(intoTown);
    Drag(host, *intoTown);
    EXPECT_TRUE(TerritoryDragValid);
    EXPECT_EQ(window->territorySizeX, 12);
    EXPECT_EQ(window->enableBuyRent & kAreaNotFree, kAreaNotFree);
    EXPECT_FALSE(window->button_Rent->ButtonEnabled());
    host.PostMouseMove(1095, 700);
    PlayFor(host, 200);
    Screenshot("territory-window.png");

    // 10 x 5 beside a road, the view scrolled right with the arrow key until one is in sight.
    const auto takeable = [](const tArea& a) { return TerritoryAreaTakeable({a.x, a.y, -1}, a.w, a.h); };
    std::optional<tArea> field = AreaInView(10, 5, takeable);
    for (int i = 0; i < 20 && !field; ++i) {
        host.PostKeyDown(kRightArrow);
        host.PostKeyUp(kRightArrow);
        PlayFor(host, 60);
        field = AreaInView(10, 5, takeable);
    }
    ASSERT_TRUE(field);
    Drag(host, *field);
    EXPECT_EQ(window->territoryPos, (tMapCoordinate{field->x, field->y, -1}));
    EXPECT_EQ(window->territorySizeX, 10);
    EXPECT_EQ(window->territorySizeY, 5);
    EXPECT_EQ(window->enableBuyRent, 0);
    ASSERT_TRUE(window->button_Rent->ButtonEnabled());
    const int32_t rent = window->rentPrice;
    const int32_t money = GameState.money;
    const int32_t fields = TerritoryList->Count();
    ClickAt(host, window->button_Rent);
    ASSERT_NE(GUIConfirm, nullptr);
    ClickAt(host, GUIConfirm->buttons[0]);
    EXPECT_EQ(GUIConfirm, nullptr);
    EXPECT_EQ(GUIRentBuySellTerritory, nullptr);
    ASSERT_EQ(TerritoryList->Count(), fields + 1);
    TTerritory& rented = *TerritoryList->GetGround(fields);
    const int32_t id = rented.properties.ID;
    EXPECT_EQ(rented.properties.territoryOwner(), otOwnRented);
    EXPECT_EQ(rented.properties.price, rent);
    EXPECT_EQ(GameState.money, money);
    EXPECT_EQ(GameState.clockRunning, clock);
    EXPECT_FALSE(MissionData->showOwnedTerritory) << "the owned-land tint goes with the window";
    EXPECT_FALSE(MissionData->showAnimatedLayerWithAlpha);
    EXPECT_FALSE(column->GUILeftButtonsRentBuySellTerritory->Down());
    ASSERT_FALSE(LogMessages.empty());
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), TranslatedName("[LOG TEXT TERRITORY RENT]"));
    EXPECT_EQ(LogMessages.back().assignedObjectType, otTerritory);
    EXPECT_EQ(LogMessages.back().assignedObjectID, id);

    // At the next noon the rent is booked.
    GameState.clockRunning = true;
    const long double rentBooked = Statistics->GetFromExpenseList(5, 0);
    ASSERT_TRUE(game.RunDay());
    EXPECT_EQ(Statistics->GetFromExpenseList(5, 0), rentBooked + rent);

    // The field's panel, Rent/sell, End rent, Yes: the field is gone.
    PlayFor(host, 60);
    // The computer farmer may have taken land meanwhile; the field is found by its ID.
    ASSERT_EQ(TerritoryList->GetItemByID(id), &rented);
    PressRentSellOnTheFieldPanel(host, rented);
    window = OpenTerritoryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->buyWindowsActivated);
    PlayFor(host, 60);
    Screenshot("territory-sell-window.png");
    ClickAt(host, window->button_Rent);
    ASSERT_NE(GUIConfirm, nullptr);
    ClickAt(host, GUIConfirm->buttons[0]);
    EXPECT_EQ(GUIRentBuySellTerritory, nullptr);
    EXPECT_EQ(TerritoryList->GetItemByID(id), nullptr);
    EXPECT_EQ(GroundAt(field->x, field->y)->properties.assignedToTerritory, -1);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), TranslatedName("[LOG TEXT TERRITORY RENT TERMINATE]"));
}

// The buy window over the rectangles with the most reasons, in the game's font: a 2 x 120 strip
// on taken ground without a road (caption, free ground, road, smallest, largest) and a 15 x 14
// one there that the money does not reach (caption, free ground, road, largest, money). Every
// reason shows, each line inside the hint's box and the panel's frame.
TEST_F(TerritoryWindowEndToEnd, EveryReasonOfTheRectangleShowsInsideThePanel)
{
    fixtures::LinkBuiltPack();
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(game.Start(tHeadlessGameSetup{}, error)) << error;
    MissionData->CreateGUIRentBuySellTerritory(true, -1);
    TGUIpRentBuySellTerritory* window = OpenTerritoryWindow();
    ASSERT_NE(window, nullptr);
    const TGUIObject* panel = window->container->GetItem(0);
    ASSERT_NE(panel, nullptr);
    const struct {
        int32_t w, h, money;
        const char* last;
    } cases[] = {{2, 120, 1000000, "[HINT MAXIMUM TERRITORY]"},
                 {15, 14, 0, "[GUI TERRITORY YOU DON'T HAVE ENOUGH MONEY TO BUY]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        GameState.money = c.money;
        window->territoryPos = {30, 30, -1};
        window->territorySizeX = c.w;
        window->territorySizeY = c.h;
        window->enableBuyRent = kAreaNotFree | kAreaWithoutRoad;
        window->RefreshData();
        const TGUIeFragmentedLabel& hint = *window->label_hint;
        EXPECT_EQ(hint.printedLines, 5);
        EXPECT_EQ(hint.printedLines, hint.sumOfLines) << hint.OutText();
        ASSERT_GT(hint.container->Count(), 0);
        const auto* last = dynamic_cast<const TGUIeLabel*>(hint.container->GetItem(hint.container->Count() - 1));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->OutText(), TranslatedName(c.last)) << "the last reason is printed";
        for (int32_t i = 0; i < hint.container->Count(); ++i) {
            const TGUIObject& line = *hint.container->GetItem(i);
            EXPECT_GE(line.X(), panel->X() + 12);
            EXPECT_LE(line.X() + float(line.Width()), panel->X() + float(panel->Width()) - 14);
            EXPECT_GE(line.Y(), panel->Y() + 170) << "below the buttons' wells";
            EXPECT_LE(line.Y() + float(line.Height()), panel->Y() + float(panel->Height()) - 12)
                << "line " << i << " on or past the frame";
        }
    }
}

} // namespace
} // namespace quorvane

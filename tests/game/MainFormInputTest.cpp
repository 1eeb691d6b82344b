/*
 * Drives the main form's key, mouse and wheel handlers directly and checks what they leave behind
 * in the program's global state: scroll position, zoom, speed, drag cells, panel flags and open
 * windows. An event goes to the GUI root first or to the map behind it, and many tests pin down
 * which of the two gets it. Placement tests follow press, move, release, then compare the purchase
 * requests the fixture records in calls and the notices it records in windows. Several flags
 * outlive a single event, so tests reset them by hand where a stale value would hide a failure.
 */
#include "game/InputFixture.h"

#include "core/UBuildings.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeMessageBox.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMission.h"
#include "simulation/URoad.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorvane::fixtures {
namespace {

using namespace platform;

class MainFormInput : public InputWorld {};

TEST_F(MainFormInput, KeysScrollByAHundredPixelsOfTheZoomedView)
{
    // The expected shift is 100 divided by the zoom, cut to a whole number: 100 / 0.75 gives 133,
    // and 100 / 0.5 gives 200.
    struct TCase {
        TVirtualKey key;
        double zoom;
        int32_t dx, dy;
    };
    const TCase cases[] = {
        {VK_A, 0.75, -133, 0},
        {VK_A, 0.5, -200, 0},
        {VK_LEFT, 1.0, -100, 0},
        {VK_D, 0.75, 133, 0},
        {VK_RIGHT, 1.0, 100, 0},
        {VK_W, 0.5, 0, -200},
        {VK_UP, 1.0, 0, -100},
        {VK_S, 0.75, 0, 133},
        {VK_DOWN, 1.0, 0, 100},
        // The numeric pad and the function keys never scroll.
        {VK_NUMPAD1, 1.0, 0, 0},
        {VK_F8, 1.0, 0, 0},
        {VK_NUMPAD4, 1.0, 0, 0},
        {VK_F4, 1.0, 0, 0},
        {VK_NUMPAD8, 1.0, 0, 0},
        {VK_F2, 1.0, 0, 0},
    };
    for (const TCase& c : cases) {
        MapZoom = c.zoom;
        // Starting each case from the same place keeps the shifts from adding up.
        SetCameraPosition(500, 600);
        MainFormKeyDown(c.key, 0);
        EXPECT_EQ(MapScrollX - 500, c.dx) << c.key;
        EXPECT_EQ(MapScrollY - 600, c.dy) << c.key;
    }
}

TEST_F(MainFormInput, WithoutAGameStateNoKeyReachesAnythingNorDoesTheWheel)
{
    GameState.gameSpeed = kSpeedNormal;
    GameState.clockRunning = true;
    // The local owns the mission while the handlers run with a null MissionData, and hands it back
    // before the checks.
    std::unique_ptr<TMissionData> mission = std::exchange(MissionData, nullptr);
    SetCameraPosition(500, 600);
    MapZoom = 1.0;
    // With a mission these keys would scroll, stop the clock and open the menu, so each has a
    // visible effect to miss.
    for (const TVirtualKey key : {VK_A, VK_1, VK_ESCAPE})
        MainFormKeyDown(key, 0);
    MainFormKeyDown(0, 0, u'a');
    bool handled = false;
    MainFormMouseWheel(0, -120, 0, 0, handled);
    MissionData = std::move(mission);
    EXPECT_TRUE(screen->Root->KeyPressList.empty());
    EXPECT_TRUE(screen->Root->KeyPressed.processed);
    EXPECT_EQ(MapScrollX, 500);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_FALSE(handled);
    EXPECT_EQ(MapZoom, 1.0);
}

TEST_F(MainFormInput, KeysOneToFourPressTheSpeedButtonsAndEscOpensTheMenu)
{
    GameState.gameSpeed = kSpeedNormal;
    GameState.clockRunning = true;
    std::vector<std::pair<int, bool>> speeds;
    // The clock stops at the first press and stays stopped while the later keys change only the
    // speed. Keys 5 and numpad 1 come after 2, so their pairs must repeat its result.
    for (const TVirtualKey key : {VK_1, VK_3, VK_4, VK_2, VK_5, VK_NUMPAD1}) {
        MainFormKeyDown(key, 0);
        speeds.emplace_back(GameState.gameSpeed, GameState.clockRunning);
    }
    EXPECT_EQ(speeds, (std::vector<std::pair<int, bool>>{
                          {1, false}, {10, false}, {20, false}, {1, false}, {1, false}, {1, false}}));
    MainFormKeyDown(VK_ESCAPE, 0);
    EXPECT_NE(dynamic_cast<TGUIpMainMenu*>(GUIMainMenu), nullptr) << "the main menu opens";
    // The pointer is cleared together with the window, so nothing later reaches a removed menu.
    screen->Root->Remove(GUIMainMenu);
    GUIMainMenu = nullptr;
    // The key reached the root first, and typed text goes to its key press.
    EXPECT_FALSE(screen->Root->KeyPressList.empty());
    // Typed text arrives with key code 0 and the character as the third argument.
    MainFormKeyDown(0, 0, u'x');
    EXPECT_EQ(screen->Root->KeyPressed.Key, u'x');
}

TEST_F(MainFormInput, EscOverTheMenuOfARunningGameClosesItUnlessTheMenuAsks)
{
    TGUIObject* menu = GUIRoot->AddNew<TGUIeWindow>({});
    MissionData->SetGameMainArea(gmaMainMenu);
    // GUIMainMenu reads this slot, so a plain window put here counts as the open menu.
    MissionWindows[mwMainMenu] = menu;
    GameExists = false;
    MainFormKeyDown(VK_ESCAPE, 0);
    EXPECT_EQ(GUIMainMenu, menu) << "no game to go back to";
    GameExists = true;
    TGUIeMessageBox question({.skin = 8,
                              .iconPattern = 1,
                              .iconImage = Image("gui_64x64"),
                              .buttonImage = Image("gui_buttons_48x32"),
                              .patternButtonDown = 4,
                              .text = "Quit?",
                              .backgroundImageIdx = 1});
    // The box is a local, so the global pointer to it is cleared right after the press. That also
    // lets the next Esc reach the menu.
    GUIMenuMessageBox = &question;
    MainFormKeyDown(VK_ESCAPE, 0);
    GUIMenuMessageBox = nullptr;
    EXPECT_EQ(GUIMainMenu, menu) << "the question stays";
    MainFormKeyDown(VK_ESCAPE, 0);
    EXPECT_EQ(GUIMainMenu, nullptr);
    EXPECT_EQ(MissionData->GameMainArea(), gmaMission);
}

TEST_F(MainFormInput, TheWheelZoomsOnceUnlessHandled)
{
    MapZoom = 1.0;
    bool handled = false;
    MainFormMouseWheel(0, -120, 0, 0, handled);
    EXPECT_TRUE(handled);
    EXPECT_LT(MapZoom, 1.0);
    const double out = MapZoom;
    // handled is still true from the first call, so this turn must leave the zoom alone. It is
    // reset before the turn back, which lands on exactly 1.0.
    MainFormMouseWheel(0, -120, 0, 0, handled);
    EXPECT_EQ(MapZoom, out);
    handled = false;
    MainFormMouseWheel(0, 120, 0, 0, handled);
    EXPECT_EQ(MapZoom, 1.0);
}

TEST_F(MainFormInput, TheWheelOverAWindowStaysWithItAndMovesItsScrollBar)
{
    screen->AddImage("scrollbar_buttons_26x26", 26, 26, 26, 26, 8);
    screen->AddImage("scrollbar_pos_26x10", 26, 10, 26, 10, 2);
    TPanelWindow* bank = Open(mwBank);
    auto* bar = bank->container->AddNew<TGUIeScrollBar>({.x = 600,
                                                         .y = 150,
                                                         .width = 26,
                                                         .height = 200,
                                                         .up = {Image("scrollbar_buttons_26x26"), 0},
                                                         .down = {Image("scrollbar_buttons_26x26"), 4},
                                                         .positioner = {Image("scrollbar_pos_26x10"), 0}});
    bar->SetMaxValue(20);
    bar->SetShowedItemsCount(5);
    bar->SetPosition(0);
    // A hidden bar of the window never takes the turn.
    auto* hidden = bank->container->AddNew<TGUIeScrollBar>({.x = 300, .y = 150, .width = 26, .height = 200});
    hidden->SetObjectVisible(false);
    // Any change of this bar's position fails the test from inside its own callback.
    hidden->SetOnPositionChange([](TGUIObject*, int32_t, tValueDirection) { ADD_FAILURE() << "hidden bar"; });
    MapZoom = 1.0;
    // Each turn starts unhandled and must come back handled, even where no bar moves.
    const auto wheel = [](int32_t delta, int32_t x, int32_t y) {
        bool handled = false;
        MainFormMouseWheel(0, delta, x, y, handled);
        EXPECT_TRUE(handled);
    };

    // One notch is 120, so -240 moves the bar from 0 to 2. The next turn of 120 takes it to 1, and
    // 1200, ten notches back, is held at 0.
    wheel(-240, 300, 250); // over the window's body, beside its bar's rows
    EXPECT_EQ(bar->Position(), 2) << "a notch is a button's step";
    wheel(120, 612, 160); // on the bar
    EXPECT_EQ(bar->Position(), 1);
    wheel(1200, 300, 250);
    EXPECT_EQ(bar->Position(), 0) << "held at the start";
    wheel(-120, 300, 420); // over the window, below the bar's rows
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(MapZoom, 1.0) << "the map behind the window never zooms";

    wheel(-120, 1000, 700); // beside the window
    EXPECT_LT(MapZoom, 1.0);
    EXPECT_EQ(bar->Position(), 0);
}

// A press that opens a panel sets PanelJustOpened; the first move afterwards trades that flag for
// PanelPinned. A press on bare ground clears both, and hovering alone sets neither.
TEST_F(MainFormInput, APressOpensTheClickedTerritoryOrBuildingAndPinsItsPanel)
{
    Field(5, 5, 3, 3);
    TBuilding* silo = PlaceAt("SILO", 20, 20);
    ASSERT_NE(silo, nullptr);
    PressAt(6, 6);
    ReleaseAt(6, 6);
    EXPECT_TRUE(PanelJustOpened);
    MoveTo(7, 7);
    EXPECT_TRUE(PanelPinned);
    EXPECT_FALSE(PanelJustOpened);
    // The silo is placed at 20, 20 but also covers this cell, so the press finds it.
    PressAt(19, 19);
    ReleaseAt(19, 19);
    EXPECT_TRUE(PanelJustOpened) << "the silo opens its panel";
    // The first move after the press pins the panel, which stays pinned while the mouse moves
    // on; a press on bare ground lets it go.
    MoveTo(12, 12);
    EXPECT_TRUE(PanelPinned);
    EXPECT_FALSE(PanelJustOpened);
    MoveTo(13, 13);
    EXPECT_TRUE(PanelPinned);
    PressAt(12, 12);
    ReleaseAt(12, 12);
    EXPECT_FALSE(PanelPinned);
    EXPECT_FALSE(PanelJustOpened);
    MoveTo(6, 7);
    EXPECT_FALSE(PanelPinned) << "hovering the field pins nothing";
}

TEST_F(MainFormInput, APressOnTheHUDOpensNoPanelAndStartsNoDrag)
{
    screen->AddImage("gui_panel_Log", 675, 160, 675, 160, 1);
    CreateGUIMission();
    GUIMission->ShowAll();
    Field(5, 5, 3, 3);
    MainFormMouseMove(300, 650);
    // Set by hand after the move, so a drag started by the press below would show up as a changed
    // cell.
    DragStartCell = kNoCell;
    MainFormMouseDown(mbLeft, 0, 300, 650);
    EXPECT_TRUE(screen->Root->Clicked);
    EXPECT_EQ(DragStartCell, kNoCell);
    EXPECT_TRUE(calls.empty());
    MainFormMouseMove(320, 660);
    EXPECT_EQ(DragCurrentCell, kNoCell);
    MainFormMouseUp(mbLeft, 0, 320, 660);
    ReleaseGUIMission();
}

TEST_F(MainFormInput, APressDuringAPressIsIgnored)
{
    // Raising the flag by hand imitates a press still being handled. The next press must then be
    // dropped whole, with no button state and no drag start.
    screen->Root->SingleClickHandle = true;
    PressAt(10, 10);
    EXPECT_FALSE(screen->Root->MouseButtonLeftPressed);
    EXPECT_NE(DragStartCell, (tMapCoordinate{10, 10, -1}));
    screen->Root->SingleClickHandle = false;
    // With the flag down again, a double press starts the drag like a single one but raises
    // DoubleClickHandle instead of SingleClickHandle.
    PressAt(10, 10, mbLeft, ssDouble);
    EXPECT_TRUE(screen->Root->DoubleClickHandle);
    EXPECT_EQ(DragStartCell, (tMapCoordinate{10, 10, -1}));
    EXPECT_FALSE(screen->Root->SingleClickHandle);
}

TEST_F(MainFormInput, CtrlWithTheLeftButtonScrollsAndStillSelects)
{
    // The root records Ctrl with the left button as a right press, which drives scrolling, while
    // the map still takes the cell as a left press would.
    PressAt(10, 10, mbLeft, ssCtrl);
    EXPECT_FALSE(screen->Root->MouseButtonLeftPressed);
    EXPECT_TRUE(screen->Root->MouseButtonRightPressed);
    EXPECT_EQ(RightDragLast.x, MouseX);
    EXPECT_EQ(DragStartCell, (tMapCoordinate{10, 10, -1}));
    // The held button is not the left one, so the drag's cell stays.
    MoveTo(12, 12);
    EXPECT_EQ(DragCurrentCell, kNoCell);
}

// The road is two cells wide and priced by length: X 10 to 14 over Y 10 and 11 is ten cells but
// costs 5 * price. The roads at X 9 give it the connection it needs.
TEST_F(MainFormInput, ADraggedRoadAsksToBeBoughtByItsLength)
{
    Road(9, 10);
    Road(9, 11);
    Placing(mcRoad, "[ROAD DIRT]");
    PressAt(10, 10);
    MoveTo(14, 11);
    ReleaseAt(14, 11);
    const int32_t price = GetRoadValue("[ROAD DIRT]", 1);
    ASSERT_GT(price, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{fmt::format("confirm {} {} [ROAD DIRT]", int(mcRoad), 5 * price)}));
    EXPECT_FALSE(screen->Root->MouseButtonLeftPressed);

    // A click below the road is a segment of two along Y.
    calls.clear();
    Road(10, 13);
    Road(11, 13);
    // Press and release fall on the same cell, yet the command is widened to X 10 and 11 and costs
    // 2 * price.
    PressAt(10, 14);
    MoveTo(10, 14);
    ReleaseAt(10, 14);
    EXPECT_EQ(PlayerCommand.fromPos, (tMapCoordinate{10, 14, -1}));
    EXPECT_EQ(PlayerCommand.toPos, (tMapCoordinate{11, 14, -1}));
    EXPECT_EQ(calls, (std::vector<std::string>{fmt::format("confirm {} {} [ROAD DIRT]", int(mcRoad), 2 * price)}));
}

TEST_F(MainFormInput, AnUnconnectedRoadSaysSoAndAConnectedOneOverTakenCellsSaysNothing)
{
    Placing(mcRoad, "[ROAD DIRT]");
    PressAt(10, 10);
    MoveTo(14, 11);
    ReleaseAt(14, 11);
    EXPECT_EQ(windows, (std::vector<std::string>{"[ROAD END MUST BE CONNECTED TO ANOTHER ROAD]"}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(MissionData->leaveGameInPause);
    FreeTextWindowOK();

    windows.clear();
    Road(9, 10);
    Road(9, 11);
    // This cell lies inside the dragged area of X 10 to 14 and Y 10 to 11, so the road is
    // connected but blocked. Neither a notice nor a purchase request follows.
    GroundAt(12, 11)->properties.assignedToBuilding = 3;
    PressAt(10, 10);
    MoveTo(14, 11);
    ReleaseAt(14, 11);
    EXPECT_TRUE(windows.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(MainFormInput, ARoadIsNeverBoughtTwiceByAPressWithoutAMove)
{
    Road(9, 10);
    Road(9, 11);
    Placing(mcRoad, "[ROAD DIRT]");
    PressAt(10, 10);
    MoveTo(14, 11);
    ReleaseAt(14, 11);
    ASSERT_EQ(calls.size(), 1u);
    // The road was built: the command still places roads, the flags of the last drag are set.
    ASSERT_EQ(PlayerCommand.itemType, mcRoad);
    // RoadPlacementOk still holds the result of the finished drag, and this check makes sure the
    // press below really meets that stale value.
    ASSERT_TRUE(RoadPlacementOk);
    // The handler is called directly so that no move comes before the press to renew the placement
    // flags. The release must not reuse the old ones for a second request.
    MainFormMouseDown(mbLeft, 0, ScreenX(14, 11), ScreenY(14, 11));
    ReleaseAt(14, 11);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(windows.empty());
    EXPECT_FALSE(RoadToolActive);
}

TEST_F(MainFormInput, AReleaseOverTheGUIAfterAMapPressEndsTheMapTool)
{
    int buttonReleases = 0;
    // The button starts 5 pixels left of and above the point for cell 14, 11, so a release there
    // lands on it.
    auto* button = screen->Root->AddNew<TGUIeButton>(
        {.x = ScreenX(14, 11) - 5, .y = ScreenY(14, 11) - 5, .image = Image("gui_buttons_48x32")});
    button->FMouseDownEvent = [](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) {};
    button->FMouseUpEvent = [&](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) { ++buttonReleases; };
    Placing(mcBuildings, "[BUILDING SILO]");
    Road(12, 9);
    PressAt(8, 9);
    MoveTo(14, 11);
    MoveTo(8, 9);
    // The pointer has crossed the button's cell and returned, and the placement state is 1 before
    // the release. The release then asks for the silo although it happens over the button, which
    // must not get it.
    ASSERT_EQ(BuildingPlacementState, 1);
    ReleaseAt(14, 11);
    EXPECT_EQ(calls, (std::vector<std::string>{fmt::format("confirm {} {} [BUILDING SILO]", int(mcBuildings),
                                                           GetBuildingDataValue("[BUILDING SILO]", 1))}));
    EXPECT_EQ(buttonReleases, 0);
    // Its own press and release reach the button, and no map step runs.
    calls.clear();
    PressAt(14, 11);
    ReleaseAt(14, 11);
    EXPECT_EQ(buttonReleases, 1);
    EXPECT_TRUE(calls.empty());
}

} // namespace
} // namespace quorvane::fixtures

// The tutorial from a first start to its end in the real program on the headless host, by input
// posted to the host at what each step's text asks for: New game on the menu (the tutorial
// chosen for a first start), a field rented beside a road and worked to its harvest, the harvest
// sold, a pen stocked, a workshop set, a contract fulfilled, a loan, the forecast and the jump to
// the monthly summary, to the main menu with the tutorial marked done. The vehicles, the crop and
// the herd are waited for at the fastest speed. Step 54's arrow into the market is kept as a
// picture in the build folder.

#include "core/DefinitionRecords.h"
#include "core/UGameVariables.h"
#include "core/rtl/FileUtils.h"
#include "game/HostRunFixture.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeScrollBar.h"
#include "gui/UGUIeWindow.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpBank.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpContracts.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpFarmersCenterItem.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMarket.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpMonthlySummary.h"
#include "screens/UGUIpProduction.h"
#include "screens/UGUIpRentBuySellTerritory.h"
#include "screens/UGUIpStatisticsAchievements.h"
#include "screens/UGUIpTutorial.h"
#include "screens/UGUIpWeatherForecast.h"
#include "shell/HeadlessGame.h"
#include "shell/MapMouseTools.h"
#include "shell/UMain.h"
#include "simulation/TerritoryDeals.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/ULoadSave.h"
#include "simulation/MapPanels.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {
namespace {

using fixtures::MenuButton;
using fixtures::NextButton;
using fixtures::PlayFor;

constexpr platform::TVirtualKey kRightArrow = 39;
constexpr platform::TVirtualKey kDownArrow = 40;
// In a job's list of cards: the first vehicle that can be rented.
const std::string kVehicle = "vehicle";

struct tScreenPoint {
    std::int32_t x = 0, y = 0;
};
tScreenPoint CellOnScreen(std::int32_t x, std::int32_t y)
{
    return {static_cast<std::int32_t>((MapToScreenX(x, y) + 32 - MapScrollX) * MapZoom),
            static_cast<std::int32_t>((MapToScreenY(x, y) + 16 - MapScrollY) * MapZoom)};
}

bool Covers(const TGUIObject& item, std::int32_t x, std::int32_t y, std::int32_t margin = 4)
{
    return x >= item.X() - margin && x <= item.X() + item.Width() + margin && y >= item.Y() - margin &&
           y <= item.Y() + item.Height() + margin;
}

// The point lies on the screen and under no window, bar or panel of the GUI.
bool OnTheOpenMap(tScreenPoint p)
{
    if (p.x < 10 || p.y < 10 || p.x > GUIRoot->ScreenWidth - 10 || p.y > GUIRoot->ScreenHeight - 10)
        return false;
    for (std::int32_t i = 0; i < GUIRoot->Count(); ++i) {
        const TGUIObject* item = GUIRoot->GetItem(i);
        // The panels on the map stand over their own field or building.
        if (!item->ObjectVisible() || item->Z() <= kSelectedMapPanelZ)
            continue;
        // The HUD is a frame of the screen's size holding its bars, column and log.
        if (item == GUIMission->baseGUI) {
            for (std::int32_t k = 0; k < GUIMission->baseGUI->container->Count(); ++k) {
                const TGUIObject* part = GUIMission->baseGUI->container->GetItem(k);
                if (part->ObjectVisible() && Covers(*part, p.x, p.y))
                    return false;
            }
        } else if (Covers(*item, p.x, p.y)) {
            return false;
        }
    }
    return true;
}

// The first button of the window's own elements (not its children's) that passes the test.
TGUIeButton* ButtonOf(const TGUIeWindow* window, const std::function<bool(const TGUIeButton&)>& test)
{
    if (!window)
        return nullptr;
    for (std::int32_t i = 0; i < window->container->Count(); ++i)
        if (auto* button = dynamic_cast<TGUIeButton*>(window->container->GetItem(i)); button && test(*button))
            return button;
    return nullptr;
}
TGUIeButton* CloseBox(const TGUIeWindow* window)
{
    const std::string hint = TranslatedName("[GUI CLOSE]");
    return ButtonOf(window, [&hint](const TGUIeButton& b) { return b.HintText == hint && b.ObjectVisible(); });
}

class TutorialEndToEnd : public fixtures::ProgramStateTest {
protected:
    void SetUp() override
    {
        tHeadlessGameSetup setup;
        setup.mainMenu = true;
        // The player answers the summary and the bank.
        setup.closeSummaries = false;
        setup.acceptLoans = false;
        std::string error;
        if (!fixtures::StartWithPictures(game, setup, error))
            GTEST_SKIP() << error;
        PlayFor(host(), 300);
    }

    platform::THeadlessHostWindow& host() { return game.Host(); }

    // The tutorial's window dragged by its panel out of the way of the box, as a player moves
    // it when it stands over what its text asks for.
    void Uncover(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        TGUIpTutorial* window = GUITutorial;
        if (!window || !window->ObjectVisible())
            return;
        const auto overlaps = [&](float left, float top) {
            return x0 <= left + window->Width() && x1 >= left && y0 <= top + window->Height() && y1 >= top;
        };
        if (!overlaps(window->X(), window->Y()))
            return;
        const float right = static_cast<float>(GUIRoot->ScreenWidth - window->Width());
        const float bottom = static_cast<float>(GUIRoot->ScreenHeight - window->Height());
        for (const auto& [left, top] :
             {std::pair{right / 2, bottom}, std::pair{right / 2, 0.0f}, std::pair{right, bottom},
              std::pair{0.0f, bottom}, std::pair{right, 0.0f}, std::pair{0.0f, 0.0f}}) {
            if (overlaps(left, top))
                continue;
            // The band along the top that a window is dragged by.
            const auto fromX = static_cast<std::int32_t>(window->X()) + 30;
            const auto fromY = static_cast<std::int32_t>(window->Y()) + 12;
            const auto toX = fromX + static_cast<std::int32_t>(left - window->X());
            const auto toY = fromY + static_cast<std::int32_t>(top - window->Y());
            host().PostMouseMove(fromX, fromY);
            host().PostMouseDown(platform::mbLeft, fromX, fromY);
            PlayFor(host(), 30);
            host().PostMouseMove((fromX + toX) / 2, (fromY + toY) / 2);
            host().PostMouseMove(toX, toY);
            PlayFor(host(), 30);
            host().PostMouseUp(platform::mbLeft, toX, toY);
            PlayFor(host(), 30);
            EXPECT_FALSE(overlaps(window->X(), window->Y())) << "the tutorial's window did not move";
            return;
        }
    }

    // A click on the element, which must show; then a moment of frames for what it opens.
    void Click(const TGUIObject* element, int where = __builtin_LINE())
    {
        ASSERT_NE(element, nullptr) << "at line " << where;
        ASSERT_TRUE(element->ObjectVisible()) << element->HintText << " at line " << where;
        if (element != GUITutorial->buttonNext) {
            const auto x = static_cast<std::int32_t>(element->X()), y = static_cast<std::int32_t>(element->Y());
            Uncover(x, y, x + element->Width(), y + element->Height());
        }
        ASSERT_TRUE(fixtures::PostClick(host(), element));
        PlayFor(host(), 60);
    }
    void Click(tScreenPoint p)
    {
        Uncover(p.x - 8, p.y - 8, p.x + 8, p.y + 8);
        host().PostMouseMove(p.x, p.y);
        host().PostMouseDown(platform::mbLeft, p.x, p.y);
        PlayFor(host(), 30);
        host().PostMouseUp(platform::mbLeft, p.x, p.y);
        PlayFor(host(), 60);
    }
    void Yes(int where = __builtin_LINE())
    {
        ASSERT_NE(GUIConfirm, nullptr) << "at line " << where << ", step " << Step();
        Click(GUIConfirm->buttons[0], where);
        ASSERT_EQ(GUIConfirm, nullptr);
    }

    static TGUIpMissionMenuItems* Column()
    {
        return dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    }
    static TGUIpMissionControl* ControlBar()
    {
        return dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]);
    }
    static TGUIpFarmersCenter* FarmersCentre() { return dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter); }

    // The fastest speed from its button, the clock running: every job ordered meanwhile is done
    // at once when the farmers centre closes.
    void Fastest()
    {
        if (!GameState.clockRunning)
            Click(ControlBar()->GUIPause);
        Click(ControlBar()->GUIFF3);
        ASSERT_EQ(GameState.gameSpeed, kSpeedFastest);
    }
    // Ticks at the fastest speed until the test holds, a summary that comes meanwhile read and
    // closed; false when it does not hold within the days.
    bool WaitFor(const std::function<bool()>& done, std::int32_t days)
    {
        const TDateTime until = GameState.gameDate + days;
        while (!done() && GameState.gameDate < until) {
            for (int i = 0; i < 40 && !done(); ++i)
                game.Tick();
            PlayFor(host(), 30);
            if (TGUIpMonthlySummary* summary = OpenMonthlySummary())
                Click(summary->closeButton);
        }
        return done();
    }

    // The cards scrolled back to their first row.
    void ScrollCardsHome(TGUIpFarmersCenter& fc)
    {
        for (std::int32_t i = 0; i < 100 && fc.scrollBarForItems->Position() > 0; ++i)
            Click(fc.scrollBarForItems->DecrementButton());
    }

    // The Buy of the entry's card in the open farmers centre, scrolled to.
    TGUIeButton* Card(const std::string& item)
    {
        TGUIpFarmersCenter* fc = FarmersCentre();
        if (!fc)
            return nullptr;
        ScrollCardsHome(*fc);
        for (std::int32_t row = 0; row <= fc->scrollBarForItems->MaxValue(); ++row) {
            for (TGUIpFarmersCenterItem* card : fc->items)
                if (card->ObjectVisible() && card->IDStr == item)
                    return card->button_Buy;
            Click(fc->scrollBarForItems->IncrementButton());
        }
        return nullptr;
    }

    // The first place in view, scrolled to with the arrow keys, whose cells pass the test.
    std::optional<tMapCoordinate> PlaceInView(std::int32_t w, std::int32_t h,
                                              const std::function<bool(const tMapCoordinate&)>& test)
    {
        for (int scroll = 0; scroll < 30; ++scroll) {
            for (std::int32_t y = 1; y + h < MissionData->MapSizeY; ++y)
                for (std::int32_t x = 1; x + w < MissionData->MapSizeX; ++x)
                    if (OnTheOpenMap(CellOnScreen(x, y)) && OnTheOpenMap(CellOnScreen(x + w - 1, y + h - 1)) &&
                        OnTheOpenMap(CellOnScreen(x + w - 1, y)) && OnTheOpenMap(CellOnScreen(x, y + h - 1)) &&
                        test({x, y, -1}))
                        return tMapCoordinate{x, y, -1};
            const platform::TVirtualKey key = scroll % 3 == 2 ? kDownArrow : kRightArrow;
            host().PostKeyDown(key);
            host().PostKeyUp(key);
            PlayFor(host(), 60);
        }
        return std::nullopt;
    }

    // A left drag on the map from the first cell to the second.
    void Drag(const tMapCoordinate& from, const tMapCoordinate& to)
    {
        const tScreenPoint a = CellOnScreen(from.X, from.Y), b = CellOnScreen(to.X, to.Y);
        host().PostMouseMove(a.x, a.y);
        PlayFor(host(), 30);
        host().PostMouseDown(platform::mbLeft, a.x, a.y);
        PlayFor(host(), 60);
        host().PostMouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
        host().PostMouseMove(b.x, b.y);
        PlayFor(host(), 30);
        host().PostMouseUp(platform::mbLeft, b.x, b.y);
        PlayFor(host(), 90);
    }

    // The tutorial's step, and its Next.
    static std::int32_t Step() { return GUITutorial ? GUITutorial->FFuncIndex : -1; }
    static void ExpectStep(std::int32_t step, int where = __builtin_LINE())
    {
        EXPECT_EQ(Step(), step) << "at line " << where;
    }
    void Next(std::int32_t times = 1, int where = __builtin_LINE())
    {
        for (std::int32_t i = 0; i < times; ++i)
            Click(GUITutorial->buttonNext, where);
    }

    // A job of the field as the player gives it: the speed at the fastest, the field's button,
    // the card of each thing the farmers centre asks for (the first that can be bought, unless
    // named), the window closed and the clock run until the work is done.
    void FieldJob(TTerritory& field, TGUIeButton* TTerritory::*button, const std::vector<std::string>& cards,
                  std::int32_t entered, const std::function<bool()>& done)
    {
        Fastest();
        OpenPanel(field);
        Click(field.*button);
        ASSERT_NE(FarmersCentre(), nullptr);
        ExpectStep(entered);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            Click(cards[i] == kVehicle ? FirstRentable() : cards[i].empty() ? FirstBuyable() : Card(cards[i]));
            if (GUIConfirm)
                Yes();
            // The vehicle's order closes the window, and at this speed its job is done at once.
            if (i + 1 < cards.size())
                ExpectStep(entered + 1 + static_cast<std::int32_t>(i));
        }
        CloseFarmersCentre();
        EXPECT_TRUE(WaitFor(done, 20));
    }

    // The first card that can be bought (or rented), scrolled to.
    TGUIpFarmersCenterItem* FirstCard(bool rent = false)
    {
        TGUIpFarmersCenter* fc = FarmersCentre();
        if (!fc)
            return nullptr;
        ScrollCardsHome(*fc);
        for (std::int32_t row = 0; row <= fc->scrollBarForItems->MaxValue(); ++row) {
            for (TGUIpFarmersCenterItem* card : fc->items) {
                const TGUIeButton* button = rent ? card->button_Rent : card->button_Buy;
                if (card->ObjectVisible() && button->ObjectVisible() && button->ButtonEnabled())
                    return card;
            }
            Click(fc->scrollBarForItems->IncrementButton());
        }
        // None yet: the first that stars unlock is unlocked.
        ScrollCardsHome(*fc);
        for (std::int32_t row = 0; row <= fc->scrollBarForItems->MaxValue(); ++row) {
            for (TGUIpFarmersCenterItem* card : fc->items)
                if (card->ObjectVisible() && card->button_Unlock->ObjectVisible() &&
                    card->button_Unlock->ButtonEnabled()) {
                    Click(card->button_Unlock);
                    Yes();
                    return card;
                }
            Click(fc->scrollBarForItems->IncrementButton());
        }
        return nullptr;
    }
    TGUIeButton* FirstBuyable()
    {
        TGUIpFarmersCenterItem* card = FirstCard();
        return card ? card->button_Buy : nullptr;
    }
    // Vehicles are rented: the garages stay free and the rented one goes when its job is done.
    TGUIeButton* FirstRentable()
    {
        TGUIpFarmersCenterItem* card = FirstCard(true);
        return card ? card->button_Rent : nullptr;
    }
    void CloseFarmersCentre()
    {
        if (FarmersCentre() && FarmersCentre()->ObjectVisible())
            Click(CloseBox(FarmersCentre()));
        ASSERT_EQ(GUIFarmersCenter, nullptr);
    }

    // A click on the field pins its panel.
    void OpenPanel(TTerritory& field)
    {
        if (field.controlGUI && field.controlGUI->ObjectVisible())
            return;
        const tTerritoryProperties& p = field.properties;
        Click(CellOnScreen(p.territoryPos.X + p.territoryWidth / 2, p.territoryPos.Y + p.territoryHeight / 2));
        ASSERT_TRUE(field.controlGUI->ObjectVisible()) << "the field's panel does not show";
    }

    // A click on the building pins its panel.
    void OpenPanel(TBuilding& building)
    {
        if (building.controlGUI && building.controlGUI->ObjectVisible())
            return;
        const tMapCoordinate at = building.baseProperties.mapPos;
        Click(CellOnScreen(at.X, at.Y));
        ASSERT_TRUE(building.controlGUI->ObjectVisible()) << "the building's panel does not show";
    }

    // The plus of the first row's quantity bar pressed the times, as many tenths of a tonne.
    void BookFirstRow(const TGUIpMarket& market, int times)
    {
        TGUIeScrollBar* bar = nullptr;
        for (std::int32_t i = 0; i < market.holderForItems->container->Count() && !bar; ++i)
            bar = dynamic_cast<TGUIeScrollBar*>(market.holderForItems->container->GetItem(i));
        ASSERT_NE(bar, nullptr) << "the market shows no goods";
        for (int i = 0; i < times; ++i)
            Click(bar->IncrementButton());
    }

    // The first button of the contracts' shown rows.
    static const TGUIeButton* RowButton(const TGUIpContracts& window)
    {
        return ButtonOf(window.messageWindowForContracts, [](const TGUIeButton& b) { return b.ObjectVisible(); });
    }

    // From the column's farmers centre: the buildings, the sub-category, the building's card
    // (the first that can be bought, unless named), placed beside a road and confirmed. The
    // tutorial's step is checked as each click enters the next one.
    TBuilding* BuyAndPlace(tFarmersCenterSubCategory sub, const std::string& name, std::int32_t entered)
    {
        Click(Column()->GUILeftButtonsFarmersCenter);
        ExpectStep(entered);
        TGUIpFarmersCenter* fc = FarmersCentre();
        if (!fc)
            return nullptr;
        Click(fc->button_MainCategory[mcBuildings - 1]);
        ExpectStep(entered + 1);
        Click(ButtonOf(fc->container_SubCategory, [sub](const TGUIeButton& b) { return b.ID == sub; }));
        ExpectStep(entered + 2);
        TGUIpFarmersCenterItem* card = name.empty() ? FirstCard() : nullptr;
        TGUIeButton* buy = card ? card->button_Buy : Card(name);
        if (!buy) {
            ADD_FAILURE() << "no card to buy";
            return nullptr;
        }
        const std::string kind = card ? card->IDStr : name;
        tBuildingData definition;
        if (FindBuildingData(kind, definition) < 0)
            return nullptr;
        Click(buy);
        EXPECT_FALSE(fc->ObjectVisible()) << "the window waits hidden for the placement";
        const std::int32_t w = definition.widthOnMap, h = definition.heightOnMap;
        const std::optional<tMapCoordinate> at = PlaceInView(w, h, [w, h](const tMapCoordinate& c) {
            return BuildingFootprintState(c, {c.X + w - 1, c.Y + h - 1, -1}) == 1;
        });
        if (!at) {
            ADD_FAILURE() << "no place for " << kind;
            return nullptr;
        }
        const std::int32_t count = BuildingList->Count();
        Click(CellOnScreen(at->X, at->Y));
        if (GUIConfirm)
            Yes();
        CloseFarmersCentre();
        return BuildingList->Count() > count ? BuildingList->GetItem(count) : nullptr;
    }

    THeadlessGame game;
};

TEST_F(TutorialEndToEnd, AFirstStartLeadsThroughEveryStepToTheMenu)
{
    // A first start: New game offers the tutorial, in its country at the easiest difficulty.
    ASSERT_FALSE(GameSettings.tutorialDone);
    Click(MenuButton(1));
    EXPECT_TRUE(MenuTutorialChoice);
    Click(NextButton());
    ASSERT_EQ(GUIMainMenu, nullptr) << "the tutorial did not start";
    PlayFor(host(), 600);
    ASSERT_TRUE(GameState.tutorial);
    EXPECT_EQ(GameState.countryID.Str(), "AUSTRALIA");
    EXPECT_EQ(GameState.difficulty, 0);
    ExpectStep(0);

    // 0 to 10: the tour of the screen, then the land window from the column.
    Next(10);
    ExpectStep(10);
    // Step 11 awaits the land window: Next only hides the tutorial until it opens.
    Next();
    ExpectStep(10);
    EXPECT_FALSE(GUITutorial->ObjectVisible());
    Click(Column()->GUILeftButtonsRentBuySellTerritory);
    ExpectStep(11);
    EXPECT_TRUE(GUITutorial->ObjectVisible());
    TGUIpRentBuySellTerritory* land = OpenTerritoryWindow();
    ASSERT_NE(land, nullptr);

    // 11 to 13: a field beside a road, drawn, rented and clicked.
    const std::optional<tMapCoordinate> at =
        PlaceInView(10, 5, [](const tMapCoordinate& c) { return TerritoryAreaTakeable(c, 10, 5); });
    ASSERT_TRUE(at);
    Drag(*at, {at->X + 9, at->Y + 4, -1});
    ASSERT_TRUE(land->button_Rent->ButtonEnabled());
    Next();
    ExpectStep(12);
    const std::int32_t fields = TerritoryList->Count();
    Click(land->button_Rent);
    Yes();
    ExpectStep(13);
    ASSERT_EQ(TerritoryList->Count(), fields + 1);
    TTerritory& field = *TerritoryList->GetGround(fields);
    OpenPanel(field);
    ExpectStep(14);
    Next();
    ExpectStep(15);

    // 15 to 22: ploughed and fertilized, each job waited for at the fastest speed.
    const tTerritoryProperties& fp = field.properties;
    FieldJob(field, &TTerritory::button_TerritoryRest, {kVehicle}, 16,
             [&] { return Step() == 18 || fp.TerritoryButtonState() == tbsFertilizer; });
    ExpectStep(18);
    FieldJob(field, &TTerritory::button_Fertilization, {"", kVehicle}, 19,
             [&] { return Step() == 22 || fp.TerritoryButtonState() == tbsSowing; });
    ExpectStep(22);

    // 22 to 31: the farmers centre's plants, its advice, the cabbage sown.
    Fastest();
    OpenPanel(field);
    Click(field.button_Sowing);
    ExpectStep(23);
    Next(3);
    ExpectStep(26);
    Click(FarmersCentre()->farmersCenterHelperPersonAcceptButton);
    Yes();
    ExpectStep(27);
    Next();
    Click(Card("[PLANT CABBAGE]"));
    if (GUIConfirm)
        Yes();
    ExpectStep(29);
    Click(FirstRentable());
    if (GUIConfirm)
        Yes();
    CloseFarmersCentre();
    EXPECT_TRUE(WaitFor([&] { return Step() == 31 || fp.growingStarted; }, 20));
    ExpectStep(31);
    EXPECT_EQ(fp.plantName.Str(), "[PLANT CABBAGE]");

    // 31 to 42: sprayed as a seedling and again in bloom.
    Next(2);
    ExpectStep(33);
    Fastest();
    EXPECT_TRUE(WaitFor([&] { return fp.TerritoryButtonState() == tbsSeedling; }, 20));
    FieldJob(field, &TTerritory::button_Spray1, {"", kVehicle}, 34, [&] { return Step() == 37 || fp.isSprayedPhase1; });
    ExpectStep(37);
    Fastest();
    EXPECT_TRUE(WaitFor([&] { return Step() == 38 || fp.TerritoryButtonState() == tbsBloom; }, 20));
    ExpectStep(38);
    FieldJob(field, &TTerritory::button_Spray2, {"", kVehicle}, 39, [&] { return Step() == 42 || fp.isSprayedPhase2; });
    ExpectStep(42);

    // 42 to 49: watered, waited for and harvested into storage.
    Next();
    OpenPanel(field);
    Click(field.button_Watering);
    ExpectStep(44);
    Next();
    Fastest();
    EXPECT_TRUE(WaitFor([&] { return Step() == 46 || fp.TerritoryButtonState() == tbsHarvestable; }, 30));
    ExpectStep(46);
    const std::int32_t lots = StorageList->Count();
    FieldJob(field, &TTerritory::button_Harvest, {kVehicle}, 47,
             [&] { return Step() == 49 || StorageList->Count() > lots; });
    ExpectStep(49);

    // 49 to 60: the harvest sold, the contracted page, the helper, a contracted sale.
    Click(Column()->GUILeftButtonsMarket);
    ExpectStep(50);
    ASSERT_NE(GUIMarket, nullptr);
    auto& market = *static_cast<TGUIpMarket*>(GUIMarket);
    Next(3);
    ExpectStep(53);
    BookFirstRow(market, 5);
    Click(market.button_Buy_Sell_Contracting);
    ExpectStep(54);
    host().PostMouseMove(1095, 765);
    PlayFor(host(), 200);
    fixtures::Screenshot("tutorial-step-54.png");
    Click(market.button_CategoryValueConcludedSale);
    ExpectStep(55);
    Next();
    Click(market.button_HireMarketHelper);
    ExpectStep(57);
    BookFirstRow(market, 2);
    Click(market.button_Buy_Sell_Contracting);
    ExpectStep(58);
    Click(market.button_ContractualFilterContracted);
    ExpectStep(59);
    Next();
    Click(CloseBox(&market));
    ASSERT_EQ(GUIMarket, nullptr);

    // 60 to 69: a pen bought and placed beside a road, stocked, grown and fed organic fodder.
    TBuilding* pen = BuyAndPlace(sbBuildings_AnimalRelated, "[BUILDING PEN FOR LARGE ANIMALS SMALL]", 61);
    ASSERT_NE(pen, nullptr);
    ExpectStep(64);
    OpenPanel(*pen);
    ExpectStep(65);
    Click(pen->buttonAnimRelBuy);
    ExpectStep(66);
    Click(Card("[ANIMAL COW]"));
    if (GUIConfirm)
        Yes();
    ExpectStep(67);
    CloseFarmersCentre();
    const tAnimalProperties& herd = pen->buildingProperties.animalProperties;
    EXPECT_GT(herd.ActualNumberOfAnimals(), 0);
    Fastest();
    EXPECT_TRUE(WaitFor([&] { return Step() == 68; }, 20));
    ExpectStep(68);
    EXPECT_TRUE(WaitFor([&] { return pen->buttonAnimRelBuyFodderOrganic->ButtonEnabled(); }, 10));
    OpenPanel(*pen);
    Click(pen->buttonAnimRelBuyFodderOrganic);
    ExpectStep(69);
    Next();

    // 70 to 72: the pen's goods sold.
    Click(Column()->GUILeftButtonsMarket);
    ExpectStep(71);
    ASSERT_NE(GUIMarket, nullptr);
    BookFirstRow(*static_cast<TGUIpMarket*>(GUIMarket), 5);
    Click(static_cast<TGUIpMarket*>(GUIMarket)->button_Buy_Sell_Contracting);
    ExpectStep(72);
    Click(CloseBox(static_cast<TGUIpMarket*>(GUIMarket)));

    // 72 to 83: a workshop unlocked with stars, bought, placed, opened and set.
    TBuilding* plant = BuyAndPlace(sbBuildings_Production, "", 73);
    ASSERT_NE(plant, nullptr);
    ExpectStep(76);
    OpenPanel(*plant);
    ExpectStep(77);
    Click(plant->buttonFactoryOpen);
    ExpectStep(78);
    TGUIpProduction* production = OpenProduction();
    ASSERT_NE(production, nullptr);
    Next(3);
    ExpectStep(81);
    if (TGUIeButton* raw =
            ButtonOf(production->rawMaterialItemGUI, [](const TGUIeButton& b) { return b.ObjectVisible(); }))
        Click(raw);
    if (TGUIeButton* made =
            ButtonOf(production->productionItemGUI, [](const TGUIeButton& b) { return b.ObjectVisible(); }))
        Click(made);
    Click(production->setButton);
    ExpectStep(82);
    Next();

    // 83 to 92: the tutorial's contract, offered, accepted, fulfilled; the achievements.
    Click(Column()->GUILeftButtonsContracts);
    ExpectStep(84);
    TGUIpContracts* contracts = OpenContracts();
    ASSERT_NE(contracts, nullptr);
    Next();
    Click(contracts->button_Available);
    ExpectStep(86);
    Click(RowButton(*contracts));
    ExpectStep(87);
    Click(contracts->button_Active);
    ExpectStep(88);
    Click(RowButton(*contracts));
    ExpectStep(89);
    Click(contracts->button_Done);
    ExpectStep(90);
    Click(contracts->button_Achievement);
    ExpectStep(91);
    Next();
    Click(contracts->closeButton);

    // 92 to 97: the statistics, the bank and its loan.
    Click(Column()->GUILeftButtonsStatisticsAchivement);
    ExpectStep(93);
    Next();
    Click(CloseBox(OpenStatisticsAchievements()));
    Click(Column()->GUILeftButtonsBank);
    ExpectStep(95);
    TGUIpBank* bank = OpenBank();
    ASSERT_NE(bank, nullptr);
    Next();
    const std::int32_t money = GameState.money;
    Click(bank->button_Accept);
    ExpectStep(97);
    EXPECT_GT(GameState.money, money);
    if (OpenBank())
        Click(CloseBox(OpenBank()));

    // 97 to 104: the forecast, its weekly service, closed.
    Click(ControlBar()->GUIWeather);
    ExpectStep(98);
    TGUIpWeatherForecast* forecast = OpenWeatherForecast();
    ASSERT_NE(forecast, nullptr);
    Next(4);
    ExpectStep(102);
    Click(forecast->button_WeeklyHighAccuracy);
    ExpectStep(103);
    Click(CloseBox(forecast));
    ExpectStep(104);

    // 104 to 107: the jump to the next month's summary, closed, and the end.
    const TDateTime before = GameState.gameDate;
    Next();
    ExpectStep(105);
    TGUIpMonthlySummary* summary = OpenMonthlySummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_GT(GameState.gameDate, before + 28);
    Click(summary->closeButton);
    ExpectStep(106);
    Next();
    ExpectStep(107);
    EXPECT_NE(GUIMainMenu, nullptr);
    EXPECT_FALSE(GameExists);
    EXPECT_TRUE(GameSettings.tutorialDone);

    // The settings file keeps it: the next New game offers the campaign.
    GameSettings.tutorialDone = false;
    LoadSettingsFile(UserDataFolder + "settings.dat");
    EXPECT_TRUE(GameSettings.tutorialDone);
    Click(MenuButton(1));
    EXPECT_FALSE(MenuTutorialChoice);
}

} // namespace
} // namespace quorvane

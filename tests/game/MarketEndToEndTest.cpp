// The market window in the real program on the headless host, by scripted input: a new game
// through the menu, goods in storage, the HUD's market button, a sale, a contracted sale with
// the helper, and a save and load that keep both. Frames are kept as pictures in the build
// folder.

#include "core/DefinitionRecords.h"
#include "core/UBuildings.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeScrollBar.h"
#include "game/HostRunFixture.h"
#include "game/ReadableTexts.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpContracts.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMarket.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "shell/UMain.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMap.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using MarketEndToEnd = fixtures::ProgramStateTest;

using fixtures::ClickAt;
using fixtures::ExpectReadable;
using fixtures::MenuButton;
using fixtures::NextButton;
using fixtures::PlayFor;
using fixtures::Screenshot;

// A pen of cows on the first free plot, bought and stocked; its lot is what the herd weighs.
TBuilding* StockedPen()
{
    tBuildingData definition;
    if (FindBuildingData("[BUILDING PEN FOR LARGE ANIMALS SMALL]", definition) < 0)
        return nullptr;
    // The search keeps clear of the map's border and takes the first plot that fits, row by row.
    for (int32_t y = 2; y + definition.heightOnMap < MissionData->MapSizeY - 2; ++y)
        for (int32_t x = 2; x + definition.widthOnMap < MissionData->MapSizeX - 2; ++x) {
            // The checked area is one cell wider than the pen on each side. A 4 x 3 pen at (2, 2)
            // occupies (2, 2) to (5, 4), but (1, 1) to (6, 5) must be free.
            if (!IsAreaFreeForPlacement(x - 1, y - 1, x + definition.widthOnMap, y + definition.heightOnMap, false,
                                        false))
                continue;
            tCommand command;
            command.itemName = definition.buildingName;
            command.fromPos = {x, y, -1};
            command.toPos = {x + definition.widthOnMap - 1, y + definition.heightOnMap - 1, -1};
            TBuilding* pen = BuildingList->AddNewBuilding(command, definition, otOwnBought);
            // A failure here ends the search; no other plot is tried, and the caller's check for
            // null stops the test.
            if (!pen || !pen->BuyAnimalToPen("[ANIMAL COW]"))
                return nullptr;
            const tAnimalProperties& herd = pen->buildingProperties.animalProperties;
            // Dividing by 1000 gives the unit of the other lots: 10 animals of weight 500 make a
            // quantity of 5. The pen's ID ties the lot to the building, where ordinary lots pass
            // -1. The result is not checked here; the count of lots in the test covers it.
            StorageList->AddProductToStorage("[PRODUCT COW]", 1000, herd.ActualNumberOfAnimals() * herd.Weight() / 1000,
                                             qThirdClass, false, pen->buildingProperties.ID, false);
            return pen;
        }
    return nullptr;
}

// The bars of the shown rows, two a row: quantity, then price.
std::vector<TGUIeScrollBar*> Bars(const TGUIpMarket& market)
{
    // Texts and buttons in the same container fail the cast and are skipped, so row i has its
    // quantity bar at index 2 * i and its price bar at 2 * i + 1. The pointers are borrowed from
    // the window and are read anew after a page change.
    std::vector<TGUIeScrollBar*> bars;
    for (int32_t i = 0; i < market.holderForItems->container->Count(); ++i)
        if (auto* bar = dynamic_cast<TGUIeScrollBar*>(market.holderForItems->container->GetItem(i)))
            bars.push_back(bar);
    return bars;
}

// The action button stands on the panel's parchment: the rows just below it show what the sum
// line shows beside it, not the frame.
void ExpectClearOfTheFrame(const std::vector<uint32_t>& frame, const TGUIObject& button)
{
    // The lookup below uses 1100 as its row length, so the frame must have exactly this size. A
    // failed assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(frame.size(), 1100u * 768u);
    const auto at = [&](int x, int y) { return frame[std::size_t(y) * 1100 + std::size_t(x)]; };
    const int left = int(button.X());
    const int bottom = int(button.Y()) + button.Height();
    // The reference colour is taken 5 pixels left of the button and 2 below its top edge.
    const uint32_t line = at(left - 5, int(button.Y()) + 2);
    // Two rows under the whole width of the button are compared channel by channel, without alpha.
    // A difference of 16 passes, so 0x80 against 0x90 is accepted and against 0x91 is not.
    // Asserting stops at the first bad pixel instead of reporting hundreds.
    for (int y = bottom; y < bottom + 2; ++y)
        for (int x = left; x < left + button.Width(); ++x)
            for (int shift : {0, 8, 16})
                ASSERT_LE(std::abs(int((at(x, y) >> shift) & 0xFF) - int((line >> shift) & 0xFF)), 16)
                    << "at " << x << "," << y << ": " << std::hex << at(x, y) << " against " << line;
}

TEST_F(MarketEndToEnd, SellAndContractThroughTheWindowAndKeepItOverASave)
{
    THeadlessGame game;
    std::string error;
    // A host that cannot get as far as the menu skips the test with its reason; failures after
    // this point count as failures.
    if (!fixtures::StartOnTheMenu(game, error))
        GTEST_SKIP() << error;
    platform::THeadlessHostWindow& host = game.Host();

    ASSERT_TRUE(fixtures::StartCampaignFromTheMenu(host)) << "the game did not start";

    // Four lots of 12 that belong to no building; -1 as a result means that the product was not
    // added.
    for (const char* product : {"[PRODUCT CABBAGE]", "[PRODUCT WHEAT]", "[PRODUCT APPLE]", "[PRODUCT CARROT]"})
        ASSERT_NE(StorageList->AddProductToStorage(product, 500, 12, qFirstClass, false, -1, false), -1) << product;
    TBuilding* pen = StockedPen();
    ASSERT_NE(pen, nullptr);
    // Four plain lots and the pen's lot. The bar and row counts further down rest on this number.
    ASSERT_EQ(StorageList->Count(), 5);

    auto* column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    ASSERT_NE(column, nullptr);
    ClickAt(host, column->GUILeftButtonsMarket);
    ASSERT_NE(GUIMarket, nullptr);
    auto& market = *static_cast<TGUIpMarket*>(GUIMarket);
    // Opening the market stops the game clock, and closing it further down must start it again.
    EXPECT_FALSE(GameState.clockRunning);
    // Parks the pointer in the bottom right corner of the 1100 x 768 frame, away from the
    // controls, and lets the host run on before the picture is taken.
    host.PostMouseMove(1095, 765);
    PlayFor(host, 200);
    const std::vector<uint32_t> sellPage = Screenshot("market-sell.png");
    ExpectReadable(sellPage, *market.container, "sell page");
    ExpectClearOfTheFrame(sellPage, *market.button_Buy_Sell_Contracting);

    // 25 clicks on the plus of the first row that is not the pen's: 2.5 t, sold.
    std::vector<TGUIeScrollBar*> bars = Bars(market);
    // Five lots with two bars each.
    ASSERT_EQ(bars.size(), 10u);
    // Only one lot belongs to a pen, so if the first row is that one, the second row's quantity
    // bar at index 2 is a plain lot's.
    TGUIeScrollBar* bar = bars[0]->ID6Ext == -1 ? bars[0] : bars[2];
    TStorageItem* lot = nullptr;
    // The bar carries the ID of its lot. The lot pointer is used long after the sale, which works
    // because only 2.5 of its 12 are sold.
    StorageList->GetStorageItemByID(bar->ID, lot);
    ASSERT_NE(lot, nullptr);
    const long double quantity = lot->properties.quantity;
    const int32_t price = Market->GetMarketPriceForItem(itStorageItem, bar->ID, mpSell);
    ASSERT_GT(price, 0);
    for (int i = 0; i < 25; ++i)
        ClickAt(host, bar->IncrementButton());
    // One click adds 100 and 1000 stand for one tonne, so 25 clicks give 2500, or 2.5 t.
    EXPECT_EQ(bar->Position(), 2500);
    const int32_t money = GameState.money;
    ClickAt(host, market.button_Buy_Sell_Contracting);
    // The price is per tonne: at 120, the sale of 2.5 t brings 300.
    EXPECT_EQ(GameState.money, money + static_cast<int32_t>(Round(2.5 * price)));
    EXPECT_NEAR(static_cast<double>(lot->properties.quantity), static_cast<double>(quantity) - 2.5, 1e-9);

    // The value-concluded page: hire the helper, book 1 t at 5 above the price, conclude.
    ClickAt(host, market.button_CategoryValueConcludedSale);
    ClickAt(host, market.button_HireMarketHelper);
    EXPECT_TRUE(GameState.marketHelper);
    bars = Bars(market);
    // The page has changed and its bars were read again, so the row is found by the lot's ID and
    // not by its earlier place.
    TGUIeScrollBar* quantityBar = bars[0]->ID == lot->properties.FID ? bars[0] : bars[2];
    TGUIeScrollBar* priceBar = quantityBar == bars[0] ? bars[1] : bars[3];
    // Ten clicks of 100 make 1000, which is the 1 t checked below.
    for (int i = 0; i < 10; ++i)
        ClickAt(host, quantityBar->IncrementButton());
    // The price bar starts at the market price and moves by 1 a click, so a price of 120 becomes
    // 125.
    for (int i = 0; i < 5; ++i)
        ClickAt(host, priceBar->IncrementButton());
    host.PostMouseMove(1095, 765);
    PlayFor(host, 200);
    ExpectReadable(Screenshot("market-opportunities.png"), *market.container, "opportunities");
    ClickAt(host, market.button_Buy_Sell_Contracting);
    // The same button that sold before now concludes the booking, which hangs on the lot as a
    // contracted item.
    ASSERT_EQ(lot->contractedItems.Count(), 1);
    EXPECT_EQ(lot->contractedItems.GetItem(0)->contractedQuantity, 1);
    EXPECT_EQ(lot->contractedItems.GetItem(0)->contractedPrice, price + 5);

    // Five contracted rows to look at, then close.
    for (int32_t i = 0; i < StorageList->Count(); ++i) {
        // Each lot gets one item with its own figures, from 0.5 t at 100 for the first to 1.5 t at
        // 140 for the fifth.
        auto item = std::make_unique<TContractedItem>();
        item->contractedQuantity = 0.5L + 0.25L * i;
        item->contractedPrice = 100 + 10 * i;
        StorageList->GetItem(i)->contractedItems.Add(std::move(item));
    }
    ClickAt(host, market.button_ContractualFilterContracted);
    // Five items added here and the one concluded through the window.
    EXPECT_EQ(market.FMarketPanelList->container->Count(), 6);
    host.PostMouseMove(1095, 765);
    PlayFor(host, 200);
    ExpectReadable(Screenshot("market-contracted.png"), *market.container, "contracted view");
    // The control that closes the window is reached by its position in the container, so
    // reordering the window's parts breaks this click. The window and its bars are not used after
    // it.
    ClickAt(host, market.container->GetItem(2));
    EXPECT_EQ(GUIMarket, nullptr);
    EXPECT_TRUE(GameState.clockRunning);

    // A save and a load keep the contracted item and the helper.
    const std::string path = UserDataFolder + "market.sav";
    SaveGameToFile(path);
    // The helper and the lot's items are wiped after saving, so the checks below can pass only if
    // the load brings them back.
    GameState.marketHelper = false;
    lot->contractedItems.Clear();
    ASSERT_TRUE(LoadGameFromFile(path)) << LastLoadGameError();
    EXPECT_TRUE(GameState.marketHelper);
    bool kept = false;
    // Searches the storage as loaded instead of going through the lot pointer from before the
    // load. One match in quantity and price is enough.
    for (int32_t i = 0; i < StorageList->Count(); ++i) {
        const TStorageItem& loaded = *StorageList->GetItem(i);
        for (int32_t k = 0; k < loaded.contractedItems.Count(); ++k)
            kept = kept || (loaded.contractedItems.GetItem(k)->contractedQuantity == 1 &&
                            loaded.contractedItems.GetItem(k)->contractedPrice == price + 5);
    }
    EXPECT_TRUE(kept);
}

// A player books all the apples on the sell page, closes the window without selling, saves and
// loads: the day's check finds them for the contract, which takes its 5 t; the next opening shows
// the rest.
TEST_F(MarketEndToEnd, ABookingLeftInTheClosedWindowHoldsNothingFromAContract)
{
    THeadlessGame game;
    std::string error;
    if (!fixtures::StartOnTheMenu(game, error))
        GTEST_SKIP() << error;
    platform::THeadlessHostWindow& host = game.Host();
    ASSERT_TRUE(fixtures::StartCampaignFromTheMenu(host)) << "the game did not start";

    ASSERT_NE(StorageList->AddProductToStorage("[PRODUCT APPLE]", 500, 10, qFirstClass, false, -1, false), -1);
    TStorageItem* apples = StorageList->GetItem(0);
    // The contract is built directly as already accepted and running, without the contracts
    // window. It wants 5 t of the 10 in storage, and its dates are counted in days from the
    // current game date, so one day's run does not bring it near its end.
    auto accepted = Contracts->CreateContract();
    tContractProperties& p = accepted->properties;
    p.status = csActive;
    p.contractedType = "[PRODUCT APPLE]";
    p.contractedQuantity = 5;
    p.contractAccepted = DateOf(GameState.gameDate);
    p.contractWillExpire = GameState.gameDate + 30;
    p.contractShouldFinish = GameState.gameDate + 180;
    TContract* contract = accepted.get();
    Contracts->Add(std::move(accepted));

    auto* column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    ASSERT_NE(column, nullptr);
    ClickAt(host, column->GUILeftButtonsMarket);
    ASSERT_NE(GUIMarket, nullptr);
    auto& market = *static_cast<TGUIpMarket*>(GUIMarket);
    const std::vector<TGUIeScrollBar*> bars = Bars(market);
    // One lot is in storage, so there is one quantity bar and one price bar.
    ASSERT_EQ(bars.size(), 2u);
    // 100 clicks of 100 make 10000, which books the whole lot of 10 t. The action button is never
    // pressed, so nothing is sold.
    for (int i = 0; i < 100; ++i)
        ClickAt(host, bars[0]->IncrementButton());
    EXPECT_EQ(apples->properties.bookedQuantity, 10);
    ClickAt(host, market.container->GetItem(2));
    ASSERT_EQ(GUIMarket, nullptr);

    // The booking is saved with the lot and loaded again, still holding nothing.
    const std::string path = UserDataFolder + "booked.sav";
    SaveGameToFile(path);
    ASSERT_TRUE(LoadGameFromFile(path)) << LastLoadGameError();
    PlayFor(host, 60);
    ASSERT_EQ(StorageList->Count(), 1);
    // The lot, the contract and the HUD column are all looked up again after the load, because the
    // earlier pointers belong to the state before it. The contract is recognised by its active
    // status.
    apples = StorageList->GetItem(0);
    EXPECT_EQ(apples->properties.bookedQuantity, 10);
    contract = nullptr;
    for (int32_t i = 0; i < Contracts->Count(); ++i)
        if (Contracts->GetItem(i)->properties.status == csActive)
            contract = Contracts->GetItem(i);
    ASSERT_NE(contract, nullptr);
    column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    ASSERT_NE(column, nullptr);

    // The day's run decides whether the contract can be finished. If the booking counted, none of
    // the 10 t would be left for the 5 t it needs.
    ASSERT_TRUE(game.RunDay());
    EXPECT_TRUE(contract->properties.isCanFinish) << "the closed window's booking hid the apples";
    PlayFor(host, 60);
    ClickAt(host, column->GUILeftButtonsContracts);
    TGUIpContracts* contracts = OpenContracts();
    ASSERT_NE(contracts, nullptr);
    const TGUIObjectList& row = *contracts->messageWindowForContracts->container;
    const TGUIeButton* finish = nullptr;
    // Takes the first button in the contract list as the one that finishes the contract.
    for (int32_t i = 0; i < row.Count() && !finish; ++i)
        finish = dynamic_cast<const TGUIeButton*>(row.GetItem(i));
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->ButtonEnabled());
    ClickAt(host, finish);
    EXPECT_EQ(contract->properties.status, csSuccess);
    // 10 t less the 5 t delivered.
    EXPECT_EQ(apples->properties.quantity, 5);
    ClickAt(host, contracts->closeButton);

    ClickAt(host, column->GUILeftButtonsMarket);
    ASSERT_NE(GUIMarket, nullptr);
    // Opening the market again drops the old booking, which survived the save, the load and the
    // delivery until now.
    EXPECT_EQ(apples->properties.bookedQuantity, 0);
    // The bar's maximum is one above its highest position: 5 t left give 5000, so MaxValue is
    // 5001.
    EXPECT_EQ(Bars(*static_cast<TGUIpMarket*>(GUIMarket))[0]->MaxValue() - 1, 5000);
}

} // namespace
} // namespace quorvane

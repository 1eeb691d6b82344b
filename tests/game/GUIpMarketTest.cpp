/*
 * Checks the market window against a small simulated world: lots go into StorageList, the window
 * is opened through MissionData, its bars and buttons are moved, and the results are read back
 * from the lots, the herd, GameState and the label texts. The window has a sell page and a
 * concluded-sale page, which shows either opportunities or contracted items. The helpers find
 * elements by their order in the window's containers, two scroll bars and one panel to a row, so a
 * changed build order shifts what they return. A page switch replaces the rows, so bars must be
 * fetched again after it.
 */
#include "screens/UGUIpMarket.h"

#include "core/rtl/NumberFormat.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "simulation/GameSpeed.h"
#include "simulation/UAnimals.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"

#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

// The market window on the test map: a few products of every kind, a pen of cows, the images
// the window names, money 100,000.
class GUIpMarket : public WindowWorld {
protected:
    void SetUp() override
    {
        WindowWorld::SetUp();
        AnimalList = std::make_unique<TAnimalList>();
        MediaFiles.emplace_back().MediaFileName = "Animals.asvf";
        tAnimalData& cow = AddAnimal("COW");
        cow.mediaFileID = 1;
        cow.size = 5;
        for (const char* name : {"btn_plus_minus_16x16", "scrollbar_pos_10x26", "scrollbar_bg_horizontal_26x200",
                                 "scrollbar_buttons_26x26", "scrollbar_pos_26x10", "scrollbar_bg_vertical_26x200"})
            screen->AddImage(name, 16, 16, 16, 16, 8);
        // Every button image gets the same numbers, whatever size its name carries. Click aims by
        // the element's own position and size, so the tests do not depend on the sizes in the
        // names.
        for (const char* name : {"button_gui_MarketMainCategory_30x30", "button_gui_MarketCategoryFilter_30x30",
                                 "button_gui_MarketContractualFilter_30x30", "button_gui_MarketHireHelper_30x30",
                                 "button_close_16x16", "button_gui_Market_buttons_30x20",
                                 "button_gui_Market_terminateContract_30x20", "button_gui_Market_sellContracted_30x20"})
            screen->AddImage(name, 30, 20, 30, 20, 32);
        AddProduct("CABBAGE", 1, 1);
        AddProduct("APPLE", 1, 0);
        AddProduct("WHEAT", 0, 3);
        AddProduct("COW", 3, 5);
        // The market entries are made from the product list, so the four products must be added
        // before this call. Lot later writes its price into one of these entries.
        Market->GenerateMarketItemsFromProducts();
        GameState.money = 100000;
        GameState.marketHelper = false;
        // This is a global outside GameState, so it gets a known value here instead of whatever an
        // earlier test left in it.
        SavedClockRunning = true;
    }

    void TearDown() override
    {
        // The window goes first, while the world it shows still exists. Some tests have already
        // closed it by now, so this call also runs with no market window open.
        CloseGameWindow(mwMarket);
        WindowWorld::TearDown();
        AnimalList.reset();
    }

    // A new lot of first-class goods at the sell price.
    TStorageItem* Lot(const std::string& shortName, long double quantity, std::int32_t price,
                      std::int32_t building = -1, tQuality quality = qFirstClass, bool organic = false)
    {
        // The id returned here is the one way back to the lot: the goods may have been merged into
        // a lot that was already there, so the result is looked up and not assumed to be new.
        const std::int32_t id = StorageList->AddProductToStorage("[PRODUCT " + shortName + "]", quantity, quantity,
                                                                 quality, organic, building, false);
        TStorageItem* lot = nullptr;
        StorageList->GetStorageItemByID(id, lot);
        // The price belongs to the market entry and not to the lot. A later call for goods with
        // the same entry therefore also changes the price of the earlier lot.
        if (lot)
            Market->GetMarketItemFromStorageItem(lot)->properties.sellPrice = price;
        return lot;
    }

    // A pen of animals of the weight in kilograms, with its lot.
    TStorageItem* Pen(std::int32_t animals, long double weight, std::int32_t price, long double lotQuantity = -1)
    {
        // Kept in the fixture so that a test can read the herd after a sale.
        pen = PlaceAt("PEN", 20, 20);
        tAnimalProperties& herd = pen->buildingProperties.animalProperties;
        herd.animalName = FixedString("[ANIMAL COW]");
        herd.animalNameShort = FixedString("COW");
        herd.FActualNumberOfAnimals = animals;
        herd.FWeight = weight;
        herd.FEvolveState = 1;
        // A negative lotQuantity means that the lot weighs what the herd weighs: 20 animals of 500
        // kg give 20 * 500 / 1000 = 10 t. An explicit quantity lets a test give weightless animals
        // a lot that is not empty. The building ID is what ties the lot to the pen.
        return Lot("COW", lotQuantity < 0 ? animals * weight / 1000 : lotQuantity, price, pen->buildingProperties.ID);
    }
    static TStorageItem* LotOfId(std::int32_t id)
    {
        // Starts as null, so a lookup that finds nothing and writes nothing gives null to the
        // caller.
        TStorageItem* lot = nullptr;
        StorageList->GetStorageItemByID(id, lot);
        return lot;
    }

    TGUIpMarket& Open()
    {
        MissionData->CreateGUIMarket();
        // This is EXPECT because gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_NE(GUIMarket, nullptr);
        return *static_cast<TGUIpMarket*>(GUIMarket);
    }

    static std::vector<TGUIeScrollBar*> Bars(const TGUIpMarket& market)
    {
        std::vector<TGUIeScrollBar*> bars;
        // Walks the direct children in container order and keeps the scroll bars. Each row adds
        // its quantity bar and then its price bar, so row r has the indices 2r and 2r + 1. The
        // at() calls below throw for a row that is not there instead of reading past the end.
        for (std::int32_t i = 0; i < market.holderForItems->container->Count(); ++i)
            if (auto* bar = dynamic_cast<TGUIeScrollBar*>(market.holderForItems->container->GetItem(i)))
                bars.push_back(bar);
        return bars;
    }
    // The quantity bar and the price bar of a row.
    static TGUIeScrollBar* QuantityBar(const TGUIpMarket& market, std::int32_t row) { return Bars(market).at(2 * row); }
    static TGUIeScrollBar* PriceBar(const TGUIpMarket& market, std::int32_t row)
    {
        return Bars(market).at(2 * row + 1);
    }
    // The row of the lot on the sell page or the opportunities view.
    static std::int32_t RowOf(const TGUIpMarket& market, const TStorageItem& lot)
    {
        // A quantity bar carries the ID of its lot, and the step of two bars per row gives the
        // bound of the loop. If no row matches, the test is marked as failed and row 0 is
        // returned, so the caller still goes on.
        for (std::int32_t row = 0; 2 * row < static_cast<std::int32_t>(Bars(market).size()); ++row)
            if (QuantityBar(market, row)->ID == lot.properties.FID)
                return row;
        ADD_FAILURE() << "no row";
        return 0;
    }
    static std::int32_t Rows(const TGUIpMarket& market) { return market.FMarketPanelList->container->Count(); }
    static TGUIpMarketPanel& Panel(const TGUIpMarket& market, std::int32_t row)
    {
        // The panel list holds one panel per row in the same order as the bars, so one row number
        // serves both. The cast is unchecked and relies on the list holding nothing but market
        // panels.
        return *static_cast<TGUIpMarketPanel*>(market.FMarketPanelList->container->GetItem(row));
    }
    // The buttons of a holder whose handler is that of the row buttons, in order.
    static std::vector<TGUIeButton*> Buttons(const TGUIeWindow& holder)
    {
        // Picks out the direct children that are buttons, in container order, and callers index
        // the result. In the window itself index 0 is the close button; in the holder of the
        // contracted view each row has two buttons, terminate and then sell at once.
        std::vector<TGUIeButton*> buttons;
        for (std::int32_t i = 0; i < holder.container->Count(); ++i)
            if (auto* button = dynamic_cast<TGUIeButton*>(holder.container->GetItem(i)))
                buttons.push_back(button);
        return buttons;
    }
    void Click(TGUIObject* element)
    {
        ASSERT_NE(element, nullptr);
        // The centre is worked out before the press and the element is not touched afterwards,
        // because the release may free it together with its window, as the close button does.
        const auto x = static_cast<std::int32_t>(element->X()) + element->Width() / 2;
        const auto y = static_cast<std::int32_t>(element->Y()) + element->Height() / 2;
        Press(x, y);
        Release(x, y);
    }
    void ToPage(TGUIpMarket& market, tMarketPage page, tContractualFilter filter = cfOpportunities)
    {
        // The category comes first, since the contractual filter belongs to the concluded-sale
        // page. For the sell page the filter argument is ignored.
        Click(page == mpSell ? market.button_CategorySell : market.button_CategoryValueConcludedSale);
        if (page == mpValueConcludedSale)
            Click(filter == cfOpportunities ? market.button_ContractualFilterOpportunities
                                            : market.button_ContractualFilterContracted);
    }
    static void AddItem(TStorageItem& lot, long double quantity, long double price)
    {
        // Puts a contracted item straight into the lot, past the window, the helper and any limit.
        // That is how a test can contract 4 t in a lot that holds 3 t. The lot takes over the
        // item.
        auto item = std::make_unique<TContractedItem>();
        item->contractedQuantity = quantity;
        item->contractedPrice = price;
        lot.contractedItems.Add(std::move(item));
    }

    // The pen placed last by Pen, null in tests that have no animals.
    TBuilding* pen = nullptr;
};

TEST_F(GUIpMarket, RowsFollowTheFilterAndTheScrollBarWhileTheSumsCoverEveryLot)
{
    // Lots of one kind merge, so each of the 25 is of its own product, quality or flag.
    const char* products[] = {"CABBAGE", "APPLE", "WHEAT"};
    // The three indices keep the 25 lots apart. Products cycle with i % 3, the quality changes
    // every three lots and the organic flag is set from i = 15 on. Lots 1 and 16, for example, are
    // both apples of quality 0, but just the second is organic.
    for (int i = 0; i < 25; ++i)
        Lot(products[i % 3], 1 + i, 10, -1, static_cast<tQuality>(i / 3 % 5), i / 15 == 1);
    // A hidden lot is never shown.
    StorageList->AddProductToStorage("[PRODUCT CABBAGE]", 1, 1, qFirstClass, false, -1, true);
    // The hidden lot is in the storage all the same: 26 lots are stored and 25 are offered.
    ASSERT_EQ(StorageList->Count(), 26);
    TGUIpMarket& market = Open();
    EXPECT_EQ(Rows(market), 10);
    // The maximum is the number of shown lots. With 10 rows visible the last useful position is 25
    // - 10 = 15, which is where a request for 99 ends up.
    EXPECT_EQ(market.scrollBarForItems->MaxValue(), 25);
    market.scrollBarForItems->SetPosition(99);
    EXPECT_EQ(market.scrollBarForItems->Position(), 15);
    EXPECT_EQ(Rows(market), 10);
    // ID4 holds the index of the lot in StorageList, so after scrolling to 15 the first row has to
    // show lot 15.
    EXPECT_EQ(QuantityBar(market, 0)->ID4, 15) << "the rows follow the position";

    // A booking, then a filter that no lot has: no row, the sum still of every lot.
    QuantityBar(market, 0)->SetPosition(500);
    // The booking of 500 kg lies in a row that the next filter hides. The text is kept to show
    // that the sum is taken over the lots and not over the visible rows.
    const std::string sum = market.labelSumMarketValue->OutText();
    EXPECT_NE(sum, "0" + GetCurrencyName());
    const std::vector<TGUIeButton*> filters = Buttons(*market.label_Filter);
    ASSERT_EQ(filters.size(), 8u);
    for (std::int32_t k = 0; k < 8; ++k) {
        // IDs start at -1 while the hint numbers start at 1, so the button at index 6 has the ID 5
        // and the hint of category 7. The ID becomes activeCropFilter on a click.
        EXPECT_EQ(filters[static_cast<std::size_t>(k)]->ID, k - 1);
        EXPECT_EQ(filters[static_cast<std::size_t>(k)]->HintText,
                  "[GUI MARKET CATEGORY " + std::to_string(k + 1) + "]");
    }
    Click(filters[6]);
    EXPECT_EQ(market.activeCropFilter, 5);
    EXPECT_EQ(Rows(market), 0);
    EXPECT_TRUE(Bars(market).empty()) << "the rows of the last view are gone";
    EXPECT_EQ(market.labelSumMarketValue->OutText(), sum);
    const TGUIObjectList& crumbs = *market.label_Category->container;
    EXPECT_EQ(static_cast<TGUIeLabel*>(crumbs.GetItem(crumbs.Count() - 1))->OutText(), "[GUI MARKET CATEGORY 7]");

    // Vegetables alone: the cabbage lots.
    Click(Buttons(*market.label_Filter)[2]);
    // Both bars of a row carry the lot index in ID4, so the loop can look up the lot from either
    // of them.
    for (TGUIeScrollBar* bar : Bars(market))
        EXPECT_EQ(StorageList->GetItem(bar->ID4)->properties.itemType, 1);
}

TEST_F(GUIpMarket, QuantityBarsReachWhatIsFreeAndNoMore)
{
    // Of the 12.34 t, 2 t are already contracted, which leaves 10.34 t or 10340 kg to book.
    TStorageItem* lot = Lot("CABBAGE", 12.34L, 100);
    AddItem(*lot, 2, 50);
    TGUIpMarket& market = Open();
    TGUIeScrollBar* bar = QuantityBar(market, 0);
    // MaxValue is one more than the highest position a quantity bar can take, hence the - 1 here
    // and in the tests below.
    EXPECT_EQ(bar->MaxValue() - 1, 10340) << "kilograms";
    // An ID6Ext of -1 marks a bar that counts in kilograms. For a pen's lot it holds the weight of
    // one animal in tonnes instead.
    EXPECT_EQ(bar->ID6Ext, -1);
    EXPECT_EQ(lot->properties.bookedQuantity, 0) << "building a row books nothing";
    // One click on an arrow moves 100 positions, which is 100 kg or 0.1 t.
    Click(bar->IncrementButton());
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_NEAR(static_cast<double>(lot->properties.bookedQuantity), 0.1, 1e-9);
    EXPECT_EQ(Panel(market, 0).LabelSBarQuantity->OutText(), FormatNumberPrecision(0.1, 8, 1));

    // 6 t of the 10.34 t booked for sale leave 4.34 t for contracts, and the other way round.
    bar->SetPosition(6000);
    ToPage(market, mpValueConcludedSale);
    EXPECT_EQ(QuantityBar(market, 0)->MaxValue() - 1, 4340);
    QuantityBar(market, 0)->SetPosition(4340);
    ToPage(market, mpSell);
    // Seen from the sell page, 12.34 - 2 - 4.34 = 6 t remain. That is exactly the booking made
    // here before, so the bar stands at its end.
    EXPECT_EQ(QuantityBar(market, 0)->MaxValue() - 1, 6000);
    EXPECT_EQ(QuantityBar(market, 0)->Position(), 6000) << "page switches keep the bookings";
    EXPECT_NEAR(static_cast<double>(lot->GetFreeQuantity()), 0, 1e-9);

    // Items 4, 4 and 2 of a 10 t lot: the first can grow by nothing.
    TStorageItem* full = Lot("WHEAT", 10, 80);
    AddItem(*full, 4, 80);
    AddItem(*full, 4, 80);
    AddItem(*full, 2, 80);
    ToPage(market, mpValueConcludedSale, cfContracted);
    std::vector<TGUIeScrollBar*> bars = Bars(market);
    // One row for the cabbage item and three for the wheat items. Index 2 in the bars is therefore
    // the quantity bar of the first wheat item, and index 4 that of the second.
    ASSERT_EQ(Rows(market), 4);
    EXPECT_EQ(bars[2]->ID2, 0);
    // A contracted bar reaches its own quantity plus what is free in the lot: 4 t + 0 t.
    EXPECT_EQ(bars[2]->MaxValue() - 1, 4000);
    bars[4]->SetPosition(1000);
    EXPECT_EQ(full->contractedItems.GetItem(1)->contractedQuantity, 1) << "each bar edits its own item";
    EXPECT_EQ(full->contractedItems.GetItem(0)->contractedQuantity, 4);
}

// Items of 4 t and 4 t of a 10 t lot share the 2 t that are free: whichever bar takes them, the
// other reaches its own booking and no more, and every row shows the lot's free quantity.
TEST_F(GUIpMarket, EveryBarOfALotFollowsAMoveOfAnyOfItsBars)
{
    TStorageItem* lot = Lot("WHEAT", 10, 80);
    AddItem(*lot, 4, 80);
    AddItem(*lot, 4, 80);
    TGUIpMarket& market = Open();
    ToPage(market, mpValueConcludedSale, cfContracted);
    ASSERT_EQ(Rows(market), 2);
    // The free quantity belongs to the lot, so each row of the lot must show the same figure, not
    // just the row whose bar was moved.
    const auto freeShown = [&](long double tonnes) {
        for (std::int32_t row = 0; row < Rows(market); ++row)
            EXPECT_EQ(Panel(market, row).LabelQuantity->OutText(), FormatNumberPrecision(double(tonnes), 6, 1))
                << "row " << row;
    };
    // The two pointers are used to the end of the test, which needs the window to update its bars
    // in place on a move instead of building the rows anew.
    TGUIeScrollBar* first = QuantityBar(market, 0);
    TGUIeScrollBar* second = QuantityBar(market, 1);
    // 25 clicks ask for 2.5 t but 2 t are free. The item stops at 4 + 2 = 6 t and the last five
    // clicks change nothing.
    for (int i = 0; i < 25; ++i)
        Click(first->IncrementButton());
    EXPECT_EQ(lot->contractedItems.GetItem(0)->contractedQuantity, 6);
    EXPECT_EQ(second->MaxValue() - 1, 4000);
    freeShown(0);
    Click(second->IncrementButton());
    EXPECT_EQ(lot->contractedItems.GetItem(1)->contractedQuantity, 4) << "nothing is left to take";

    // A step back frees 100 kg for the other bar; taking it leaves the first where it stands.
    Click(first->DecrementButton());
    EXPECT_EQ(second->MaxValue() - 1, 4100);
    freeShown(0.1L);
    Click(second->IncrementButton());
    EXPECT_NEAR(double(lot->contractedItems.GetItem(1)->contractedQuantity), 4.1, 1e-9);
    // The 100 kg given back are now in the second item, so the first may reach 10 - 4.1 = 5.9 t,
    // which is where it already stands.
    EXPECT_EQ(first->MaxValue() - 1, 5900);
    EXPECT_EQ(first->Position(), 5900);
    freeShown(0);
    EXPECT_NEAR(double(lot->GetFreeQuantity()), 0, 1e-9);
}

// A booking holds the goods from a delivery while the window is open; once it is closed the
// day's check finds them for the contract.
TEST_F(GUIpMarket, ABookingHoldsGoodsFromAContractOnlyWhileTheWindowIsOpen)
{
    TStorageItem* lot = Lot("APPLE", 10, 100);
    AddItem(*lot, 3, 150);
    auto accepted = Contracts->CreateContract();
    accepted->properties.status = csActive;
    accepted->properties.contractedType = "[PRODUCT APPLE]";
    accepted->properties.contractedQuantity = 5;
    accepted->properties.contractShouldFinish = GameState.gameDate + 100;
    // The reference is taken before the pointer is moved into the list. The move passes on
    // ownership and leaves the contract at its address, so the reference stays good while the list
    // keeps it.
    tContractProperties& contract = accepted->properties;
    Contracts->Add(std::move(accepted));

    TGUIpMarket& market = Open();
    // 3 t are contracted and 7 t booked, so none of the 10 t is left for the 5 t of the contract.
    // Closing the window brings the 7 t back into reach.
    QuantityBar(market, 0)->SetPosition(7000);
    Contracts->CheckContractStatus();
    EXPECT_FALSE(contract.isCanFinish) << "booked while the window is open";
    // This is the close button. The window is freed by the click, so market must not be used below
    // this line.
    Click(Buttons(market).at(0));
    ASSERT_EQ(GUIMarket, nullptr);
    Contracts->CheckContractStatus();
    EXPECT_TRUE(contract.isCanFinish);

    // What the contracted sales hold stays theirs: 3 t of the 10 t leave too little for 8 t.
    contract.contractedQuantity = 8;
    Contracts->CheckContractStatus();
    EXPECT_FALSE(contract.isCanFinish);
}

TEST_F(GUIpMarket, APensLotStepsOneAnimalAndItsSaleSetsTheHerd)
{
    TStorageItem* lot = Pen(20, 500, 1000);
    ASSERT_NE(lot, nullptr);
    TGUIpMarket& market = Open();
    TGUIeScrollBar* bar = QuantityBar(market, 0);
    // 500 kg are 0.5 t, a value that long double holds exactly, so the quantities here can be
    // compared without a tolerance.
    EXPECT_EQ(bar->ID6Ext, 0.5L);
    // Here one position is one animal: 10 t / 0.5 t = 20.
    EXPECT_EQ(bar->MaxValue() - 1, 20);
    bar->SetPosition(3);
    // Three animals of 0.5 t. At 1000 a tonne the sale brings 1500 and leaves 17 animals and 8.5
    // t.
    EXPECT_EQ(lot->properties.bookedQuantity, 1.5L);
    Click(market.button_Buy_Sell_Contracting);
    EXPECT_EQ(pen->buildingProperties.animalProperties.ActualNumberOfAnimals(), 17);
    EXPECT_EQ(lot->properties.quantity, 8.5L);
    EXPECT_EQ(GameState.money, 101500);

    QuantityBar(market, 0)->SetPosition(17);
    Click(market.button_Buy_Sell_Contracting);
    EXPECT_EQ(pen->buildingProperties.animalProperties.ActualNumberOfAnimals(), 0);
    TStorageItem* gone = nullptr;
    // With the last animal the lot itself goes, so the search by building finds no index.
    EXPECT_EQ(StorageList->GetStorageItemByAssignedBuilding(pen->buildingProperties.ID, gone), -1);
    EXPECT_EQ(Rows(market), 0);
}

TEST_F(GUIpMarket, SellingPaysTheRoundedSumOfAllRowsAsMarketIncome)
{
    TStorageItem* cabbage = Lot("CABBAGE", 5, 100);
    TStorageItem* wheat = Lot("WHEAT", 1, 33);
    // The price has to be set under the real name, as Lot writes it through the market entry. The
    // name is replaced afterwards, and from then on no entry is found for the lot.
    TStorageItem* bare = Lot("APPLE", 2, 0);
    // No market entry: price 0, sold for nothing.
    bare->properties.itemName = FixedString("[PRODUCT NONE]");
    TGUIpMarket& market = Open();
    QuantityBar(market, RowOf(market, *cabbage))->SetPosition(2500);
    // 2500 kg are 2.5 t, at 100 a tonne 250.
    EXPECT_EQ(Panel(market, RowOf(market, *cabbage)).LabelSumItemPrice->OutText(), "250" + GetCurrencyName());
    QuantityBar(market, RowOf(market, *wheat))->SetPosition(500);
    QuantityBar(market, RowOf(market, *bare))->SetPosition(2000);
    EXPECT_EQ(market.labelSumMarketValue->OutText(), "266" + GetCurrencyName()) << "250 + 16.5, halves to even";
    // Read before the sale, so the check below is on the growth and does not depend on what the
    // list already held.
    const long double income = Statistics->GetFromIncomeList(3, 0);
    Click(market.button_Buy_Sell_Contracting);
    EXPECT_EQ(GameState.money, 100266);
    EXPECT_EQ(Statistics->GetFromIncomeList(3, 0), income + 266) << "booked as market income";
    EXPECT_EQ(cabbage->properties.quantity, 2.5L);
    EXPECT_EQ(wheat->properties.quantity, 0.5L);
    EXPECT_EQ(StorageList->Count(), 2) << "the lot without an entry was sold out and removed";
    EXPECT_EQ(market.labelSumMarketValue->OutText(), "0" + GetCurrencyName());
}

TEST_F(GUIpMarket, ContractsAreConcludedOnlyWithTheHelperAtTheReachablePrice)
{
    TStorageItem* lot = Lot("CABBAGE", 10, 100);
    TGUIpMarket& market = Open();
    // A maximum of 1 leaves 0 as the single position, so the price cannot be moved on this page.
    EXPECT_EQ(PriceBar(market, 0)->MaxValue(), 1) << "the sell page has the one price";
    EXPECT_FALSE(market.label_Filter2->ObjectVisible());
    ToPage(market, mpValueConcludedSale);
    EXPECT_TRUE(market.label_Filter2->ObjectVisible());
    TGUIeScrollBar* price = PriceBar(market, 0);
    // ID5 is the lowest price of the bar and the position is added to it. Position 30 stands for
    // 130, so 4 t come to 520.
    EXPECT_EQ(price->ID5, 100);
    price->SetPosition(1000);
    EXPECT_EQ(price->Position() + price->ID5, 150) << "the top of the range is reachable";
    price->SetPosition(30);
    QuantityBar(market, 0)->SetPosition(4000);
    EXPECT_EQ(Panel(market, 0).LabelSumItemPrice->OutText(), "520" + GetCurrencyName());

    // No helper: the action is disabled and asks for one.
    EXPECT_FALSE(market.button_Buy_Sell_Contracting->ButtonEnabled());
    EXPECT_NE(market.button_Buy_Sell_Contracting->HintText.find("[GUI MARKET HIRE HELPER]"), std::string::npos);
    // The handler is called directly because the button is disabled. It has to refuse by itself
    // when there is no helper.
    market.BuySellButtonClickEvent(market.button_Buy_Sell_Contracting, 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(lot->contractedItems.Count(), 0);

    EXPECT_EQ(market.button_HireMarketHelper->HintText, "[GUI MARKET BUTTON HIRE HELPER]");
    Click(market.button_HireMarketHelper);
    EXPECT_TRUE(GameState.marketHelper);
    EXPECT_TRUE(market.button_HireMarketHelper->Down());
    EXPECT_EQ(market.button_HireMarketHelper->HintText, "[GUI MARKET BUTTON DISMISS HELPER]");
    EXPECT_EQ(GameState.money, 100000) << "the helper is free";
    ASSERT_TRUE(market.button_Buy_Sell_Contracting->ButtonEnabled());
    // 10 t less the 4 t booked. Concluding moves those 4 t from the booking to an item, and the
    // free 6 t must not change on the way.
    const long double free = lot->GetFreeQuantity();
    Click(market.button_Buy_Sell_Contracting);
    ASSERT_EQ(lot->contractedItems.Count(), 1);
    EXPECT_EQ(lot->contractedItems.GetItem(0)->contractedQuantity, 4);
    EXPECT_EQ(lot->contractedItems.GetItem(0)->contractedPrice, 130);
    EXPECT_EQ(lot->GetFreeQuantity(), free) << "the booking became the contract";
    EXPECT_EQ(lot->properties.bookedContractedPrice, 130);
    EXPECT_EQ(GameState.money, 100000);

    // Dismissed, the helper leaves the contract in its lot and no new one is concluded.
    Click(market.button_HireMarketHelper);
    EXPECT_FALSE(GameState.marketHelper);
    EXPECT_FALSE(market.button_HireMarketHelper->Down());
    EXPECT_EQ(market.button_HireMarketHelper->HintText, "[GUI MARKET BUTTON HIRE HELPER]");
    EXPECT_FALSE(market.button_Buy_Sell_Contracting->ButtonEnabled());
    EXPECT_EQ(lot->contractedItems.Count(), 1);
}

TEST_F(GUIpMarket, TheContractedViewEditsTerminatesAndSellsItsItems)
{
    TStorageItem* lot = Lot("CABBAGE", 10, 90);
    AddItem(*lot, 4, 120);
    AddItem(*lot, 2, 100);
    AddItem(*lot, 1, 95);
    TStorageItem* small = Lot("WHEAT", 3, 90);
    AddItem(*small, 4, 100);
    TGUIpMarket& market = Open();
    ToPage(market, mpValueConcludedSale, cfContracted);
    ASSERT_EQ(Rows(market), 4);
    EXPECT_TRUE(market.labelSumValue->ObjectVisible());
    // Σ price × quantity contracted, beside Σ quantity × today's price.
    EXPECT_EQ(market.labelSumValue->OutText(), FormatThousands(1175) + GetCurrencyName());
    // All four items are valued at the price of the day: (4 + 2 + 1 + 4) * 90 = 990.
    EXPECT_EQ(market.labelSumMarketValue->OutText(), "990" + GetCurrencyName());
    // Returns the index of the row's first button, so half of it is the row and the next index is
    // the button that sells at once. Buttons are matched by the lot ID and the item index in ID2.
    // Both returns need the type std::size_t, since the lambda's return type is deduced from them.
    const auto rowOf = [&](const TStorageItem* of, std::int32_t item) {
        std::vector<TGUIeButton*> buttons = Buttons(*market.holderForItems);
        for (std::size_t i = 0; i < buttons.size(); i += 2)
            if (buttons[i]->ID == of->properties.FID && buttons[i]->ID2 == item)
                return i;
        ADD_FAILURE() << "no row";
        return std::size_t{0};
    };
    EXPECT_EQ(Panel(market, static_cast<std::int32_t>(rowOf(lot, 0) / 2)).LabelSumItemPrice->OutText(),
              "90" + GetCurrencyName())
        << "the unit price";

    // Sell now pays today's price for what the lot holds; the item keeps the rest.
    Click(Buttons(*market.holderForItems)[rowOf(small, 0) + 1]);
    // The lot holds 3 t of the 4 t contracted: 3 * 90 = 270 is paid and 1 t stays in the item.
    EXPECT_EQ(GameState.money, 100270);
    EXPECT_EQ(small->properties.quantity, 0);
    ASSERT_EQ(small->contractedItems.Count(), 1);
    EXPECT_EQ(small->contractedItems.GetItem(0)->contractedQuantity, 1);
    EXPECT_NE(LotOfId(small->properties.FID), nullptr) << "a lot emptied by a sale at once stays";
    Click(Buttons(*market.holderForItems)[rowOf(lot, 0) + 1]);
    // Item 0 is covered in full and brings 4 * 90 = 360. It is then removed, so the items behind
    // it move down by one, and the next click on item 1 means the one of 1 t. That is why the row
    // is searched again before each click.
    EXPECT_EQ(GameState.money, 100630);
    EXPECT_EQ(lot->properties.quantity, 6);
    ASSERT_EQ(lot->contractedItems.Count(), 2);

    Click(Buttons(*market.holderForItems)[rowOf(lot, 1)]);
    ASSERT_EQ(lot->contractedItems.Count(), 1);
    EXPECT_EQ(lot->contractedItems.GetItem(0)->contractedQuantity, 2);
    EXPECT_EQ(Rows(market), 2);

    // In this view the main button clears the items of all lots, also that of the wheat lot, which
    // has no goods left.
    Click(market.button_Buy_Sell_Contracting);
    EXPECT_EQ(lot->contractedItems.Count(), 0);
    EXPECT_EQ(small->contractedItems.Count(), 0);
    EXPECT_EQ(Rows(market), 0);
    ToPage(market, mpSell);
    EXPECT_FALSE(market.labelSumValue->ObjectVisible());
}

TEST_F(GUIpMarket, SellingAPensContractedItemAtOnceSetsTheHerd)
{
    TStorageItem* lot = Pen(20, 500, 1000);
    AddItem(*lot, 2, 900);
    TGUIpMarket& market = Open();
    ToPage(market, mpValueConcludedSale, cfContracted);
    // There is one row, so index 1 is its sell-at-once button. The 2 t go at the price of the day,
    // 1000, and not at the contracted 900, and they are four animals of 0.5 t.
    Click(Buttons(*market.holderForItems)[1]);
    EXPECT_EQ(GameState.money, 102000);
    EXPECT_EQ(pen->buildingProperties.animalProperties.ActualNumberOfAnimals(), 16);
    EXPECT_EQ(lot->properties.quantity, 8);
}

TEST_F(GUIpMarket, BookingsLastWhileOpenAndTheClockStandsUntilTheClose)
{
    TStorageItem* lot = Lot("CABBAGE", 10, 100);
    // Opening stops the clock and closing restores it, so it has to run beforehand for the check
    // after the close to mean anything.
    GameState.clockRunning = true;
    TGUIpMarket& market = Open();
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_FALSE(ChangeGameSpeed(kSpeedPause));
    EXPECT_FALSE(ChangeGameSpeed(kSpeedFast));
    EXPECT_FALSE(GameState.clockRunning);
    QuantityBar(market, 0)->SetPosition(3000);
    ToPage(market, mpValueConcludedSale, cfContracted);
    ToPage(market, mpValueConcludedSale, cfOpportunities);
    QuantityBar(market, 0)->SetPosition(2000);
    // Position 10 sets the contract price to 110, so the 100 seen after reopening shows that the
    // price was reset as well.
    PriceBar(market, 0)->SetPosition(10);
    ToPage(market, mpSell);
    EXPECT_EQ(lot->properties.bookedQuantity, 3);
    EXPECT_EQ(lot->properties.bookedContractedQuantity, 2);

    // The close button frees the window inside its own release; the bookings stay in the lot.
    std::vector<TGUIeButton*> own = Buttons(market);
    Click(own.at(0));
    EXPECT_EQ(GUIMarket, nullptr);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_EQ(lot->properties.bookedQuantity, 3);
    EXPECT_TRUE(ChangeGameSpeed(kSpeedFast));

    TGUIpMarket& again = Open();
    EXPECT_EQ(lot->properties.bookedQuantity, 0);
    EXPECT_EQ(lot->properties.bookedContractedQuantity, 0);
    EXPECT_EQ(lot->properties.bookedContractedPrice, 100);
    EXPECT_EQ(again.activePage, mpSell);
}

// A refresh shows the game and writes nothing of it, on every page and view: not the bookings
// beyond what the bars reach, a contracted price above the price range or part of an animal.
TEST_F(GUIpMarket, ARefreshWritesNothingOfTheGame)
{
    TStorageItem* cabbage = Lot("CABBAGE", 10, 100);
    AddItem(*cabbage, 4, 1000);
    TStorageItem* cows = Pen(20, 500, 1000);
    TGUIpMarket& market = Open();
    // None of these values can be shown by a bar: 12 t and 30 t exceed the 10 t lot, and 3.3 t are
    // 6.6 animals. If a refresh wrote a bar's clamped position back, the bytes compared below
    // would differ.
    cabbage->properties.bookedQuantity = 12;
    cabbage->properties.bookedContractedQuantity = 30;
    cabbage->properties.bookedContractedPrice = 900;
    cows->properties.bookedQuantity = 3.3L;
    // Turns storage, market and game state into bytes, so one comparison covers everything they
    // write to a stream without naming fields.
    const auto game = [] {
        TMemoryStream out;
        StorageList->ToStream(out);
        Market->ToStream(out);
        WriteRecord(out, GameState);
        return out.TakeBytes();
    };
    const std::vector<std::uint8_t> before = game();
    for (const auto& [page, filter] :
         {std::pair{mpSell, cfOpportunities}, std::pair{mpValueConcludedSale, cfOpportunities},
          std::pair{mpValueConcludedSale, cfContracted}}) {
        SCOPED_TRACE(testing::Message() << "page " << int(page) << " view " << int(filter));
        // The view is set through its fields so that nothing but RefreshData runs between the two
        // snapshots.
        market.activePage = page;
        market.activeContractualFilter = filter;
        market.RefreshData();
        ASSERT_FALSE(Bars(market).empty());
        EXPECT_EQ(game(), before);
    }
}

// Lots as a save may hold them: huge, negative, of weightless animals.
TEST_F(GUIpMarket, OutlandishLotsOpenTheWindowWithBoundedBars)
{
    // In kilograms this quantity is 1e15, far beyond a 32-bit position, and quantity times price
    // is about 2e21, which exceeds 64 bits too.
    TStorageItem* huge = Lot("CABBAGE", 1e12L, std::numeric_limits<std::int32_t>::max());
    AddItem(*huge, 5e11L, -1e15L);
    TStorageItem* negative = Lot("WHEAT", 5, 10);
    negative->properties.quantity = -5;
    Pen(6, 0, 10, 3);
    for (const auto& [page, filter] :
         {std::pair{mpSell, cfOpportunities}, std::pair{mpValueConcludedSale, cfOpportunities},
          std::pair{mpValueConcludedSale, cfContracted}}) {
        // Each view gets a fresh window, because the loop below moves every bar and opening clears
        // the bookings of the pass before.
        TGUIpMarket& market = Open();
        ToPage(market, page, filter);
        ASSERT_FALSE(Bars(market).empty());
        for (TGUIeScrollBar* bar : Bars(market)) {
            EXPECT_GE(bar->MaxValue(), 1);
            EXPECT_GE(bar->Position(), 0);
            EXPECT_LT(bar->Position(), bar->MaxValue());
            // Asks for the largest position there is, so the limit is tested when the bar is moved
            // as well as when it is built.
            bar->SetPosition(std::numeric_limits<std::int32_t>::max());
        }
        if (page == mpSell) {
            EXPECT_EQ(QuantityBar(market, 2)->MaxValue(), 1) << "a negative limit gives an empty bar";
            EXPECT_EQ(Bars(market)[4]->ID6Ext, -1) << "weightless animals count in kilograms";
        }
        CloseGameWindow(mwMarket);
    }
}

} // namespace
} // namespace quorvane::fixtures

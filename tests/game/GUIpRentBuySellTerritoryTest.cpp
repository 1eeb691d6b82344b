/*
 * Tests the window that rents, buys, sells and gives back land, together with the drag tool that
 * feeds it. In buy mode an area arrives with a code for why it may not be taken, and the window
 * turns it into size, soil, prices, hint and button states; otherwise it works on one existing
 * field. The results are read from TerritoryList, GameState.money, Statistics and the log. With
 * confirmWindows on, a question comes between press and action. A completed action closes the
 * window, so its reference must not be used afterwards.
 */
#include "game/InputFixture.h"

#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeLabel.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "screens/UGUIpRentBuySellTerritory.h"
#include "screens/UGUIpTerritory.h"
#include "shell/MainLoop.h"
#include "shell/UMain.h"
#include "simulation/GameClock.h"
#include "simulation/TerritoryDeals.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UStatistics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace quorvane::fixtures {
namespace {

// The territory window on the 30 x 30 map of soil 50 at difficulty 1, with a road along column
// 20 from row 0 to 29.
class GUIpRentBuySellTerritory : public InputWorld {
protected:
    void SetUp() override
    {
        InputWorld::SetUp();
        screen->AddImage("gui_panel_RentBuySellTerritory", 367, 268, 367, 268, 1);
        screen->AddImage("stars_16x16", 16, 16, 16, 16, 2);
        screen->AddImage("button_gui_Territory_60x40", 60, 40, 60, 40, 8);
        screen->AddImage("button_close_16x16", 16, 16, 16, 16, 4);
        GameState.difficulty = 1;
        GameState.money = 20000;
        ResetContractsForNewGame();
        // Soil 50 at difficulty 1 makes a cell cost 100 and the daily rent the price / 730, so 10
        // x 10 cells cost 10000 and rent for 14.
        Soil(50);
        // A rectangle needs the road beside it: from the west it has to reach column 19, from the
        // east begin at column 21.
        for (int32_t y = 0; y < kMapSize; ++y)
            Road(20, y);
    }

    static void Soil(long double value)
    {
        for (int32_t x = 0; x < kMapSize; ++x)
            for (int32_t y = 0; y < kMapSize; ++y)
                GroundAt(x, y)->properties.groundProperties[0] = value;
    }

    TGUIpRentBuySellTerritory& OpenBuyWindow()
    {
        // The -1 stands for no field: the area comes later, from a drag.
        MissionData->CreateGUIRentBuySellTerritory(true, -1);
        TGUIpRentBuySellTerritory* window = OpenTerritoryWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    TGUIpRentBuySellTerritory& OpenSellWindow(const TTerritory& territory)
    {
        // The field is passed by its ID and its own size counts, so no Mark follows.
        MissionData->CreateGUIRentBuySellTerritory(false, territory.properties.ID);
        TGUIpRentBuySellTerritory* window = OpenTerritoryWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The area as the tool hands it over after a drag.
    static TGUIpRentBuySellTerritory& Mark(TGUIpRentBuySellTerritory& window, int32_t x, int32_t y, int32_t w,
                                           int32_t h, int32_t enableBuyRent = 0)
    {
        // Code 0 lets the area through, 1 says a cell is taken and 4 that no road is beside it.
        // The window takes the code as given here, so a test can hand over a refusal on free
        // ground.
        TerritoryAreaDragged({x, y, -1}, w, h, enableBuyRent);
        return window;
    }

    static int FilledStars(const TGUIpRentBuySellTerritory& window)
    {
        int filled = 0;
        // Pattern 0 is the filled star.
        for (const TGUIeImage* star : window.stars)
            filled += star->Pattern() == 0 ? 1 : 0;
        return filled;
    }
    static bool HintHas(const TGUIpRentBuySellTerritory& window, const std::string& key)
    {
        return window.label_hint->OutText().find(key) != std::string::npos;
    }
    // The index steps in threes per kind, so this is the first entry of the territory kind.
    static long double Achieved() { return AchievementList->GetItem(actTerritory * 3)->properties.rewardData; }
    static std::string Cur() { return GetCurrencyName(); }

    // A player's field of 10 x 5 at (10, 10), beside the road at column 20 only when wide enough.
    static TTerritory& OwnField(tOwnerType owner, int32_t w = 10, int32_t h = 10, int32_t price = 0)
    {
        // At the default size it covers columns 10 to 19 and rows 10 to 19, next to the road: 100
        // cells, worth 10000 at soil 50 and difficulty 1. For a rented field the price is the
        // daily rent.
        return *TerritoryList->AddNewTerritory({10, 10, -1}, w, h, price, owner);
    }
};

TEST_F(GUIpRentBuySellTerritory, TheWindowShowsWhatTheDraggedRectangleWouldCost)
{
    TGUIpRentBuySellTerritory& window = OpenBuyWindow();
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_TRUE(MissionData->showAnimatedLayerWithAlpha);
    EXPECT_EQ(window.X(), 160);
    EXPECT_EQ(window.Y(), 140);
    EXPECT_TRUE(TerritoryBuyModeActive());

    struct Case {
        int32_t x, y, w, h, enableBuyRent;
        const char* size;
        bool enabled;
        const char* hint;
    };
    // 2 x 5 is too small and shows no size, 15 x 14 = 210 is too large, and 10 x 20 = 200 still
    // passes. The codes 1 and 4 lock both buttons even at a good size. The last case has to stay
    // 10 x 10, since the prices after the loop are read from it.
    const Case cases[] = {
        {14, 10, 2, 5, 0, "-", false, "[HINT MINIMUM TERRITORY] <br> [OK]"},
        {5, 10, 15, 14, 0, "15x14 (210 [SQUARE])", false, "[HINT MAXIMUM TERRITORY]"},
        {10, 5, 10, 20, 0, "10x20 (200 [SQUARE])", true, "[HINT] <br> [OK]"},
        {10, 10, 10, 10, 0, "10x10 (100 [SQUARE])", true, "[HINT] <br> [OK]"},
        {10, 10, 10, 10, 1, "10x10 (100 [SQUARE])", false, "[HINT TERRITORY MUST BE PLACED ON FREE GROUND]"},
        {10, 10, 10, 10, 4, "10x10 (100 [SQUARE])", false, "[HINT TERRITORY MUST BE PLACED NEXT TO A ROAD]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size + std::string(" ") + std::to_string(c.enableBuyRent));
        Mark(window, c.x, c.y, c.w, c.h, c.enableBuyRent);
        EXPECT_EQ(window.label_territorySize->OutText(), c.size);
        EXPECT_EQ(window.button_Rent->ButtonEnabled(), c.enabled);
        EXPECT_EQ(window.button_Buy->ButtonEnabled(), c.enabled);
        EXPECT_TRUE(HintHas(window, c.hint)) << window.label_hint->OutText();
        EXPECT_EQ(window.label_hint->OutText().rfind("[HINT]", 0), 0u) << "the hint is rebuilt from its caption";
    }
    // The last 10 x 10 of soil 50: a rent of 10000 / 730 a day.
    EXPECT_EQ(window.label_averageSoilQuality->OutText(), "50%");
    EXPECT_EQ(window.label_buyPrice->OutText(), FormatThousands(10000) + Cur());
    // 10000 / 730 = 13.7, rounded to 14.
    EXPECT_EQ(window.label_rentPrice->OutText(), "14" + Cur() + " / [DAY]");
    EXPECT_EQ(window.label_actualRentPrice->OutText(), "-");
    // Skin 8 is the normal price and 3 the one beyond the player's money.
    EXPECT_EQ(window.label_buyPrice->skinNum, 8);
    // 2 x 5 again: the prices go, the stars empty.
    Mark(window, 14, 10, 2, 5);
    EXPECT_EQ(window.label_buyPrice->OutText(), "");
    EXPECT_EQ(window.label_averageSoilQuality->OutText(), "-");
    EXPECT_EQ(FilledStars(window), 0);
}

TEST_F(GUIpRentBuySellTerritory, StarsFollowTheSoilClassAndMoneyBelowThePriceLocksOnlyBuy)
{
    TGUIpRentBuySellTerritory& window = OpenBuyWindow();
    // The soil values sit at the steps: 19 gives no star, 20 already two, and 79 and 80 part four
    // from five.
    for (const auto& [soil, filled] : {std::pair{19, 0}, {20, 2}, {50, 3}, {79, 4}, {80, 5}}) {
        // The soil is read when the area is handed over, so each change is followed by a new Mark.
        Soil(soil);
        Mark(window, 10, 10, 10, 10);
        EXPECT_EQ(FilledStars(window), filled) << soil;
    }
    Soil(50);
    // One short of the 10000 locks Buy, while exactly 10000 is enough further down. Rent takes no
    // money up front, so it stays open.
    GameState.money = 9999;
    Mark(window, 10, 10, 10, 10);
    EXPECT_FALSE(window.button_Buy->ButtonEnabled());
    EXPECT_TRUE(window.button_Rent->ButtonEnabled());
    EXPECT_EQ(window.label_buyPrice->skinNum, 3);
    EXPECT_TRUE(HintHas(window, "[OK] <br> [GUI TERRITORY YOU DON'T HAVE ENOUGH MONEY TO BUY]"));
    GameState.money = 10000;
    // A refresh is enough to take in the new money; the area stays as marked.
    window.RefreshData();
    EXPECT_TRUE(window.button_Buy->ButtonEnabled());
    EXPECT_EQ(window.label_buyPrice->skinNum, 8);
}

TEST_F(GUIpRentBuySellTerritory, RentTakesTheFieldWithoutBookingAndTheDayBooksTheRent)
{
    GameSettings.confirmWindows = false;
    // The clock runs before the window opens, so that closing has something to put back.
    GameState.clockRunning = true;
    TGUIpRentBuySellTerritory& window = Mark(OpenBuyWindow(), 10, 10, 10, 5);
    // 50 cells cost 5000, and 5000 / 730 = 6.85 is rounded to 7.
    EXPECT_EQ(window.label_rentPrice->OutText(), "7" + Cur() + " / [DAY]");
    Click(window.button_Rent);
    ASSERT_EQ(TerritoryList->Count(), 1);
    const TTerritory& field = *TerritoryList->GetGround(0);
    EXPECT_EQ(field.properties.territoryOwner(), otOwnRented);
    EXPECT_EQ(field.properties.price, 7);
    EXPECT_EQ(field.properties.territoryPos, (tMapCoordinate{10, 10, -1}));
    EXPECT_EQ(GroundAt(19, 14)->properties.assignedToTerritory, field.properties.ID);
    EXPECT_EQ(GameState.money, 20000) << "rent is paid by the day";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "[LOG TEXT TERRITORY RENT] #" + std::to_string(field.properties.ID));
    EXPECT_EQ(Achieved(), 1);
    EXPECT_EQ(GUIRentBuySellTerritory, nullptr);
    EXPECT_TRUE(GameState.clockRunning) << "the clock is back as the window found it";
    EXPECT_FALSE(MissionData->showAnimatedLayerWithAlpha);
    EXPECT_FALSE(TerritoryDragValid);

    // The rent leaves the money only here, booked under expense 5; a purchase goes under 4.
    ASSERT_TRUE(TerritoryList->PayRentedTerritories());
    EXPECT_EQ(GameState.money, 20000 - 7);
    EXPECT_EQ(Statistics->GetFromExpenseList(5, 0), 7);
}

TEST_F(GUIpRentBuySellTerritory, BuyPaysFirstAndTakesNothingWhenThePaymentIsRefused)
{
    GameSettings.confirmWindows = false;
    TGUIpRentBuySellTerritory& window = Mark(OpenBuyWindow(), 10, 10, 10, 10);
    // The money drops below the price after the refresh, as a day's rent booked while the
    // pause button let the clock run would: nothing is bought, the window stays with the hint.
    GameState.money = 9000;
    // No refresh ran since the money fell, so the button is still enabled and the click reaches
    // the payment.
    Click(window.button_Buy);
    EXPECT_EQ(TerritoryList->Count(), 0);
    EXPECT_EQ(GameState.money, 9000);
    ASSERT_EQ(OpenTerritoryWindow(), &window);
    EXPECT_FALSE(window.button_Buy->ButtonEnabled());
    EXPECT_TRUE(HintHas(window, "[GUI TERRITORY YOU DON'T HAVE ENOUGH MONEY TO BUY]"));
    // The deal refuses without the window too: no field, no money taken, no log line.
    EXPECT_EQ(BuyLand({10, 10, -1}, 10, 10, 10000), nullptr);
    EXPECT_TRUE(log.empty());

    GameState.money = 20000;
    // Needed before the click, because the failed purchase has left Buy disabled.
    window.RefreshData();
    Click(window.button_Buy);
    ASSERT_EQ(TerritoryList->Count(), 1);
    const TTerritory& field = *TerritoryList->GetGround(0);
    EXPECT_EQ(field.properties.territoryOwner(), otOwnBought);
    EXPECT_EQ(field.properties.price, 10000);
    EXPECT_EQ(GameState.money, 10000);
    EXPECT_EQ(Statistics->GetFromExpenseList(4, 0), 10000);
    EXPECT_EQ(log, (std::vector<std::string>{"[LOG TEXT TERRITORY BUY] #" + std::to_string(field.properties.ID)}));
    EXPECT_EQ(Achieved(), 1);
    EXPECT_EQ(GUIRentBuySellTerritory, nullptr);
}

TEST_F(GUIpRentBuySellTerritory, ThePressTestsTheAreaAgain)
{
    GameSettings.confirmWindows = false;
    struct Case {
        const char* what;
        std::function<void()> change;
        // The code the window must hold after the refused press.
        uint8_t enableBuyRent;
    };
    const Case cases[] = {
        {"the computer farmer took a cell", [] { GroundAt(12, 12)->properties.assignedToTerritory = 99; }, 1},
        {"the road is gone",
         [] {
             for (int32_t y = 0; y < kMapSize; ++y)
                 GroundAt(20, y)->properties.assignedToRoad = roNone;
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGUIpRentBuySellTerritory& window = Mark(OpenBuyWindow(), 10, 10, 10, 5);
        ASSERT_TRUE(window.button_Rent->ButtonEnabled());
        // The area was marked while it was good, so the button stays enabled; only the test made
        // on the press can catch the change.
        c.change();
        Click(window.button_Rent);
        EXPECT_EQ(TerritoryList->Count(), 0);
        ASSERT_EQ(OpenTerritoryWindow(), &window);
        EXPECT_EQ(window.enableBuyRent, c.enableBuyRent);
        EXPECT_FALSE(window.button_Rent->ButtonEnabled());
        EXPECT_FALSE(window.button_Buy->ButtonEnabled());
        // A disabled button takes no click.
        Click(window.button_Buy);
        EXPECT_EQ(TerritoryList->Count(), 0);
        // Puts the map back for the next case, whichever change was made.
        GroundAt(12, 12)->properties.assignedToTerritory = -1;
        for (int32_t y = 0; y < kMapSize; ++y)
            Road(20, y);
        CloseGUIRentBuySellTerritory();
    }
}

TEST_F(GUIpRentBuySellTerritory, TheSellWindowOffersTheSaleOrTheBuyOut)
{
    GameState.difficulty = 2;
    TTerritory& bought = OwnField(otOwnBought);
    TGUIpRentBuySellTerritory& sell = OpenSellWindow(bought);
    EXPECT_FALSE(sell.buyWindowsActivated);
    EXPECT_FALSE(TerritoryBuyModeActive());
    EXPECT_EQ(sell.selectedTerritory, &bought);
    EXPECT_EQ(sell.label_buyPrice->OutText(), FormatThousands(4167) + Cur()) << "round(50 x 100 x 2 / 1.2 x 0.5)";
    EXPECT_EQ(sell.label_rentPrice->OutText(), "0" + Cur());
    EXPECT_EQ(sell.label_actualRentPrice->OutText(), "-");
    // A bought field has no rent to end, so only the sale is offered.
    EXPECT_FALSE(sell.button_Rent->ButtonEnabled());
    EXPECT_TRUE(sell.button_Buy->ButtonEnabled());
    // The same button sells a bought field and buys out a rented one; its hint tells which.
    EXPECT_EQ(sell.button_Buy->HintText, "[GUI TERRITORY BUTTON SELL]");
    // A sale of a bought field in work waits for the vehicle.
    bought.properties.isBusy = true;
    sell.RefreshData();
    EXPECT_FALSE(sell.button_Buy->ButtonEnabled());
    CloseGUIRentBuySellTerritory();

    GameState.difficulty = 1;
    // 20 cells cost 2000, and the rent 2000 / 730 = 2.7 is rounded to 3.
    TTerritory& rented = *TerritoryList->AddNewTerritory({0, 0, -1}, 5, 4, 3, otOwnRented);
    rented.properties.isBusy = true;
    TGUIpRentBuySellTerritory& buyOut = OpenSellWindow(rented);
    EXPECT_EQ(buyOut.label_actualRentPrice->OutText(), "3" + Cur() + " / [DAY]");
    // The price is not halved as in the sale above: 5 x 4 x 100 = 2000.
    EXPECT_EQ(buyOut.label_buyPrice->OutText(), FormatThousands(2000) + Cur()) << "the buy-out is the purchase price";
    EXPECT_EQ(buyOut.button_Buy->HintText, "[GUI TERRITORY BUTTON BUY]");
    EXPECT_FALSE(buyOut.button_Rent->ButtonEnabled()) << "no end of rent while a vehicle works it";
    EXPECT_TRUE(buyOut.button_Buy->ButtonEnabled());
    rented.properties.isBusy = false;
    buyOut.RefreshData();
    EXPECT_TRUE(buyOut.button_Rent->ButtonEnabled());
    // Short of the buy-out price: Buy waits for the money.
    GameState.money = 1999;
    buyOut.RefreshData();
    EXPECT_FALSE(buyOut.button_Buy->ButtonEnabled());
    EXPECT_EQ(buyOut.label_buyPrice->skinNum, 3);
    EXPECT_TRUE(HintHas(buyOut, "[GUI TERRITORY YOU DON'T HAVE ENOUGH MONEY TO BUY]"));
}

TEST_F(GUIpRentBuySellTerritory, ABuyOutTakesTheFieldOnlyOncePaid)
{
    GameSettings.confirmWindows = false;
    TTerritory& rented = OwnField(otOwnRented, 10, 10, 14);
    // One short of the buy-out price of 10000.
    GameState.money = 9999;
    // Called past its disabled button the buy-out still pays first.
    OpenSellWindow(rented).BuyOrSell(nullptr, 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(rented.properties.territoryOwner(), otOwnRented);
    EXPECT_EQ(rented.properties.price, 14);
    EXPECT_EQ(GameState.money, 9999);
    // Here the window closes although nothing was paid, while a refused purchase of new land keeps
    // it open.
    EXPECT_EQ(GUIRentBuySellTerritory, nullptr);
    EXPECT_TRUE(log.empty());

    GameState.money = 20000;
    Click(OpenSellWindow(rented).button_Buy);
    EXPECT_EQ(rented.properties.territoryOwner(), otOwnBought);
    // The price field holds the daily rent while the land is rented and the purchase price once it
    // is bought, so 14 gives way to 10000.
    EXPECT_EQ(rented.properties.price, 10000);
    EXPECT_EQ(GameState.money, 10000);
    EXPECT_EQ(Statistics->GetFromExpenseList(4, 0), 10000);
    EXPECT_EQ(log, (std::vector<std::string>{"[LOG TEXT TERRITORY SELL] #-1"}));
    EXPECT_EQ(Achieved(), 0) << "only new land counts";
}

TEST_F(GUIpRentBuySellTerritory, AFieldWithACropStaysAndABareOneGoes)
{
    GameSettings.confirmWindows = false;
    for (const tOwnerType owner : {otOwnRented, otOwnBought}) {
        SCOPED_TRACE(int{owner});
        TTerritory& field = OwnField(owner);
        // A plant name on the field is what makes it not clear; emptying it below is enough to let
        // the field go.
        field.properties.plantName = "[PLANT WHEAT]";
        TGUIpRentBuySellTerritory& window = OpenSellWindow(field);
        // A rented field is given back with the rent button, a bought one sold with the buy
        // button.
        Click(owner == otOwnRented ? window.button_Rent : window.button_Buy);
        EXPECT_EQ(windows, (std::vector<std::string>{"[GUI TERRITORY IS NOT CLEAR]"}));
        EXPECT_EQ(TerritoryList->Count(), 1);
        EXPECT_EQ(GUIRentBuySellTerritory, nullptr) << "the window closes all the same";
        windows.clear();
        FreeTextWindowOK();

        field.properties.plantName = "";
        const int32_t money = GameState.money;
        TGUIpRentBuySellTerritory& again = OpenSellWindow(field);
        Click(owner == otOwnRented ? again.button_Rent : again.button_Buy);
        EXPECT_EQ(TerritoryList->Count(), 0);
        EXPECT_EQ(GroundAt(15, 15)->properties.assignedToTerritory, -1);
        // Ending a rent pays nothing; a sale pays half of the 10000.
        EXPECT_EQ(GameState.money, owner == otOwnRented ? money : money + 5000);
        EXPECT_EQ(log.back(),
                  owner == otOwnRented ? "[LOG TEXT TERRITORY RENT TERMINATE] #-1" : "[LOG TEXT TERRITORY SELL] #-1");
        EXPECT_EQ(GUIRentBuySellTerritory, nullptr);
    }
    EXPECT_EQ(Statistics->GetFromIncomeList(4, 0), 5000);
}

TEST_F(GUIpRentBuySellTerritory, SellingAGreenhouseFieldSellsTheGreenhouseAndTheLand)
{
    GameSettings.confirmWindows = false;
    // Placing the greenhouse also makes the field under it, so the test adds none itself.
    TBuilding* greenhouse = PlaceAt("GREENHOUSE", 13, 13, otOwnBought, 6000);
    ASSERT_NE(greenhouse, nullptr);
    ASSERT_EQ(TerritoryList->Count(), 1);
    TTerritory& field = *TerritoryList->GetGround(0);
    ASSERT_EQ(field.properties.assignedToBuilding, greenhouse->buildingProperties.ID);
    const int32_t money = GameState.money;
    TGUIpRentBuySellTerritory& window = OpenSellWindow(field);
    // Read before the click, which frees the window.
    const int32_t land = window.buyPrice;
    EXPECT_EQ(land, CalculateLandPrice(3, 50, 4, 4));
    Click(window.button_Buy);
    // Clears the sold building away before the list is counted.
    FreeDeadSprites();
    EXPECT_EQ(TerritoryList->Count(), 0);
    EXPECT_EQ(BuildingList->Count(), 0);
    // Half of the 6000 paid for the greenhouse plus the land price; the two are booked apart,
    // under income 12 and 4.
    EXPECT_EQ(GameState.money, money + 3000 + land);
    EXPECT_EQ(Statistics->GetFromIncomeList(12, 0), 3000);
    EXPECT_EQ(Statistics->GetFromIncomeList(4, 0), land);
}

TEST_F(GUIpRentBuySellTerritory, WithConfirmationsEachActionAsksFirstAndNoChangesNothing)
{
    TTerritory& rented = OwnField(otOwnRented, 10, 10, 14);
    TTerritory& bought = *TerritoryList->AddNewTerritory({0, 0, -1}, 5, 4, 0, otOwnBought);
    // The member open is a function and not a button, because all cases are built before the first
    // one runs and each window may open only in its turn.
    struct Case {
        std::string message;
        std::function<TGUIeButton*()> open;
    };
    // The 5 x 7 area at column 21 touches the road from the east. Its 35 cells cost 3500 and rent
    // for 3500 / 730 = 4.8, rounded to 5. The buy-out of the 10 x 10 field costs 10000, and the
    // sale of the 5 x 4 one brings half of 2000.
    const Case cases[] = {
        {"[GUI TERRITORY CONFIRM RENT] <br> [COST]5", [&] { return Mark(OpenBuyWindow(), 21, 10, 5, 7).button_Rent; }},
        {"[GUI TERRITORY CONFIRM BUY] <br> [COST]" + FormatThousands(3500),
         [&] { return Mark(OpenBuyWindow(), 21, 10, 5, 7).button_Buy; }},
        {"[GUI TERRITORY CONFIRM TERMINATE RENT]", [&] { return OpenSellWindow(rented).button_Rent; }},
        {"[GUI TERRITORY CONFIRM BUY] <br> [COST]" + FormatThousands(10000),
         [&] { return OpenSellWindow(rented).button_Buy; }},
        {"[GUI TERRITORY CONFIRM SELL] <br> [COST]" + FormatThousands(1000),
         [&] { return OpenSellWindow(bought).button_Buy; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Click(c.open());
        ASSERT_NE(GUIConfirm, nullptr);
        // Only the start of the text is compared, up to the amount.
        EXPECT_EQ(GUIConfirm->FMessageText.rfind(c.message, 0), 0u) << GUIConfirm->FMessageText;
        // Button 0 is Yes and button 1 is No.
        TGUIeButton* no = GUIConfirm->buttons[1];
        Click(no);
        EXPECT_EQ(GUIConfirm, nullptr);
        EXPECT_NE(GUIRentBuySellTerritory, nullptr);
        EXPECT_EQ(TerritoryList->Count(), 2);
        EXPECT_EQ(rented.properties.territoryOwner(), otOwnRented);
        EXPECT_EQ(GameState.money, 20000);
        // No has left the territory window open; it closes here so that the next case opens its
        // own.
        CloseGUIRentBuySellTerritory();
    }
    // Yes carries the action out.
    Click(Mark(OpenBuyWindow(), 21, 10, 5, 7).button_Rent);
    Click(GUIConfirm->buttons[0]);
    EXPECT_EQ(GUIConfirm, nullptr);
    EXPECT_EQ(GUIRentBuySellTerritory, nullptr);
    EXPECT_EQ(TerritoryList->Count(), 3);
}

// The action frees the window inside its own button's release, which the root delivers.
TEST_F(GUIpRentBuySellTerritory, YesWithoutConfirmationsFreesTheWindowInItsButtonsRelease)
{
    GameSettings.confirmWindows = false;
    TGUIpRentBuySellTerritory& window = Mark(OpenBuyWindow(), 10, 10, 10, 5);
    // The place is taken before the press, as the button no longer exists after the release.
    const int32_t x = static_cast<int32_t>(window.button_Rent->X()) + 5;
    const int32_t y = static_cast<int32_t>(window.button_Rent->Y()) + 5;
    screen->Root->MouseMove(x, y);
    Press(x, y);
    Release(x, y);
    EXPECT_EQ(GUIRentBuySellTerritory, nullptr);
    EXPECT_EQ(TerritoryList->Count(), 1);
    // The root still gets mouse moves after this, so it must not hold on to the freed button that
    // lay under the mouse.
    screen->Root->MouseMove(x + 1, y + 1);
}

TEST_F(GUIpRentBuySellTerritory, ANewOrLoadedGameClosesTheWindowThroughItsCloseSteps)
{
    GameState.clockRunning = true;
    OpenBuyWindow();
    MissionData->showOwnedTerritory = true;
    // Set by hand, as no drag ran; the close steps have to clear it along with the two map views.
    TerritoryDragValid = true;
    CloseOldGameWindows();
    EXPECT_EQ(GUIRentBuySellTerritory, nullptr);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_FALSE(MissionData->showOwnedTerritory);
    EXPECT_FALSE(MissionData->showAnimatedLayerWithAlpha);
    EXPECT_FALSE(TerritoryDragValid);
    EXPECT_FALSE(TerritoryBuyModeActive());
    // Without the window the owned-land view stays the HUD button's.
    MissionData->showOwnedTerritory = true;
    CloseOldGameWindows();
    EXPECT_TRUE(MissionData->showOwnedTerritory);
}

// The tool and the window together through the mouse.
TEST_F(GUIpRentBuySellTerritory, ADragOnTheMapWritesTheOpenBuyWindow)
{
    TGUIpRentBuySellTerritory& window = OpenBuyWindow();
    PressAt(10, 10);
    MoveTo(19, 14);
    EXPECT_TRUE(TerritoryDragValid);
    EXPECT_EQ(window.territoryPos, (tMapCoordinate{10, 10, -1}));
    // Both end cells count: 19 - 10 + 1 = 10 columns and 14 - 10 + 1 = 5 rows.
    EXPECT_EQ(window.territorySizeX, 10);
    EXPECT_EQ(window.territorySizeY, 5);
    EXPECT_EQ(window.enableBuyRent, 0);
    EXPECT_TRUE(window.button_Rent->ButtonEnabled());
    MainFormMouseUp(platform::mbLeft, 0, ScreenX(19, 14), ScreenY(19, 14));

    // The cell lies inside the rectangle, and one taken cell is enough for code 1.
    GroundAt(12, 12)->properties.assignedToBuilding = 3;
    PressAt(10, 10);
    MoveTo(19, 14);
    EXPECT_EQ(window.enableBuyRent, 1);
    MainFormMouseUp(platform::mbLeft, 0, ScreenX(19, 14), ScreenY(19, 14));
    // 5 x 5 free cells far from column 20, so only the road is missing.
    PressAt(2, 2);
    MoveTo(6, 6);
    EXPECT_EQ(window.enableBuyRent, 4);
    EXPECT_EQ(window.territorySizeX, 5);
    // A move within the pressed cell: 1 x 1, no rectangle.
    MainFormMouseUp(platform::mbLeft, 0, ScreenX(6, 6), ScreenY(6, 6));
    PressAt(3, 3);
    MainFormMouseMove(ScreenX(3, 3) + 2, ScreenY(3, 3));
    EXPECT_FALSE(TerritoryDragValid);
    // The window is told of the 1 x 1 area even though no drag is valid, and so falls back to the
    // minimum hint.
    EXPECT_EQ(window.territorySizeX, 1);
    EXPECT_TRUE(HintHas(window, "[HINT MINIMUM TERRITORY] <br> [OK]"));
    MainFormMouseUp(platform::mbLeft, 0, ScreenX(3, 3), ScreenY(3, 3));
    // A press without a move leaves the window as it was.
    PressAt(8, 8);
    EXPECT_EQ(window.territoryPos, (tMapCoordinate{3, 3, -1}));
    MainFormMouseUp(platform::mbLeft, 0, ScreenX(8, 8), ScreenY(8, 8));
    CloseGUIRentBuySellTerritory();

    // With the farmers centre open instead the territory tool stays out of it.
    Placing(mcNone, "");
    PressAt(10, 10);
    MoveTo(19, 14);
    EXPECT_FALSE(TerritoryDragValid);
    EXPECT_EQ(OpenTerritoryWindow(), nullptr);
}

// The frame's overlay marks each cell of the dragged rectangle: free ones with pattern 0, the
// taken one with pattern 1.
TEST_F(GUIpRentBuySellTerritory, TheDraggedRectangleIsMarkedCellByCell)
{
    AddPatternImage(*GameImages, "Map.asvfmarker_64x32", 64, 32, 64, 32, 2);
    OpenBuyWindow();
    GroundAt(12, 12)->properties.assignedToBuilding = 3;
    PressAt(10, 10);
    MoveTo(19, 14);
    ASSERT_TRUE(TerritoryDragValid);
    // The overlay draws through the program's canvas.
    std::swap(GameCanvas, Graphics.canvas);
    platform::TGfxRenderTargets targets{Graphics.device.get()};
    targets.Add(1, kScreenWidth, kScreenHeight);
    // Drops what was drawn before, so that only the overlay's quads are counted.
    Graphics.Null().ClearQuads();
    Graphics.device->RenderTo(0, true, targets.GetTexture(0), [] { DrawHudOverlay(); });
    // Undoes the swap above, so that each canvas is back in its place.
    std::swap(GameCanvas, Graphics.canvas);
    // The two patterns are different parts of one image, so the first texture corner tells them
    // apart. The map sorts by that corner, which puts pattern 0 first. A quad with any other
    // corner would add a key and fail the size check.
    std::map<std::pair<float, float>, std::vector<platform::TPoint2>> byPattern;
    for (const platform::TGfxQuadRecord& quad : Graphics.Null().Quads())
        byPattern[{quad.Mapping[0].x, quad.Mapping[0].y}].push_back(quad.Points[0]);
    ASSERT_EQ(byPattern.size(), 2u);
    const auto& first = byPattern.begin()->second;
    const auto& second = std::next(byPattern.begin())->second;
    // 10 x 5 cells less the taken one: 50 - 1 = 49.
    EXPECT_EQ(first.size(), 49u) << "pattern 0 on the free cells";
    ASSERT_EQ(second.size(), 1u) << "pattern 1 on the taken one";
    // The first point of the quad is the cell's map position less the scroll, times the zoom.
    EXPECT_FLOAT_EQ(second[0].x, static_cast<float>((MapToScreenX(12, 12) - MapScrollX) * MapZoom));
    EXPECT_FLOAT_EQ(second[0].y, static_cast<float>((MapToScreenY(12, 12) - MapScrollY) * MapZoom));
}

} // namespace
} // namespace quorvane::fixtures

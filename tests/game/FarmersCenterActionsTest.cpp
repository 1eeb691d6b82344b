/*
 * Runs the farmers' centre through its purchases, rentals, sales and unlocks, and checks what each
 * leaves behind in money, statistics, fleet, log and windows. A test opens the window with free
 * shopping or with a field's or pen's job, then acts through the fixture's helpers, through a
 * handler called with a button built by hand, or through CreateConfirmWindow itself. Window,
 * money, settings, pending command and log are globals, so the tests set what they need before
 * acting and read the result from there. A purchase that gives a job closes the window, so the
 * tests open a new one for the next job.
 */
#include "game/FarmersCentreFixture.h"

#include "core/UAnimals.h"
#include "core/UFarmWorkers.h"
#include "core/UVehicles.h"
#include "core/rtl/NumberFormat.h"
#include "simulation/UBuildings.h"
#include "simulation/ULoadSave.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMissionData.h"
#include "simulation/URoad.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

using FarmersCenterActions = FarmersCentreGame;

// The same names serve as the item of a call, as the IDStr of a button and as the key of the
// translated name in the log lines.
constexpr const char* kPlough = "[VEHICLE PLOUGH SMALL]";
constexpr const char* kPlanter = "[VEHICLE PLANTER GREEN SMALL]";

// The money and the statistics type each purchase books, with the question and without.
TEST_F(FarmersCenterActions, EachPurchaseBooksWhatItShows)
{
    // Each case starts from 20000: `booked` is what must then be missing from the money, `type`
    // the statistics entry that must have grown by `booked` plus `before`.
    const struct {
        const char* what;
        std::function<void(FarmersCentreGame&)> act;
        std::int32_t booked;
        std::int32_t type;
        // What the statistics hold beyond it (a purchase the case makes first).
        std::int32_t before = 0;
    } cases[] = {
        {"a plough in free shopping",
         [](FarmersCentreGame& g) { g.Act(g.Open(FieldJob(mcVehicles, sbAll, 1, fccNone)), ctBuy, kPlough, 3500); },
         3500, 11},
        {"seed for a 4 x 5 field is only noted",
         [](FarmersCentreGame& g) {
             // Seed costs 4 for each of the 4 x 5 = 20 tiles. The 80 waits in the command as
             // selectedItemCost1 and no money moves until a planter is chosen.
             TGUIpFarmersCenter* fc = g.Open(FieldJob(mcPlants, sbAll, 20, fccSow_stage1), g.Field(4, 5).properties.ID);
             g.Act(fc, ctBuy, "[PLANT CABBAGE]", 4, 20);
             EXPECT_EQ(PlayerCommand.selectedItemCost1, 80);
         },
         0, 11},
        {"the seed with an own planter",
         [](FarmersCentreGame& g) {
             // The planter is bought in free shopping, where no job is pending, and that window is
             // closed before the sowing one opens. Setting the money back to 20000 hides the 4000
             // from the money check, but the statistics keep it, hence `before` = 4000.
             TGUIpFarmersCenter* shop = g.Open(FieldJob(mcVehicles, sbAll, 1, fccNone));
             g.Act(shop, ctBuy, kPlanter, 4000);
             shop->CloseWindow();
             GameState.money = 20000;
             TGUIpFarmersCenter* fc = g.Open(FieldJob(mcPlants, sbAll, 20, fccSow_stage1), g.Field(4, 5).properties.ID);
             g.Act(fc, ctBuy, "[PLANT CABBAGE]", 4, 20);
             // UseItem is called directly, with a button that carries the planter's name in its
             // IDStr. Using an own vehicle costs nothing itself, so only the noted 80 of seed is
             // paid now.
             auto use = std::make_unique<TGUIeButton>(TGUIeButton::tOptions{});
             use->IDStr = kPlanter;
             fc->UseItem(use.get(), 0, 0, platform::mbLeft, 0);
         },
         80, 11, 4000},
        {"the seed with a bought planter",
         [](FarmersCentreGame& g) {
             // The order matters: the seed is noted first, and the planter's purchase then pays
             // for both, 80 + 4000 = 4080.
             TGUIpFarmersCenter* fc = g.Open(FieldJob(mcPlants, sbAll, 20, fccSow_stage1), g.Field(4, 5).properties.ID);
             g.Act(fc, ctBuy, "[PLANT CABBAGE]", 4, 20);
             g.Act(fc, ctBuy, kPlanter, 4000);
         },
         4080, 11},
        {"a rented plough",
         [](FarmersCentreGame& g) {
             // At the normal speed the job is not done at once when the window closes.
             GameState.gameSpeed = kSpeedNormal;
             TTerritory& field = g.Field(4, 5);
             g.Act(g.Open(FieldJob(mcVehicles, sbVehicles_Plough, 20, fccPlough, true), field.properties.ID), ctRent,
                   kPlough, 350);
             // The cases share one game, so the speed must not stay at normal for those that
             // follow.
             GameState.gameSpeed = kSpeedFastest;
             // The rent is also added to the field's own costs, not just taken from the money.
             EXPECT_EQ(field.properties.sumOfCost, 350);
         },
         350, 11},
        {"a farmhand on a greenhouse",
         [](FarmersCentreGame& g) {
             // Exactly the five stars the unlocking costs, so the zero below shows that all of
             // them were spent before the farmhand is hired in the same window.
             GameState.stars = 5;
             TGUIpFarmersCenter* fc =
                 g.Open(FieldJob(mcFarmWorkers, sbAll, 20, fccPlough, true), g.Field(5, 4, true).properties.ID);
             g.Act(fc, ctUnlock, "[FARM WORKER FARMHAND]", 5);
             EXPECT_EQ(GameState.stars, 0);
             g.Act(fc, ctRent, "[FARM WORKER FARMHAND]", 9600);
         },
         9600, 17},
    };
    // The whole table runs twice in one game, first with the question and then without, and both
    // rounds must book the same amounts.
    for (const bool confirm : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (confirm ? " with the question" : " at once"));
            GameState.money = 20000;
            GameSettings.confirmWindows = confirm;
            // Money and fleet start afresh for each case, while the statistics go on adding up.
            // That is why they are compared with the amount read just before the case.
            ClearFleet();
            const long double before = Paid(c.type);
            c.act(*this);
            EXPECT_EQ(GameState.money, 20000 - c.booked);
            // For the own planter this is 80 + 4000 = 4080, although the money fell by only 80
            // after it was set back.
            EXPECT_EQ(Paid(c.type) - before, c.booked + c.before);
            EXPECT_EQ(GUIConfirm, nullptr);
            // Free shopping and the merely noted seed leave the window open, while a job given has
            // closed it already. Closing the rest here lets the next case open its own.
            if (GUIFarmersCenter)
                static_cast<TGUIpFarmersCenter*>(GUIFarmersCenter)->CloseWindow();
        }
    }
}

// With seed noted, a planter is judged by the sum of both prices. The test tries it just short of
// the sum, at exactly the sum, and beyond the 32-bit range.
TEST_F(FarmersCenterActions, TheQuestionShowsAndChecksTheWholeAmount)
{
    TGUIpFarmersCenter* fc = Open(FieldJob(mcPlants, sbAll, 20, fccSow_stage1), Field(4, 5).properties.ID);
    Act(fc, ctBuy, "[PLANT CABBAGE]", 4, 20);
    // 80 of seed and 4000 of planter: 4050 is not enough, and nothing is bought.
    GameState.money = 4050;
    // CreateConfirmWindow is called without the Act helper, so that the question itself, or its
    // absence, can be looked at before anything is answered.
    const std::int32_t fleet = PlayersVehicles();
    fc->CreateConfirmWindow(ctBuy, mcVehicles, kPlanter, 4000, 1);
    EXPECT_EQ(GUIConfirm, nullptr);
    EXPECT_EQ(PlayersVehicles(), fleet);
    EXPECT_EQ(GameState.money, 4050);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), TranslatedName("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]"));
    EXPECT_EQ(LogMessages.back().logMessageType, lmtWarning);
    // The refusal also opened a text window; it is dismissed before the next attempt.
    FreeTextWindowOK();

    // Money equal to the total is enough: 4080 - 4080 leaves 0.
    GameState.money = 4080;
    fc->CreateConfirmWindow(ctBuy, mcVehicles, kPlanter, 4000, 1);
    ASSERT_NE(GUIConfirm, nullptr);
    EXPECT_NE(GUIConfirm->outText().find(TranslatedName("[COST]") + FormatThousands(4080)), std::string::npos);
    // The text shows the total of 4080, but the button value keeps the planter's price alone. The
    // seed is added when the purchase is paid, which the money of 0 after the answer proves.
    EXPECT_EQ(GUIConfirm->ID2, 4000);
    Yes();
    EXPECT_EQ(GameState.money, 0);
    EXPECT_EQ(GUIFarmersCenter, nullptr);

    // Totals add in 64 bits: the largest price and the seed are refused, not wrapped round.
    fc = Open(FieldJob(mcPlants, sbAll, 20, fccSow_stage1), Field(4, 5).properties.ID);
    GameState.money = INT32_MAX;
    Act(fc, ctBuy, "[PLANT CABBAGE]", 4, 20);
    // 80 + 2147483647 is more than the money held, but in 32 bits the sum would turn negative and
    // look affordable.
    fc->CreateConfirmWindow(ctBuy, mcVehicles, kPlanter, INT32_MAX, 1);
    EXPECT_EQ(GUIConfirm, nullptr);
    EXPECT_EQ(GameState.money, INT32_MAX);
    // Three times 2147483647 would wrap to 2147483645 in 32 bits, two below the money held, and so
    // would pass the check.
    fc->CreateConfirmWindow(ctBuy, mcRoad, "[ROAD DIRT]", INT32_MAX, 3);
    EXPECT_EQ(GUIConfirm, nullptr);
}

// Fills the garage first, then checks that a refusal buys nothing, names its reason in the log and
// in a text window, and ties the log entry to no object.
TEST_F(FarmersCenterActions, RefusalsSayWhyInTheLogAndAWindow)
{
    TGUIpFarmersCenter* fc = Open(FieldJob(mcVehicles, sbAll, 1, fccNone));
    GameSettings.confirmWindows = false;
    GameState.money = 100000;
    // The kind of garage slot a plough needs is read from the vehicle's data, so the loop below
    // counts the right slots.
    const tGarageType ground = [] {
        tVehicleData v;
        FindVehicleData(kPlough, v);
        return v.garageTypeReq;
    }();
    // At 3500 each, 100000 pays for 28 ploughs. The money has to outlast the free slots, because a
    // refused purchase would leave their number unchanged and the loop would not end.
    while (VehicleList->GetFreeGarageSlot(ground) > 0)
        Act(fc, ctBuy, kPlough, 3500);
    // Drops the lines of the ploughs just bought, so that the exact comparison below sees the
    // refusal alone.
    game->TakeLines();
    // No slot left: that is what it says, also when the money is short too.
    GameState.money = 100;
    // Both items cost 3500 with only 100 in hand, so each text also shows that its reason comes
    // before the lack of money.
    const struct {
        const char* item;
        const char* text;
    } cases[] = {{kPlough, "[YOU DON'T HAVE ENOUGH GARAGE SLOT]"}, {"[VEHICLE HOVERCRAFT]", "[YOU CAN'T DO THAT]"}};
    for (const auto& c : cases) {
        const std::int32_t fleet = PlayersVehicles();
        fc->CreateConfirmWindow(ctBuy, mcVehicles, c.item, 3500, 1);
        EXPECT_EQ(PlayersVehicles(), fleet);
        // Comparing the whole list also rules out extra lines: one warning in the log, then one
        // text window, in this order.
        EXPECT_EQ(game->TakeLines(), (std::vector<std::string>{"log warning " + TranslatedName(c.text),
                                                               "text " + TranslatedName(c.text)}));
        EXPECT_EQ(LogMessages.back().logMessageStr.Str(), TranslatedName(c.text));
        EXPECT_EQ(LogMessages.back().logMessageType, lmtWarning);
        EXPECT_EQ(LogMessages.back().assignedObjectType, otNone);
        EXPECT_EQ(LogMessages.back().assignedObjectID, -1);
        FreeTextWindowOK();
    }
}

// A sale pays and is logged for a vehicle standing free in the garage; for one that is away or has
// a job it does nothing, without even a warning.
TEST_F(FarmersCenterActions, ASaleIsPaidOnlyForAVehicleInTheGarage)
{
    TGUIpFarmersCenter* fc = Open(FieldJob(mcVehicles, sbAll, 1, fccNone));
    GameSettings.confirmWindows = false;
    Act(fc, ctBuy, kPlough, 3500);
    Act(fc, ctSell, kPlough, 2800);
    EXPECT_EQ(GameState.money, 20000 - 3500 + 2800);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(),
              TranslatedName("[LOG TEXT SELL VEHICLE]") + TranslatedName(kPlough));

    // One that has its job, or drives home from it, is not there to be sold.
    Act(fc, ctBuy, kPlough, 3500);
    TVehicle* plough = nullptr;
    // The loop does not stop at the first match, so the last plough in the list is the one put to
    // the test.
    for (std::int32_t i = 0; i < VehicleList->Count(); ++i)
        if (VehicleList->GetVehicle(i)->vehicleProperties.vehicleName.Str() == kPlough)
            plough = VehicleList->GetVehicle(i);
    ASSERT_NE(plough, nullptr);
    const std::int32_t money = GameState.money;
    const std::size_t logged = LogMessages.size();
    // Each pair breaks one condition only: busy though in the garage, then free but moving. Either
    // must be enough to stop the sale.
    for (const auto& [busy, status] : {std::pair{true, vsInGarage}, std::pair{false, vsMoving}}) {
        plough->vehicleProperties.isBusy = busy;
        plough->vehicleProperties.Fstatus = status;
        Act(fc, ctSell, kPlough, 2800);
        EXPECT_EQ(GameState.money, money);
        EXPECT_EQ(LogMessages.size(), logged);
        EXPECT_FALSE(plough->Deaded());
    }
}

// A purchase or rental made for a job must be undone or never happen when the job cannot be given,
// so fleet and money are compared with their state before.
TEST_F(FarmersCenterActions, ARefusedJobLeavesNoVehicleAndBooksNothing)
{
    GameSettings.confirmWindows = false;
    // The field went while the window was open: the job is refused.
    for (const tConfirmType type : {ctRent, ctBuy}) {
        const std::int32_t fleet = PlayersVehicles();
        TGUIpFarmersCenter* fc = Open(FieldJob(mcVehicles, sbVehicles_Plough, 20, fccPlough, true), 9999);
        game->TakeLines();
        Act(fc, type, kPlough, type == ctRent ? 350 : 3500);
        EXPECT_EQ(PlayersVehicles(), fleet);
        // Since nothing is booked, the rental's turn leaves the full 20000 for the purchase's
        // turn, and the money needs no reset between them.
        EXPECT_EQ(GameState.money, 20000);
        EXPECT_EQ(GUIFarmersCenter, nullptr) << "the job is dropped with the window";
        for (const std::string& line : game->TakeLines())
            EXPECT_EQ(line.find(TranslatedName("[LOG TEXT BUY VEHICLE]")), std::string::npos) << line;
    }
}

// Buying animals runs through the pen, which can turn them down. The log must follow what the pen
// did, and the window closes whether it took them or not.
TEST_F(FarmersCenterActions, AnimalsAreLoggedOnlyWhenThePenTookThem)
{
    GameSettings.confirmWindows = false;
    tBuildingData kind;
    ASSERT_GE(FindBuildingData("[BUILDING PEN FOR SMALL ANIMALS SMALL]", kind), 0);
    tMapCoordinate start;
    ASSERT_TRUE(FindRoadPlace(start));
    // Both corners belong to the building, hence the -1 in the width. The rows run from Y + 2 to Y
    // + 1 + height: a height of 3 takes Y + 2, Y + 3 and Y + 4.
    PlayerCommand.fromPos = {start.X, start.Y + 2, -1};
    PlayerCommand.toPos = {start.X + kind.widthOnMap - 1, start.Y + 1 + kind.heightOnMap, -1};
    TBuilding* pen = BuildingList->AddNewBuilding(PlayerCommand, kind, otOwnBought);
    ASSERT_NE(pen, nullptr);
    // Ten of room: a cow (12) does not fit, 10 chickens (12 each) cost 120.
    pen->buildingProperties.capacity = 10;
    const std::int32_t penID = pen->buildingProperties.ID;
    // The order matters: the two refusals come first and leave the pen empty, so the last case
    // still finds room for all ten chickens. With 100 in hand the same chickens, at 120, are too
    // dear.
    const struct {
        const char* animal;
        std::int32_t money;
        std::string log;
        tLogMessageType type;
    } cases[] = {
        {"[ANIMAL COW]", 20000, TranslatedName("[YOU CAN'T DO THAT]"), lmtWarning},
        {"[ANIMAL CHICKEN]", 100, TranslatedName("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]"), lmtWarning},
        {"[ANIMAL CHICKEN]", 20000, TranslatedName("[LOG TEXT ANIMAL BUY]") + TranslatedName("[ANIMAL CHICKEN]"),
         lmtInfo},
    };
    for (const auto& c : cases) {
        GameState.money = c.money;
        TGUIpFarmersCenter* fc = Open(FieldJob(mcAnimals, sbAll, 10, fccAnimals, true), -1, penID);
        // BuyItem takes the animal from the button's IDStr and the price of one from its ID2.
        auto buy = std::make_unique<TGUIeButton>(TGUIeButton::tOptions{});
        buy->IDStr = c.animal;
        buy->ID2 = 12;
        fc->BuyItem(buy.get(), 0, 0, platform::mbLeft, 0);
        FreeTextWindowOK();
        EXPECT_EQ(LogMessages.back().logMessageStr.Str(), c.log) << c.animal;
        EXPECT_EQ(LogMessages.back().logMessageType, c.type);
        EXPECT_EQ(GUIFarmersCenter, nullptr);
    }
    // The pen paid for its herd; nothing more was booked.
    EXPECT_EQ(GameState.money, 20000 - 120);
    EXPECT_EQ(pen->buildingProperties.animalProperties.animalName.Str(), "[ANIMAL CHICKEN]");
    // Unlike the vehicle refusals, the entry for the purchase names its object: the pen that took
    // the animals.
    EXPECT_EQ(LogMessages.back().assignedObjectType, otBuilding);
    EXPECT_EQ(LogMessages.back().assignedObjectID, penID);
}

TEST_F(FarmersCenterActions, UnlockingSpendsTheStarsTheCardShows)
{
    GameState.difficulty = 2;
    GameState.stars = 9;
    tRoadData tarmac;
    ASSERT_GE(GetRoadDataByName("[ROAD TARMAC]", tarmac), 0);
    // Pins the price in the road table, since the amounts below follow from it. Nine stars would
    // cover these 8 but not the 10 on the card, so a check against the bare table price would show
    // up here.
    ASSERT_EQ(tarmac.starToUnlock, 8);
    TGUIpFarmersCenter* fc = Open();
    // The card shows round(1.2 x 8) = 10 stars: 9 are refused and the road stays locked.
    fc->CreateConfirmWindow(ctUnlock, mcRoad, "[ROAD TARMAC]", 10, 1);
    EXPECT_EQ(GUIConfirm, nullptr);
    // The button names the category and the road but does not carry the 10, so UnlockItem has to
    // work out the price itself.
    auto sender = std::make_unique<TGUIeButton>(TGUIeButton::tOptions{});
    sender->ID = mcRoad;
    sender->ID2 = 1;
    sender->IDStr = "[ROAD TARMAC]";
    fc->UnlockItem(sender.get(), 0, 0, platform::mbLeft, 0);
    // `tarmac` is a local record filled by the lookup, so it must be read again to see whether the
    // road was unlocked.
    GetRoadDataByName("[ROAD TARMAC]", tarmac);
    EXPECT_FALSE(tarmac.unlocked);
    EXPECT_EQ(GameState.stars, 9);
    GameState.stars = 10;
    fc->UnlockItem(sender.get(), 0, 0, platform::mbLeft, 0);
    GetRoadDataByName("[ROAD TARMAC]", tarmac);
    EXPECT_TRUE(tarmac.unlocked);
    EXPECT_EQ(GameState.stars, 0);
    // A disabled sender does nothing.
    GameState.stars = 10;
    sender->SetButtonEnabled(false);
    fc->UnlockItem(sender.get(), 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(GameState.stars, 10);
}

// Without the question a purchase that gives the job closes the window inside the call that
// asked for it: nothing of the window may be touched after (the sanitizer build watches).
TEST_F(FarmersCenterActions, AJobGivenWithoutTheQuestionFreesTheWindowSafely)
{
    GameSettings.confirmWindows = false;
    TTerritory& field = Field(4, 5);
    TGUIpFarmersCenter* fc = Open(FieldJob(mcVehicles, sbVehicles_Plough, 20, fccPlough, true), field.properties.ID);
    fc->CreateConfirmWindow(ctBuy, mcVehicles, kPlough, 3500, 1);
    EXPECT_EQ(GUIFarmersCenter, nullptr);
    EXPECT_EQ(GameState.money, 20000 - 3500);
    // The job has been handed over, so the pending command is empty again and cannot be applied a
    // second time.
    EXPECT_EQ(PlayerCommand.itemType, mcNone);
}

// A vehicle bought and sold on its card books, logs and shows as the player left it, also in the
// game saved and loaded between the two.
TEST_F(FarmersCenterActions, ACardsPurchaseAndSaleKeepTheirLogLinesThroughASaveAndALoad)
{
    TGUIpFarmersCenter* fc = Open(FieldJob(mcVehicles, sbVehicles_Plough, 1, fccNone));
    // The purchase goes through the card's own button here, so the card has to be scrolled into
    // view before it can be pressed.
    ASSERT_TRUE(ScrollTo(fc, kPlough));
    Press(CardButton(fc, kPlough, ctBuy));
    Yes();
    const std::string bought = TranslatedName("[LOG TEXT BUY VEHICLE]") + TranslatedName(kPlough);
    EXPECT_EQ(GameState.money, 20000 - 3500);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), bought);
    EXPECT_EQ(game->TakeLines(),
              (std::vector<std::string>{"tutorial " + std::to_string(static_cast<int>(teBtnBuyRentUseVehicle)),
                                        "log info " + bought}));
    fc->CloseWindow();

    const std::string path = UserDataFolder + "farmers-centre.sav";
    SaveGameToFile(path);
    // The load page starts on the empty log of its new HUD.
    KeepLogMessages(0);
    // The log was emptied just before, so the line found afterwards can only have come from the
    // file.
    ASSERT_TRUE(LoadGameFromFile(path)) << LastLoadGameError();
    ASSERT_FALSE(LogMessages.empty());
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), bought);
    EXPECT_EQ(PlayersVehicles(), 1);

    // The first window was closed before the save, so its pointer is replaced by that of a new
    // window.
    fc = Open(FieldJob(mcVehicles, sbVehicles_Plough, 1, fccNone));
    ASSERT_TRUE(ScrollTo(fc, kPlough));
    Press(CardButton(fc, kPlough, ctSell));
    Yes();
    EXPECT_EQ(GameState.money, 20000 - 3500 + 2800);
    EXPECT_EQ(PlayersVehicles(), 0);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(),
              TranslatedName("[LOG TEXT SELL VEHICLE]") + TranslatedName(kPlough));
    EXPECT_EQ(GUIFarmersCenter, fc) << "a sale leaves the window open";
    EXPECT_TRUE(fc->ObjectVisible());
}

// The window shows the game and changes none of it: not the saved game, not the command.
TEST_F(FarmersCenterActions, RefreshingTheWindowChangesNoGameState)
{
    TTerritory& field = Field(4, 5);
    GameState.stars = 10;
    const struct {
        const char* what;
        tFarmersCenterOpening opening;
        std::int32_t territory;
    } cases[] = {
        {"free shopping", {}, -1},
        {"sowing", FieldJob(mcPlants, sbAll, 20, fccSow_stage1), field.properties.ID},
        {"ploughing", FieldJob(mcVehicles, sbVehicles_Plough, 20, fccPlough, true), field.properties.ID},
        {"manual harvest", FieldJob(mcFarmWorkers, sbAll, 20, fccHarvestManual), field.properties.ID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGUIpFarmersCenter* fc = Open(c.opening, c.territory);
        ASSERT_NE(fc, nullptr);
        // Walks through the main categories by number, from roads to farm workers. Where the
        // opening locks its category the selection is left alone, and the turns repeat the refresh
        // on that one.
        for (std::int32_t main = mcRoad; main <= mcFarmWorkers; ++main) {
            if (!c.opening.lockCategory)
                fc->farmersCenterCommand.selected_MainCategory = static_cast<tFarmersCenterMainCategory>(main);
            // The snapshots are taken after the category is set, so the test's own change is not
            // mistaken for one made by the refresh.
            const std::vector<std::uint8_t> before = WriteSaveBody().bytes;
            const tCommand command = PlayerCommand;
            const tFarmersCenterCommandParams order = fc->farmersCenterCommand;
            fc->RefreshData();
            fc->RefreshWindow();
            // Compared as a plain truth value, so that a failure names the category instead of
            // printing the whole saved game.
            EXPECT_TRUE(WriteSaveBody().bytes == before) << "category " << main;
            EXPECT_EQ(PlayerCommand.itemType, command.itemType);
            EXPECT_EQ(PlayerCommand.itemName, command.itemName);
            EXPECT_EQ(PlayerCommand.selectedTerritoryID, command.selectedTerritoryID);
            EXPECT_EQ(PlayerCommand.selectedItemCost1, command.selectedItemCost1);
            EXPECT_EQ(PlayerCommand.selectedItemCost2, command.selectedItemCost2);
            EXPECT_EQ(fc->farmersCenterCommand.command, order.command);
        }
        fc->CloseWindow();
    }
}

} // namespace
} // namespace quorvane::fixtures

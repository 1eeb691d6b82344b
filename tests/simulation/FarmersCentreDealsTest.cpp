/*
 * Checks the shop's deals: buying, renting, using and selling vehicles, hiring workers, seed,
 * roads, buildings, animals, unlocks and advice. A deal gets an order naming the job, the shared
 * command with the player's selection, a catalogue name and a cost, and answers with a tShopDeal.
 * The tests then compare money, monthly statistics, achievement progress and the messages recorded
 * by the view, for refusals as well as for success. Seed for a sowing is first staged in the
 * command and paid with the vehicle of the second stage, so the order of these calls matters. Two
 * fixtures supply a vehicle world and a building world.
 */
#include "simulation/FarmersCentreDeals.h"

#include "simulation/BuildingFixture.h"
#include "simulation/UContracts.h"
#include "simulation/VehicleFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

constexpr const char* kPlough = "[VEHICLE PLOUGH SMALL]";
constexpr const char* kPlanter = "[VEHICLE PLANTER SMALL]";
constexpr const char* kNoMoney = "[YOU DON'T HAVE ENOUGH MONEY FOR THAT]";

// Only the command is set, the other order parameters keep their defaults. fccNone stands for free
// shopping, where no job waits for the purchase.
tFarmersCenterCommandParams Job(tFarmersCenterCommand job)
{
    tFarmersCenterCommandParams order;
    order.command = job;
    return order;
}

// What the month's statistics hold as paid or received under the type.
long double Paid(std::int32_t type)
{
    // Entries count from zero, so the current month is the last one. The amount is the running sum
    // of its type, not that of the latest deal.
    return Statistics->GetFromExpenseList(type, Statistics->GetListCnt() - 1);
}
long double Received(std::int32_t type)
{
    return Statistics->GetFromIncomeList(type, Statistics->GetListCnt() - 1);
}

// The progress of the first achievement of the kind.
std::int32_t Progress(tAchievementType kind)
{
    // Uses one index for the list and the table, which works because row i of the list is made
    // from row i of the table. Without a row of that kind, or before the achievements are
    // generated, the answer is -1 and not 0.
    for (std::int32_t i = 0; i < AchievementList->Count(); ++i)
        if (AchievementTable[static_cast<std::size_t>(i)].kind == kind)
            return static_cast<std::int32_t>(AchievementList->GetItem(i)->properties.rewardData);
    return -1;
}

// The vehicles of the player's list not marked dead.
std::int32_t Fleet()
{
    // The list's own count would be too high, since a vehicle taken away again can still be in it,
    // marked as dead.
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < VehicleList->Count(); ++i)
        n += VehicleList->GetVehicle(i)->Deaded() ? 0 : 1;
    return n;
}

// A small plough and planter, cabbage seed, 20,000 to spend and the achievements to count.
class FarmersCentreDeals : public VehicleWorld {
protected:
    // The planter has to become the second vehicle of the catalogue, as one test buys it as
    // VehicleDataList[1]. Statistics are cleared after everything is made, so that sums start at
    // zero, and the money is set directly, which books nothing and moves no achievement.
    void SetUp() override
    {
        VehicleWorld::SetUp();
        SmallPlough().price = 3500;
        Vehicle("PLANTER SMALL", sbVehicles_PlanterGreen, 0, 6, 2, 0.85L).price = 4000;
        Worker("FARMHAND", 2, 0.9L).price = 1000;
        Crop("CABBAGE", {0, 0, 5, 10, 10, 10, 10, 10});
        Contracts->GenerateAchievementContracts();
        Statistics->Clear();
        GameState.money = 20000;
    }

    // A 3 x 3 field at (10, 10) with a road along its top edge and a garage on the road.
    TTerritory& FarmByRoad()
    {
        RoadAlongX(5, 8, 15);
        Garage({7, 7, 0});
        return Field(10, 10, 3, 3);
    }

    // Carries state from one deal to the next: slot 1 holds the staged item, such as seed, slot 2
    // the vehicle, and the territory or building is the one selected. Values left by one call are
    // therefore seen by the following one.
    tCommand command;
    // What the deals asked of the view (the world's own view is installed before it).
    TRecordingView seen;
};

// Follows a purchase without a job to all the places it is recorded in, then repeats it with one
// coin too few and with a name that is not in the catalogue.
TEST_F(FarmersCentreDeals, AVehicleBoughtInFreeShoppingIsBookedCountedAndLogged)
{
    ASSERT_EQ(BuyVehicle(Job(fccNone), command, kPlough, 3500), tShopDeal::done);
    EXPECT_EQ(GameState.money, 16500);
    // Vehicles are booked under expense type 11. Other costs such as workers, roads and advice go
    // under 17, and buildings under 12.
    EXPECT_EQ(Paid(11), 3500);
    ASSERT_EQ(Fleet(), 1);
    EXPECT_TRUE(VehicleList->GetVehicle(0)->IsBought());
    EXPECT_EQ(command.itemType, mcVehicles);
    EXPECT_EQ(command.selectedItemName2.Str(), kPlough);
    EXPECT_EQ(command.selectedItemCost2, 3500);
    EXPECT_EQ(Progress(actVehicle), 1);
    EXPECT_EQ(seen.tutorialEvents, std::vector<tTutorialEvent>{teBtnBuyRentUseVehicle});
    EXPECT_EQ(seen.LogTexts(), std::vector<std::string>{std::string("[LOG TEXT BUY VEHICLE]") + kPlough});
    EXPECT_GT(seen.hudRefreshes, 0);

    // Short of the price nothing is bought, and the player is told why.
    GameState.money = 3499;
    EXPECT_EQ(BuyVehicle(Job(fccNone), command, kPlough, 3500), tShopDeal::noMoney);
    EXPECT_EQ(GameState.money, 3499);
    EXPECT_EQ(Fleet(), 1);
    EXPECT_EQ(Progress(actVehicle), 1);
    EXPECT_EQ(seen.log.back().type, lmtWarning);
    EXPECT_EQ(seen.log.back().text, kNoMoney);
    EXPECT_EQ(seen.textWindows, std::vector<std::string>{kNoMoney});

    // An unknown name ends the deal before any money moves, and the answer is none instead of a
    // refusal for lack of money.
    EXPECT_EQ(BuyVehicle(Job(fccNone), command, "[VEHICLE HOVERCRAFT]", 10), tShopDeal::none);
    EXPECT_EQ(GameState.money, 3499);
}

// The seed of a sowing is only noted; the vehicle or worker that sows pays for it with its own
// price, rented, bought or used, and a job refused takes back what it brought.
TEST_F(FarmersCentreDeals, TheJobsVehiclePaysForTheStagedSeed)
{
    TTerritory& field = FarmByRoad();
    command.selectedTerritoryID = field.properties.ID;
    // The first stage checks nothing off the balance: it writes 80 into the command, and money
    // stays at 20000 until the second stage.
    ASSERT_EQ(BuySeed(Job(fccSow_stage1), command, "[PLANT CABBAGE]", 80), tShopDeal::noted);
    EXPECT_EQ(command.selectedItemCost1, 80);
    EXPECT_EQ(GameState.money, 20000);
    EXPECT_EQ(seen.tutorialEvents, std::vector<tTutorialEvent>{teBtnBuyPlant});
    EXPECT_EQ(BuySeed(Job(fccNone), command, "[PLANT CABBAGE]", 80), tShopDeal::none) << "only for its sowing";

    const tFarmersCenterCommandParams sowing = Job(fccSow_stage2);
    // The staged cost is due for the sowing's second stage only. The same command under fccNone
    // owes nothing, though the 80 is still noted in it.
    EXPECT_EQ(PendingCost(sowing, command), 80);
    EXPECT_EQ(PendingCost(Job(fccNone), command), 0);
    // 80 and the rent of 400: 479 is short, and nothing is rented.
    GameState.money = 479;
    EXPECT_EQ(RentVehicle(sowing, command, kPlanter, 400), tShopDeal::noMoney);
    EXPECT_EQ(Fleet(), 0);
    // Enough money again, so that the same call now succeeds: 400 of rent and 80 of seed leave in
    // one payment of 480, booked together under the vehicle type.
    GameState.money = 20000;
    ASSERT_EQ(RentVehicle(sowing, command, kPlanter, 400), tShopDeal::done);
    EXPECT_EQ(GameState.money, 20000 - 480);
    EXPECT_EQ(Paid(11), 480);
    EXPECT_EQ(field.properties.sumOfCost, 480) << "a rental adds to the crop's cost";
    ASSERT_EQ(Fleet(), 1);
    EXPECT_TRUE(VehicleList->GetVehicle(0)->vehicleProperties.isBusy) << "the rented planter has its job";

    // Bought for a field that is gone: the job is refused and the planter goes again.
    command.selectedTerritoryID = 999;
    // With 19520 left, the 4080 would be affordable, so it is the missing field that causes the
    // refusal. Nothing is paid, the progress stays at 0 and no purchase is logged, while the
    // rented planter remains as the one vehicle.
    EXPECT_EQ(BuyVehicle(sowing, command, kPlanter, 4000), tShopDeal::jobRefused);
    EXPECT_EQ(Fleet(), 1);
    EXPECT_EQ(Progress(actVehicle), 0);
    EXPECT_EQ(GameState.money, 20000 - 480);
    for (const std::string& line : seen.LogTexts())
        EXPECT_EQ(line.find("[LOG TEXT BUY VEHICLE]"), std::string::npos) << line;
    // A rental is for a job only: without one it is not kept.
    EXPECT_EQ(RentVehicle(Job(fccNone), command, kPlanter, 400), tShopDeal::jobRefused);
    EXPECT_EQ(Fleet(), 1);
    EXPECT_EQ(GameState.money, 20000 - 480);
}

// A vehicle already owned costs nothing itself, so the staged seed is the whole payment, taken
// once the job has started.
TEST_F(FarmersCentreDeals, AnOwnVehiclePaysTheStagedItemOnlyWhenItStarts)
{
    TTerritory& field = FarmByRoad();
    TVehicle& planter = Buy(*VehicleDataList[1]);
    command.selectedTerritoryID = field.properties.ID;
    // The seed is staged by hand and not through BuySeed, so no event for buying a plant is
    // recorded and the list checked below holds a single event.
    command.selectedItemName1 = "[PLANT CABBAGE]";
    command.selectedItemCost1 = 80;
    const tFarmersCenterCommandParams sowing = Job(fccSow_stage2);
    // One short of the 80 for the seed. The planter must not have set off when the money is
    // lacking.
    GameState.money = 79;
    EXPECT_EQ(UseOwnVehicle(sowing, command, kPlanter), tShopDeal::noMoney);
    EXPECT_FALSE(planter.vehicleProperties.isBusy);
    EXPECT_EQ(seen.textWindows, std::vector<std::string>{kNoMoney});

    GameState.money = 1000;
    ASSERT_EQ(UseOwnVehicle(sowing, command, kPlanter), tShopDeal::done);
    EXPECT_TRUE(planter.vehicleProperties.isBusy);
    EXPECT_EQ(GameState.money, 920);
    EXPECT_EQ(Paid(11), 80);
    EXPECT_EQ(seen.tutorialEvents, std::vector<tTutorialEvent>{teBtnBuyRentUseVehicle});
    // The one planter is at work: no job, and nothing paid.
    EXPECT_EQ(UseOwnVehicle(sowing, command, kPlanter), tShopDeal::jobRefused);
    EXPECT_EQ(GameState.money, 920);
}

TEST_F(FarmersCentreDeals, AFarmWorkerIsRentedForItsJobAndBookedAsOtherCosts)
{
    TTerritory& field = FarmByRoad();
    field.properties.isGreenhouse = true;
    command.selectedTerritoryID = field.properties.ID;
    // The cost passed in is what is charged, 1800 here, and not the catalogue price of 1000 set
    // for the farmhand.
    ASSERT_EQ(RentFarmWorker(Job(fccPlough), command, "[FARM WORKER FARMHAND]", 1800), tShopDeal::done);
    EXPECT_EQ(GameState.money, 20000 - 1800);
    EXPECT_EQ(Paid(17), 1800);
    EXPECT_EQ(field.properties.sumOfCost, 1800);
    EXPECT_EQ(Fleet(), 1);
    EXPECT_EQ(Progress(actVehicle), 0) << "farm workers do not count";
}

// A vehicle at work cannot be sold, and once sold it is not found a second time. Both attempts
// answer none and pay nothing.
TEST_F(FarmersCentreDeals, ASaleIsPaidOnlyForAVehicleInTheGarage)
{
    TVehicle& plough = Buy(SmallPlough());
    plough.vehicleProperties.isBusy = true;
    EXPECT_EQ(SellOwnVehicle(command, kPlough, 2800), tShopDeal::none);
    plough.vehicleProperties.isBusy = false;
    ASSERT_EQ(SellOwnVehicle(command, kPlough, 2800), tShopDeal::done);
    // The 2800 is added to the full 20000, as the fixture's Buy hands over the plough without
    // charging for it.
    EXPECT_EQ(GameState.money, 22800);
    EXPECT_EQ(Received(11), 2800);
    EXPECT_EQ(seen.LogTexts(), std::vector<std::string>{std::string("[LOG TEXT SELL VEHICLE]") + kPlough});
    EXPECT_EQ(SellOwnVehicle(command, kPlough, 2800), tShopDeal::none) << "sold once";
    EXPECT_EQ(GameState.money, 22800);
}

// The stretch to lay comes from the command's two corners. Money is taken when the road has been
// laid, here up to (12, 9), and booked under other costs.
TEST_F(FarmersCentreDeals, ARoadIsPaidOnlyWhenLaid)
{
    RoadAlongX(5, 8, 3);
    command.fromPos = {8, 8, -1};
    command.toPos = {12, 9, -1};
    ASSERT_EQ(BuyRoad(Job(fccNone), command, "[ROAD DIRT]", 300), tShopDeal::done);
    EXPECT_TRUE(IsRoadAt(12, 9));
    EXPECT_EQ(GameState.money, 19700);
    EXPECT_EQ(Paid(17), 300);
    EXPECT_EQ(command.itemType, mcRoad) << "the road tool goes on with the kind";
    // Without corners there is nothing to lay, so the deal answers none and the balance stays at
    // 19700.
    command.fromPos = kNoCell;
    command.toPos = kNoCell;
    EXPECT_EQ(BuyRoad(Job(fccNone), command, "[ROAD DIRT]", 300), tShopDeal::none);
    EXPECT_EQ(GameState.money, 19700);
}

// The question's figures: what it shows and why it refuses, with nothing changed.
TEST_F(FarmersCentreDeals, TheQuestionShowsTheWholeAmountAndSaysWhyItRefuses)
{
    // A capacity of 4 leaves room while the table runs and is exactly used up by the four ploughs
    // bought after it.
    VehicleList->properties.garageCapacityForLand = 4;
    command.selectedItemCost1 = 80;
    GameState.stars = 9;
    // Chosen to lie between 4000, the planter alone, and 4080, the planter with the staged seed,
    // so the job alone decides between done and noMoney.
    GameState.money = 4050;
    // shown is the amount put to the player, which adds the staged 80 when the job is the second
    // stage of a sowing. Buying seed at stage one shows 4 x 20 = 80 and does not count the staged
    // 80 again. Unlocks are measured in stars, so 10 against 9 gives noStars whatever the money
    // is.
    const struct {
        const char* what;
        tConfirmType action;
        tFarmersCenterMainCategory category;
        const char* item;
        std::int32_t cost;
        std::int32_t quantity;
        tFarmersCenterCommand job;
        std::int64_t shown;
        tShopDeal refusal;
    } cases[] = {
        {"stars short", ctUnlock, mcRoad, "[ROAD TARMAC]", 10, 1, fccNone, 10, tShopDeal::noStars},
        {"stars enough", ctUnlock, mcRoad, "[ROAD TARMAC]", 9, 1, fccNone, 9, tShopDeal::done},
        {"seed for 20 cells", ctBuy, mcPlants, "[PLANT CABBAGE]", 4, 20, fccSow_stage1, 80, tShopDeal::done},
        {"the planter with the seed", ctBuy, mcVehicles, kPlanter, 4000, 1, fccSow_stage2, 4080, tShopDeal::noMoney},
        {"the planter in free shopping", ctBuy, mcVehicles, kPlanter, 4000, 1, fccNone, 4000, tShopDeal::done},
        {"a rent with the seed", ctRent, mcVehicles, kPlanter, 4000, 1, fccSow_stage2, 4080, tShopDeal::noMoney},
        {"an unknown vehicle", ctBuy, mcVehicles, "[VEHICLE HOVERCRAFT]", 10, 1, fccNone, 10, tShopDeal::cannot},
        {"a sale asks no money", ctSell, mcVehicles, kPlough, 2800, 1, fccNone, 2800, tShopDeal::done},
        {"beyond an amount", ctBuy, mcRoad, "[ROAD DIRT]", INT32_MAX, 3, fccNone, 3LL * INT32_MAX, tShopDeal::noMoney},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tShopQuote quote = QuoteDeal(c.action, c.category, c.item, c.cost, c.quantity, Job(c.job), command);
        // Multiplied in 64 bits, because three times the largest 32-bit value, 6442450941, would
        // overflow the type of cost.
        EXPECT_EQ(quote.total, static_cast<std::int64_t>(c.cost) * c.quantity);
        EXPECT_EQ(quote.shown, c.shown);
        EXPECT_EQ(quote.refusal, c.refusal);
    }
    // The garage is full: that is what it says, also when the money is short too.
    Buy(SmallPlough());
    Buy(SmallPlough());
    Buy(SmallPlough());
    Buy(SmallPlough());
    GameState.money = 0;
    // Both the slot and the money are missing now, so the answer shows that the garage is checked
    // before the price.
    EXPECT_EQ(QuoteDeal(ctBuy, mcVehicles, kPlough, 3500, 1, Job(fccNone), command).refusal, tShopDeal::noGarageSlot);
    // A quote has to be free of effects: after all the cases no star or coin is spent and the view
    // has received neither a log line nor a window.
    EXPECT_EQ(GameState.stars, 9);
    EXPECT_EQ(GameState.money, 0);
    EXPECT_TRUE(seen.log.empty());
    EXPECT_TRUE(seen.textWindows.empty());
}

// The caller passes no price here: the stars are worked out from the catalogue and the difficulty.
// The entry opens only after they are paid, so a refusal leaves both the stars and the lock as
// they were.
TEST_F(FarmersCentreDeals, AnUnlockSpendsItsStarsFirst)
{
    GameState.difficulty = 2;
    GameState.stars = 9;
    // Round(1.2 x 8) = 10 stars: 9 are refused and the road stays locked.
    EXPECT_EQ(UnlockCatalogueEntry(mcRoad, "[ROAD TARMAC]"), tShopDeal::noStars);
    EXPECT_FALSE(RoadDataList[1].unlocked);
    EXPECT_EQ(seen.LogTexts(), std::vector<std::string>{"[YOU DON'T HAVE ENOUGH STAR FOR THAT]"});
    GameState.stars = 10;
    ASSERT_EQ(UnlockCatalogueEntry(mcRoad, "[ROAD TARMAC]"), tShopDeal::done);
    EXPECT_TRUE(RoadDataList[1].unlocked);
    EXPECT_EQ(GameState.stars, 0);
    // A name missing from the catalogue gives none and not noStars, although no stars are left
    // either.
    EXPECT_EQ(UnlockCatalogueEntry(mcRoad, "[ROAD GOLD]"), tShopDeal::none);
}

// Buying the advice stamps the plant catalogue with the game date, and AdviceDue measures from
// that stamp.
TEST_F(FarmersCentreDeals, AdviceIsSoldForItsPriceAndDueAgainAWeekLater)
{
    ASSERT_TRUE(AdviceDue());
    GameState.money = kAdvicePrice - 1;
    EXPECT_EQ(BuyPlantAdvice(), tShopDeal::noMoney);
    EXPECT_EQ(GameState.money, kAdvicePrice - 1);
    EXPECT_EQ(seen.textWindows, std::vector<std::string>{kNoMoney});
    EXPECT_TRUE(seen.log.empty()) << "the advice's refusal is a window only";

    // 600 falls to 100, so the advice costs 500.
    GameState.money = 600;
    ASSERT_EQ(BuyPlantAdvice(), tShopDeal::done);
    EXPECT_EQ(GameState.money, 100);
    EXPECT_EQ(Paid(17), kAdvicePrice);
    EXPECT_EQ(seen.tutorialEvents, std::vector<tTutorialEvent>{teBtnAdvice});
    EXPECT_EQ(PlantDataList.back()->properties.preferredGeneratedOn, GameState.gameDate);
    EXPECT_FALSE(AdviceDue());
    // Game dates count in days, so this lands exactly on the limit, and the limit itself already
    // counts as due.
    GameState.gameDate += kAdviceDays;
    EXPECT_TRUE(AdviceDue());
}

// A pen, a silo and a juice plant to buy on a 30 x 30 map, and the animals for the pen.
class FarmersCentreBuildingDeals : public BuildingWorld {
protected:
    void SetUp() override
    {
        BuildingWorld::SetUp();
        Contracts->GenerateAchievementContracts();
        Statistics->Clear();
        GameState.money = 20000;
    }

    // The command of a placement of the definition whose far corner is (x, y).
    void PlaceAt(const std::string& shortName, std::int32_t x, std::int32_t y)
    {
        // Both corners belong to the building, hence the + 1: a definition 4 wide with its far
        // corner at x = 8 covers 5 to 8. This fills in the command and places nothing. It hides
        // the base fixture's function of the same name, which has to be called with its class
        // name.
        const tBuildingData& d = Definition(shortName);
        command.itemType = mcBuildings;
        command.fromPos = {x - d.widthOnMap + 1, y - d.heightOnMap + 1, -1};
        command.toPos = {x, y, -1};
    }

    tCommand command;
    TRecordingView seen;
};

// Buys one building of each kind through the placement command and checks the booking, the
// matching achievement, the tutorial event and the log line that points at the new building.
TEST_F(FarmersCentreBuildingDeals, ABuildingIsPlacedBookedCountedAndEndsThePlacement)
{
    const struct {
        const char* building;
        tAchievementType kind;
        std::vector<tTutorialEvent> events;
    } cases[] = {
        {"PEN", actPen, {teBtnBuyBuildingPen}},
        {"JUICE", actBuilding, {teBtnBuyBuildingProductionPlant}},
        {"SILO", actBuilding, {}},
    };
    // The far corner moves on by 8 for each case, to 8, 16 and 24, which keeps the buildings apart
    // and within the map of 30.
    std::int32_t x = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.building);
        const std::string name = std::string("[BUILDING ") + c.building + "]";
        const std::int32_t progress = Progress(c.kind);
        // The sums carry over from case to case, so each is compared with its value before the
        // deal. The juice plant and the silo also share one achievement kind.
        const long double paid = Paid(12);
        const std::int32_t money = GameState.money;
        seen.tutorialEvents.clear();
        PlaceAt(c.building, x, 8);
        // Marks a placement as under way, so the 0 checked afterwards is the work of the deal and
        // not just the starting value.
        BuildingPlacementState = 1;
        x += 8;
        ASSERT_EQ(BuyBuilding(Job(fccNone), command, name, 2000), tShopDeal::done);
        EXPECT_EQ(GameState.money, money - 2000);
        EXPECT_EQ(Paid(12) - paid, 2000);
        EXPECT_EQ(Progress(c.kind), progress + 1);
        EXPECT_EQ(seen.tutorialEvents, c.events);
        // A new building is appended, so it is the last of the list, and the log line must carry
        // its ID.
        const TBuilding* building = BuildingList->GetItem(BuildingList->Count() - 1);
        ASSERT_FALSE(seen.log.empty());
        EXPECT_EQ(seen.log.back().text, "[LOG TEXT BUY BUILDING]" + name);
        EXPECT_EQ(seen.log.back().objectType, otBuilding);
        EXPECT_EQ(seen.log.back().objectID, building->buildingProperties.ID);
        // A finished purchase clears the tool and its corners, unlike a road, where the kind stays
        // selected for the next stretch.
        EXPECT_EQ(command.itemType, mcNone);
        EXPECT_EQ(command.fromPos, kNoCell);
        EXPECT_EQ(BuildingPlacementState, 0);
    }
    // Short of the price nothing is placed.
    const std::int32_t count = BuildingList->Count();
    // One short of the price on free ground, so the refusal can come from the money alone.
    GameState.money = 1999;
    PlaceAt("SILO", 12, 20);
    EXPECT_EQ(BuyBuilding(Job(fccNone), command, "[BUILDING SILO]", 2000), tShopDeal::noMoney);
    EXPECT_EQ(BuildingList->Count(), count);
    EXPECT_EQ(seen.textWindows.back(), kNoMoney);
}

// The pen decides how many animals fit and pays for them: chickens of size 10 in a pen of 100 make
// ten, which at 12 each cost 120. A cow of size 120 does not fit at all.
TEST_F(FarmersCentreBuildingDeals, AHerdGoesIntoItsPenWhichPaysForIt)
{
    tAnimalData& cow = AddAnimal("COW");
    cow.size = 120;
    cow.price = 850;
    tAnimalData& chicken = AddAnimal("CHICKEN");
    chicken.size = 10;
    chicken.price = 12;
    // The qualified name picks the base fixture's function, which really places the pen and
    // returns it, instead of the one above that only fills the command.
    TBuilding* pen = BuildingWorld::PlaceAt("PEN", 15, 15);
    ASSERT_NE(pen, nullptr);
    const std::int32_t penID = pen->buildingProperties.ID;
    // The refused deals come first, so the pen is still empty when the last case fills it. No
    // selected building gives none without a message, while the pen's own refusals give noHerd
    // with a warning. 119 is one short of the 120 for ten chickens.
    const struct {
        const char* animal;
        std::int32_t building;
        std::int32_t money;
        tShopDeal deal;
        std::vector<TRecordingView::tLogLine> log;
    } cases[] = {
        {"[ANIMAL CHICKEN]", -1, 20000, tShopDeal::none, {}},
        {"[ANIMAL COW]", penID, 20000, tShopDeal::noHerd, {{lmtWarning, "[YOU CAN'T DO THAT]"}}},
        {"[ANIMAL CHICKEN]", penID, 119, tShopDeal::noHerd, {{lmtWarning, kNoMoney}}},
        {"[ANIMAL CHICKEN]",
         penID,
         20000,
         tShopDeal::done,
         {{lmtInfo, "[LOG TEXT ANIMAL BUY][ANIMAL CHICKEN]", otBuilding, penID}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.animal) + " for " + std::to_string(c.money));
        seen.log.clear();
        GameState.money = c.money;
        command.selectedBuildingID = c.building;
        EXPECT_EQ(BuyAnimals(command, c.animal, 120), c.deal);
        // Has to stop the test on a difference, since the loop below indexes both logs by the same
        // number.
        ASSERT_EQ(seen.log.size(), c.log.size());
        for (std::size_t i = 0; i < c.log.size(); ++i) {
            EXPECT_EQ(seen.log[i].type, c.log[i].type);
            EXPECT_EQ(seen.log[i].text, c.log[i].text);
            EXPECT_EQ(seen.log[i].objectType, c.log[i].objectType);
            EXPECT_EQ(seen.log[i].objectID, c.log[i].objectID);
        }
    }
    // Ten chickens of 12 in the pen of 100, paid by the pen; the tutorial hears of them.
    EXPECT_EQ(pen->buildingProperties.animalProperties.animalName.Str(), "[ANIMAL CHICKEN]");
    EXPECT_EQ(GameState.money, 20000 - 120);
    EXPECT_EQ(command.selectedItemCost1, 120);
    // Four attempts leave one event, so the refused ones tell the tutorial nothing.
    EXPECT_EQ(seen.tutorialEvents, std::vector<tTutorialEvent>{teBtnFcBuyAnimal});
}

} // namespace
} // namespace quorvane::fixtures

/*
 * Carries out the farmers centre's deals: quoting, unlocking, buying, renting, using, selling and
 * advice. Most purchases run through Open, which puts the item into the command and checks the
 * bill, then do the work, and book the money last, so that work that fails costs nothing. A field
 * job is spread over two orders: stage 1 only notes the seed, fertilizer or spray in the command's
 * first slot, and the later vehicle or worker deal pays for it along with its own price. The
 * command therefore has to survive from one order to the next.
 */
#include "simulation/FarmersCentreDeals.h"

#include "core/DefinitionRecords.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UPlant.h"
#include "core/USoundMusic.h"
#include "core/UVehicles.h"
#include "simulation/CatalogueUnlocks.h"
#include "simulation/GameView.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMissionData.h"
#include "simulation/URoad.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <limits>

namespace quorvane {

namespace {

// Directions for ChangeMoney: 0 takes money from the player, 1 gives it.
constexpr std::uint8_t kPay = 0;
constexpr std::uint8_t kReceive = 1;

bool IsStageOne(tFarmersCenterCommand command)
{
    // In these orders the player only picks the material; BooksWithJob uses this to put off the
    // payment.
    return command == fccFertilize_stage1 || command == fccSow_stage1 || command == fccSpray1_stage1 ||
           command == fccSpray2_stage1;
}

void Log(const std::string& text, tObjectType objectType, std::int32_t objectID)
{
    AddLogMessage(lmtInfo, text, objectType, objectID);
}

void ShowText(const std::string& key)
{
    // Without mission data no window opens, but ReportRefusal has written its log line by then.
    if (MissionData)
        MissionData->CreateTextWindow(TranslatedName(key), false, true);
}

// A booking, which the HUD's figures show on its next frame.
bool Book(std::int64_t amount, std::uint8_t direction, std::uint8_t statisticsType)
{
    // The result is that of ChangeMoney; the HUD is refreshed either way.
    const bool booked = ChangeMoney(static_cast<std::int32_t>(amount), direction, statisticsType, false);
    GameView().RefreshHUD();
    return booked;
}

// What a purchase or rental books, and whether it books now.
struct tBill {
    // The item's own cost plus whatever PendingCost adds from the first slot.
    std::int64_t amount = 0;
    bool books = false;
};

// The item goes into the command, and what the deal books is checked before anything is bought:
// false, said as a refusal, when the money falls short.
bool Open(tFarmersCenterMainCategory kind, const tFarmersCenterCommandParams& order, tCommand& command,
          const std::string& name, std::int32_t cost, tBill& bill)
{
    // Written before the money check, so the command names the item even after a refusal.
    command.itemType = kind;
    command.itemName = name;
    // Seed noted at 300 in stage 1 and a vehicle at 500 in the next stage make a bill of 800. In
    // stage 1 itself nothing is pending and the amount is the item's cost alone.
    bill.amount = order.command != fccNone ? PendingCost(order, command) + cost : cost;
    bill.books = BooksWithJob(order.command);
    // Money equal to the bill is enough. An order that does not book now passes whatever the
    // player has.
    if (bill.books && GameState.money < bill.amount) {
        ReportRefusal(tShopDeal::noMoney);
        return false;
    }
    return true;
}

// The first item of a command: a stage-1 item, a road, a herd, a building.
void NoteFirst(tCommand& command, tFarmersCenterMainCategory kind, const std::string& name, std::int32_t cost)
{
    command.selectedCategory1 = kind;
    command.selectedItemName1 = name;
    // PendingCost reads this cost when the job's vehicle or worker is dealt with later, so a new
    // first item replaces the one still to be paid.
    command.selectedItemCost1 = cost;
}

// The vehicle or worker of a command, bought or rented.
void NoteSecond(tCommand& command, tFarmersCenterMainCategory kind, const std::string& name, std::int32_t cost)
{
    // A slot of its own, so that the material noted in stage 1 keeps its name and cost.
    command.selectedCategory2 = kind;
    command.selectedItemName2 = name;
    command.selectedItemCost2 = cost;
}

// Seed, fertilizer or spray: noted for its job when the order is the stage 1 it belongs to.
tShopDeal NoteForJob(tFarmersCenterMainCategory kind, const tFarmersCenterCommandParams& order, tCommand& command,
                     const std::string& name, std::int32_t cost, bool ownStage, tTutorialEvent event)
{
    tBill bill;
    // A stage-1 order does not book, so it gets through here without money; the refusal can only
    // come up for other orders.
    if (!Open(kind, order, command, name, cost, bill))
        return tShopDeal::noMoney;
    // Outside its own stage the item is left in the command's itemName but takes no slot, raises
    // no event and costs nothing.
    if (!ownStage)
        return tShopDeal::none;
    NoteFirst(command, kind, name, cost);
    GameView().TutorialEvent(event);
    return tShopDeal::noted;
}

// A building placed ends the placement of the map's building tool.
void EndPlacement(tCommand& command)
{
    // Item and both cells are cleared together, so no half of the old placement is left in the
    // command. This has to wait until the building has been made from them.
    command.itemType = mcNone;
    command.itemName.Clear();
    command.fromPos = kNoCell;
    command.toPos = kNoCell;
    BuildingPlacementState = 0;
}

void CountBuilding(const tBuildingData& kind)
{
    // An animal building counts for the pen achievement only, not for the building one as well.
    if (kind.buildingType == sbBuildings_AnimalRelated) {
        AddAchievementProgress(actPen, 1);
        GameView().TutorialEvent(teBtnBuyBuildingPen);
        return;
    }
    AddAchievementProgress(actBuilding, 1);
    if (kind.buildingType == sbBuildings_Production)
        GameView().TutorialEvent(teBtnBuyBuildingProductionPlant);
}

// The rental of the vehicle or worker just added as id: its job given (a rental without one
// would wait unseen for ever), then the rent booked and added to the field's crop cost.
template <class Use>
tShopDeal Hire(tFarmersCenterMainCategory kind, const tFarmersCenterCommandParams& order, tCommand& command,
               const std::string& name, std::int32_t cost, const tBill& bill, std::int32_t id, Use use)
{
    // Noted before the job is given, because the job receives this command and the field's cost
    // below reads both slots.
    NoteSecond(command, kind, name, cost);
    // Without an order, use is not called and ecOther stands in for its result, so such a rental
    // always ends as refused.
    if ((order.command != fccNone ? use() : ecOther) != ecNone) {
        // Takes back the entry the caller has just added. Nothing has been booked yet, so no money
        // has to be returned.
        VehicleList->DeleteByID(id);
        return tShopDeal::jobRefused;
    }
    GameView().TutorialEvent(teBtnBuyRentUseVehicle);
    if (bill.books) {
        // The field bears the material and the rent together. A command without a known field
        // skips this but is still booked.
        if (TTerritory* field = TerritoryList ? TerritoryList->GetItemByID(command.selectedTerritoryID) : nullptr)
            field->properties.sumOfCost += command.selectedItemCost1 + command.selectedItemCost2;
        // The whole bill goes under the rented kind's type: seed paid along with a vehicle counts
        // as 11, not as 15.
        Book(bill.amount, kPay, StatisticsTypeOf(kind));
    }
    return tShopDeal::done;
}

} // namespace

std::uint8_t StatisticsTypeOf(tFarmersCenterMainCategory category)
{
    switch (category) {
    case mcPlants: return 15;
    case mcFertilizers: return 14;
    case mcSpray: return 13;
    case mcAnimals: return 8;
    case mcBuildings: return 12;
    case mcVehicles: return 11;
    // Roads, farm workers and the plant advice, which passes mcNone, share this type.
    default: return 17;
    }
}

bool BooksWithJob(tFarmersCenterCommand command)
{
    // True for fccNone as well, so a purchase without a job is paid at once. Stage 1 leaves its
    // cost to the next stage, and a herd is paid for by its pen.
    return !IsStageOne(command) && command != fccAnimals;
}

std::int64_t PendingCost(const tFarmersCenterCommandParams& order, const tCommand& command)
{
    // The first slot counts only for an order that settles a job. Without an order it may still
    // hold an earlier item, which must not be charged again.
    return order.command != fccNone && BooksWithJob(order.command) ? command.selectedItemCost1 : 0;
}

tShopQuote QuoteDeal(tConfirmType action, tFarmersCenterMainCategory category, const std::string& name,
                     std::int32_t cost, std::int32_t quantity, const tFarmersCenterCommandParams& order,
                     const tCommand& command)
{
    tShopQuote quote;
    // Widened before the multiplication, so that a large quantity does not overflow 32 bits.
    quote.total = static_cast<std::int64_t>(quantity) * cost;
    quote.shown = quote.total;
    const bool pays = action == ctBuy || action == ctRent;
    // Only buying and renting settle pending material, so unlocking and selling show the plain
    // total.
    if (pays)
        quote.shown += PendingCost(order, command);
    if (action == ctUnlock && GameState.stars < quote.total)
        quote.refusal = tShopDeal::noStars;
    // Compares with the shown sum, pending material included, as Open does with its bill. Each
    // later check may replace the refusal of an earlier one.
    if (pays && GameState.money < quote.shown)
        quote.refusal = tShopDeal::noMoney;
    if (action == ctBuy && category == mcVehicles) {
        // No room in the garages says so, also when the money is short too.
        tVehicleData vehicle;
        // An unknown vehicle is refused as something that cannot be done, before its garage need
        // is looked at. Free slots equal to the need are enough: 3 free slots take a vehicle
        // needing 3 but not one needing 4.
        if (FindVehicleData(name, vehicle) < 0)
            quote.refusal = tShopDeal::cannot;
        else if (!VehicleList || VehicleList->GetFreeGarageSlot(vehicle.garageTypeReq) < vehicle.needsGarageSlot)
            quote.refusal = tShopDeal::noGarageSlot;
    }
    // A total beyond what an amount can carry is never covered.
    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
    // Looked at only when nothing else refuses, so that a more exact reason is kept. 3000000
    // pieces at 1000 make 3000000000, above the highest amount of 2147483647.
    if (quote.refusal == tShopDeal::done && (quote.total > kHighest || quote.total < kLowest))
        quote.refusal = tShopDeal::noMoney;
    return quote;
}

void ReportRefusal(tShopDeal refusal)
{
    const char* key = nullptr;
    switch (refusal) {
    case tShopDeal::noMoney: key = "[YOU DON'T HAVE ENOUGH MONEY FOR THAT]"; break;
    case tShopDeal::noStars: key = "[YOU DON'T HAVE ENOUGH STAR FOR THAT]"; break;
    case tShopDeal::noGarageSlot: key = "[YOU DON'T HAVE ENOUGH GARAGE SLOT]"; break;
    case tShopDeal::cannot: key = "[YOU CAN'T DO THAT]"; break;
    // The other results, such as jobRefused or none, are neither logged nor shown.
    default: return;
    }
    AddLogMessage(lmtWarning, TranslatedName(key), otNone, -1);
    ShowText(key);
}

tShopDeal UnlockCatalogueEntry(tFarmersCenterMainCategory category, const std::string& name)
{
    switch (UnlockEntry(category, name, tUnlockStars::spent)) {
    // The stars have just been spent, so the HUD has to show the new count.
    case tUnlock::done: GameView().RefreshHUD(); return tShopDeal::done;
    case tUnlock::noStars: ReportRefusal(tShopDeal::noStars); return tShopDeal::noStars;
    case tUnlock::unknown: break;
    }
    // An entry the catalogue does not know ends quietly, without a message.
    return tShopDeal::none;
}

tShopDeal BuyRoad(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                  std::int32_t cost)
{
    tBill bill;
    if (!Open(mcRoad, order, command, name, cost, bill))
        return tShopDeal::noMoney;
    tRoadData road;
    // A negative index means that no road has this name; the command keeps the item, but its first
    // slot is untouched.
    if (GetRoadDataByName(name, road) < 0)
        return tShopDeal::none;
    NoteFirst(command, mcRoad, name, cost);
    // A road that could not be laid is not paid for.
    if (!BuildRoadBetween(command.fromPos, command.toPos, road, false))
        return tShopDeal::none;
    // Booked only once the road lies between the command's two cells.
    if (bill.books)
        Book(bill.amount, kPay, StatisticsTypeOf(mcRoad));
    return tShopDeal::done;
}

tShopDeal BuySeed(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                  std::int32_t cost)
{
    // Only the sowing stage notes seed; under another order NoteForJob ends with none.
    return NoteForJob(mcPlants, order, command, name, cost, order.command == fccSow_stage1, teBtnBuyPlant);
}

tShopDeal BuyFertilizer(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                        std::int32_t cost)
{
    return NoteForJob(mcFertilizers, order, command, name, cost, order.command == fccFertilize_stage1,
                      teBtnBuyFertilizer);
}

tShopDeal BuySpray(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                   std::int32_t cost)
{
    // Both spray stages accept a spray and differ only in the tutorial event. For any other order
    // the event chosen here is not raised.
    const bool first = order.command == fccSpray1_stage1;
    return NoteForJob(mcSpray, order, command, name, cost, first || order.command == fccSpray2_stage1,
                      first ? teBtnBuySpray1 : teBtnBuySpray2);
}

tShopDeal BuyAnimals(tCommand& command, const std::string& name, std::int32_t cost)
{
    // The pen pays for the herd: nothing is checked or booked here.
    command.itemType = mcAnimals;
    command.itemName = name;
    tAnimalData animal;
    // The command names the pen by ID, and -1 stands for no building selected.
    TBuilding* pen = BuildingList && command.selectedBuildingID != -1
                         ? BuildingList->GetItemByID(command.selectedBuildingID)
                         : nullptr;
    if (FindAnimalData(name, animal) < 0 || !pen)
        return tShopDeal::none;
    // Noted before the checks below, so the first slot names the herd even when the pen turns it
    // down.
    NoteFirst(command, mcAnimals, name, cost);
    // The pen must have room for at least one animal: a capacity of 10 and a size of 20 fail. The
    // size is tested first, because a zero would otherwise be the divisor.
    if (animal.size <= 0 || pen->buildingProperties.capacity / animal.size < 1) {
        ReportRefusal(tShopDeal::cannot);
        return tShopDeal::noHerd;
    }
    // The pen makes the purchase itself, and its refusal is reported as missing money.
    if (!pen->BuyAnimalToPen(name)) {
        ReportRefusal(tShopDeal::noMoney);
        return tShopDeal::noHerd;
    }
    GameView().TutorialEvent(teBtnFcBuyAnimal);
    Log(TranslatedName("[LOG TEXT ANIMAL BUY]") + TranslatedName(name), otBuilding, pen->buildingProperties.ID);
    return tShopDeal::done;
}

tShopDeal BuyBuilding(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                      std::int32_t cost)
{
    tBill bill;
    if (!Open(mcBuildings, order, command, name, cost, bill))
        return tShopDeal::noMoney;
    tBuildingData kind;
    if (FindBuildingData(name, kind) < 0 || !BuildingList)
        return tShopDeal::none;
    NoteFirst(command, mcBuildings, name, cost);
    // The building is made from the command, so EndPlacement may clear it only afterwards.
    TBuilding* building = BuildingList->AddNewBuilding(command, kind, otOwnBought);
    // Nothing is booked, and the placement stays active with its cells.
    if (!building)
        return tShopDeal::none;
    PlaySoundEffect(kind.soundFile, 0.0f, 0.4f);
    EndPlacement(command);
    Log(TranslatedName("[LOG TEXT BUY BUILDING]") + TranslatedName(kind.buildingName), otBuilding,
        building->buildingProperties.ID);
    // Counted only for a building that stands, as are the sound and the log line.
    CountBuilding(kind);
    if (bill.books)
        Book(bill.amount, kPay, StatisticsTypeOf(mcBuildings));
    return tShopDeal::done;
}

tShopDeal BuyVehicle(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                     std::int32_t cost)
{
    tBill bill;
    if (!Open(mcVehicles, order, command, name, cost, bill))
        return tShopDeal::noMoney;
    tVehicleData kind;
    if (FindVehicleData(name, kind) < 0 || !VehicleList)
        return tShopDeal::none;
    // The ID is kept so that exactly this vehicle can be removed if its job is refused.
    const std::int32_t id = VehicleList->AddNewVehicle(command, kind, otOwnBought);
    NoteSecond(command, mcVehicles, name, cost);
    // Bought for a job, it is kept only with its job.
    if (order.command != fccNone && VehicleList->UseFreeVehicle(order, command, kind, otOwnBought) != ecNone) {
        // Booking is the last step, so undoing the purchase means only removing the vehicle.
        VehicleList->DeleteByID(id);
        return tShopDeal::jobRefused;
    }
    GameView().TutorialEvent(teBtnBuyRentUseVehicle);
    AddAchievementProgress(actVehicle, 1);
    Log(TranslatedName("[LOG TEXT BUY VEHICLE]") + TranslatedName(kind.vehicleName), otNone, -1);
    // Pays the vehicle and any material noted in stage 1 in one booking.
    if (bill.books)
        Book(bill.amount, kPay, StatisticsTypeOf(mcVehicles));
    return tShopDeal::done;
}

tShopDeal RentVehicle(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                      std::int32_t cost)
{
    tBill bill;
    if (!Open(mcVehicles, order, command, name, cost, bill))
        return tShopDeal::noMoney;
    tVehicleData kind;
    if (!VehicleList || FindVehicleData(name, kind) < 0)
        return tShopDeal::none;
    // Entered as rented, and the job below is asked for with the same owner type, so that it goes
    // to a rented vehicle.
    const std::int32_t id = VehicleList->AddNewVehicle(command, kind, otOwnRented);
    // The lambda holds references to this call's locals, which is sound because Hire runs it
    // before returning.
    return Hire(mcVehicles, order, command, name, cost, bill, id,
                [&] { return VehicleList->UseFreeVehicle(order, command, kind, otOwnRented); });
}

tShopDeal RentFarmWorker(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                         std::int32_t cost)
{
    tBill bill;
    if (!Open(mcFarmWorkers, order, command, name, cost, bill))
        return tShopDeal::noMoney;
    tFarmWorkerData kind;
    if (!VehicleList || FindFarmWorkerData(name, kind) < 0)
        return tShopDeal::none;
    // Workers are kept in VehicleList like vehicles, which lets Hire remove either kind by its ID.
    const std::int32_t id = VehicleList->AddNewWorker(command, kind, otOwnRented);
    return Hire(mcFarmWorkers, order, command, name, cost, bill, id,
                [&] { return VehicleList->UseFreeWorker(order, command, kind, otOwnRented); });
}

tShopDeal UseOwnVehicle(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name)
{
    command.itemType = mcVehicles;
    command.itemName = name;
    tVehicleData kind;
    if (!VehicleList || FindVehicleData(name, kind) < 0)
        return tShopDeal::none;
    // An own vehicle has no price here; what is due is the material noted in stage 1.
    const std::int64_t amount = BooksWithJob(order.command) ? command.selectedItemCost1 : 0;
    if (GameState.money < amount) {
        ReportRefusal(tShopDeal::noMoney);
        return tShopDeal::noMoney;
    }
    // The money is checked before the job is given and booked after it, so a refused job costs
    // nothing.
    if (VehicleList->UseFreeVehicle(order, command, kind, otOwnBought) != ecNone)
        return tShopDeal::jobRefused;
    GameView().TutorialEvent(teBtnBuyRentUseVehicle);
    // With no material to pay for, no empty booking is made.
    if (amount > 0)
        Book(amount, kPay, StatisticsTypeOf(mcVehicles));
    return tShopDeal::done;
}

tShopDeal SellOwnVehicle(tCommand& command, const std::string& name, std::int32_t price)
{
    command.itemType = mcVehicles;
    command.itemName = name;
    tVehicleData kind;
    // Paid only for a vehicle that was there to sell.
    if (!VehicleList || FindVehicleData(name, kind) < 0 || !VehicleList->SellVehicle(command, kind))
        return tShopDeal::none;
    Log(TranslatedName("[LOG TEXT SELL VEHICLE]") + TranslatedName(kind.vehicleName), otNone, -1);
    // The price is the caller's; it is booked after the sale as money received.
    Book(price, kReceive, StatisticsTypeOf(mcVehicles));
    return tShopDeal::done;
}

bool AdviceDue()
{
    for (const auto& plant : PlantDataList) {
        // One plant whose advice has grown old is enough. The day itself counts: advice of day 100
        // is due again from day 100 + kAdviceDays.
        if (plant->properties.preferredGeneratedOn + kAdviceDays <= GameState.gameDate)
            return true;
    }
    return false;
}

tShopDeal BuyPlantAdvice()
{
    // The booking is itself the money check, so it comes before any advice is given.
    if (!Book(kAdvicePrice, kPay, StatisticsTypeOf(mcNone))) {
        // Only the window appears here; unlike ReportRefusal, this writes no log line.
        ShowText("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]");
        return tShopDeal::noMoney;
    }
    GameView().TutorialEvent(teBtnAdvice);
    for (const auto& plant : PlantDataList) {
        if (MissionData)
            MissionData->GetAdviceForPlant(*plant);
        // Every plant gets today's date, with or without mission data, which restarts the wait
        // that AdviceDue measures.
        plant->properties.preferredGeneratedOn = GameState.gameDate;
    }
    return tShopDeal::done;
}

} // namespace quorvane

#pragma once

// The player's deals in the farmers centre: unlocking a catalogue entry; buying a road, seed,
// fertilizer, spray, a herd, a building or a vehicle; renting a vehicle or a farm worker for a
// job; using an own vehicle for one; selling a vehicle; and buying the helper's plant advice.
// Each works on the command record it is given (the window's PlayerCommand: where a road or a
// building goes, the field or pen of the job, the job's items) for the order it is given (the
// window's field command), books what it costs, writes its log line, says a refusal as a
// warning in the log and a text window, and raises its tutorial event, so that the farmers
// centre, the mid-game and the tests deal the same way. A purchase that belongs to a field
// command is paid with the job: the seed, fertilizer or spray of the first stage is only noted
// in the command, and the vehicle or worker of the second stage pays for both.

#include "core/UGameVariables.h"

#include <cstdint>
#include <string>

namespace quorvane {

// How a deal went.
enum class tShopDeal : std::uint8_t {
    done,         // made, and booked where it books
    noted,        // a stage-1 item noted in the command for its job, which pays for it
    none,         // nothing to deal: an unknown entry, or an item the order does not take
    noMoney,      // the money does not cover what the deal books: nothing happened
    noStars,      // the stars do not cover the unlock: nothing happened
    noGarageSlot, // no garage has room for the vehicle (asked before the deal)
    cannot,       // the vehicle is not in the catalogue (asked before the deal)
    noHerd,       // the pen took no herd: no room for one animal of the kind, or the money is short
    jobRefused,   // the vehicle list refused the job: the vehicle bought or rented for it is gone
};

// The statistics type a deal for an item of the category books under.
std::uint8_t StatisticsTypeOf(tFarmersCenterMainCategory category);

// Whether a deal books for the field command now: not the stage-1 item, which its job pays
// for, and not the herd, which the pen pays for.
bool BooksWithJob(tFarmersCenterCommand command);
// What the order books with the item in front of it: the stage-1 item's cost, which the job's
// vehicle or worker pays for; 0 in free shopping.
std::int64_t PendingCost(const tFarmersCenterCommandParams& order, const tCommand& command);

// The figures of the question before a deal, which change nothing: the total of quantity x
// cost that the question's Yes carries, the amount it shows (for a purchase or rental with
// the staged item's cost) and why the deal is refused before it is asked for, done when not.
struct tShopQuote {
    std::int64_t total = 0;
    std::int64_t shown = 0;
    tShopDeal refusal = tShopDeal::done;
};
tShopQuote QuoteDeal(tConfirmType action, tFarmersCenterMainCategory category, const std::string& name,
                     std::int32_t cost, std::int32_t quantity, const tFarmersCenterCommandParams& order,
                     const tCommand& command);

// A refusal (noMoney, noStars, noGarageSlot or cannot) said to the player: a warning in the log
// that points at nothing and the same text in a window.
void ReportRefusal(tShopDeal refusal);

// Unlocks the entry once its stars are spent.
tShopDeal UnlockCatalogueEntry(tFarmersCenterMainCategory category, const std::string& name);

// The purchases of an entry by its name key at the cost its card or the placement gives. A road
// is laid from the command's fromPos to its toPos, a building placed there; seed, fertilizer
// and spray are noted for the stage 1 of their own field commands and nothing else; a herd goes
// into the command's pen, which pays for it; a vehicle bought for a field command is given its
// job at once, and goes again when the job is refused.
tShopDeal BuyRoad(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                  std::int32_t cost);
tShopDeal BuySeed(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                  std::int32_t cost);
tShopDeal BuyFertilizer(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                        std::int32_t cost);
tShopDeal BuySpray(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                   std::int32_t cost);
tShopDeal BuyAnimals(tCommand& command, const std::string& name, std::int32_t cost);
tShopDeal BuyBuilding(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                      std::int32_t cost);
tShopDeal BuyVehicle(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                     std::int32_t cost);

// A rental is for the order's job only: one without a job, or whose job is refused, goes again.
// The rent and the staged item's cost are added to the field's crop cost.
tShopDeal RentVehicle(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                      std::int32_t cost);
tShopDeal RentFarmWorker(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name,
                         std::int32_t cost);

// A free own vehicle of the kind takes the order's job; the stage-1 item is paid when it starts,
// and only then.
tShopDeal UseOwnVehicle(const tFarmersCenterCommandParams& order, tCommand& command, const std::string& name);
// Sells a bought vehicle of the kind that stands in the garage without a job, for the price.
tShopDeal SellOwnVehicle(tCommand& command, const std::string& name, std::int32_t price);

// The price of the helper person's advice, at every difficulty.
inline constexpr std::int32_t kAdvicePrice = 500;
// Advice is sold again a week of game hours after it was given.
inline constexpr double kAdviceDays = 7.0;
// Whether the advice of a plant of the catalogue is due again.
bool AdviceDue();
// The advice on every plant of the catalogue, for kAdvicePrice; a refused payment says so in a
// text window.
tShopDeal BuyPlantAdvice();

} // namespace quorvane

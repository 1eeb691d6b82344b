#pragma once

// The player's deals on the market: the goods booked on the sell page sold at the day's price,
// the bookings for contracted sales concluded as contracted items of their lots, a contracted
// item sold at once or terminated, and the market helper hired or dismissed. Each books the
// money, changes the lots (and a pen's herd with its lot) and raises the tutorial's event where
// the tutorial awaits one (a sale, a conclusion, the helper), so that the market window, the
// mid-game scenario and the tests sell the same way; none writes a log line. The bookings are
// the lots' own (bookedQuantity, bookedContractedQuantity, bookedContractedPrice): the window's
// bars write them.

#include <cstdint>

namespace quorvane {

class TStorageList;

// How a deal went.
enum class tMarketDeal : std::uint8_t {
    done,
    noHelper,    // no contracted sale is concluded without the market helper, or none to dismiss
    helperHired, // the helper works for the player already
    gone,        // the lot or its contracted item is not there
};

// What selling the booked goods of the lots pays before rounding: every lot's booked tonnes at
// the sell price of its market entry; a lot without an entry adds nothing.
double BookedSaleValue(const TStorageList& lots);

// Sells every lot's booked tonnes, the rounded BookedSaleValue booked as market income. A lot
// keeps what is left (to 1/10000 t); a pen's herd follows its lot, and a lot sold out without
// contracted items goes.
tMarketDeal SellBookedGoods(TStorageList& lots);
// Every lot's booking for a contracted sale becomes a contracted item of the lot at its booked
// price, and the booked tonnes go back to 0; the booked price stays. Refused without the helper.
tMarketDeal ConcludeBookedSales(TStorageList& lots);
// Sells the contracted item (its index in the lot with the id) at once at the day's full price,
// whatever price it was contracted at: only what the lot still holds is sold and paid, and the
// item keeps the rest. A lot sold out stays; a pen's herd follows its lot.
tMarketDeal SellContractedItemNow(TStorageList& lots, std::int32_t lotID, std::int32_t itemIndex);
// The contracted item is taken back: its goods are free again.
tMarketDeal TerminateContractedItem(TStorageList& lots, std::int32_t lotID, std::int32_t itemIndex);
// Every contracted item of the lots is taken back.
tMarketDeal TerminateContractedItems(TStorageList& lots);
// The helper, who costs nothing, carries out the contracted sales each day while hired.
tMarketDeal HireMarketHelper();
tMarketDeal DismissMarketHelper();

} // namespace quorvane

/*
 * Sells goods out of storage lots and keeps the money, the lots and the pens' herds in step.
 * Bookings on the lots are the input: SellBookedGoods turns them into money at once,
 * ConcludeBookedSales into contracted items, which are later sold or terminated one by one through
 * ContractedItem. Wherever a sale lowers a lot's quantity, SetPenFromLot must follow while the lot
 * still exists. Concluding depends on the helper flag in GameState, which HireMarketHelper and
 * DismissMarketHelper set through Helper.
 */
#include "simulation/MarketDeals.h"

#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "simulation/GameView.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMarket.h"
#include "simulation/UStorage.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace quorvane {

namespace {

constexpr std::uint8_t kReceive = 1;
constexpr std::uint8_t kMarketBooking = 3;

// Clamped before rounding, so a sum beyond the Int32 range is booked as 2147483647 or its negative
// instead of overflowing.
std::int32_t MoneyAmount(double value)
{
    const double limit = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(Round(std::clamp(value, -limit, limit)));
}

// The day's sell price of the lot's market entry; 0 without one.
long double SellPrice(const TStorageItem& lot)
{
    const TMarketItem* entry = Market ? Market->GetMarketItemFromStorageItem(&lot) : nullptr;
    return entry ? entry->properties.sellPrice : 0;
}

// The herd of a pen's lot follows what the lot now holds.
void SetPenFromLot(const TStorageItem& lot)
{
    if (lot.properties.assignedToBuilding != -1)
        SetPenAnimalsFromLot(lot.properties.assignedToBuilding, std::max<long double>(lot.properties.quantity, 0));
}

// The lot is found before its items are counted, so a bad ID never reaches the index test. Callers
// may use lot only when the result is not null.
TContractedItem* ContractedItem(const TStorageList& lots, std::int32_t lotID, std::int32_t itemIndex,
                                TStorageItem*& lot)
{
    if (lots.GetStorageItemByID(lotID, lot) < 0 || itemIndex < 0 || itemIndex >= lot->contractedItems.Count())
        return nullptr;
    return lot->contractedItems.GetItem(itemIndex);
}

// Raises the same tutorial event for hiring and dismissing; the callers make sure first that the
// flag really changes.
tMarketDeal Helper(bool hired)
{
    GameState.marketHelper = hired;
    GameView().TutorialEvent(teBtnMarketHelper);
    return tMarketDeal::done;
}

} // namespace

// The sum stays unrounded so that a sale rounds once: two lots worth 50.5 each pay 101.
double BookedSaleValue(const TStorageList& lots)
{
    double value = 0;
    for (std::int32_t i = 0; i < lots.Count(); ++i) {
        const TStorageItem& lot = *lots.GetItem(i);
        if (const TMarketItem* entry = Market ? Market->GetMarketItemFromStorageItem(&lot) : nullptr)
            value += static_cast<double>(lot.properties.bookedQuantity *
                                         static_cast<long double>(entry->properties.sellPrice));
    }
    return value;
}

tMarketDeal SellBookedGoods(TStorageList& lots)
{
    // Taken before the loop, which sets the bookings it is computed from to 0.
    const double value = BookedSaleValue(lots);
    // Runs from the end, so deleting a lot does not shift those still to be visited.
    for (std::int32_t i = lots.Count() - 1; i >= 0; --i) {
        TStorageItem& lot = *lots.GetItem(i);
        tStorageItemProperties& p = lot.properties;
        if (p.bookedQuantity == 0)
            continue;
        // Rounding to four decimals removes the residue of the subtraction: 12.5 less 4.2 leaves
        // 8.3, and a leftover of 0.00004 becomes 0, so the lot counts as sold out below.
        p.quantity = Round(static_cast<double>((p.quantity - p.bookedQuantity) * 10000)) / 10000.0L;
        p.bookedQuantity = 0;
        // Must come before the deletion, as it reads the lot.
        SetPenFromLot(lot);
        // An empty lot with contracted items stays, because the items live inside it.
        if (!(p.quantity > 0) && lot.contractedItems.Count() == 0)
            lots.Delete(i);
    }
    // Reached with nothing booked too: the amount is then 0 and the tutorial event is still
    // raised.
    ChangeMoney(MoneyAmount(value), kReceive, kMarketBooking, false);
    GameView().TutorialEvent(teBtnMarketSell);
    return tMarketDeal::done;
}

tMarketDeal ConcludeBookedSales(TStorageList& lots)
{
    // The helper carries contracted sales out; without one none is concluded.
    if (!GameState.marketHelper)
        return tMarketDeal::noHelper;
    for (std::int32_t i = lots.Count() - 1; i >= 0; --i) {
        TStorageItem& lot = *lots.GetItem(i);
        tStorageItemProperties& p = lot.properties;
        if (p.bookedContractedQuantity == 0)
            continue;
        // Each conclusion adds an item of its own, even at the same price. The lot's quantity does
        // not change: the goods stay in it until they are sold.
        auto item = std::make_unique<TContractedItem>();
        item->contractedQuantity = p.bookedContractedQuantity;
        item->contractedPrice = p.bookedContractedPrice;
        lot.contractedItems.Add(std::move(item));
        // Cleared so that a second conclusion does not contract the same tonnes again.
        p.bookedContractedQuantity = 0;
    }
    GameView().TutorialEvent(teBtnMarketConcSell);
    return tMarketDeal::done;
}

tMarketDeal SellContractedItemNow(TStorageList& lots, std::int32_t lotID, std::int32_t itemIndex)
{
    TStorageItem* lot = nullptr;
    TContractedItem* item = ContractedItem(lots, lotID, itemIndex, lot);
    if (!item)
        return tMarketDeal::gone;
    // With 10 t contracted and 6 t in the lot, 6 t are sold and the item keeps 4 t; with 15 t in
    // the lot, all 10 t are sold and the item goes. A negative quantity sells nothing.
    const long double sold = std::max<long double>(std::min(item->contractedQuantity, lot->properties.quantity), 0);
    if (sold > 0)
        ChangeMoney(MoneyAmount(static_cast<double>(sold * SellPrice(*lot))), kReceive, kMarketBooking, false);
    lot->properties.quantity -= sold;
    if (sold < item->contractedQuantity)
        item->contractedQuantity -= sold;
    else
        lot->contractedItems.Delete(itemIndex);
    SetPenFromLot(*lot);
    return tMarketDeal::done;
}

tMarketDeal TerminateContractedItem(TStorageList& lots, std::int32_t lotID, std::int32_t itemIndex)
{
    TStorageItem* lot = nullptr;
    if (!ContractedItem(lots, lotID, itemIndex, lot))
        return tMarketDeal::gone;
    // No goods need to be given back, since concluding never took them out of the lot's quantity.
    lot->contractedItems.Delete(itemIndex);
    return tMarketDeal::done;
}

tMarketDeal TerminateContractedItems(TStorageList& lots)
{
    for (std::int32_t i = 0; i < lots.Count(); ++i)
        lots.GetItem(i)->contractedItems.Clear();
    return tMarketDeal::done;
}

tMarketDeal HireMarketHelper()
{
    // A second hiring changes nothing and raises no event.
    return GameState.marketHelper ? tMarketDeal::helperHired : Helper(true);
}

tMarketDeal DismissMarketHelper()
{
    return GameState.marketHelper ? Helper(false) : tMarketDeal::noHelper;
}

} // namespace quorvane

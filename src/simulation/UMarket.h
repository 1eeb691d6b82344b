#pragma once

// The market: an average, a wandering buy price and the sell price paid to the player for
// every product, quality and organic flag, and the daily sale of contracted goods.
//
// The saved market (section 10), little-endian: Int32 n, then n entries of 285 bytes:
// 0 itemID Int32, 4 itemName (length byte + 255), 260 storageType, 261 productType,
// 262 quantity Single, 266 bookedQuantity Single, 270 quality, 271 isOrganic,
// 272 sellPrice, 276 buyPrice, 280 averagePrice (Int32), 284 isVisible. The id counter is not
// saved: loading raises it to the largest loaded id.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/UGameVariables.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"
#include "simulation/GameWorld.h"

namespace quorvane {

class TStorageItem;
class TStorageList;

enum tMarketPage : std::uint8_t { mpSell, mpBuy, mpValueConcludedSale };
enum tMarketItemType : std::uint8_t { itStorageItem, itMarketItem };

// A market entry as it is saved (285 bytes).
struct tMarketItemProperties {
    std::int32_t itemID = 0;
    FixedString itemName; // product name key
    std::uint8_t storageType = 0;
    std::uint8_t productType = 0;
    float quantity = 0;       // tonnes the market offers
    float bookedQuantity = 0; // 0 again whenever the market window opens
    tQuality quality = qFifthClass;
    bool isOrganic = false;
    std::int32_t sellPrice = 0; // per tonne, paid to the player
    std::int32_t buyPrice = 0;  // wanders each day around the average
    std::int32_t averagePrice = 0;
    bool isVisible = true;
};

inline constexpr std::int64_t kMarketItemPropertiesSize = 285;

void Transfer(TRecordIO& io, tMarketItemProperties& p);

class TMarketItem {
public:
    tMarketItemProperties properties;
};

// One entry per product, quality and organic flag.
class TMarket {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    TMarketItem* GetItem(std::int32_t index) const { return FItems.at(static_cast<std::size_t>(index)).get(); }
    void SetItem(std::int32_t index, std::unique_ptr<TMarketItem> item);
    std::int32_t Add(std::unique_ptr<TMarketItem> item);
    void Clear();
    // A new entry with the next id of the market's counter, not yet in the list.
    std::unique_ptr<TMarketItem> NewItem();

    // Ten entries for every product of the catalogue that has none yet.
    void GenerateMarketItemsFromProducts();
    // The starting price of a product from its definition and chain; 0 for an unknown product.
    std::int32_t CalculateBasePrice(const FixedString& productName, tQuality quality, bool isOrganic) const;
    // Sets the sell, average and buy price of the lot's entry from the lot's cost.
    void CalculateMarketPrice(const TStorageItem* storageItem);
    // Daily: every buy price moves by -2..+2 within 80..120 % of its average.
    void GenerateNewPricesForMarket();
    // Daily, with the market helper: sells the contracted items whose price the market reaches.
    void SellContractualItemOnMarket();
    // On opening the market window: no bookings, and contracted bookings at today's price.
    void ClearBookedQuantityInItems();

    TMarketItem* GetMarketItemFromStorageItem(const TStorageItem* storageItem) const;
    TStorageItem* GetStorageItemFromMarketItem(const TMarketItem* marketItem, const TStorageList& srcList,
                                               std::int32_t assignedToBuilding) const;
    TMarketItem* GetMarketItemByID(std::int32_t itemID) const;
    TMarketItem* GetMarketItemFromProductName(const FixedString& productName) const;
    bool IsProductInMarket(const FixedString& productName) const;
    // The sell price of the player's lot with that id; 0 without such a lot or entry.
    std::int32_t GetMarketPriceForItem(tMarketItemType marketItemType, std::int32_t itemID,
                                       tMarketPage marketType) const;

    void ToStream(TStream& stream) const;
    // Replaces the entries by the stream's, then adds those of newer products; the number read.
    // Anything out of range or cut short throws EStreamError and leaves the market empty.
    std::int32_t FromStream(TStream& stream);

    std::int32_t IDcounter = 0; // never reset or saved

private:
    using tKindKey = std::tuple<std::string_view, std::uint8_t, bool>;
    // The first entry of each name, quality and flag; rebuilt after the list changed. An entry's
    // name, quality and flag stay as they were made while it is in the list.
    const std::map<tKindKey, TMarketItem*>& KindIndex() const;
    TMarketItem* FindKind(const FixedString& name, tQuality quality, bool isOrganic) const;
    std::int32_t PriceOfLot(const TStorageItem& lot) const;

    std::vector<std::unique_ptr<TMarketItem>> FItems;
    mutable std::map<tKindKey, TMarketItem*> FKindIndex;
    mutable bool FKindIndexValid = false;
};

// Market: owned by the world (simulation/GameWorld.h).

} // namespace quorvane

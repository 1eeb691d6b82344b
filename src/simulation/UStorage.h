#pragma once

// The goods of both sides, as lots of one product, quality and organic flag.
//
// A saved storage list (sections 8, player, and 9, computer farmer), little-endian:
//   12  capacities: silo, warehouse, cooled (3 x Int32)
//    4  n, the number of lots (Int32)
//   n x lot:  313  tStorageItemProperties (offsets below)
//               4  m, contracted items (Int32)
//          m x 20  contractedQuantity, contractedPrice (10-byte reals)
//    4  IDcounter (Int32)
//
// tStorageItemProperties: 0 FID Int32, 4 itemName (length byte + 255), 260 itemType,
// 261 storageType, 262 quantity (10-byte real), 272 quality, 273 firstCost (10-byte real),
// 283 isOrganic, 284 isHidden, 285 bookedQuantity, 295 bookedContractedQuantity (10-byte
// reals), 305 bookedContractedPrice Int32, 309 assignedToBuilding Int32. Type bytes are
// 0..6 / 0..3 or 255 for none, quality 0..4, flags 0 or 1; a reader refuses anything else.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/UGameVariables.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"
#include "simulation/GameWorld.h"

namespace quorvane {

// A lot as it is saved (313 bytes).
struct tStorageItemProperties {
    std::int32_t FID = 0;           // unique among the lots of both sides
    FixedString itemName;           // product name key
    std::uint8_t itemType = 255;    // the product's productType
    std::uint8_t storageType = 255; // 0 silo, 1 warehouse, 2 cooled, 3 living animal, 255 none
    long double quantity = 0;       // tonnes
    tQuality quality = qFifthClass;
    long double firstCost = 0; // cost of one tonne
    bool isOrganic = false;
    bool isHidden = false;          // a harvest's reserved lot on its way: never shown or merged into
    long double bookedQuantity = 0; // booked on the market's sell page
    long double bookedContractedQuantity = 0;
    std::int32_t bookedContractedPrice = 0;
    std::int32_t assignedToBuilding = -1; // the pen whose animals the lot is, -1 none
};

inline constexpr std::int64_t kStorageItemPropertiesSize = 313;
inline constexpr std::int64_t kContractedItemSize = 20;
// A storage kind's capacity is the sum of its buildings' capacities; a saved one beyond this
// could not have been built on any map, and leaves room to add more buildings to it.
inline constexpr std::int32_t kMaxStorageCapacity = 1'000'000'000;

// Reading checks the flags only; the list's reader checks the other values.
void Transfer(TRecordIO& io, tStorageItemProperties& p);

// A sale that waits until the market's sell price reaches the price.
struct TContractedItem {
    long double contractedQuantity = 0; // tonnes
    long double contractedPrice = 0;    // per tonne
};

void Transfer(TRecordIO& io, TContractedItem& c);

class TContractedItemList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    TContractedItem* GetItem(std::int32_t index) const { return FItems.at(static_cast<std::size_t>(index)).get(); }
    void Add(std::unique_ptr<TContractedItem> item) { FItems.push_back(std::move(item)); }
    void Delete(std::int32_t index) { FItems.erase(FItems.begin() + index); }
    void Clear() { FItems.clear(); }
    long double ContractedQuantity() const;

private:
    std::vector<std::unique_ptr<TContractedItem>> FItems;
};

class TStorageItem {
public:
    // A new lot takes the next id of the player's list (both sides count there).
    TStorageItem();
    // A lot read from a file keeps its saved id and takes none from the counter.
    explicit TStorageItem(const tStorageItemProperties& saved);

    // What the windows may still book: the quantity less the contracted and booked tonnes.
    long double GetFreeQuantity() const;
    // What a delivery may take: the quantity less the contracted tonnes and, while the market
    // window is open, less its bookings. A closed window's bookings hold nothing, as its next
    // opening clears them.
    long double GetDeliverableQuantity() const;

    tStorageItemProperties properties;
    TContractedItemList contractedItems;
};

class TStorageList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    TStorageItem* GetItem(std::int32_t index) const { return FItems.at(static_cast<std::size_t>(index)).get(); }
    void SetItem(std::int32_t index, std::unique_ptr<TStorageItem> item);
    std::int32_t Add(std::unique_ptr<TStorageItem> item);
    void Insert(std::int32_t index, std::unique_ptr<TStorageItem> item);
    void Delete(std::int32_t index);
    // Destroys every lot and sets the capacities to 0; the id counter stays.
    void Clear();

    // List index of the first lot with the id, or -1 (storageItem then nil).
    std::int32_t GetStorageItemByID(std::int32_t storageItemID, TStorageItem*& storageItem) const;
    std::int32_t GetStorageItemByAssignedBuilding(std::int32_t assignedBuildingID, TStorageItem*& storageItem) const;
    // Appends every lot of the name and quality (and flag, when checkOrganic) to storageItems,
    // hidden ones included; the index of the last one appended, or -1.
    std::int32_t GetStorageItemsByData(const FixedString& productName, tQuality quality, bool isOrganic,
                                       std::vector<TStorageItem*>& storageItems, bool checkOrganic) const;
    // Tonnes of that storage type, hidden lots included.
    long double GetStorageOccupied(std::uint8_t storageType) const;
    // Pens hold living animals, so type 3 always has room; types outside 0..3 have none.
    bool IsItEnoughSpaceInStorage(std::uint8_t storageType, long double quantity) const;
    // Stores goods costing paramCost in all. They join the first visible lot of their kind
    // (of that building, unless -1) and the result is -1, or become a new lot, in translated
    // name order, whose id is the result. An unknown product or a quantity <= 0 stores nothing (-1).
    std::int32_t AddProductToStorage(const std::string& paramItemName, long double paramCost, long double paramQuantity,
                                     tQuality paramQuality, bool paramOrganic, std::int32_t assignedToBuilding,
                                     bool isHidden);
    // Turns a reserved lot into visible goods of no building.
    void MergeStorageID(std::int32_t storageID);
    void DeleteStorageItemByID(std::int32_t storageID);
    void DeleteAnimalFromAssignedBuilding(std::int32_t assignedToBuilding);
    // Where a lot of that translated name goes: before the first lot whose name sorts after it.
    std::int32_t GetListIndexUsingAlphabet(std::string_view text) const;

    void ToStream(TStream& stream) const;
    // Replaces the list by the stream's; the number of lots read. Anything out of range or
    // cut short throws EStreamError and leaves the list empty.
    std::int32_t FromStream(TStream& stream);

    std::int32_t IDcounter = 0;
    std::array<std::int32_t, 3> StorageCapacity{}; // tonnes of silo, warehouse and cooled capacity

private:
    std::vector<std::unique_ptr<TStorageItem>> FItems;
};

// StorageList and StorageListAI: owned by the world (simulation/GameWorld.h).

// The tutorial's 3 tonnes of first-class cabbage.
void AddTutorialProductToStorage();
// The translated name of the storage type 0..3; empty for any other.
std::string GetStorageTypeHint(std::uint8_t storageType);

} // namespace quorvane

/*
 * Keeps the stored goods as lots, each with a quantity, an average cost per unit, bookings and
 * contracted items. AddProductToStorage merges goods into a matching visible lot or inserts a new
 * lot by its translated name. A new lot draws its id from the counter of StorageList, whichever
 * list it ends up in, so loading a list must also raise that counter. The lists own their lots,
 * and pointers handed out by the search methods last only until the lot is deleted or replaced.
 */
#include "simulation/UStorage.h"

#include "core/DefinitionRecords.h"
#include "simulation/MissionWindows.h"
#include "simulation/RecordChecks.h"

#include <algorithm>
#include <limits>

namespace quorvane {

void Transfer(TRecordIO& io, tStorageItemProperties& p)
{
    // The fields follow one another without padding, so each is transferred at its own offset:
    // quantity starts at 262 and quality follows at 272, ten bytes on.
    io.At(0);
    Transfer(io, p.FID);
    io.At(4);
    Transfer(io, p.itemName);
    io.At(260);
    Transfer(io, p.itemType);
    io.At(261);
    Transfer(io, p.storageType);
    io.At(262);
    Transfer(io, p.quantity);
    io.At(272);
    TransferEnum(io, p.quality);
    io.At(273);
    Transfer(io, p.firstCost);
    io.At(283);
    TransferFlag(io, p.isOrganic);
    io.At(284);
    TransferFlag(io, p.isHidden);
    io.At(285);
    Transfer(io, p.bookedQuantity);
    io.At(295);
    Transfer(io, p.bookedContractedQuantity);
    io.At(305);
    Transfer(io, p.bookedContractedPrice);
    io.At(309);
    Transfer(io, p.assignedToBuilding);
    io.At(kStorageItemPropertiesSize);
}

void Transfer(TRecordIO& io, TContractedItem& c)
{
    io.At(0);
    Transfer(io, c.contractedQuantity);
    io.At(10);
    Transfer(io, c.contractedPrice);
    io.At(kContractedItemSize);
}

namespace {

void CheckLot(const tStorageItemProperties& p)
{
    // Runs on each loaded lot before the list takes it over. A quantity or cost that is not finite
    // would spread through the sums and average costs worked out later.
    RequireTypeOrNone(p.itemType, 6, "product type");
    RequireTypeOrNone(p.storageType, 3, "storage type");
    RequireInRange(p.quality, qFifthClass, qFirstClass, "quality");
    RequireFinite(p.quantity, "lot quantity");
    RequireFinite(p.firstCost, "lot cost");
    RequireFinite(p.bookedQuantity, "booked quantity");
    RequireFinite(p.bookedContractedQuantity, "booked contracted quantity");
}

bool SameKind(const tStorageItemProperties& p, const FixedString& name, tQuality quality, bool isOrganic)
{
    return p.itemName == name && p.quality == quality && p.isOrganic == isOrganic;
}

} // namespace

long double TContractedItemList::ContractedQuantity() const
{
    long double sum = 0;
    for (const auto& item : FItems) {
        sum += item->contractedQuantity;
    }
    return sum;
}

TStorageItem::TStorageItem()
{
    // The counter is raised before use, so a counter at 5 gives id 6. Without a StorageList the
    // lot keeps the default id.
    if (StorageList) {
        properties.FID = ++StorageList->IDcounter;
    }
}

// Takes the saved id as it is and leaves the counter alone; TStorageList::FromStream brings the
// counter up to date afterwards.
TStorageItem::TStorageItem(const tStorageItemProperties& saved) : properties(saved) {}

long double TStorageItem::GetFreeQuantity() const
{
    // With 10 in stock, 3 contracted, 2 booked and 1 booked for a contract, 4 are free.
    return properties.quantity - contractedItems.ContractedQuantity() - properties.bookedQuantity -
           properties.bookedContractedQuantity;
}

long double TStorageItem::GetDeliverableQuantity() const
{
    // The two booked amounts are held back only while GUIMarket is set; otherwise contracted goods
    // alone reduce what can be delivered.
    if (GUIMarket)
        return GetFreeQuantity();
    return properties.quantity - contractedItems.ContractedQuantity();
}

void TStorageList::SetItem(std::int32_t index, std::unique_ptr<TStorageItem> item)
{
    FItems.at(static_cast<std::size_t>(index)) = std::move(item);
}

std::int32_t TStorageList::Add(std::unique_ptr<TStorageItem> item)
{
    // Appends without regard to the order by name, which AddProductToStorage keeps by using
    // Insert.
    FItems.push_back(std::move(item));
    return Count() - 1;
}

void TStorageList::Insert(std::int32_t index, std::unique_ptr<TStorageItem> item)
{
    FItems.insert(FItems.begin() + index, std::move(item));
}

void TStorageList::Delete(std::int32_t index)
{
    FItems.erase(FItems.begin() + index);
}

void TStorageList::Clear()
{
    FItems.clear();
    // The capacities go too, but IDcounter stays, so ids already given out are not used again.
    StorageCapacity.fill(0);
}

std::int32_t TStorageList::GetStorageItemByID(std::int32_t storageItemID, TStorageItem*& storageItem) const
{
    for (std::int32_t i = 0; i < Count(); ++i) {
        if (FItems[static_cast<std::size_t>(i)]->properties.FID == storageItemID) {
            storageItem = GetItem(i);
            return i;
        }
    }
    storageItem = nullptr;
    return -1;
}

std::int32_t TStorageList::GetStorageItemByAssignedBuilding(std::int32_t assignedBuildingID,
                                                            TStorageItem*& storageItem) const
{
    for (std::int32_t i = 0; i < Count(); ++i) {
        if (FItems[static_cast<std::size_t>(i)]->properties.assignedToBuilding == assignedBuildingID) {
            storageItem = GetItem(i);
            return i;
        }
    }
    storageItem = nullptr;
    return -1;
}

std::int32_t TStorageList::GetStorageItemsByData(const FixedString& productName, tQuality quality, bool isOrganic,
                                                 std::vector<TStorageItem*>& storageItems, bool checkOrganic) const
{
    std::int32_t last = -1;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const tStorageItemProperties& p = FItems[static_cast<std::size_t>(i)]->properties;
        if (p.itemName == productName && p.quality == quality && (!checkOrganic || p.isOrganic == isOrganic)) {
            // Matches are added to whatever the vector already holds, hidden lots included. The
            // result is the index of the last match, not the first.
            storageItems.push_back(GetItem(i));
            last = i;
        }
    }
    return last;
}

long double TStorageList::GetStorageOccupied(std::uint8_t storageType) const
{
    long double sum = 0;
    for (const auto& item : FItems) {
        if (item->properties.storageType == storageType) {
            sum += item->properties.quantity;
        }
    }
    return sum;
}

bool TStorageList::IsItEnoughSpaceInStorage(std::uint8_t storageType, long double quantity) const
{
    // Type 3 has no limit and no entry in StorageCapacity, which covers types 0 to 2. This test
    // must therefore come before the array is read.
    if (storageType == 3) {
        return true;
    }
    if (storageType > 3) {
        return false;
    }
    // The comparison is strict: with capacity 100 and 60 occupied, 39 more fit but 40 do not.
    return StorageCapacity[storageType] > GetStorageOccupied(storageType) + quantity;
}

std::int32_t TStorageList::AddProductToStorage(const std::string& paramItemName, long double paramCost,
                                               long double paramQuantity, tQuality paramQuality, bool paramOrganic,
                                               std::int32_t assignedToBuilding, bool isHidden)
{
    // Written as a negation so that a quantity that is not a number is refused along with zero and
    // negative ones.
    if (!(paramQuantity > 0)) {
        return -1;
    }
    tProductData product;
    if (FindProductData(paramItemName, product) < 0) {
        return -1;
    }
    const FixedString name(paramItemName);
    if (!isHidden) {
        for (const auto& item : FItems) {
            tStorageItemProperties& p = item->properties;
            // With -1 as the building a lot of the same kind matches whichever building it belongs
            // to; otherwise the building must be the same. Hidden lots are passed over.
            if (SameKind(p, name, paramQuality, paramOrganic) && !p.isHidden &&
                (assignedToBuilding == -1 || p.assignedToBuilding == assignedToBuilding)) {
                // paramCost is the total for the added goods, while firstCost is per unit. Adding
                // 5 units for 40 to 10 units at 2 gives (20 + 40) / 15 = 4. The cost must be
                // worked out before the quantity grows.
                p.firstCost = (p.quantity * p.firstCost + paramCost) / (p.quantity + paramQuantity);
                p.quantity += paramQuantity;
                // A merge returns -1 just as a refusal does; only a new lot yields an id.
                return -1;
            }
        }
    }
    auto item = std::make_unique<TStorageItem>();
    tStorageItemProperties& p = item->properties;
    p.itemName = name;
    p.itemType = product.productType;
    p.storageType = product.storageType;
    p.quantity = paramQuantity;
    p.quality = paramQuality;
    p.isOrganic = paramOrganic;
    p.isHidden = isHidden;
    p.assignedToBuilding = assignedToBuilding;
    p.firstCost = paramCost / paramQuantity;
    // Read before the lot is moved into the list, after which item is empty.
    const std::int32_t id = p.FID;
    Insert(GetListIndexUsingAlphabet(TranslatedName(name.Str())), std::move(item));
    return id;
}

void TStorageList::MergeStorageID(std::int32_t storageID)
{
    if (storageID == -1) {
        return;
    }
    TStorageItem* item = nullptr;
    if (GetStorageItemByID(storageID, item) < 0) {
        return;
    }
    // A copy, so the values hold still while the list changes. The cost per unit is multiplied
    // back to a total below, as AddProductToStorage expects. A hidden lot is no merge target, so
    // its goods reach a visible lot or a new one before it is deleted.
    const tStorageItemProperties p = item->properties;
    AddProductToStorage(p.itemName.Str(), p.firstCost * p.quantity, p.quantity, p.quality, p.isOrganic, -1, false);
    DeleteStorageItemByID(storageID);
}

void TStorageList::DeleteStorageItemByID(std::int32_t storageID)
{
    // Counting down keeps the remaining indices valid after an erase. The same holds for
    // DeleteAnimalFromAssignedBuilding, which removes every lot of the building, whatever the
    // product.
    for (std::int32_t i = Count() - 1; i >= 0; --i) {
        if (FItems[static_cast<std::size_t>(i)]->properties.FID == storageID) {
            Delete(i);
        }
    }
}

void TStorageList::DeleteAnimalFromAssignedBuilding(std::int32_t assignedToBuilding)
{
    for (std::int32_t i = Count() - 1; i >= 0; --i) {
        if (FItems[static_cast<std::size_t>(i)]->properties.assignedToBuilding == assignedToBuilding) {
            Delete(i);
        }
    }
}

std::int32_t TStorageList::GetListIndexUsingAlphabet(std::string_view text) const
{
    for (std::int32_t i = 0; i < Count(); ++i) {
        // Stops at the first greater name, so an equal name goes behind those already there.
        // Between Apple and Corn, Beet gets index 1. The result is right only while the list is
        // already in order.
        if (TranslatedName(FItems[static_cast<std::size_t>(i)]->properties.itemName.Str()) > text) {
            return i;
        }
    }
    return Count();
}

void TStorageList::ToStream(TStream& stream) const
{
    // FromStream reads in this same order: capacities, lots each followed by its contracted items,
    // then the id counter.
    for (std::int32_t capacity : StorageCapacity) {
        stream.WriteInt32(capacity);
    }
    stream.WriteInt32(Count());
    for (const auto& item : FItems) {
        WriteRecord(stream, item->properties);
        stream.WriteInt32(item->contractedItems.Count());
        for (std::int32_t i = 0; i < item->contractedItems.Count(); ++i) {
            WriteRecord(stream, *item->contractedItems.GetItem(i));
        }
    }
    stream.WriteInt32(IDcounter);
}

std::int32_t TStorageList::FromStream(TStream& stream)
{
    Clear();
    std::array<std::int32_t, 3> capacity{};
    for (std::int32_t& c : capacity) {
        c = stream.ReadInt32();
        RequireInRange(c, 0, kMaxStorageCapacity, "storage capacity");
    }
    // Each lot takes at least its record and the four-byte count of its contracted items, which
    // bounds the number of lots the stream can hold.
    const std::int32_t n = ReadRecordCount(stream, kStorageItemPropertiesSize + 4, "storage list");
    std::vector<std::unique_ptr<TStorageItem>> lots;
    lots.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto lot = std::make_unique<TStorageItem>(ReadRecord<tStorageItemProperties>(stream));
        CheckLot(lot->properties);
        const std::int32_t m = ReadRecordCount(stream, kContractedItemSize, "contracted items");
        for (std::int32_t k = 0; k < m; ++k) {
            auto contracted = std::make_unique<TContractedItem>(ReadRecord<TContractedItem>(stream));
            RequireFinite(contracted->contractedQuantity, "contracted quantity");
            RequireFinite(contracted->contractedPrice, "contracted price");
            lot->contractedItems.Add(std::move(contracted));
        }
        lots.push_back(std::move(lot));
    }
    const std::int32_t savedCounter = stream.ReadInt32();
    // New lots of either list take their ids from the player's counter: it must not hand out
    // an id a loaded lot has, nor run past the largest id.
    std::int32_t largestID = 0;
    for (const auto& lot : lots) {
        RequireInRange(lot->properties.FID, 0, std::numeric_limits<std::int32_t>::max() - 1, "lot id");
        largestID = std::max(largestID, lot->properties.FID);
    }
    RequireInRange(savedCounter, 0, std::numeric_limits<std::int32_t>::max() - 1, "lot id counter");
    // Reached only when everything has been read and checked; an earlier throw leaves the list
    // empty with zero capacities.
    FItems = std::move(lots);
    StorageCapacity = capacity;
    // The other list keeps its saved counter, which nothing reads.
    TStorageList* counterOwner = StorageList && StorageList.get() != this ? StorageList.get() : this;
    IDcounter = savedCounter;
    // If the player's counter is 12 and the other list loads a lot with id 20, the counter becomes
    // 20 and the next lot gets 21. When this list is the owner, its saved counter is already in
    // place from the line above.
    counterOwner->IDcounter = std::max(counterOwner->IDcounter, largestID);
    return n;
}

void AddTutorialProductToStorage()
{
    // The 100 is the cost of all three units, so a new lot gets about 33.33 per unit. StorageList
    // must exist by now.
    StorageList->AddProductToStorage("[PRODUCT CABBAGE]", 100, 3, qFirstClass, false, -1, false);
}

std::string GetStorageTypeHint(std::uint8_t storageType)
{
    // The position in the array is the storage type, so the order must match the numbers used by
    // IsItEnoughSpaceInStorage, with living animals at 3.
    static constexpr const char* kKeys[] = {
        "[GUI MARKET IMAGE HINT STORAGE SILO]", "[GUI MARKET IMAGE HINT STORAGE WAREHOUSE]",
        "[GUI MARKET IMAGE HINT STORAGE COOLED]", "[GUI MARKET IMAGE HINT STORAGE LIVING ANIMAL]"};
    if (storageType > 3) {
        return "";
    }
    return TranslatedName(kKeys[storageType]);
}

} // namespace quorvane

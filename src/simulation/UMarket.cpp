/*
 * Keeps the market's entries, one for each product, quality and organic flag, and sets the prices
 * at which storage lots are valued. Entries are generated from the product definitions, at the
 * start or after a load for products that have none. Prices then change either from a lot's first
 * cost or by a small random walk round the average. Storage lots are matched to entries by name,
 * quality and organic flag through an index that is rebuilt on demand after the list has changed.
 * The same match gives the price at which contracted goods are sold and paid into the game's
 * money.
 */
#include "simulation/UMarket.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/DefinitionRecords.h"
#include "core/UAnimals.h"
#include "core/UPlant.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/Random.h"
#include "core/rtl/TextUtils.h"
#include "simulation/RecordChecks.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UStorage.h"

namespace quorvane {

// The At numbers fix the saved layout: the name alone takes bytes 4 to 259, and every later field
// depends on that width.
void Transfer(TRecordIO& io, tMarketItemProperties& p)
{
    io.At(0);
    Transfer(io, p.itemID);
    io.At(4);
    Transfer(io, p.itemName);
    io.At(260);
    Transfer(io, p.storageType);
    io.At(261);
    Transfer(io, p.productType);
    io.At(262);
    Transfer(io, p.quantity);
    io.At(266);
    Transfer(io, p.bookedQuantity);
    io.At(270);
    TransferEnum(io, p.quality);
    io.At(271);
    TransferFlag(io, p.isOrganic);
    io.At(272);
    Transfer(io, p.sellPrice);
    io.At(276);
    Transfer(io, p.buyPrice);
    io.At(280);
    Transfer(io, p.averagePrice);
    io.At(284);
    TransferFlag(io, p.isVisible);
    io.At(kMarketItemPropertiesSize);
}

namespace {

constexpr long double kMarketShare = 0.98L; // the market keeps 2 % of a contracted sale

// Amounts beyond the 32-bit range stop at its ends instead of wrapping round to the opposite sign.
std::int32_t RoundPrice(long double value)
{
    const std::int64_t r = Round(static_cast<double>(value));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

const tProductData* FindProduct(std::string_view name)
{
    for (const auto& product : ProductDataList) {
        if (product->productName == name) {
            return product.get();
        }
    }
    return nullptr;
}

const tPlantData* FindPlant(const FixedString& name)
{
    for (const auto& plant : PlantDataList) {
        if (plant->plantName == name) {
            return plant.get();
        }
    }
    return nullptr;
}

const tAnimalData* FindAnimal(std::string_view name)
{
    for (const auto& animal : AnimalDataList) {
        if (animal->animalName == name) {
            return animal.get();
        }
    }
    return nullptr;
}

// The animal's price base from its maturing days per mature tonne, at least 5; without a
// mature weight there is no such base.
long double AnimalBase(const tAnimalData& animal)
{
    if (animal.matureWeightEnd == 0) {
        return 0;
    }
    // Maturing from day 10 to day 40 with a mature weight of 20 gives 8 * 30 / 20 = 12. Anything
    // below 5, even a negative span, is raised to 5.
    const long double b = 8.0L * (animal.matureEnd - animal.matureStart) / animal.matureWeightEnd;
    return std::max<long double>(b, 5);
}

long double PlantBase(const tPlantData& plant, long double factor)
{
    // The smaller the yield, the dearer the plant: a yield of 2 with factor 1.5 gives 4 / 2 * 1.5
    // = 3. The test for 0 keeps the division defined.
    return plant.yieldAmount == 0 ? 0 : 4.0L / plant.yieldAmount * factor;
}

long double DifficultyTerm()
{
    // Falls by one for each difficulty step: 2 at difficulty 0, 0 at 2, and negative beyond that.
    return 2 - static_cast<int>(GameState.difficulty);
}

} // namespace

void TMarket::SetItem(std::int32_t index, std::unique_ptr<TMarketItem> item)
{
    // A negative index becomes a huge unsigned one, so at() throws for it as for one past the end.
    // The replaced item is destroyed, and pointers to it that callers still hold become invalid.
    FItems.at(static_cast<std::size_t>(index)) = std::move(item);
    FKindIndexValid = false;
}

std::int32_t TMarket::Add(std::unique_ptr<TMarketItem> item)
{
    FItems.push_back(std::move(item));
    FKindIndexValid = false;
    return Count() - 1;
}

void TMarket::Clear()
{
    FItems.clear();
    FKindIndexValid = false;
}

std::unique_ptr<TMarketItem> TMarket::NewItem()
{
    // The item takes its ID here but is not yet in the market; the caller hands it to Add.
    auto item = std::make_unique<TMarketItem>();
    item->properties.itemID = ++IDcounter;
    return item;
}

// Looks up entries without owning them. Every method that changes the list must clear
// FKindIndexValid, or the map could return pointers to destroyed items. The name, quality and
// organic flag of a listed entry must not be changed in place either, because they form its key.
const std::map<TMarket::tKindKey, TMarketItem*>& TMarket::KindIndex() const
{
    if (!FKindIndexValid) {
        FKindIndex.clear();
        for (const auto& item : FItems) {
            const tMarketItemProperties& p = item->properties;
            // try_emplace keeps the first of several entries with the same key, so the result is
            // the one a search from the front would find.
            FKindIndex.try_emplace(tKindKey{p.itemName.Raw(), p.quality, p.isOrganic}, item.get());
        }
        FKindIndexValid = true;
    }
    return FKindIndex;
}

TMarketItem* TMarket::FindKind(const FixedString& name, tQuality quality, bool isOrganic) const
{
    const auto& index = KindIndex();
    const auto found = index.find(tKindKey{name.Raw(), quality, isOrganic});
    return found == index.end() ? nullptr : found->second;
}

void TMarket::GenerateMarketItemsFromProducts()
{
    // Names are collected rather than kinds: a product with even one entry counts as present and
    // gets no more. A name that occurs twice in the product list is also generated once.
    std::set<std::string, std::less<>> present;
    for (const auto& item : FItems) {
        present.emplace(item->properties.itemName.Raw());
    }
    for (const auto& product : ProductDataList) {
        const FixedString name(product->productName);
        if (!present.emplace(name.Raw()).second) {
            continue;
        }
        for (std::uint8_t q = qFifthClass; q <= qFirstClass; ++q) {
            for (const bool organic : {false, true}) {
                auto item = NewItem();
                tMarketItemProperties& p = item->properties;
                p.itemName = name;
                p.storageType = product->storageType;
                p.productType = product->productType;
                p.quality = static_cast<tQuality>(q);
                p.isOrganic = organic;
                // Gives a starting quantity from 45 to 244.9 in steps of 0.1.
                p.quantity = static_cast<float>(Random(2000) / 10.0 + 45);
                p.sellPrice = CalculateBasePrice(name, p.quality, organic);
                // The band runs from 0.96 to 1.05. With a sell price of 100 and a draw of 2 it is
                // 1.03, so the buy price is 103 and the average 101.5, rounded to 102.
                const long double band = 1 + (5 - Random(10)) / 100.0L;
                p.buyPrice = RoundPrice(band * p.sellPrice);
                p.averagePrice = RoundPrice((static_cast<long double>(p.sellPrice) + p.buyPrice) / 2);
                p.bookedQuantity = 0;
                p.isVisible = true;
                Add(std::move(item));
            }
        }
    }
}

// Multiplies a base by a sum of surcharges. Take quality value 2, organic, a loss sum of 2, one
// processing step and difficulty 1: m = 1 + 0.2 + 0.5 + 0.5 + 0.2 + 1 = 3.4. A plant with yield 2
// and growth phases adding up to 40 gives b = 3 and e = 2, so the price is 5 * 3.4 = 17. An
// unknown product costs 0.
std::int32_t TMarket::CalculateBasePrice(const FixedString& productName, tQuality quality, bool isOrganic) const
{
    const tProductData* product = FindProduct(productName.Str());
    if (!product) {
        return 0;
    }
    long double m = 1 + 0.1L * static_cast<int>(quality);
    if (isOrganic) {
        m += 0.5L;
    }
    if (product->processingLostMultiplierSum > 0) {
        m += 1 / product->processingLostMultiplierSum;
    }
    m += 0.2L * product->cntOfProcessing;
    m += DifficultyTerm();

    long double b = 0;
    long double e = 0;
    // The order matters: a matching plant wins over the product's own base price, and that wins
    // over a matching animal. With none of the three the price is 0.
    if (const tPlantData* plant = FindPlant(product->rawMaterialName)) {
        b = PlantBase(*plant, 1.5L);
        e = 0.05L * (plant->growPhase[5] + plant->growPhase[6] + plant->growPhase[7] + plant->growPhase[8]);
    } else if (product->basePrice > 0) {
        b = product->basePrice / 20.0L;
    } else if (const tAnimalData* animal = FindAnimal(product->rawMaterialName.Str())) {
        b = AnimalBase(*animal);
        // Feeding is charged per 14 days and rounded before it is added: maturity at 140 with a
        // feeding cost of 3 gives 30.
        e = RoundPrice(animal->matureEnd / 14.0L * animal->feedingCost);
    }
    return RoundPrice((b + e) * m);
}

// Prices the whole market entry from a single lot, so when several lots share a kind, the last one
// passed in decides. A lot without an entry or a known product leaves the prices as they are.
void TMarket::CalculateMarketPrice(const TStorageItem* storageItem)
{
    if (!storageItem) {
        return;
    }
    TMarketItem* entry = GetMarketItemFromStorageItem(storageItem);
    if (!entry) {
        return;
    }
    const tStorageItemProperties& lot = storageItem->properties;
    const tProductData* product = FindProduct(lot.itemName.Str());
    if (!product) {
        return;
    }
    const int q = static_cast<int>(entry->properties.quality);
    std::int32_t price = 0;
    // Processed goods are priced from their cost alone. A first cost of 100 with change rate 2,
    // organic, at difficulty 1 gives m = 1 + 0.5 + 0.2 + 0.25 + 0.2 = 2.15 and a price of 215.
    if (product->cntOfProcessing > 0) {
        long double m = 1;
        if (product->changeRate != 0) {
            m += 1 / product->changeRate;
        }
        if (lot.isOrganic) {
            m += 0.2L;
        }
        m += DifficultyTerm() / 4 + 0.2L;
        price = RoundPrice(lot.firstCost * m);
    } else {
        long double m = 1 + 0.06L * q;
        if (lot.isOrganic) {
            m += 0.2L;
        }
        if (product->processingLostMultiplierSum > 0) {
            m += 0.9L / product->processingLostMultiplierSum;
        }
        m += DifficultyTerm() / 4;
        std::vector<TStorageItem*> likeLots;
        // Without an AI storage list, or when its look-up returns a negative result, the
        // multiplier rises by a random 0 to 0.09. The random number is drawn only in that case.
        if (!StorageListAI ||
            StorageListAI->GetStorageItemsByData(lot.itemName, lot.quality, lot.isOrganic, likeLots, true) < 0) {
            m += Random(10) / 100.0L;
        }
        long double b = 0;
        long double e = lot.firstCost;
        // A plant or animal base is added to the lot's first cost, while a product's own base
        // price replaces it. If none applies, the first cost alone is multiplied, unlike in
        // CalculateBasePrice, which then gives 0.
        if (const tPlantData* plant = FindPlant(product->rawMaterialName)) {
            b = PlantBase(*plant, 1.3L);
        } else if (product->basePrice > 0) {
            b = product->basePrice;
            e = 0;
        } else if (const tAnimalData* animal = FindAnimal(product->rawMaterialName.Str())) {
            b = AnimalBase(*animal);
        }
        price = RoundPrice((b + e) * m);
    }
    // All three prices become equal, and the average is the centre round which
    // GenerateNewPricesForMarket lets the buy price wander.
    entry->properties.sellPrice = price;
    entry->properties.averagePrice = price;
    entry->properties.buyPrice = price;
}

void TMarket::GenerateNewPricesForMarket()
{
    for (const auto& item : FItems) {
        tMarketItemProperties& p = item->properties;
        // The step is -2 to +2, worked in 64 bits so that it cannot overflow. With an average of
        // 100, a buy price of 119 and a step of +2, 121 is held to the upper limit of 120 and the
        // sell price becomes 96. The average itself stays unchanged, so repeated calls cannot
        // drift out of the band.
        std::int64_t buy = std::int64_t{p.buyPrice} - 2 + Random(5);
        const std::int64_t low = Round(0.8 * p.averagePrice);
        const std::int64_t high = Round(1.2 * p.averagePrice);
        if (buy < low) {
            buy = low;
        }
        if (buy > high) {
            buy = high;
        }
        p.buyPrice = RoundPrice(buy);
        p.sellPrice = RoundPrice(Round(0.8 * p.buyPrice));
    }
}

std::int32_t TMarket::PriceOfLot(const TStorageItem& lot) const
{
    const TMarketItem* entry = GetMarketItemFromStorageItem(&lot);
    // A lot whose kind the market lacks is worth 0.
    return entry ? entry->properties.sellPrice : 0;
}

void TMarket::SellContractualItemOnMarket()
{
    // Contracted goods are sold automatically only while the market helper is on.
    if (!GameState.marketHelper || !StorageList) {
        return;
    }
    for (std::int32_t i = 0; i < StorageList->Count(); ++i) {
        TStorageItem* lot = StorageList->GetItem(i);
        // The lot at hand is the one its id names, so its price needs no search by id.
        const std::int32_t price = PriceOfLot(*lot);
        // Runs backwards because Delete(k) moves the later items down; counting up would skip the
        // one after each deletion.
        for (std::int32_t k = lot->contractedItems.Count() - 1; k >= 0; --k) {
            TContractedItem* contracted = lot->contractedItems.GetItem(k);
            // The contracted price is the least the item may go for, so it stays until the market
            // reaches it.
            if (contracted->contractedPrice > price) {
                continue;
            }
            // Only what the lot still holds is sold and paid; the rest of the item waits.
            const long double sold = std::min(contracted->contractedQuantity, lot->properties.quantity);
            // Written as a negation so that an amount that is not a number is passed over as well
            // as an empty lot.
            if (!(sold > 0)) {
                continue;
            }
            // Payment is at the market price, not the contracted one: 10 units at 200 bring 10 *
            // 200 * 0.98 = 1960.
            const std::int32_t income = RoundPrice(sold * price * kMarketShare);
            AddLogMessage(lmtInfo,
                          "Item sold on contractual market: " + TranslatedName(lot->properties.itemName.Str()) + ", " +
                              TranslatedName("[LOG MESSAGE CONTRACTUAL QUANTITY]") +
                              FormatNumber(static_cast<double>(sold), 1) + GetUnitName(3, true) + " " +
                              TranslatedName("[LOG MESSAGE CONTRACTUAL INCOME]") + FormatThousands(income) +
                              std::string(Trim(GetCurrencyName())),
                          otNone, -1);
            // The sum is formed in long double and then clamped, so a very large balance stops at
            // the 32-bit limit.
            GameState.money = RoundPrice(static_cast<long double>(GameState.money) + income);
            // The lot shrinks at once, so its remaining contracts share what is left. With 10 in
            // the lot and contracts of 8 and then 5, the first is sold whole and deleted; the
            // second sells 2 and stays open for 3.
            lot->properties.quantity -= sold;
            if (sold < contracted->contractedQuantity) {
                contracted->contractedQuantity -= sold;
            } else {
                lot->contractedItems.Delete(k);
            }
            // -1 means that the lot belongs to no building. Otherwise the pen's animals are
            // brought into line with the quantity now left.
            if (lot->properties.assignedToBuilding != -1) {
                SetPenAnimalsFromLot(lot->properties.assignedToBuilding, lot->properties.quantity);
            }
        }
    }
}

void TMarket::ClearBookedQuantityInItems()
{
    for (const auto& item : FItems) {
        item->properties.bookedQuantity = 0;
    }
    if (!StorageList) {
        return;
    }
    for (std::int32_t i = 0; i < StorageList->Count(); ++i) {
        tStorageItemProperties& p = StorageList->GetItem(i)->properties;
        p.bookedQuantity = 0;
        p.bookedContractedQuantity = 0;
        // The contract price starts again from today's sell price for the lot's kind, or 0 if the
        // market has no such entry.
        p.bookedContractedPrice = GetMarketPriceForItem(itStorageItem, p.FID, mpSell);
    }
}

TMarketItem* TMarket::GetMarketItemFromStorageItem(const TStorageItem* storageItem) const
{
    if (!storageItem) {
        return nullptr;
    }
    const tStorageItemProperties& p = storageItem->properties;
    return FindKind(p.itemName, p.quality, p.isOrganic);
}

// The reverse of GetMarketItemFromStorageItem, searching the list given. Several lots may match,
// and the first one not hidden is returned. An assignedToBuilding of -1 accepts lots of any
// building.
TStorageItem* TMarket::GetStorageItemFromMarketItem(const TMarketItem* marketItem, const TStorageList& srcList,
                                                    std::int32_t assignedToBuilding) const
{
    if (!marketItem) {
        return nullptr;
    }
    const tMarketItemProperties& m = marketItem->properties;
    for (std::int32_t i = 0; i < srcList.Count(); ++i) {
        TStorageItem* lot = srcList.GetItem(i);
        const tStorageItemProperties& p = lot->properties;
        if (p.itemName == m.itemName && p.quality == m.quality && p.isOrganic == m.isOrganic && !p.isHidden &&
            (assignedToBuilding == -1 || p.assignedToBuilding == assignedToBuilding)) {
            return lot;
        }
    }
    return nullptr;
}

TMarketItem* TMarket::GetMarketItemByID(std::int32_t itemID) const
{
    for (const auto& item : FItems) {
        if (item->properties.itemID == itemID) {
            return item.get();
        }
    }
    return nullptr;
}

// Returns the first entry of the product whatever its quality or organic flag, so its price says
// nothing about the other kinds; use FindKind for a particular one.
TMarketItem* TMarket::GetMarketItemFromProductName(const FixedString& productName) const
{
    for (const auto& item : FItems) {
        if (item->properties.itemName == productName) {
            return item.get();
        }
    }
    return nullptr;
}

bool TMarket::IsProductInMarket(const FixedString& productName) const
{
    return GetMarketItemFromProductName(productName) != nullptr;
}

std::int32_t TMarket::GetMarketPriceForItem(tMarketItemType marketItemType, std::int32_t itemID,
                                            [[maybe_unused]] tMarketPage marketType) const
{
    if (marketItemType != itStorageItem || !StorageList) {
        return 0;
    }
    TStorageItem* lot = nullptr;
    // An unknown ID gives 0, the same as a lot without a market entry, so callers cannot tell the
    // two apart.
    if (StorageList->GetStorageItemByID(itemID, lot) < 0) {
        return 0;
    }
    return PriceOfLot(*lot);
}

void TMarket::ToStream(TStream& stream) const
{
    // The count goes first because FromStream needs it to know how many records follow.
    stream.WriteInt32(Count());
    for (const auto& item : FItems) {
        WriteRecord(stream, item->properties);
    }
}

std::int32_t TMarket::FromStream(TStream& stream)
{
    // The old entries go first and the new ones gather in a local list, so a read that throws
    // part-way leaves an empty market rather than a half-loaded one.
    Clear();
    const std::int32_t n = ReadRecordCount(stream, kMarketItemPropertiesSize, "market");
    std::vector<std::unique_ptr<TMarketItem>> entries;
    entries.reserve(static_cast<std::size_t>(n));
    // Starts from the present counter, so loading a save with small IDs does not make the counter
    // go back.
    std::int32_t largestID = IDcounter;
    // The entries made after the load for the products the market lacks (ten kinds each) take
    // the ids after the largest: a saved id must leave them room.
    const auto largestAllowedID = static_cast<std::int32_t>(std::max<std::int64_t>(
        0, std::numeric_limits<std::int32_t>::max() - 10 * static_cast<std::int64_t>(ProductDataList.size())));
    for (std::int32_t i = 0; i < n; ++i) {
        auto item = std::make_unique<TMarketItem>();
        item->properties = ReadRecord<tMarketItemProperties>(stream);
        const tMarketItemProperties& p = item->properties;
        RequireTypeOrNone(p.storageType, 3, "storage type");
        RequireTypeOrNone(p.productType, 6, "product type");
        RequireInRange(p.quality, qFifthClass, qFirstClass, "quality");
        RequireFinite(p.quantity, "market quantity");
        RequireFinite(p.bookedQuantity, "market booked quantity");
        // With 100 products the limit is 1000 below the 32-bit maximum, enough for ten new entries
        // of each product without overflowing the counter.
        RequireInRange(p.itemID, 0, largestAllowedID, "market entry id");
        largestID = std::max(largestID, p.itemID);
        entries.push_back(std::move(item));
    }
    FItems = std::move(entries);
    FKindIndexValid = false;
    // Entries of products added since the save must not reuse a loaded id.
    IDcounter = largestID;
    GenerateMarketItemsFromProducts();
    // Counts the records read, not the entries generated afterwards; Count() gives the total.
    return n;
}

} // namespace quorvane

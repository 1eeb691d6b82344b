/*
 * Checks how goods are stored as lots: when new goods join an existing lot, what room they need,
 * how lots are ordered and how both sides' lists are saved. Most tests add goods with
 * AddProductToStorage and then inspect the lots or the returned id, which is -1 when no new lot
 * arises. The player's and the computer's lists share one id counter, held by the player's list,
 * so saving and loading must keep ids unique across both. The last tests fix the byte layout of a
 * lot and load damaged sections.
 */
#include "simulation/UStorage.h"

#include "core/rtl/Streams.h"
#include "simulation/SimulationFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// Registers three products for the tests. The first number is the storage type and the second the
// item type, so a wheat lot has storage type 0 and item type 3. Pigs have storage type 3, which
// lies outside the three capacities.
class Storage : public fixtures::SimulationTest {
protected:
    void SetUp() override
    {
        SimulationTest::SetUp();
        AddProduct("CABBAGE", 2, 4);
        AddProduct("WHEAT", 0, 3);
        AddProduct("PIG", 3, 5);
    }
    TStorageList& Player() { return *StorageList; }
    // Gives the untranslated names in list order, so a test can see where a new lot was inserted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < StorageList->Count(); ++i)
            names.push_back(StorageList->GetItem(i)->properties.itemName.Str());
        return names;
    }
};

std::vector<std::uint8_t> Saved(const TStorageList& list)
{
    TMemoryStream out;
    list.ToStream(out);
    return out.TakeBytes();
}

TEST_F(Storage, AnUnloadedHarvestMergesIntoTheVisibleLotAtTheWeightedCost)
{
    // The second argument is the cost of the whole delivery, not of one unit: 50 for 10 units
    // gives a firstCost of 5.
    EXPECT_EQ(Player().AddProductToStorage("[PRODUCT WHEAT]", 50, 10, qThirdClass, false, -1, false), 1);
    // The last argument hides the lot. A hidden lot does not join the visible one of the same kind
    // but gets its own id, which MergeStorageID needs later.
    const std::int32_t first = Player().AddProductToStorage("[PRODUCT WHEAT]", 100, 10, qThirdClass, false, -1, true);
    const std::int32_t second = Player().AddProductToStorage("[PRODUCT WHEAT]", 20, 5, qThirdClass, false, -1, true);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
    ASSERT_EQ(Player().Count(), 3);
    // Reserved lots count for capacity although nobody sees them.
    EXPECT_EQ(Player().GetStorageOccupied(0), 25);

    Player().MergeStorageID(first);
    ASSERT_EQ(Player().Count(), 2);
    TStorageItem* lot = nullptr;
    ASSERT_EQ(Player().GetStorageItemByID(1, lot), 0);
    EXPECT_EQ(lot->properties.quantity, 20);
    // Costs are weighted by quantity: 10 units at 5 and 10 units at 10 give 150 / 20 = 7.5.
    EXPECT_DOUBLE_EQ(static_cast<double>(lot->properties.firstCost), 7.5);

    // Neither -1 nor an unknown id changes the list; the next merge still finds its lot and ends
    // with the expected sums.
    Player().MergeStorageID(-1);
    Player().MergeStorageID(99);
    Player().MergeStorageID(second);
    ASSERT_EQ(Player().Count(), 1);
    // The pointer taken earlier can still be used, because merging removes the hidden lot and
    // keeps the visible one. Its total cost is now 50 + 100 + 20 = 170 for 25 units.
    EXPECT_EQ(lot->properties.quantity, 25);
    EXPECT_DOUBLE_EQ(static_cast<double>(lot->properties.firstCost), 170.0 / 25);
    EXPECT_EQ(lot->properties.itemType, 3);
    EXPECT_EQ(lot->properties.storageType, 0);
}

TEST_F(Storage, CapacityMustExceedWhatIsStoredWithTheNewGoods)
{
    Player().StorageCapacity = {100, 0, 0};
    Player().AddProductToStorage("[PRODUCT WHEAT]", 0, 50, qFirstClass, false, -1, false);
    Player().AddProductToStorage("[PRODUCT WHEAT]", 0, 10, qFirstClass, false, -1, true);
    struct Case {
        std::uint8_t type;
        long double quantity;
        bool room;
    };
    // Type 0 holds 50 visible and 10 hidden units. Adding 40 reaches exactly 100 and is refused,
    // while 39.9 stays below it. Type 1 has capacity 0, so even a quantity of 0 does not fit. Type
    // 3 takes any of these amounts without a capacity, and types 4 and 255 have no room at all.
    for (const Case& c : {Case{0, 40, false}, Case{0, 39.9L, true}, Case{1, 0, false}, Case{3, 1e9L, true},
                          Case{4, 0, false}, Case{255, 0, false}}) {
        EXPECT_EQ(Player().IsItEnoughSpaceInStorage(c.type, c.quantity), c.room)
            << int(c.type) << " " << static_cast<double>(c.quantity);
    }
}

TEST_F(Storage, GoodsOfABuildingJoinOnlyThatBuildingsLot)
{
    const std::int32_t pen7 = Player().AddProductToStorage("[PRODUCT PIG]", 0, 1, qFirstClass, false, 7, false);
    EXPECT_GT(Player().AddProductToStorage("[PRODUCT PIG]", 0, 2, qFirstClass, false, 8, false), 0);
    // Here -1 means that the goods joined building 8's lot, which grows from 2 to 6. Goods with no
    // building join the first lot of their kind, so the 8 units below go to building 7.
    EXPECT_EQ(Player().AddProductToStorage("[PRODUCT PIG]", 0, 4, qFirstClass, false, 8, false), -1);
    EXPECT_EQ(Player().AddProductToStorage("[PRODUCT PIG]", 0, 8, qFirstClass, false, -1, false), -1);
    // Another quality or flag is another kind of goods.
    EXPECT_GT(Player().AddProductToStorage("[PRODUCT PIG]", 0, 1, qFirstClass, true, 7, false), 0);
    TStorageItem* lot = nullptr;
    // Two lots now belong to building 7. The lookup gives the first of them, not the one with the
    // flag set.
    Player().GetStorageItemByAssignedBuilding(7, lot);
    ASSERT_NE(lot, nullptr);
    EXPECT_EQ(lot->properties.FID, pen7);
    EXPECT_EQ(lot->properties.quantity, 9); // the first lot of the kind took the goods of no building
    Player().GetStorageItemByAssignedBuilding(8, lot);
    EXPECT_EQ(lot->properties.quantity, 6);

    std::vector<TStorageItem*> found;
    // The result is one less than the number of lots found. With true as the last argument the
    // flagged lot is left out; with false it is included, which makes three.
    EXPECT_EQ(Player().GetStorageItemsByData("[PRODUCT PIG]", qFirstClass, false, found, true), 1);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    EXPECT_EQ(Player().GetStorageItemsByData("[PRODUCT PIG]", qFirstClass, false, found, false), 2);
    EXPECT_EQ(found.size(), 3u);

    // Both lots of building 7 go, the flagged one too, and building 8's lot remains.
    Player().DeleteAnimalFromAssignedBuilding(7);
    EXPECT_EQ(Player().Count(), 1);
}

TEST_F(Storage, NewLotsStandInTranslatedNameOrderAndEqualNamesInArrivalOrder)
{
    // The translations reverse the order of the product keys: Barley, Mule, Zucchini against
    // CABBAGE, PIG, WHEAT. Sorting by key would therefore fail the test.
    Dictionary("[PRODUCT CABBAGE] Zucchini\n[PRODUCT WHEAT] Barley\n[PRODUCT PIG] Mule\n");
    const std::int32_t a = Player().AddProductToStorage("[PRODUCT CABBAGE]", 0, 1, qFirstClass, false, -1, false);
    Player().AddProductToStorage("[PRODUCT PIG]", 0, 1, qFirstClass, false, -1, false);
    Player().AddProductToStorage("[PRODUCT WHEAT]", 0, 1, qFirstClass, false, -1, false);
    // The other quality keeps this from joining the first cabbage lot, so two lots with equal
    // names exist and the later one must stand behind.
    const std::int32_t b = Player().AddProductToStorage("[PRODUCT CABBAGE]", 0, 1, qSecondClass, false, -1, false);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"[PRODUCT WHEAT]", "[PRODUCT PIG]", "[PRODUCT CABBAGE]", "[PRODUCT CABBAGE]"}));
    EXPECT_EQ(Player().GetItem(2)->properties.FID, a);
    EXPECT_EQ(Player().GetItem(3)->properties.FID, b);
    EXPECT_EQ(GetStorageTypeHint(0), "[GUI MARKET IMAGE HINT STORAGE SILO]");
    EXPECT_EQ(GetStorageTypeHint(4), "");
}

TEST_F(Storage, NothingIsStoredForAnUnknownProductOrNoQuantity)
{
    // NaN is tried as well because each ordered comparison with it is false, so a test for "zero
    // or less" alone would let it through.
    for (long double quantity : {0.0L, -3.0L, std::numeric_limits<long double>::quiet_NaN()})
        EXPECT_EQ(Player().AddProductToStorage("[PRODUCT WHEAT]", 10, quantity, qFirstClass, false, -1, false), -1);
    EXPECT_EQ(Player().AddProductToStorage("[PRODUCT GOLD]", 10, 5, qFirstClass, false, -1, false), -1);
    EXPECT_EQ(Player().Count(), 0);
    // A refused delivery must not use up an id.
    EXPECT_EQ(Player().IDcounter, 0);

    AddTutorialProductToStorage();
    ASSERT_EQ(Player().Count(), 1);
    const tStorageItemProperties& p = Player().GetItem(0)->properties;
    EXPECT_EQ(p.quantity, 3);
    EXPECT_EQ(p.quality, qFirstClass);
    // The delivery costs 100 in total for 3 units, so the cost of one is 100 / 3.
    EXPECT_DOUBLE_EQ(static_cast<double>(p.firstCost), 100.0 / 3);
}

TEST_F(Storage, TheFreeQuantityLeavesOutContractedAndBookedGoods)
{
    Player().AddProductToStorage("[PRODUCT WHEAT]", 0, 10, qFirstClass, false, -1, false);
    TStorageItem& lot = *Player().GetItem(0);
    lot.properties.bookedQuantity = 1;
    lot.properties.bookedContractedQuantity = 2;
    lot.contractedItems.Add(std::make_unique<TContractedItem>(TContractedItem{3, 40}));
    // From 10 units, 1 booked, 2 booked for a contract and 3 contracted are taken off, which
    // leaves 4. The 40 is the contracted price and plays no part.
    EXPECT_EQ(lot.GetFreeQuantity(), 4);
}

// Both sides' lots with contracted items, capacities and the player's counter.
void FillBothSides()
{
    StorageList->StorageCapacity = {100, 200, 300};
    StorageListAI->StorageCapacity = {5, 6, 7};
    StorageList->AddProductToStorage("[PRODUCT WHEAT]", 33, 10, qSecondClass, true, -1, false);
    StorageList->AddProductToStorage("[PRODUCT PIG]", 12, 0.75L, qFifthClass, false, 4, false);
    StorageList->AddProductToStorage("[PRODUCT CABBAGE]", 1, 3, qFirstClass, false, -1, true);
    // This lot takes its id from the player's counter, which therefore stands at 4 although the
    // player has three lots.
    StorageListAI->AddProductToStorage("[PRODUCT WHEAT]", 5, 2, qFirstClass, false, -1, false);
    // The contracts go on the lot that stands first, so their bytes directly follow the first lot
    // record in the saved section.
    TStorageItem& lot = *StorageList->GetItem(0);
    lot.contractedItems.Add(std::make_unique<TContractedItem>(TContractedItem{2.5L, 61}));
    lot.contractedItems.Add(std::make_unique<TContractedItem>(TContractedItem{1, 70.25L}));
    lot.properties.bookedContractedPrice = 58;
}

TEST_F(Storage, BothSectionsRoundTripByteForByteAndKeepThePlayersCounter)
{
    FillBothSides();
    const std::vector<std::uint8_t> player = Saved(*StorageList), computer = Saved(*StorageListAI);
    ASSERT_EQ(StorageList->IDcounter, 4);
    // Three 4-byte capacities and a 4-byte lot count come first. Each lot takes 313 bytes plus a
    // 4-byte count of contracts, each contract takes 20, and the id counter closes the section.
    EXPECT_EQ(player.size(), 12u + 4 + 3 * (313 + 4) + 2 * 20 + 4);

    TMemoryStream p, c;
    p.Assign(player);
    c.Assign(computer);
    // Fresh lists make sure that the lots and the counter come from the streams and not from the
    // earlier state.
    StorageList = std::make_unique<TStorageList>();
    StorageListAI = std::make_unique<TStorageList>();
    EXPECT_EQ(StorageList->FromStream(p), 3);
    EXPECT_EQ(StorageListAI->FromStream(c), 1);
    // The player's section is loaded first, and loading the computer's section afterwards must
    // leave the counter at 4.
    EXPECT_EQ(StorageList->IDcounter, 4);
    EXPECT_EQ(Saved(*StorageList), player);
    EXPECT_EQ(Saved(*StorageListAI), computer);
    EXPECT_EQ(StorageList->GetItem(0)->contractedItems.GetItem(1)->contractedPrice, 70.25L);
}

TEST_F(Storage, ALoadedCounterBelowTheLoadedIdsNeverHandsOutOneAgain)
{
    FillBothSides();
    std::vector<std::uint8_t> player = Saved(*StorageList), computer = Saved(*StorageListAI);
    // Both sections claim that no id was ever given.
    std::fill(player.end() - 4, player.end(), std::uint8_t{0});
    std::fill(computer.end() - 4, computer.end(), std::uint8_t{0});
    TMemoryStream p, c;
    p.Assign(player);
    c.Assign(computer);
    StorageList = std::make_unique<TStorageList>();
    StorageListAI = std::make_unique<TStorageList>();
    StorageList->FromStream(p);
    StorageListAI->FromStream(c);
    std::vector<std::int32_t> ids;
    for (const TStorageList* list : {StorageList.get(), StorageListAI.get()})
        for (std::int32_t i = 0; i < list->Count(); ++i)
            ids.push_back(list->GetItem(i)->properties.FID);
    // A hidden lot does not join another, so the call is sure to return a new id. The highest
    // loaded id is 4, counted over both lists, so the new one must be 5 despite the zeroed
    // counters.
    const std::int32_t fresh = StorageList->AddProductToStorage("[PRODUCT WHEAT]", 1, 1, qFirstClass, true, -1, true);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), fresh), 0);
    EXPECT_EQ(fresh, *std::max_element(ids.begin(), ids.end()) + 1);

    // Together with the next line this writes 0x7FFFFFFF, low byte first, over the counter. One
    // more id would overflow a 32-bit integer.
    std::fill(player.end() - 4, player.end() - 1, std::uint8_t{0xFF});
    player.back() = 0x7F;
    p.Assign(player);
    EXPECT_THROW(StorageList->FromStream(p), EStreamError) << "a counter at the largest id cannot count on";
}

// Fixes the offsets of a lot record, since saved data depends on them. Numbers are stored low byte
// first, so the id 0x01020304 begins with 4. The name takes a length byte and 255 characters at
// offsets 4 to 259, whatever its real length, which puts the item type at 260.
TEST_F(Storage, TheLotRecordKeepsItsLayout)
{
    tStorageItemProperties p;
    p.FID = 0x01020304;
    p.itemName = "AB";
    p.itemType = 6;
    p.storageType = 3;
    p.quantity = 1;
    p.quality = qSecondClass;
    p.isHidden = true;
    p.bookedContractedPrice = 77;
    p.assignedToBuilding = -1;
    TMemoryStream out;
    WriteRecord(out, p);
    const std::vector<std::uint8_t> b = out.TakeBytes();
    ASSERT_EQ(b.size(), 313u);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[4], 2);
    EXPECT_EQ(b[5], 'A');
    EXPECT_EQ(b[260], 6);
    EXPECT_EQ(b[261], 3);
    EXPECT_EQ(b[262 + 9], 0x3F); // 1.0 as a 10-byte real: exponent 0x3FFF
    EXPECT_EQ(b[272], 3);
    EXPECT_EQ(b[284], 1);
    // The price is a 4-byte integer at 305, followed by the building at 309, where -1 is stored as
    // four 0xFF bytes and ends the record at 313.
    EXPECT_EQ(b[305], 77);
    EXPECT_EQ(b[309], 0xFF);
}

TEST_F(Storage, ADamagedSectionFailsAndLeavesTheListEmpty)
{
    FillBothSides();
    const std::vector<std::uint8_t> good = Saved(*StorageList);
    // Capacities fill bytes 0 to 11 and the lot count 12 to 15, so the first lot starts at 16. Its
    // contract count follows at 16 + 313 = 329.
    constexpr std::size_t kCount = 12, kLot = 16, kContracted = kLot + 313;
    // Overwrites bytes in a copy of the good section without changing its length, so each case
    // differs from valid data just at the chosen offset.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> data) {
        std::vector<std::uint8_t> b = good;
        std::copy(data.begin(), data.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    const std::vector<std::uint8_t> nan = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
    const std::vector<std::uint8_t> infinite = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"huge lot count", patched(kCount, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"negative lot count", patched(kCount, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"product type 7", patched(kLot + 260, {7})},
        {"storage type 4", patched(kLot + 261, {4})},
        {"quality 5", patched(kLot + 272, {5})},
        {"organic 2", patched(kLot + 283, {2})},
        {"hidden 9", patched(kLot + 284, {9})},
        {"NaN quantity", patched(kLot + 262, nan)},
        {"infinite cost", patched(kLot + 273, infinite)},
        {"NaN booking", patched(kLot + 295, nan)},
        {"huge contracted count", patched(kContracted, {0, 0, 0, 0x10})},
        {"NaN contracted price", patched(kContracted + 4 + 10, nan)},
    };
    // The cuts leave nothing at all, or end inside the capacities, the lot count, the first lot's
    // name and the closing counter.
    for (std::size_t cut : {std::size_t{0}, std::size_t{8}, std::size_t{14}, kLot + 100, good.size() - 1})
        cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + cut)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStorageList list;
        // The list gets a lot and capacities before loading, so the checks below show that a
        // failed load clears old contents too.
        list.AddProductToStorage("[PRODUCT WHEAT]", 0, 1, qFirstClass, false, -1, false);
        list.StorageCapacity = {1, 1, 1};
        TMemoryStream in;
        in.Assign(c.bytes);
        EXPECT_THROW(list.FromStream(in), EStreamError);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.StorageCapacity, (std::array<std::int32_t, 3>{0, 0, 0}));
    }
    // A free-standing fresh type and storage type of 255 are valid.
    TStorageList list;
    TMemoryStream in;
    // The two bytes at 260 and 261 are the item type and storage type. The value 255 is accepted
    // in both, while 7 and 4 were refused above.
    in.Assign(patched(kLot + 260, {255, 255}));
    EXPECT_EQ(list.FromStream(in), 3);
}

} // namespace
} // namespace quorvane

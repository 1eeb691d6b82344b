/*
 * Checks the contract list and its achievement rows: how offers are drawn, accepted, expired,
 * failed, finished and paid, and how the list is written to and read from a stream. The fixture
 * builds a small catalogue and leaves the list without contracts, so a test that needs
 * achievements generates them first. Tests steer the shared random generator by choosing a seed
 * whose first draw is the wanted roll, then call the generator at once, as a draw in between would
 * shift it. Results are read from the global lists, the game state, the statistics and the log of
 * the recording view.
 */
#include "simulation/UContracts.h"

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

// The contracts and achievements of one game with a small catalogue: a crop, a bull sold as
// such, a cow giving milk and two processed products, one of which an animal is sold as.
class ContractTest : public fixtures::SimulationTest {
protected:
    // The base fixture is set up first because the catalogue and the market belong to the world it
    // makes. The market items come last, since they are generated from the products added above
    // them. A test that adds further products afterwards gets no market items for them from here.
    void SetUp() override
    {
        SimulationTest::SetUp();
        MissionData = std::make_unique<TMissionData>(0, 0);

        AddProduct("CABBAGE", 2, 4);
        AddProduct("BULL", 3, 5);
        AddProduct("MILK", 2, 6);
        AddProduct("JUICE", 1, 6);
        AddProduct("COW", 3, 6);
        AddPlant("CABBAGE", 10).produces = "CABBAGE";
        AddAnimal("BULL").matureWeightEnd = 900;
        tAnimalData& cow = AddAnimal("COW");
        cow.matureWeightEnd = 700;
        cow.produces = "[PRODUCT MILK]";
        Market->GenerateMarketItemsFromProducts();
    }

    // Seeds the draws so that the day's roll is b.
    static void SeedForRoll(std::int32_t b)
    {
        // Tries seeds in turn until the first draw equals b, then seeds again, because the trial
        // itself used up that draw. The next Random call of the code under test therefore sees the
        // roll. b has to be a value that Random(101) can return, or the loop does not end.
        for (std::uint64_t seed = 1;; ++seed) {
            RandSeed(seed);
            if (Random(101) == b) {
                RandSeed(seed);
                return;
            }
        }
    }
    // Seeds whose first roll lies in lo..hi - 1.
    static std::vector<std::uint64_t> SeedsForRolls(std::int32_t lo, std::int32_t hi, std::size_t count)
    {
        // Unlike SeedForRoll this leaves the generator wherever the last trial put it, so the
        // caller has to call RandSeed with each returned seed before generating. Many seeds with
        // the same kind of roll let a test sample the draws that follow the roll.
        std::vector<std::uint64_t> seeds;
        for (std::uint64_t seed = 1; seeds.size() < count; ++seed) {
            RandSeed(seed);
            const std::int32_t b = Random(101);
            if (b >= lo && b < hi)
                seeds.push_back(seed);
        }
        return seeds;
    }
    static TStorageItem& AddLot(const std::string& product, long double tonnes, bool organic,
                                tQuality quality = qFirstClass)
    {
        auto lot = std::make_unique<TStorageItem>();
        lot->properties.itemName = product;
        lot->properties.quantity = tonnes;
        lot->properties.quality = quality;
        lot->properties.isOrganic = organic;
        lot->properties.storageType = 2;
        // The reference is taken before the move, as lot is empty afterwards. It is good for as
        // long as the list keeps the lot, so a test must not read it once a delivery has used the
        // lot up.
        TStorageItem& added = *lot;
        StorageList->Add(std::move(lot));
        return added;
    }
    // An accepted contract; its index in Contracts.
    static std::int32_t ActiveContract(const std::string& product, float tonnes, bool organic)
    {
        // Builds the contract directly as active instead of offering and accepting it, so no
        // random draw takes part. The deadline lies 100 days ahead to keep status checks from
        // failing it, and the reward of 700 is the sum the payment tests expect unless
        // SetContractReward replaces it.
        auto contract = Contracts->CreateContract();
        contract->properties.status = csActive;
        contract->properties.contractedType = product;
        contract->properties.contractedQuantity = tonnes;
        contract->properties.isContractedOrganic = organic;
        contract->properties.contractShouldFinish = IncDay(GameState.gameDate, 100);
        contract->properties.rewardOriginal = 700;
        return Contracts->Add(std::move(contract));
    }
    // Gives the live record and not a copy, so a reference kept across a removal from the list may
    // no longer fit its index. The tests here look the record up anew for each check.
    static tContractProperties& At(std::int32_t index) { return Contracts->GetItem(index)->properties; }

    std::vector<std::string> Warnings() const
    {
        // Leaves out the information lines, so a test can count failures without being disturbed
        // by other messages. The texts keep the order in which they were logged.
        std::vector<std::string> texts;
        for (const auto& line : view.log)
            if (line.type == lmtWarning)
                texts.push_back(line.text);
        return texts;
    }
};

std::vector<std::uint8_t> Saved(const TContracts& list)
{
    TMemoryStream out;
    list.ToStream(out);
    return out.TakeBytes();
}

// Pins the byte layout of a saved record. Values that differ from each other make a swapped or
// shifted field show up. The last checked field starts at 579 and takes four bytes, which gives
// the 583 bytes that the section tests count per record.
TEST_F(ContractTest, RecordHoldsItsFieldsAtTheirOffsets)
{
    tContractProperties p;
    p.ID = 0x01020304;
    p.status = csAchievementClosed;
    p.contractedQuantity = 2.5f;
    p.contractedQuality = qSecondClass;
    p.rewardType = rtStar;
    p.rewardOriginal = 77;
    p.rewardData = 3;
    p.achievementIndex = 23;
    p.rewardGot = 99;
    TMemoryStream out;
    WriteRecord(out, p);
    const std::vector<std::uint8_t> bytes = out.TakeBytes();
    ASSERT_EQ(static_cast<std::int64_t>(bytes.size()), kContractPropertiesSize);
    // Copies the bytes out instead of casting the pointer, because offsets such as 549 and 575 are
    // not aligned for a 32-bit integer.
    auto int32At = [&bytes](std::size_t at) {
        std::int32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    float quantity = 0;
    std::memcpy(&quantity, bytes.data() + 542, 4);
    EXPECT_EQ(int32At(0), 0x01020304);
    EXPECT_EQ(bytes[276], csAchievementClosed);
    EXPECT_EQ(quantity, 2.5f);
    EXPECT_EQ(bytes[546], qSecondClass);
    EXPECT_EQ(bytes[548], rtStar);
    EXPECT_EQ(int32At(549), 77);
    EXPECT_EQ(int32At(575), 23);
    EXPECT_EQ(int32At(579), 99);
}

// Walks two equal offers through their life by moving the game date and calling
// CheckContractStatus, one being accepted and the other left. The dates sit on both sides of each
// limit and show that whole days count, not hours.
TEST_F(ContractTest, OfferExpiresAfterThirtyDaysAndAnAcceptedOneFailsAfterItsDeadline)
{
    GameState.gameDate = EncodeDateTime(2015, 3, 1, 12, 0, 0, 0);
    Contracts->GenerateContractForTutorial();
    Contracts->GenerateContractForTutorial();
    ASSERT_EQ(Contracts->Count(), 2);
    // 1 March plus 180 days is 28 August, with the time of day kept.
    EXPECT_EQ(At(0).contractShouldFinish, EncodeDateTime(2015, 8, 28, 12, 0, 0, 0));

    // This is 30 days and one hour after the offers were made, and both are still there. An offer
    // lasts through its thirtieth day and goes with the check on the next one.
    GameState.gameDate = EncodeDateTime(2015, 3, 31, 13, 0, 0, 0);
    Contracts->CheckContractStatus();
    ASSERT_EQ(Contracts->Count(), 2);
    ASSERT_TRUE(Contracts->AcceptContract(0));
    EXPECT_EQ(At(0).status, csActive);
    // The day of acceptance is stored without the time, although the clock stands at 13:00.
    EXPECT_EQ(At(0).contractAccepted, EncodeDate(2015, 3, 31));
    EXPECT_FALSE(Contracts->AcceptContract(0)) << "accepted once";
    // The list holds indexes 0 and 1, so 2 is just past its end and has to be refused.
    EXPECT_FALSE(Contracts->AcceptContract(2));

    // The accepted contract outlives the day that removes its twin: once active, it is measured
    // against its finishing date and no longer against the expiry of the offer.
    GameState.gameDate = EncodeDateTime(2015, 4, 1, 12, 0, 0, 0);
    Contracts->CheckContractStatus();
    ASSERT_EQ(Contracts->Count(), 1) << "the offer not taken is gone";
    EXPECT_EQ(At(0).status, csActive);

    // Eleven hours past the stored deadline but still on the same day, so the contract stays
    // active and nothing is logged.
    GameState.gameDate = EncodeDateTime(2015, 8, 28, 23, 0, 0, 0);
    Contracts->CheckContractStatus();
    EXPECT_EQ(At(0).status, csActive);
    EXPECT_TRUE(Warnings().empty());

    GameState.gameDate = EncodeDateTime(2015, 8, 29, 12, 0, 0, 0);
    Contracts->CheckContractStatus();
    EXPECT_EQ(At(0).status, csFailed);
    const std::string description = At(0).description.Str();
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0], "[CONTRACT TIMED OUT]" + description);
    ASSERT_EQ(view.textWindows.size(), 1u);
    EXPECT_EQ(view.textWindows[0], "[CONTRACT TIMED OUT] <br> " + description);
    Contracts->CheckContractStatus();
    EXPECT_EQ(Warnings().size(), 1u) << "a failed contract fails once";
}

// The lower the roll, the more offers: 5 brings a crop, an animal and a processed product, 15
// drops the processed one, 25 leaves the crop alone and 30 brings nothing. The expected lists also
// fix the order in which the offers are appended.
TEST_F(ContractTest, TheDaysRollDecidesWhichOffersAreMade)
{
    // "*" stands for either processed product that no plant or animal gives.
    struct {
        std::int32_t roll;
        std::vector<std::string> products;
    } const cases[] = {
        {5, {"[PRODUCT CABBAGE]", "[PRODUCT BULL]", "*"}},
        {15, {"[PRODUCT CABBAGE]", "[PRODUCT BULL]"}},
        {25, {"[PRODUCT CABBAGE]"}},
        {30, {}},
        {100, {}},
    };
    for (const auto& c : cases) {
        Contracts->Clear();
        // Seeding comes right before the generation, so that the roll is the first number it
        // draws.
        SeedForRoll(c.roll);
        Contracts->GenerateNewContracts();
        std::vector<std::string> products;
        for (std::int32_t i = 0; i < Contracts->Count(); ++i) {
            const std::string name = At(i).contractedType.Str();
            // Which of the two processed products is offered depends on a further draw, so both
            // names are folded into the star before comparing.
            products.push_back(name == "[PRODUCT MILK]" || name == "[PRODUCT JUICE]" ? "*" : name);
            EXPECT_EQ(At(i).status, csAvailable);
            EXPECT_EQ(At(i).contractedQuality, qFirstClass);
            EXPECT_EQ(At(i).rewardType, rtMoney);
            EXPECT_EQ(At(i).contractWillExpire, IncDay(GameState.gameDate, 30));
        }
        EXPECT_EQ(products, c.products) << "roll " << c.roll;
    }
}

TEST_F(ContractTest, ProcessedOffersLeaveOutWhatPlantsAndAnimalsGive)
{
    // Two more cabbage products with 6 as last figure, like milk, juice and cow. The fixture's own
    // cabbage has 4 and the bull 5, and neither of these entries shows in the result. Of the five
    // entries with 6, one cabbage and the cow are taken out, which leaves three.
    AddProduct("CABBAGE", 2, 6);
    AddProduct("CABBAGE", 2, 6);
    std::vector<std::string> names;
    TContracts::MakePostProductList(names);
    // The plant takes one of the two cabbage entries; the cow's entry goes, its milk stays.
    EXPECT_EQ(names, (std::vector<std::string>{"[PRODUCT MILK]", "[PRODUCT JUICE]", "[PRODUCT CABBAGE]"}));
}

// Samples many seeds, because a single draw could not show the range of a random quantity. Each
// crop range is checked from both sides: no draw may leave it, and the smallest and largest seen
// must come within 3 of its ends, so a range that is too narrow fails as well.
TEST_F(ContractTest, QuantitiesFollowTheAdviceAndTheAnimalsWeight)
{
    TDailyClimate frost;
    frost.properties.data[1].tempMin = -900; // costs the crop enough gain to be advised moderately
    struct {
        bool moderate;
        float lo, hi;
    } const crops[] = {{false, 10, 39}, {true, 5, 24}};
    for (const auto& c : crops) {
        // The climate is emptied for each case, so the frost day is present in the moderate case
        // alone.
        MissionData->dailyClimate.clear();
        if (c.moderate)
            MissionData->dailyClimate.push_back(frost);
        // Both start outside the possible quantities, so the first sample replaces them.
        float seenLo = 1000, seenHi = 0;
        // Rolls from 20 to 29 make the crop offer and no other, which is why index 0 is the
        // cabbage.
        for (const std::uint64_t seed : SeedsForRolls(20, 30, 300)) {
            Contracts->Clear();
            RandSeed(seed);
            Contracts->GenerateNewContracts();
            ASSERT_EQ(Contracts->Count(), 1);
            seenLo = std::min(seenLo, At(0).contractedQuantity);
            seenHi = std::max(seenHi, At(0).contractedQuantity);
        }
        EXPECT_GE(seenLo, c.lo);
        EXPECT_LE(seenHi, c.hi);
        EXPECT_LT(seenLo, c.lo + 3);
        EXPECT_GT(seenHi, c.hi - 3);
    }

    // Rolls from 10 to 19 add the animal offer behind the crop, so the bull is at index 1. Its
    // mature weight of 900 counts as 0.9 tonnes: 10 bulls make 9.0 tonnes and 59 make 53.1. The
    // small tolerance is for 0.9 having no exact float value.
    for (const std::uint64_t seed : SeedsForRolls(10, 20, 200)) {
        Contracts->Clear();
        RandSeed(seed);
        Contracts->GenerateNewContracts();
        ASSERT_EQ(Contracts->Count(), 2);
        EXPECT_EQ(At(1).contractedType.Str(), "[PRODUCT BULL]");
        const float tonnes = At(1).contractedQuantity;
        EXPECT_GE(tonnes, 9.0f - 1e-4f);
        EXPECT_LE(tonnes, 53.1f + 1e-4f);
    }
}

// Fills the list to just below the limit, where offers still come, then to the limit, where they
// stop. Finished, failed and achievement records all count towards it, not just open offers.
TEST_F(ContractTest, FortyFourRecordsStopTheOffers)
{
    Contracts->GenerateAchievementContracts();
    // 24 achievements and these 19 make 43 records, one below the limit.
    for (int i = 0; i < 19; ++i) {
        auto done = Contracts->CreateContract();
        done->properties.status = i % 2 ? csFailed : csSuccess;
        Contracts->Add(std::move(done));
    }
    SeedForRoll(5);
    Contracts->GenerateNewContracts();
    // The limit is tested once before the offers are made and not between them, so a list of 43
    // can still grow by three to 46.
    EXPECT_EQ(Contracts->Count(), 43 + 3);
    // Trims from the end until exactly 44 are left, the first count that stops the offers. The
    // roll of 5 would otherwise bring three.
    while (Contracts->Count() > 44)
        Contracts->Remove(Contracts->GetItem(Contracts->Count() - 1));
    SeedForRoll(5);
    Contracts->GenerateNewContracts();
    EXPECT_EQ(Contracts->Count(), 44);

    GameState.tutorial = true;
    // Back to 43, a count that allowed offers above, so nothing but the tutorial flag can be
    // holding them back now.
    Contracts->Remove(Contracts->GetItem(43));
    SeedForRoll(5);
    Contracts->GenerateNewContracts();
    EXPECT_EQ(Contracts->Count(), 43) << "no offers in the tutorial";
}

// Each contract asks for 12 tonnes. Two lots of 8 hold 16 together, yet neither covers it alone.
// Goods promised on the market do not count: 15 less 4 leaves 11, which is too little, while 16
// less 4 leaves exactly 12. Organic goods serve a plain contract, but not the other way round.
TEST_F(ContractTest, OneLotMustCoverTheContractWithItsFreeQuantity)
{
    struct {
        const char* name;
        bool organicContract;
        std::vector<std::pair<long double, bool>> lots; // tonnes, organic
        long double contracted;                         // tonnes of the last lot promised on the market
        bool canFinish;
    } const cases[] = {
        {"two small organic lots", true, {{8, true}, {8, true}}, 0, false},
        {"one organic lot", true, {{12, true}}, 0, true},
        {"organic contract, plain goods", true, {{20, false}}, 0, false},
        {"plain contract, organic goods", false, {{12, true}}, 0, true},
        {"goods promised on the market", false, {{15, false}}, 4, false},
        {"goods promised, enough left", false, {{16, false}}, 4, true},
    };
    for (const auto& c : cases) {
        Contracts->Clear();
        StorageList->Clear();
        for (const auto& [tonnes, organic] : c.lots)
            AddLot("[PRODUCT CABBAGE]", tonnes, organic);
        if (c.contracted > 0)
            StorageList->GetItem(StorageList->Count() - 1)
                ->contractedItems.Add(std::make_unique<TContractedItem>(TContractedItem{c.contracted, 10}));
        const std::int32_t index = ActiveContract("[PRODUCT CABBAGE]", 12, c.organicContract);
        // The status check is what sets isCanFinish from the stock, so it has to run after the
        // lots are in place.
        Contracts->CheckContractStatus();
        EXPECT_EQ(At(index).isCanFinish, c.canFinish) << c.name;

        const std::int32_t money = GameState.money;
        EXPECT_EQ(Contracts->FinishContract(index), c.canFinish) << c.name;
        EXPECT_EQ(At(index).status, c.canFinish ? csSuccess : csActive) << c.name;
        // The flag is down in either outcome: it was never raised where the goods do not suffice,
        // and finishing clears it where they do.
        EXPECT_FALSE(At(index).isCanFinish) << c.name;
        EXPECT_EQ(GameState.money, money + (c.canFinish ? 700 : 0)) << c.name;
    }
}

// Follows one delivery through stock, money, statistics and contract. The lot of 6 stands first
// but cannot cover 10 tonnes, so the goods come from the lot of 12, which keeps 2.
TEST_F(ContractTest, FinishingTakesFromTheFirstLotThatCoversItAndPays)
{
    TStorageItem& small = AddLot("[PRODUCT CABBAGE]", 6, false);
    TStorageItem& big = AddLot("[PRODUCT CABBAGE]", 12, false);
    const std::int32_t index = ActiveContract("[PRODUCT CABBAGE]", 10, false);
    GameState.gameDate = EncodeDateTime(2015, 5, 2, 15, 0, 0, 0);
    Market->GetMarketItemFromStorageItem(&big)->properties.sellPrice = 50;
    for (int refresh = 0; refresh < 50; ++refresh) {
        // Ten tonnes at a price of 50 are worth 500, and the bounds are 115 and 130 percent of
        // that. Calling it repeatedly holds every refreshed reward to the same range.
        Contracts->SetContractReward(*Contracts->GetItem(index));
        EXPECT_GE(At(index).rewardOriginal, 575);
        EXPECT_LE(At(index).rewardOriginal, 650);
    }
    // Read after the last refresh, since that reward is the one paid out.
    const std::int32_t reward = At(index).rewardOriginal;
    const std::int32_t money = GameState.money;

    ASSERT_TRUE(Contracts->FinishContract(index));
    EXPECT_EQ(small.properties.quantity, 6);
    EXPECT_EQ(big.properties.quantity, 2);
    EXPECT_EQ(GameState.money, money + reward);
    EXPECT_EQ(Statistics->GetFromIncomeList(9, 0), reward);
    EXPECT_EQ(At(index).rewardGot, reward);
    EXPECT_EQ(At(index).contractFinished, GameState.gameDate);
    EXPECT_FALSE(Contracts->FinishContract(index)) << "finished once";

    // A lot used up disappears unless goods of it are still promised on the market.
    const std::int32_t exact = ActiveContract("[PRODUCT CABBAGE]", 6, false);
    ASSERT_TRUE(Contracts->FinishContract(exact));
    EXPECT_EQ(StorageList->Count(), 1);
    EXPECT_FALSE(Contracts->FinishContract(-1));
}

// A partial delivery of 5.4 out of 9 tonnes keeps the lot and its building. The remainder is
// compared with a tolerance, because 5.4f is not exactly 5.4.
TEST_F(ContractTest, AnimalsDeliveredLeaveTheirPen)
{
    TStorageItem& herd = AddLot("[PRODUCT BULL]", 9, false);
    herd.properties.assignedToBuilding = 7;
    ASSERT_TRUE(Contracts->FinishContract(ActiveContract("[PRODUCT BULL]", 5.4f, false)));
    // What the lot keeps is what its pen's herd follows.
    EXPECT_EQ(herd.properties.assignedToBuilding, 7);
    EXPECT_NEAR(static_cast<double>(herd.properties.quantity), 3.6, 1e-6);
}

// The stock is large enough but not organic, so no lot fits the contract. The 700 set by
// ActiveContract is overwritten with 0 and not left standing.
TEST_F(ContractTest, AContractWithoutGoodsInStorageOffersNoReward)
{
    const std::int32_t index = ActiveContract("[PRODUCT CABBAGE]", 10, true);
    AddLot("[PRODUCT CABBAGE]", 30, false);
    Contracts->SetContractReward(*Contracts->GetItem(index));
    EXPECT_EQ(At(index).rewardOriginal, 0);
}

// Saves a list with achievements, open offers and an accepted contract, loads it into a fresh list
// and saves again. Equal bytes show that loading lost and altered nothing that is stored.
TEST_F(ContractTest, SectionRoundTripsByteForByte)
{
    Contracts->GenerateAchievementContracts();
    GameState.gameDate = EncodeDateTime(2015, 3, 1, 12, 0, 0, 0);
    SeedForRoll(5);
    Contracts->GenerateNewContracts();
    // The 24 achievements take indexes 0 to 23, so 25 is the second of the three offers.
    Contracts->AcceptContract(25);
    // Four fields pass the target of 3 in row 0 and stay as plain progress in row 1, so the file
    // holds both a reached and an unreached achievement.
    AddAchievementProgress(actTerritory, 4);
    const std::vector<std::uint8_t> saved = Saved(*Contracts);
    // Four bytes of count, 27 records of 583 bytes and four bytes after them make 15749.
    ASSERT_EQ(saved.size(), 4 + 27 * 583 + 4u);

    // Replacing the list must leave the global achievement list empty, or the rows checked after
    // loading could be old ones instead of those read from the stream.
    Contracts = std::make_unique<TContracts>(true);
    ASSERT_EQ(AchievementList->Count(), 0);
    TMemoryStream in(saved);
    Contracts->FromStream(in);
    EXPECT_EQ(Saved(*Contracts), saved);
    EXPECT_EQ(Contracts->ID, 28);
    ASSERT_EQ(AchievementList->Count(), 24);
    EXPECT_EQ(AchievementList->GetItem(0)->properties.status, csAchievementSuccess);
    EXPECT_EQ(AchievementList->GetItem(1)->properties.rewardData, 4);
    EXPECT_EQ(AchievementList->GetItem(23)->properties.achievementIndex, 23);
}

// Breaks a valid section in one place per case. Each load must end in EStreamError and leave both
// lists empty, so that a half-read section cannot be played on. The first case also meets the 25
// contracts generated here, which must go too.
TEST_F(ContractTest, DamagedSectionsFailTheLoadAndLeaveNoContracts)
{
    Contracts->GenerateAchievementContracts();
    Contracts->GenerateContractForTutorial();
    const std::vector<std::uint8_t> good = Saved(*Contracts);
    // Copies the valid bytes each time, so the changes of one case do not reach the next.
    auto patched = [&good](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Records start behind the four-byte count, so the offer after 24 achievements begins at 4 +
    // 13992 = 13996. Field offsets within a record are added to these.
    const std::size_t first = 4, offer = 4 + 24 * 583;
    std::vector<std::uint8_t> hugeCount = good;
    const std::int32_t n = std::numeric_limits<std::int32_t>::max();
    std::memcpy(hugeCount.data(), &n, 4);
    std::vector<std::uint8_t> negativeCount = good;
    const std::int32_t m = -1;
    std::memcpy(negativeCount.data(), &m, 4);
    // Keeps the header but sets its low byte so that the count reads 1, then appends the offer and
    // the tail. The section is consistent in itself and fails for want of the achievement rows.
    std::vector<std::uint8_t> noAchievements(good.begin(), good.begin() + 4);
    noAchievements[0] = 1;
    noAchievements.insert(noAchievements.end(), good.begin() + offer, good.end());
    // The two missing bytes belong to the last four, behind all the records. By then every
    // contract has been read, and the list must still end up empty.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 2);

    struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } const cases[] = {
        {"count 2^31 - 1", hugeCount},
        {"negative count", negativeCount},
        {"status 9", patched(offer + 276, 9)},
        {"reward type 2", patched(offer + 548, 2)},
        {"quality 5", patched(offer + 546, 5)},
        {"achievement row out of order", patched(first + 575, 5)},
        {"an offer's status made an achievement", patched(offer + 276, csAchievement)},
        {"no achievements", noAchievements},
        {"cut short", cut},
    };
    for (const auto& c : cases) {
        TMemoryStream in(c.bytes);
        EXPECT_THROW(Contracts->FromStream(in), EStreamError) << c.name;
        EXPECT_EQ(Contracts->Count(), 0) << c.name;
        EXPECT_EQ(AchievementList->Count(), 0) << c.name;
    }
}

// Gives the achievement tests a suite name of their own with an unchanged fixture. The achievement
// rows are not part of the setup.
class AchievementTest : public ContractTest {};

TEST_F(AchievementTest, TheTwentyFourRowsCarryTheirFigureInTheText)
{
    // The figure replaces the first conversion, whether written %d, %.2d or %s, and the rest of
    // the text is kept as it is. A printf-style call would read arguments for %f and %n that
    // nobody passed.
    Dictionary("[GUI CONTRACTS ACHIEVEMENT 00 TEXT] Rent or buy %d fields\n"
               "[GUI CONTRACTS ACHIEVEMENT 21 TEXT] Have %.2d in the bank\n"
               "[GUI CONTRACTS ACHIEVEMENT 22 TEXT] %s %f %d %n %\n");
    Contracts->GenerateAchievementContracts();
    ASSERT_EQ(Contracts->Count(), 24);
    ASSERT_EQ(AchievementList->Count(), 24);
    EXPECT_EQ(AchievementList->GetItem(0)->properties.description.Str(), "Rent or buy 3 fields");
    EXPECT_EQ(AchievementList->GetItem(21)->properties.description.Str(), "Have 500000 in the bank");
    // A stray conversion in a translation stays text.
    EXPECT_EQ(AchievementList->GetItem(22)->properties.description.Str(), "1000000 %f %d %n %");
    for (std::int32_t i = 0; i < 24; ++i) {
        const tContractProperties& p = AchievementList->GetItem(i)->properties;
        EXPECT_EQ(p.status, csAchievement);
        EXPECT_EQ(p.achievementIndex, i);
        EXPECT_EQ(p.rewardOriginal, AchievementTable[static_cast<std::size_t>(i)].money);
        EXPECT_EQ(p.rewardStar, AchievementTable[static_cast<std::size_t>(i)].stars);
        EXPECT_EQ(p.contractWillExpire, kNoContractDate);
        EXPECT_EQ(p.contractShouldFinish, kNoContractDate);
    }
    EXPECT_EQ(kNoContractDate, EncodeDate(100, 1, 1));
}

// Money achievements follow the current balance, whereas pens are added up from one call to the
// next.
TEST_F(AchievementTest, MoneyIsTakenAndOtherKindsAddUp)
{
    Contracts->GenerateAchievementContracts();
    auto row = [](std::int32_t i) -> tContractProperties& { return AchievementList->GetItem(i)->properties; };
    // Setting the field directly reports no progress. The change of 1 below does, and brings the
    // balance to exactly 500000, the target of row 21.
    GameState.money = 499999;
    ChangeMoney(1, 1, 0, false);
    EXPECT_EQ(row(21).status, csAchievementSuccess);
    EXPECT_TRUE(row(21).isCanFinish);
    EXPECT_EQ(row(22).status, csAchievement);
    // With 0 as second argument the amount is taken away, so the balance falls to 100000. The
    // progress of row 21 follows it down while the reached status stays.
    ChangeMoney(400000, 0, 0, false);
    EXPECT_EQ(row(21).status, csAchievementSuccess) << "a loss does not take it back";
    EXPECT_EQ(row(21).rewardData, 100000);

    AddAchievementProgress(actPen, 1);
    AddAchievementProgress(actPen, 1);
    EXPECT_EQ(row(3).status, csAchievement);
    AddAchievementProgress(actPen, 1);
    EXPECT_EQ(row(3).status, csAchievementSuccess) << "the third pen";
    EXPECT_EQ(row(4).status, csAchievement);
    EXPECT_EQ(row(4).rewardData, 3);
    EXPECT_EQ(row(0).status, csAchievement) << "other kinds keep their progress";
}

// Three buildings reach row 6 but not row 7. The search by status yields the index that
// CollectAchievement takes, and the status then becomes closed, which is what refuses a second
// payment.
TEST_F(AchievementTest, CollectingPaysMoneyAndStarsOnce)
{
    Contracts->GenerateAchievementContracts();
    AddAchievementProgress(actBuilding, 3);
    std::int32_t index = -1;
    ASSERT_NE(Contracts->GetTypedItem(StatusSet({csAchievementSuccess}), 0, index), nullptr);
    EXPECT_EQ(index, 6);
    EXPECT_FALSE(Contracts->CollectAchievement(7)) << "not reached";
    const std::int32_t money = GameState.money, stars = GameState.stars;
    ASSERT_TRUE(Contracts->CollectAchievement(index));
    EXPECT_EQ(GameState.money, money + 2000);
    EXPECT_EQ(GameState.stars, stars + 5);
    EXPECT_EQ(Statistics->GetFromIncomeList(9, 0), 2000);
    EXPECT_EQ(At(index).status, csAchievementClosed);
    EXPECT_FALSE(At(index).isCanFinish);
    EXPECT_FALSE(Contracts->CollectAchievement(index));
    EXPECT_EQ(GameState.stars, stars + 5);
}

// Each delivery takes 5 of the 100 tonnes, so stock is not what limits the count. The third one
// reaches row 12, while row 13 of the same kind goes on with a progress of 3.
TEST_F(AchievementTest, FinishedContractsCount)
{
    Contracts->GenerateAchievementContracts();
    AddLot("[PRODUCT CABBAGE]", 100, false);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Contracts->FinishContract(ActiveContract("[PRODUCT CABBAGE]", 5, false)));
    EXPECT_EQ(AchievementList->GetItem(12)->properties.status, csAchievementSuccess);
    EXPECT_EQ(AchievementList->GetItem(13)->properties.rewardData, 3);
}

TEST_F(AchievementTest, ANewGameHasOnlyTheAchievements)
{
    // An open offer is put in first to show that the reset removes it. A search that finds nothing
    // returns null and leaves the index at -1.
    Contracts->GenerateContractForTutorial();
    ResetContractsForNewGame();
    EXPECT_EQ(Contracts->Count(), 24);
    EXPECT_EQ(AchievementList->Count(), 24);
    std::int32_t index = -1;
    EXPECT_EQ(Contracts->GetTypedItem(StatusSet({csAvailable}), 0, index), nullptr);
    EXPECT_EQ(index, -1);
}

} // namespace
} // namespace quorvane

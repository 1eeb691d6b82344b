/*
 * Runs delivery contracts and achievements as one list of records, told apart by status. Offers
 * are generated from the plant, animal and product catalogues, accepted, checked against storage
 * and the calendar, and paid when one lot covers them. Achievements are created from
 * AchievementTable, and AchievementList is a second TContracts that only points at those same
 * records, so progress set through it shows in the owning list. Its positions serve as table rows,
 * so the achievements must stay complete and in table order, which loading enforces. Whatever
 * clears or refills the owning list must also empty or refresh that view.
 */
#include "simulation/UContracts.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "core/DefinitionRecords.h"
#include "core/UAnimals.h"
#include "core/UPlant.h"
#include "core/USoundMusic.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"
#include "core/rtl/SafeFormat.h"
#include "core/rtl/TextUtils.h"
#include "simulation/RecordChecks.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"

namespace quorvane {

// The view is made first so that it is destroyed last: the owner empties it when it goes.

const std::array<tAchievementRow, kAchievementCount> AchievementTable{{
    {actTerritory, 3, 1000, 3},   {actTerritory, 5, 3000, 5},  {actTerritory, 10, 5000, 8}, {actPen, 3, 1000, 3},
    {actPen, 5, 3000, 5},         {actPen, 10, 5000, 10},      {actBuilding, 3, 2000, 5},   {actBuilding, 5, 6000, 10},
    {actBuilding, 10, 10000, 15}, {actVehicle, 3, 2000, 3},    {actVehicle, 5, 4000, 5},    {actVehicle, 10, 6000, 10},
    {actContract, 3, 0, 5},       {actContract, 5, 0, 10},     {actContract, 10, 0, 15},    {actAnimal, 50, 1000, 5},
    {actAnimal, 100, 3000, 10},   {actAnimal, 200, 10000, 15}, {actPlant, 50, 1000, 5},     {actPlant, 100, 2000, 10},
    {actPlant, 200, 6000, 15},    {actMoney, 500000, 0, 10},   {actMoney, 1000000, 0, 20},  {actMoney, 1500000, 0, 30},
}};

namespace {

constexpr std::uint8_t kContractsStatisticsType = 9;
constexpr std::uint8_t kProcessedProductType = 6;

// kAchievementStatuses is a bit set indexed by the status value, so an open, earned or collected
// achievement is recognised by a single shift.
bool IsAchievement(tContractStatus status)
{
    return (kAchievementStatuses >> status) & 1u;
}

// The search resumes behind the inserted text, so a replacement that contains the searched word is
// not replaced again. The searched text must not be empty: an empty one matches at each position
// and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A plant whose produces is "CABBAGE" gives "[PRODUCT CABBAGE]", the key under which contracts,
// market and storage are asked for the goods.
std::string PlantProductName(const tPlantData& plant)
{
    return "[PRODUCT " + plant.produces.Str() + "]";
}

// Derived from the animal's own name rather than its produces field: "[ANIMAL COW]" would give
// "[PRODUCT COW]".
std::string AnimalProductName(const tAnimalData& animal)
{
    return ReplaceAll(animal.animalName, "ANIMAL", "PRODUCT");
}

// Tested after narrowing to double, so a 10-byte real too large for a double is refused along with
// infinities and NaN.
bool IsFiniteValue(long double value)
{
    return std::isfinite(static_cast<double>(value));
}

// Called on a record just read and before it is used. A NaN would slip through later logic
// silently, since each date or threshold comparison with it is false: such a contract would not
// expire and such an achievement would not be reached.
void CheckLoaded(const tContractProperties& p)
{
    if (p.status > csAchievementClosed || p.rewardType > rtStar || p.contractedQuality > qFirstClass)
        throw EStreamError("contract record out of range");
    if (!IsFiniteValue(p.contractWillExpire) || !IsFiniteValue(p.contractShouldFinish) ||
        !IsFiniteValue(p.contractAccepted) || !IsFiniteValue(p.contractFinished) ||
        !IsFiniteValue(p.contractedQuantity) || !IsFiniteValue(p.rewardData))
        throw EStreamError("contract record holds no number");
}

} // namespace

// One routine serves reading and writing, so the order of the fields is the save format. The At
// calls state each field's byte offset in the packed record; changing a field's width shifts the
// offsets after it and makes existing saves unreadable.
void Transfer(TRecordIO& io, tContractProperties& p)
{
    io.At(0);
    Transfer(io, p.ID);
    io.At(4);
    Transfer(io, p.description);
    io.At(260);
    Transfer(io, p.contractWillExpire);
    io.At(268);
    Transfer(io, p.contractShouldFinish);
    io.At(276);
    TransferEnum(io, p.status);
    io.At(277);
    Transfer(io, p.isCanFinish);
    io.At(278);
    Transfer(io, p.contractAccepted);
    io.At(286);
    Transfer(io, p.contractedType);
    io.At(542);
    Transfer(io, p.contractedQuantity);
    io.At(546);
    TransferEnum(io, p.contractedQuality);
    io.At(547);
    Transfer(io, p.isContractedOrganic);
    io.At(548);
    TransferEnum(io, p.rewardType);
    io.At(549);
    Transfer(io, p.rewardOriginal);
    io.At(553);
    Transfer(io, p.contractFinished);
    io.At(561);
    Transfer(io, p.rewardStar);
    io.At(565);
    Transfer(io, p.rewardData);
    io.At(575);
    Transfer(io, p.achievementIndex);
    io.At(579);
    Transfer(io, p.rewardGot);
    io.At(kContractPropertiesSize);
}

void TContract::ToStream(TStream& stream) const
{
    WriteRecord(stream, properties);
}

// Reads into a local record and assigns it only once checked, so an exception leaves the
// contract's properties as they were.
void TContract::FromStream(TStream& stream)
{
    tContractProperties read = ReadRecord<tContractProperties>(stream);
    CheckLoaded(read);
    properties = read;
}

TContracts::TContracts(bool ownsContracts) : FOwnsContracts(ownsContracts) {}

TContracts::~TContracts()
{
    Clear();
}

// The ID is used up here, whether or not the contract is later added. The new contract belongs to
// the caller until Add takes it.
std::unique_ptr<TContract> TContracts::CreateContract()
{
    return std::make_unique<TContract>(ID++);
}

// The raw pointer is stored before the move, because the unique_ptr is null afterwards.
// AchievementList is not updated here, so code that adds achievements has to refresh it. Returns
// the index of the new entry.
std::int32_t TContracts::Add(std::unique_ptr<TContract> contract)
{
    FItems.push_back(contract.get());
    FOwned.push_back(std::move(contract));
    return Count() - 1;
}

// Stores the pointer without ownership: the contract must outlive its entry in this list.
std::int32_t TContracts::AddReference(TContract* contract)
{
    FItems.push_back(contract);
    return Count() - 1;
}

// The ID counter is left alone, so contracts made after a clear go on with higher IDs. The test
// against this keeps the view from calling its own Clear without end.
void TContracts::Clear()
{
    // The view must not keep pointing at what is destroyed here.
    if (FOwnsContracts && AchievementList && AchievementList.get() != this)
        AchievementList->Clear();
    FItems.clear();
    FOwned.clear();
}

// Destroys the contract if this list owns it, so the caller's pointer is dead afterwards.
// AchievementList is not told; the one removal made here is of an available offer, which the view
// does not hold.
void TContracts::Remove(TContract* item)
{
    const auto at = std::find(FItems.begin(), FItems.end(), item);
    if (at == FItems.end())
        return;
    FItems.erase(at);
    // An entry added by AddReference has no owner in this list, so only its pointer goes.
    const auto owned = std::find_if(FOwned.begin(), FOwned.end(),
                                    [item](const std::unique_ptr<TContract>& c) { return c.get() == item; });
    if (owned != FOwned.end())
        FOwned.erase(owned);
}

TContract* TContracts::GetContractFromID(std::int32_t contractID) const
{
    for (TContract* contract : FItems)
        if (contract->properties.ID == contractID)
            return contract;
    return nullptr;
}

// Turns a row of a filtered display into a position in the full list, the index that
// AcceptContract, FinishContract and CollectAchievement expect. With statuses active, available,
// active and only active required, number 1 gives realItemPos 2. A number beyond the matches gives
// null and -1.
TContract* TContracts::GetTypedItem(tSetOfContractStatus requiredStatus, std::int32_t number,
                                    std::int32_t& realItemPos) const
{
    std::int32_t seen = 0;
    for (std::int32_t i = 0; i < Count(); ++i) {
        if (!((requiredStatus >> FItems[static_cast<std::size_t>(i)]->properties.status) & 1u))
            continue;
        if (seen++ == number) {
            realItemPos = i;
            return FItems[static_cast<std::size_t>(i)];
        }
    }
    realItemPos = -1;
    return nullptr;
}

// Empties only the pointer list of the destination and copies pointers in source order, so both
// lists share the contracts. The two must be different lists, or the source would be emptied
// before it is read; the callers here check that.
void TContracts::RefreshAchievementList(const TContracts& srcList, TContracts& destList)
{
    destList.FItems.clear();
    for (TContract* contract : srcList.FItems)
        if (IsAchievement(contract->properties.status))
            destList.FItems.push_back(contract);
}

// Each achievement type owns three consecutive rows, so type 4 reaches rows 12 to 14. This holds
// only on a list of achievements alone, in table order, hence the calls through AchievementList.
// An empty view leaves the loop at once.
void TContracts::SetRewardData(tAchievementType aType, long double plusCnt)
{
    for (std::int32_t k = 0; k < 3; ++k) {
        const std::int32_t at = aType * 3 + k;
        if (at >= Count())
            break;
        long double& data = FItems[static_cast<std::size_t>(at)]->properties.rewardData;
        // Money is a level and replaces the old value; the other types count up by the given
        // amount.
        data = aType == actMoney ? plusCnt : data + plusCnt;
    }
    CheckAchievementStatus();
}

// Pairs position i with table row i. Only a status of csAchievement can advance, so a goal once
// reached stays reached when the money later drops below its threshold.
void TContracts::CheckAchievementStatus()
{
    for (std::int32_t i = 0; i < std::min(Count(), kAchievementCount); ++i) {
        tContractProperties& p = FItems[static_cast<std::size_t>(i)]->properties;
        if (p.status == csAchievement && p.rewardData >= AchievementTable[static_cast<std::size_t>(i)].threshold) {
            p.status = csAchievementSuccess;
            p.isCanFinish = true;
        }
    }
}

// One lot must cover the whole amount; lots are not added up, so lots of 3 and 4 do not cover 5.
// The lot's amount is compared as float because the contracted one is a float: 0.1 held more
// precisely would count as less than 0.1 as float.
TStorageItem* TContracts::LotCovering(const tContractProperties& p)
{
    if (!StorageList)
        return nullptr;
    std::vector<TStorageItem*> lots;
    StorageList->GetStorageItemsByData(p.contractedType, p.contractedQuality, p.isContractedOrganic, lots,
                                       p.isContractedOrganic);
    for (TStorageItem* lot : lots)
        if (static_cast<float>(lot->GetDeliverableQuantity()) >= p.contractedQuantity)
            return lot;
    return nullptr;
}

// Compares whole days, so an offer or a deadline still holds throughout its own date and lapses
// the day after. An expired offer disappears silently, while an overdue accepted contract stays in
// the list as failed and is reported.
void TContracts::CheckContractStatus()
{
    const TDateTime today = DateOf(GameState.gameDate);
    bool failed = false;
    // Runs backwards because Remove erases the current entry; the positions still to be visited do
    // not move. After that call contract and p no longer refer to a live object.
    for (std::int32_t i = Count() - 1; i >= 0; --i) {
        TContract* contract = FItems[static_cast<std::size_t>(i)];
        tContractProperties& p = contract->properties;
        if (p.status == csAvailable && DateOf(p.contractWillExpire) < today) {
            Remove(contract);
        } else if (p.status == csActive && p.contractShouldFinish != kNoContractDate &&
                   DateOf(p.contractShouldFinish) < today) {
            p.status = csFailed;
            failed = true;
            const std::string timedOut = TranslatedName("[CONTRACT TIMED OUT]");
            AddLogMessage(lmtWarning, timedOut + p.description.Str(), otNone, -1);
            if (MissionData)
                MissionData->CreateTextWindow(timedOut + " <br> " + p.description.Str(), false, true);
        }
    }
    // Played once after the loop, however many contracts failed together.
    if (failed)
        PlaySoundEffect("general/contract_failed.wav", 0.0f, 1.0f);
    // Lots are not reserved here: two active contracts may both be marked finishable by the same
    // lot, which is why FinishContract looks for a lot again.
    for (TContract* contract : FItems) {
        tContractProperties& p = contract->properties;
        if (p.status == csActive)
            p.isCanFinish = LotCovering(p) != nullptr;
    }
}

// Appends one contract per table row, so it belongs on a list holding no achievements yet; a
// second set would be refused when the save is loaded.
void TContracts::GenerateAchievementContracts()
{
    for (std::int32_t i = 0; i < kAchievementCount; ++i) {
        const tAchievementRow& row = AchievementTable[static_cast<std::size_t>(i)];
        std::unique_ptr<TContract> contract = CreateContract();
        tContractProperties& p = contract->properties;
        // The table's threshold is put into the translated text, so the goal shown and the goal
        // tested come from the same number.
        p.description.Assign(
            SafeFormat(TranslatedName(fmt::format("[GUI CONTRACTS ACHIEVEMENT {:02d} TEXT]", i)), row.threshold));
        p.status = csAchievement;
        p.rewardType = rtMoney;
        p.rewardOriginal = row.money;
        p.rewardStar = row.stars;
        p.isCanFinish = false;
        p.contractWillExpire = kNoContractDate;
        p.contractShouldFinish = kNoContractDate;
        p.achievementIndex = i;
        Add(std::move(contract));
    }
    // The view is rebuilt only now that all rows exist; until then it lacks the new achievements.
    if (AchievementList && AchievementList.get() != this)
        RefreshAchievementList(*this, *AchievementList);
}

// The fallback reward counts only when the market has no entry for the product. Otherwise the
// reward is 1.2 times the market value: a price of 100 and a quantity of 20 give 2400.
void TContracts::AddOffer(const std::string& contractedType, float quantity, std::int32_t fallbackReward)
{
    std::unique_ptr<TContract> contract = CreateContract();
    tContractProperties& p = contract->properties;
    p.description.Assign(TranslatedName(fmt::format("[GUI CONTRACTS DESCRIPTION TEXT{:02d}]", Random(5) + 1)));
    p.status = csAvailable;
    p.rewardType = rtMoney;
    // 720 hours leave 30 days to accept and 4320 hours leave 180 days to deliver. Both run from
    // the offer, so accepting late shortens the delivery time.
    p.contractWillExpire = IncHour(GameState.gameDate, 720);
    p.contractShouldFinish = IncHour(GameState.gameDate, 4320);
    p.isContractedOrganic = Random(2) == 1;
    p.contractedQuality = qFirstClass;
    p.contractedType.Assign(contractedType);
    p.contractedQuantity = quantity;
    const TMarketItem* entry = Market ? Market->GetMarketItemFromProductName(p.contractedType) : nullptr;
    p.rewardOriginal =
        entry ? static_cast<std::int32_t>(Round(1.2 * entry->properties.sellPrice * quantity)) : fallbackReward;
    Add(std::move(contract));
}

void TContracts::GenerateNewContracts()
{
    if (GameState.tutorial || Count() >= kMaxContractRecords)
        return;
    // One draw from 0 to 100 decides all three kinds, and the ranges overlap: 25 allows a crop
    // offer, 15 a crop and an animal offer, 5 also a processed product, and 30 or more nothing. A
    // kind without candidates is skipped.
    const std::int32_t b = Random(101);
    if (b < 30) {
        std::vector<std::string> candidates;
        std::vector<tAdvice> advice;
        if (MissionData) {
            for (const auto& plant : PlantDataList) {
                // The advice is worked out on a copy: the catalogue keeps what the windows showed.
                tPlantData rated = *plant;
                MissionData->GetAdviceForPlant(rated);
                const tAdvice a = rated.properties.preferredType;
                if (a == aModerately || a == aMostly) {
                    candidates.push_back(plant->plantName.Str());
                    advice.push_back(a);
                }
            }
        }
        if (!candidates.empty()) {
            const auto pick = static_cast<std::size_t>(Random(static_cast<std::int32_t>(candidates.size())));
            tPlantData plant;
            if (GetPlantDataByName(FixedString(candidates[pick]), plant) >= 0) {
                // A mostly advised crop is asked for in amounts of 10 to 39, a moderately advised
                // one in 5 to 24. The first draw is made in both cases, so the moderate crop takes
                // two numbers from the random sequence.
                float quantity = static_cast<float>(Random(30) + 10);
                if (advice[pick] == aModerately)
                    quantity = static_cast<float>(Random(20) + 5);
                AddOffer(PlantProductName(plant), quantity, 50 + 10 * Random(20));
            }
        }
    }
    if (b < 20) {
        // Only animals with an empty produces field qualify; what is ordered is the product named
        // after the animal itself.
        std::vector<std::string> candidates;
        for (const auto& animal : AnimalDataList)
            if (animal->produces.Raw().empty())
                candidates.push_back(animal->animalName);
        if (!candidates.empty()) {
            const auto pick = static_cast<std::size_t>(Random(static_cast<std::int32_t>(candidates.size())));
            tAnimalData animal;
            if (FindAnimalData(candidates[pick], animal) >= 0) {
                // The end mature weight of 10 to 59 animals, divided by 1000: 20 animals of weight
                // 600 make 12.
                const auto quantity = static_cast<float>((Random(50) + 10) * animal.matureWeightEnd / 1000);
                AddOffer(AnimalProductName(animal), quantity, 1000 + 100 * Random(20));
            }
        }
    }
    if (b < 10) {
        std::vector<std::string> candidates;
        MakePostProductList(candidates);
        if (!candidates.empty()) {
            const auto pick = static_cast<std::size_t>(Random(static_cast<std::int32_t>(candidates.size())));
            AddOffer(candidates[pick], static_cast<float>(Random(40) + 10), 200 + 30 * Random(20));
        }
    }
}

// A fixed small order of 2 first-class, non-organic cabbages, with a reward of 1000 to 2900 that
// ignores the market. GenerateNewContracts makes no offers during the tutorial, so random ones do
// not mix in.
void TContracts::GenerateContractForTutorial()
{
    const std::int32_t reward = Random(20) * 100 + 1000;
    std::unique_ptr<TContract> contract = CreateContract();
    tContractProperties& p = contract->properties;
    p.description.Assign(TranslatedName(fmt::format("[GUI CONTRACTS DESCRIPTION TEXT{:02d}]", Random(5) + 1)));
    p.status = csAvailable;
    p.rewardType = rtMoney;
    p.contractWillExpire = IncHour(GameState.gameDate, 720);
    p.contractShouldFinish = IncHour(GameState.gameDate, 4320);
    p.isContractedOrganic = false;
    p.contractedQuality = qFirstClass;
    p.contractedType.Assign("[PRODUCT CABBAGE]");
    p.contractedQuantity = 2;
    p.rewardOriginal = reward;
    Add(std::move(contract));
}

// Starts from the products of the processed type and strikes out those that carry the name of a
// plant's or an animal's direct product. What remains can only be ordered as processed goods.
void TContracts::MakePostProductList(std::vector<std::string>& nameList)
{
    nameList.clear();
    for (const auto& product : ProductDataList)
        if (product->productType == kProcessedProductType)
            nameList.push_back(product->productName);
    for (const auto& plant : PlantDataList)
        RemoveStrFromList(PlantProductName(*plant), nameList);
    for (const auto& animal : AnimalDataList)
        RemoveStrFromList(AnimalProductName(*animal), nameList);
}

// Removes one occurrence, the last: taking A from A, B, A leaves A, B. A reverse iterator's base
// lies one element behind it, so it is advanced first to make erase hit the found element.
void TContracts::RemoveStrFromList(const std::string& srcText, std::vector<std::string>& destList)
{
    const auto at = std::find(destList.rbegin(), destList.rend(), srcText);
    if (at != destList.rend())
        destList.erase(std::next(at).base());
}

// Only the status and the acceptance day change; the deadline set with the offer stays. The index
// counts the full list, not a filtered display.
bool TContracts::AcceptContract(std::int32_t index)
{
    if (index < 0 || index >= Count())
        return false;
    tContractProperties& p = FItems[static_cast<std::size_t>(index)]->properties;
    if (p.status != csAvailable)
        return false;
    p.contractAccepted = DateOf(GameState.gameDate);
    p.status = csActive;
    return true;
}

// Prices the contract from the first matching lot in storage at 1.15 to 1.30 times its selling
// price: price 100 and quantity 20 give 2300 to 2600. Without such a lot the price, and with it
// the reward, is 0. Star rewards are left untouched.
void TContracts::SetContractReward(TContract& contract) const
{
    tContractProperties& p = contract.properties;
    if (p.rewardType != rtMoney)
        return;
    std::int32_t price = 0;
    if (StorageList && Market) {
        std::vector<TStorageItem*> lots;
        StorageList->GetStorageItemsByData(p.contractedType, p.contractedQuality, p.isContractedOrganic, lots,
                                           p.isContractedOrganic);
        if (!lots.empty())
            price = Market->GetMarketPriceForItem(itStorageItem, lots.front()->properties.FID, mpSell);
    }
    const double share = 1.15 + Random(16) / 100.0;
    p.rewardOriginal = static_cast<std::int32_t>(Round(share * price * p.contractedQuantity));
}

bool TContracts::FinishContract(std::int32_t index)
{
    if (index < 0 || index >= Count())
        return false;
    tContractProperties& p = FItems[static_cast<std::size_t>(index)]->properties;
    if (p.status != csActive)
        return false;
    // Searched afresh, since isCanFinish dates from the last status check and the goods may have
    // gone since. A lot found also means StorageList exists, which the deletion below relies on.
    TStorageItem* lot = LotCovering(p);
    if (!lot) {
        p.isCanFinish = false;
        return false;
    }
    p.status = csSuccess;
    p.isCanFinish = false;
    p.contractFinished = GameState.gameDate;

    tStorageItemProperties& goods = lot->properties;
    // Rounded to three decimals, so that float residue of a full delivery becomes exactly 0, as
    // the test for an empty lot needs.
    goods.quantity = std::round((static_cast<float>(goods.quantity) - p.contractedQuantity) * 1000.0L) / 1000.0L;
    // The pen's animals are matched to the remaining quantity before the lot can be deleted,
    // because goods refers into it.
    if (goods.assignedToBuilding != -1)
        SetPenAnimalsFromLot(goods.assignedToBuilding, goods.quantity);
    // An emptied lot that still has contractedItems is kept. After the deletion neither lot nor
    // goods may be used.
    if (goods.quantity == 0 && lot->contractedItems.Count() == 0)
        StorageList->DeleteStorageItemByID(goods.FID);

    // For a star reward rewardOriginal is the number of stars; rewardStar is paid only by
    // CollectAchievement.
    if (p.rewardType == rtStar)
        ChangeStars(p.rewardOriginal, 1);
    else
        ChangeMoney(p.rewardOriginal, 1, kContractsStatisticsType, false);
    p.rewardGot = p.rewardOriginal;
    AddAchievementProgress(actContract, 1);
    return true;
}

// Pays both money and stars, whatever the reward type. The status is closed before paying, so the
// same achievement cannot be collected twice.
bool TContracts::CollectAchievement(std::int32_t index)
{
    if (index < 0 || index >= Count())
        return false;
    tContractProperties& p = FItems[static_cast<std::size_t>(index)]->properties;
    if (p.status != csAchievementSuccess)
        return false;
    p.status = csAchievementClosed;
    p.isCanFinish = false;
    ChangeMoney(p.rewardOriginal, 1, kContractsStatisticsType, false);
    ChangeStars(p.rewardStar, 1);
    return true;
}

void TContracts::ToStream(TStream& stream) const
{
    stream.WriteInt32(Count());
    for (const TContract* contract : FItems)
        contract->ToStream(stream);
    stream.WriteInt32(ID);
}

// Clears first and adds the records only after all checks, so a failed load leaves an empty list,
// not a partial one. The old ID counter stays in that case.
void TContracts::FromStream(TStream& stream)
{
    Clear();
    const std::int32_t n = stream.ReadInt32();
    // The 4 bytes set aside are the ID counter behind the records. Bounding the count by the bytes
    // left keeps a damaged count from reserving huge memory.
    if (n < 0 || n > (stream.Remaining() - 4) / kContractPropertiesSize)
        throw EStreamError("contract count out of range");
    std::vector<std::unique_ptr<TContract>> read;
    read.reserve(static_cast<std::size_t>(n));
    std::int32_t achievements = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        // The 0 is a placeholder that the loaded record overwrites; taking IDs from CreateContract
        // would advance the counter.
        auto contract = std::make_unique<TContract>(0);
        contract->FromStream(stream);
        // Offers may lie between achievements, but the achievement indices must run 0, 1, 2 and so
        // on: 0, 1, 3 fails at the third. Otherwise progress would be measured against another
        // row's threshold.
        if (IsAchievement(contract->properties.status) && contract->properties.achievementIndex != achievements++)
            throw EStreamError("achievements out of order");
        read.push_back(std::move(contract));
    }
    if (achievements != kAchievementCount)
        throw EStreamError("achievements missing");
    const std::int32_t nextID = stream.ReadInt32();
    std::vector<std::int32_t> ids;
    for (const auto& contract : read)
        ids.push_back(contract->properties.ID);
    // The next ID has to lie above those loaded, or a new contract could share an ID and
    // GetContractFromID would return whichever comes first.
    RequireCounterAbove(nextID, ids, "contract ID counter");
    for (auto& contract : read)
        Add(std::move(contract));
    ID = nextID;
    if (AchievementList && AchievementList.get() != this)
        RefreshAchievementList(*this, *AchievementList);
}

// Clears before generating, because generation appends. Does nothing while no contract list
// exists.
void ResetContractsForNewGame()
{
    if (!Contracts)
        return;
    Contracts->Clear();
    Contracts->GenerateAchievementContracts();
}

// For actMoney the value is the amount to compare, for other types an increment. Without an
// AchievementList the progress is dropped.
void AddAchievementProgress(tAchievementType aType, long double plusCnt)
{
    if (AchievementList)
        AchievementList->SetRewardData(aType, plusCnt);
}

} // namespace quorvane

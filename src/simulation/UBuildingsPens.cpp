// The pens: the herd a pen keeps, its food, fence, yield and ageing, and its animal sprites.

#include "simulation/GameView.h"
#include "simulation/UAlerts.h"
#include "simulation/UBuildings.h"

#include "core/DefinitionRecords.h"
#include "core/UAnimals.h"
#include "core/UGameVariables.h"
#include "core/USoundMusic.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"
#include "simulation/UAnimals.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"

#include <algorithm>

namespace quorvane {

namespace {

// Runs the life of a pen's herd, from purchase through growth, feeding, yield, illness and escape
// to an empty pen. The setters store a value and carry it on to the herd's storage lot, sprites,
// fence image or alerts, so other code changes the herd through them. FEvolveState steers
// everything: 0 growing, 1 mature, 2 past maturity, 3 no herd. The step from 0 to 1 creates the
// lot, and reaching 3 through the setter deletes it. sumOfCost gathers purchase and fodder costs
// until a lot or a yield takes them over. TBuildingList runs each pass over all its pens.
constexpr std::uint8_t kPenExpense = 8;
// Counted in food passes: a full buffer of 14 feeds the herd for 13 passes, and the 14th brings it
// to 0 and starts starvation.
constexpr std::int32_t kFullBuffer = 14;
// Compared after the pass has taken its share, so automatic buying starts at 6, with stock left
// for further passes if the money is short.
constexpr std::int32_t kAutoFodderBelow = 7;
constexpr std::int32_t kStarvingQualityLoss = 3;
constexpr std::int32_t kPopupStarving = 0;
constexpr std::int32_t kPopupFenceLeaky = 7;
constexpr std::int32_t kPopupFenceDamaged = 8;

bool IsPlayersSide(tOwnerType owner)
{
    return owner == otOwnRented || owner == otOwnBought;
}

bool IsFarmersSide(tOwnerType owner)
{
    return owner == otAIRented || owner == otAIBought;
}

// A line of a pen's for the message log: the player hears only of the player's own pens, never
// of the computer farmer's.
void Log(const TBuilding& pen, tLogMessageType type, const std::string& text)
{
    if (IsPlayersSide(pen.buildingProperties.FBuildingOwner))
        AddLogMessage(type, text, otBuilding, pen.buildingProperties.ID);
}

void Tutorial(tTutorialEvent event)
{
    GameView().TutorialEvent(event);
}

// A warning the player must see: its popup and the game slowed to normal speed.
void AlertPlayer(std::int32_t popup)
{
    RegisterPopupCounter(popup);
    GameState.gameSpeed = kSpeedNormal;
}

// Stops at exactly 0, the value SetAnimalsQuality compares with to declare the herd dead.
long double ClampedQuality(long double value)
{
    return value < 0 ? 0 : value;
}

} // namespace

// Finds the lot tied to this pen by its building ID. The pointer starts as null because the lookup
// fills it by reference; callers must expect null, as a herd in state 0 has not been given a lot
// yet.
TStorageItem* TBuilding::PenLot() const
{
    TStorageItem* lot = nullptr;
    if (storageListBuf)
        storageListBuf->GetStorageItemByAssignedBuilding(buildingProperties.ID, lot);
    return lot;
}

// Stores the quality, with a floor of 0, and derives the fence state from it, so the two stay in
// step.
void TBuilding::SetFenceQuality(long double value)
{
    doGUIRefresh = true;
    tAnimalProperties& pen = buildingProperties.animalProperties;
    pen.FFenceQuality = value < 0 ? 0 : value;
    const std::int64_t rounded = Round(static_cast<double>(pen.FFenceQuality));
    // The limits apply to the rounded value: 20.4 counts as 20 and gives state 2, 30.4 gives state
    // 1, and 30.6 rounds to 31 and gives state 0.
    SetFenceState(rounded <= 20 ? 2 : rounded <= 30 ? 1 : 0);
}

// The log line, popup and slowdown come only when the state changes, so a fence that wears further
// within one state does not warn again on every pass. The image is set each time, changed or not.
void TBuilding::SetFenceState(std::uint8_t state)
{
    doGUIRefresh = true;
    tAnimalProperties& pen = buildingProperties.animalProperties;
    const bool changed = state != pen.FFenceState;
    if (changed) {
        const bool player = IsPlayersSide(buildingProperties.FBuildingOwner);
        // State 0 needs no warning and counts as read; a change to 1 or 2 leaves a notice unread.
        pen.fenceStateRead = state == 0;
        if (state == 1 && player) {
            Log(*this, lmtInfo, TranslatedName("[GUI BUILDING SCREEN BUTTON WARN FENCE DAMAGED]"));
            AlertPlayer(kPopupFenceDamaged);
        } else if (state == 2 && player) {
            Log(*this, lmtInfo, TranslatedName("[GUI BUILDING SCREEN BUTTON WARN FENCE LEAKY]"));
            AlertPlayer(kPopupFenceLeaky);
        }
    }
    pen.FFenceState = state;
    if (fenceImage) {
        fenceImage->baseProperties.pattIdx = state;
        fenceImage->SetPatternIndex(state);
    }
    if (changed)
        RefreshAlerts();
}

// Every change in herd size except the loss of the last animals with their lot goes through here.
// At 0 it also clears the names and sets state 3, so callers that still need the name, for a
// message for instance, must copy it first.
void TBuilding::SetActualNumberOfAnimals(std::int32_t count)
{
    doGUIRefresh = true;
    tAnimalProperties& pen = buildingProperties.animalProperties;
    pen.FActualNumberOfAnimals = std::max(count, 0);
    if (AnimalDefinition(pen.animalName)) {
        // Must come before the names are cleared below, since the sprites are matched by animal
        // name.
        MatchAnimalSprites(animalList, animalPosList,
                           AnimalSpritesWanted(pen.FActualNumberOfAnimals, pen.maxNumberOfAnimals),
                           pen.animalName.Str(), buildingProperties.ID, Engine());
    }
    // The lot holds a thousandth of the herd's total weight: 20 animals of weight 600 make a
    // quantity of 12.
    if (TStorageItem* lot = PenLot())
        lot->properties.quantity = pen.FActualNumberOfAnimals * pen.FWeight / 1000;
    if (pen.FActualNumberOfAnimals == 0) {
        pen.animalName = FixedString();
        pen.animalNameShort = FixedString();
        SetEvolveState(3);
    }
}

// Only the step from 0 to 1 adds the herd to storage, so setting state 1 again on later days makes
// no second lot. State 3 removes the lot tied to this pen.
void TBuilding::SetEvolveState(std::uint8_t state)
{
    doGUIRefresh = true;
    tAnimalProperties& pen = buildingProperties.animalProperties;
    if (pen.FEvolveState == 0 && state == 1 && storageListBuf) {
        const long double cost = buildingProperties.sumOfCost;
        // The costs so far move into the new lot; without the reset the next yield would carry
        // them again.
        buildingProperties.sumOfCost = 0;
        // Rounds to whole thousandths: 7 animals of 612.4 weigh 4286.8, which becomes 4287 and a
        // quantity of 4.287.
        const long double quantity = Round(static_cast<double>(pen.FActualNumberOfAnimals * pen.FWeight)) / 1000.0L;
        storageListBuf->AddProductToStorage(
            "[PRODUCT " + pen.animalNameShort.Str() + "]", cost, quantity,
            static_cast<tQuality>(GetSoilQualityClass(static_cast<std::int32_t>(Round(pen.FAnimalsQuality)))),
            pen.FIsOrganic, buildingProperties.ID, false);
        Tutorial(teAnimalMature);
    }
    if (state == 3 && storageListBuf)
        storageListBuf->DeleteAnimalFromAssignedBuilding(buildingProperties.ID);
    pen.FEvolveState = state;
}

// The weight is that of one animal. An unchanged weight returns early, which spares the lot a new
// market price.
void TBuilding::SetWeight(long double value)
{
    doGUIRefresh = true;
    tAnimalProperties& pen = buildingProperties.animalProperties;
    const bool changed = value != pen.FWeight;
    pen.FWeight = value;
    if (!changed)
        return;
    if (TStorageItem* lot = PenLot()) {
        lot->properties.quantity = pen.FActualNumberOfAnimals * pen.FWeight / 1000;
        if (Market)
            Market->CalculateMarketPrice(lot);
    }
}

// A change to 0 kills the whole herd, so after this call the pen may be empty; callers that go on
// must check for state 3.
void TBuilding::SetAnimalsQuality(long double value)
{
    doGUIRefresh = true;
    tAnimalProperties& pen = buildingProperties.animalProperties;
    const bool changed = value != pen.FAnimalsQuality;
    pen.FAnimalsQuality = value;
    if (!changed)
        return;
    if (TStorageItem* lot = PenLot())
        lot->properties.quality =
            static_cast<tQuality>(GetSoilQualityClass(static_cast<std::int32_t>(Round(static_cast<double>(value)))));
    if (value == 0) {
        // Logged before the herd is removed, because removal clears the name used in the message.
        Log(*this, lmtInfo,
            TranslatedName("[ALL OF YOUR ANIMALS ARE DEAD BECAUSE OF VERY LOW HEALTH]") + ": " +
                TranslatedName(pen.animalName.Str()));
        SetActualNumberOfAnimals(0);
    }
}

void TBuilding::SetIsOrganic(bool flag)
{
    doGUIRefresh = true;
    tAnimalProperties& pen = buildingProperties.animalProperties;
    const bool changed = flag != pen.FIsOrganic;
    pen.FIsOrganic = flag;
    if (changed)
        if (TStorageItem* lot = PenLot())
            lot->properties.isOrganic = flag;
}

// Fills the pen to capacity with one kind of animal and resets the herd's state. All refusals come
// before any field is changed, so a failed purchase leaves the pen as it was. The fence keeps its
// wear.
bool TBuilding::BuyAnimalToPen(const std::string& animalName)
{
    const tAnimalData* animal = AnimalDefinition(FixedString(animalName));
    tBuildingData building;
    if (!animal || FindBuildingData(buildingProperties.buildingDataItemName.Str(), building) < 0)
        return false;
    // A herd of no animals (a kind larger than the pen, or of no size) is refused before anything
    // is paid.
    if (animal->size <= 0)
        return false;
    // Whole animals only: a capacity of 50 and a size of 8 give 6 animals, and the price is for
    // those 6.
    const std::int32_t n = buildingProperties.capacity / animal->size;
    if (n < 1)
        return false;
    const std::int32_t price = n * animal->price;
    const tOwnerType owner = buildingProperties.FBuildingOwner;
    const bool paid = IsFarmersSide(owner) ? ChangeAIMoney(price, 0) : ChangeMoney(price, 0, kPenExpense, false);
    if (!paid)
        return false;
    buildingProperties.sumOfCost += price;
    if (IsPlayersSide(owner))
        AddAchievementProgress(actAnimal, n);
    if (IsPlayersSide(owner) && !animal->soundFiles.empty())
        PlaySoundEffect(
            animal->soundFiles[static_cast<size_t>(Random(static_cast<std::int32_t>(animal->soundFiles.size())))], 0.0f,
            0.4f);

    tAnimalProperties& pen = buildingProperties.animalProperties;
    // Name and maximum must be set before the herd size, whose setter reads both to work out the
    // sprites.
    pen.animalName = FixedString(animal->animalName);
    pen.animalNameShort = FixedString(animal->animalNameShort);
    pen.maxNumberOfAnimals = n;
    SetActualNumberOfAnimals(n);
    pen.dateOfAnimalBuy = GameState.gameDate;
    // State 0 lets the later step to 1 create this herd's lot.
    SetEvolveState(0);
    pen.foodAndWaterBuffer = kFullBuffer;
    SetAnimalsQuality(100);
    SetIsOrganic(true);
    // Illness days within the herd's life; a life of 10 days or less leaves them at day 5.
    const std::int32_t span = std::max(animal->lifeTime - 10, 0);
    // Random(n) gives 0 to n - 1, so a life of 100 days puts each illness between day 5 and day
    // 94.
    pen.ill1_day = Random(span) + 5;
    pen.ill2_day = Random(span) + 5;
    // Keeps the first illness no later than the second. They may fall on the same day, which the
    // ageing pass treats as a special case.
    if (pen.ill2_day < pen.ill1_day)
        std::swap(pen.ill1_day, pen.ill2_day);
    pen.ill1_rolled = pen.ill2_rolled = false;
    pen.ill1_animalLost = pen.ill2_animalLost = 0;
    pen.isIllRead = true;
    pen.isFoodShortage = false;
    pen.isFoodShortageRead = true;
    SetWeight(animal->matureWeightStart);
    pen.fenceStateRead = true;
    doGUIRefresh = true;
    return true;
}

// One pass of wear, for occupied pens outside the computer farmer's side. The state is tested
// after the new wear, so the pass that makes the fence leaky already lets animals out.
void TBuilding::DoFenceDegradation()
{
    const tOwnerType owner = buildingProperties.FBuildingOwner;
    tAnimalProperties& pen = buildingProperties.animalProperties;
    if (IsFarmersSide(owner) || !AnimalDefinition(pen.animalName))
        return;
    // Takes off 0.10 to 1.19 points.
    SetFenceQuality(pen.FFenceQuality - (Random(110) + 10) / 100.0L);
    if (pen.FFenceState != 2)
        return;
    const std::int32_t number = pen.FActualNumberOfAnimals;
    // At least one animal escapes. A herd of 42 gives Random(4), so 1 to 4 are lost; a herd of 4
    // rounds to 0 and loses exactly one. The last animal can escape too, which empties the pen.
    const std::int32_t k = Random(static_cast<std::int32_t>(Round(number / 10.0)));
    SetActualNumberOfAnimals(number - k - 1);
    AnimalsEatsNearbyCrop();
    Log(*this, lmtWarning, TranslatedName("[ANIMALS ARE ESCAPING BECAUSE OF LEAKY FENCE]"));
}

void TBuilding::AnimalsEatsNearbyCrop()
{
    if (!TerritoryList)
        return;
    // Half the building's size is taken off its map position to search from the middle of the pen
    // rather than its corner.
    const tMapCoordinate centre{baseProperties.mapPos.X - buildingProperties.widthOnMap / 2,
                                baseProperties.mapPos.Y - buildingProperties.heightOnMap / 2, -1};
    TTerritory* field = TerritoryList->GetNearbyTerritoryToPos(centre);
    if (!field)
        return;
    const std::int32_t loss = Random(6) + 5;
    // Takes 5 to 10 percent of the gain still left, not of the full gain: at 80, a loss of 10
    // leaves 72.
    field->properties.gainPercent = (100 - loss) * field->properties.gainPercent / 100;
    if (IsPlayersSide(buildingProperties.FBuildingOwner))
        AddLogMessage(lmtWarning, TranslatedName("[YOUR RUNAWAY ANIMALS ARE ATE FROM NEARBY TERRITORY]"), otTerritory,
                      field->properties.ID);
}

// Order matters: the herd eats first, then automatic buying may refill the buffer, and only a
// buffer still at 0 counts as starvation. A failed purchase simply falls through to that test.
void TBuilding::DoFoodInOccupiedPen()
{
    tAnimalProperties& pen = buildingProperties.animalProperties;
    if (!AnimalDefinition(pen.animalName) || pen.FEvolveState == 3)
        return;
    doGUIRefresh = true;
    const bool player = IsPlayersSide(buildingProperties.FBuildingOwner);
    if (pen.FAnimalsQuality == 0) {
        // Copied now because removing the herd clears the name.
        const std::string herd = TranslatedName(pen.animalName.Str());
        SetActualNumberOfAnimals(0);
        Log(*this, lmtInfo, TranslatedName("[ALL OF YOUR ANIMALS ARE DEAD BECAUSE OF VERY LOW HEALTH]") + ": " + herd);
        return;
    }
    if (pen.foodAndWaterBuffer > 0)
        --pen.foodAndWaterBuffer;
    if (pen.isAutoFodderOn && pen.foodAndWaterBuffer < kAutoFodderBelow)
        BuyFodder(pen.FIsOrganic);
    if (pen.foodAndWaterBuffer != 0)
        return;
    Log(*this, lmtWarning, TranslatedName("[STARVING ANIMALS]") + TranslatedName(pen.animalName.Str()));
    // Each hungry pass costs 3 points, so a herd at 100 stands at 1 after 33 such passes and dies
    // on the 34th.
    SetAnimalsQuality(ClampedQuality(pen.FAnimalsQuality - kStarvingQualityLoss));
    // The popup appears once per shortage; the flag stays set until fodder is bought or a new herd
    // moves in.
    if (!pen.isFoodShortage) {
        pen.isFoodShortage = true;
        pen.isFoodShortageRead = false;
        if (player)
            AlertPlayer(kPopupStarving);
    }
}

// Mature and older herds give their product unless short of food. If storage is full the yield is
// lost, but sumOfCost is kept for the next one.
void TBuilding::GetYieldFromPen()
{
    tAnimalProperties& pen = buildingProperties.animalProperties;
    const tAnimalData* animal = AnimalDefinition(pen.animalName);
    if (!animal || (pen.FEvolveState != 1 && pen.FEvolveState != 2) || pen.isFoodShortage || !storageListBuf)
        return;
    tProductData product;
    if (FindProductData(animal->produces.Str(), product) < 0)
        return;
    doGUIRefresh = true;
    // Varies the yield from 95 to 105 percent: 20 animals giving 1.5 each yield between 28.5 and
    // 31.5.
    const long double share = (Random(11) + 95) / 100.0L;
    const long double quantity =
        Round(static_cast<double>(share * pen.FActualNumberOfAnimals * animal->producesAmount * 1000)) / 1000.0L;
    if (!storageListBuf->IsItEnoughSpaceInStorage(product.storageType, quantity)) {
        Log(*this, lmtWarning,
            TranslatedName("[THERE IS NO FREE SPACE IN STORAGE FOR PRODUCT]") +
                GetStorageTypeHint(product.storageType));
        return;
    }
    const tQuality quality = static_cast<tQuality>(
        GetSoilQualityClass(static_cast<std::int32_t>(Round(static_cast<double>(pen.FAnimalsQuality)))));
    // Unlike the herd's own lot, this one is added with -1 in place of the pen's ID, so it is not
    // tied to the pen and stays when the herd goes.
    const std::int32_t id = storageListBuf->AddProductToStorage(product.productName, buildingProperties.sumOfCost,
                                                                quantity, quality, pen.FIsOrganic, -1, false);
    TStorageItem* lot = nullptr;
    if (id != -1)
        storageListBuf->GetStorageItemByID(id, lot);
    if (lot && Market)
        Market->CalculateMarketPrice(lot);
    buildingProperties.sumOfCost = 0;
}

// Sets weight, health and state from the days since purchase, then rolls for illness. Several
// steps can empty the pen, hence the repeated tests for state 3.
void TBuilding::ProgressAnimalsAgeInPen()
{
    tAnimalProperties& pen = buildingProperties.animalProperties;
    // Points into the list of definitions, so it stays usable after the pen's own name is cleared.
    const tAnimalData* animal = AnimalDefinition(pen.animalName);
    if (!animal || pen.FEvolveState == 3)
        return;
    doGUIRefresh = true;
    const auto age = static_cast<std::int32_t>(DaysBetween(GameState.gameDate, pen.dateOfAnimalBuy));
    if (age > animal->lifeTime) {
        SetActualNumberOfAnimals(0);
        return;
    }
    if (age >= animal->matureEnd) {
        SetWeight(animal->matureWeightEnd);
        // A life that ends where maturity does leaves no days to decline over: the health goes
        // at once.
        const std::int32_t oldDays = animal->lifeTime - animal->matureEnd;
        // With maturity ending at day 100 and life at day 120, each pass takes 5 points, and a
        // herd at full health is gone after 20 passes.
        const long double loss = oldDays > 0 ? 100.0L / oldDays : 100.0L;
        SetAnimalsQuality(ClampedQuality(pen.FAnimalsQuality - loss));
        // Without this return, state 2 would be written over the 3 of a herd that has just died.
        if (pen.FEvolveState == 3)
            return;
        SetEvolveState(2);
    } else if (age >= animal->matureStart) {
        // This branch implies matureStart is below matureEnd, so the divisor is at least 1. Growth
        // goes in whole percents: from day 40 to 100, day 55 gives 25, and a weight range of 200
        // to 600 gives 300.
        const std::int32_t p = (age - animal->matureStart) * 100 / (animal->matureEnd - animal->matureStart);
        // Set before the state, so that the lot created on reaching state 1 already has the
        // current weight.
        SetWeight((animal->matureWeightEnd - animal->matureWeightStart) * p / 100 + animal->matureWeightStart);
        SetEvolveState(1);
    } else {
        SetEvolveState(0);
    }

    // The roll of 1 to 100 must be below the threshold: a 14 percent chance for organic herds and
    // 6 percent for others.
    const std::int32_t threshold = pen.FIsOrganic ? 15 : 7;
    // Upper bound of the loss in percent: up to 29 for organic herds, up to 4 for others.
    const std::int32_t m = pen.FIsOrganic ? 30 : 5;
    const auto strike = [&](std::int32_t& lostOut, bool& rolled) {
        const std::int32_t number = pen.FActualNumberOfAnimals;
        // A roll of 12 on 40 animals gives 4.8, so 5 are lost. A herd that is not organic may lose
        // none, yet the illness is still recorded as unread.
        auto lost = static_cast<std::int32_t>(Round(static_cast<double>(Random(m)) * number / 100.0));
        if (pen.FIsOrganic)
            lost = std::max(lost, 1);
        lostOut = lost;
        rolled = true;
        pen.isIllRead = false;
        SetActualNumberOfAnimals(number - lost);
    };
    bool firstStruck = false;
    if (age == pen.ill1_day && Random(100) + 1 < threshold) {
        const std::string herd = TranslatedName(pen.animalName.Str());
        strike(pen.ill1_animalLost, pen.ill1_rolled);
        firstStruck = true;
        if (pen.FEvolveState != 3)
            SetAnimalsQuality(ClampedQuality(pen.FAnimalsQuality - (Random(10) + 1)));
        Log(*this, lmtWarning, TranslatedName("[ANIMALS FELL ILL]") + ": " + herd);
    }
    // The losses or the drop in health may have ended the herd, leaving nothing for the second
    // illness to strike.
    if (pen.FEvolveState == 3)
        return;
    // When both illnesses fall on one day and the first has struck, m becomes the threshold: 29
    // percent for organic herds, 4 for others. This illness costs animals but no health.
    if (age == pen.ill2_day && Random(100) + 1 < (firstStruck ? m : threshold))
        strike(pen.ill2_animalLost, pen.ill2_rolled);
}

// Exact match on the name. An empty name gives null, which is how the passes recognise a pen
// without a herd. The list keeps ownership of the record.
const tAnimalData* AnimalDefinition(const FixedString& name)
{
    const std::string key = name.Str();
    if (key.empty())
        return nullptr;
    for (const auto& data : AnimalDataList)
        if (data->animalName == key)
            return data.get();
    return nullptr;
}

// Sets the buffer to full rather than adding to it, and ends any shortage. On failure nothing but
// the log changes.
bool TBuilding::BuyFodder(bool organic)
{
    tAnimalProperties& pen = buildingProperties.animalProperties;
    const std::int32_t price = FodderPrice(organic);
    if (!ChangeMoney(price, 0, kPenExpense, false)) {
        Log(*this, lmtWarning, TranslatedName("[YOU DON'T HAVE ENOUGH MONEY TO FEED THE ANIMALS]"));
        return false;
    }
    pen.isFoodShortage = false;
    pen.isFoodShortageRead = true;
    buildingProperties.sumOfCost += price;
    doGUIRefresh = true;
    pen.foodAndWaterBuffer = kFullBuffer;
    // One-way: organic fodder bought later does not restore the status; only a new herd starts
    // organic again.
    if (!organic && pen.FIsOrganic) {
        SetIsOrganic(false);
        Log(*this, lmtWarning, TranslatedName("[USE OF ANTIBIOTIC FODDER]"));
    }
    if (organic)
        Tutorial(teBtnBuyBioFodder);
    return true;
}

bool TBuilding::RepairFence()
{
    const tAnimalProperties& pen = buildingProperties.animalProperties;
    // Eight per missing point: a quality of 62.5 costs 300.
    const auto price = static_cast<std::int32_t>(Round(static_cast<double>((100 - pen.FFenceQuality) * 8)));
    if (!ChangeMoney(price, 0, kPenExpense, false)) {
        Log(*this, lmtWarning, TranslatedName("[YOU DON'T HAVE ENOUGH MONEY TO REPAIR THE FENCE]"));
        return false;
    }
    doGUIRefresh = true;
    SetFenceQuality(100);
    return true;
}

// Goes through the setter, so the lot, names and sprites go as well.
void TBuilding::ClearPen()
{
    SetActualNumberOfAnimals(0);
}

// The reverse of the lot calculation: a quantity of 12 at weight 600 gives 20 animals. The weight
// test also prevents a division by zero.
void TBuilding::SetAnimalsFromLot(long double lotQuantity)
{
    tAnimalProperties& pen = buildingProperties.animalProperties;
    if (pen.FWeight <= 0 || !AnimalDefinition(pen.animalName))
        return;
    const auto count = std::max<std::int32_t>(
        static_cast<std::int32_t>(Round(static_cast<double>(lotQuantity * 1000 / pen.FWeight))), 0);
    // A small change in the lot may not amount to an animal: 11.8 still rounds to 20, and the lot
    // keeps its 11.8.
    if (count == pen.FActualNumberOfAnimals)
        return;
    if (count > 0) {
        // Also rewrites the lot to match whole animals: 11.3 gives 19 animals, and the lot becomes
        // 11.4.
        SetActualNumberOfAnimals(count);
        return;
    }
    // The last animals went with the lot: the herd is gone, but its emptied lot is left to the
    // next daily pass, as the caller may still hold it.
    doGUIRefresh = true;
    pen.FActualNumberOfAnimals = 0;
    MatchAnimalSprites(animalList, animalPosList, 0, pen.animalName.Str(), buildingProperties.ID, Engine());
    pen.animalName = FixedString();
    pen.animalNameShort = FixedString();
    // Written directly, because SetEvolveState would delete the lot at once.
    pen.FEvolveState = 3;
}

namespace {

template <class Fn>
void ForEachPen(TBuildingList& list, Fn&& fn)
{
    // A pass may take the lot of a pen and change its herd, never the list itself.
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        TBuilding* b = list.GetItem(i);
        if (b && b->buildingProperties.buildingType == sbBuildings_AnimalRelated)
            fn(*b);
    }
}

} // namespace

// Also clears up lots left by SetAnimalsFromLot, before the wear and for pens of any owner.
void TBuildingList::DoFenceDegradations()
{
    ForEachPen(*this, [](TBuilding& b) {
        // A herd that went with its lot leaves the emptied lot behind until now.
        if (b.buildingProperties.animalProperties.FEvolveState == 3 && b.storageListBuf && b.PenLot())
            b.storageListBuf->DeleteAnimalFromAssignedBuilding(b.buildingProperties.ID);
        b.DoFenceDegradation();
    });
}

void TBuildingList::DoFoodInOccupiedPens()
{
    ForEachPen(*this, [](TBuilding& b) { b.DoFoodInOccupiedPen(); });
}

// Relies on the state and shortage flag last stored by the ageing and food passes, so their order
// decides which day's values count.
void TBuildingList::GetYieldFromPens()
{
    ForEachPen(*this, [](TBuilding& b) { b.GetYieldFromPen(); });
}

void TBuildingList::ProgressAnimalsAgeInPens()
{
    ForEachPen(*this, [](TBuilding& b) { b.ProgressAnimalsAgeInPen(); });
}

// For callers that know only the building's ID; without a building list or a match it does
// nothing.
void SetPenAnimalsFromLot(std::int32_t buildingID, long double lotQuantity)
{
    if (TBuilding* pen = BuildingList ? BuildingList->GetItemByID(buildingID) : nullptr)
        pen->SetAnimalsFromLot(lotQuantity);
}

} // namespace quorvane

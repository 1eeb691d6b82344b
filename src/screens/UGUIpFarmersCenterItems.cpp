// The farmers centre's item cards filled from the catalogues: the entries of the selected main
// and sub-category from the scroll position on, each with its picture, cost line, property
// lines and the buttons its state allows. Amounts are worked out in 64 bits: one that a button
// cannot carry is shown in full and its button is disabled.

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameProcedures.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpFarmersCenterItem.h"
#include "simulation/CatalogueUnlocks.h"
#include "simulation/UClimate.h"
#include "simulation/UGameProcedures.h"
#include "simulation/URoad.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <limits>

namespace quorvane {

namespace {

using TAction = void (TGUIpFarmersCenter::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState);

// Patterns of one colour in the pictures of the buildings; the vehicles' pictures hold one
// run of every vehicle definition per colour.
constexpr std::int32_t kBuildingPicturesPerColour = 54;

// The test for the 32-bit ID2 in which a button carries its amount. Both limits count as carried:
// 2147483647 passes, 2147483648 does not. The card's texts use the 64-bit amount and don't depend
// on it.
bool Carried(std::int64_t amount)
{
    return amount >= std::numeric_limits<std::int32_t>::min() && amount <= std::numeric_limits<std::int32_t>::max();
}

// Efficiency is held as a fraction, so 0.85 reads 85% and 1.2 reads 120%; the result is rounded to
// a whole percent.
std::string Percent(long double efficiency)
{
    return std::to_string(Round(static_cast<double>(efficiency * 100))) + "%";
}

// Three lines joined by " <br> ": the text for the kind of advice, then the estimated yield and
// quality with one decimal each. The kind's number becomes part of the key, so 2 looks up "[GUI
// FARMERS CENTER ICON PREFERRED 2]". FillPlant takes the icon's pattern from the same number,
// which keeps hint and icon in step.
std::string AdviceHint(const tPlantDataProperties& advice)
{
    return TranslatedName("[GUI FARMERS CENTER ICON PREFERRED " + std::to_string(advice.preferredType) + "]") +
           " <br> " + TranslatedName("[GUI FARMERS CENTER HINT ESTIMATED YIELD PERCENT]") +
           FormatFixed(static_cast<double>(advice.prefferedGainPercent), 1) + "%" + " <br> " +
           TranslatedName("[GUI FARMERS CENTER HINT ESTIMATED QUALITY PERCENT]") +
           FormatFixed(static_cast<double>(advice.prefferedQuality), 1) + "%";
}

bool OneOf(tFarmersCenterCommand command, std::initializer_list<tFarmersCenterCommand> commands)
{
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// One card being filled for the window.
class TCardFill {
public:
    // Both references are borrowed and must outlive the fill. TCardWalk::Offer makes one of these
    // for each card and drops it when the fill returns.
    TCardFill(TGUIpFarmersCenter& window, TGUIpFarmersCenterItem& card) : window_(window), card_(card) {}

    // Name, picture and description; every button hidden until the category shows it.
    void Common(const std::string& nameKey, const std::string& description, const std::string& imageName,
                std::int64_t pattern)
    {
        // The untranslated key goes on the card and, below, on each button, so the entry can be
        // told from either whatever the language.
        card_.IDStr = nameKey;
        card_.productPreferred->SetObjectVisible(false);
        // The pattern stays 64-bit until ImageHolding has checked it, because buildings and
        // vehicles add a colour offset to it. It is narrowed only when an image came back; without
        // one the pattern is 0.
        TGfxImage* image = ImageHolding(GuiImage(imageName), pattern);
        card_.productImage->SetImage(image);
        card_.productImage->SetPattern(image ? static_cast<std::int32_t>(pattern) : 0);
        card_.productImage->SetWidth(kItemPictureSize);
        card_.productImage->SetHeight(kItemPictureSize);
        card_.productDescription->setText(description);
        // Cards are reused and FillPlant hides the description, so without this a card that last
        // held a plant would show none for the next category.
        card_.productDescription->SetObjectVisible(true);
        card_.productName->setText(TranslatedName(nameKey));
        for (TGUIeButton* button :
             {card_.button_Unlock, card_.button_Buy, card_.button_Rent, card_.button_Use, card_.button_Sell}) {
            // Wipes what the last entry left on the button. A fill must therefore call Common
            // before Unlock or Button, or their work would be undone here. The click handler is
            // not reset, as Button sets it whenever it shows the button.
            button->SetObjectVisible(false);
            button->SetButtonEnabled(false);
            button->ID2 = 0;
            button->IDStr = nameKey;
        }
    }

    // The button shown with the amount it carries; one it cannot carry stays disabled.
    void Button(TGUIeButton* button, bool enabled, std::int64_t amount, TAction action)
    {
        button->SetObjectVisible(true);
        // An amount beyond 32 bits must never reach the click handler cut short: 50000 pieces at
        // 50000 make 2500000000, so the button gets 0 and stays disabled even when the caller
        // asked for it enabled.
        button->SetButtonEnabled(enabled && Carried(amount));
        button->ID2 = Carried(amount) ? static_cast<std::int32_t>(amount) : 0;
        // Set on every fill because one button serves several actions: Buy leads to road
        // placement, building placement or the general item click, depending on the category.
        button->FMouseUpEvent = MemberClick(window_, action);
    }
    // Does nothing for an unlocked entry, whose button stays hidden from Common. With enabled
    // false the button is shown with its stars but can't be pressed, as for a locked plant that
    // the selected greenhouse can't take.
    void Unlock(bool locked, std::int32_t stars, bool enabled = true)
    {
        if (locked)
            Button(card_.button_Unlock, enabled, stars, &TGUIpFarmersCenter::ItemButtonClickEvent);
    }
    // The cost line: the price when unlocked, else the stars with the price in brackets.
    void Cost(bool unlocked, const std::string& price, std::int32_t stars, const std::string& lockedPrice)
    {
        // Either way this takes one of the card's eight lines. Lines appear in the order they are
        // added, so each fill calls Cost before its other properties.
        if (unlocked)
            card_.AddProperty(ipCost, price);
        else
            card_.AddProperty(ipUnlockCost, FormatThousands(stars) + " " + TranslatedName("[GUI INFO STAR]") + " (" +
                                                lockedPrice + ")");
    }

    TGUIpFarmersCenter& window_;
    TGUIpFarmersCenterItem& card_;
};

// Takes 64 bits so that a total too large for a button is still written out in full.
std::string Money(std::int64_t amount)
{
    return FormatThousands(amount) + GetCurrencyName();
}

void FillRoad(TCardFill& f, const tRoadData& road)
{
    // Road pictures come from one fixed archive, while the other categories find theirs through
    // the entry's media file ID.
    f.Common(road.roadName.Str(), road.description.Str(), "Map.asvf" + road.iconFile, road.iconPattern);
    // The stars shown are the stars spent, as on a vehicle's card.
    const std::int32_t stars = FactorStars(road.starToUnlock);
    f.Unlock(!road.unlocked, stars);
    // Needs no command or locked category, since the click starts placing the road on the map.
    if (road.unlocked)
        f.Button(f.card_.button_Buy, true, road.price, &TGUIpFarmersCenter::PickRoadForPlacement);
    f.Cost(road.unlocked, Money(road.price), stars, Money(road.price));
    std::string type;
    GetRoadTypeName(road.roadType, type);
    f.card_.AddProperty(ipType, type);
    // Already a percentage, so it is printed as it stands and doesn't go through Percent, which
    // expects a fraction.
    f.card_.AddProperty(ipSpeed, std::to_string(road.speedModifer) + "%");
}

// Uses at most six of the eight lines: cost, type, yield, soil, way of harvesting and, where
// given, the starting month.
void FillPlant(TCardFill& f, const tPlantData& plant)
{
    const tFarmersCenterCommandParams& c = f.window_.farmersCenterCommand;
    const bool unlocked = plant.properties.unlocked;
    f.Common(plant.plantName.Str(), plant.description.Str(), ArchiveName(plant.mediaFileID) + plant.iconFile,
             plant.iconPattern);
    // With no territory list, or no territory under the selected ID, this is null and the plant
    // counts as growable. Only a greenhouse together with a plant not made for one clears mayGrow.
    const TTerritory* territory =
        TerritoryList ? TerritoryList->GetItemByID(PlayerCommand.selectedTerritoryID) : nullptr;
    const bool mayGrow = !(territory && territory->properties.isGreenhouse && !plant.canGrowInGreenhouse);
    // The growth table takes the description's place: the picture tells it.
    f.card_.productDescription->SetObjectVisible(false);
    f.card_.productImage->HintText = plant.description.Str();
    // The warning comes before the description, and the break is added only when there is a
    // description to follow. The same flag disables both Unlock and Buy below, so this hint tells
    // the player why.
    if (!mayGrow)
        f.card_.productImage->HintText =
            TranslatedName("[GUI FARMERS CENTER THIS PLANT CAN'T BE PLANTED IN GREENHOUSE]") +
            (plant.description.Empty() ? "" : " <br> " + plant.description.Str());
    const tPlantDataProperties& advice = plant.properties;
    // Advice holds while its day plus kAdviceDays lies after today, and is gone on the day the two
    // are equal. Common has already hidden the icon, so stale advice needs no step of its own.
    if (advice.preferredGeneratedOn + kAdviceDays > GameState.gameDate) {
        f.card_.productPreferred->SetObjectVisible(true);
        f.card_.productPreferred->SetPattern(advice.preferredType);
        f.card_.productPreferred->HintText = AdviceHint(advice);
    }
    // The cast comes before the multiplication so that the product is formed in 64 bits; casting
    // the result would be too late.
    const std::int64_t total = static_cast<std::int64_t>(plant.price) * c.selected_Quantity;
    f.Unlock(!unlocked, plant.starToUnlock, mayGrow);
    // In the tutorial only the cabbage gets a Buy button; other plants keep their card without
    // one. Outside it the button shows for every unlocked plant, but works only when the window
    // was locked to a category for some command.
    if (unlocked && (!GameState.tutorial || plant.plantName.Str() == "[PLANT CABBAGE]"))
        f.Button(f.card_.button_Buy, f.window_.lockCategory && mayGrow && c.command != fccNone, total,
                 &TGUIpFarmersCenter::ItemButtonClickEvent);
    // An unlocked plant shows the price of the whole selected quantity, a locked one the price of
    // a single piece behind its stars.
    f.Cost(unlocked, Money(total), plant.starToUnlock, Money(plant.price));
    std::string type;
    GetPlantTypeName(plant.plantSubType, type);
    f.card_.AddProperty(ipType, type);
    f.card_.AddProperty(ipPlantGain, FloatToStr(static_cast<double>(plant.yieldAmount), FormatDataFile) + " " +
                                         GetUnitName(GameSettings.weightUnit, true) + "/" + TranslatedName("[SQUARE]"));
    f.card_.AddProperty(ipSoilQualityDemand, std::to_string(plant.minSoilQuality));
    // Plants that any means may harvest are harvested by vehicles.
    f.card_.AddProperty(ipCanWorkWith,
                        TranslatedName(plant.harvestableBy == htManual ? "[WORK MANUALLY]" : "[WORK MECHANICALLY]"));
    // Zero means no month is given, and the line is left out; otherwise the value is the number of
    // the month to name.
    if (plant.growPhase[2] != 0) {
        std::string month;
        GetMonthName(plant.growPhase[2], month);
        f.card_.AddProperty(ipStartsToGrowInSeason, month);
    }
    f.card_.AddSpecPropertyForPlant(plant);
}

// Fertilizers and sprays: bought for the first stage of their own field commands.
template <class T>
void FillGoods(TCardFill& f, const T& item, const std::string& nameKey, bool forCommand, tItemPropertyType line,
               const std::string& type, std::int32_t value)
{
    // The name key, line kind and value come from the caller because their fields differ between
    // the two record types. The remaining fields must have the same names in both for the template
    // to compile.
    const std::int64_t total = static_cast<std::int64_t>(item.price) * f.window_.farmersCenterCommand.selected_Quantity;
    f.Common(nameKey, item.description.Str(), ArchiveName(item.mediaFileID) + item.iconFile, item.iconPattern);
    f.Unlock(!item.unlocked, item.starToUnlock);
    // An unlocked item shows its button even when the window was opened for something else;
    // forCommand only decides whether it can be pressed.
    if (item.unlocked)
        f.Button(f.card_.button_Buy, forCommand, total, &TGUIpFarmersCenter::ItemButtonClickEvent);
    f.Cost(item.unlocked, Money(total), item.starToUnlock, Money(item.price));
    f.card_.AddProperty(ipType, type);
    f.card_.AddProperty(line, std::to_string(value));
}

void FillFertilizer(TCardFill& f, const tFertilizerData& fertilizer)
{
    std::string type;
    GetFertilizerTypeName(fertilizer.fertilizerType, type);
    const tFarmersCenterCommand command = f.window_.farmersCenterCommand.command;
    FillGoods(f, fertilizer, fertilizer.fertilizerName, OneOf(command, {fccFertilize_stage1, fccFertilize_stage2}),
              ipAddsNutrition, type, fertilizer.addsNutrition);
}

void FillSpray(TCardFill& f, const tSprayData& spray)
{
    std::string type;
    GetSprayTypeName(spray.sprayType, type);
    // Buying works only in the first stage of either spraying; under other commands the button is
    // shown disabled.
    const tFarmersCenterCommand command = f.window_.farmersCenterCommand.command;
    FillGoods(f, spray, spray.sprayName, OneOf(command, {fccSpray1_stage1, fccSpray2_stage1}), ipProtectionLevel, type,
              spray.protectionLevel);
}

void FillAnimal(TCardFill& f, const tAnimalData& animal)
{
    const tFarmersCenterCommandParams& c = f.window_.farmersCenterCommand;
    f.Common(animal.animalName, animal.description.Str(), ArchiveName(animal.mediaFileID) + animal.iconFile,
             animal.iconPattern);
    // The herd a pen takes; an animal without a size fits no pen.
    const std::int64_t herd = animal.size > 0 ? c.selected_Quantity / animal.size : 0;
    // A quantity of 1 shows the price of one animal whatever its size. Otherwise the herd's price
    // is shown, with the division rounded down: 10 places and a size of 3 give 3 animals.
    const std::int64_t shown = c.selected_Quantity == 1 ? 1 : herd;
    const std::string amount = Money(static_cast<std::int64_t>(animal.price) * shown);
    f.Unlock(!animal.unlocked, animal.starToUnlock);
    // The button carries the herd's price, not the shown one, and works only for the animal
    // command. In the tutorial only the cow gets it.
    if (animal.unlocked && (!GameState.tutorial || animal.animalName == "[ANIMAL COW]"))
        f.Button(f.card_.button_Buy, c.command == fccAnimals && animal.size > 0,
                 static_cast<std::int64_t>(animal.price) * herd, &TGUIpFarmersCenter::ItemButtonClickEvent);
    f.Cost(animal.unlocked, amount, animal.starToUnlock, amount);
    std::string type;
    GetAnimalTypeName(animal.animalSubType, type);
    f.card_.AddProperty(ipType, type);
    f.card_.AddProperty(ipAnimalRoomReq, std::to_string(animal.size));
    f.card_.AddProperty(ipAnimalLifeTime, std::to_string(animal.lifeTime));
    f.card_.AddProperty(ipAnimalMarketable, std::to_string(animal.matureStart));
    if (!animal.produces.Empty())
        f.card_.AddProperty(ipAnimalWillProduce, TranslatedName(animal.produces.Str()));
}

void FillBuilding(TCardFill& f, const tBuildingData& building)
{
    // Each player colour has its own block of 54 pictures, so icon pattern 10 with colour 2 is 10
    // + 54 * 2 = 118. The sum is made in 64 bits and checked against the image in Common.
    f.Common(building.buildingName, building.description.Str(), ArchiveName(building.mediaFileID) + building.iconFile,
             building.iconPattern + std::int64_t{kBuildingPicturesPerColour} * GameState.playerColour);
    f.Unlock(!building.unlocked, building.starToUnlock);
    // The two buildings the tutorial lets the player buy; they are matched by name key, so
    // renaming one in the catalogue must be followed here.
    const bool tutorialItem = building.buildingName == "[BUILDING PEN FOR LARGE ANIMALS SMALL]" ||
                              building.buildingName == "[BUILDING PROCESSING BUTCHERY LARGE]";
    if (building.unlocked && (!GameState.tutorial || tutorialItem))
        f.Button(f.card_.button_Buy, true, building.price, &TGUIpFarmersCenter::PickBuildingForPlacement);
    f.Cost(building.unlocked, Money(building.price), building.starToUnlock, Money(building.price));
    std::string type;
    GetBuildingTypeName(building.buildingType, type);
    f.card_.AddProperty(ipType, type);
    // Zero stands for a property the building doesn't have, here and for the processing time, and
    // gives no line.
    if (building.capacity != 0)
        f.card_.AddProperty(ipAddsCapacity, std::to_string(building.capacity));
    if (building.processingTime != 0)
        f.card_.AddProperty(ipProcessingTime, std::to_string(building.processingTime));
    f.card_.AddSpecPropertyForFactory(building);
}

// Both planter kinds share the sowing line. A kind without a case gives ipNone, on which
// FillVehicle leaves the efficiency line out.
tItemPropertyType EfficiencyLine(tFarmersCenterSubCategory vehicleType)
{
    switch (vehicleType) {
    case sbVehicles_Plough: return ipEfficiencyPlough;
    case sbVehicles_Fertilizer: return ipEfficiencyFertilize;
    case sbVehicles_PlanterGreen:
    case sbVehicles_PlanterTree: return ipEfficiencySow;
    case sbVehicles_Sprayer: return ipEfficiencySpray;
    case sbVehicles_HarvesterMechanical: return ipEfficiencyHarvest;
    default: return ipNone;
    }
}

void FillVehicle(TCardFill& f, const tVehicleData& vehicle)
{
    // The run's length is the number of vehicle definitions: with 40 of them, icon pattern 5 and
    // colour 2 give 5 + 80 = 85. Adding a definition shifts every colour after the first, so the
    // pictures must grow with the catalogue.
    const auto colourRun = static_cast<std::int64_t>(VehicleDataList.size()) * GameState.playerColour;
    f.Common(vehicle.vehicleName, vehicle.description.Str(), ArchiveName(vehicle.mediaFileID) + vehicle.iconFile,
             vehicle.iconPattern + colourRun);
    // Vehicles and roads pass their stars through FactorStars; the other categories use the
    // catalogue's number directly.
    const std::int32_t stars = FactorStars(vehicle.starToUnlock);
    f.Unlock(!vehicle.unlocked, stars);
    if (vehicle.unlocked) {
        // Without a vehicle list both flags are false, so Use and Sell are shown but disabled.
        const bool free = VehicleList && VehicleList->GetFreeVehicleFromType(vehicle, otOwnBought);
        const bool sellable = VehicleList && VehicleList->CanSellVehicle(vehicle);
        f.Button(f.card_.button_Buy, true, vehicle.price, &TGUIpFarmersCenter::ItemButtonClickEvent);
        // Rent is a tenth of the price and Sell four fifths: a vehicle priced 1000 rents for 100
        // and sells for 800. Rent needs a locked category, while Use needs a locked sub-category
        // and a free vehicle the player has bought.
        f.Button(f.card_.button_Rent, f.window_.lockCategory, Round(vehicle.price * 0.1),
                 &TGUIpFarmersCenter::ItemButtonClickEvent);
        f.Button(f.card_.button_Use, free && f.window_.lockSubCategory, vehicle.price, &TGUIpFarmersCenter::UseItem);
        f.Button(f.card_.button_Sell, sellable, Round(vehicle.price * 0.8), &TGUIpFarmersCenter::ItemButtonClickEvent);
        if (VehicleList)
            f.card_.productImage->HintText = VehicleList->GetVehicleStat(FixedString(vehicle.vehicleName));
    }
    f.Cost(vehicle.unlocked, Money(vehicle.price), stars, Money(vehicle.price));
    std::string type;
    GetVehicleTypeName(vehicle.vehicleType, type);
    f.card_.AddProperty(ipType, type);
    f.card_.AddProperty(ipVehicleSlotReq, std::to_string(vehicle.needsGarageSlot));
    if (const tItemPropertyType line = EfficiencyLine(vehicle.vehicleType); line != ipNone)
        f.card_.AddProperty(line, Percent(vehicle.efficiency));
}

void FillFarmWorker(TCardFill& f, const tFarmWorkerData& worker)
{
    const tFarmersCenterCommandParams& c = f.window_.farmersCenterCommand;
    f.Common(worker.farmWorkerName, worker.description.Str(), ArchiveName(worker.mediaFileID) + worker.iconFile,
             worker.iconPattern);
    // The fifth of the price is rounded before it is multiplied, so the total is a whole multiple
    // of one unit's rent: a price of 203 gives 40.6, rounded to 41, and a quantity of 10 costs
    // 410.
    const std::int64_t rent = Round(worker.price * 0.2) * static_cast<std::int64_t>(c.selected_Quantity);
    f.Unlock(!worker.unlocked, worker.starToUnlock);
    const bool job = OneOf(c.command, {fccPlough, fccFertilize_stage2, fccSow_stage2, fccSpray1_stage2,
                                       fccSpray2_stage2, fccHarvestManual});
    // Unlike the other categories, the button is shown for a locked worker too, disabled beside
    // Unlock. It works only for the listed commands, with the category locked.
    f.Button(f.card_.button_Rent, worker.unlocked && f.window_.lockCategory && job, rent,
             &TGUIpFarmersCenter::ItemButtonClickEvent);
    f.Cost(worker.unlocked, Money(rent), worker.starToUnlock, Money(worker.price));
    f.card_.AddProperty(ipSpeed, FloatToStr(static_cast<double>(worker.speed)));
    f.card_.AddProperty(ipEfficiencyHarvest, Percent(worker.efficiency));
}

// Every entry of the main category that passes the sub-category's filter, in catalogue order,
// given to the visitor with its name key and the fill of its card.
template <class Visit>
void ForEachMatching(tFarmersCenterMainCategory main, tFarmersCenterSubCategory sub, Visit visit)
{
    auto of = [sub](tFarmersCenterSubCategory kind) { return sub == sbAll || kind == sub; };
    // Each case hands over another record type and fill function, so the visitor must be generic.
    // A category without a case visits nothing, which leaves all cards hidden.
    switch (main) {
    // Roads and workers have no kinds: another sub-category holds none of them.
    case mcRoad:
        for (const tRoadData& road : RoadDataList)
            if (sub == sbAll)
                visit(road, road.roadName.Str(), FillRoad);
        break;
    case mcPlants:
        for (const auto& plant : PlantDataList)
            if (of(plant->plantSubType))
                visit(*plant, plant->plantName.Str(), FillPlant);
        break;
    case mcFertilizers:
        for (const auto& fertilizer : FertilizerDataList)
            if (of(fertilizer->fertilizerType))
                visit(*fertilizer, fertilizer->fertilizerName, FillFertilizer);
        break;
    case mcSpray:
        for (const auto& spray : SprayDataList)
            if (of(spray->sprayType))
                visit(*spray, spray->sprayName, FillSpray);
        break;
    case mcAnimals:
        for (const auto& animal : AnimalDataList)
            if (of(animal->animalSubType))
                visit(*animal, animal->animalName, FillAnimal);
        break;
    case mcBuildings:
        for (const auto& building : BuildingDataList)
            if (of(building->buildingType))
                visit(*building, building->buildingName, FillBuilding);
        break;
    case mcVehicles:
        for (const auto& vehicle : VehicleDataList)
            if (of(vehicle->vehicleType))
                visit(*vehicle, vehicle->vehicleName, FillVehicle);
        break;
    case mcFarmWorkers:
        for (const auto& worker : FarmWorkerDataList)
            if (sub == sbAll)
                visit(*worker, worker->farmWorkerName, FillFarmWorker);
        break;
    default: break;
    }
}

// The walk over the matching entries: every one counts, and from the scroll position on each
// one the name filter lets through takes the next card.
class TCardWalk {
public:
    // The first position counts entries that pass the category filters, before the name filter. An
    // empty name lets every entry through.
    TCardWalk(TGUIpFarmersCenter& window, std::int32_t first, std::string name)
        : window_(window), first_(first), name_(std::move(name))
    {
    }

    template <class Item, class Fill>
    void Offer(const Item& item, const std::string& nameKey, Fill fill)
    {
        // Once the cards are used up, further entries are ignored; the loop over the catalogue
        // still runs to its end.
        if (Full())
            return;
        // With a first position of 4 and four cards, entries 0 to 3 are passed over and 4 to 7
        // fill cards 0 to 3.
        if (m_ >= first_ && (name_.empty() || name_ == nameKey)) {
            TCardFill card(window_, *window_.items[static_cast<std::size_t>(k_)]);
            fill(card, item);
            ++k_;
        }
        // Counts entries the name filter refused as well, so positions here agree with the indices
        // in MatchingEntries.
        ++m_;
    }
    bool Full() const { return k_ >= static_cast<std::int32_t>(window_.items.size()); }
    std::int32_t Filled() const { return k_; }

private:
    TGUIpFarmersCenter& window_;
    std::int32_t first_;
    std::string name_;
    // Both the index of the next free card and the number filled so far; it moves only when a card
    // is filled.
    std::int32_t k_ = 0;
    std::int32_t m_ = 0;
};

} // namespace

// Uses the same walk as the cards, so order and number match what scrolling runs through. The
// opener's name filter is not applied.
std::vector<std::string> TGUIpFarmersCenter::MatchingEntries() const
{
    std::vector<std::string> out;
    ForEachMatching(farmersCenterCommand.selected_MainCategory, farmersCenterCommand.selected_SubCategory,
                    [&out](const auto&, const std::string& nameKey, auto) { out.push_back(nameKey); });
    return out;
}

void TGUIpFarmersCenter::LoadItemsToContainers()
{
    // Runs before the selection is read below, so a change it makes to the categories already
    // counts for the cards.
    LoadSubCategoryWithButtons();
    for (TGUIpFarmersCenterItem* card : items) {
        card->SetObjectVisible(true);
        // Must come before the fill: AddProperty goes on from the last used line, so leftovers
        // would use up the eight lines and push out the new ones.
        card->ClearItemProperties();
    }
    const tFarmersCenterMainCategory main = farmersCenterCommand.selected_MainCategory;
    const tFarmersCenterSubCategory sub = farmersCenterCommand.selected_SubCategory;
    // The plant and animal cards show only the entry the opener named.
    const bool named = main == mcPlants || main == mcAnimals;
    TCardWalk walk(*this, scrollBarForItems->Position() * kFarmersCenterScrollStep,
                   named ? opening_.nameFilter : std::string());
    ForEachMatching(main, sub, [&walk](const auto& item, const std::string& nameKey, auto fill) {
        walk.Offer(item, nameKey, fill);
    });
    // Cards the walk didn't reach are hidden and lose their key, so none goes on naming an entry
    // from the last load. With two filled out of four, the last two are cleared.
    for (std::size_t i = static_cast<std::size_t>(walk.Filled()); i < items.size(); ++i) {
        items[i]->SetObjectVisible(false);
        items[i]->IDStr.clear();
    }
}

} // namespace quorvane

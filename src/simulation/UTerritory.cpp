/*
 * Keeps the fields of the map: rectangles of ground cells with an owner, a crop and a growth
 * state. A day passes in two steps: TTerritoryList::PassADay counts each field's remaining days
 * down, and CalculateGrowthForTerritories moves on the fields whose count has dropped below 0.
 * State changes go through SetTerritoryGrowState, which also updates the button, the flags and,
 * for some states, the plants. The list owns the territories, and each record points back to its
 * territory through Parent, which has to be set again whenever a record is copied. Soil averages
 * are held in the record and written through to the cells. Saved records are all checked before
 * the first field is built from them.
 */
#include "simulation/UTerritory.h"

#include "core/rtl/DateUtils.h"
#include "core/GfxImages.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"
#include "core/rtl/Streams.h"
#include "core/DefinitionRecords.h"
#include "gui/UGUIeImage.h"
#include "simulation/AcquiredStars.h"
#include "simulation/GameView.h"
#include "simulation/RecordChecks.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UGround.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMap.h"
#include "simulation/UMapElementClass.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quorvane {

namespace {

// Points into ClimateDataArray at the entry of the mission's country. The result is null without
// mission data or with an ID outside the array, so callers test it before they choose ground
// images or a season.
const tClimateData* GameCountry()
{
    if (!MissionData || MissionData->GameCountryID < 0 ||
        static_cast<size_t>(MissionData->GameCountryID) >= ClimateDataArray.size())
        return nullptr;
    return &ClimateDataArray[static_cast<size_t>(MissionData->GameCountryID)];
}

// The season in force; without the game state's own, the country's season of the month.
std::uint8_t CurrentSeason(const tClimateData& country)
{
    // 255 stands for no mission data. It fails the test for 0..3 and so leads to the country's
    // table.
    const std::uint8_t season = MissionData ? MissionData->properties.actualSeason : std::uint8_t{255};
    if (season <= 3)
        return season;
    // MonthOf counts from 1 and the table from 0, so December reads entry 11. The upper limit of 3
    // keeps the result usable as an index into the ground image tables.
    return std::min<std::uint8_t>(
        country.climateProperties.seasonsInMonths[static_cast<size_t>(MonthOf(GameState.gameDate) - 1)], 3);
}

std::int32_t DaysToStartOfMonth(std::int32_t month)
{
    return MissionData ? MissionData->GetDaysBetweenTodayAndStartOfMonth(month) : 0;
}

// Calls f for each cell of the rectangle, column by column. Positions without a ground cell are
// skipped, and a width or height of 0 visits nothing.
template <typename F>
void ForEachCell(const tTerritoryProperties& p, F&& f)
{
    for (std::int32_t x = p.territoryPos.X; x < p.territoryPos.X + p.territoryWidth; ++x)
        for (std::int32_t y = p.territoryPos.Y; y < p.territoryPos.Y + p.territoryHeight; ++y)
            if (TGround* cell = GroundAt(x, y))
                f(*cell);
}

// The field plants standing on the rectangle, column by column.
template <typename F>
void ForEachPlant(const tTerritoryProperties& p, F&& f)
{
    for (std::int32_t x = p.territoryPos.X; x < p.territoryPos.X + p.territoryWidth; ++x)
        for (std::int32_t y = p.territoryPos.Y; y < p.territoryPos.Y + p.territoryHeight; ++y)
            if (TPlant* plant = PlantAt(x, y))
                f(*plant);
}

// A crop plant on a sown cell, showing its state; its ID, or -1 when there is no object engine.
std::int32_t SowPlantOnCell(const TTerritory& territory, const tMapCoordinate& cell, const tPlantData& definition)
{
    // Without the level's sprite engine nothing is created, and -1 tells Sow to leave the cell's
    // plant link alone.
    TSpriteEngine* objects = MissionData ? MissionData->SpriteEngineOfLevel[1].get() : nullptr;
    if (!objects)
        return -1;
    auto* plant = TSprite::AddNew<TPlant>(objects, true);
    std::string image = PlantImageOfDefinition(definition);
    // The first '?' in the image name is a placeholder and becomes "0" here, which gives the
    // picture the plant starts with.
    if (const size_t mark = image.find('?'); mark != std::string::npos)
        image = image.substr(0, mark) + "0" + image.substr(mark + 1);
    // A missing picture leaves the plant without an image until a stage picture is found.
    if (const TGfxImage* picture = GameImages ? GameImages->GetImage(image) : nullptr) {
        plant->SetImageName(image);
        plant->baseProperties.pattIdx = Random(picture->PatternCount());
    }
    plant->baseProperties.mapPos = cell;
    plant->baseProperties.offsetX = definition.offsetX;
    plant->baseProperties.offsetY = definition.offsetY;
    plant->properties.plantName = definition.plantName;
    // The plant starts in the field's previous state, not its current one. SetImagesForPlants then
    // counts it among the plants that lag behind and moves it over as the state advances.
    plant->properties.growState = territory.properties.territoryGrowStatePrevious;
    plant->properties.assignedToTerritory = territory.properties.ID;
    // The position, offsets and field ID are filled in before the plant is put on the map.
    plant->AddObjectToMap(true, true);
    if (definition.plantBaseType == 3)
        plant->SetVisible(false);
    plant->SetProperAnimImageRegardingStatus(plant->properties.growState);
    return plant->properties.ID;
}

// Moves a random plant from one list to the other.
void MoveRandomPlant(std::vector<TPlant*>& from, std::vector<TPlant*>& to)
{
    // The source list must not be empty. The last plant takes the place of the chosen one, so
    // removal needs no shifting; the order within the lists is lost, which does no harm as the
    // picks are random.
    const auto index = static_cast<size_t>(Random(static_cast<std::int32_t>(from.size())));
    to.push_back(from[index]);
    from[index] = from.back();
    from.pop_back();
}

bool IsPlayerOwner(tOwnerType owner)
{
    return owner == otOwnRented || owner == otOwnBought;
}

// The test is made on the value as a double, so a long double too large for a double is refused as
// well.
bool Finite(long double v)
{
    return std::isfinite(static_cast<double>(v));
}

} // namespace

// A ground image of the country's climate; an image that does not resolve leaves the cell's
// image and size as they were.
bool ApplyClimateGround(TGround& cell, const std::string& name, std::int32_t offsetZ)
{
    std::string resolved;
    std::int32_t pattern = 0;
    // The name is resolved before the cell is touched, so a failure leaves the cell exactly as it
    // was.
    if (!ResolveClimateImage(name, resolved, pattern))
        return false;
    cell.SetImageName(resolved);
    cell.SetPatternIndex(pattern);
    // The size is read back after the image and pattern are set, so that it belongs to the new
    // picture and not to the old one.
    cell.SetWidth(cell.PatternWidth());
    cell.SetHeight(cell.PatternHeight());
    // The image, pattern and offsets are also stored as the cell's base values, next to the ones
    // in force.
    cell.properties.baseImgName = FixedString50(resolved);
    cell.properties.baseImgPatternIdx = pattern;
    cell.properties.baseOffsetX = -4;
    cell.properties.baseOffsetY = -6;
    cell.baseProperties.offsetX = -4;
    cell.baseProperties.offsetY = -6;
    cell.baseProperties.offsetZ = offsetZ;
    cell.SetOffsetXYandZ(false);
    return true;
}

// Returns the first definition with exactly this name. An empty name, as on a ploughed field,
// gives null, and so does an unknown one; CalculateGrowth and Sow then do nothing. The pointer
// belongs to PlantDataList.
const tPlantData* FindPlantDefinition(std::string_view rawName)
{
    if (rawName.empty())
        return nullptr;
    for (const auto& plant : PlantDataList)
        if (plant && plant->plantName.Raw() == rawName)
            return plant.get();
    return nullptr;
}

const tPlantData* FindPlantDefinition(const FixedString& plantName)
{
    return FindPlantDefinition(plantName.Raw());
}

const tPlantData* FindPlantDefinition(const PackedString& plantName)
{
    return FindPlantDefinition(plantName.Raw());
}

// Handles the record field by field in its saved order, for both reading and writing. The At calls
// state the offset the next field must have: two one-byte enums and three 10-byte reals, for
// example, end at 32. A field added, dropped or moved here shifts all the offsets after it.
void Transfer(TRecordIO& io, tTerritoryProperties& r)
{
    io.At(0);
    TransferEnum(io, r.FterritoryOwner);
    TransferEnum(io, r.FTerritoryGrowState);
    Transfer(io, r.FAverageSoilNutrientValue);
    Transfer(io, r.FAverageSoilRainValue);
    Transfer(io, r.FAverageSoilSunValue);
    io.At(32);
    TransferEnum(io, r.FTerritoryButtonState);
    io.At(33);
    Transfer(io, r.FCollectedStars);
    io.At(37);
    // The slot of the Parent pointer takes 4 bytes (37 to 41, then the ID up to 45), but r.Parent
    // is not passed. A record that has been read therefore has no usable parent until FromStream
    // sets it.
    io.Pointer();
    Transfer(io, r.ID);
    io.At(45);
    Transfer(io, r.territoryPos);
    Transfer(io, r.territoryWidth);
    Transfer(io, r.territoryHeight);
    Transfer(io, r.price);
    io.At(69);
    TransferEnum(io, r.territoryGrowStatePrevious);
    Transfer(io, r.sumOfCost);
    io.At(80);
    Transfer(io, r.plantName);
    Transfer(io, r.plantNameLast);
    io.At(592);
    Transfer(io, r.sowDate);
    Transfer(io, r.gainPercent);
    Transfer(io, r.cropQuality);
    io.At(620);
    Transfer(io, r.daysForNextState);
    Transfer(io, r.daysLeftForNextState);
    Transfer(io, r.fertilizedLast);
    io.At(636);
    Transfer(io, r.growingStarted);
    Transfer(io, r.productStorageIndex);
    io.At(641);
    for (bool* flag : {&r.isTreeAfterFirstYear, &r.isWateredToday, &r.isGreenhouse})
        Transfer(io, *flag);
    Transfer(io, r.assignedToBuilding);
    io.At(648);
    for (bool* flag :
         {&r.isHeaterOn, &r.isHarvested, &r.isAutoWateringOn, &r.isOrganic, &r.isSprayedPhase1, &r.isSprayedPhase1Bio})
        Transfer(io, *flag);
    Transfer(io, r.sprayedPhase1Protection);
    io.At(658);
    Transfer(io, r.isSprayedPhase2);
    Transfer(io, r.isSprayedPhase2Bio);
    Transfer(io, r.sprayedPhase2Protection);
    io.At(664);
    for (bool* flag : {&r.isIll, &r.isIllRead, &r.isWaterShortage, &r.isWaterShortageRead, &r.isSunShortage,
                       &r.isSunShortageRead, &r.isFrost, &r.isFrostRead})
        Transfer(io, *flag);
    Transfer(io, r.isForstMsgVisibilityCounter);
    io.At(676);
    Transfer(io, r.isBurnt);
    Transfer(io, r.isBurntRead);
    Transfer(io, r.isBurntMsgVisibilityCounter);
    io.At(682);
    Transfer(io, r.isHarvestable);
    Transfer(io, r.isHarvestableRead);
    Transfer(io, r.actStatusBarPercent);
    io.At(688);
    Transfer(io, r.isBusy);
    Transfer(io, r.isFirsPlowing);
    Transfer(io, r.lastAITime);
    io.At(kTerritoryPropertiesSize);
}

// Returns a description of the first fault found, or an empty text for a usable record. FromStream
// throws that description as its error.
std::string CheckTerritoryProperties(const tTerritoryProperties& r, std::int32_t mapSizeX, std::int32_t mapSizeY)
{
    if (r.FterritoryOwner > otAIBought)
        return "territory owner out of range";
    if (r.FTerritoryGrowState > gs_InWinter || r.territoryGrowStatePrevious > gs_InWinter)
        return "territory grow state out of range";
    if (r.FTerritoryButtonState > tbsWinter)
        return "territory button state out of range";
    // The sums are made in 64 bits, so a huge saved position plus a width cannot wrap round and
    // pass the test. A field may touch the map's edge: position 90 with width 10 fits a map of
    // 100.
    const std::int64_t x = r.territoryPos.X;
    const std::int64_t y = r.territoryPos.Y;
    if (r.territoryWidth <= 0 || r.territoryHeight <= 0 || x < 0 || y < 0 || x + r.territoryWidth > mapSizeX ||
        y + r.territoryHeight > mapSizeY)
        return "territory rectangle not on the map";
    // A NaN or infinity would spread through the averages and make the rounding to plant counts in
    // SetImagesForPlants meaningless.
    for (long double v : {r.FAverageSoilNutrientValue, r.FAverageSoilRainValue, r.FAverageSoilSunValue, r.sumOfCost,
                          r.gainPercent, r.cropQuality})
        if (!Finite(v))
            return "territory value not a number";
    for (double d : {r.sowDate, r.fertilizedLast, r.lastAITime})
        if (!std::isfinite(d))
            return "territory date not a number";
    return {};
}

// Has the territory create its GUI again for the new owner. A record that stands alone, with no
// Parent, only stores the value.
void tTerritoryProperties::SetTerritoryOwner(tOwnerType owner)
{
    FterritoryOwner = owner;
    if (Parent)
        Parent->CreateGUI();
}

// Enters a state with its side effects. Code here may still read the old state in
// FTerritoryGrowState, as the new one is stored only near the end. The day counts are not set
// here: CalculateGrowth and Sow set them before they call this.
void tTerritoryProperties::SetTerritoryGrowState(tGrowState state)
{
    bool updatePlants = false;
    switch (state) {
    case gs_None:
        growingStarted = false;
        SetTerritoryButtonState(tbsNone);
        // Must be cleared before the plant update below, which gives the plants this previous
        // state.
        territoryGrowStatePrevious = gs_None;
        updatePlants = true;
        break;
    case gs_HibernateForDays:
        SetTerritoryButtonState(tbsHibernateForDays);
        // A tree past its first year keeps the state its plants already show when it hibernates
        // again; first-year plants are set to the field's previous state.
        updatePlants = !isTreeAfterFirstYear;
        break;
    case gs_HibernateToMonth:
        SetTerritoryButtonState(tbsHibernateToMonth);
        updatePlants = !isTreeAfterFirstYear;
        break;
    case gs_Sown:
        SetTerritoryButtonState(tbsSown);
        updatePlants = true;
        break;
    case gs_Seedling: SetTerritoryButtonState(tbsSeedling); break;
    case gs_Mature: SetTerritoryButtonState(tbsMature); break;
    case gs_Overripe: SetTerritoryButtonState(tbsOverripe); break;
    case gs_Winter: SetTerritoryButtonState(tbsWinter); break;
    case gs_Bloom:
        SetTerritoryButtonState(tbsBloom);
        GameView().TutorialEvent(tePlantRipen);
        // Only the step from seedling to bloom gives the chance of infection. Entering bloom from
        // another state, or setting it a second time, does not.
        if (FTerritoryGrowState == gs_Seedling && Parent)
            Parent->DoInfection(1);
        break;
    case gs_Ripen:
        SetTerritoryButtonState(tbsRipen);
        if (FTerritoryGrowState == gs_Bloom && Parent)
            Parent->DoInfection(2);
        break;
    case gs_Harvestable:
        // Clearing the read flag marks the ripe field as news. The log message, the popup counter
        // and the return to normal speed are for the player's own fields only.
        isHarvestable = true;
        isHarvestableRead = false;
        SetTerritoryButtonState(tbsHarvestable);
        GameView().TutorialEvent(tePlantHarvestable);
        if (IsPlayerOwner(FterritoryOwner)) {
            AddLogMessage(lmtInfo, TranslatedName("[LOG TEXT TERRITORY HARVESTABLE]"), otTerritory, ID);
            RegisterPopupCounter(2);
            GameState.gameSpeed = kSpeedNormal;
        }
        break;
    case gs_Picked:
        SetTerritoryButtonState(tbsPlowing);
        isHarvestable = false;
        isHarvestableRead = true;
        break;
    case gs_InWinter:
        // From here on the plant counts as an established tree, and the new year starts with full
        // gain and quality whatever the last one cost it.
        isTreeAfterFirstYear = true;
        gainPercent = 100;
        cropQuality = 100;
        SetTerritoryButtonState(tbsHibernateToMonth);
        break;
    case gs_HibernateForDaysPre:
    case gs_SownPre: break;
    }
    if (updatePlants && Parent) {
        const tGrowState shown = Parent->GetPreviousGrowState(state);
        ForEachPlant(*this, [shown](TPlant& plant) { plant.properties.growState = shown; });
    }
    // Stored after the switch, because the bloom and ripen cases compare against the state being
    // left.
    FTerritoryGrowState = state;
    if (Parent)
        Parent->doGUIRefresh = true;
}

// The progress shown belongs to the old state, so it goes back to 0 before the status bar is
// refreshed.
void tTerritoryProperties::SetTerritoryButtonState(tTerritoryButtonState state)
{
    FTerritoryButtonState = state;
    actStatusBarPercent = 0;
    if (Parent) {
        Parent->RefreshStatusBar();
        Parent->doGUIRefresh = true;
    }
}

// Writes the value into each cell of the field as well, so differences between its cells are lost.
// In groundProperties, index 0 holds the nutrient, 1 the rain and 2 the sun value. The rectangle
// must be set before these setters are called.
void tTerritoryProperties::SetAverageSoilNutrientValue(long double value)
{
    FAverageSoilNutrientValue = value;
    ForEachCell(*this, [value](TGround& cell) { cell.properties.groundProperties[0] = value; });
}

void tTerritoryProperties::SetAverageSoilRainValue(long double value)
{
    if (Parent)
        Parent->doGUIRefresh = true;
    FAverageSoilRainValue = value;
    ForEachCell(*this, [value](TGround& cell) { cell.properties.groundProperties[1] = value; });
}

void tTerritoryProperties::SetAverageSoilSunValue(long double value)
{
    FAverageSoilSunValue = value;
    ForEachCell(*this, [value](TGround& cell) { cell.properties.groundProperties[2] = value; });
}

void tTerritoryProperties::SetCollectedStars(std::int32_t count)
{
    // A refresh is requested only when StoreCollectedStars reports true.
    if (StoreCollectedStars(FCollectedStars, count, Parent ? Parent->acquiredStars : nullptr) && Parent)
        Parent->doGUIRefresh = true;
}

// Draws the next ID from the global list's counter, if there is a list. FromStream replaces that
// ID with the saved one and puts the counter right afterwards.
TTerritory::TTerritory()
{
    if (TerritoryList)
        properties.ID = TerritoryList->ID++;
    // The record points at the object that holds it, so copying a record over this one brings in a
    // foreign Parent that must be replaced at once.
    properties.Parent = this;
    properties.territoryPos = kNoCell;
    properties.FAverageSoilNutrientValue = 1.0L;
    properties.fertilizedLast = EncodeDate(100, 1, 1);
    properties.lastAITime = properties.fertilizedLast;
    // Written directly, because the setter would refresh the status bar before CreatePanels has
    // run.
    properties.FTerritoryButtonState = tbsPlowing;
    CreatePanels();
}

bool TTerritory::IsPlayers() const
{
    return IsPlayerOwner(properties.FterritoryOwner);
}

// The argument is ignored: the result is the recorded previous state, which passes over states of
// 0 days and so cannot be worked out from the current one.
tGrowState TTerritory::GetPreviousGrowState(tGrowState) const
{
    return properties.territoryGrowStatePrevious;
}

// The plain order of the states, without regard to trees, months or states of no length;
// CalculateGrowth makes its own choice with those included. Winter follows itself, and a state
// outside the chain gives gs_None.
tGrowState TTerritory::GetNextGrowState(tGrowState actualGrowState) const
{
    switch (actualGrowState) {
    case gs_None: return gs_HibernateForDays;
    case gs_HibernateForDays: return gs_HibernateToMonth;
    case gs_HibernateToMonth: return gs_Sown;
    case gs_Sown: return gs_Seedling;
    case gs_Seedling: return gs_Bloom;
    case gs_Bloom: return gs_Ripen;
    case gs_Ripen: return gs_Mature;
    case gs_Mature: return gs_Harvestable;
    case gs_Harvestable: return gs_Overripe;
    case gs_Overripe: return gs_Picked;
    case gs_Picked: return gs_Winter;
    case gs_Winter: return gs_Winter;
    default: return gs_None;
    }
}

// Spreads the field's change of state over its plants, so that they turn a few at a time. The
// share of the state's time that has passed decides how many plants show the current state; the
// others stay in the previous one. It can be called repeatedly, since it starts from what the
// plants show now and moves only the difference.
void TTerritory::SetImagesForPlants()
{
    const tTerritoryProperties& p = properties;
    std::int32_t d = 0;
    if (p.daysForNextState >= 1) {
        const TDateTime now = GameState.gameDate;
        // The hours left run to midnight at the start of the last day. With 10 days in the state
        // and 4 left, midnight gives 96 of 240 hours, so d is 60.
        const auto h = static_cast<long double>(HoursBetween(now, DateOf(now) + p.daysLeftForNextState));
        d = static_cast<std::int32_t>(Round((1 - h / (p.daysForNextState * 24.0L)) * 100));
    }
    d = std::clamp(d, 0, 100);
    // Lost gain shows on the field: with a gain of 70 percent, at most 70 percent of the plants
    // reach the current state. Withering in winter is not held back by it.
    if (p.FTerritoryGrowState != gs_Winter)
        d = std::min(d, static_cast<std::int32_t>(Round(p.gainPercent)));

    const bool winter = p.FTerritoryGrowState == gs_Winter || p.FTerritoryGrowState == gs_InWinter;
    std::vector<TPlant*> behind;
    std::vector<TPlant*> current;
    std::vector<TPlant*> other;
    const auto cells =
        static_cast<size_t>(std::max(p.territoryWidth, 0)) * static_cast<size_t>(std::max(p.territoryHeight, 0));
    for (auto* list : {&behind, &current, &other})
        list->reserve(cells);
    std::int64_t n = 0;
    // n counts each plant on the rectangle, including those that enter none of the lists. The
    // previous state is tested first, so a plant matching both states counts as behind. Outside
    // winter, plants already in gs_Winter are left as they are.
    ForEachPlant(p, [&](TPlant& plant) {
        ++n;
        const tGrowState s = plant.properties.growState;
        if (s == p.territoryGrowStatePrevious || (winter && s != gs_Winter && s != gs_InWinter))
            behind.push_back(&plant);
        else if (s == p.FTerritoryGrowState)
            current.push_back(&plant);
        else if (s != gs_Winter)
            other.push_back(&plant);
    });
    // With d at 60 and 20 plants, 12 should show the current state. If 8 do, four random plants
    // move over from behind.
    const auto wanted = static_cast<size_t>(Round(static_cast<double>(d) * static_cast<double>(n) / 100.0));
    // Each move brings the size one closer to the wanted number, so the loop ends. It also ends
    // when no plant is left behind, even if the number has not been reached.
    while (current.size() != wanted && !behind.empty()) {
        if (current.size() < wanted)
            MoveRandomPlant(behind, current);
        else
            MoveRandomPlant(current, behind);
    }
    // A loaded record may hold more days left than the state lasts: the share then counts as none.
    const auto count = static_cast<std::int64_t>(other.size());
    // Plants in neither state wither in step with the days: of 9 such plants, with 4 of 10 days
    // left, 5.4 is cut to 5.
    std::int64_t k = count;
    if (p.daysForNextState >= 1)
        k = static_cast<std::int64_t>((1 - static_cast<long double>(p.daysLeftForNextState) / p.daysForNextState) *
                                      static_cast<long double>(count));
    k = std::clamp<std::int64_t>(k, 0, count);
    // Plants dropped here leave only the list. They stay on the map with their state and picture,
    // while those that remain are shown as withered below.
    while (static_cast<std::int64_t>(other.size()) > k)
        other.erase(other.begin() + Random(static_cast<std::int32_t>(other.size())));

    // The crop's own plants share its definition; any other looks its own up.
    const tPlantData* definition = FindPlantDefinition(p.plantName);
    const auto show = [this, definition](std::vector<TPlant*>& plants, tGrowState state) {
        for (TPlant* plant : plants) {
            plant->properties.growState = state;
            if (plant->properties.plantName == properties.plantName &&
                plant->properties.assignedToTerritory == properties.ID)
                plant->ShowGrowthStage(definition, this);
            else
                plant->SetProperAnimImageRegardingStatus(state);
        }
    };
    // In winter the plants left behind may come from several states, so each keeps its own state
    // and picture.
    if (!winter)
        show(behind, p.territoryGrowStatePrevious);
    show(current, p.FTerritoryGrowState);
    show(other, gs_Winter);
}

// Advances the field by one state when its days are used up, and otherwise only redraws the
// plants. A field without a known crop is left alone. The lengths come from growPhase: entry 2 is
// a month, with 0 for none, and entries 3 to 8 are the days of the states from sown on.
void TTerritory::CalculateGrowth()
{
    const tPlantData* plant = FindPlantDefinition(properties.plantName);
    if (!plant)
        return;
    tTerritoryProperties& p = properties;
    // A count of 0 still belongs to the state; only -1 ends it. A state set to 14 days is thus
    // left after fifteen calls of PassADay.
    if (p.daysLeftForNextState >= 0) {
        if (p.FTerritoryGrowState != gs_None)
            SetImagesForPlants();
        return;
    }
    const bool tree = plant->plantBaseType == 1;
    const tGrowState current = p.FTerritoryGrowState;
    tGrowState next = gs_None;
    std::int32_t length = 0;
    switch (current) {
    case gs_HibernateForDays: {
        const std::int32_t d = plant->growPhase[2] != 0 ? DaysToStartOfMonth(plant->growPhase[2]) : 0;
        // A crop with a start month waits for it at least 10 days, even when the month begins in 3
        // days or today. A tree waits exactly the days there are, and with none it goes straight
        // to sown.
        if (plant->growPhase[2] != 0 && (!tree || d != 0)) {
            next = gs_HibernateToMonth;
            length = tree ? d : std::max(d, 10);
        } else {
            next = gs_Sown;
            length = plant->growPhase[3];
        }
        break;
    }
    case gs_HibernateToMonth:
        next = gs_Sown;
        length = plant->growPhase[3];
        break;
    case gs_Sown:
        next = gs_Seedling;
        length = plant->growPhase[4];
        break;
    case gs_Seedling:
        next = gs_Bloom;
        length = plant->growPhase[5];
        break;
    case gs_Bloom:
        next = gs_Ripen;
        length = plant->growPhase[6];
        break;
    case gs_Ripen:
        next = gs_Mature;
        length = plant->growPhase[7];
        break;
    case gs_Mature:
        next = gs_Harvestable;
        // The time for harvesting is 14 days for all crops, and an overripe one is picked after
        // 30; neither comes from the plant's definition.
        length = 14;
        break;
    case gs_Harvestable:
        next = gs_Overripe;
        length = plant->growPhase[8];
        break;
    case gs_Overripe:
        next = gs_Picked;
        length = 30;
        break;
    case gs_Picked: {
        const tClimateData* country = GameCountry();
        // Season 3 is winter. When it has already come, the withered state gets 14 days; otherwise
        // its length comes from the mission data's count of days to the season.
        const bool winter = country && CurrentSeason(*country) == 3;
        next = gs_Winter;
        length = winter ? 14 : (MissionData ? MissionData->GetNumberOfDaysToSeason() : 0);
        break;
    }
    case gs_Winter:
        // Here the two kinds part. A crop ends in gs_None, which stops its growth, while a tree
        // rests until its start month and then begins again with hibernation.
        next = tree ? gs_InWinter : gs_None;
        length = tree ? DaysToStartOfMonth(plant->growPhase[2]) : 0;
        break;
    // The length stays 0, so for a tree the choice between waiting for the month and being sown
    // falls at the next change.
    case gs_InWinter: next = tree ? gs_HibernateForDays : gs_None; break;
    default: break;
    }
    // A 0-day state leaves no trace as the previous state: the plants keep showing the last
    // state that lasted.
    if (p.daysForNextState != 0)
        p.territoryGrowStatePrevious = current;
    // The old length is overwritten only now, since the test above still needs it. The previous
    // state must also be in place before the new one is set, because the setter may hand it to the
    // plants.
    p.daysForNextState = length;
    p.daysLeftForNextState = length;
    p.SetTerritoryGrowState(next);
    // After a change to a state of 0 days, the nested call finds 0 days left and only redraws. The
    // state itself goes on once PassADay has brought the count to -1.
    if (length == 0 && next != gs_None)
        CalculateGrowth();
    else if (p.FTerritoryGrowState != gs_None)
        SetImagesForPlants();
}

// Sows one cell, so a whole field takes one call for each of its cells, and each call sets the
// field's state and days again. The field's plantName must be set first. A cell that already has a
// plant, or no ground, changes nothing.
void TTerritory::Sow(const tMapCoordinate& mapPos)
{
    TGround* cell = GroundAt(mapPos.X, mapPos.Y);
    if (!cell || cell->properties.assignedToPlant != -1)
        return;
    const tPlantData* plant = FindPlantDefinition(properties.plantName);
    if (!plant)
        return;
    tTerritoryProperties& p = properties;
    tGrowState state = gs_Sown;
    std::int32_t days = plant->growPhase[3];
    // The first state is the earliest one the crop has: days of hibernation, then the wait for a
    // month, then sown. A start month that begins today needs no wait and leaves the choice at
    // sown.
    if (plant->growPhase[1] != 0) {
        state = gs_HibernateForDays;
        days = plant->growPhase[1];
    } else if (plant->growPhase[2] != 0) {
        if (const std::int32_t d = DaysToStartOfMonth(plant->growPhase[2]); d != 0) {
            state = gs_HibernateToMonth;
            days = d;
        }
    }
    // Set before the plant is made, as entering the state may change plants already standing on
    // the field.
    p.daysForNextState = days;
    p.daysLeftForNextState = days;
    p.SetTerritoryGrowState(state);

    const bool tree = plant->plantBaseType == 1;
    const std::int32_t relX = mapPos.X - p.territoryPos.X;
    const std::int32_t relY = mapPos.Y - p.territoryPos.Y;
    // On a tree field 6 wide and 4 high, X 1, 3 and 5 with Y 1 and 3 give six trees. The other
    // cells get the tree ground below but no plant.
    std::int32_t plantID = -1;
    // Trees stand only on the cells whose relative X and Y are both odd.
    if (!tree || (relX % 2 != 0 && relY % 2 != 0))
        plantID = SowPlantOnCell(*this, mapPos, *plant);

    if (const tClimateData* country = GameCountry()) {
        const std::uint8_t season = CurrentSeason(*country);
        ApplyClimateGround(*cell, tree ? country->groundForTrees[season] : country->groundForPlants[season], 100);
    }
    // Cells without a plant keep -1.
    if (plantID != -1)
        cell->properties.assignedToPlant = plantID;
    if (MissionData)
        MissionData->forceRefresh = true;
}

// Clears what a season has left on the field. With isTree the trees stay and the field goes to
// picked; with isPlough the crop's name goes too and the field is empty. With neither, crop and
// state stay, and only the growth flag and the season's values are reset.
void TTerritory::TerritoryReset(bool isTree, bool isPlough)
{
    tTerritoryProperties& p = properties;
    RemoveWildPlantsInArea(p.territoryPos.X, p.territoryPos.Y, p.territoryWidth, p.territoryHeight);
    if (isTree) {
        p.SetTerritoryGrowState(gs_Picked);
    } else {
        if (isPlough) {
            p.plantName.Clear();
            p.SetTerritoryGrowState(gs_None);
            p.isTreeAfterFirstYear = false;
        }
        p.growingStarted = false;
    }
    // One value is taken for the rectangle and written back to all its cells, so the field starts
    // even. The sunshine comes from the climate and is 0 when no country is known.
    p.SetAverageSoilNutrientValue(GetAverageSoilNutrient(p.territoryPos, p.territoryWidth, p.territoryHeight));
    p.SetAverageSoilRainValue(GetAverageSoilWater(p.territoryPos, p.territoryWidth, p.territoryHeight));
    const tClimateData* country = GameCountry();
    p.SetAverageSoilSunValue(country ? country->climateProperties.sunshineBase : 0);

    p.isSprayedPhase1 = p.isSprayedPhase1Bio = false;
    p.isSprayedPhase2 = p.isSprayedPhase2Bio = false;
    p.sprayedPhase1Protection = p.sprayedPhase2Protection = 0;
    // Each warning is cleared together with its read mark; read set to true means that nothing is
    // waiting to be seen.
    for (auto [flag, read] : {std::pair{&p.isIll, &p.isIllRead},
                              {&p.isWaterShortage, &p.isWaterShortageRead},
                              {&p.isSunShortage, &p.isSunShortageRead},
                              {&p.isFrost, &p.isFrostRead},
                              {&p.isBurnt, &p.isBurntRead},
                              {&p.isHarvestable, &p.isHarvestableRead}}) {
        *flag = false;
        *read = true;
    }
    // The frost counter runs on: a paid warning outlives the reset.
    p.isBurntMsgVisibilityCounter = 0;
    p.isHarvested = false;
    p.sumOfCost = 0;
}

// Marks the cells as part of this field, or, with back, frees them and gives them the base ground
// of the season again. Without a country the cells are freed but keep their picture.
void TTerritory::InitializeGroundForTerritory(bool back)
{
    const tClimateData* country = GameCountry();
    const std::int32_t id = properties.ID;
    ForEachCell(properties, [back, id, country](TGround& cell) {
        if (!back) {
            cell.properties.assignedToTerritory = id;
            return;
        }
        cell.properties.assignedToTerritory = -1;
        if (country)
            ApplyClimateGround(cell, country->groundBaseImage[CurrentSeason(*country)], 0);
    });
}

TTerritoryList::~TTerritoryList() = default;

// The border goes first, while the fields still exist, and each field runs Destory before its
// memory is released. The ID counter is not reset.
void TTerritoryList::Clear()
{
    CreateTerritoryBorder(-1, false);
    for (const auto& t : FItems)
        t->Destory();
    FItems.clear();
}

// Takes ownership and returns the new field's index, which changes when an earlier field is
// removed; its ID does not.
std::int32_t TTerritoryList::Add(std::unique_ptr<TTerritory> territory)
{
    FItems.push_back(std::move(territory));
    doGUIRefresh = true;
    return Count() - 1;
}

TTerritory* TTerritoryList::GetGround(std::int32_t index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FItems[static_cast<size_t>(index)].get();
}

// An index outside the list is ignored, and the item handed in is then destroyed on return.
void TTerritoryList::SetGround(std::int32_t index, std::unique_ptr<TTerritory> item)
{
    if (index >= 0 && index < Count())
        FItems[static_cast<size_t>(index)] = std::move(item);
}

// Turns an ID into a list index, or -1. It finds the first match, whereas GetItemByID searches
// from the end and finds the last one added.
std::int32_t TTerritoryList::GetID(std::int32_t id) const
{
    for (std::int32_t i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->properties.ID == id)
            return i;
    return -1;
}

TTerritory* TTerritoryList::GetItemByID(std::int32_t id) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if ((*it)->properties.ID == id)
            return it->get();
    return nullptr;
}

namespace {

// The far edges do not belong to the field: X 10 with width 5 covers 10 to 14.
bool Covers(const tTerritoryProperties& p, std::int32_t x, std::int32_t y)
{
    return p.territoryPos.X <= x && x < p.territoryPos.X + p.territoryWidth && p.territoryPos.Y <= y &&
           y < p.territoryPos.Y + p.territoryHeight;
}

} // namespace

// The first covering field decides here, while GetOwnerTypeFromMapPos takes the last, so the two
// can differ where fields overlap.
std::int32_t TTerritoryList::GetIDFromCoordinate(std::int32_t x, std::int32_t y) const
{
    for (const auto& t : FItems)
        if (Covers(t->properties, x, y))
            return t->properties.ID;
    return -1;
}

tOwnerType TTerritoryList::GetOwnerTypeFromMapPos(std::int32_t x, std::int32_t y) const
{
    tOwnerType owner = otNobody;
    for (const auto& t : FItems)
        if (Covers(t->properties, x, y))
            owner = t->properties.FterritoryOwner;
    return owner;
}

std::int32_t TTerritoryList::GetCntByOwner(bool isAI) const
{
    return static_cast<std::int32_t>(std::count_if(FItems.begin(), FItems.end(), [isAI](const auto& t) {
        return isAI ? !IsPlayerOwner(t->properties.FterritoryOwner) && t->properties.FterritoryOwner != otNobody
                    : IsPlayerOwner(t->properties.FterritoryOwner);
    }));
}

// The size is counted in cells: a field of 6 by 4 adds 24. Fields that belong to nobody count for
// neither side.
std::int32_t TTerritoryList::GetSumOfTerritoriesSize(bool isPlayer) const
{
    std::int32_t sum = 0;
    for (const auto& t : FItems) {
        const tOwnerType owner = t->properties.FterritoryOwner;
        const bool ai = owner == otAIRented || owner == otAIBought;
        if (isPlayer ? IsPlayerOwner(owner) : ai)
            sum += t->properties.territoryWidth * t->properties.territoryHeight;
    }
    return sum;
}

// Returns the first of the player's fields that is near enough, in list order, which need not be
// the nearest. The reach grows with the field: 6 by 4 cells give 5 + 10, so the distance from the
// centre must be below 15.
TTerritory* TTerritoryList::GetNearbyTerritoryToPos(const tMapCoordinate& destPos) const
{
    for (const auto& t : FItems) {
        const tTerritoryProperties& p = t->properties;
        if (!IsPlayerOwner(p.FterritoryOwner))
            continue;
        const tMapCoordinate centre{p.territoryPos.X + p.territoryWidth / 2, p.territoryPos.Y + p.territoryHeight / 2,
                                    0};
        if (CellDistance(centre, destPos) < (p.territoryWidth + p.territoryHeight) / 2 + 10)
            return t.get();
    }
    return nullptr;
}

// The rectangle is filled in first, because marking the cells, laying the pathway and writing the
// soil values all work on it. The field joins the list last, complete; the returned pointer stays
// valid, as the move hands over ownership and leaves the object in place.
TTerritory* TTerritoryList::AddNewTerritory(const tMapCoordinate& territoryPos, std::int32_t territorySizeX,
                                            std::int32_t territorySizeY, std::int32_t price, tOwnerType territoryOwner)
{
    auto territory = std::make_unique<TTerritory>();
    TTerritory* t = territory.get();
    t->properties.territoryPos = territoryPos;
    t->properties.territoryWidth = territorySizeX;
    t->properties.territoryHeight = territorySizeY;
    t->properties.price = price;
    t->properties.SetTerritoryOwner(territoryOwner);
    t->InitializeGroundForTerritory(false);
    t->GeneratePathwayForVehicles(false);
    t->TerritoryReset(false, true);
    Add(std::move(territory));
    return t;
}

// Destroys the field and sets the caller's pointer to null, so that it cannot be used afterwards.
// Other pointers to the same field become invalid. A null pointer does nothing.
void TTerritoryList::RemoveTerritory(TTerritory*& territory)
{
    if (!territory)
        return;
    // Each plant goes as a ploughed one does, and its cell forgets it.
    ForEachCell(territory->properties, [](TGround& cell) {
        if (PlantList)
            PlantList->RemoveID(cell.properties.assignedToPlant);
        cell.properties.assignedToPlant = -1;
    });
    // The border and the hover forget a field that goes.
    if (territory->properties.ID == selectedTerritoryID || territory->properties.ID == showBorderForTerritoryID)
        CreateTerritoryBorder(-1, false);
    const auto it =
        std::find_if(FItems.begin(), FItems.end(), [territory](const auto& t) { return t.get() == territory; });
    // The object is freed by the erase, so everything that reads its cells or its ID has to come
    // before.
    if (it != FItems.end()) {
        (*it)->Destory();
        FItems.erase(it);
    }
    territory = nullptr;
}

// Only counts the days and clears the daily watering; the change of state is left to
// CalculateGrowthForTerritories. The count stops at -1, which CalculateGrowth reads as used up.
void TTerritoryList::PassADay()
{
    for (const auto& t : FItems) {
        t->properties.isWateredToday = false;
        if (t->properties.daysLeftForNextState >= 0) {
            --t->properties.daysLeftForNextState;
            t->RefreshStatusBar();
        }
        t->doGUIRefresh = true;
    }
    RefreshGUIPositions();
}

// Empty fields are passed over. The others are called even when their state has not ended, since
// that call also updates the plants' pictures.
void TTerritoryList::CalculateGrowthForTerritories()
{
    for (const auto& t : FItems)
        if (t->properties.FTerritoryGrowState != gs_None)
            t->CalculateGrowth();
}

// The cell's field ID only tells whether it belongs to a field at all; the owner is looked up by
// position.
tOwnerType TerritoryOwnerOfGroundCell(const TGround& cell)
{
    if (!TerritoryList || cell.properties.assignedToTerritory == -1)
        return otNobody;
    return TerritoryList->GetOwnerTypeFromMapPos(cell.baseProperties.mapPos.X, cell.baseProperties.mapPos.Y);
}

// Writes the number of fields, their records and then the ID counter. FromStream expects exactly
// this order.
void TTerritoryList::ToStream(TStream& stream) const
{
    stream.WriteInt32(Count());
    for (const auto& t : FItems)
        WriteRecord(stream, t->properties);
    stream.WriteInt32(ID);
}

// Replaces the list by the stream's fields and returns their number. The old fields go first, so
// any error thrown while reading leaves an empty list. The cells are not marked or reset here,
// unlike in AddNewTerritory.
std::int32_t TTerritoryList::FromStream(TStream& stream)
{
    Clear();
    const std::int32_t count = stream.ReadInt32();
    // The count is checked against the bytes that remain, in 64 bits and with the 4 of the
    // counter, before memory is reserved for it. A damaged count thus fails here and not in a huge
    // allocation.
    if (count < 0 || stream.Remaining() < static_cast<std::int64_t>(count) * kTerritoryPropertiesSize + 4)
        throw EStreamError("territory count beyond the section");
    // Without mission data the map counts as 0 by 0, so no rectangle fits and only an empty list
    // can be read.
    const std::int32_t mapX = MissionData ? MissionData->MapSizeX : 0;
    const std::int32_t mapY = MissionData ? MissionData->MapSizeY : 0;
    std::vector<tTerritoryProperties> records;
    records.reserve(static_cast<size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        records.push_back(ReadRecord<tTerritoryProperties>(stream));
        if (const std::string fault = CheckTerritoryProperties(records.back(), mapX, mapY); !fault.empty())
            throw EStreamError(fault);
    }
    // The counter follows the records, so it is read and compared with their IDs before the first
    // field is built.
    const std::int32_t nextID = stream.ReadInt32();
    std::vector<std::int32_t> ids;
    for (const tTerritoryProperties& record : records)
        ids.push_back(record.ID);
    RequireCounterAbove(nextID, ids, "field ID counter");
    for (const tTerritoryProperties& record : records) {
        auto territory = std::make_unique<TTerritory>();
        // The assignment also overwrites the new field's ID and its Parent, so the pointer is set
        // to the new object in the next step, before any setter runs.
        territory->properties = record;
        territory->properties.Parent = territory.get();
        // The star was made with the ID the new territory drew; the field keeps its saved one.
        if (territory->animatedStar)
            territory->animatedStar->ID = record.ID;
        // The owner is already in the record; setting it again makes the territory create its GUI
        // for that owner.
        territory->properties.SetTerritoryOwner(record.FterritoryOwner);
        territory->RefreshStatusBar();
        Add(std::move(territory));
    }
    // Each field built above drew an ID from the global list's counter, so the saved value is put
    // in place only after the last one.
    ID = nextID;
    return count;
}

// Tells whether a field of the player has this warning; without a list the answer is false. The
// loop does not stop at the first hit, so GetWeatherWarning is called for each of the player's
// fields.
bool PlayerFieldWarned(tAlertListType alertType)
{
    bool warned = false;
    for (std::int32_t i = 0; TerritoryList && i < TerritoryList->Count(); ++i) {
        TTerritory* t = TerritoryList->GetGround(i);
        const tOwnerType owner = t->properties.territoryOwner();
        if ((owner == otOwnRented || owner == otOwnBought) && t->GetWeatherWarning(alertType))
            warned = true;
    }
    return warned;
}

} // namespace quorvane

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/rtl/DateUtils.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"
#include "platform/gfx/GfxTypes.h"

namespace quorvane {

class TGfxArchive;

// Every enum is one byte; raw records store its ordinal.
enum tGameMainAreas : std::uint8_t { gmaInitializing, gmaMainMenu, gmaMission };
enum tVehicleStatus : std::uint8_t { vsStop, vsMoving, vsInGarage, vsLocked, vsBroken, vsWorking };
enum tConfirmType : std::uint8_t { ctUnlock, ctBuy, ctRent, ctSell, ctUse };
enum tObjectType : std::uint8_t { otNone, otTerritory, otBuilding };
enum tLogMessageType : std::uint8_t { lmtInfo, lmtWarning, lmtError };
enum tTempType : std::uint8_t { ttMin, ttMax, ttOpt };
enum tMissionEndType : std::uint8_t { metNone, metSuccess, metBankrupcy, metRestartMission };
enum tQuality : std::uint8_t { qFifthClass, qFourthClass, qThirdClass, qSecondClass, qFirstClass };
enum tOwnerType : std::uint8_t { otNobody, otOwnRented, otOwnBought, otAIRented, otAIBought };
enum tHemisphere : std::uint8_t { hNorth, hSouth };
enum tAlertListType : std::uint8_t {
    altTerrIll,
    altTerrWaterSh,
    altTerrFrost,
    altTerrBurnt,
    altNotUsed,
    altBuildFoodSh,
    altFenceDamaged,
    altFenceLeaky,
    altTerrHarvestable,
    altNotUsed2,
    altAnimalsEscapes,
    altWarning
};
enum tTerritoryButtonState : std::uint8_t {
    tbsNone,
    tbsHibernateForDays,
    tbsHibernateToMonth,
    tbsPlowing,
    tbsFertilizer,
    tbsSowing,
    tbsSown,
    tbsSeedling,
    tbsBloom,
    tbsRipen,
    tbsMature,
    tbsHarvestable,
    tbsOverripe,
    tbsWinter
};
enum tAnimalAnimState : std::uint8_t { asNone, asIdle, asEat };
enum tGarageType : std::uint8_t { gtNone, gtGround, gtAir };
enum tErrorCode : std::uint8_t { ecNone, ecNoFreeSpaceInStorageForProduct, ecNoFreeVehicle, ecOther };
enum tFarmersCenterMainCategory : std::uint8_t {
    mcNone,
    mcRoad,
    mcPlants,
    mcFertilizers,
    mcSpray,
    mcAnimals,
    mcBuildings,
    mcVehicles,
    mcFarmWorkers
};
enum tFarmersCenterSubCategory : std::uint8_t {
    sbAll,
    sbBuildings_Storage,
    sbBuildings_Garage,
    sbBuildings_AnimalRelated,
    sbBuildings_Greenhouse,
    sbBuildings_Production,
    sbSeedsPlantsTrees_Drupes,
    sbSeedsPlantsTrees_Pomes,
    sbSeedsPlantsTrees_Citrus,
    sbSeedsPlantsTrees_Nuts,
    sbSeedsPlantsTrees_Cereals,
    sbSeedsPlantsTrees_Legumes,
    sbSeedsPlantsTrees_Berries,
    sbSeedsPlantsTrees_Vegetables,
    sbSeedsPlantsTrees_RootVegetables,
    sbSeedsPlantsTrees_DrugPlants,
    sbAnimals_Small,
    sbAnimals_Medium,
    sbAnimals_Large,
    sbVehicles_Plough,
    sbVehicles_Fertilizer,
    sbVehicles_PlanterGreen,
    sbVehicles_PlanterTree,
    sbVehicles_Sprayer,
    sbVehicles_HarvesterMechanical,
    sbFertilizerSynthetic,
    sbFertilizerOrganic,
    sbSpraySynthetic,
    sbSprayOrganic,
    sbFarmWorker
};
enum tGrowState : std::uint8_t {
    gs_None,
    gs_HibernateForDaysPre,
    gs_HibernateForDays,
    gs_HibernateToMonth,
    gs_SownPre,
    gs_Sown,
    gs_Seedling,
    gs_Bloom,
    gs_Ripen,
    gs_Mature,
    gs_Harvestable,
    gs_Picked,
    gs_Overripe,
    gs_Winter,
    gs_InWinter
};
enum tHarvestableBy : std::uint8_t { htAll, htMechanic, htManual };
enum tAdvice : std::uint8_t { aLess, aModerately, aMostly };
enum tArrowDir : std::uint8_t { adRight, adDown, adLeft, adUp };
enum tFarmersCenterCommand : std::uint8_t {
    fccNone,
    fccPlough,
    fccFertilize_stage1,
    fccFertilize_stage2,
    fccSow_stage1,
    fccSow_stage2,
    fccSpray1_stage1,
    fccSpray1_stage2,
    fccSpray2_stage1,
    fccSpray2_stage2,
    fccHarvestMechanical,
    fccHarvestManual,
    fccAnimals
};
enum tAchievementType : std::uint8_t {
    actTerritory,
    actPen,
    actBuilding,
    actVehicle,
    actContract,
    actAnimal,
    actPlant,
    actMoney
};

// A map cell: column, row and a direction or auxiliary value. (-1, -1, -1) is no cell.
// Equality looks at X and Y only; in sums and differences D comes from the right operand.
struct tMapCoordinate {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t D = 0;

    static constexpr tMapCoordinate Create(std::int32_t x, std::int32_t y, std::int32_t d)
    {
        return tMapCoordinate{x, y, d};
    }

    friend constexpr bool operator==(const tMapCoordinate& a, const tMapCoordinate& b)
    {
        return a.X == b.X && a.Y == b.Y;
    }
    friend constexpr tMapCoordinate operator+(const tMapCoordinate& a, const tMapCoordinate& b)
    {
        return {a.X + b.X, a.Y + b.Y, b.D};
    }
    friend constexpr tMapCoordinate operator-(const tMapCoordinate& a, const tMapCoordinate& b)
    {
        return {a.X - b.X, a.Y - b.Y, b.D};
    }
};

inline constexpr tMapCoordinate kNoCell{-1, -1, -1};

// One opened archive of the content pack.
struct tMediaFile {
    FixedString MediaFileName; // the archive's file name without folder
    std::unique_ptr<TGfxArchive> MediaFile;

    tMediaFile();
    ~tMediaFile();
    tMediaFile(tMediaFile&&) noexcept;
    tMediaFile& operator=(tMediaFile&&) noexcept;
};

struct tFarmersCenterCommandParams {
    tFarmersCenterMainCategory selected_MainCategory = mcNone;
    tFarmersCenterSubCategory selected_SubCategory = sbAll;
    std::int32_t selected_Quantity = 0;
    tFarmersCenterCommand command = fccNone;

    void Reset();
};

// What a farmer is buying, using or placing.
struct tCommand {
    tFarmersCenterMainCategory itemType = mcNone;
    FixedString itemName;
    tMapCoordinate fromPos;
    std::int32_t selectedTerritoryID = 0;
    std::int32_t selectedBuildingID = 0;
    tMapCoordinate toPos;
    std::string roadImageName;
    tFarmersCenterMainCategory selectedCategory1 = mcNone;
    FixedString selectedItemName1;
    std::int32_t selectedItemCost1 = 0;
    tFarmersCenterMainCategory selectedCategory2 = mcNone;
    FixedString selectedItemName2;
    std::int32_t selectedItemCost2 = 0;
    std::int32_t sumOfCost = 0;

    // Clears the command but keeps selectedBuildingID and sumOfCost; also clears the
    // placement state of the map mouse tools, whichever command it is called on.
    void Reset();
};

// One weather warning; the HUD log's messages share this layout.
struct tWeatherWarningMessage {
    TDate date = 0;
    tLogMessageType logMessageType = lmtInfo;
    FixedString logImgName;
    std::int32_t logImagePattIdx = 0;
    FixedString logMessageStr;
    tObjectType assignedObjectType = otNone;
    std::int32_t assignedObjectID = 0;
};

// The game speeds of tGameState::gameSpeed, which are also the speed buttons' IDs; the pause
// button's ID is kSpeedPause, which is no speed: it turns the clock on or off.
inline constexpr std::uint8_t kSpeedPause = 0;
inline constexpr std::uint8_t kSpeedNormal = 1;
inline constexpr std::uint8_t kSpeedFast = 10;
inline constexpr std::uint8_t kSpeedFastest = 20;

// The running game; the first section of a saved game.
struct tGameState {
    std::int32_t aiMoney = 0;
    std::array<std::uint8_t, 4> reserved1{};
    std::uint8_t aiColour = 0;
    std::uint8_t gameSpeed = 0;
    bool clockRunning = false;
    TDateTime gameDate = 0;
    std::uint8_t difficulty = 0;
    float priceFactor = 0;
    FixedString countryID;
    std::int32_t introTextCounter = 0;
    std::uint8_t playerColour = 0;
    std::int32_t money = 0;
    std::int32_t stars = 0;
    std::int32_t loanAmount = 0;
    std::int32_t loanTotalToRepay = 0;
    std::int32_t loanInstalment = 0;
    std::int32_t loanYears = 0;
    TDateTime loanStartDate = 0;
    std::int32_t loanMonthsPaid = 0;
    double loanInterest = 0;
    bool loanTaken = false;
    bool gameEnded = false;
    bool freePlay = false;
    bool tutorial = false;
    bool forecastWeeklyHigh = false;
    bool forecastMonthlyMedium = false;
    bool forecastMonthlyHigh = false;
    bool weatherWarnings = false;
    bool marketHelper = false;
    std::array<std::uint8_t, 5> reservedFlags{};
    std::array<std::int32_t, 5> reservedValues1{};
    std::array<std::int32_t, 5> reservedValues2{};
    std::array<std::int64_t, 5> reservedPairs{};
    FixedString reservedText;

    // No loan: amount 10000, nothing to repay, one year, and the block from
    // loanStartDate through gameEnded zeroed (so the game is no longer ended either).
    void ResetLoan();
};

// The body of "settings.dat"; the defaults are those of a first start.
struct tGameSettings {
    std::uint8_t soundVolume = 100;
    std::uint8_t musicVolume = 100;
    bool fullScreen = true;
    std::uint8_t reserved3 = 0;
    std::array<std::uint8_t, 50> reserved4{};
    TFixedString<20> languageID;
    bool confirmWindows = true;
    std::uint8_t temperatureUnit = 1; // 1 Celsius, 2 Fahrenheit
    std::uint8_t weightUnit = 3;      // 3 tonne
    std::uint8_t areaUnit = 4;        // 4 hectare
    bool tutorialDone = false;
    std::array<std::uint8_t, 402> reserved80{};
    std::uint8_t reserved482 = 0;
    std::array<std::uint8_t, 20> reserved483{};
    std::int32_t reserved503 = -1;
};

inline constexpr std::int64_t kMapCoordinateSize = 12;
inline constexpr std::int64_t kWeatherWarningMessageSize = 530;
inline constexpr std::int64_t kGameStateSize = 679;
inline constexpr std::int64_t kGameSettingsSize = 507;

// The raw layouts, field by field; a short stream throws EStreamError.
void Transfer(TRecordIO& io, tMapCoordinate& c);
void WriteMapCoordinate(TStream& s, const tMapCoordinate& c);
tMapCoordinate ReadMapCoordinate(TStream& s);
void Transfer(TRecordIO& io, tWeatherWarningMessage& m);
void WriteWeatherWarningMessage(TStream& s, const tWeatherWarningMessage& m);
tWeatherWarningMessage ReadWeatherWarningMessage(TStream& s);
void WriteGameState(TStream& s, const tGameState& g);
tGameState ReadGameState(TStream& s);
void Transfer(TRecordIO& io, tGameState& g);
void Transfer(TRecordIO& io, tGameSettings& g);
void WriteGameSettings(TStream& s, const tGameSettings& g);
tGameSettings ReadGameSettings(TStream& s);

// A game state taken from a file is only used when the values that index tables or
// pick images are in range: difficulty 0..2, game speed 1, 10 or 20, colours 0..3; the game date
// within the game's calendar (1 March 2014 to 31 December 2064); the price factor one of the
// difficulties' 0.8, 1 and 1.2 and the loan's interest factor 0 or 1 to 1.25; and a
// running loan has 1..5 years, fewer months paid than it has months, an amount of 10000..200000,
// no negative total or instalment and a start date on the calendar.
bool IsValidGameState(const tGameState& g);

struct tDifficultyPreset {
    std::int32_t mapSizeX = 0;
    std::int32_t mapSizeY = 0;
    std::int32_t startMoney = 0;
    std::int32_t startStars = 0;
    std::int32_t loanInterestPercent = 0;
};

inline constexpr std::array<tDifficultyPreset, 3> kDifficultyPresetTable = {{
    {250, 250, 30000, 50, 1},
    {250, 250, 20000, 25, 3},
    {250, 250, 15000, 12, 5},
}};

// The shared state of the program.
extern std::int32_t SaveFileVersion;
extern std::string UserDataFolder;
extern bool SavedClockRunning;
extern tCommand PlayerCommand;
extern tCommand AICommand;
extern std::array<tDifficultyPreset, 3> DifficultyPresets;
extern tGameSettings GameSettings;
extern platform::TPoint2i DisplaySize; // x the width, y the height
extern std::int32_t MapScrollX;
extern std::int32_t MapScrollY;
extern std::int32_t MouseX;
extern std::int32_t MouseY;
extern std::int32_t CursorCellX;
extern std::int32_t CursorCellY;
extern tGameState GameState;
extern bool GameExists;
extern bool AutosaveExists;
extern bool GameSaved;
extern std::map<std::int32_t, std::int32_t> CounterDictionary;
extern TFormatSettings FormatHourMinute;
extern TFormatSettings FormatHourMinuteSecond;
extern TFormatSettings FormatDataFile;
extern std::vector<tMediaFile> MediaFiles;
extern bool NightMusicFlag;
extern bool FastForwardMusicFlag;
extern bool TerritoryDragValid;
extern bool AreaFree;
extern bool RoadPreviewValid;
extern bool RoadPlacementOk;
extern bool RoadEndConnected;
extern bool RoadToolActive;
extern bool BuildingPreviewValid;
extern std::uint8_t BuildingPlacementState; // 0 none, 1 placeable, 2 no road next to it, 3 cells not free
extern bool PanelPinned;
extern bool PanelJustOpened;
extern double MapZoom;
extern std::int32_t MainFontIndex;
extern bool MenuFreePlayChoice;
extern bool MenuTutorialChoice;

struct TDefinitionSource;

// One product of the catalogue, read from a "[PRODUCT]" definition record. The chain
// fields (rawMaterialName, processingLostMultiplierSum, cntOfProcessing, price) are set by
// the product chains after every catalogue is read.
struct tProductData {
    int32_t mediaFileID = 0;
    FixedString objectID;
    std::string iconFile;
    int32_t iconPattern = 0;
    std::string productNameShort;
    std::string productName; // name key "[PRODUCT " + short name + "]"
    FixedString description;
    uint8_t storageType = 0; // 0 silo, 1 warehouse, 2 cooled, 3 living animal, 255 none
    uint8_t productType = 0; // 0 fruit, 1 vegetable, 2 drupe, 3 seed, 4 leafy, 5 animal, 6 product, 255 none
    FixedString50 factoryType;
    int32_t averageMarketPrice = 0;
    long double changeRate = 0;
    FixedString rawMaterialName;
    long double processingLostMultiplierSum = 0;
    int32_t cntOfProcessing = 0;
    std::vector<FixedString> produces; // name keys of what it can be made into
    int32_t basePrice = 0;
    int32_t price = 0;
    int32_t starToUnlock = 0;
    bool unlocked = false;
};

// Sorted by translated name; filled once at start-up.
extern std::vector<std::unique_ptr<tProductData>> ProductDataList;

// Reads the record and files it; false when it had no "[NAME]" line and was dropped.
bool ReadProductDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines);
bool ReadProductDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines);

// The index of the first product with the name key, copied into `product`; -1 and an
// empty record when there is none.
int32_t FindProductData(std::string_view productName, tProductData& product);

} // namespace quorvane

/*
 * Defines the program's shared state, the byte layouts of the records kept in files, the checks on
 * a loaded game and the product catalogue. Each stored record has a Transfer function that names
 * its fields in file order, and the Write and Read functions go through WriteRecord and
 * ReadRecord. Reading does not judge the values: IsValidGameState is a separate step, to be called
 * before a loaded state is put to use. Products are read through a key table into a sorted list,
 * as in the other catalogues.
 */
#include "core/UGameVariables.h"

#include "core/DefinitionRecords.h"
#include "core/GfxArchives.h"

#include <cmath>

namespace quorvane {

namespace {

// Starts from the user's locale and replaces just the time separator and the long time format; the
// other settings stay as the user has them.
TFormatSettings WithTimeFormat(const char* longTimeFormat)
{
    TFormatSettings fs = UserLocaleFormatSettings();
    fs.TimeSeparator = ":";
    fs.LongTimeFormat = longTimeFormat;
    return fs;
}

TFormatSettings DataFileFormat()
{
    TFormatSettings fs = UserLocaleFormatSettings();
    fs.DecimalSeparator = ".";
    // With the decimal sign forced to a point, a locale that groups thousands with a point would
    // make numbers ambiguous. A locale using "," for decimals and "." for thousands ends up with
    // the two exchanged.
    if (fs.ThousandSeparator == ".") {
        fs.ThousandSeparator = ",";
    }
    return fs;
}

} // namespace

// These are defaulted here and not in the header because destroying the unique_ptr needs the
// complete TGfxArchive type, which the header only declares.
tMediaFile::tMediaFile() = default;
tMediaFile::~tMediaFile() = default;
tMediaFile::tMediaFile(tMediaFile&&) noexcept = default;
tMediaFile& tMediaFile::operator=(tMediaFile&&) noexcept = default;

void tFarmersCenterCommandParams::Reset()
{
    *this = tFarmersCenterCommandParams{};
}

void tCommand::Reset()
{
    itemType = mcNone;
    selectedCategory1 = mcNone;
    selectedCategory2 = mcNone;
    itemName.Clear();
    selectedItemName1.Clear();
    selectedItemName2.Clear();
    roadImageName.clear();
    // Reset does not restore the member defaults: a new command has territory 0 and cells (0, 0,
    // 0), while a reset one has -1 and kNoCell. Code testing for "nothing selected" has to allow
    // for that difference.
    selectedTerritoryID = -1;
    fromPos = kNoCell;
    toPos = kNoCell;
    selectedItemCost1 = 0;
    selectedItemCost2 = 0;
    // From here on the names are the global variables, not members. Resetting AICommand therefore
    // clears the same placement state as resetting PlayerCommand. RoadToolActive, RoadEndConnected
    // and AreaFree are left alone.
    TerritoryDragValid = false;
    RoadPreviewValid = false;
    RoadPlacementOk = false;
    BuildingPreviewValid = false;
    BuildingPlacementState = 0;
}

void tGameState::ResetLoan()
{
    // The amount and the one-year term are the lowest values that IsValidLoan accepts for a
    // running loan.
    loanAmount = 10000;
    loanTotalToRepay = 0;
    loanInstalment = 0;
    loanYears = 1;
    loanStartDate = 0;
    loanMonthsPaid = 0;
    loanInterest = 0;
    loanTaken = false;
    gameEnded = false;
}

// No offset checks here: a coordinate sits inside larger records at their own offsets.
void Transfer(TRecordIO& io, tMapCoordinate& c)
{
    // Three 4-byte integers in this order make up the 12 bytes of kMapCoordinateSize.
    Transfer(io, c.X);
    Transfer(io, c.Y);
    Transfer(io, c.D);
}

void WriteMapCoordinate(TStream& s, const tMapCoordinate& c)
{
    WriteRecord(s, c);
}

tMapCoordinate ReadMapCoordinate(TStream& s)
{
    return ReadRecord<tMapCoordinate>(s);
}

void Transfer(TRecordIO& io, tWeatherWarningMessage& m)
{
    // The fields are packed without padding, and the offsets follow from their sizes: 8 bytes of
    // date and 1 of type reach 9, the 256-byte image name reaches 265, and the 4-byte index with a
    // second 256-byte text reaches 525. One byte of object type and a 4-byte ID complete 530.
    io.At(0);
    Transfer(io, m.date);
    TransferEnum(io, m.logMessageType);
    io.At(9);
    Transfer(io, m.logImgName);
    io.At(265);
    Transfer(io, m.logImagePattIdx);
    Transfer(io, m.logMessageStr);
    io.At(525);
    TransferEnum(io, m.assignedObjectType);
    Transfer(io, m.assignedObjectID);
    io.At(kWeatherWarningMessageSize);
}

void WriteWeatherWarningMessage(TStream& s, const tWeatherWarningMessage& m)
{
    WriteRecord(s, m);
}

tWeatherWarningMessage ReadWeatherWarningMessage(TStream& s)
{
    return ReadRecord<tWeatherWarningMessage>(s);
}

void Transfer(TRecordIO& io, tGameState& g)
{
    // Only the start and the end are pinned in this layout, so exchanging two fields of equal size
    // would still total 679 bytes while changing the meaning of saved games. Add, remove or
    // reorder nothing here without treating it as a new format.
    io.At(0);
    Transfer(io, g.aiMoney);
    Transfer(io, g.reserved1);
    Transfer(io, g.aiColour);
    Transfer(io, g.gameSpeed);
    TransferFlag(io, g.clockRunning);
    Transfer(io, g.gameDate);
    Transfer(io, g.difficulty);
    Transfer(io, g.priceFactor);
    Transfer(io, g.countryID);
    Transfer(io, g.introTextCounter);
    Transfer(io, g.playerColour);
    Transfer(io, g.money);
    Transfer(io, g.stars);
    Transfer(io, g.loanAmount);
    Transfer(io, g.loanTotalToRepay);
    Transfer(io, g.loanInstalment);
    Transfer(io, g.loanYears);
    Transfer(io, g.loanStartDate);
    Transfer(io, g.loanMonthsPaid);
    Transfer(io, g.loanInterest);
    // The order of this list is the order of the bytes in the file, one per flag, at offsets 329
    // to 337.
    for (bool* flag : {&g.loanTaken, &g.gameEnded, &g.freePlay, &g.tutorial, &g.forecastWeeklyHigh,
                       &g.forecastMonthlyMedium, &g.forecastMonthlyHigh, &g.weatherWarnings, &g.marketHelper}) {
        TransferFlag(io, *flag);
    }
    // The reserved fields are carried through so that their bytes survive loading and saving and
    // the total size stays right.
    Transfer(io, g.reservedFlags);
    Transfer(io, g.reservedValues1);
    Transfer(io, g.reservedValues2);
    Transfer(io, g.reservedPairs);
    Transfer(io, g.reservedText);
    io.At(kGameStateSize);
}

void WriteGameState(TStream& s, const tGameState& g)
{
    WriteRecord(s, g);
}

tGameState ReadGameState(TStream& s)
{
    return ReadRecord<tGameState>(s);
}

void Transfer(TRecordIO& io, tGameSettings& g)
{
    io.At(0);
    Transfer(io, g.soundVolume);
    Transfer(io, g.musicVolume);
    Transfer(io, g.fullScreen);
    Transfer(io, g.reserved3);
    Transfer(io, g.reserved4);
    // Four single bytes and the 50 reserved ones lead to 54. The language text fills 21 bytes, one
    // more than its 20 characters, which gives the next offset, 75.
    io.At(54);
    Transfer(io, g.languageID);
    io.At(75);
    Transfer(io, g.confirmWindows);
    Transfer(io, g.temperatureUnit);
    Transfer(io, g.weightUnit);
    Transfer(io, g.areaUnit);
    Transfer(io, g.tutorialDone);
    io.At(80);
    Transfer(io, g.reserved80);
    io.At(482);
    Transfer(io, g.reserved482);
    Transfer(io, g.reserved483);
    io.At(503);
    Transfer(io, g.reserved503);
    io.At(kGameSettingsSize);
}

void WriteGameSettings(TStream& s, const tGameSettings& g)
{
    WriteRecord(s, g);
}

tGameSettings ReadGameSettings(TStream& s)
{
    return ReadRecord<tGameSettings>(s);
}

namespace {

// A running loan the bank window and the instalments can work with: its terms within the
// bank's limits, an instalment still to come and a start on the calendar.
bool IsValidLoan(const tGameState& g)
{
    // Without a running loan the other loan fields are not looked at, so leftover values there do
    // not reject a game.
    if (!g.loanTaken)
        return true;
    // 1 January 1 and 31 December 9999, the days the calendar can name.
    constexpr TDateTime kFirstDay = -693593;
    constexpr TDateTime kLastDay = 2958465;
    // The years are checked first because the next line multiplies them by 12 only if this holds,
    // which keeps a wild value from overflowing. A loan of 2 years allows 0 to 23 months paid; at
    // 24 no instalment would be left.
    const bool yearsOk = g.loanYears >= 1 && g.loanYears <= 5;
    return yearsOk && g.loanMonthsPaid >= 0 && g.loanMonthsPaid < g.loanYears * 12 && g.loanAmount >= 10000 &&
           g.loanAmount <= 200000 && g.loanTotalToRepay >= 0 && g.loanInstalment >= 0 &&
           std::isfinite(g.loanStartDate) && g.loanStartDate >= kFirstDay && g.loanStartDate < kLastDay + 1;
}

// A date the game's calendar holds: from its first morning to the last day of its weather. The
// clock and the calendar questions cannot work from any other (NaN never ends a day).
bool IsGameCalendarDate(TDateTime date)
{
    // Both limits are computed on the first call and then kept. The upper one is the morning after
    // the last day and is excluded, so any time of day on 31 December 2064 still passes.
    static const TDateTime kFirstDay = EncodeDate(2014, 3, 1);
    static const TDateTime kAfterLastDay = EncodeDate(2065, 1, 1);
    return std::isfinite(date) && date >= kFirstDay && date < kAfterLastDay;
}

// The factors a game can make: the difficulty's price factor, and the loan's interest factor,
// 0 before any loan, 1 after a repayment, else that of a loan the bank offers (at most 24 % on a
// loan of one year at the hardest difficulty).
bool IsValidFactors(const tGameState& g)
{
    // Exact comparison works because the factor is stored as a float and tested against float
    // literals. Against the double 0.8 a valid file would fail.
    const bool priceOk = g.priceFactor == 0.8f || g.priceFactor == 1.0f || g.priceFactor == 1.2f;
    // A NaN fails each of these comparisons and is therefore rejected without a check of its own.
    const bool interestOk = g.loanInterest == 0 || (g.loanInterest >= 1.0 && g.loanInterest <= 1.25);
    return priceOk && interestOk;
}

} // namespace

bool IsValidGameState(const tGameState& g)
{
    const bool speedOk = g.gameSpeed == kSpeedNormal || g.gameSpeed == kSpeedFast || g.gameSpeed == kSpeedFastest;
    // Difficulty and colours are unsigned bytes, so an upper limit alone is enough; a negative
    // value cannot occur.
    return g.difficulty <= 2 && speedOk && g.aiColour <= 3 && g.playerColour <= 3 && IsGameCalendarDate(g.gameDate) &&
           IsValidFactors(g) && IsValidLoan(g);
}

std::int32_t SaveFileVersion = 3;
std::string UserDataFolder;
bool SavedClockRunning = false;
tCommand PlayerCommand;
tCommand AICommand;
// A changeable copy of the constant table, so edits to the presets leave kDifficultyPresetTable as
// it is.
std::array<tDifficultyPreset, 3> DifficultyPresets = kDifficultyPresetTable;
tGameSettings GameSettings;
platform::TPoint2i DisplaySize;
std::int32_t MapScrollX = 0;
std::int32_t MapScrollY = 0;
std::int32_t MouseX = 0;
std::int32_t MouseY = 0;
// The cell starts at -1, -1, the same X and Y as kNoCell, so no real cell counts as pointed at
// before the first update.
std::int32_t CursorCellX = -1;
std::int32_t CursorCellY = -1;
tGameState GameState;
bool GameExists = false;
bool AutosaveExists = false;
bool GameSaved = false;
std::map<std::int32_t, std::int32_t> CounterDictionary;
// The three formats are built during static initialisation from the locale in force at that
// moment. Initialisers in other source files must not rely on them, since the order between files
// is not fixed.
TFormatSettings FormatHourMinute = WithTimeFormat("h:nn");
TFormatSettings FormatHourMinuteSecond = WithTimeFormat("h:nn:ss");
TFormatSettings FormatDataFile = DataFileFormat();
std::vector<tMediaFile> MediaFiles;
bool NightMusicFlag = false;
bool FastForwardMusicFlag = false;
bool TerritoryDragValid = false;
bool AreaFree = false;
bool RoadPreviewValid = false;
bool RoadPlacementOk = false;
bool RoadEndConnected = false;
bool RoadToolActive = false;
bool BuildingPreviewValid = false;
std::uint8_t BuildingPlacementState = 0;
bool PanelPinned = false;
bool PanelJustOpened = false;
double MapZoom = 1.0;
std::int32_t MainFontIndex = -1;
bool MenuFreePlayChoice = false;
bool MenuTutorialChoice = false;

// Entries are held by pointer, so a product keeps its address while later inserts move the list's
// elements.
std::vector<std::unique_ptr<tProductData>> ProductDataList;

namespace {

using Pr = tProductData;

// The numbers are those listed at tProductData::storageType and productType. The key table below
// passes 255 as the fallback, so an unknown word stays distinct from 0, which is a real type in
// both tables.
constexpr TWordValue<uint8_t> kStorageTypes[] = {{"SILO", 0}, {"WAREHOUSE", 1}, {"COOLED", 2}, {"LIVING ANIMAL", 3}};
constexpr TWordValue<uint8_t> kProductTypes[] = {{"FRUIT", 0}, {"VEGETABLE", 1}, {"DRUPE", 2},  {"SEED", 3},
                                                 {"LEAFY", 4}, {"ANIMAL", 5},    {"PRODUCT", 6}};

// A repeated "[CAN PRODUCE]" line appends to the list instead of replacing the earlier value:
// FLOUR and BRAN on two lines give "[PRODUCT FLOUR]" and "[PRODUCT BRAN]". These must equal the
// keys made by the "[NAME]" setter, or BuildProductChains will not find them. "[QUANTITY
// PRODUCED]" fills changeRate, the factor multiplied along those chains.
const TDefinitionKey<Pr> kProductKeys[] = {
    {"[NAME]", false,
     [](Pr& r, std::string_view, std::string_view v) {
         r.productNameShort = std::string(v);
         r.productName = "[PRODUCT " + r.productNameShort + "]";
     }},
    {"[DESCRIPTION]", false, FixedField<Pr, &Pr::description>},
    {"[ICON FILE]", false, TextField<Pr, &Pr::iconFile>},
    {"[ICON PATTERN]", false, IntField<Pr, &Pr::iconPattern>},
    {"[STORAGE TYPE]", false,
     [](Pr& r, std::string_view, std::string_view v) { r.storageType = WordValue(v, kStorageTypes, uint8_t(255)); }},
    {"[PRODUCT TYPE]", false,
     [](Pr& r, std::string_view, std::string_view v) { r.productType = WordValue(v, kProductTypes, uint8_t(255)); }},
    {"[FACTORY TYPE]", false, Fixed50Field<Pr, &Pr::factoryType>},
    {"[CAN PRODUCE]", false,
     [](Pr& r, std::string_view, std::string_view v) { r.produces.emplace_back("[PRODUCT " + std::string(v) + "]"); }},
    // A product is unlocked by the mere presence of the line.
    {"[UNLOCKED]", false, [](Pr& r, std::string_view, std::string_view) { r.unlocked = true; }},
    {"[STAR TO UNLOCK]", false, IntField<Pr, &Pr::starToUnlock>},
    {"[AVERAGE MARKET PRICE]", false, IntField<Pr, &Pr::averageMarketPrice>},
    {"[QUANTITY PRODUCED]", false, DecimalField<Pr, &Pr::changeRate>},
    {"[BASE PRICE]", false, IntField<Pr, &Pr::basePrice>},
};

// Insert and lookup both use this function, so they compare the bracketed key and not the short
// name; a search for a bare short name finds nothing.
std::string_view ProductNameOf(const Pr& p)
{
    return p.productName;
}

} // namespace

bool ReadProductDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines)
{
    auto record = ReadDefinitionRecord(source, lines, kProductKeys);
    if (!record)
        return false;
    // Filing only adds the product. Its chain fields keep their defaults until BuildProductChains
    // runs.
    InsertSorted(ProductDataList, std::move(record), ProductNameOf);
    return true;
}

bool ReadProductDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)
{
    return ReadProductDefinition(DefinitionSourceOf(archiveIndex, recordIndex), lines);
}

int32_t FindProductData(std::string_view productName, tProductData& product)
{
    // The caller receives a copy, so changing it does not alter the catalogue, and a copy made
    // before the chains are built lacks their values.
    return FindByName(ProductDataList, productName, product, ProductNameOf);
}

} // namespace quorvane

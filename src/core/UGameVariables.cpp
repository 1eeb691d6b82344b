#include "core/UGameVariables.h"

#include "core/DefinitionRecords.h"
#include "core/GfxArchives.h"

namespace quorvane {

namespace {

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
    if (fs.ThousandSeparator == ".") {
        fs.ThousandSeparator = ",";
    }
    return fs;
}

template <std::size_t N>
void WriteBytes(TStream& s, const std::array<std::uint8_t, N>& bytes)
{
    s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(N));
}

template <std::size_t N>
void ReadBytes(TStream& s, std::array<std::uint8_t, N>& bytes)
{
    s.ReadBuffer(bytes.data(), static_cast<std::int64_t>(N));
}

}  // namespace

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
    selectedTerritoryID = -1;
    fromPos = kNoCell;
    toPos = kNoCell;
    selectedItemCost1 = 0;
    selectedItemCost2 = 0;
    TerritoryDragValid = false;
    RoadPreviewValid = false;
    RoadPlacementOk = false;
    BuildingPreviewValid = false;
    BuildingPlacementState = 0;
}

void tGameState::ResetLoan()
{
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

void WriteMapCoordinate(TStream& s, const tMapCoordinate& c)
{
    s.WriteInt32(c.X);
    s.WriteInt32(c.Y);
    s.WriteInt32(c.D);
}

tMapCoordinate ReadMapCoordinate(TStream& s)
{
    tMapCoordinate c;
    c.X = s.ReadInt32();
    c.Y = s.ReadInt32();
    c.D = s.ReadInt32();
    return c;
}

void WriteWeatherWarningMessage(TStream& s, const tWeatherWarningMessage& m)
{
    s.WriteDouble(m.date);
    s.WriteUInt8(m.logMessageType);
    s.WriteFixedString(m.logImgName);
    s.WriteInt32(m.logImagePattIdx);
    s.WriteFixedString(m.logMessageStr);
    s.WriteUInt8(m.assignedObjectType);
    s.WriteInt32(m.assignedObjectID);
}

tWeatherWarningMessage ReadWeatherWarningMessage(TStream& s)
{
    tWeatherWarningMessage m;
    m.date = s.ReadDouble();
    m.logMessageType = static_cast<tLogMessageType>(s.ReadUInt8());
    m.logImgName = s.ReadFixedString();
    m.logImagePattIdx = s.ReadInt32();
    m.logMessageStr = s.ReadFixedString();
    m.assignedObjectType = static_cast<tObjectType>(s.ReadUInt8());
    m.assignedObjectID = s.ReadInt32();
    return m;
}

void Transfer(TRecordIO& io, tGameState& g)
{
    io.At(0);
    Transfer(io, g.aiMoney);
    Transfer(io, g.reserved1);
    Transfer(io, g.aiColour);
    Transfer(io, g.gameSpeed);
    Transfer(io, g.clockRunning);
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
    for (bool* flag : {&g.loanTaken, &g.gameEnded, &g.freePlay, &g.tutorial, &g.forecastWeeklyHigh,
                       &g.forecastMonthlyMedium, &g.forecastMonthlyHigh, &g.weatherWarnings, &g.marketHelper}) {
        Transfer(io, *flag);
    }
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

void WriteGameSettings(TStream& s, const tGameSettings& g)
{
    s.WriteUInt8(g.soundVolume);
    s.WriteUInt8(g.musicVolume);
    s.WriteBool(g.fullScreen);
    s.WriteUInt8(g.reserved3);
    WriteBytes(s, g.reserved4);
    s.WriteShortString(g.languageID);
    s.WriteBool(g.confirmWindows);
    s.WriteUInt8(g.temperatureUnit);
    s.WriteUInt8(g.weightUnit);
    s.WriteUInt8(g.areaUnit);
    s.WriteBool(g.tutorialDone);
    WriteBytes(s, g.reserved80);
    s.WriteUInt8(g.reserved482);
    WriteBytes(s, g.reserved483);
    s.WriteInt32(g.reserved503);
}

tGameSettings ReadGameSettings(TStream& s)
{
    tGameSettings g;
    g.soundVolume = s.ReadUInt8();
    g.musicVolume = s.ReadUInt8();
    g.fullScreen = s.ReadBool();
    g.reserved3 = s.ReadUInt8();
    ReadBytes(s, g.reserved4);
    g.languageID = s.ReadShortString<20>();
    g.confirmWindows = s.ReadBool();
    g.temperatureUnit = s.ReadUInt8();
    g.weightUnit = s.ReadUInt8();
    g.areaUnit = s.ReadUInt8();
    g.tutorialDone = s.ReadBool();
    ReadBytes(s, g.reserved80);
    g.reserved482 = s.ReadUInt8();
    ReadBytes(s, g.reserved483);
    g.reserved503 = s.ReadInt32();
    return g;
}

bool IsValidGameState(const tGameState& g)
{
    const bool speedOk = g.gameSpeed == 1 || g.gameSpeed == 10 || g.gameSpeed == 20;
    return g.difficulty <= 2 && speedOk && g.aiColour <= 3 && g.playerColour <= 3;
}

std::int32_t SaveFileVersion = 3;
std::string UserDataFolder;
bool SavedClockRunning = false;
tCommand PlayerCommand;
tCommand AICommand;
std::array<tDifficultyPreset, 3> DifficultyPresets = kDifficultyPresetTable;
tGameSettings GameSettings;
platform::TPoint2i DisplaySize;
std::int32_t MapScrollX = 0;
std::int32_t MapScrollY = 0;
std::int32_t MouseX = 0;
std::int32_t MouseY = 0;
std::int32_t CursorCellX = -1;
std::int32_t CursorCellY = -1;
tGameState GameState;
bool GameExists = false;
bool AutosaveExists = false;
bool GameSaved = false;
std::map<std::int32_t, std::int32_t> CounterDictionary;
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

std::vector<std::unique_ptr<tProductData>> ProductDataList;

namespace {

using Pr = tProductData;

constexpr TWordValue<uint8_t> kStorageTypes[] = {{"SILO", 0}, {"WAREHOUSE", 1}, {"COOLED", 2}, {"LIVING ANIMAL", 3}};
constexpr TWordValue<uint8_t> kProductTypes[] = {{"FRUIT", 0}, {"VEGETABLE", 1}, {"DRUPE", 2}, {"SEED", 3},
                                                 {"LEAFY", 4}, {"ANIMAL", 5},    {"PRODUCT", 6}};

const TDefinitionKey<Pr> kProductKeys[] = {
    {"[NAME]", false, [](Pr& r, std::string_view, std::string_view v) {
         r.productNameShort = std::string(v);
         r.productName = "[PRODUCT " + r.productNameShort + "]";
     }},
    {"[DESCRIPTION]", false, FixedField<Pr, &Pr::description>},
    {"[ICON FILE]", false, TextField<Pr, &Pr::iconFile>},
    {"[ICON PATTERN]", false, IntField<Pr, &Pr::iconPattern>},
    {"[STORAGE TYPE]", false, [](Pr& r, std::string_view, std::string_view v) { r.storageType = WordValue(v, kStorageTypes, uint8_t(255)); }},
    {"[PRODUCT TYPE]", false, [](Pr& r, std::string_view, std::string_view v) { r.productType = WordValue(v, kProductTypes, uint8_t(255)); }},
    {"[FACTORY TYPE]", false, Fixed50Field<Pr, &Pr::factoryType>},
    {"[CAN PRODUCE]", false, [](Pr& r, std::string_view, std::string_view v) { r.produces.emplace_back("[PRODUCT " + std::string(v) + "]"); }},
    // A product is unlocked by the mere presence of the line.
    {"[UNLOCKED]", false, [](Pr& r, std::string_view, std::string_view) { r.unlocked = true; }},
    {"[STAR TO UNLOCK]", false, IntField<Pr, &Pr::starToUnlock>},
    {"[AVERAGE MARKET PRICE]", false, IntField<Pr, &Pr::averageMarketPrice>},
    {"[QUANTITY PRODUCED]", false, DecimalField<Pr, &Pr::changeRate>},
    {"[BASE PRICE]", false, IntField<Pr, &Pr::basePrice>},
};

std::string_view ProductNameOf(const Pr& p) { return p.productName; }

} // namespace

bool ReadProductDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines)
{
    auto record = ReadDefinitionRecord(source, lines, kProductKeys);
    if (!record)
        return false;
    InsertSorted(ProductDataList, std::move(record), ProductNameOf);
    return true;
}

bool ReadProductDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)
{
    return ReadProductDefinition(DefinitionSourceOf(archiveIndex, recordIndex), lines);
}

int32_t FindProductData(std::string_view productName, tProductData& product)
{
    return FindByName(ProductDataList, productName, product, ProductNameOf);
}

}  // namespace quorvane

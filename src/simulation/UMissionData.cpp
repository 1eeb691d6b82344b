/*
 * Keeps the running state of a mission: map grids, weather days, season, the two drawn layers, the
 * open windows and the paid forecasts. The weather list counts from the current game day, so the
 * daily step drops its front entry while forecasts and plant advice index ahead into it. Windows
 * are tracked in MissionWindows, where a null slot means closed and a filled one makes OpenWindow
 * refuse. A season change hands new images to the ground cells and sets forceRefresh, which
 * RenderLevel needs before it draws the ground layer again. Loading reads the whole stream into
 * locals first, then clears the mission and fills it in a fixed order.
 */
#include "simulation/UMissionData.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UPlant.h"
#include "core/USoundMusic.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/ParallelSlices.h"
#include "core/rtl/Random.h"
#include "gui/UGUI.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeHint.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxDevice.h"
#include "simulation/GameView.h"
#include "simulation/UBuildings.h"
#include "simulation/UEffects.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UGround.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMap.h"
#include "simulation/UPlant.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvane {

// The offsets spell out the saved layout: climate in bytes 0 to 360, the season in byte 361, a
// four-byte pointer slot from 362, the starting point from 366 and the map size from 378. A field
// added or resized here shifts everything behind it and breaks existing saves.
void Transfer(TRecordIO& io, tMissionDataProperties& p)
{
    io.At(0);
    Transfer(io, p.climateProperties);
    io.At(361);
    Transfer(io, p.actualSeason);
    io.At(362);
    io.Pointer();
    io.At(366);
    Transfer(io, p.startingMapPoint.X);
    Transfer(io, p.startingMapPoint.Y);
    Transfer(io, p.startingMapPoint.D);
    io.At(378);
    Transfer(io, p.MapSizeX);
    Transfer(io, p.MapSizeY);
    io.At(kMissionDataPropertiesSize);
}

TMissionData::TMissionData(int32_t AMapSizeX, int32_t AMapSizeY, platform::TGfxDevice* Device)
    : GameTargetsOfLevel(std::make_unique<platform::TGfxRenderTargets>(Device))
{
    // Going through SetMapSize gives the grids their size from the start; the effect clean-up it
    // ends with copes with a missing effect list.
    SetMapSize(AMapSizeX, AMapSizeY);
}

TMissionData::~TMissionData() = default;

void TMissionData::SetGameMainArea(tGameMainAreas Value)
{
    // Stored before the sounds and the view are told, so whatever they call already sees the new
    // area. Areas other than the main menu and the mission change this value alone: sounds keep
    // their state and the view hears nothing.
    FGameMainArea = Value;
    for (TVehicleList* list : {VehicleList.get(), VehicleListAI.get()}) {
        if (list && Value == gmaMainMenu)
            list->PauseSounds();
        else if (list && Value == gmaMission)
            list->ResumeSound();
    }
    if (Value == gmaMainMenu || Value == gmaMission)
        GameView().MainAreaChanged(Value);
}

void TMissionData::Clear()
{
    // A size of zero empties both grids and the effect list. The climate properties, scroll and
    // zoom keep their values, so FromStream has to set them after this call.
    SetMapSize(0, 0);
    dailyClimate.clear();
    if (VehicleList) {
        VehicleList->properties.garageCapacityForLand = 0;
        VehicleList->properties.garageCapacityForAir = 0;
    }
    missionEndType = metNone;
}

void TMissionData::SetMapSize(int32_t X, int32_t Y)
{
    MapSizeX = X;
    MapSizeY = Y;
    // Only the grids treat a negative size as zero; MapSizeX and MapSizeY keep the number as
    // given.
    const auto columns = static_cast<size_t>(std::max(X, 0));
    const auto rows = static_cast<size_t>(std::max(Y, 0));
    // Both grids start afresh even when the size is unchanged, so ground pointers and passability
    // must be entered again after each call. GroundMap is indexed by column and then row, while
    // PassableMap is flat: 3 by 2 gives three columns of two null pointers and six zeros.
    GroundMap.assign(columns, std::vector<TGround*>(rows, nullptr));
    PassableMap.assign(columns * rows, 0);
    SetPlantGridSize(X, Y);
    DeadAllSpriteEngine();
}

void TMissionData::DeadAllSpriteEngine()
{
    if (!EffectList)
        return;
    // Dead only marks: the effects stay in their engine until its next Dead pass.
    for (TEffect* effect : EffectList->Items())
        effect->Dead();
    // Emptied only after the loop, which needs the entries to mark each effect.
    EffectList->Clear();
}

bool TMissionData::IsPassable(const tMapCoordinate& cell, uint8_t direction) const
{
    // Keeps the index inside the four directions. The answer comes from the ground cell itself,
    // not from PassableMap, and a place without a ground cell cannot be passed.
    if (direction > 3)
        return false;
    const TGround* ground = GroundAt(cell.X, cell.Y);
    return ground && ground->properties.passable[direction];
}

void TMissionData::RenderLevel()
{
    TSpriteEngine* ground = SpriteEngineOfLevel[0].get();
    TSpriteEngine* objects = SpriteEngineOfLevel[1].get();
    platform::TGfxRenderTargetTexture* groundTarget = GameTargetsOfLevel->GetTexture(0);
    platform::TGfxRenderTargetTexture* objectTarget = GameTargetsOfLevel->GetTexture(1);
    // Runs on every call, refresh or not, because sprites marked dead stay in their engine until
    // this pass.
    if (ground)
        ground->Dead();
    // The ground layer is costly and changes rarely, so its texture is kept between calls and
    // drawn again on request only. The objects below are drawn on every call.
    if (forceRefresh && ground && groundTarget && groundTarget->Device()) {
        platform::TGfxCanvas* canvas = ground->Canvas();
        groundTarget->Device()->RenderTo(0, true, groundTarget, [ground, canvas] {
            if (canvas)
                canvas->FillRect(0.0f, 0.0f, static_cast<float>(DisplaySize.x), static_cast<float>(DisplaySize.y),
                                 0xFF000000, platform::beNormal);
            ground->Draw();
        });
        // Cleared only after the drawing, so a request made while the engine, texture or device is
        // missing stays open for a later call.
        forceRefresh = false;
    }
    if (objects)
        objects->Dead();
    if (objectTarget && objectTarget->Device()) {
        objectTarget->Device()->RenderTo(0, true, objectTarget, [objects] {
            if (objects && objects->Count() > 0)
                objects->Draw();
        });
    }
}

namespace {

std::string Tr(std::string_view key)
{
    return TranslatedName(key);
}

void AddToRoot(tMissionWindow kind, TGUIObject* window)
{
    // Only records the window in the table. A null window leaves the slot closed, so the same kind
    // can be opened again later.
    MissionWindows[kind] = window;
}

} // namespace

// Null when GameCountryID lies outside the climate array. Callers must then fall back on the
// climate in properties, as the season and plant methods here do. The pointer leads into the array
// itself and is not owned by the caller.
const tClimateData* TMissionData::Country() const
{
    if (GameCountryID < 0 || static_cast<std::size_t>(GameCountryID) >= ClimateDataArray.size())
        return nullptr;
    return &ClimateDataArray[static_cast<std::size_t>(GameCountryID)];
}

std::int32_t TMissionData::GetRealMonth(std::int32_t monthValue) const
{
    return RealMonthIn(properties.climateProperties.hemisphere, monthValue);
}

std::int32_t TMissionData::GetDaysBetweenDateAndStartOfMonth(TDateTime srcDate, std::int32_t paramMonth) const
{
    const std::int32_t m = std::clamp(GetRealMonth(paramMonth), 1, 12);
    int year = 0, month = 0, day = 0;
    DecodeDate(srcDate, year, month, day);
    // A month earlier in the year than the date means next year's. From 15 March, real month 5
    // gives 1 May of the same year, 47 days apart, while real month 2 gives 1 February of the next
    // year.
    const int firstYear = m >= month ? year : year + 1;
    return static_cast<std::int32_t>(DaysBetween(EncodeDate(firstYear, m, 1), DateOf(srcDate)));
}

std::int32_t TMissionData::GetDaysBetweenTodayAndStartOfMonth(std::int32_t paramMonth) const
{
    // A month that is already running counts as reached, whatever the day; the general method
    // would measure to its first day, which may have passed.
    if (MonthOf(GameState.gameDate) == GetRealMonth(paramMonth))
        return 0;
    return GetDaysBetweenDateAndStartOfMonth(GameState.gameDate, paramMonth);
}

// Adds the full lengths of the months marked season 3, from the current month to December, the
// current one counted from its first day. With season 3 in June, July and August, a date in
// September finds none and takes next year's 30 + 31 + 31 = 92 days.
std::int32_t TMissionData::GetNumberOfDaysToSeason() const
{
    const tClimateData* country = Country();
    const auto& seasons =
        country ? country->climateProperties.seasonsInMonths : properties.climateProperties.seasonsInMonths;
    int year = 0, month = 0, day = 0;
    DecodeDate(GameState.gameDate, year, month, day);
    std::int32_t days = 0;
    for (int m = month; m <= 12; ++m)
        if (seasons[static_cast<std::size_t>(m - 1)] == 3)
            days += DaysInMonth(year, m);
    // Reached only when the rest of this year has no such month. The lengths come from year + 1,
    // which matters for February in a leap year.
    if (days == 0 && month > 1)
        for (int m = 1; m < month; ++m)
            if (seasons[static_cast<std::size_t>(m - 1)] == 3)
                days += DaysInMonth(year + 1, m);
    return days;
}

namespace {

// A ground cell that takes the season's picture: its pattern drawn by chance, the base image it
// takes (0 open ground, 1 a field), its place in the ground list, and whether its depth changes.
struct tSeasonCell {
    TGround* cell;
    int32_t pattern;
    std::uint8_t base;
    std::size_t index;
    bool moves;
};

// The cells that take a base image, in list order (a building's or a road's keep theirs); each
// draws its pattern. together stays true while every cell is on the ground's engine.
std::vector<tSeasonCell> SeasonCells(const std::array<tBaseImage, 2>& bases, const TSpriteEngine* groundEngine,
                                     bool depthByPlace, bool& together)
{
    std::vector<tSeasonCell> changes;
    const TMapElementItems& items = GroundList->Items();
    changes.reserve(items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto& cell = *static_cast<TGround*>(items[index]);
        if (cell.properties.assignedToBuilding != -1 || cell.properties.assignedToRoad != roNone)
            continue;
        const std::uint8_t base = cell.properties.assignedToTerritory == -1 ? 0 : 1;
        const TGfxImage* image = bases[base].image;
        if (!image)
            continue;
        // Drawn in this single pass, not in the slices later, so the random numbers fall to the
        // cells in list order however the slices run. Skipped cells draw nothing, so a change to
        // the tests above shifts the pattern of each cell after them.
        const int32_t pattern = Random(image->PatternCount());
        together = together && cell.Engine() == groundEngine;
        // When depth does not follow from place alone, the flag starts as true and
        // ChangeGroundToSeason sets it again once the cell has its image.
        changes.push_back({&cell, pattern, base, index, !depthByPlace || cell.DepthOnMapAt(100) != cell.Z()});
    }
    return changes;
}

// The cells that change depth go to their new places in one sort of the ground's draw list, in
// list order, as the list's order depends on the order of the moves; waiting, they take their
// images here too.
void MoveSeasonCells(const std::vector<tSeasonCell>& changes, const std::array<tBaseImage, 2>& bases,
                     TSpriteEngine* groundEngine, bool waiting)
{
    // Leaves before the draw list update is opened, so a change that moves no cell costs no sort.
    if (std::none_of(changes.begin(), changes.end(), [](const tSeasonCell& c) { return c.moves; }))
        return;
    if (groundEngine)
        groundEngine->BeginDrawListUpdate();
    for (const tSeasonCell& change : changes) {
        if (!change.moves)
            continue;
        // The image has to be in place before the cell is set to its new depth. Without waiting,
        // the slices have already given it.
        if (waiting)
            change.cell->TakeBaseImage(bases[change.base], change.pattern);
        change.cell->SetOffsetXYandZ(false);
    }
    if (groundEngine)
        groundEngine->EndDrawListUpdate();
}

// The season's ground images for every cell that shows open ground or a field. The cells that
// keep their depth take their images in slices at once: with the save that follows in the same
// tick when there is one, as it writes each cell, else here.
void ChangeGroundToSeason(const tClimateData& country, std::uint8_t season, TSpriteEngine* groundEngine,
                          bool groundWithNextSave)
{
    // The two images are found once; each cell still draws its own pattern, in list order.
    std::array<tBaseImage, 2> bases;
    bases[0].image = FindClimateImage(country.groundBaseImage[season], bases[0].name);
    bases[1].image = FindClimateImage(country.groundForPlants[season], bases[1].name);
    for (tBaseImage& base : bases)
        base.saved = FixedString50(base.name);
    // A cell that would look its image up again (another engine's images, a name a fixed
    // string changes) shares the images' look-up with the others: then one slice does all.
    const auto takenAsFound = [](const std::string& name) {
        return name.size() <= FixedString::kMaxLength && IsAscii(name);
    };
    bool together = groundEngine && groundEngine->Images() == GameImages.get() && takenAsFound(bases[0].name) &&
                    takenAsFound(bases[1].name);
    // On the ground's own engine a cell's depth follows from its place alone.
    const bool depthByPlace = together && groundEngine->Tag() == 0;
    std::vector<tSeasonCell> changes = SeasonCells(bases, groundEngine, depthByPlace, together);
    // Putting the images off needs all three: a save that will pick them up, images that need no
    // look-up per cell, and depths known without the new image.
    const bool waiting = groundWithNextSave && together && depthByPlace;
    if (waiting) {
        // Cells that change depth cannot wait, since the draw list must be right before the next
        // drawing; only the others are handed over below.
        MoveSeasonCells(changes, bases, groundEngine, true);
        // One entry per cell of the ground list, at that cell's index, so skipped and moved cells
        // keep an untouched entry. The base is stored plus one: open ground is 1 and a field is 2,
        // which keeps 0 apart from both.
        std::vector<TGroundList::tWaitingBaseImage> cells(GroundList->Items().size());
        for (const tSeasonCell& change : changes)
            if (!change.moves)
                cells[change.index] = {change.pattern, static_cast<std::uint8_t>(change.base + 1)};
        GroundList->WaitBaseImages(std::move(bases), std::move(cells));
        return;
    }
    // Unless every cell can use the images as found, the slice size exceeds the number of cells.
    // That keeps the work in one slice, because the image look-up is shared.
    ParallelSlices(changes.size(), together ? 4096 : changes.size() + 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            tSeasonCell& change = changes[i];
            change.cell->TakeBaseImage(bases[change.base], change.pattern);
            // Tested after the image is taken, as the depth may depend on it. Each slice writes
            // only its own entries; cells that move are left for MoveSeasonCells, because they
            // reorder the shared draw list.
            change.moves = change.cell->DepthOnMap() != change.cell->Z();
            if (!change.moves)
                change.cell->SetOffsetXYandZ(false);
        }
    });
    MoveSeasonCells(changes, bases, groundEngine, false);
}

} // namespace

void TMissionData::SetSeason(std::int32_t month, bool changeGround, bool groundWithNextSave)
{
    const tClimateData* country = Country();
    const auto& seasons =
        country ? country->climateProperties.seasonsInMonths : properties.climateProperties.seasonsInMonths;
    // The clamp keeps the index inside the twelve months: month 0 reads January and month 13 reads
    // December.
    const std::uint8_t season = seasons[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)];
    // An unchanged season ends here, with no new patterns drawn and no redraw of the ground.
    if (season == properties.actualSeason)
        return;
    properties.actualSeason = season;
    GameView().SeasonChanged(season);
    // The test for season 3 or less guards the image arrays of the country, which are indexed by
    // season. Without a country the season still changes, but the cells keep their pictures.
    if (changeGround && country && season <= 3 && GroundList)
        ChangeGroundToSeason(*country, season, SpriteEngineOfLevel[0].get(), groundWithNextSave);
    forceRefresh = true;
}

void TMissionData::CreateTextWindow(const std::string& text, bool leaveGameInPauseMode, bool useSmallWindow)
{
    // Set before the test below, so a request that finds a window open drops its text but still
    // decides whether closing that window restarts the clock.
    leaveGameInPause = leaveGameInPauseMode;
    if (isTutorialGUIVisible)
        return;
    // Remembered before the clock is stopped, so a game that was already paused stays paused when
    // FreeTextWindowOK puts this value back.
    textWindowFoundClockRunning = GameState.clockRunning;
    GameState.clockRunning = false;
    isTutorialGUIVisible = true;
    isFreeTextWindowVisible = true;
    AddToRoot(mwTextWindow, GameView().OpenTextWindow(text, leaveGameInPauseMode, useSmallWindow));
}

void FreeTextWindowOK()
{
    // A window under it that closed meanwhile has already given the clock back.
    if (MissionData && !MissionData->leaveGameInPause && !GameState.clockRunning)
        GameState.clockRunning = MissionData->textWindowFoundClockRunning;
    if (TGUIObject* window = MissionWindows[mwTextWindow]) {
        if (GUIRoot)
            GUIRoot->Remove(window);
        MissionWindows[mwTextWindow] = nullptr;
    }
    // CreateTextWindow ignores requests while this flag is set, so closing has to clear it before
    // another text can appear.
    if (MissionData)
        MissionData->isTutorialGUIVisible = false;
}

bool TMissionData::OpenWindow(tMissionWindow kind, const char* sound, const tWindowArguments& arguments)
{
    // A second request for an open window does nothing: no sound, and the new arguments are
    // dropped. Callers that must replace a window empty its slot first.
    if (MissionWindows[kind])
        return false;
    if (sound)
        PlaySoundEffect(sound, 0.0f, 0.5f);
    AddToRoot(kind, GameView().OpenWindow(kind, arguments));
    // The HUD's menu column shows the window open at its next frame, whoever opened it.
    GameView().RefreshHUD();
    return true;
}

void TMissionData::CreateGUIMainMenu()
{
    StartMenuMusic();
    if (GUIHintTimer)
        GUIHintTimer->SetEnabled(false);
    // The global pointer is cleared before the hint is removed, so nothing that runs during the
    // removal finds the old hint. The open menu below is treated in the same way.
    if (TGUIObject* hint = GUIHint) {
        GUIHint = nullptr;
        if (GUIRoot)
            GUIRoot->Remove(hint);
    }
    if (TGUIObject* open = MissionWindows[mwMainMenu]) {
        MissionWindows[mwMainMenu] = nullptr;
        if (GUIRoot)
            GUIRoot->Remove(open);
    }
    // Calls the view directly instead of this class's OpenWindow, so the menu opens without the
    // HUD refresh.
    AddToRoot(mwMainMenu, GameView().OpenWindow(mwMainMenu, {}));
}

void TMissionData::CreateGUIFarmersCenter(TGUIObject* sender, std::int32_t territoryID, std::int32_t buildingID,
                                          const std::string& itemID, const tFarmersCenterOpening& opening)
{
    PlayerCommand.Reset();
    PlayerCommand.selectedTerritoryID = territoryID;
    PlayerCommand.selectedBuildingID = buildingID;
    // Cut to the 255 characters a fixed string holds. The window's filter is read back from the
    // command, so both carry the same shortened name.
    PlayerCommand.itemName = itemID.substr(0, 255);
    tWindowArguments arguments{.farmersCentre = opening};
    arguments.farmersCentre.nameFilter = PlayerCommand.itemName.Str();
    if (MissionWindows[mwFarmersCenter]) {
        // The old opener's staged order, never paid, went with the command reset above.
        GameView().ReopenWindow(mwFarmersCenter, arguments);
    } else {
        // The sound comes before the sender test: it plays even when no window opens.
        PlaySoundEffect("GUI/Farmers_center.wav", 0.0f, 0.5f);
        const auto* button = dynamic_cast<const TGUIeButton*>(sender);
        // A call without a sender opens the window, and a button does so only while it is down. A
        // sender of another type opens nothing.
        if (!sender || (button && button->Down()))
            AddToRoot(mwFarmersCenter, GameView().OpenWindow(mwFarmersCenter, arguments));
    }
    // The menu column shows whether the farmers centre is open, from whichever opener.
    GameView().RefreshHUDMenu();
}

void TMissionData::CreateGUIRentBuySellTerritory(bool buyWindow, std::int32_t territoryID)
{
    // A new one replaces the open one without its close steps, so the clock stays stopped.
    if (TGUIObject* open = MissionWindows[mwRentBuySellTerritory]) {
        if (GUIRoot)
            GUIRoot->Remove(open);
        // The slot must be empty before OpenWindow is called, as that refuses a kind that is
        // already open.
        MissionWindows[mwRentBuySellTerritory] = nullptr;
    }
    OpenWindow(mwRentBuySellTerritory, nullptr, {.territoryBuy = buyWindow, .territoryID = territoryID});
}

void TMissionData::CreateGUIMarket()
{
    OpenWindow(mwMarket, "GUI/market.wav");
}

void TMissionData::CreateGUIWeatherForecast()
{
    // The tutorial hears of the window only when this call opened it, not when it was already
    // there.
    if (OpenWindow(mwWeatherForecast, "GUI/Weather_Forecast.wav"))
        GameView().TutorialEvent(teWinWeather);
}

void TMissionData::CreateGUIContracts()
{
    OpenWindow(mwContracts, "GUI/Contracts.wav");
}
void TMissionData::CreateGUIStatisticsAchievements()
{
    OpenWindow(mwStatisticsAchievements, "GUI/Statistics.wav");
}
void TMissionData::CreateGUIBank()
{
    OpenWindow(mwBank, nullptr);
}
void TMissionData::CreateGUIProduction(const TBuilding* selBuilding)
{
    if (MissionWindows[mwProduction] || !selBuilding)
        return;
    // Passes the building's ID, not the pointer, so the window arguments hold no reference to the
    // building.
    OpenWindow(mwProduction, nullptr, {.buildingID = selBuilding->buildingProperties.ID});
}
void TMissionData::RefreshProductionGUI()
{
    if (MissionWindows[mwProduction])
        GameView().RefreshWindow(mwProduction);
}
void TMissionData::CreateGUIMonthlySummary(TDateTime srcDate)
{
    OpenWindow(mwMonthlySummary, nullptr, {.summaryDate = srcDate});
}
void TMissionData::CreateGUIGameEnd()
{
    OpenWindow(mwGameEnd, nullptr);
}

// Charges only for those of the next days that lack the chosen mark, then marks them all, so
// renewing daily pays for just the days newly in range. At 10 a day, a 7-day forecast with 5 days
// already marked costs 20. Either all the days are paid or none.
bool TMissionData::ChargeForecast(std::int32_t days, long double pricePerDay, bool accurateMark, bool refuseWhenShort,
                                  bool& subscription, const char* shortMessage)
{
    long double sum = 0;
    // Days beyond the end of the weather list are neither charged nor marked.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(days), dailyClimate.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto& day = dailyClimate[i].properties;
        if (!(accurateMark ? day.forecastPaidAccurate : day.forecastPaidInaccurate))
            sum += pricePerDay;
    }
    const auto price = static_cast<std::int32_t>(Round(static_cast<double>(sum)));
    // With refuseWhenShort the money is compared first and ChangeMoney is not called at all when
    // it is short. Otherwise the refusal is left to ChangeMoney's result.
    const bool paid = !(refuseWhenShort && GameState.money < price) && ChangeMoney(price, 0, 2, false);
    if (!paid) {
        // A reference to the caller's flag in GameState, so a failed payment also ends that
        // subscription.
        subscription = false;
        CreateTextWindow(Tr(shortMessage), false, true);
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        auto& day = dailyClimate[i].properties;
        (accurateMark ? day.forecastPaidAccurate : day.forecastPaidInaccurate) = true;
    }
    return true;
}

bool TMissionData::DoForecastWeeklyHighAccuracy()
{
    const bool ok =
        ChargeForecast(7, GameState.priceFactor * 1.0L, true, false, GameState.forecastWeeklyHigh,
                       "[YOU DON'T HAVE ENOUGH MONEY TO PAY FOR WEEKLY WEATHER FORECAST WITH HIGH ACCURACY]");
    // The three forecasts exclude each other, so a paid one switches the other two off. Its own
    // flag is not set here; that is left to the caller.
    if (ok)
        GameState.forecastMonthlyMedium = GameState.forecastMonthlyHigh = false;
    return ok;
}

bool TMissionData::DoForecastMonthlyMediumAccuracy()
{
    const bool ok =
        ChargeForecast(31, GameState.priceFactor * 2.0L, false, true, GameState.forecastMonthlyMedium,
                       "[YOU DON'T HAVE ENOUGH MONEY TO PAY FOR MONTHLY WEATHER FORECAST WITH MEDIUM ACCURACY]");
    if (ok)
        GameState.forecastWeeklyHigh = GameState.forecastMonthlyHigh = false;
    return ok;
}

bool TMissionData::DoForecastMonthlyHighAccuracy()
{
    const bool ok =
        ChargeForecast(31, GameState.priceFactor * 3.0L, true, true, GameState.forecastMonthlyHigh,
                       "[YOU DON'T HAVE ENOUGH MONEY TO PAY FOR MONTHLY WEATHER FORECAST WITH HIGH ACCURACY]");
    if (ok)
        GameState.forecastWeeklyHigh = GameState.forecastMonthlyMedium = false;
    return ok;
}

bool TMissionData::DoForecastWeatherWarnings()
{
    const long double price = GameState.priceFactor * 2.0L;
    const char* shortMessage = "[YOU DON'T HAVE ENOUGH MONEY TO PAY FOR WEATHER WARNINGS]";
    const auto refuse = [&] {
        GameState.weatherWarnings = false;
        CreateTextWindow(Tr(shortMessage), false, true);
        return false;
    };
    // Asks for the price of one day up front, even when no day turns out to be due.
    if (GameState.money < Round(static_cast<double>(price)))
        return refuse();
    std::vector<std::size_t> due;
    // Looks at the first eight days at most, and warnings are sold only for days that already have
    // a forecast of either kind. With a price factor of 10 and three such days unpaid, the total
    // is 60.
    for (std::size_t i = 0; i < dailyClimate.size() && i < 8; ++i) {
        const auto& day = dailyClimate[i].properties;
        if ((day.forecastPaidInaccurate || day.forecastPaidAccurate) && !day.wheaterWarningPaid)
            due.push_back(i);
    }
    const auto total = static_cast<std::int32_t>(Round(static_cast<double>(price * due.size())));
    // The days count as paid only once the money has gone.
    if (!ChangeMoney(total, 0, 2, false))
        return refuse();
    for (const std::size_t i : due)
        dailyClimate[i].properties.wheaterWarningPaid = true;
    const auto warn = [](const char* key, void (*add)(), std::int32_t popup) {
        GameState.gameSpeed = kSpeedNormal;
        AddLogMessage(lmtWarning, Tr(key), otNone, -1);
        add();
        RegisterPopupCounter(popup);
    };
    // The two checks are independent, so frost and burn can both be reported, each with its own
    // log entry and popup. Either one also brings the game back to normal speed.
    if (PlayerFieldWarned(altTerrFrost))
        warn("[GUI WEATHER FORECAST WARNING FROST]", AddFrostWarning, 5);
    if (PlayerFieldWarned(altTerrBurnt))
        warn("[GUI WEATHER FORECAST WARNING BURN]", AddBurnWarning, 6);
    return true;
}

void TMissionData::DoForecastWeather()
{
    // Moves the list on by one day so that index 0 is the current day again. It must run exactly
    // once per game day, or forecasts and plant advice read the wrong dates.
    if (!dailyClimate.empty())
        dailyClimate.pop_front();
    // The nearest seven days get the lower accuracy mark without payment, unless they were already
    // paid at high accuracy.
    for (std::size_t i = 0; i < dailyClimate.size() && i < 7; ++i)
        if (!dailyClimate[i].properties.forecastPaidAccurate)
            dailyClimate[i].properties.forecastPaidInaccurate = true;
    // Both dates are cut to whole days, so a warning dated earlier today stays until tomorrow.
    const auto today = static_cast<std::int64_t>(std::floor(GameState.gameDate));
    std::erase_if(WeatherWarningList, [today](const tWeatherWarningMessage& warning) {
        return static_cast<std::int64_t>(std::floor(warning.date)) < today;
    });
}

// Simulates growth day by day over the known weather. Gain and quality start at 100 and lose
// points for each bad day, and each kind of trouble sets a flag for its phase. The results go into
// the plant's own properties, so the plant changes although this method is const.
void TMissionData::GetAdviceForPlant(tPlantData& plant) const
{
    plant.properties.warningForValue.fill(0);
    const auto flag = [&plant](int phase, int kind) {
        // Five flags per phase: 0 sunshine, 1 too cold, 2 outside the optimal range, 3 too hot, 4
        // water. Phase 2 with kind 3 sets index 8; phases 1 to 4 fill 0 to 19.
        plant.properties.warningForValue[static_cast<std::size_t>((phase - 1) * 5 + kind)] = 1;
    };
    const tClimateData* country = Country();
    long double sunshine =
        country ? country->climateProperties.sunshineBase : properties.climateProperties.sunshineBase;
    long double water = 100;
    long double gain = 100;
    long double quality = 100;
    const auto& phases = plant.growPhase;
    const TDateTime start = IncDay(GameState.gameDate, phases[1]);
    // Growth begins after the days in phases[1] and, when phases[2] names a month, after the
    // further days to the start of that month.
    std::int64_t offset = phases[1];
    if (phases[2] >= 1)
        offset += GetDaysBetweenDateAndStartOfMonth(start, phases[2]);
    const std::int64_t last = std::int64_t{phases[4]} + phases[5] + phases[6] + phases[7];
    for (std::int64_t i = 0; i <= last; ++i) {
        int k = -1;
        std::int64_t sum = 0;
        for (int j = 4; j <= 8; ++j) {
            sum += phases[j];
            // The first phase whose running total reaches the day owns it. With lengths 10 and 20,
            // days 0 to 10 belong to phase 4 and days 11 to 30 to phase 5; the requirement arrays
            // call these 1 and 2.
            if (sum >= i) {
                k = j;
                break;
            }
        }
        if (k < 4 || k > 7)
            continue;
        // The generated weather ends with 2064: a plant growing past it is rated on what is known.
        const std::int64_t index = offset + i;
        if (index < 0 || index >= static_cast<std::int64_t>(dailyClimate.size()))
            break;
        const int n = k - 3;
        const tDayWeather& day = dailyClimate[static_cast<std::size_t>(index)].properties.data[1];
        // The store is capped at 100 before the day's need is taken: 95 plus 10 gives 100, and a
        // need of 8 leaves 92. Below zero it restarts at 0, so a shortage costs its day's points
        // but is not carried on as debt.
        sunshine = std::min<long double>(sunshine + day.sunshine, 100) - plant.sunshineRequiredPerDay[n];
        if (sunshine < 0) {
            sunshine = 0;
            gain -= 0.5L;
            flag(n, 0);
        }
        // Works like the sunshine store but starts full, and a shortage lowers the quality, not
        // the gain.
        water = std::min<long double>(water + day.rain, 100) - plant.waterRequiredPerDay[n];
        if (water < 0) {
            water = 0;
            quality -= 1.0L;
            flag(n, 4);
        }
        if (day.tempMin < plant.minTemp[n]) {
            // Each such day costs 0.4 plus a twentieth per degree: a minimum of 1 against a limit
            // of 5 takes 0.6. The optimal range is tested separately below, so a very cold day can
            // lose points twice.
            gain -= std::abs(plant.minTemp[n] - day.tempMin) / 20.0L + 0.4L;
            flag(n, 1);
        }
        if (day.tempMax > plant.maxTemp[n]) {
            gain -= std::abs(day.tempMax - plant.maxTemp[n]) / 20.0L + 0.4L;
            flag(n, 3);
        }
        // Exactly on the bound the flag is set but nothing is deducted. Otherwise the rounded
        // distance costs a tenth per degree, so 3 degrees take 0.3.
        if (day.tempAvg <= plant.minTempOptimal[n]) {
            gain -= std::abs(Round(static_cast<double>(plant.minTempOptimal[n] - day.tempAvg))) / 10.0L;
            flag(n, 2);
        }
        if (day.tempAvg >= plant.maxTempOptimal[n]) {
            gain -= std::abs(Round(static_cast<double>(day.tempAvg - plant.maxTempOptimal[n]))) / 10.0L;
            flag(n, 2);
        }
    }
    gain = std::max<long double>(gain, 0);
    quality = std::max<long double>(quality, 0);
    // The bounds are strict: a gain of exactly 70 rates as moderate and exactly 40 as less.
    plant.properties.preferredType = gain > 70 ? aMostly : gain > 40 ? aModerately : aLess;
    plant.properties.prefferedGainPercent = gain;
    plant.properties.prefferedQuality = quality;
}

void TMissionData::ToStream(TStream& stream) const
{
    // A copy, so that the record can carry the live map size without changing properties in this
    // const method.
    tMissionDataProperties saved = properties;
    saved.MapSizeX = MapSizeX;
    saved.MapSizeY = MapSizeY;
    WriteRecord(stream, saved);
    stream.WriteInt32(static_cast<std::int32_t>(dailyClimate.size()));
    for (const TDailyClimate& day : dailyClimate)
        day.ToStream(stream);
    // The size is written a second time, height before width, and FromStream restores the map from
    // this pair. The order of these writes must match its reads.
    stream.WriteInt32(MapSizeY);
    stream.WriteInt32(MapSizeX);
    stream.WriteInt32(MapScrollX);
    stream.WriteInt32(MapScrollY);
    stream.WriteDouble(MapZoom);
}

std::int32_t TMissionData::FromStream(TStream& stream)
{
    // Everything is read and checked before the game state changes.
    const auto read = ReadRecord<tMissionDataProperties>(stream);
    if (!IsValidClimateProperties(read.climateProperties) || (read.actualSeason > 3 && read.actualSeason != 255))
        throw EStreamError("the game's climate is damaged");
    const std::int32_t count = stream.ReadInt32();
    // The count is held against the bytes left before the list is made, so a damaged number cannot
    // ask for a huge allocation.
    if (count < 0 || count > kMaxSavedClimateDays || count > stream.Remaining() / kDailyClimatePropertiesSize)
        throw EStreamError("the game's weather list is damaged");
    TDailyClimateList days(static_cast<std::size_t>(count));
    for (TDailyClimate& day : days)
        day.FromStream(stream);
    const std::int32_t sizeY = stream.ReadInt32();
    const std::int32_t sizeX = stream.ReadInt32();
    if (sizeX < 1 || sizeX > kMaxMapSize || sizeY < 1 || sizeY > kMaxMapSize)
        throw EStreamError("the game's map size is damaged");
    const std::int32_t scrollX = stream.ReadInt32();
    const std::int32_t scrollY = stream.ReadInt32();
    const auto nearMap = [](std::int32_t v) { return v >= -kMaxMapScroll && v <= kMaxMapScroll; };
    if (!nearMap(scrollX) || !nearMap(scrollY))
        throw EStreamError("the game's view lies far off the map");
    const double zoom = stream.ReadDouble();
    // The small margin accepts a zoom that rounding has pushed just past 0.5 or 1.0.
    if (!std::isfinite(zoom) || zoom < 0.5 - 1e-9 || zoom > 1.0 + 1e-9)
        throw EStreamError("the game's zoom is damaged");
    // Difficulty and countryID are taken from GameState, so that must be loaded before this method
    // runs.
    if (GameState.difficulty > 2)
        throw EStreamError("the game's difficulty is damaged");

    // Must come before the new weather is moved in, as it empties dailyClimate.
    Clear();
    GameCountryID = FindClimateIndexByName(GameState.countryID);
    properties = read;
    SetMapSizeByDifficulty();
    dailyClimate = std::move(days);
    // Comes after SetMapSizeByDifficulty so that the saved size is the one that stays. The grids
    // are empty afterwards and wait for their ground cells.
    SetMapSize(sizeX, sizeY);
    MapScrollX = scrollX;
    MapScrollY = scrollY;
    // Rounded to whole hundredths, so a saved 0.7499999 becomes 0.75 and small errors do not build
    // up over repeated saves.
    SetZoom(static_cast<double>(Round(zoom * 100.0)) / 100.0);
    return 1;
}

} // namespace quorvane

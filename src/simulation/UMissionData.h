#pragma once

#include "core/GfxSprite.h"
#include "core/UGameVariables.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "simulation/GameWorld.h"
#include "simulation/MissionWindows.h"
#include "simulation/UClimate.h"
#include "simulation/WindowArguments.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvane {

class TBuilding;
class TGUIObject;
class TMapElementClass;
class TStream;
struct tPlantData;

// The game state's saved record, 386 bytes:
//     0 climateProperties (361), 361 actualSeason (0..3, 255 not set), 362 the weather list's
//   reference (4 bytes, meaningless when read back), 366 startingMapPoint (12), 378 MapSizeX,
//   382 MapSizeY.
struct tMissionDataProperties {
    tClimateProperties climateProperties;
    std::uint8_t actualSeason = 255;
    tMapCoordinate startingMapPoint;
    std::int32_t MapSizeX = 0;
    std::int32_t MapSizeY = 0;
};

inline constexpr std::int64_t kMissionDataPropertiesSize = 386;
// 1 March 2014 to 31 December 2064: the most days a saved game can still have ahead.
inline constexpr std::int32_t kMaxSavedClimateDays = 18569;
// The view's place is handed to the sprite engines as a float, whole only up to 2^24 pixels;
// a view that far off lies a quarter million cells beyond any map.
inline constexpr std::int32_t kMaxMapScroll = 1 << 24;
inline constexpr std::int32_t kMaxMapSize = 1024;

void Transfer(TRecordIO& io, tMissionDataProperties& p);

// The state of the running game: its size, the country's climate and the daily weather, the
// season, the display modes of the map layers, the two sprite engines of the map and their
// level render targets; the one place that opens the in-game windows.
class TMissionData {
public:
    // The level target list is made on the device; the engines are put in by start-up.
    TMissionData(int32_t AMapSizeX, int32_t AMapSizeY, platform::TGfxDevice* Device = nullptr);
    ~TMissionData();
    TMissionData(const TMissionData&) = delete;
    TMissionData& operator=(const TMissionData&) = delete;

    tGameMainAreas GameMainArea() const { return FGameMainArea; }
    void SetGameMainArea(tGameMainAreas Value);

    // Stores the size and makes GroundMap that many empty cells; then DeadAllSpriteEngine.
    void SetMapSize(int32_t X, int32_t Y);
    // Marks every effect of EffectList dead and empties the list.
    void DeadAllSpriteEngine();
    // Map size 0 x 0, no weather, no end.
    void Clear();
    // False for direction 255 or a cell off the map; else the cell's passable flag.
    bool IsPassable(const tMapCoordinate& cell, uint8_t direction) const;
    // Redraws the ground layer when forceRefresh asks for it, and the object layer every frame.
    void RenderLevel();

    // Calendar, in the game country's hemisphere.
    std::int32_t GetRealMonth(std::int32_t monthValue) const;
    // Whole days from srcDate to the next first of the real month (in srcDate's year when that
    // month is not before srcDate's, else in the next year).
    std::int32_t GetDaysBetweenDateAndStartOfMonth(TDateTime srcDate, std::int32_t paramMonth) const;
    std::int32_t GetDaysBetweenTodayAndStartOfMonth(std::int32_t paramMonth) const;
    // Days of the winter months ahead: from this month through December, else those of the next
    // year before this month.
    std::int32_t GetNumberOfDaysToSeason() const;
    // The season of the month; with changeGround every free cell takes the season's ground.
    // With groundWithNextSave the cells may take it as the next save writes them (see
    // TGroundList::WaitBaseImages); whoever asks for that applies what is left after it.
    void SetSeason(std::int32_t month, bool changeGround, bool groundWithNextSave = false);

    // A message to the player that stops the clock; a second one while one is open is dropped.
    void CreateTextWindow(const std::string& text, bool leaveGameInPauseMode, bool useSmallWindow);

    // Window openers: a window already open is left as it is; otherwise the sound, then its maker.
    void CreateGUIMainMenu();
    // PlayerCommand is prepared for the territory, the building and the item; an open window is
    // shown and refreshed as it is, a new one opens with the opening's arguments.
    void CreateGUIFarmersCenter(TGUIObject* sender, std::int32_t territoryID, std::int32_t buildingID,
                                const std::string& itemID, const tFarmersCenterOpening& opening = {});
    void CreateGUIRentBuySellTerritory(bool buyWindow, std::int32_t territoryID);
    void CreateGUIMarket();
    void CreateGUIWeatherForecast();
    void CreateGUIContracts();
    void CreateGUIStatisticsAchievements();
    void CreateGUIBank();
    void CreateGUIProduction(const TBuilding* selBuilding);
    // Every frame: an open production window shows the plant as it now stands.
    void RefreshProductionGUI();
    // The summary of the month of srcDate; without a date (0), of the current month.
    void CreateGUIMonthlySummary(TDateTime srcDate = 0);
    void CreateGUIGameEnd();

    // The paid services, charged daily; false (subscription cleared, text shown) when the money
    // does not cover them.
    bool DoForecastWeeklyHighAccuracy();
    bool DoForecastMonthlyMediumAccuracy();
    bool DoForecastMonthlyHighAccuracy();
    bool DoForecastWeatherWarnings();
    // Daily: yesterday leaves the list, the week ahead gets its inaccurate forecast, and the
    // warnings dated before today go.
    void DoForecastWeather();
    // Rates the plant against the actual weather of the days its growth would take.
    void GetAdviceForPlant(tPlantData& plant) const;

    // The saved section: properties, the days, the map size, the camera and the zoom.
    void ToStream(TStream& stream) const;
    // Throws EStreamError for a short or damaged section; 1 when read.
    std::int32_t FromStream(TStream& stream);

    tMissionDataProperties properties;
    TDailyClimateList dailyClimate;
    int32_t MapSizeX = 0;
    int32_t MapSizeY = 0;
    bool forceRefresh = false;
    bool isTutorialGUIVisible = false;
    bool isFreeTextWindowVisible = false;
    tMissionEndType missionEndType = metNone;
    TMapElementClass* auxSelectedVehicleOnMap = nullptr;
    bool leaveGameInPause = false;
    // The clock as the open text window found it, which its OK gives back.
    bool textWindowFoundClockRunning = false;
    int32_t GameCountryID = -1;
    bool showAnimatedLayerWithAlpha = false;
    int32_t targetAlphaOnAnimatedLayer = 255;
    int32_t minAlphaOnAnimatedLayer = 60;
    bool showSoilQuality = false;
    bool showOwnedTerritory = false;
    bool showBuildingAndTerritoryGui = true;
    bool colorTargetReached = false;
    // [0] the ground cells and way points (Tag 0), [1] every other map object (Tag 1).
    std::array<std::unique_ptr<TSpriteEngine>, 2> SpriteEngineOfLevel;
    // Level target 0 (X8R8G8B8, the ground) and 1 (A8R8G8B8, the objects).
    std::unique_ptr<platform::TGfxRenderTargets> GameTargetsOfLevel;

private:
    const tClimateData* Country() const;
    bool OpenWindow(tMissionWindow kind, const char* sound, const tWindowArguments& arguments = {});
    bool ChargeForecast(std::int32_t days, long double pricePerDay, bool accurateMark, bool refuseWhenShort,
                        bool& subscription, const char* shortMessage);

    tGameMainAreas FGameMainArea = gmaInitializing;
};

// OK of a text window: the clock as the window found it (a player's pause, another window's
// stop), stopped when the window keeps the game paused.
void FreeTextWindowOK();

// MissionData: owned by the world (simulation/GameWorld.h).

} // namespace quorvane

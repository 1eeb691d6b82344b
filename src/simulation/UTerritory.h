#pragma once

// Territories: the rented or bought fields of both farmers, their crop's growth state machine,
// the three soil stores the weather fills and the crop draws on, the yield and the costs.
//
// tTerritoryProperties, 698 bytes raw (save section 6):
//     0 owner (Byte)            1 grow state (Byte)       2 soil nutrient (10-byte real)
//    12 soil water (real)      22 sunshine (real)        32 button state (Byte)
//    33 collected stars (Int32) 37 Parent (4 bytes, meaningless) 41 ID (Int32)
//    45 territoryPos (12)      57 width, 61 height, 65 price (Int32)
//    69 previous grow state    70 sumOfCost (real)       80 plantName, 336 plantNameLast (256)
//   592 sowDate (double)      600 gainPercent, 610 cropQuality (reals)
//   620 daysForNextState, 624 daysLeftForNextState (Int32)   628 fertilizedLast (double)
//   636 growingStarted        637 productStorageIndex (Int32)
//   641 .. 643 isTreeAfterFirstYear, isWateredToday, isGreenhouse   644 assignedToBuilding
//   648 .. 653 heater, harvested, auto watering, organic, sprayed 1, sprayed 1 organic
//   654 protection 1          658, 659 sprayed 2, sprayed 2 organic   660 protection 2
//   664 .. 671 ill, water shortage, sun shortage, frost (each with its read flag)
//   672 frost warning counter 676, 677 burnt and read   678 heat warning counter
//   682, 683 harvestable and read   684 status bar percent   688 busy   689 first ploughing
//   690 lastAITime (double)

#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/PackedString.h"
#include "core/rtl/RecordIO.h"
#include "gui/UGUI.h"
#include "simulation/GameWorld.h"
#include "simulation/TutorialEvents.h"
#include "simulation/UClimate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class TGUIeAnimatedImage;
class TGUIeButton;
class TGUIeImage;
class TGUIeLabel;
class TGUIeProgressbar;
class TGUIeWindow;
class TGUIObject;
class TTerritory;

struct tTerritoryProperties {
    tOwnerType FterritoryOwner = otNobody;
    tGrowState FTerritoryGrowState = gs_None;
    long double FAverageSoilNutrientValue = 0;
    long double FAverageSoilRainValue = 0;
    long double FAverageSoilSunValue = 0;
    tTerritoryButtonState FTerritoryButtonState = tbsNone;
    std::int32_t FCollectedStars = 0;
    TTerritory* Parent = nullptr;
    std::int32_t ID = 0;
    tMapCoordinate territoryPos{};
    std::int32_t territoryWidth = 0;
    std::int32_t territoryHeight = 0;
    std::int32_t price = 0;
    tGrowState territoryGrowStatePrevious = gs_None;
    long double sumOfCost = 0;
    FixedString plantName;
    FixedString plantNameLast;
    TDateTime sowDate = 0;
    long double gainPercent = 0;
    long double cropQuality = 0;
    std::int32_t daysForNextState = 0;
    std::int32_t daysLeftForNextState = 0;
    TDateTime fertilizedLast = 0;
    bool growingStarted = false;
    std::int32_t productStorageIndex = -1;
    bool isTreeAfterFirstYear = false;
    bool isWateredToday = false;
    bool isGreenhouse = false;
    std::int32_t assignedToBuilding = -1;
    bool isHeaterOn = false;
    bool isHarvested = false;
    bool isAutoWateringOn = false;
    bool isOrganic = true;
    bool isSprayedPhase1 = false;
    bool isSprayedPhase1Bio = false;
    std::int32_t sprayedPhase1Protection = 0;
    bool isSprayedPhase2 = false;
    bool isSprayedPhase2Bio = false;
    std::int32_t sprayedPhase2Protection = 0;
    bool isIll = false;
    bool isIllRead = false;
    bool isWaterShortage = false;
    bool isWaterShortageRead = false;
    bool isSunShortage = false;
    bool isSunShortageRead = false;
    bool isFrost = false;
    bool isFrostRead = false;
    std::int32_t isForstMsgVisibilityCounter = 0;
    bool isBurnt = false;
    bool isBurntRead = false;
    std::int32_t isBurntMsgVisibilityCounter = 0;
    bool isHarvestable = false;
    bool isHarvestableRead = false;
    std::int32_t actStatusBarPercent = 0;
    bool isBusy = false;
    bool isFirsPlowing = false;
    TDateTime lastAITime = 0;

    tOwnerType territoryOwner() const { return FterritoryOwner; }
    tGrowState TerritoryGrowState() const { return FTerritoryGrowState; }
    long double AverageSoilNutrientValue() const { return FAverageSoilNutrientValue; }
    long double AverageSoilRainValue() const { return FAverageSoilRainValue; }
    long double AverageSoilSunValue() const { return FAverageSoilSunValue; }
    tTerritoryButtonState TerritoryButtonState() const { return FTerritoryButtonState; }
    std::int32_t CollectedStars() const { return FCollectedStars; }

    // The writers reach the territory through Parent; the soil writers also write every ground
    // cell of the rectangle.
    void SetTerritoryOwner(tOwnerType owner);
    void SetTerritoryGrowState(tGrowState state);
    void SetTerritoryButtonState(tTerritoryButtonState state);
    void SetAverageSoilNutrientValue(long double value);
    void SetAverageSoilRainValue(long double value);
    void SetAverageSoilSunValue(long double value);
    void SetCollectedStars(std::int32_t count);
};

inline constexpr std::int64_t kTerritoryPropertiesSize = 698;

void Transfer(TRecordIO& io, tTerritoryProperties& r);
// Empty when a read record may be used on a map of that size; otherwise what is wrong with it.
std::string CheckTerritoryProperties(const tTerritoryProperties& r, std::int32_t mapSizeX, std::int32_t mapSizeY);

// Whether a territory of the player's has a warning of the kind (altTerrFrost, altTerrBurnt);
// every field is asked, so each threatened one raises its own warning.
bool PlayerFieldWarned(tAlertListType alertType);

// The plant definition of the name key, nil when there is none.
const tPlantData* FindPlantDefinition(std::string_view rawName);
const tPlantData* FindPlantDefinition(const FixedString& plantName);
const tPlantData* FindPlantDefinition(const PackedString& plantName);

// One field and its crop.
class TTerritory {
public:
    TTerritory();
    ~TTerritory() = default;
    TTerritory(const TTerritory&) = delete;
    TTerritory& operator=(const TTerritory&) = delete;

    // Takes the panel windows off the screen; the list frees the object.
    void Destory();

    // The on-map panel (UTerritoryPanel.cpp): built for the owner, refreshed from the model
    // (RefreshData also books the organic recovery), placed over the field.
    void CreateGUI();
    void RefreshData();
    void RefreshGUIPosition();
    void RefreshStatusBar();
    // A click on the field: its panels come to the front and its control panel shows or hides.
    void SetControlGUIVisible(bool newVisible);
    // Forgets the panel windows without touching them: the GUI root that held them is gone.
    void ForgetPanels();

    void CalculateGrowth();
    // Spreads the visible change of the phase over its days: the share of the field's plants
    // that shows the new state follows the part of the phase gone by.
    void SetImagesForPlants();
    void Sow(const tMapCoordinate& mapPos);
    void TerritoryReset(bool isTree, bool isPlough);
    void InitializeGroundForTerritory(bool back);
    tGrowState GetPreviousGrowState(tGrowState actualGrowState) const;
    tGrowState GetNextGrowState(tGrowState actualGrowState) const;
    // Work routes: the lanes a vehicle may drive over the field (tree lanes between the trees
    // for jobs among them), where it starts, where its drive ends and the road cell it enters
    // from ((-1, -1, -1) when no road touches the field).
    void GeneratePathwayForVehicles(bool forHarvest);
    tMapCoordinate GetStarterPosForVehicle() const;
    tMapCoordinate GetEndPosForVehicle(tFarmersCenterCommand commandType) const;
    tMapCoordinate GetEntryPointForVehicle() const;
    // The drop point of the side's garage of that type nearest to the field; (-1, -1, -1) when
    // the side has none.
    tMapCoordinate GetNearestGarageDropPoint(tGarageType garageType) const;

    // Soil, weather, yield and costs.
    void DoSoilNutrient();
    void DoWeatherRain();
    void DoWeatherSunshine();
    void DoWeatherTemperature(tTempType tempType);
    bool GetWeatherWarning(tAlertListType alertType);
    void DoInfection(std::int32_t phase);
    long double GetYieldDayModifier() const;
    long double GetYieldForHarvest(long double efficiency) const;
    std::int32_t GetWateringPrice() const;
    // The panel's watering: pays, adds water and books the cost, once a day.
    void WateringButtonClickEvent();

    bool IsPlayers() const;

    bool doGUIRefresh = false;
    tTerritoryProperties properties;

    TGUIeWindow* baseGUI = nullptr;
    TGUIeWindow* controlGUI = nullptr;
    TGUIeWindow* acquiredStars = nullptr;
    TGUIeAnimatedImage* animatedStar = nullptr;
    TGUIeWindow* statusGUI = nullptr;
    std::array<TGUIeProgressbar*, 8> statusBars{};
    TGUIeImage* basePanelImage = nullptr;
    TGUIeImage* imageSoilQuality = nullptr;
    TGUIeImage* imageSoilQualityStars = nullptr;
    TGUIeProgressbar* pbarWater = nullptr;
    TGUIeImage* imagePlant = nullptr;
    TGUIeButton* buttonPlant = nullptr;
    TGUIeImage* imageBio = nullptr;
    TGUIeImage* imageTerritoryGain = nullptr;
    TGUIeLabel* labelTerritoryGain = nullptr;
    TGUIeButton* button_WarnIll = nullptr;
    TGUIeButton* button_WarnWater = nullptr;
    TGUIeButton* button_WarnFrost = nullptr;
    TGUIeButton* button_WarnBurnt = nullptr;
    TGUIeButton* button_WarnHarvestable = nullptr;
    TGUIeButton* button_TerritoryRest = nullptr;
    TGUIeButton* button_Fertilization = nullptr;
    TGUIeButton* button_Sowing = nullptr;
    TGUIeButton* button_Spray1 = nullptr;
    TGUIeButton* button_Spray2 = nullptr;
    TGUIeButton* button_Harvest = nullptr;
    TGUIeButton* button_Watering = nullptr;
    TGUIeButton* button_WateringAuto = nullptr;
    TGUIeButton* button_GreenhouseHeater = nullptr;
    TGUIeButton* buttonTerritorySell = nullptr;

private:
    void CreatePanels();
    // The parts of CreateGUI: the base panel's figures, its warning buttons, and the work
    // buttons of a player's field.
    void CreateBasePanel(bool player);
    void CreateWarningButtons();
    void CreateControlButtons();
    void ForgetPanelContent();
    void RefreshButtons();
    void RefreshPlant();
    // The farmers centre for the next job on this field.
    void OpenFarmersCenter(tTutorialEvent event, tFarmersCenterMainCategory category, tFarmersCenterSubCategory sub,
                           bool lockSub, tFarmersCenterCommand command);
    void SellButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                              TShiftState Shift);
    void ResetButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
    void FertilizationButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                       TShiftState Shift);
    void SowingButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void Spray1ButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void Spray2ButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void HarvestButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                 TShiftState Shift);
    void WarningButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                 TShiftState Shift);
    void AutoWateringButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                      TShiftState Shift);
    void HeaterButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void PlantButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
};

// Every territory of both farmers; it owns them.
class TTerritoryList {
public:
    TTerritoryList() = default;
    ~TTerritoryList();
    TTerritoryList(const TTerritoryList&) = delete;
    TTerritoryList& operator=(const TTerritoryList&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    void Clear();
    std::int32_t Add(std::unique_ptr<TTerritory> territory);
    TTerritory* GetGround(std::int32_t index) const;
    void SetGround(std::int32_t index, std::unique_ptr<TTerritory> item);
    std::int32_t GetID(std::int32_t id) const;
    TTerritory* GetItemByID(std::int32_t id) const;
    std::int32_t GetIDFromCoordinate(std::int32_t x, std::int32_t y) const;
    tOwnerType GetOwnerTypeFromMapPos(std::int32_t x, std::int32_t y) const;
    std::int32_t GetCntByOwner(bool isAI) const;
    std::int32_t GetSumOfTerritoriesSize(bool isPlayer) const;
    TTerritory* GetNearbyTerritoryToPos(const tMapCoordinate& destPos) const;

    // The territories' on-map panels: the control part of the territory's panel shown on a click,
    // every panel faded on a hover, and the selection border round the territory under the mouse
    // (-1 none), true when it was built anew.
    void ShowControlPanel(std::int32_t territoryID);
    void FadePanels();
    bool CreateTerritoryBorder(std::int32_t territoryID, bool forceRefresh);
    // Forgets every panel window and the border without touching them: the GUI root goes.
    void ForgetPanels();

    TTerritory* AddNewTerritory(const tMapCoordinate& territoryPos, std::int32_t territorySizeX,
                                std::int32_t territorySizeY, std::int32_t price, tOwnerType territoryOwner);
    // Removes the crop's plants (each cell forgets its plant) and the territory and sets the
    // variable to nil; releasing the ground cells is the caller's step.
    void RemoveTerritory(TTerritory*& territory);

    // The clock's passes.
    void PassADay();
    void CalculateGrowthForTerritories();
    bool PayRentedTerritories();
    void SetTerritoriesPlantCost();
    void DoSoilNutrient();
    void DoWeatherRain();
    void DoWeatherSunshine();
    void DoWeatherTemperature(tTempType tempType);

    void RefreshGUIPositions();

    void ToStream(TStream& stream) const;
    // Clears the list, then reads the section. Every record is read and checked before one
    // territory is made or a ground cell written: a damaged section throws EStreamError and
    // leaves the list empty. Returns the count.
    std::int32_t FromStream(TStream& stream);

    std::int32_t ID = 1;
    std::int32_t showBorderForTerritoryID = -1;
    bool doGUIRefresh = false;
    std::int32_t selectedTerritoryID = -1;
    // The selection border's cells, under every panel; made with the first border.
    TGUIeWindow* TerritoryBorderGUI = nullptr;

private:
    void MoveBorderWindow();
    std::vector<std::unique_ptr<TTerritory>> FItems;
};

// TerritoryList: owned by the world (simulation/GameWorld.h).

class TGround;
// The owner of the territory a ground cell belongs to, otNobody outside every territory.
tOwnerType TerritoryOwnerOfGroundCell(const TGround& cell);

// Lays a ground image of the country's climate on the cell as its base, with the offsets
// (-4, -6, offsetZ); false, the cell's image and size as they were, when the name resolves to none.
bool ApplyClimateGround(TGround& cell, const std::string& name, std::int32_t offsetZ);

} // namespace quorvane

#pragma once

// The farm's buildings on the map: storage, garages, pens, greenhouses and production plants
// of both sides, and the decorative buildings of the starting town. The catalogue of building
// definitions is core/UBuildings.h.
//
// tBuildingProperties, 1328 bytes raw (save section 7; reals are 10-byte extended values):
//     0 owner (Byte)              1 collected stars (Int32)   5 Parent (4 bytes, meaningless)
//     9 ID (Int32)               13 name (256)             269 buildingDataItemName (51)
//   320 buildDate (double, 0)   328 widthOnMap, 332 heightOnMap (Int32)
//   336 buildingType, 337 buildingSizeType (Byte)          338 capacity (Int32)
//   342 runningCostInactive, 346 runningCostActive, 350 priceOfBought (Int32)
//   354 sumOfCost (real)        364 starDividerCnt (Int32)
//   368 the pen record, tAnimalProperties (644)   1012 tProductionPlantProperties (316)
// A record of a version-1 save is 1327 bytes: the pen record lacks its last byte,
// isAutoFodderOn, so the production record starts at 1011.
//
// tAnimalProperties (the pen), 644 bytes:
//     0 fence quality (real)  10 fence state (0..2)  11 number of animals (Int32)
//    15 evolve state (0..3, 255 never stocked)      16 weight, 26 animals' quality (reals)
//    36 organic               37 Parent (4 bytes)    41 animalName, 297 animalNameShort (256)
//   553 maxNumberOfAnimals (Int32)  557 dateOfAnimalBuy (double)  565 penName (51)
//   616 animalSizeType        617 foodAndWaterBuffer, 621 ill1_day, 625 ill2_day (Int32)
//   629 ill1_rolled, 630 ill1_animalLost, 634 ill2_rolled, 635 ill2_animalLost
//   639 isIllRead, 640 isFoodShortage, 641 its read flag, 642 fenceStateRead, 643 isAutoFodderOn
//
// tProductionPlantProperties, 316 bytes:
//     0 active                  1 rawMaterialStorageItemID (Int32)   5 productName (256)
//   261 productQuality (0..4) 262 productOrganic
//   263 processingSpeed, 273 firstCost, 283 changeRate, 293 producedQuantity (reals)
//   303 processingTime, 307 processingTimeLeft (Int32)
//   311 .. 315 lack of raw material and read, no free storage space and read, auto-activate

#include "core/UBuildings.h"
#include "core/UGameVariables.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/RecordIO.h"
#include "gui/UGUI.h"
#include "simulation/GameWorld.h"
#include "simulation/UMapElementClass.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

struct tAnimalData;
class TBuilding;
class TGUIeAnimatedImage;
class TGUIeButton;
class TGUIeImage;
class TGUIeLabel;
class TGUIeProgressbar;
class TGUIeWindow;
class TStorageItem;
class TStorageList;

// The pen part of a building; its behaviour (herd, food, fence) belongs to the pens.
struct tAnimalProperties {
    long double FFenceQuality = 0;
    std::uint8_t FFenceState = 0; // 0 intact, 1 damaged, 2 leaky
    std::int32_t FActualNumberOfAnimals = 0;
    std::uint8_t FEvolveState = 0; // 0 young, 1 mature, 2 old, 3 emptied, 255 never stocked
    long double FWeight = 0;       // kilograms per animal
    long double FAnimalsQuality = 0;
    bool FIsOrganic = false;
    TBuilding* Parent = nullptr;
    FixedString animalName; // empty: no herd
    FixedString animalNameShort;
    std::int32_t maxNumberOfAnimals = 0;
    TDateTime dateOfAnimalBuy = 0;
    FixedString50 penName;
    std::uint8_t animalSizeType = 0;
    std::int32_t foodAndWaterBuffer = 0;
    std::int32_t ill1_day = 0;
    std::int32_t ill2_day = 0;
    bool ill1_rolled = false;
    std::int32_t ill1_animalLost = 0;
    bool ill2_rolled = false;
    std::int32_t ill2_animalLost = 0;
    bool isIllRead = false;
    bool isFoodShortage = false;
    bool isFoodShortageRead = false;
    bool fenceStateRead = false;
    bool isAutoFodderOn = false;

    long double FenceQuality() const { return FFenceQuality; }
    std::uint8_t FenceState() const { return FFenceState; }
    std::int32_t ActualNumberOfAnimals() const { return FActualNumberOfAnimals; }
    std::uint8_t EvolveState() const { return FEvolveState; }
    long double Weight() const { return FWeight; }
    long double AnimalsQuality() const { return FAnimalsQuality; }
    bool IsOrganic() const { return FIsOrganic; }
};

inline constexpr std::int64_t kAnimalPropertiesSize = 644;

void Transfer(TRecordIO& io, tAnimalProperties& r);

struct tProductionPlantProperties {
    bool FActive = false;
    std::int32_t rawMaterialStorageItemID = -1; // the lot's FID, -1 none
    FixedString productName;                    // empty: none
    tQuality productQuality = qFifthClass;
    bool productOrganic = false;
    long double processingSpeed = 0;
    long double firstCost = 0;
    long double changeRate = 0; // tonnes of product per tonne of raw material
    long double producedQuantity = 0;
    std::int32_t processingTime = 0; // hours between rounds
    std::int32_t processingTimeLeft = 0;
    bool isLackOfRawMaterial = false;
    bool isLackOfRawMaterialRead = false;
    bool isNoFreeStorageSpace = false;
    bool isNoFreeStorageSpaceRead = false;
    bool isAutoActivate = false;

    bool Active() const { return FActive; }
};

inline constexpr std::int64_t kProductionPlantPropertiesSize = 316;

void Transfer(TRecordIO& io, tProductionPlantProperties& r);

struct tBuildingProperties {
    tOwnerType FBuildingOwner = otNobody;
    std::int32_t FCollectedStars = 0;
    TBuilding* Parent = nullptr;
    std::int32_t ID = 0;
    FixedString name;
    FixedString50 buildingDataItemName;
    TDateTime buildDate = 0;
    std::int32_t widthOnMap = 0;
    std::int32_t heightOnMap = 0;
    tFarmersCenterSubCategory buildingType = sbAll; // 1 storage .. 5 production, 0 town
    std::uint8_t buildingSizeType = 0;
    std::int32_t capacity = 0;
    std::int32_t runningCostInactive = 0;
    std::int32_t runningCostActive = 0;
    std::int32_t priceOfBought = 0;
    long double sumOfCost = 0;
    std::int32_t starDividerCnt = 0;
    tAnimalProperties animalProperties;
    tProductionPlantProperties productionPlantProperties;

    tOwnerType BuildingOwner() const { return FBuildingOwner; }
    std::int32_t CollectedStars() const { return FCollectedStars; }
    // Stores the owner and rebuilds the panel for it; also picks the side's storage list.
    void SetBuildingOwner(tOwnerType owner);
    // The star window shows exactly while stars wait.
    void SetCollectedStars(std::int32_t count);
};

inline constexpr std::int64_t kBuildingPropertiesSize = 1328;
inline constexpr std::int64_t kBuildingPropertiesV1Size = 1327;

void Transfer(TRecordIO& io, tBuildingProperties& r);
// The record of a version-1 save: the pen record without isAutoFodderOn (read as false).
void TransferVersion1(TRecordIO& io, tBuildingProperties& r);
// Empty when a read record may be used on a map of that size; otherwise what is wrong with it.
// The footprint runs from mapPos towards smaller X and Y.
std::string CheckBuildingProperties(const tBuildingProperties& r, const tMapCoordinate& mapPos, std::int32_t mapSizeX,
                                    std::int32_t mapSizeY);

// One building on the map. Its sprite engine owns it; BuildingList holds it while it stands.
class TBuilding : public TMapElementClass {
public:
    // With putToList the building enters BuildingList and takes its next ID.
    TBuilding(TSpriteEngine* AParent, bool putToList);
    // Takes its panel windows off the screen and kills the pen's fence and animal sprites.
    ~TBuilding() override;

    int32_t ToStream(TMemoryStream& Stream) override;
    // Reads the building's part of the section; a damaged one throws EStreamError.
    int32_t FromStream(TMemoryStream& Stream) override;
    bool SetProperAnimImageRegardingStatus(tGrowState territoryInGrowState) override;

    // False, with nothing changed, for a building whose definition is gone or whose side
    // still needs its room (storage) or slots (garage); the player's refusals show why.
    bool SellBuilding();
    // The road cell a vehicle returning to this garage leaves the road at; (-1, -1, -1) when
    // no road touches the building.
    tMapCoordinate GetDropPointForGarage() const;
    // One production round.
    void DoProduction();

    // The on-map panel (UBuildingsPanel.cpp): built for the owner and the kind of building,
    // refreshed from the model, placed over the building.
    void CreateGUI();
    void RefreshData();
    void RefreshGUIPosition();
    // A click on the building: its control panel shows or hides, with the building's sound.
    void SetControlGUIVisible(bool newVisible);
    // What a full fodder buffer costs now, organic or not.
    std::int32_t FodderPrice(bool organic) const;

    // The pen's animal sprites in the section: their count and streams.
    void PenAnimalsToStream(TMemoryStream& Stream);
    void PenAnimalsFromStream(TMemoryStream& Stream);

    // Whether the cell (x, y) is under the building.
    bool Covers(std::int32_t x, std::int32_t y) const;
    bool IsPlayers() const;

    // The side's storage list; nil until an owner is set.
    TStorageList* storageListBuf = nullptr;
    TGUIeWindow* baseGUI = nullptr;
    TGUIeWindow* controlGUI = nullptr;
    TGUIeWindow* acquiredStars = nullptr;
    TGUIeAnimatedImage* animatedStar = nullptr;
    TGUIeWindow* statusGUI = nullptr;
    std::array<TGUIeProgressbar*, 3> statusBars{};
    TGUIeImage* basePanelImage = nullptr;
    TGUIeImage* imageStorage = nullptr;
    TGUIeLabel* labelStorage = nullptr;
    TGUIeImage* imageGarage = nullptr;
    TGUIeLabel* labelGarage = nullptr;
    TGUIeImage* imageAnimRel = nullptr;
    TGUIeImage* imageAnimRelID = nullptr;
    TGUIeLabel* labelAnimRelID = nullptr;
    TGUIeButton* buttonAnimal = nullptr;
    TGUIeImage* imageAnimRelQualityStars = nullptr;
    TGUIeProgressbar* pbarAnimRelFood = nullptr;
    TGUIeButton* buttonWarnFood = nullptr;
    TGUIeButton* buttonWarnFence = nullptr;
    TGUIeButton* buttonWarnIll = nullptr;
    TGUIeImage* imageAnimRelBio = nullptr;
    TGUIeImage* imageFactoryRawMaterial = nullptr;
    TGUIeImage* imageFactoryProduct = nullptr;
    TGUIeImage* imageFactoryArrow = nullptr;
    TGUIeLabel* labelFactoryQuantity = nullptr;
    TGUIeButton* buttonFactoryWarnRawMaterial = nullptr;
    TGUIeButton* buttonFactoryWarnStorage = nullptr;
    TGUIeButton* buttonSellBuilding = nullptr;
    TGUIeButton* buttonAnimRelBuy = nullptr;
    TGUIeButton* buttonAnimRelBuyFodder = nullptr;
    TGUIeButton* buttonAnimRelBuyFodderOrganic = nullptr;
    TGUIeButton* buttonAnimClearPen = nullptr;
    TGUIeButton* buttonAutoFodderAnimals = nullptr;
    TGUIeButton* buttonAnimRelRepairFence = nullptr;
    TGUIeButton* buttonFactoryOpen = nullptr;
    TGUIeButton* buttonFactoryOnOff = nullptr;
    TGUIeButton* buttonFactoryAutoActivete = nullptr;
    bool doGUIRefresh = false;
    // The pen's animal sprites (their engine owns them) and the places they may stand on. The
    // engine may free a sprite before its building, so an animal leaves this list when it is
    // freed, as the fence forgets its building.
    TMapElementItems animalList;
    std::vector<tMapCoordinate> animalPosList;
    tBuildingProperties buildingProperties;
    // The pen's fence sprite; nil for other buildings.
    TMapElementClass* fenceImage = nullptr;

    // Forgets the panel windows without touching them: the GUI root that held them is gone.
    void ForgetPanels();

    // The pen (UBuildingsPens.cpp). Each accessor of the pen record marks the panel for refresh.
    // A fence quality below 0 becomes 0; the state follows it: leaky at 20 or less, damaged up
    // to 30, else intact.
    void SetFenceQuality(long double value);
    void SetFenceState(std::uint8_t state);
    // The herd's size, its sprites and its lot; at 0 the herd is gone (evolve state 3).
    void SetActualNumberOfAnimals(std::int32_t count);
    // Young to mature enters the herd into storage; emptied (3) deletes its lot.
    void SetEvolveState(std::uint8_t state);
    void SetWeight(long double value);
    // Exactly 0 kills the herd.
    void SetAnimalsQuality(long double value);
    void SetIsOrganic(bool flag);
    // Stocks the pen with as many animals of the kind as its capacity holds, paid by its side;
    // false, with nothing paid, for an unknown kind, a kind of no size or none that fits.
    bool BuyAnimalToPen(const std::string& animalName);
    // The daily passes, in this order.
    void DoFenceDegradation();
    void DoFoodInOccupiedPen();
    void GetYieldFromPen();
    void ProgressAnimalsAgeInPen();
    // Runaway animals eat from the nearest field of the player.
    void AnimalsEatsNearbyCrop();
    // The panel's actions: fodder (the buffer filled to 14 days), the fence back to 100, the herd
    // sent away with nothing refunded. False when the money does not cover it.
    bool BuyFodder(bool organic);
    bool RepairFence();
    void ClearPen();
    // The herd follows what its living-animal lot holds: round(tonnes x 1000 / weight) animals.
    // The lot itself is never deleted here.
    void SetAnimalsFromLot(long double lotQuantity);
    // The pen's living-animal lot in its side's storage, or nil.
    TStorageItem* PenLot() const;

protected:
    // A building's picture spans its footprint: it is shifted left by its extra cells instead of
    // being centred on one cell.
    void ApplyPlacementOffsets() override;

private:
    void CreatePanels();
    void RemovePanels();
    void ForgetPanelContent();
    void CreatePenGUI(float x0);
    void CreateProductionGUI(float x0);
    void RefreshPen();
    // The parts of RefreshPen for a pen with a herd: the herd's button, quality, food and
    // warnings; the player's buttons with their costs; the bars of the herd's phases.
    void RefreshPenHerd(const tAnimalData& animal);
    void RefreshPenButtons();
    void RefreshPenPhases(const tAnimalData& animal);
    void RefreshProduction();

    void BuyAnimalButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                   TShiftState Shift);
    void BuyFodderButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                   TShiftState Shift);
    void BuyOrganicFodderButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                          TShiftState Shift);
    void AutoFodderButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                    TShiftState Shift);
    void AutoActivateButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                      TShiftState Shift);
    void ClearPenButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                  TShiftState Shift);
    void ClearPenConfirmedEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void SellBuildingButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                      TShiftState Shift);
    void SellBuildingConfirmedEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                    TShiftState Shift);
    void AnimalButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void FactoryOnOffButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                      TShiftState Shift);
    void FactoryOpenButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                     TShiftState Shift);
    void FactoryWarningButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                        TShiftState Shift);
    void RepairFenceButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                     TShiftState Shift);
    void PenWarningButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                    TShiftState Shift);
};

// Every building of both sides in placement order; the sprite engine owns the buildings.
class TBuildingList {
public:
    TBuildingList() = default;
    ~TBuildingList();
    TBuildingList(const TBuildingList&) = delete;
    TBuildingList& operator=(const TBuildingList&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    void Add(TBuilding* building);
    TBuilding* GetItem(std::int32_t index) const;
    void SetItem(std::int32_t index, TBuilding* building);
    TMapElementItems& Items() { return FItems; }

    // The last building with the ID, or nil.
    TBuilding* GetItemByID(std::int32_t itemID) const;
    // The ID of the first building covering the cell, -1 when none.
    std::int32_t GetIDFromCoordinate(std::int32_t x, std::int32_t y) const;

    // The buildings' on-map panels: the control panel of the building shown on a click, every
    // panel faded on a hover, and the panel of the building under the mouse (-1 none), true when
    // it changed.
    void ShowControlPanel(std::int32_t buildingID);
    void FadePanels();
    bool ShowPanel(std::int32_t buildingID, bool forceRefresh);
    // Places a building of the definition for the owner on the rectangle command.fromPos ..
    // command.toPos, whose far corner toPos becomes its map position.
    TBuilding* AddNewBuilding(const tCommand& command, const tBuildingData& buildingItem, tOwnerType owner);

    // Hourly: the production plants' rounds.
    void DoProductions();
    // Daily, in this order: the pens' fences, food, yield and ageing.
    void DoFenceDegradations();
    void DoFoodInOccupiedPens();
    void GetYieldFromPens();
    void ProgressAnimalsAgeInPens();
    // Daily: the player's buildings pay their running costs.
    void DoRunningCost();
    // Per frame: the hovered panel again when the list is flagged, then every flagged panel.
    void RefreshGUIPositions();
    // Forgets every building's panel windows: the GUI root goes.
    void ForgetPanels();

    // Marks every building dead and empties the list; ID and PenID stay.
    void Clear();

    void ToStream(TMemoryStream& stream);
    // Clears the list, then reads the section. A damaged section throws EStreamError and leaves
    // the list empty. Returns the count.
    std::int32_t FromStream(TMemoryStream& stream);

    std::int32_t ID = 1;
    std::int32_t PenID = 1;
    std::int32_t showPanelForBuildingID = -1;
    bool doGUIRefresh = false;
    std::int32_t selectedBuildingID = -1;

private:
    TMapElementItems FItems;
};

// BuildingList: owned by the world (simulation/GameWorld.h).

// The definition of the herd's name key, nil for none.
const tAnimalData* AnimalDefinition(const FixedString& name);

// The pen with that building id takes its herd from what its lot now holds (SetAnimalsFromLot);
// nothing when there is no such building. It may change the lot's quantity but adds or removes
// no lots.
void SetPenAnimalsFromLot(std::int32_t buildingID, long double lotQuantity);
// What a production plant makes, as the production window (and a scenario) chooses it
// (UBuildingsProduction.cpp). The raw material is a lot of the plant's side's storage. A pick
// takes effect at once and starts the round anew; a pick the other side cannot go with clears
// that side, so that only a raw material that can be made into the product is ever kept.
// Whether goods of the raw product can be made into the product.
bool CanProduce(const std::string& rawProductName, const std::string& productName);
// The plant's raw material lot in its side's storage, or nil.
TStorageItem* ProductionRawLot(const TBuilding& plant);
// The product by its name key, with the catalogue's change rate.
void PickProductionProduct(TBuilding& plant, const std::string& productName);
// The lot as raw material; false, with nothing changed, when the side's storage has no such lot.
bool PickProductionRawMaterial(TBuilding& plant, std::int32_t storageItemID);
// After a pick the count of what was produced starts again.
void SetProductionChoice(TBuilding& plant, bool picked);
// No raw material, no product, nothing produced.
void ClearProductionChoice(TBuilding& plant);
// The choice is done: the product takes the lot's quality and organic state, the panel shows
// it, and the plant runs exactly when it has a raw material and a product made from it.
void CloseProductionChoice(TBuilding& plant);

// The starting town's market hall; nil until a town is built.
extern TBuilding* CityMarketBuilding;

// A starting building of the player for the command's item and footprint; false when the item
// has no definition or there is no list.
bool AddStartingBuilding(const tCommand& command);

// A decorative building of the starting town on (x, y) with the image "Map.asvf" + imageName;
// nil when its footprint does not lie on the map.
TBuilding* AddTownBuilding(std::int32_t x, std::int32_t y, const std::string& imageName, std::int32_t width,
                           std::int32_t height, std::int32_t pattern, std::int32_t offsetX, std::int32_t offsetY);

} // namespace quorvane

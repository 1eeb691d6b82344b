// The building's on-map panel: storage capacity, garage slots, the pen's herd, food, health
// and phases, or the production plant's raw material, product and output, with the warnings
// above it and the control panel of the player's buildings.

#include "simulation/UBuildings.h"

#include "core/DefinitionRecords.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/USoundMusic.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/SafeFormat.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeProgressbar.h"
#include "gui/UGUIeWindow.h"
#include "simulation/GameView.h"
#include "simulation/MapPanels.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"

#include <algorithm>
#include <string>

namespace quorvane {

namespace {

// Builds, refreshes and positions the on-map panel of a building and turns clicks on it into
// changes of the building's record. CreateGUI fills the base window for the building's kind, and
// for the player's buildings the control window too, then RefreshData copies the record into the
// elements and places the windows. Click handlers change the record and mostly just set
// doGUIRefresh, and RefreshGUIPositions picks the flag up in the next pass. The list methods at
// the end fade every panel, then brighten the selected one and close control panels that lose the
// selection.
constexpr std::int32_t kFadedAlpha = 160;
constexpr std::int32_t kShownAlpha = 255;
// Days of food in a full buffer. The food bar and the fodder price both measure the pen's buffer
// against it, so they must change together with the amount BuyFodder fills up to.
constexpr std::int32_t kFullBuffer = 14;
constexpr std::int32_t kConfirmClearPen = 5;

const char* const kBr = " <br> ";

std::string Tr(std::string_view key)
{
    return PanelText(key);
}

// Wraps a member handler as a mouse event for the given building. The ID is read now and copied
// into the closure, so the building must already have its final ID when its panel is built.
template <class Handler>
TMouseClickEvent PanelClick(const TBuilding* building, Handler handler)
{
    const std::int32_t id = building->buildingProperties.ID;
    // The handler finds its building by ID: a panel outliving its building does nothing.
    return [id, handler](TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift) {
        // The list itself can be gone as well, in which case the click is dropped just like one
        // for a building that no longer stands.
        if (TBuilding* b = BuildingList ? BuildingList->GetItemByID(id) : nullptr)
            (b->*handler)(Sender, X, Y, Button, Shift);
    };
}

// part x 100 / whole, a stage of no days counting as complete.
std::int32_t StagePercent(std::int64_t part, std::int64_t whole)
{
    if (whole <= 0)
        return 100;
    return static_cast<std::int32_t>(Round(static_cast<double>(part) * 100.0 / static_cast<double>(whole)));
}

// Takes game hours. The production arrow's hint passes 1 as long as no raw material lot is found
// and the plant's processingTime once there is one.
std::string ProductionTimeText(std::int32_t hours)
{
    // A language file's template may hold any placeholder: it is filled, never trusted.
    return SafeFormat(Tr("[GUI BUILDING SCREEN HINT PRODUCTION TIME]"), hours);
}

TGUIeLabel* AddPanelLabel(TGUIeWindow* window, float x, float y, const std::string& text, const std::string& hint)
{
    return window->container->AddNew<TGUIeLabel>(
        {.x = x, .y = y, .skin = 5, .text = text, .hint = hint, .fontSize = 8});
}

} // namespace

// Drops the pointers to everything inside the base and control windows, while the windows
// themselves and the star window keep theirs. CreateGUI needs this because each kind of building
// sets just its own elements: a pointer left over from an earlier build would pass the null tests
// by which the refresh recognises the player's buttons.
void TBuilding::ForgetPanelContent()
{
    statusGUI = nullptr;
    statusBars.fill(nullptr);
    basePanelImage = imageStorage = imageGarage = imageAnimRel = imageAnimRelID = nullptr;
    imageAnimRelQualityStars = imageAnimRelBio = imageFactoryRawMaterial = imageFactoryProduct = nullptr;
    imageFactoryArrow = nullptr;
    labelStorage = labelGarage = labelAnimRelID = labelFactoryQuantity = nullptr;
    pbarAnimRelFood = nullptr;
    buttonAnimal = buttonWarnFood = buttonWarnFence = buttonWarnIll = nullptr;
    buttonFactoryWarnRawMaterial = buttonFactoryWarnStorage = buttonSellBuilding = buttonAnimRelBuy = nullptr;
    buttonAnimRelBuyFodder = buttonAnimRelBuyFodderOrganic = buttonAnimClearPen = buttonAutoFodderAnimals = nullptr;
    buttonAnimRelRepairFence = buttonFactoryOpen = buttonFactoryOnOff = buttonFactoryAutoActivete = nullptr;
}

// Rebuilds the panel from nothing, so it can be called again when the owner changes. It needs the
// base and control windows to exist already and ends with a full refresh, which also clears the
// flag set here.
void TBuilding::CreateGUI()
{
    // If the method returns early, the flag stays set and the next RefreshGUIPositions still
    // refreshes and places the building.
    doGUIRefresh = true;
    for (TGUIeWindow* window : {baseGUI, controlGUI})
        if (window) {
            window->SetX(0);
            window->SetY(0);
        }
    tBuildingData definition;
    // A negative index means that the building has no definition. The check comes before the
    // windows are emptied, so in that case the old content stays as it was.
    if (!baseGUI || !controlGUI || FindBuildingData(buildingProperties.buildingDataItemName.Str(), definition) < 0)
        return;
    ResetPanelWindow(baseGUI);
    ResetPanelWindow(controlGUI);
    // This follows the reset of both windows and comes before any new element is made, so that the
    // pointers set below are not wiped again.
    ForgetPanelContent();
    const tBuildingProperties& p = buildingProperties;
    // Pattern 0 is the background of the player's buildings and pattern 1 that of all others.
    basePanelImage = baseGUI->container->AddNew<TGUIeImage>(
        {.image = PanelImage("gui_panel_building_130x76"), .pattern = IsPlayers() ? 0 : 1});
    // The window takes the size of its background picture first, because x0 and later the
    // placement over the building are computed from it. A width of 130 gives x0 = (130 - 120) / 2
    // = 5, the left edge from which the control buttons are laid out.
    baseGUI->SetWidth(basePanelImage->Width());
    baseGUI->SetHeight(basePanelImage->Height());
    const float x0 = static_cast<float>((baseGUI->Width() - 120) / 2);
    TGUIObjectList& base = *baseGUI->container;
    switch (p.buildingType) {
    case sbBuildings_Production: CreateProductionGUI(x0); break;
    // A greenhouse has nothing to show, so its base window is hidden. The code after the switch
    // still runs, and the player's greenhouse gets its sell button in the control window.
    case sbBuildings_Greenhouse: baseGUI->SetObjectVisible(false); break;
    case sbBuildings_Storage:
        imageStorage = base.AddNew<TGUIeImage>({.x = 5,
                                                .y = 5,
                                                .image = PanelImage("icon_gui_Market_Storages_26x26"),
                                                .pattern = definition.storageType,
                                                .hint = Tr(definition.buildingName),
                                                .fixWidth = 22,
                                                .fixHeight = 22});
        labelStorage = AddPanelLabel(baseGUI, 35, 5, FormatThousands(p.capacity) + " " + GetUnitName(3, true),
                                     Tr("[GUI PANEL INFO STORAGE CAPACITY]"));
        break;
    case sbBuildings_Garage:
        imageGarage = base.AddNew<TGUIeImage>(
            {.x = 5,
             .y = 5,
             .image = PanelImage("icon_gui_garage_22x22"),
             .hint = Tr(definition.garageType == gtAir ? "[GUI BUILDING SCREEN GARAGE FOR AIR]"
                                                       : "[GUI BUILDING SCREEN GARAGE FOR LAND]")});
        labelGarage =
            AddPanelLabel(baseGUI, 30, 5, std::to_string(p.capacity) + " " + Tr("[GUI BUILDING SCREEN GARAGE SLOT]"),
                          Tr("[GUI PANEL INFO NUMBER OF SLOTS FOR VEHICLE]"));
        break;
    case sbBuildings_AnimalRelated: CreatePenGUI(x0); break;
    default: break;
    }
    // The sell button is common to all kinds of the player's buildings. At x0 + 131 it stands just
    // right of a base panel 130 wide: 5 + 131 = 136.
    if (IsPlayers()) {
        buttonSellBuilding = AddPanelButton(controlGUI, {.image = "button_gui_Territory_30x30",
                                                         .pattern = 32,
                                                         .x = x0 + 131,
                                                         .hint = "[GUI BUILDING SCREEN BUTTON SELL BUILDING]"});
        buttonSellBuilding->FMouseUpEvent = PanelClick(this, &TBuilding::SellBuildingButtonClickEvent);
    }
    // The elements made above are empty or hold defaults; this call gives them their values and
    // moves the windows back from 0, 0 to the building.
    RefreshData();
}

// Lays out the pen's elements once; what they show is set by RefreshPen. The elements in the base
// window are made for every owner, the action buttons for the player alone.
void TBuilding::CreatePenGUI(float x0)
{
    TGUIObjectList& base = *baseGUI->container;
    const std::string idHint = Tr("[GUI BUILDING SCREEN PEN ID]");
    imageAnimRelID = base.AddNew<TGUIeImage>({.x = 5,
                                              .y = 5,
                                              .image = PanelImage("button_gui_FarmersCenterSubCategory_30x30"),
                                              .pattern = 12,
                                              .hint = idHint,
                                              .fixWidth = 22,
                                              .fixHeight = 22});
    // The number shown as the pen's is the building's ID, not the pen's own name from the record.
    labelAnimRelID = AddPanelLabel(baseGUI, 35, 5, std::to_string(buildingProperties.ID), idHint);
    imageAnimRel = base.AddNew<TGUIeImage>({.x = 5, .y = 30, .fixWidth = 22, .fixHeight = 22});
    // The button shares the place of the animal's icon and is added after it, so that the icon can
    // be clicked. RefreshPenHerd gives it the herd's name key in IDStr, which the click handler
    // reads back.
    buttonAnimal = base.AddNew<TGUIeButton>({.x = 5, .y = 30, .image = PanelImage("button_gui_plant_hoover_22x22")});
    buttonAnimal->FMouseDownEvent = PanelButtonDown();
    buttonAnimal->FMouseUpEvent = PanelClick(this, &TBuilding::AnimalButtonClickEvent);
    imageAnimRelQualityStars =
        base.AddNew<TGUIeImage>({.x = 30, .y = 30, .image = PanelImage("icon_soilQualityStars_70x14"), .pattern = 4});
    pbarAnimRelFood =
        base.AddNew<TGUIeProgressbar>({.x = 30, .y = 45, .skin = 7, .width = 96, .height = 7, .text = " "});
    pbarAnimRelFood->HintText = Tr("[GUI PANEL INFO FODDER LEVEL]") + "0%";
    // The three phase bars sit in a window of their own without frame or background, so RefreshPen
    // can show or hide them with one call.
    statusGUI = base.AddNew<TGUIeWindow>({.frameless = true, .noBackground = true});
    for (std::size_t i = 0; i < statusBars.size(); ++i) {
        // The bars join without a gap at x = 30, 62 and 94, each 32 wide. They end at 126, exactly
        // where the food bar above them ends (30 + 96).
        statusBars[i] = statusGUI->container->AddNew<TGUIeProgressbar>(
            {.x = 30.0f + 32.0f * static_cast<float>(i), .y = 58, .skin = 16, .width = 32, .height = 10, .text = " "});
        statusBars[i]->HintText = Tr("[GUI BUILDING SCREEN ANIMAL PHASE " + std::to_string(i) + "]");
    }
    imageAnimRelBio = base.AddNew<TGUIeImage>({.x = 7,
                                               .y = 54,
                                               .image = PanelImage("icon_gui_Organic_16x16"),
                                               .hint = Tr("[GUI BUILDING SCREEN HINT ICON ORGANIC]")});
    // The ID is what PenWarningButtonClickEvent uses to tell the warnings apart, so the two must
    // be kept in step. At y = -20 the buttons stand above the panel's top edge, and they start
    // hidden until a refresh finds a herd.
    const auto warning = [this](std::int32_t id, std::int32_t pattern, float x, const char* hint) {
        TGUIeButton* button = AddPanelButton(
            baseGUI, {.image = "button_gui_BuildingWarn_18x18", .pattern = pattern, .x = x, .y = -20, .hint = hint});
        button->ID = id;
        button->SetObjectVisible(false);
        button->FMouseUpEvent = PanelClick(this, &TBuilding::PenWarningButtonClickEvent);
        return button;
    };
    buttonWarnFood = warning(0, 0, 40, "[GUI BUILDING SCREEN BUTTON WARN FOOD]");
    // This hint stays empty here because the text depends on the fence's state and is written at
    // each refresh of a herd.
    buttonWarnFence = warning(1, 4, 60, "");
    buttonWarnIll = warning(2, 8, 80, "[GUI BUILDING SCREEN BUTTON WARN ILL]");
    // For other owners the control pointers stay null, and RefreshPen takes a null
    // buttonAnimRelBuy as the sign that none of these buttons exist. All of them must therefore be
    // made together.
    if (!IsPlayers())
        return;
    using tClick = void (TBuilding::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState);
    const auto control = [this](std::int32_t pattern, float x, float y, bool sticky, tClick click, const char* hint) {
        TGUIeButton* button = AddPanelButton(controlGUI, {.image = "button_gui_BuildingAnimals_30x30",
                                                          .pattern = pattern,
                                                          .x = x,
                                                          .y = y,
                                                          .sticky = sticky,
                                                          .hint = hint});
        button->FMouseUpEvent = PanelClick(this, click);
        return button;
    };
    // This button is sticky, meaning it holds its down state, because it switches isAutoFodderOn
    // on and off. The five buttons after it each trigger one action and stand in a row, 30 apart,
    // from x0 - 16 to x0 + 104.
    buttonAutoFodderAnimals = control(32, x0 + 131, 36, true, &TBuilding::AutoFodderButtonClickEvent,
                                      "[GUI BUILDING SCREEN BUTTON AUTO FEED ANIMALS]");
    buttonAnimRelBuy = control(0, x0 - 16, 80, false, &TBuilding::BuyAnimalButtonClickEvent,
                               "[GUI BUILDING SCREEN BUTTON BUY ANIMAL]");
    buttonAnimRelBuyFodder = control(4, x0 + 14, 80, false, &TBuilding::BuyFodderButtonClickEvent,
                                     "[GUI BUILDING SCREEN BUTTON BUY FODDER]");
    buttonAnimRelBuyFodderOrganic = control(8, x0 + 44, 80, false, &TBuilding::BuyOrganicFodderButtonClickEvent,
                                            "[GUI BUILDING SCREEN BUTTON BUY FODDER ORGANIC]");
    buttonAnimRelRepairFence = control(12, x0 + 74, 80, false, &TBuilding::RepairFenceButtonClickEvent,
                                       "[GUI BUILDING SCREEN BUTTON REPAIR FENCE]");
    buttonAnimClearPen = control(16, x0 + 104, 80, false, &TBuilding::ClearPenButtonClickEvent,
                                 "[GUI BUILDING SCREEN BUTTON CLEAR PEN]");
}

// Lays out the production plant's elements. Icons, quantity and button states are filled in by
// RefreshProduction.
void TBuilding::CreateProductionGUI(float x0)
{
    TGUIObjectList& base = *baseGUI->container;
    // The ID tells FactoryWarningButtonClickEvent which warning was clicked: 0 for raw material, 1
    // for storage space.
    const auto warning = [this](std::int32_t id, std::int32_t pattern, float x, const char* hint) {
        TGUIeButton* button = AddPanelButton(
            baseGUI, {.image = "button_gui_ProductionWarn_18x18", .pattern = pattern, .x = x, .y = 50, .hint = hint});
        button->ID = id;
        button->SetObjectVisible(false);
        button->FMouseUpEvent = PanelClick(this, &TBuilding::FactoryWarningButtonClickEvent);
        return button;
    };
    buttonFactoryWarnRawMaterial = warning(0, 0, 45, "[GUI BUILDING SCREEN BUTTON FACTORY WARN RAW MATERIALS]");
    buttonFactoryWarnStorage = warning(1, 4, 65, "[GUI BUILDING SCREEN BUTTON FACTORY WARN STORAGE]");
    imageFactoryRawMaterial = base.AddNew<TGUIeImage>({.x = 5, .y = 5, .image = PanelImage("icon_cropOnSign")});
    imageFactoryProduct = base.AddNew<TGUIeImage>({.x = 100, .y = 5, .image = PanelImage("icon_cropOnSign")});
    imageFactoryArrow = base.AddNew<TGUIeImage>({.x = 25, .image = PanelImage("icon_gui_ProductionArrow_70x32")});
    labelFactoryQuantity = AddPanelLabel(baseGUI, 35, 24, "", "");
    // As with the pen, other owners get no control buttons, and the refresh tests
    // buttonFactoryAutoActivete before it touches them.
    if (!IsPlayers())
        return;
    using tClick = void (TBuilding::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState);
    const auto control = [this](std::int32_t pattern, float x, bool sticky, tClick click, const char* hint) {
        TGUIeButton* button = AddPanelButton(controlGUI, {.image = "button_gui_BuildingAnimals_30x30",
                                                          .pattern = pattern,
                                                          .x = x,
                                                          .y = 35,
                                                          .sticky = sticky,
                                                          .hint = hint});
        button->FMouseUpEvent = PanelClick(this, click);
        return button;
    };
    buttonFactoryOpen =
        control(20, x0, false, &TBuilding::FactoryOpenButtonClickEvent, "[GUI BUILDING SCREEN BUTTON FACTORY OPEN]");
    // The on/off and auto-activate buttons are sticky because each mirrors a flag of the plant's
    // record, whereas the open button just leads to the production window.
    buttonFactoryOnOff = control(24, x0 + 90, true, &TBuilding::FactoryOnOffButtonClickEvent,
                                 "[GUI BUILDING SCREEN BUTTON FACTORY ONOFF]");
    buttonFactoryAutoActivete = control(28, x0 + 130, true, &TBuilding::AutoActivateButtonClickEvent,
                                        "[GUI BUILDING SCREEN BUTTON FACTORY AUTO ACTIVATE]");
}

std::int32_t TBuilding::FodderPrice(bool organic) const
{
    const tAnimalProperties& pen = buildingProperties.animalProperties;
    const tAnimalData* animal = AnimalDefinition(pen.animalName);
    const long double feedingCost = animal ? animal->feedingCost : 0;
    const long double left = 1 - pen.foodAndWaterBuffer / static_cast<long double>(kFullBuffer);
    return static_cast<std::int32_t>(
        Round(static_cast<double>(pen.FActualNumberOfAnimals * feedingCost * (organic ? 1.2L : 1.0L) * left)));
}

// Brings the panel in line with the record. Buildings of the two AI owner types keep the content
// CreateGUI gave them and are merely placed. Storage and garages need no refresh either, as their
// texts depend on nothing that changes here.
void TBuilding::RefreshData()
{
    if (baseGUI && basePanelImage && buildingProperties.FBuildingOwner != otAIRented &&
        buildingProperties.FBuildingOwner != otAIBought) {
        if (buildingProperties.buildingType == sbBuildings_AnimalRelated)
            RefreshPen();
        else if (buildingProperties.buildingType == sbBuildings_Production)
            RefreshProduction();
    }
    // This runs for every owner, and it is also what clears doGUIRefresh.
    RefreshGUIPosition();
}

// Starts from a blank herd button, fills in the herd if the record names a known animal, and
// otherwise hides everything that belongs to one. The pen's elements must exist, so CreatePenGUI
// has to have run.
void TBuilding::RefreshPen()
{
    const tAnimalProperties& pen = buildingProperties.animalProperties;
    const bool player = buttonAnimRelBuy != nullptr;
    buttonAnimal->SetObjectVisible(false);
    buttonAnimal->IDStr.clear();
    // The hint is appended to further down, so without this it would grow with each refresh when
    // the animal's name has no definition.
    buttonAnimal->HintText.clear();
    if (player)
        buttonAutoFodderAnimals->SetDown(pen.isAutoFodderOn);
    const tAnimalData* animal = AnimalDefinition(pen.animalName);
    if (animal) {
        // The order matters: RefreshPenHerd sets the food bar, and RefreshPenButtons reads the
        // bar's value to decide whether fodder can be bought.
        RefreshPenHerd(*animal);
        if (player)
            RefreshPenButtons();
        RefreshPenPhases(*animal);
    }
    // This tests the name and not the definition, so it also runs for a name the catalogue does
    // not know. The branch below then sets the bar to 0 and hides these elements again.
    if (!pen.animalName.Empty()) {
        buttonAnimal->HintText += Tr("[GUI BUILDING PRESS TO GET ANIMAL INFO]");
        // A buffer above 14 days would give more than 100: 21 days make 150. The value is cut to
        // the bar's maximum before it goes into the hint, so both show the same number.
        pbarAnimRelFood->currentValue = std::min(pbarAnimRelFood->currentValue, pbarAnimRelFood->maxValue);
        pbarAnimRelFood->HintText =
            Tr("[GUI PANEL INFO FODDER LEVEL]") + std::to_string(pbarAnimRelFood->currentValue) + "%";
        statusGUI->SetObjectVisible(true);
    }
    // With no herd the pen can be stocked and nothing else: buying an animal is enabled, while
    // fodder, fence repair and clearing are disabled.
    if (!animal) {
        pbarAnimRelFood->currentValue = 0;
        for (TGUIObject* element : std::initializer_list<TGUIObject*>{
                 imageAnimRel, buttonAnimal, imageAnimRelQualityStars, pbarAnimRelFood, buttonWarnFood, buttonWarnFence,
                 buttonWarnIll, imageAnimRelBio, statusGUI})
            element->SetObjectVisible(false);
        if (player) {
            buttonAnimRelBuy->SetButtonEnabled(true);
            for (TGUIeButton* button :
                 {buttonAnimRelBuyFodder, buttonAnimRelBuyFodderOrganic, buttonAnimRelRepairFence, buttonAnimClearPen})
                button->SetButtonEnabled(false);
            buttonAnimClearPen->SetObjectVisible(false);
        }
    } else {
        // The herd button, the warnings and the organic icon are left out of this list because
        // RefreshPenHerd has already decided their visibility.
        for (TGUIObject* element :
             std::initializer_list<TGUIObject*>{imageAnimRel, imageAnimRelQualityStars, pbarAnimRelFood, statusGUI})
            element->SetObjectVisible(true);
    }
}

void TBuilding::RefreshPenHerd(const tAnimalData& animal)
{
    const tAnimalProperties& pen = buildingProperties.animalProperties;
    const std::string herd = Tr(pen.animalName.Str());
    imageAnimRel->SetImage(PanelImage(ArchiveName(animal.mediaFileID) + "animal-icons_22x22"));
    imageAnimRel->SetPattern(animal.iconPattern);
    buttonAnimal->SetObjectVisible(true);
    buttonAnimal->IDStr = pen.animalName.Str();
    // The capacity comes first and the present number second, so a pen for 20 holding 12 shows
    // "20/12".
    buttonAnimal->HintText = herd + kBr + Tr("[GUI PANEL INFO ANIMALS IN PEN MAX/AVAILABLE]") +
                             std::to_string(pen.maxNumberOfAnimals) + "/" + std::to_string(pen.FActualNumberOfAnimals) +
                             kBr;
    // The stars and the percentage use the rounded quality, while the quality's wording is chosen
    // from the exact value.
    const auto quality = RoundToInt32(pen.FAnimalsQuality);
    imageAnimRelQualityStars->SetPattern(GetSoilQualityClass(quality));
    imageAnimRelQualityStars->HintText = Tr("[GUI PANEL INFO ANIMAL QUALITY]") + kBr +
                                         Tr(GetSoilQualityTextKeyByValue(pen.FAnimalsQuality)) + " (" +
                                         std::to_string(quality) + "%)";
    pbarAnimRelFood->currentValue = StagePercent(pen.foodAndWaterBuffer, kFullBuffer);
    // Each pen warning stays visible until its read flag is set, which a click on it does. The
    // condition itself, such as isFoodShortage, is not looked at here.
    buttonWarnFood->SetObjectVisible(!pen.isFoodShortageRead);
    buttonWarnFence->SetObjectVisible(!pen.fenceStateRead);
    buttonWarnFence->HintText = pen.FFenceState == 1   ? Tr("[GUI BUILDING SCREEN BUTTON WARN FENCE DAMAGED]")
                                : pen.FFenceState == 2 ? Tr("[GUI BUILDING SCREEN BUTTON WARN FENCE LEAKY]")
                                                       : std::string();
    buttonWarnIll->SetObjectVisible(!pen.isIllRead);
    imageAnimRelBio->SetObjectVisible(pen.FIsOrganic);
}

// Sets the player's action buttons for a pen with a herd. Each hint is written anew and gets a
// price line just when the action is possible.
void TBuilding::RefreshPenButtons()
{
    const tAnimalProperties& pen = buildingProperties.animalProperties;
    const std::string currency = GetCurrencyName();
    // A pen holds one herd at a time, so buying stays disabled until the pen is empty again.
    buttonAnimRelBuy->SetButtonEnabled(false);
    // Anything below a full bar counts: 13 of 14 days round to 93 and already allow buying.
    const bool hungry = pbarAnimRelFood->currentValue < 100;
    buttonAnimRelBuyFodder->SetButtonEnabled(hungry);
    buttonAnimRelBuyFodder->HintText = Tr("[GUI BUILDING SCREEN BUTTON BUY FODDER]");
    if (hungry)
        buttonAnimRelBuyFodder->HintText += kBr + Tr("[COST]") + FormatThousands(FodderPrice(false)) + currency;
    // Organic fodder is offered to an organic herd alone; ordinary fodder stays available to it as
    // well.
    const bool organicFodder = hungry && pen.FIsOrganic;
    buttonAnimRelBuyFodderOrganic->SetButtonEnabled(organicFodder);
    buttonAnimRelBuyFodderOrganic->HintText = Tr("[GUI BUILDING SCREEN BUTTON BUY FODDER ORGANIC]");
    if (organicFodder)
        buttonAnimRelBuyFodderOrganic->HintText += kBr + Tr("[COST]") + FormatThousands(FodderPrice(true)) + currency;
    const bool broken = pen.FFenceState == 1 || pen.FFenceState == 2;
    buttonAnimRelRepairFence->SetButtonEnabled(broken);
    buttonAnimRelRepairFence->HintText = Tr("[GUI BUILDING SCREEN BUTTON REPAIR FENCE]");
    // The price is 8 for each point missing to 100: a fence at quality 25 costs (100 - 25) x 8 =
    // 600.
    if (broken)
        buttonAnimRelRepairFence->HintText +=
            kBr + Tr("[COST]") + FormatThousands(Round(static_cast<double>((100 - pen.FFenceQuality) * 8))) + currency;
    // A herd can be sent away while it is young (state 0). From maturity on the button is hidden.
    buttonAnimClearPen->SetButtonEnabled(pen.FEvolveState == 0);
    buttonAnimClearPen->SetObjectVisible(pen.FEvolveState == 0);
}

// Fills one bar for each phase of life: finished phases are at 100, the current one grows with the
// days, later ones are 0. With matureStart 30, matureEnd 90 and an age of 45 days, a mature herd
// shows 100, 25, 0 and has 45 days left.
void TBuilding::RefreshPenPhases(const tAnimalData& animal)
{
    const tAnimalProperties& pen = buildingProperties.animalProperties;
    const std::int64_t age = DaysBetween(pen.dateOfAnimalBuy, GameState.gameDate);
    std::array<std::int32_t, 3> values{};
    std::int32_t barWithDays = -1;
    std::int64_t daysLeft = 0;
    // The phase comes from the stored state and not from the age, so the bars change phase when
    // the daily ageing pass changes the state.
    switch (pen.FEvolveState) {
    case 0:
        values = {StagePercent(age, animal.matureStart), 0, 0};
        barWithDays = 0;
        daysLeft = animal.matureStart - age;
        break;
    case 1:
        values = {100, StagePercent(age - animal.matureStart, animal.matureEnd - animal.matureStart), 0};
        barWithDays = 1;
        daysLeft = animal.matureEnd - age;
        break;
    case 2:
        values = {100, 100, StagePercent(age - animal.matureEnd, animal.lifeTime - animal.matureEnd)};
        barWithDays = 2;
        daysLeft = animal.lifeTime - age;
        break;
    // An emptied pen shows all three bars full and has no next state, so no days are added. Any
    // other value, such as 255 for never stocked, leaves the bars at 0.
    case 3: values = {100, 100, 100}; break;
    default: break;
    }
    for (std::size_t i = 0; i < statusBars.size(); ++i) {
        // The percentage can leave the range when the age and the stored state do not match, for
        // instance when the age is already past the phase's end.
        statusBars[i]->currentValue = std::clamp(values[i], statusBars[i]->minValue, statusBars[i]->maxValue);
        // The hint is set afresh each time, so the line with the days left, added below, does not
        // pile up and disappears from a phase that is over.
        statusBars[i]->HintText = Tr("[GUI BUILDING SCREEN ANIMAL PHASE " + std::to_string(i) + "]");
    }
    if (barWithDays >= 0)
        statusBars[static_cast<std::size_t>(barWithDays)]->HintText +=
            kBr + Tr("[GUI PANEL INFO ANIMALS DAYS LEFT TO NEXT STATE]") + std::to_string(daysLeft);
}

// Shows the plant's state in this order: warnings and buttons, arrow, raw material, product,
// quantity. Each icon is first put back to the empty sign and then replaced if its goods are
// found.
void TBuilding::RefreshProduction()
{
    const tProductionPlantProperties& plant = buildingProperties.productionPlantProperties;
    // A warning shows as long as its condition lasts and flashes until it has been read. That
    // differs from the pen, where reading a warning hides it.
    buttonFactoryWarnStorage->SetObjectVisible(plant.isNoFreeStorageSpace);
    buttonFactoryWarnStorage->SetFlash(!plant.isNoFreeStorageSpaceRead);
    buttonFactoryWarnRawMaterial->SetObjectVisible(plant.isLackOfRawMaterial);
    buttonFactoryWarnRawMaterial->SetFlash(!plant.isLackOfRawMaterialRead);
    // The two switches are created together, so this one test covers buttonFactoryOnOff too.
    if (buttonFactoryAutoActivete) {
        buttonFactoryAutoActivete->SetDown(plant.isAutoActivate);
        // Auto-activation cannot be switched while the plant lacks raw material or storage space.
        buttonFactoryAutoActivete->SetButtonEnabled(!plant.isNoFreeStorageSpace && !plant.isLackOfRawMaterial);
        buttonFactoryOnOff->SetDown(plant.FActive);
    }
    // The arrow is set to the stopped state first, and a running plant overrides it.
    imageFactoryArrow->SetPattern(1);
    imageFactoryArrow->HintText = Tr("[PRODUCT GUI HINT PRODUCTION OFF]");
    if (plant.FActive) {
        imageFactoryArrow->SetPattern(0);
        imageFactoryArrow->HintText = Tr("[PRODUCT GUI HINT PRODUCTION ON]") + kBr + ProductionTimeText(1);
    }
    imageFactoryRawMaterial->SetImage(PanelImage("icon_cropOnSign"));
    imageFactoryRawMaterial->SetPattern(0);
    // A lot used up, sold or never set leaves no hint of what it was.
    imageFactoryRawMaterial->HintText.clear();
    // Quality and organic state of the raw material, kept for both hints: the product inherits
    // them from the lot, so its hint repeats the same text. It stays empty when no lot is found.
    std::string detail;
    TStorageItem* raw = nullptr;
    tProductData product;
    // An ID of 0 or less means that no lot is chosen, and the storage list is null until the
    // building has an owner. The lot must also still be in storage and its goods be known, or the
    // empty sign remains.
    if (plant.rawMaterialStorageItemID > 0 && storageListBuf &&
        storageListBuf->GetStorageItemByID(plant.rawMaterialStorageItemID, raw) >= 0 && raw &&
        FindProductData(raw->properties.itemName.Str(), product) >= 0) {
        imageFactoryRawMaterial->SetImage(ProductIconImage(product));
        imageFactoryRawMaterial->SetPattern(product.iconPattern);
        detail = kBr + Tr("[BUILDING HINT QUALITY:]") + Tr(GetSoilQualityTextKey(raw->properties.quality));
        if (raw->properties.isOrganic)
            detail += kBr + Tr("[GUI BUILDING SCREEN HINT ORGANIC]");
        imageFactoryRawMaterial->HintText = Tr(product.productName) + detail;
        if (plant.FActive)
            imageFactoryArrow->HintText =
                Tr("[PRODUCT GUI HINT PRODUCTION ON]") + kBr + ProductionTimeText(plant.processingTime);
    }
    imageFactoryProduct->SetImage(PanelImage("icon_cropOnSign"));
    imageFactoryProduct->SetPattern(0);
    imageFactoryProduct->HintText.clear();
    // The record is reused for the product, which is safe to do because the raw material's hint
    // has been written by now.
    if (FindProductData(plant.productName.Str(), product) >= 0) {
        imageFactoryProduct->SetImage(ProductIconImage(product));
        imageFactoryProduct->SetPattern(product.iconPattern);
        imageFactoryProduct->HintText = Tr(product.productName) + detail;
    }
    // Always three decimals, so 1.5 is shown as "1.500" before the unit.
    const std::string quantity =
        SafeFormat("%.3f", static_cast<double>(plant.producedQuantity)) + " " + GetUnitName(3, true);
    // A new text is measured and drawn again: only a changed one is set.
    if (labelFactoryQuantity->OutText() != quantity)
        labelFactoryQuantity->setText(quantity);
}

// Places the panel's windows over the building without touching their content, and takes the
// building's refresh flag down even when it has no panel.
void TBuilding::RefreshGUIPosition()
{
    doGUIRefresh = false;
    if (!baseGUI)
        return;
    const tBuildingProperties& p = buildingProperties;
    // The map position is the footprint's corner with the largest X and Y, so the opposite corner
    // is found by going back. A building 3 wide at X = 10 covers 8 to 10, and x becomes 10 - 3 + 1
    // = 8.
    const std::int32_t x = baseProperties.mapPos.X - p.widthOnMap + 1;
    const std::int32_t y = baseProperties.mapPos.Y - p.heightOnMap + 1;
    const tPanelScreenPlace place =
        PanelPlace(static_cast<float>(MapToScreenX(x, y)), static_cast<float>(MapToScreenY(x, y)), p.widthOnMap,
                   p.heightOnMap, baseGUI->Width(), baseGUI->Height());
    // The three windows get the same origin. The control buttons' positions, some of them outside
    // the base panel, are measured from it, so the windows must move together.
    for (TGUIeWindow* window : {baseGUI, controlGUI, acquiredStars})
        MovePanelWindow(window, place.x, place.y);
    if (acquiredStars)
        acquiredStars->SetObjectVisible(p.CollectedStars() > 0);
}

void TBuilding::SetControlGUIVisible(bool newVisible)
{
    // Another owner's building never opens its control window, but the sound and the tutorial
    // event below follow for it too.
    if (controlGUI)
        controlGUI->SetObjectVisible(newVisible && IsPlayers());
    tBuildingData definition;
    if (FindBuildingData(buildingProperties.buildingDataItemName.Str(), definition) < 0)
        return;
    // A pen sounds like its herd and is silent when it has none. It returns before the building's
    // own sound, so the two are not played together.
    if (buildingProperties.buildingType == sbBuildings_AnimalRelated) {
        if (const tAnimalData* animal = AnimalDefinition(buildingProperties.animalProperties.animalName))
            PlaySoundEffect(animal->ambientSoundFile, 0, 0.4f);
        GameView().TutorialEvent(teClickPen);
        return;
    }
    PlaySoundEffect(definition.soundFile, 0, 0.4f);
    if (buildingProperties.buildingType == sbBuildings_Production)
        GameView().TutorialEvent(teClickProductionPlant);
}

void TBuilding::BuyAnimalButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // The pen's size decides which kinds of animals the shop offers, and the category is locked so
    // that no unsuitable size can be browsed. A size outside 0 to 2 keeps all categories.
    tFarmersCenterSubCategory sub = sbAll;
    switch (buildingProperties.animalProperties.animalSizeType) {
    case 0: sub = sbAnimals_Small; break;
    case 1: sub = sbAnimals_Medium; break;
    case 2: sub = sbAnimals_Large; break;
    default: break;
    }
    OpenFarmersCenterFromPanel({.mainCategory = mcAnimals,
                                .subCategory = sub,
                                .lockSubCategory = true,
                                .quantity = buildingProperties.capacity,
                                .command = fccAnimals,
                                .buildingID = buildingProperties.ID});
    GameView().TutorialEvent(teBtnBuildingBuyAnimal);
}

void TBuilding::AnimalButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (!Sender)
        return;
    // IDStr holds the herd's name key, put there by RefreshPenHerd, so the shop opens at the
    // animal living in this pen.
    OpenFarmersCenterFromPanel({.mainCategory = mcAnimals,
                                .lockSubCategory = true,
                                .buildingID = buildingProperties.ID,
                                .itemID = Sender->IDStr});
}

void TBuilding::BuyFodderButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    BuyFodder(false);
}

void TBuilding::BuyOrganicFodderButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    BuyFodder(true);
}

void TBuilding::RepairFenceButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    RepairFence();
}

void TBuilding::AutoFodderButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // The button holds the new state and the record follows it. A sender that is null or no button
    // changes nothing, and the refresh then sets the button from the record.
    if (auto* button = dynamic_cast<TGUIeButton*>(Sender))
        buildingProperties.animalProperties.isAutoFodderOn = button->Down();
    doGUIRefresh = true;
}

void TBuilding::AutoActivateButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (auto* button = dynamic_cast<TGUIeButton*>(Sender))
        buildingProperties.productionPlantProperties.isAutoActivate = button->Down();
    doGUIRefresh = true;
}

void TBuilding::ClearPenButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                         TShiftState Shift)
{
    // With confirmations switched off, the same handler runs at once that the window's yes button
    // would call.
    if (!GameSettings.confirmWindows) {
        ClearPenConfirmedEvent(Sender, X, Y, Button, Shift);
        return;
    }
    // The answer goes through PanelClick, so the building is looked up again by its ID and a yes
    // given after it has gone does nothing.
    GameView().OpenConfirmation({.text = Tr("[BUILDING CLEAR PEN]"),
                                 .ID = kConfirmClearPen,
                                 .ID2 = 0,
                                 .IDStr = buildingProperties.animalProperties.animalName.Str(),
                                 .yes = PanelClick(this, &TBuilding::ClearPenConfirmedEvent)});
}

void TBuilding::ClearPenConfirmedEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    ClearPen();
    doGUIRefresh = true;
}

void TBuilding::SellBuildingButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                             TShiftState Shift)
{
    const tBuildingProperties& p = buildingProperties;
    // A price of 0 marks a building that was not bought, and such a building cannot be sold. The
    // player gets a message instead, if there is a mission to show it.
    if (p.priceOfBought == 0) {
        if (MissionData)
            MissionData->CreateTextWindow(Tr("[GUI BUILDING CAN'T SELL BASE BUILDING]"), false, true);
        return;
    }
    if (!GameSettings.confirmWindows) {
        SellBuildingConfirmedEvent(Sender, X, Y, Button, Shift);
        return;
    }
    tBuildingData definition;
    FindBuildingData(p.buildingDataItemName.Str(), definition);
    // The income shown is half the price paid, in whole units: 1501 gives 750.
    GameView().OpenConfirmation({.text = Tr("[GUI BUILDING CONFIRM SELL BUILDING]") + kBr +
                                         Tr(definition.buildingName) + kBr + Tr("[INCOME]") +
                                         FormatThousands(p.priceOfBought / 2) + GetCurrencyName(),
                                 .yes = PanelClick(this, &TBuilding::SellBuildingConfirmedEvent)});
}

void TBuilding::SellBuildingConfirmedEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // Agreeing does not guarantee the sale: SellBuilding still refuses while the side needs the
    // storage room or the garage slots.
    SellBuilding();
}

void TBuilding::FactoryOpenButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (MissionData)
        MissionData->CreateGUIProduction(this);
    GameView().TutorialEvent(teBtnBuildingOpenFactory);
}

void TBuilding::FactoryOnOffButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    tProductionPlantProperties& plant = buildingProperties.productionPlantProperties;
    auto* button = dynamic_cast<TGUIeButton*>(Sender);
    if (!button)
        return;
    // A plant can start when it has both a raw material and a product. The sticky button has
    // already gone down by now, so it is released again to match the record. Stopping a running
    // plant skips this check.
    if (!plant.FActive && (plant.rawMaterialStorageItemID <= 0 || plant.productName.Empty())) {
        if (MissionData)
            MissionData->CreateTextWindow(Tr("[GUI BUILDING SCREEN SET PRODUCTION FIRST BEFORE ACTIVATING IT]"), false,
                                          true);
        button->SetDown(false);
        return;
    }
    doGUIRefresh = true;
    plant.FActive = button->Down();
    // A stopped plant has nothing to warn about: both conditions are cleared and marked as read,
    // so an old warning neither shows nor flashes.
    if (!plant.FActive) {
        plant.isLackOfRawMaterial = plant.isNoFreeStorageSpace = false;
        plant.isLackOfRawMaterialRead = plant.isNoFreeStorageSpaceRead = true;
    }
    // Auto-activation follows the main switch in both directions, so a plant stopped by hand does
    // not start itself again. The player can then change it separately with its own button.
    if (buttonFactoryAutoActivete)
        buttonFactoryAutoActivete->SetDown(plant.FActive);
    plant.isAutoActivate = plant.FActive;
}

void TBuilding::FactoryWarningButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                               TShiftState)
{
    if (!Sender)
        return;
    tProductionPlantProperties& plant = buildingProperties.productionPlantProperties;
    // Reading a warning ends its flashing; the sign itself stays until the condition is gone.
    if (Sender->ID == 0)
        plant.isLackOfRawMaterialRead = true;
    else if (Sender->ID == 1)
        plant.isNoFreeStorageSpaceRead = true;
    doGUIRefresh = true;
}

void TBuilding::PenWarningButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (!Sender)
        return;
    tAnimalProperties& pen = buildingProperties.animalProperties;
    // The numbers are the IDs given in CreatePenGUI. Once the flag is set, the next refresh hides
    // the button.
    switch (Sender->ID) {
    case 0: pen.isFoodShortageRead = true; break;
    case 1: pen.fenceStateRead = true; break;
    case 2: pen.isIllRead = true; break;
    default: return;
    }
    doGUIRefresh = true;
}

void TBuildingList::ShowControlPanel(std::int32_t buildingID)
{
    if (TBuilding* b = GetItemByID(buildingID))
        b->SetControlGUIVisible(true);
}

// Dims every panel to 160, or makes them fully transparent when the mission has building panels
// turned off. Without a mission they count as shown. The selected panel is dimmed too, so
// ShowPanel has to come afterwards to brighten it.
void TBuildingList::FadePanels()
{
    const bool shown = !MissionData || MissionData->showBuildingAndTerritoryGui;
    for (std::int32_t i = 0; i < Count(); ++i)
        if (TBuilding* b = GetItem(i); b->baseGUI)
            b->baseGUI->SetAlpha(shown ? kFadedAlpha : 0);
}

// Makes the building the selected one and shows its panel at full strength; -1 ends the selection.
// It does not dim the panel that was selected before, which is left to FadePanels.
bool TBuildingList::ShowPanel(std::int32_t buildingID, bool forceRefresh)
{
    // Kept so that RefreshGUIPositions can repeat this call when the whole list is flagged.
    showPanelForBuildingID = buildingID;
    // A building's control panel closes with the selection, unless a click pinned it.
    const auto hideUnpinned = [this] {
        // The pin does not count while PanelJustOpened is set: then the old building's control
        // panel closes even though PanelPinned is true.
        if (TBuilding* b = GetItemByID(selectedBuildingID); b && b->controlGUI && !(PanelPinned && !PanelJustOpened))
            b->controlGUI->SetObjectVisible(false);
    };
    if (buildingID == -1) {
        hideUnpinned();
        selectedBuildingID = -1;
    } else if (buildingID != selectedBuildingID || forceRefresh) {
        // A forced refresh of the same building skips this, so its open control panel is not
        // closed under the player's mouse.
        if (buildingID != selectedBuildingID)
            hideUnpinned();
        selectedBuildingID = buildingID;
    }
    // The selection has been settled above, so it is the new building's panel that becomes opaque.
    if (TBuilding* b = GetItemByID(selectedBuildingID); b && b->baseGUI)
        b->baseGUI->SetAlpha(kShownAlpha);
    return false;
}

void TBuildingList::RefreshGUIPositions()
{
    if (doGUIRefresh)
        ShowPanel(showPanelForBuildingID, true);
    // The list's flag refreshes every building, otherwise just those with their own flag.
    // RefreshData clears the building's flag on its way through RefreshGUIPosition.
    for (std::int32_t i = 0; i < Count(); ++i)
        if (TBuilding* b = GetItem(i); b->doGUIRefresh || doGUIRefresh)
            b->RefreshData();
    // Cleared last, because the loop above still reads it for each building.
    doGUIRefresh = false;
}

} // namespace quorvane

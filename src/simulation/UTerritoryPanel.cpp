// The territory's on-map panel: its base part (soil, water, crop, yield, organic status, the
// growth phases and the warnings), its control part (the work buttons and switches of the
// player's fields), its star, and the list's selection border.

#include "simulation/UTerritory.h"

#include "core/UPlant.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/SafeFormat.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeProgressbar.h"
#include "gui/UGUIeWindow.h"
#include "simulation/AcquiredStars.h"
#include "simulation/GameView.h"
#include "simulation/MapPanels.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UVehicles.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorvane {

namespace {

// Serves both as the length of the star's animation and as the frame where its hover image starts,
// so a change here moves both.
constexpr std::int32_t kStarFrames = 18;
// FadePanels gives base panels this alpha, the selected one included; CreateTerritoryBorder then
// lifts the selected one back to kShownAlpha.
constexpr std::int32_t kFadedAlpha = 160;
constexpr std::int32_t kShownAlpha = 255;
// Compared with "greater than", so the wait ends on day 181. The organic status in RefreshData and
// the fertilizing button in RefreshButtons share this limit.
constexpr std::int32_t kFertilizeAfterDays = 180;

const char* const kBr = " <br> ";

std::string Tr(std::string_view key)
{
    return PanelText(key);
}

// Builds a mouse handler from a member function with the usual five arguments.
// WateringButtonClickEvent takes none, so CreateControlButtons writes its own lambda for it, with
// the same lookup by ID.
template <class Handler>
TMouseClickEvent PanelClick(TTerritory* territory, Handler handler)
{
    const std::int32_t id = territory->properties.ID;
    // The handler finds its territory by ID: a panel outliving its field does nothing.
    return [id, handler](TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift) {
        if (TTerritory* t = TerritoryList ? TerritoryList->GetItemByID(id) : nullptr)
            (t->*handler)(Sender, X, Y, Button, Shift);
    };
}

bool IsHarvestState(tTerritoryButtonState state)
{
    // A mature crop may already be harvested, though GetYieldDayModifier grants it just a part of
    // the yield until the phase has run out.
    return state == tbsMature || state == tbsHarvestable || state == tbsOverripe;
}

// The share of a phase shown beside the expected yield: how far a mature crop has come, 100
// when harvestable, and what is left of an overripe one; a phase of 0 days is complete (mature)
// or over (overripe). Nothing in the other states.
std::string GainPercentText(const tTerritoryProperties& p)
{
    // Follows the same rule as GetYieldDayModifier and must change together with it, or the
    // percentage would not match the quantity it stands beside. With 3 of 10 days left the text is
    // " (70%)" for a mature crop and " (30%)" for an overripe one.
    const double daysFor = p.daysForNextState;
    const double daysLeft = p.daysLeftForNextState;
    std::int64_t percent = 0;
    switch (p.TerritoryGrowState()) {
    case gs_Mature: percent = daysFor == 0 ? 100 : Round((1 - daysLeft / daysFor) * 100); break;
    case gs_Harvestable: percent = 100; break;
    case gs_Overripe: percent = daysFor == 0 ? 0 : Round(daysLeft / daysFor * 100); break;
    default: return {};
    }
    return " (" + SafeFormat("%d%%", percent) + ")";
}

bool ShowsExpectedYield(tGrowState state)
{
    return (state >= gs_Sown && state <= gs_Harvestable) || state == gs_Overripe;
}

// A crop that machines may harvest goes to a harvester, except in a greenhouse, where farm workers
// pick every crop.
bool HarvestedByMachine(const tPlantData& plant, const tTerritoryProperties& p)
{
    // Both the harvest button and the yield forecast ask here, so the forecast is made for the
    // kind of worker that the button will offer.
    return (plant.harvestableBy == htAll || plant.harvestableBy == htMechanic) && !p.isGreenhouse;
}

// The efficiency a harvest of the field would have now: that of the player's best free machine
// (or farm worker) for it, or full while the player has none and is still to choose one.
long double HarvestEfficiencyNow(const tPlantData& plant, const tTerritoryProperties& p)
{
    const long double best =
        VehicleList ? VehicleList->BestFreeEfficiency(
                          HarvestedByMachine(plant, p) ? sbVehicles_HarvesterMechanical : sbFarmWorker, otOwnBought)
                    : 0;
    // A result of 0 would show an expected yield of nothing, so it is replaced by full efficiency.
    // The same happens while there is no vehicle list.
    return best > 0 ? best : 1;
}

} // namespace

// Makes the three windows of a field. The base and control windows stay empty until CreateGUI
// fills them, and it may refill them later; the star is made here, as CreateGUI does not touch its
// window.
void TTerritory::CreatePanels()
{
    baseGUI = NewPanelWindow();
    controlGUI = NewPanelWindow();
    acquiredStars = NewPanelWindow();
    if (!acquiredStars)
        return;
    animatedStar = acquiredStars->container->AddNew<TGUIeAnimatedImage>({.x = -40.0f,
                                                                         .y = 20,
                                                                         .image = PanelImage("animatedStar_35x35"),
                                                                         .animCount = kStarFrames,
                                                                         .animSpeed = 1,
                                                                         .hooverStart = kStarFrames,
                                                                         .hint = Tr("[GUI HINT COLLECT STARS]")});
    // The star's handler is not built by PanelClick, so the image itself carries the territory's
    // ID and kind.
    animatedStar->ID = properties.ID;
    animatedStar->IDStr = "TERRITORY";
    animatedStar->FMouseDownEvent = AcquiredStarImageClick;
}

// Takes the windows out of the GUI tree and then drops the pointers, so that later refreshes find
// null and skip them. Without a GUIRoot just the pointers are dropped.
void TTerritory::Destory()
{
    if (GUIRoot)
        for (TGUIeWindow* window : {baseGUI, controlGUI, acquiredStars})
            if (window)
                GUIRoot->Remove(window);
    ForgetPanels();
}

// Clears pointers and removes nothing from the screen. A caller whose windows are still in the GUI
// tree needs Destory instead.
void TTerritory::ForgetPanels()
{
    baseGUI = controlGUI = acquiredStars = nullptr;
    animatedStar = nullptr;
    ForgetPanelContent();
}

// Must name each child pointer that the Create methods fill. RefreshData and RefreshStatusBar test
// some of them for null to learn whether the content exists, and a pointer left over from before a
// rebuild would be used after its object was taken out of the window.
void TTerritory::ForgetPanelContent()
{
    statusGUI = nullptr;
    statusBars.fill(nullptr);
    basePanelImage = imageSoilQuality = imageSoilQualityStars = imagePlant = imageBio = imageTerritoryGain = nullptr;
    pbarWater = nullptr;
    buttonPlant = nullptr;
    labelTerritoryGain = nullptr;
    button_WarnIll = button_WarnWater = button_WarnFrost = button_WarnBurnt = button_WarnHarvestable = nullptr;
    button_TerritoryRest = button_Fertilization = button_Sowing = button_Spray1 = button_Spray2 = nullptr;
    button_Harvest = button_Watering = button_WateringAuto = button_GreenhouseHeater = buttonTerritorySell = nullptr;
}

// Rebuilds the panel's content from nothing. The order matters: the windows are emptied, the old
// child pointers forgotten, new children made and at last filled with values by RefreshData.
// Ownership decides here on the background pattern and the control buttons, so a change of owner
// needs a new call and not just a refresh.
void TTerritory::CreateGUI()
{
    doGUIRefresh = true;
    if (!baseGUI || !controlGUI)
        return;
    ResetPanelWindow(baseGUI);
    ResetPanelWindow(controlGUI);
    ForgetPanelContent();
    const bool player = IsPlayers();
    baseGUI->SetObjectVisible(properties.FterritoryOwner != otNobody);
    // The control part starts hidden even for the player's own field; SetControlGUIVisible opens
    // it.
    controlGUI->SetObjectVisible(false);
    CreateBasePanel(player);
    CreateWarningButtons();
    if (player)
        CreateControlButtons();
    RefreshData();
}

void TTerritory::CreateBasePanel(bool player)
{
    TGUIObjectList& base = *baseGUI->container;
    basePanelImage =
        base.AddNew<TGUIeImage>({.image = PanelImage("gui_panel_territory_130x76"), .pattern = player ? 0 : 1});
    // The window takes its size from the background image. CreateControlButtons centres its row by
    // this width and RefreshGUIPosition places the panel by it, so it has to be set before them.
    baseGUI->SetWidth(basePanelImage->Width());
    baseGUI->SetHeight(basePanelImage->Height());
    statusGUI = base.AddNew<TGUIeWindow>({.frameless = true, .noBackground = true});
    imageSoilQuality = base.AddNew<TGUIeImage>({.x = 5, .y = 5, .image = PanelImage("icon_soilQuality")});
    imageSoilQualityStars =
        base.AddNew<TGUIeImage>({.x = 30,
                                 .y = 5,
                                 .image = PanelImage("icon_soilQualityStars_70x14"),
                                 .pattern = GetSoilQualityClass(RoundToInt32(properties.AverageSoilNutrientValue()))});
    pbarWater = base.AddNew<TGUIeProgressbar>({.x = 30, .y = 20, .skin = 2, .width = 96, .height = 7, .text = " "});
    pbarWater->HintText = Tr("[GUI TERRITORY SCREEN PBAR WATER]");
    imagePlant = base.AddNew<TGUIeImage>({.x = 5, .y = 28, .image = PanelImage("icon_cropOnSign")});
    // Lies on the same spot as the crop's icon and takes the clicks for it. RefreshPlant shows it
    // when the crop's product is known.
    buttonPlant = base.AddNew<TGUIeButton>({.x = 5, .y = 28, .image = PanelImage("button_gui_plant_hoover_22x22")});
    buttonPlant->FMouseDownEvent = PanelButtonDown();
    buttonPlant->FMouseUpEvent = PanelClick(this, &TTerritory::PlantButtonClickEvent);
    for (std::size_t i = 0; i < statusBars.size(); ++i) {
        const std::string index = std::to_string(i);
        // The bars join without gaps, 12 wide and 12 apart: bar 0 starts at 30, bar 3 at 66 and
        // bar 7 at 114. Their index is the phase number that RefreshStatusBar works with.
        statusBars[i] = statusGUI->container->AddNew<TGUIeProgressbar>(
            {.x = 30.0f + 12.0f * static_cast<float>(i), .y = 33, .skin = 16, .width = 12, .height = 10, .text = " "});
        statusBars[i]->HintText = Tr("[GUI TERRITORY SCREEN PHASE " + index + "]");
    }
    imageBio = base.AddNew<TGUIeImage>({.x = 110,
                                        .y = 2,
                                        .image = PanelImage("icon_gui_Organic_16x16"),
                                        .hint = Tr("[GUI TERRITORY SCREEN ICON ORGANIC]")});
    imageTerritoryGain = base.AddNew<TGUIeImage>({.x = 5,
                                                  .y = 50,
                                                  .image = PanelImage("icon_gui_FarmersMarket_ItemProperties_26x26"),
                                                  .pattern = 23,
                                                  .hint = Tr("[GUI TERRITORY SCREEN HINT GAIN]"),
                                                  .fixWidth = 22,
                                                  .fixHeight = 22});
    labelTerritoryGain = base.AddNew<TGUIeLabel>({.x = 30, .y = 48, .skin = 5, .text = "0 t", .fontSize = 8});
}

void TTerritory::CreateWarningButtons()
{
    struct tWarning {
        TGUIeButton* TTerritory::*button;
        std::int32_t pattern;
        float x;
        const char* hint;
    };
    // The order of this table is a contract: a row's index becomes the button's ID, which
    // WarningButtonClickEvent turns into a read flag, and RefreshData lists its flags in the same
    // order. A new or moved row must be matched in both places.
    static constexpr std::array<tWarning, 5> kWarnings{{
        {&TTerritory::button_WarnIll, 0, 17, "[GUI TERRITORY SCREEN BUTTON WARN ILL]"},
        {&TTerritory::button_WarnWater, 4, 37, "[GUI TERRITORY SCREEN BUTTON WARN WATER]"},
        {&TTerritory::button_WarnFrost, 8, 57, "[GUI TERRITORY SCREEN BUTTON WARN FROST]"},
        {&TTerritory::button_WarnBurnt, 12, 77, "[GUI TERRITORY SCREEN BUTTON WARN BURNT]"},
        {&TTerritory::button_WarnHarvestable, 16, 97, "[GUI TERRITORY SCREEN BUTTON WARN HARVESTABLE]"},
    }};
    for (std::size_t i = 0; i < kWarnings.size(); ++i) {
        const tWarning& w = kWarnings[i];
        TGUIeButton* button = AddPanelButton(
            baseGUI,
            {.image = "button_gui_TerritoryWarn_18x18", .pattern = w.pattern, .x = w.x, .y = -20, .hint = w.hint});
        button->ID = static_cast<std::int32_t>(i);
        button->ID2 = properties.ID;
        button->FMouseUpEvent = PanelClick(this, &TTerritory::WarningButtonClickEvent);
        this->*w.button = button;
    }
}

void TTerritory::CreateControlButtons()
{
    using tClick = void (TTerritory::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState);
    struct tControl {
        TGUIeButton* TTerritory::*button;
        std::int32_t pattern;
        float x;
        float y;
        bool sticky;
        tClick click;
        const char* hint;
    };
    // Pairs the member that will hold a button with its picture, place and handler, so that a new
    // button with a five-argument handler needs a row here and a line in ForgetPanelContent.
    // RefreshButtons later decides whether the work buttons can be pressed.
    static constexpr std::array<tControl, 9> kControls{{
        {&TTerritory::button_TerritoryRest, 0, 10, 80, false, &TTerritory::ResetButtonClickEvent,
         "[GUI TERRITORY SCREEN BUTTON RESET]"},
        {&TTerritory::button_Fertilization, 4, 40, 80, false, &TTerritory::FertilizationButtonClickEvent,
         "[GUI TERRITORY SCREEN BUTTON FERTILIZATION]"},
        {&TTerritory::button_Sowing, 8, 70, 80, false, &TTerritory::SowingButtonClickEvent,
         "[GUI TERRITORY SCREEN BUTTON SOWING]"},
        {&TTerritory::button_Spray1, 12, 100, 80, false, &TTerritory::Spray1ButtonClickEvent,
         "[GUI TERRITORY SCREEN BUTTON SPRAYING 1]"},
        {&TTerritory::button_Spray2, 16, 130, 80, false, &TTerritory::Spray2ButtonClickEvent,
         "[GUI TERRITORY SCREEN BUTTON SPRAYING 2]"},
        {&TTerritory::button_Harvest, 20, 160, 80, false, &TTerritory::HarvestButtonClickEvent,
         "[GUI TERRITORY SCREEN BUTTON HARVEST]"},
        {&TTerritory::button_WateringAuto, 36, 190, 40, true, &TTerritory::AutoWateringButtonClickEvent,
         "[GUI TERRITORY SCREEN BUTTON AUTO WATERING]"},
        {&TTerritory::button_GreenhouseHeater, 28, 190, 0, true, &TTerritory::HeaterButtonClickEvent,
         "[GUI TERRITORY SCREEN BUTTON GREENHOUSE HEATER]"},
        {&TTerritory::buttonTerritorySell, 32, 12, 0, false, &TTerritory::SellButtonClickEvent,
         "[GUI TERRITORY BUTTON TERMINATE RENT OR SELL]"},
    }};
    // Centres a row 230 wide on the base panel. For a panel 130 wide this is (130 - 230) / 2 =
    // -50, so the row reaches out equally on both sides.
    const auto h = static_cast<float>((baseGUI->Width() - 230) / 2);
    for (const tControl& c : kControls) {
        TGUIeButton* button = AddPanelButton(controlGUI, {.image = "button_gui_Territory_30x30",
                                                          .pattern = c.pattern,
                                                          .x = h + c.x,
                                                          .y = c.y,
                                                          .sticky = c.sticky,
                                                          .hint = c.hint});
        button->FMouseUpEvent = PanelClick(this, c.click);
        this->*c.button = button;
    }
    // The hint is left empty because RefreshButtons writes it, together with the current price.
    button_Watering = AddPanelButton(
        controlGUI, {.image = "button_gui_Territory_30x30", .pattern = 24, .x = h + 190, .y = 80, .hint = ""});
    const std::int32_t id = properties.ID;
    button_Watering->FMouseUpEvent = [id](TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState) {
        if (TTerritory* t = TerritoryList ? TerritoryList->GetItemByID(id) : nullptr)
            t->WateringButtonClickEvent();
    };
}

// Brings the panel in line with the field's properties. It is more than drawing: it can also grant
// the organic status, and it does so before it checks for a panel, so that fields without one are
// covered too.
void TTerritory::RefreshData()
{
    tTerritoryProperties& p = properties;
    // A phase that was not sprayed counts as organic; a spraying spoils the status unless it was a
    // bio one.
    const bool sprayingsOrganic =
        (!p.isSprayedPhase1 || p.isSprayedPhase1Bio) && (!p.isSprayedPhase2 || p.isSprayedPhase2Bio);
    // The status is regained between crops alone, and this method does not take it away.
    if (DaysBetween(p.fertilizedLast, GameState.gameDate) > kFertilizeAfterDays && sprayingsOrganic &&
        !p.growingStarted)
        p.isOrganic = true;
    if (!basePanelImage) {
        // Without content there is nothing to draw. The flag is still cleared, or
        // RefreshGUIPositions would come back to this field at each call.
        doGUIRefresh = false;
        return;
    }
    // The control buttons are made together and for the player's fields alone, so this one pointer
    // stands for the whole set.
    if (button_Watering)
        RefreshButtons();
    const std::array<std::pair<TGUIeButton*, bool>, 5> warnings{{{button_WarnIll, p.isIll},
                                                                 {button_WarnWater, p.isWaterShortage},
                                                                 {button_WarnFrost, p.isFrost},
                                                                 {button_WarnBurnt, p.isBurnt},
                                                                 {button_WarnHarvestable, p.isHarvestable}}};
    const std::array<bool, 5> read{p.isIllRead, p.isWaterShortageRead, p.isFrostRead, p.isBurntRead,
                                   p.isHarvestableRead};
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        // A warning is shown while its condition lasts; reading it merely stops the flashing.
        // Other owners' warnings are shown without flashing.
        warnings[i].first->SetObjectVisible(warnings[i].second);
        warnings[i].first->SetFlash(IsPlayers() && !read[i]);
    }
    const auto nutrient = RoundToInt32(p.AverageSoilNutrientValue());
    const std::string soilHint = Tr("[GUI TERRITORY INFO SOIL QUALITY]") + kBr +
                                 Tr(GetSoilQualityTextKeyByValue(p.AverageSoilNutrientValue())) + kBr +
                                 std::to_string(nutrient) + "%";
    imageSoilQuality->HintText = soilHint;
    imageSoilQualityStars->HintText = soilHint;
    imageSoilQualityStars->SetPattern(GetSoilQualityClass(nutrient));
    imageBio->SetObjectVisible(p.isOrganic);
    // The bar cannot pass its own maximum, and the hint repeats the limited number, so bar and
    // text agree.
    pbarWater->currentValue = std::min(RoundToInt32(p.AverageSoilRainValue()), pbarWater->maxValue);
    pbarWater->HintText = Tr("[GUI TERRITORY SCREEN PBAR WATER]") + std::to_string(pbarWater->currentValue) + "%";
    RefreshPlant();
    RefreshStatusBar();
    // Has to come last: RefreshStatusBar sets doGUIRefresh again, and this call clears it. In
    // another order the field would stay marked and be refreshed without end.
    RefreshGUIPosition();
}

void TTerritory::RefreshButtons()
{
    const tTerritoryProperties& p = properties;
    const tTerritoryButtonState state = p.TerritoryButtonState();
    const bool busy = p.isBusy;
    // Two separate reasons can block watering, a full store or a watering already done today. The
    // hints below test the full store first, so a field that is both full and watered says that
    // there is no need.
    const bool canWater = !p.isWateredToday && p.AverageSoilRainValue() < 100;
    button_Watering->SetButtonEnabled(canWater);
    if (canWater)
        button_Watering->HintText = Tr("[GUI TERRITORY SCREEN BUTTON WATERING]") + kBr + Tr("[COST]") + " " +
                                    std::to_string(GetWateringPrice());
    else if (p.AverageSoilRainValue() >= 100)
        button_Watering->HintText = Tr("[GUI TERRITORY SCREEN BUTTON WATERING NO NEED]");
    else
        button_Watering->HintText = Tr("[GUI TERRITORY SCREEN BUTTON WATERING NEXT DAY]");
    button_WateringAuto->SetButtonEnabled(true);
    // The switches are set from the properties rather than left as clicked, since PayHeating can
    // turn the heater off by itself.
    button_WateringAuto->SetDown(p.isAutoWateringOn);
    button_GreenhouseHeater->SetObjectVisible(p.isGreenhouse);
    button_GreenhouseHeater->SetDown(p.isHeaterOn);

    const std::int64_t daysSinceFertilized = DaysBetween(p.fertilizedLast, GameState.gameDate);
    const bool fertilizeState = state == tbsFertilizer && !busy;
    // Fertilized 150 days ago, a free field in the right state keeps the button off and the hint
    // counts 180 - 150 = 30 days.
    const bool canFertilize = fertilizeState && daysSinceFertilized > kFertilizeAfterDays;
    // Clearing the field depends on no growth state, just on no other job running there.
    button_TerritoryRest->SetButtonEnabled(!busy);
    button_Fertilization->SetButtonEnabled(canFertilize);
    // Sowing waits for a running job too: a plough ordered meanwhile would kill the seedlings.
    button_Sowing->SetButtonEnabled((state == tbsSowing || state == tbsFertilizer) && !busy);
    // A spraying protects the crop against the disease its next phase may bring: a disabled
    // button says in which phase, once per crop, it can be done.
    const auto spray = [](TGUIeButton* button, bool enabled, const char* key, const char* whenKey) {
        button->SetButtonEnabled(enabled);
        button->HintText = enabled ? Tr(key) : Tr(key) + kBr + Tr(whenKey);
    };
    // The first spraying belongs to the seedling and the second to the bloom. Missing the phase
    // loses that spraying for the crop, as the button goes off with the state.
    spray(button_Spray1, state == tbsSeedling && !p.isSprayedPhase1 && !busy,
          "[GUI TERRITORY SCREEN BUTTON SPRAYING 1]", "[GUI TERRITORY SCREEN BUTTON SPRAYING 1 WHEN]");
    spray(button_Spray2, state == tbsBloom && !p.isSprayedPhase2 && !busy, "[GUI TERRITORY SCREEN BUTTON SPRAYING 2]",
          "[GUI TERRITORY SCREEN BUTTON SPRAYING 2 WHEN]");
    button_Harvest->SetButtonEnabled(IsHarvestState(state) && !busy);

    std::string hint = Tr("[GUI TERRITORY SCREEN BUTTON FERTILIZATION]");
    // The days are counted only where the waiting time is why the button is off.
    if (fertilizeState && !canFertilize)
        hint += kBr + Tr("[GUI TERRITORY SCREEN BUTTON FERTILIZATION DISABLED]") +
                std::to_string(kFertilizeAfterDays - daysSinceFertilized);
    button_Fertilization->HintText = hint;
}

void TTerritory::RefreshPlant()
{
    const tTerritoryProperties& p = properties;
    // Starts from a hidden button with empty texts, so a crop that is gone or has no known product
    // leaves nothing of the previous one behind. The clearing also keeps the hint from growing, as
    // its last line is appended at every refresh.
    buttonPlant->SetObjectVisible(false);
    buttonPlant->IDStr.clear();
    buttonPlant->HintText.clear();
    const tPlantData* plant = FindPlantDefinition(p.plantName);
    std::string gainHint = Tr("[GUI TERRITORY SCREEN HINT GAIN]");
    if (!plant) {
        imagePlant->SetObjectVisible(false);
        labelTerritoryGain->SetObjectVisible(false);
    } else {
        imagePlant->SetObjectVisible(true);
        gainHint += kBr + Tr("[GUI TERRITORY CROP QUALITY]") + " ";
        if (p.growingStarted)
            gainHint += std::to_string(Round(static_cast<double>(p.cropQuality))) + "% (" +
                        Tr(GetSoilQualityTextKeyByValue(p.cropQuality)) + ")";
        else
            gainHint += "-";
        labelTerritoryGain->SetObjectVisible(true);
        std::string gain;
        // What a harvest now would store: the share of the phase's days and the machine's.
        if (ShowsExpectedYield(p.TerritoryGrowState())) {
            // The forecast uses the same GetYieldForHarvest as a harvest calculation would, with
            // the efficiency of the best free worker. It therefore changes when a machine becomes
            // free or busy, even if the crop stays the same.
            const long double quantity = GetYieldForHarvest(HarvestEfficiencyNow(*plant, p));
            gain = SafeFormat("%.1f ", static_cast<double>(quantity)) + GetUnitName(3, true) + GainPercentText(p);
        }
        // A new text is measured and drawn again: only a changed one is set.
        if (labelTerritoryGain->OutText() != gain)
            labelTerritoryGain->setText(gain);
        tProductData product;
        // The product is looked up under a key made from what the plant produces, and a negative
        // result means that none was found. The icon is that of the product, while the hint names
        // the plant.
        if (FindProductData("[PRODUCT " + plant->produces.Str() + "]", product) >= 0) {
            const std::string name = Tr(plant->plantName.Str());
            imagePlant->SetImage(ProductIconImage(product));
            imagePlant->SetPattern(product.iconPattern);
            imagePlant->HintText = name;
            buttonPlant->SetObjectVisible(true);
            // PlantButtonClickEvent reads the crop's name back from here.
            buttonPlant->IDStr = plant->plantName.Str();
            buttonPlant->HintText = Tr("[GUI TERRITORY PLANTED CROP]") + name + kBr;
        }
    }
    imageTerritoryGain->HintText = gainHint;
    buttonPlant->HintText += Tr("[GUI TERRITORY PRESS TO GET CROP INFO]");
}

void TTerritory::RefreshGUIPosition()
{
    doGUIRefresh = false;
    if (!baseGUI)
        return;
    const tTerritoryProperties& p = properties;
    const tPanelScreenPlace place =
        PanelPlace(static_cast<float>(MapToScreenX(p.territoryPos.X, p.territoryPos.Y)),
                   static_cast<float>(MapToScreenY(p.territoryPos.X, p.territoryPos.Y)), p.territoryWidth,
                   p.territoryHeight, baseGUI->Width(), baseGUI->Height());
    // The three windows share one origin, so the star and the work buttons keep their offsets from
    // the base panel wherever the map is scrolled.
    for (TGUIeWindow* window : {baseGUI, controlGUI, acquiredStars})
        MovePanelWindow(window, place.x, place.y);
    if (acquiredStars)
        acquiredStars->SetObjectVisible(p.CollectedStars() > 0);
}

void TTerritory::RefreshStatusBar()
{
    tTerritoryProperties& p = properties;
    // The share of the phase already gone: with 3 of 10 days left, 100 - 30 = 70. A phase of no
    // days gives 0 and avoids the division. The value is stored in the properties before the bars
    // are checked.
    p.actStatusBarPercent = p.daysForNextState == 0
                                ? 0
                                : static_cast<std::int32_t>(100 - Round(static_cast<double>(p.daysLeftForNextState) /
                                                                        p.daysForNextState * 100.0));
    doGUIRefresh = true;
    if (!statusBars[0])
        return;
    const tPlantData* plant = FindPlantDefinition(p.plantName);
    // A rest phase is known by a value in either of these two entries of the plant's growth data.
    const bool hibernates = plant && (plant->growPhase[1] != 0 || plant->growPhase[2] != 0);
    // All bars are reset first, because the switch below leaves at once for states without a
    // phase, and those must show an empty row.
    for (std::size_t i = 0; i < statusBars.size(); ++i) {
        statusBars[i]->currentValue = 0;
        statusBars[i]->skinNum = 16;
        statusBars[i]->HintText = Tr("[GUI TERRITORY SCREEN PHASE " + std::to_string(i) + "]");
    }
    if (plant && !hibernates)
        statusBars[0]->HintText = Tr("[GUI TERRITORY SCREEN PHASE 0C]");

    std::int32_t current = -1;
    const char* barZeroHint = nullptr;
    // Maps the state to the bar of the running phase. Three kinds of rest share bar 0 and differ
    // just in its hint. In bloom, for example, current is 3: bars 1 and 2 are full and bar 3 shows
    // the percentage.
    switch (p.TerritoryButtonState()) {
    case tbsHibernateForDays:
        current = 0;
        barZeroHint = "[GUI TERRITORY SCREEN PHASE 0A]";
        break;
    case tbsHibernateToMonth:
        current = 0;
        barZeroHint = "[GUI TERRITORY SCREEN PHASE 0B]";
        break;
    case tbsWinter:
        current = 0;
        barZeroHint = "[GUI TERRITORY SCREEN PHASE 0D]";
        break;
    case tbsSown: current = 1; break;
    case tbsSeedling: current = 2; break;
    case tbsBloom: current = 3; break;
    case tbsRipen: current = 4; break;
    case tbsMature: current = 5; break;
    case tbsHarvestable: current = 6; break;
    case tbsOverripe: current = 7; break;
    default: return;
    }
    if (barZeroHint)
        statusBars[0]->HintText = Tr(barZeroHint);
    for (std::int32_t i = 0; i < current; ++i) {
        TGUIeProgressbar* bar = statusBars[static_cast<std::size_t>(i)];
        bar->skinNum = 17;
        // A plant without a rest phase never went through bar 0: it is only shown active.
        if (i > 0 || hibernates)
            bar->currentValue = 100;
    }
    TGUIeProgressbar* bar = statusBars[static_cast<std::size_t>(current)];
    bar->skinNum = 17;
    bar->currentValue = std::clamp(p.actStatusBarPercent, bar->minValue, bar->maxValue);
    // A negative number of days adds no countdown. The line is appended to the hint set above, so
    // it must follow the reset and the special texts of bar 0.
    if (p.daysLeftForNextState >= 0)
        bar->HintText += kBr + Tr("[GUI TERRITORY DAYS LEFT]") + std::to_string(p.daysLeftForNextState);
}

void TTerritory::SetControlGUIVisible(bool newVisible)
{
    // Lowers the panels of all fields, this one included, before raising its own. The order leaves
    // a single field in front, so neighbouring panels cannot cover the buttons of the clicked one.
    if (TerritoryList)
        for (std::int32_t i = 0; i < TerritoryList->Count(); ++i) {
            TTerritory* t = TerritoryList->GetGround(i);
            for (TGUIeWindow* window : {t->baseGUI, t->controlGUI})
                if (window)
                    window->SetZ(kMapPanelZ);
        }
    for (TGUIeWindow* window : {baseGUI, controlGUI})
        if (window)
            window->SetZ(kSelectedMapPanelZ);
    if (controlGUI)
        controlGUI->SetObjectVisible(newVisible && IsPlayers());
    GameView().TutorialEvent(teClickTerritory);
}

void TTerritory::OpenFarmersCenter(tTutorialEvent event, tFarmersCenterMainCategory category,
                                   tFarmersCenterSubCategory sub, bool lockSub, tFarmersCenterCommand command)
{
    GameView().TutorialEvent(event);
    // The field's area goes along as the quantity, 12 for 4 x 3 cells, and the ID says which field
    // the command is meant for.
    OpenFarmersCenterFromPanel({.mainCategory = category,
                                .subCategory = sub,
                                .lockSubCategory = lockSub,
                                .quantity = properties.territoryWidth * properties.territoryHeight,
                                .command = command,
                                .territoryID = properties.ID});
}

void TTerritory::SellButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (MissionData)
        MissionData->CreateGUIRentBuySellTerritory(false, properties.ID);
}

void TTerritory::ResetButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // Greenhouses are worked by farm workers instead of ploughs. The command stays fccPlough in
    // both cases.
    const bool greenhouse = properties.isGreenhouse;
    OpenFarmersCenter(teBtnPlowing, greenhouse ? mcFarmWorkers : mcVehicles, greenhouse ? sbAll : sbVehicles_Plough,
                      true, fccPlough);
}

void TTerritory::FertilizationButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // Fertilizing, sowing and spraying open a list of goods with the subcategory left free, unlike
    // ploughing and the machine harvest, which fix it.
    OpenFarmersCenter(teBtnFertilizer, mcFertilizers, sbAll, false, fccFertilize_stage1);
}

void TTerritory::SowingButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    OpenFarmersCenter(teBtnSowing, mcPlants, sbAll, false, fccSow_stage1);
}

void TTerritory::Spray1ButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    OpenFarmersCenter(teBtnSpray1, mcSpray, sbAll, false, fccSpray1_stage1);
}

void TTerritory::Spray2ButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    OpenFarmersCenter(teBtnSpray2, mcSpray, sbAll, false, fccSpray2_stage1);
}

void TTerritory::HarvestButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    const tPlantData* plant = FindPlantDefinition(properties.plantName);
    if (!plant)
        return;
    // Leads to the same kind of worker that HarvestEfficiencyNow counted for the yield on the
    // panel.
    if (HarvestedByMachine(*plant, properties))
        OpenFarmersCenter(teBtnHarvest, mcVehicles, sbVehicles_HarvesterMechanical, true, fccHarvestMechanical);
    else
        OpenFarmersCenter(teBtnHarvest, mcFarmWorkers, sbAll, false, fccHarvestManual);
}

void TTerritory::WarningButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (!Sender)
        return;
    // Marks the warning as read and leaves the condition itself alone, so the button stays until
    // the field recovers. An unknown ID changes nothing and asks for no refresh.
    tTerritoryProperties& p = properties;
    switch (Sender->ID) {
    case 0: p.isIllRead = true; break;
    case 1: p.isWaterShortageRead = true; break;
    case 2: p.isFrostRead = true; break;
    case 3: p.isBurntRead = true; break;
    case 4: p.isHarvestableRead = true; break;
    default: return;
    }
    doGUIRefresh = true;
}

void TTerritory::AutoWateringButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // The sticky button has already changed its position, so the new setting is read from it. A
    // sender of another kind leaves the setting as it was.
    if (auto* button = dynamic_cast<TGUIeButton*>(Sender))
        properties.isAutoWateringOn = button->Down();
    doGUIRefresh = true;
}

void TTerritory::HeaterButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (auto* button = dynamic_cast<TGUIeButton*>(Sender))
        properties.isHeaterOn = button->Down();
}

void TTerritory::PlantButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (!Sender)
        return;
    // Goes around OpenFarmersCenter because this opens information on one crop: it sends no
    // tutorial event and sets neither quantity nor command.
    OpenFarmersCenterFromPanel({.mainCategory = mcPlants,
                                .subCategory = sbAll,
                                .lockSubCategory = true,
                                .territoryID = properties.ID,
                                .itemID = Sender->IDStr});
}

void TTerritoryList::ShowControlPanel(std::int32_t territoryID)
{
    // An unknown ID is ignored, so no selection is needed beforehand.
    if (TTerritory* t = GetItemByID(territoryID))
        t->SetControlGUIVisible(true);
}

void TTerritoryList::FadePanels()
{
    // Without a mission the panels count as shown. When they are switched off their alpha goes to
    // 0, while the windows keep their visible state.
    const bool shown = !MissionData || MissionData->showBuildingAndTerritoryGui;
    for (const auto& t : FItems)
        if (t->baseGUI)
            t->baseGUI->SetAlpha(shown ? kFadedAlpha : 0);
}

namespace {

// The edge pattern of the border cell (c, r) of a w x h field; -1 inside.
std::int32_t BorderPattern(std::int32_t c, std::int32_t r, std::int32_t w, std::int32_t h)
{
    // The corners must be tested before the edges, since a corner cell also lies on two edges. On
    // a 3 x 3 field, (0, 2) gives 4, (2, 0) gives 5, (0, 1) gives 0 and the middle cell (1, 1)
    // gives -1.
    if (c == 0 && r == h - 1)
        return 4;
    if (c == w - 1 && r == 0)
        return 5;
    if (c == 0 && r == 0)
        return 6;
    if (c == w - 1 && r == h - 1)
        return 7;
    if (c == 0)
        return 0;
    if (r == 0)
        return 1;
    if (c == w - 1)
        return 2;
    if (r == h - 1)
        return 3;
    return -1;
}

// A selected field's control panel closes with the selection, unless a click pinned it.
void HideUnpinnedControlPanel(TTerritory* territory)
{
    // A pin protects the panel only once PanelJustOpened is no longer set; until then a pinned
    // panel is hidden like any other.
    if (territory && territory->controlGUI && !(PanelPinned && !PanelJustOpened))
        territory->controlGUI->SetObjectVisible(false);
}

} // namespace

void TTerritoryList::MoveBorderWindow()
{
    // Does nothing before CreateTerritoryBorder has made the window.
    if (TerritoryBorderGUI)
        MovePanelWindow(TerritoryBorderGUI, static_cast<float>(-MapScrollX * MapZoom),
                        static_cast<float>(-MapScrollY * MapZoom));
}

// Changes the selection and draws its border. An ID of -1 clears the selection, and the ID already
// selected is left alone unless forceRefresh is set. The result is true when the border branch
// ran, even if no field has that ID; clearing returns false.
bool TTerritoryList::CreateTerritoryBorder(std::int32_t territoryID, bool forceRefresh)
{
    // Remembered so that RefreshGUIPositions can build the same border again after the map has
    // moved.
    showBorderForTerritoryID = territoryID;
    bool built = false;
    if (territoryID == -1) {
        if (selectedTerritoryID != -1) {
            HideUnpinnedControlPanel(GetItemByID(selectedTerritoryID));
            selectedTerritoryID = -1;
            if (TerritoryBorderGUI)
                TerritoryBorderGUI->container->Clear();
        }
    } else if (territoryID != selectedTerritoryID || forceRefresh) {
        // A forced redraw of the same field skips this, so its open control panel survives
        // scrolling and zooming.
        if (territoryID != selectedTerritoryID)
            HideUnpinnedControlPanel(GetItemByID(selectedTerritoryID));
        selectedTerritoryID = territoryID;
        // Made on first use and then kept, with its content replaced for each new border. One
        // level below the map panels, it does not cover them.
        if (!TerritoryBorderGUI && GUIRoot) {
            TerritoryBorderGUI = GUIRoot->AddNew<TGUIeWindow>({.frameless = true, .noBackground = true});
            TerritoryBorderGUI->SetZ(kMapPanelZ - 1);
        }
        if (TerritoryBorderGUI) {
            TerritoryBorderGUI->container->Clear();
            MoveBorderWindow();
        }
        TTerritory* territory = GetItemByID(territoryID);
        if (territory && TerritoryBorderGUI) {
            const tTerritoryProperties& p = territory->properties;
            TGfxImage* image = PanelImage("Map.asvfterritoryBorder_64x32");
            // Pictures are scaled with the map: at a zoom of 0.5 a cell's border is 32 x 16. Inner
            // cells get no picture, so a 4 x 3 field needs 10 and not 12.
            const auto width = static_cast<std::int32_t>(Round(64 * MapZoom));
            const auto height = static_cast<std::int32_t>(Round(32 * MapZoom));
            for (std::int32_t c = 0; c < p.territoryWidth; ++c)
                for (std::int32_t r = 0; r < p.territoryHeight; ++r) {
                    const std::int32_t pattern = BorderPattern(c, r, p.territoryWidth, p.territoryHeight);
                    if (pattern < 0)
                        continue;
                    const std::int32_t x = p.territoryPos.X + c;
                    const std::int32_t y = p.territoryPos.Y + r;
                    TerritoryBorderGUI->container->AddNew<TGUIeImage>(
                        {.x = static_cast<float>((MapToScreenX(x, y) - MapScrollX) * MapZoom),
                         .y = static_cast<float>((MapToScreenY(x, y) - MapScrollY) * MapZoom),
                         .image = image,
                         .pattern = pattern,
                         .fixWidth = width,
                         .fixHeight = height});
                }
        }
        if (territory)
            territory->RefreshData();
        built = true;
    }
    // Runs on each call, even when the selection did not change, because FadePanels may have faded
    // the selected panel since.
    if (TTerritory* selected = GetItemByID(selectedTerritoryID); selected && selected->baseGUI)
        selected->baseGUI->SetAlpha(kShownAlpha);
    return built;
}

void TTerritoryList::RefreshGUIPositions()
{
    // The list's own flag means that everything has to move, so the border is rebuilt and the
    // fields below are refreshed whatever their own flags say. Otherwise just the marked fields
    // are refreshed.
    if (doGUIRefresh) {
        MoveBorderWindow();
        CreateTerritoryBorder(showBorderForTerritoryID, true);
    }
    for (const auto& t : FItems)
        if (t->doGUIRefresh || doGUIRefresh)
            t->RefreshData();
    // Cleared after the loop, which still reads it.
    doGUIRefresh = false;
}

void TTerritoryList::ForgetPanels()
{
    // With the pointer null, the next border makes a new window. Nothing is removed from the GUI
    // tree here, which is the caller's concern.
    TerritoryBorderGUI = nullptr;
    for (const auto& t : FItems)
        t->ForgetPanels();
}

} // namespace quorvane

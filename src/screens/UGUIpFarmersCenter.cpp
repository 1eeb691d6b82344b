/*
 * Builds and runs the window in which the player browses roads, plants, supplies, animals,
 * buildings, vehicles and farm workers, four cards at a time. An opening request is stored first
 * as category, sub-category, locks, quantity and command, and the panel is then created from that
 * state. Clicks on a category change the stored selection, the scroll range is counted anew from
 * it, and the redraw follows through the scroll bar or directly when there are no rows. Field jobs
 * with two stages pass through here twice, first for the goods and then for the vehicle or worker.
 * Closing clears the pending orders before the window is freed.
 */
#include "screens/UGUIpFarmersCenter.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UPlant.h"
#include "core/UVehicles.h"
#include "core/rtl/MathUtils.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpFarmersCenterItem.h"
#include "screens/UGUIpTutorial.h"
#include "screens/VerticalScrollBar.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

namespace quorvane {

namespace {

struct tMainCategoryRow {
    // A translation key, not text for display: callers pass it through TranslatedName.
    const char* hint;
    // Without sbAll, which the button row puts in front by itself; an empty list therefore still
    // gives one button.
    std::vector<tFarmersCenterSubCategory> subCategories;
};

// By main category 1 (roads) to 8 (farm workers): the hint of its button and breadcrumb and the
// sub-category buttons after "all".
const tMainCategoryRow& MainCategoryRow(tFarmersCenterMainCategory category)
{
    // The category value is the index, so the rows must stay in the order of the enumerators, with
    // the empty row first for no category. Being static, the table outlives the call and the
    // returned reference stays valid.
    static const tMainCategoryRow kRows[] = {
        {"", {}},
        {"[GUI FARMERS CENTER MAIN CATEGORY HINT ROAD]", {}},
        {"[GUI FARMERS CENTER MAIN CATEGORY HINT SEEDS/PLANTS/TREES]",
         {sbSeedsPlantsTrees_Drupes, sbSeedsPlantsTrees_Pomes, sbSeedsPlantsTrees_Citrus, sbSeedsPlantsTrees_Nuts,
          sbSeedsPlantsTrees_Cereals, sbSeedsPlantsTrees_Legumes, sbSeedsPlantsTrees_Berries,
          sbSeedsPlantsTrees_Vegetables, sbSeedsPlantsTrees_RootVegetables, sbSeedsPlantsTrees_DrugPlants}},
        {"[GUI FARMERS CENTER MAIN CATEGORY HINT FERTILIZER]", {sbFertilizerSynthetic, sbFertilizerOrganic}},
        {"[GUI FARMERS CENTER MAIN CATEGORY HINT SPRAY]", {sbSpraySynthetic, sbSprayOrganic}},
        {"[GUI FARMERS CENTER MAIN CATEGORY HINT ANIMALS]", {sbAnimals_Small, sbAnimals_Medium, sbAnimals_Large}},
        {"[GUI FARMERS CENTER MAIN CATEGORY HINT BUILDINGS]",
         {sbBuildings_Storage, sbBuildings_Garage, sbBuildings_AnimalRelated, sbBuildings_Greenhouse,
          sbBuildings_Production}},
        {"[GUI FARMERS CENTER MAIN CATEGORY HINT VEHICLES]",
         {sbVehicles_Plough, sbVehicles_Fertilizer, sbVehicles_PlanterGreen, sbVehicles_PlanterTree, sbVehicles_Sprayer,
          sbVehicles_HarvesterMechanical}},
        {"[GUI FARMERS CENTER MAIN CATEGORY HINT FARM WORKERS]", {}},
    };
    // A value beyond the last category falls back to the mcNone row instead of reading past the
    // table.
    return kRows[category <= mcFarmWorkers ? category : mcNone];
}

// The fixed key of a sub-category's button and breadcrumb; the farm worker's has none.
std::string SubCategoryHintKey(tFarmersCenterSubCategory subCategory)
{
    // Indexed by the enumerator's value, which is not the order of the main categories: buildings
    // take 1 to 5, seeds 6 to 15, animals 16 to 18, vehicles 19 to 24, fertilizer 25 and 26, spray
    // 27 and 28. A new sub-category needs its word at the matching place.
    static constexpr const char* kWords[] = {"ALL",
                                             "BUILDING STORAGE",
                                             "BUILDING GARAGE",
                                             "BUILDING ANIMAL RELATED",
                                             "BUILDING GREENHOUSE",
                                             "BUILDING PRODUCTION",
                                             "SEEDS DRUPES",
                                             "SEEDS POMES",
                                             "SEEDS CITRUS",
                                             "SEEDS NUTS",
                                             "SEEDS CEREALS",
                                             "SEEDS LEGUMES",
                                             "SEEDS BERRIES",
                                             "SEEDS VEGETABLES",
                                             "SEEDS ROOT VEGETABLES",
                                             "SEEDS DRUG PLANTS",
                                             "ANIMALS SMALL",
                                             "ANIMALS MEDIUM",
                                             "ANIMALS LARGE",
                                             "VEHICLES PLOUGH",
                                             "VEHICLES FERTILIZER",
                                             "VEHICLES PLANTER GREEN",
                                             "VEHICLES PLANTER TREE",
                                             "VEHICLES SPRAYER",
                                             "VEHICLES HARVESTER",
                                             "FERTILIZER SYNTHETIC",
                                             "FERTILIZER BIO",
                                             "SPRAY SYNTHETIC",
                                             "SPRAY BIO"};
    // The table has 29 words, so a value of 29 or more gives an empty key.
    if (subCategory >= std::size(kWords))
        return {};
    // Value 14, for example, gives "[GUI FARMERS CENTER SUBCATEGORY HINT SEEDS ROOT VEGETABLES]".
    return std::string("[GUI FARMERS CENTER SUBCATEGORY HINT ") + kWords[subCategory] + "]";
}

// The plant base type of trees, which their own planters set.
constexpr std::uint8_t kTreeBaseType = 1;

// What a close leaves when the game runs at its fastest: every job of the player done at once.
void FinishPlayersWorkAtFastest()
{
    // The clock must be running as well as set to the fastest speed; a paused game leaves the jobs
    // as they are.
    if (GameState.gameSpeed == kSpeedFastest && GameState.clockRunning && VehicleList)
        VehicleList->FinishAllVehiclesWork();
}

} // namespace

// Gives nullptr when there is no GUI root or no mission data, so callers have to expect that no
// window was made.
TGUIObject* MakeGUIFarmersCenter(const tWindowArguments& arguments)
{
    if (!GUIRoot || !MissionData)
        return nullptr;
    const tFarmersCenterOpening& o = arguments.farmersCentre;
    return GUIRoot->AddNew<TGUIpFarmersCenter>(o.mainCategory, o.subCategory, o.lockCategory, o.lockSubCategory,
                                               o.quantity, o.command, o.nameFilter);
}

// The opening is stored before the panel is created, because the locks and the selection are read
// while the buttons and the cards are set up.
TGUIpFarmersCenter::TGUIpFarmersCenter(tFarmersCenterMainCategory mainCategoryFilter,
                                       tFarmersCenterSubCategory subCategory, bool paramLockCategory,
                                       bool paramLockSubCategory, std::int32_t quantity,
                                       tFarmersCenterCommand param_command, const std::string& nameFilter)
    : TGUIpGameWindow(mwFarmersCenter)
{
    TakeOpening(mainCategoryFilter, subCategory, paramLockCategory, paramLockSubCategory, quantity, param_command,
                nameFilter);
    CreateGUI();
}

// Shared by the constructor and ReopenWindow, so that a reused window starts from the same state
// as a new one.
void TGUIpFarmersCenter::TakeOpening(tFarmersCenterMainCategory mainCategoryFilter,
                                     tFarmersCenterSubCategory subCategory, bool paramLockCategory,
                                     bool paramLockSubCategory, std::int32_t quantity,
                                     tFarmersCenterCommand param_command, const std::string& nameFilter)
{
    lockCategory = paramLockCategory;
    lockSubCategory = paramLockSubCategory;
    // Reset comes before the assignments, as it would otherwise wipe them; it also keeps the
    // previous opening's command from leaking into this one.
    farmersCenterCommand.Reset();
    // An opening without a category shows the roads, so the selection has a button to press and a
    // breadcrumb name.
    farmersCenterCommand.selected_MainCategory = mainCategoryFilter == mcNone ? mcRoad : mainCategoryFilter;
    farmersCenterCommand.selected_SubCategory = subCategory;
    farmersCenterCommand.selected_Quantity = quantity;
    farmersCenterCommand.command = param_command;
    // Keeps the request as it was passed: mcNone stays mcNone here although the selection above
    // became mcRoad. The name filter is stored nowhere else in this method.
    opening_ = {mainCategoryFilter, subCategory,   paramLockCategory, paramLockSubCategory,
                quantity,           param_command, nameFilter};
}

void TGUIpFarmersCenter::ReopenWindow(const tFarmersCenterOpening& opening)
{
    TakeOpening(opening.mainCategory, opening.subCategory, opening.lockCategory, opening.lockSubCategory,
                opening.quantity, opening.command, opening.nameFilter);
    SetObjectVisible(true);
    // Built anew, the cards stand at their first row as in a new window.
    CreateGUI();
}

void TGUIpFarmersCenter::CreateGUI()
{
    doGUIRefresh = false;
    CreatePanel("FarmersCenter");
    if (GUIRoot) {
        // A panel past the right or bottom edge ends there, and opens there the next time.
        const float x = std::min(X(), static_cast<float>(GUIRoot->ScreenWidth - Width()));
        const float y = std::min(Y(), static_cast<float>(GUIRoot->ScreenHeight - Height()));
        // The move has to happen before any part is created, since the parts get absolute
        // coordinates worked out from X() and Y().
        if (x != X() || y != Y()) {
            SetX(x);
            SetY(y);
            *RememberedPosition(mwFarmersCenter) = {static_cast<std::int32_t>(Round(x)),
                                                    static_cast<std::int32_t>(Round(y))};
        }
    }
    CreateTitleAndClose(X(), Y());
    CreateHelperPerson(X(), Y());
    CreateCategoryRows(X(), Y());
    CreateCards(X(), Y());
    CreateScrollBar(X(), Y());
    // Must stay last: it can call RefreshData at once, which uses the category buttons, the
    // helper, the breadcrumb and the cards created above.
    UpdateItemsScrollRange();
}

void TGUIpFarmersCenter::CreateTitleAndClose(float left, float top)
{
    // Here x is the middle of the panel rather than the left edge of the text; the centre
    // alignment set below spreads the title evenly around it.
    auto* title = container->AddNew<TGUIeLabel>({.x = left + static_cast<float>(Round(Width() / 2.0)),
                                                 .y = top + 9,
                                                 .skin = 8,
                                                 .text = TranslatedName("[GUI MENU FARMERS CENTER]")});
    title->SetTextAlign(aCenter);

    auto* close = container->AddNew<TGUIeButton>({.x = left + Width() - 28,
                                                  .y = top + 11,
                                                  .image = GuiImage("button_close_16x16"),
                                                  .hint = TranslatedName("[GUI CLOSE]")});
    close->ClickSound = 1;
    // Pressing gives the click sound and releasing does the work; the window's other buttons are
    // wired the same way.
    close->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
    close->FMouseUpEvent = MemberClick(*this, &TGUIpFarmersCenter::CloseButtonClickEvent);
}

// Creates the helper's picture and button for every category; RefreshData then shows them for
// plants alone and tests again whether advice is due.
void TGUIpFarmersCenter::CreateHelperPerson(float left, float top)
{
    farmersCenterHelperPerson =
        container->AddNew<TGUIeImage>({.x = left + 996,
                                       .y = top + 47,
                                       .image = GuiImage("helperPersons_84x84"),
                                       .hint = TranslatedName("[GUI FARMERS CENTER HELPER INTRODUCE]")});
    farmersCenterHelperPersonAcceptButton =
        container->AddNew<TGUIeButton>({.x = left + 950,
                                        .y = top + 68,
                                        .image = GuiImage("button_gui_FarmersCenterGetHelper_30x30"),
                                        .enabled = AdviceDue(),
                                        .hint = TranslatedName("[GUI HELPER PERSON GET HELP]")});
    farmersCenterHelperPersonAcceptButton->ClickSound = 1;
    farmersCenterHelperPersonAcceptButton->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
    farmersCenterHelperPersonAcceptButton->FMouseUpEvent =
        MemberClick(*this, &TGUIpFarmersCenter::HelperButtonClickEvent);
}

// The main-category buttons and the place of the sub-category buttons.
void TGUIpFarmersCenter::CreateCategoryRows(float left, float top)
{
    // The label is created first because its translated width decides where the buttons start, so
    // a longer translation pushes the row to the right.
    auto* mainLabel = container->AddNew<TGUIeLabel>(
        {.x = left + 20, .y = top + 43, .skin = 8, .text = TranslatedName("[GUI FARMERS CENTER LABEL MAIN CATEGORY]")});
    TGfxImage* mainImage = GuiImage("button_gui_FarmersCenterMainCategory_30x30");
    for (std::int32_t id = mcRoad; id <= mcFarmWorkers; ++id) {
        // Buttons stand 34 apart. With a label 100 wide, the first is at left + 126 and the eighth
        // at left + 126 + 7 * 34 = left + 364. Each button owns four successive patterns of the
        // shared image, so id 3 starts at pattern 8.
        auto* button = container->AddNew<TGUIeButton>(
            {.x = left + 20 + mainLabel->Width() + 6 + 34 * (id - 1),
             .y = top + 39,
             .image = mainImage,
             .patternNormal = 4 * (id - 1),
             .sticky = true,
             .hint = TranslatedName(MainCategoryRow(static_cast<tFarmersCenterMainCategory>(id)).hint)});
        // The ID carries the category to MainCategoryButtonClickEvent and lets RefreshData find
        // the selected button.
        button->ID = id;
        button->ClickSound = 1;
        button->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
        button->FMouseUpEvent = MemberClick(*this, &TGUIpFarmersCenter::MainCategoryButtonClickEvent);
        // Ids start at 1 and the array at 0.
        button_MainCategory[static_cast<std::size_t>(id - 1)] = button;
    }

    auto* subLabel = container->AddNew<TGUIeLabel>(
        {.x = left + 20, .y = top + 83, .skin = 8, .text = TranslatedName("[GUI FARMERS CENTER LABEL SUB CATEGORY]")});
    // Only the place is made here; LoadSubCategoryWithButtons fills it for the selected main
    // category.
    container_SubCategory = container->AddNew<TGUIeWindow>(
        {.x = left + 20 + subLabel->Width() + 6, .y = top + 83, .frameless = true, .noBackground = true});
}

// The breadcrumb's place and the four cards.
void TGUIpFarmersCenter::CreateCards(float left, float top)
{
    label_Category =
        container->AddNew<TGUIeWindow>({.x = left + 22, .y = top + 121, .frameless = true, .noBackground = true});
    container_ForItems =
        container->AddNew<TGUIeWindow>({.x = left + 14, .y = top + 155, .frameless = true, .noBackground = true});
    // Two columns by two rows, numbered row by row, as offsets from the item area. The last card
    // thus stands at left + 14 + 524 = left + 538 and top + 155 + 300 = top + 455.
    static constexpr float kCardAt[4][2] = {{0, 0}, {524, 0}, {0, 300}, {524, 300}};
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = container_ForItems->container->AddNew<TGUIpFarmersCenterItem>(left + 14 + kCardAt[i][0],
                                                                                 top + 155 + kCardAt[i][1]);
}

void TGUIpFarmersCenter::CreateScrollBar(float left, float top)
{
    scrollBarForItems = AddVerticalScrollBar(*container, {.x = left + 1061, .y = top + 157, .height = 591});
    scrollBarForItems->SetMaxValue(0);
    // Two rows of two cards are in view at once.
    scrollBarForItems->SetShowedItemsCount(2);
    scrollBarForItems->SetStep(kFarmersCenterScrollStep);
    // Attached after the maximum, the shown count and the step are set, so that none of these
    // calls can start a redraw through this handler.
    scrollBarForItems->SetOnPositionChange(
        [this](TGUIObject* Sender, std::int32_t Position, tValueDirection direction) {
            ItemsScrollPositionChange(Sender, Position, direction);
        });
}

// Redraws straight away; the number of rows is not counted here, unlike after a change of
// category.
void TGUIpFarmersCenter::RefreshWindow()
{
    SetObjectVisible(true);
    RefreshData();
}

// Brings the whole window in line with farmersCenterCommand and the locks. It is the common end of
// category clicks, scrolling and outside refreshes, so it must be harmless to call repeatedly.
void TGUIpFarmersCenter::RefreshData()
{
    TutorialUpdateArrowPos(tdwtFarmersCenter, X(), Y(), true);
    const tFarmersCenterMainCategory selected = farmersCenterCommand.selected_MainCategory;
    for (TGUIeButton* button : button_MainCategory) {
        // The buttons are sticky and know nothing of each other, so each one is set here: the
        // selected one down, the others up. A locked category disables all of them but still shows
        // which one is chosen.
        button->SetDown(button->ID == selected);
        button->SetButtonEnabled(!lockCategory);
    }
    const bool plants = selected == mcPlants;
    farmersCenterHelperPerson->SetObjectVisible(plants);
    farmersCenterHelperPersonAcceptButton->SetObjectVisible(plants);
    // Asked anew on each redraw, because the answer may have changed since the button was created.
    farmersCenterHelperPersonAcceptButton->SetButtonEnabled(AdviceDue());

    // The old labels go first, or each redraw would lay another breadcrumb over the last.
    label_Category->container->Clear();
    float x = static_cast<float>(Round(label_Category->X()));
    const float y = static_cast<float>(Round(label_Category->Y()));
    // Each pair is a skin and a text: the separators use skin 3 and the two category names skin 8.
    const std::pair<std::uint8_t, std::string> crumbs[] = {
        {3, ">>"},
        {8, TranslatedName(MainCategoryRow(selected).hint)},
        {3, ">"},
        {8, TranslatedName(SubCategoryHintKey(farmersCenterCommand.selected_SubCategory))}};
    for (const auto& [skin, text] : crumbs) {
        auto* label = label_Category->container->AddNew<TGUIeLabel>({.x = x, .y = y, .skin = skin, .text = text});
        // The next label starts 6 after the end of this one: a label at 100 that is 12 wide puts
        // its neighbour at 118.
        x += static_cast<float>(label->Width() + 6);
    }
    LoadItemsToContainers();
}

// Throws the sub-category buttons away and builds the row for the selected main category, "all"
// first. Roads and farm workers have no more than that one button.
void TGUIpFarmersCenter::LoadSubCategoryWithButtons()
{
    container_SubCategory->container->Clear();
    // The container's ID serves as a counter of the buttons placed so far; without setting it to 0
    // the new row would start where the old one ended.
    container_SubCategory->ID = 0;
    AddNewButtonForSubCategory(sbAll, TranslatedName(SubCategoryHintKey(sbAll)));
    for (const tFarmersCenterSubCategory sub :
         MainCategoryRow(farmersCenterCommand.selected_MainCategory).subCategories)
        AddNewButtonForSubCategory(sub, TranslatedName(SubCategoryHintKey(sub)));
    for (std::int32_t i = 0; i < container_SubCategory->container->Count(); ++i) {
        // The cast holds because AddNewButtonForSubCategory puts nothing but buttons into this
        // container; another kind of child would break it.
        auto* button = static_cast<TGUIeButton*>(container_SubCategory->container->GetItem(i));
        button->SetDown(button->ID == farmersCenterCommand.selected_SubCategory);
    }
}

// Appends one button at the right end of the row. The sub-category lock is read at creation, so a
// changed lock shows once the row is built again.
void TGUIpFarmersCenter::AddNewButtonForSubCategory(tFarmersCenterSubCategory subCategory,
                                                    const std::string& buttonHint)
{
    auto* button = container_SubCategory->container->AddNew<TGUIeButton>(
        {.x = container_SubCategory->X() + 34 * container_SubCategory->ID,
         .y = container_SubCategory->Y() - 4,
         .image = GuiImage("button_gui_FarmersCenterSubCategory_30x30"),
         .patternNormal = 4 * subCategory,
         .sticky = true,
         .enabled = !lockSubCategory,
         .hint = buttonHint});
    button->ID = subCategory;
    button->ClickSound = 1;
    button->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
    button->FMouseUpEvent = MemberClick(*this, &TGUIpFarmersCenter::SubCategoryButtonClickEvent);
    // Moves the place for the next button; callers add them in the order they should appear.
    ++container_SubCategory->ID;
}

// Fits the scroll bar to the entries that match the present filters. The selection must be stored
// before the call, as it is not passed in.
void TGUIpFarmersCenter::UpdateItemsScrollRange()
{
    const auto count = static_cast<std::int32_t>(MatchingEntries().size());
    // Adding one gives an odd last entry its own row: with a step of 2, five entries make 6 / 2 =
    // 3 rows, four make 5 / 2 = 2 and none makes 0.
    const std::int32_t rows = (count + 1) / kFarmersCenterScrollStep;
    // With any rows, the redraw is left to the bar's change event, which reaches RefreshData
    // through ItemsScrollPositionChange.
    scrollBarForItems->SetMaxValue(rows);
    // A maximum of 0 moves nothing and raises no change: the window fills itself.
    if (rows == 0)
        RefreshData();
}

void TGUIpFarmersCenter::MainCategoryButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                                      TShiftState)
{
    const auto category = static_cast<tFarmersCenterMainCategory>(Sender->ID);
    farmersCenterCommand.selected_MainCategory = category;
    // The old sub-category need not exist under the new main category, where it would match no
    // button, so the choice goes back to "all".
    farmersCenterCommand.selected_SubCategory = sbAll;
    UpdateItemsScrollRange();
    // The new list starts at its first row, whatever row the old list was scrolled to.
    scrollBarForItems->SetPosition(0);
    if (category == mcBuildings)
        TutorialEvent(teBtnMainCatBuilding);
}

void TGUIpFarmersCenter::SubCategoryButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                                     TShiftState)
{
    // Read into a local first, so that nothing of Sender is needed once the redraw has begun.
    const auto sub = static_cast<tFarmersCenterSubCategory>(Sender->ID);
    farmersCenterCommand.selected_SubCategory = sub;
    UpdateItemsScrollRange();
    scrollBarForItems->SetPosition(0);
    if (sub == sbBuildings_AnimalRelated)
        TutorialEvent(teBtnSubCatPen);
    else if (sub == sbBuildings_Production)
        TutorialEvent(teBtnSubCatProduction);
}

// The reported position is not used; the redraw works from the window's own state.
void TGUIpFarmersCenter::ItemsScrollPositionChange(TGUIObject*, std::int32_t, tValueDirection)
{
    RefreshData();
}

// Takes a field job one step further after a choice. A job with nothing left to choose closes the
// window; a first stage turns into its second, with the vehicles or workers shown in place of the
// goods.
void TGUIpFarmersCenter::AdvanceFieldCommand()
{
    tFarmersCenterCommandParams& c = farmersCenterCommand;
    switch (c.command) {
    case fccPlough:
    case fccFertilize_stage2:
    case fccSow_stage2:
    case fccSpray1_stage2:
    case fccSpray2_stage2:
    case fccHarvestMechanical:
    case fccHarvestManual:
    // The return is essential: closing frees the window, and both this object and the reference c
    // into it are gone afterwards.
    case fccAnimals: CloseWindow(); return;
    default: break;
    }
    // May be null when there is no list or the selected territory no longer exists; both are
    // handled below.
    const TTerritory* territory =
        TerritoryList ? TerritoryList->GetItemByID(PlayerCommand.selectedTerritoryID) : nullptr;
    const bool greenhouse = territory && territory->properties.isGreenhouse;
    // A territory that is gone keeps the category of the first stage.
    auto moveOn = [&](tFarmersCenterCommand next, tFarmersCenterSubCategory vehicles) {
        // In the second stage the player picks within the given category and cannot wander off to
        // another one.
        lockCategory = true;
        lockSubCategory = true;
        c.command = next;
        if (!territory)
            return;
        // Greenhouses are worked by hand: fertilizing one leads to the farm workers with
        // sub-category "all", while an open field leads to the vehicles, here the fertilizer ones.
        c.selected_MainCategory = greenhouse ? mcFarmWorkers : mcVehicles;
        c.selected_SubCategory = greenhouse ? sbAll : vehicles;
    };
    switch (c.command) {
    case fccFertilize_stage1: moveOn(fccFertilize_stage2, sbVehicles_Fertilizer); break;
    case fccSow_stage1: {
        tPlantData plant;
        // A negative result means that the name is not a known plant, and then its record is not
        // consulted.
        const bool known = GetPlantDataByName(PlayerCommand.selectedItemName1, plant) >= 0;
        // Trees need the tree planters and every other known plant the green ones; for an unknown
        // plant all vehicles are offered.
        moveOn(fccSow_stage2, known && plant.plantBaseType == kTreeBaseType ? sbVehicles_PlanterTree
                              : known                                       ? sbVehicles_PlanterGreen
                                                                            : sbAll);
        break;
    }
    case fccSpray1_stage1: moveOn(fccSpray1_stage2, sbVehicles_Sprayer); break;
    case fccSpray2_stage1: moveOn(fccSpray2_stage2, sbVehicles_Sprayer); break;
    // Any other command changes nothing, but the list is still counted again and scrolled to its
    // start.
    default: break;
    }
    UpdateItemsScrollRange();
    scrollBarForItems->SetPosition(0);
}

void TGUIpFarmersCenter::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    CloseWindow();
}

// Clears the player's pending order along with the window's own, so that an abandoned job does not
// carry over to the next opening.
void TGUIpFarmersCenter::CloseWindow()
{
    PlayerCommand.Reset();
    // Has to precede CloseGameWindow, because this is a member of the window being freed.
    farmersCenterCommand.Reset();
    // Remembers the place, frees the window, puts the clock back and releases the HUD's button;
    // nothing of the window is touched after it.
    CloseGameWindow(mwFarmersCenter);
    // Runs last so that it sees the clock as the close has restored it. It is a free function that
    // reads global state alone, so it may follow the freeing of the window.
    FinishPlayersWorkAtFastest();
}

} // namespace quorvane

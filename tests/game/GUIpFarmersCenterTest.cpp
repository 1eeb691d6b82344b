/*
 * Runs the farmers centre window through its life: opening from the HUD or for a field's job,
 * choosing categories, scrolling the cards, buying and closing. The state under test is
 * farmersCenterCommand, which holds the chosen category, sub-category, quantity and the command
 * being carried out. UpdateItemsScrollRange turns a choice into a scroll range and refills the
 * cards, so tests that write the choice directly call it afterwards. A purchase made for a field
 * goes through AdvanceFieldCommand, which either moves the window on to the second stage or closes
 * it. The window stops the game clock while it is open, and closing it starts the clock again.
 */
#include "game/FarmersCentreFixture.h"

#include "core/UPlant.h"
#include "core/rtl/DateUtils.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIpFarmersCenterItem.h"
#include "screens/UGUIpTutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

using GUIpFarmersCenter = FarmersCentreGame;

// Gives one flag for each card in the order of items, so a comparison shows which places are
// filled and not just how many.
std::vector<bool> CardsShown(const TGUIpFarmersCenter& fc)
{
    std::vector<bool> shown;
    for (const TGUIpFarmersCenterItem* card : fc.items)
        shown.push_back(card->ObjectVisible());
    return shown;
}

TEST_F(GUIpFarmersCenter, OpensFromTheHUDOnTheRoadsAtTheScreensEdgeWithTheClockStopped)
{
    TGUIpFarmersCenter* fc = Open();
    ASSERT_NE(fc, nullptr);
    EXPECT_EQ(fc->farmersCenterCommand.selected_MainCategory, mcRoad);
    EXPECT_EQ(fc->farmersCenterCommand.selected_SubCategory, sbAll);
    EXPECT_EQ(fc->farmersCenterCommand.selected_Quantity, 1);
    EXPECT_EQ(fc->farmersCenterCommand.command, fccNone);
    EXPECT_FALSE(GameState.clockRunning);
    // The panel would pass both edges from (160, 140): it ends at them, and opens there again.
    EXPECT_EQ(fc->Width(), 1087);
    EXPECT_EQ(fc->Height(), 748);
    // Starting at 160, the panel would reach 160 + 1087 = 1247 on a screen 1100 wide, and from 140
    // it would reach 888 on one 768 high. It is moved back to 1100 - 1087 = 13 and 768 - 748 = 20.
    EXPECT_EQ(fc->X(), 1100.0f - 1087);
    EXPECT_EQ(fc->Y(), 768.0f - 748);
    EXPECT_EQ(*RememberedPosition(mwFarmersCenter), (tWindowPosition{13, 20}));
    EXPECT_TRUE(fc->button_MainCategory[0]->Down());
    for (const TGUIeButton* button : fc->button_MainCategory)
        EXPECT_TRUE(button->ButtonEnabled());
    EXPECT_EQ(CardsShown(*fc), (std::vector<bool>{true, true, false, false})) << "dirt and tarmac";

    fc->CloseWindow();
    EXPECT_EQ(GUIFarmersCenter, nullptr);
    EXPECT_TRUE(GameState.clockRunning);
}

TEST_F(GUIpFarmersCenter, AFieldsOpenerShowsAndLocksWhatItsJobNeeds)
{
    // The last argument of FieldJob asks for the sub-category to be locked as well. The fertilizer
    // case leaves it out, so there the main categories are locked but the kinds stay free to
    // choose.
    const struct {
        tFarmersCenterOpening opening;
        tFarmersCenterMainCategory main;
        tFarmersCenterSubCategory sub;
        bool lockSub;
    } cases[] = {
        {FieldJob(mcFarmWorkers, sbAll, 20, fccPlough, true), mcFarmWorkers, sbAll, true},
        {FieldJob(mcVehicles, sbVehicles_Plough, 20, fccPlough, true), mcVehicles, sbVehicles_Plough, true},
        {FieldJob(mcFertilizers, sbAll, 20, fccFertilize_stage1), mcFertilizers, sbAll, false},
    };
    for (const auto& c : cases) {
        TGUIpFarmersCenter* fc = Open(c.opening, Field(5, 4, true).properties.ID);
        ASSERT_NE(fc, nullptr);
        EXPECT_EQ(fc->farmersCenterCommand.selected_MainCategory, c.main);
        EXPECT_EQ(fc->farmersCenterCommand.selected_SubCategory, c.sub);
        EXPECT_EQ(fc->farmersCenterCommand.selected_Quantity, 20);
        // A field's job fixes the main category in each of these cases, whether or not the kind is
        // locked.
        for (const TGUIeButton* button : fc->button_MainCategory)
            EXPECT_FALSE(button->ButtonEnabled());
        for (std::int32_t i = 0; i < fc->container_SubCategory->container->Count(); ++i)
            EXPECT_EQ(static_cast<TGUIeButton*>(fc->container_SubCategory->container->GetItem(i))->ButtonEnabled(),
                      !c.lockSub);
        fc->CloseWindow();
    }
}

TEST_F(GUIpFarmersCenter, TheScrollRangeCountsRowsOfTwoAndTheCardsFollowThePosition)
{
    TGUIpFarmersCenter* fc = Open(FieldJob(mcVehicles, sbVehicles_Plough, 1, fccNone));
    ASSERT_NE(fc, nullptr);
    // Two cards make a row and the range counts rows, rounding up: three ploughs give (3 + 1) / 2
    // = 2.
    EXPECT_EQ(fc->scrollBarForItems->MaxValue(), 2) << "three ploughs";
    fc->scrollBarForItems->SetPosition(1);
    // The four cards already show both rows, so there is nothing to scroll to and the position
    // stays at 0.
    EXPECT_EQ(fc->scrollBarForItems->Position(), 0);
    EXPECT_EQ(CardsShown(*fc), (std::vector<bool>{true, true, true, false}));

    // Five sprayers: rows 1-4 or 3-5.
    fc->farmersCenterCommand.selected_SubCategory = sbVehicles_Sprayer;
    fc->UpdateItemsScrollRange();
    ASSERT_EQ(fc->MatchingEntries().size(), 5u);
    // Five entries make (5 + 1) / 2 = 3 rows, one more than fits, so position 1 is now allowed.
    EXPECT_EQ(fc->scrollBarForItems->MaxValue(), 3);
    fc->scrollBarForItems->SetPosition(0);
    EXPECT_EQ(fc->items[0]->IDStr, fc->MatchingEntries()[0]);
    fc->scrollBarForItems->SetPosition(1);
    EXPECT_EQ(fc->scrollBarForItems->Position(), 1);
    // One scroll step passes a whole row of two entries, so the first card shows entry 2. Entries
    // 3 and 4 follow, and the fourth card has nothing left to show.
    EXPECT_EQ(fc->items[0]->IDStr, fc->MatchingEntries()[2]);
    EXPECT_EQ(CardsShown(*fc), (std::vector<bool>{true, true, true, false}));

    // A kind with no entries fills the window all the same: every card hidden.
    fc->farmersCenterCommand.selected_SubCategory = sbSeedsPlantsTrees_Citrus;
    fc->UpdateItemsScrollRange();
    EXPECT_EQ(fc->scrollBarForItems->MaxValue(), 0);
    EXPECT_EQ(CardsShown(*fc), (std::vector<bool>{false, false, false, false}));
    // Roads and workers have no kinds: a sub-category of another catalogue holds none of them.
    for (const tFarmersCenterMainCategory main : {mcRoad, mcFarmWorkers}) {
        fc->farmersCenterCommand.selected_MainCategory = main;
        fc->farmersCenterCommand.selected_SubCategory = sbVehicles_Plough;
        fc->UpdateItemsScrollRange();
        EXPECT_EQ(fc->MatchingEntries().size(), 0u) << int{main};
        EXPECT_EQ(CardsShown(*fc), (std::vector<bool>{false, false, false, false})) << int{main};
    }

    // The name filter shows one card and leaves the range to the whole category.
    fc->CloseWindow();
    // The last argument is the name filter. It narrows what the cards show, while the range below
    // is still worked out from the full plant list.
    fc = Open(FieldJob(mcPlants, sbAll, 1, fccNone, true), -1, -1, "[PLANT CABBAGE]");
    EXPECT_EQ(fc->scrollBarForItems->MaxValue(), (static_cast<std::int32_t>(PlantDataList.size()) + 1) / 2);
    EXPECT_EQ(CardsShown(*fc), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(fc->items[0]->IDStr, "[PLANT CABBAGE]");
}

TEST_F(GUIpFarmersCenter, TheCategoryRowsShowTheChoice)
{
    TGUIpFarmersCenter* fc = Open();
    // Calls the button's handler directly, without a mouse position to hit, so the test does not
    // depend on where the button lies or what covers it.
    auto click = [](TGUIObject* button) { button->FMouseUpEvent(button, 0, 0, platform::mbLeft, 0); };

    // A category's button sits one index below the category's value; the roads, for example, have
    // button 0.
    click(fc->button_MainCategory[mcBuildings - 1]);
    EXPECT_EQ(fc->farmersCenterCommand.selected_MainCategory, mcBuildings);
    const TGUIObjectList& subs = *fc->container_SubCategory->container;
    ASSERT_EQ(subs.Count(), 6);
    for (std::int32_t k = 0; k < subs.Count(); ++k) {
        // The kinds stand in one row, 34 apart and 4 above their container's own origin, so the
        // fourth button starts 102 from the left.
        EXPECT_EQ(subs.GetItem(k)->X(), fc->container_SubCategory->X() + 34 * k);
        EXPECT_EQ(subs.GetItem(k)->Y(), fc->container_SubCategory->Y() - 4);
    }
    click(subs.GetItem(3));
    // The row is fetched from the window again after the click, so the test does not rely on the
    // earlier list outliving a change of kind.
    click(fc->container_SubCategory->container->GetItem(5));
    EXPECT_TRUE(static_cast<TGUIeButton*>(fc->container_SubCategory->container->GetItem(5))->Down());
    EXPECT_FALSE(fc->farmersCenterHelperPerson->ObjectVisible());

    // The spray kinds name themselves in the breadcrumb.
    click(fc->button_MainCategory[mcSpray - 1]);
    click(fc->container_SubCategory->container->GetItem(2));
    std::vector<std::string> crumbs;
    for (std::int32_t i = 0; i < fc->label_Category->container->Count(); ++i)
        crumbs.push_back(static_cast<TGUIeLabel*>(fc->label_Category->container->GetItem(i))->OutText());
    // The breadcrumb is a row of separate labels, with the separators as labels of their own, so
    // main category and kind give four texts in this order.
    EXPECT_EQ(crumbs,
              (std::vector<std::string>{">>", TranslatedName("[GUI FARMERS CENTER MAIN CATEGORY HINT SPRAY]"), ">",
                                        TranslatedName("[GUI FARMERS CENTER SUBCATEGORY HINT SPRAY BIO]")}));

    click(fc->button_MainCategory[mcPlants - 1]);
    // The helper offers advice for plants but was hidden for the buildings above, so the change of
    // category has to switch both parts of it.
    EXPECT_TRUE(fc->farmersCenterHelperPerson->ObjectVisible());
    EXPECT_TRUE(fc->farmersCenterHelperPersonAcceptButton->ObjectVisible());
}

TEST_F(GUIpFarmersCenter, AdviceIsSoldAgainAWeekLater)
{
    GameState.gameDate = EncodeDate(2014, 3, 1) + 0.5;
    // With confirmation windows off, the click buys at once instead of waiting for an answer.
    GameSettings.confirmWindows = false;
    TGUIpFarmersCenter* fc = Open(FieldJob(mcPlants, sbAll, 1, fccNone));
    TGUIeButton* helper = fc->farmersCenterHelperPersonAcceptButton;
    ASSERT_TRUE(helper->ButtonEnabled());
    helper->FMouseUpEvent(helper, 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(GameState.money, 20000 - kAdvicePrice);
    EXPECT_EQ(Paid(17), kAdvicePrice);
    EXPECT_FALSE(helper->ButtonEnabled());
    // A disabled button does nothing.
    helper->FMouseUpEvent(helper, 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(GameState.money, 20000 - kAdvicePrice);

    // The advice was bought at noon on 1 March. At 0.49 of 8 March a little less than seven full
    // days have passed and the button stays disabled; at 0.5 it is exactly seven and the button is
    // enabled again.
    for (const auto& [date, enabled] :
         {std::pair{EncodeDate(2014, 3, 8) + 0.49, false}, std::pair{EncodeDate(2014, 3, 8) + 0.5, true}}) {
        GameState.gameDate = date;
        // The date alone does not change the button; RefreshData works out its state again.
        fc->RefreshData();
        EXPECT_EQ(helper->ButtonEnabled(), enabled);
    }
    // Short of the price it says so and charges nothing, at any difficulty.
    GameState.money = kAdvicePrice - 1;
    helper->FMouseUpEvent(helper, 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(GameState.money, kAdvicePrice - 1);
}

TEST_F(GUIpFarmersCenter, AFieldCommandMovesToTheVehiclesOrWorkersOfItsSecondStage)
{
    GameSettings.confirmWindows = false;
    TTerritory& field = Field(4, 5);
    TTerritory& greenhouse = Field(5, 4, true);
    // Each row gives the job and goods to start with, then the command, category and kind expected
    // after buying. The territory decides between workers and vehicles, and the plant decides
    // which planter: a tree for the apple, a green one for the cabbage.
    const struct {
        tFarmersCenterCommand command;
        tFarmersCenterMainCategory category;
        std::int32_t territory;
        const char* item;
        tFarmersCenterCommand next;
        tFarmersCenterMainCategory main;
        tFarmersCenterSubCategory sub;
    } cases[] = {
        {fccFertilize_stage1, mcFertilizers, greenhouse.properties.ID, "[FERTILIZER ORGANIC SMALL]",
         fccFertilize_stage2, mcFarmWorkers, sbAll},
        {fccFertilize_stage1, mcFertilizers, field.properties.ID, "[FERTILIZER ORGANIC SMALL]", fccFertilize_stage2,
         mcVehicles, sbVehicles_Fertilizer},
        {fccSow_stage1, mcPlants, field.properties.ID, "[PLANT APPLE]", fccSow_stage2, mcVehicles,
         sbVehicles_PlanterTree},
        {fccSow_stage1, mcPlants, field.properties.ID, "[PLANT CABBAGE]", fccSow_stage2, mcVehicles,
         sbVehicles_PlanterGreen},
        {fccSpray1_stage1, mcSpray, field.properties.ID, "[SPRAY SYNTHETIC SMALL]", fccSpray1_stage2, mcVehicles,
         sbVehicles_Sprayer},
        // A field that went meanwhile leaves the first stage's goods on show.
        {fccFertilize_stage1, mcFertilizers, 9999, "[FERTILIZER ORGANIC SMALL]", fccFertilize_stage2, mcFertilizers,
         sbAll},
    };
    for (const auto& c : cases) {
        TGUIpFarmersCenter* fc = Open(FieldJob(c.category, sbAll, 20, c.command), c.territory);
        ASSERT_NE(fc, nullptr);
        Act(fc, ctBuy, c.item, 4);
        EXPECT_EQ(fc->farmersCenterCommand.command, c.next) << c.item;
        EXPECT_EQ(fc->farmersCenterCommand.selected_MainCategory, c.main) << c.item;
        EXPECT_EQ(fc->farmersCenterCommand.selected_SubCategory, c.sub) << c.item;
        // The second stage locks both choices, even though these jobs were opened with the kind
        // left free.
        EXPECT_TRUE(fc->lockCategory && fc->lockSubCategory);
        // The second stage lists other goods, so the scroll position starts from the top again.
        EXPECT_EQ(fc->scrollBarForItems->Position(), 0);
        EXPECT_EQ(GameState.money, 20000) << "the goods are paid with the job";
        fc->CloseWindow();
    }
    // Free shopping stays open; a given job closes the window.
    TGUIpFarmersCenter* fc = Open();
    fc->AdvanceFieldCommand();
    EXPECT_EQ(GUIFarmersCenter, fc);
    EXPECT_EQ(fc->farmersCenterCommand.command, fccNone);
    fc->CloseWindow();
    // These commands have no further stage, fccSow_stage2 being the end of its pair, so advancing
    // them closes the window instead of changing its category.
    for (const tFarmersCenterCommand single : {fccPlough, fccSow_stage2, fccHarvestManual, fccAnimals}) {
        Open(FieldJob(mcVehicles, sbAll, 20, single))->AdvanceFieldCommand();
        EXPECT_EQ(GUIFarmersCenter, nullptr);
    }
}

TEST_F(GUIpFarmersCenter, ClosingAtTheFastestSpeedFinishesThePlayersJobs)
{
    TTerritory& field = Field(4, 5);
    TGUIpFarmersCenter* fc = Open();
    tVehicleData plough;
    // The lookup fills the record and returns an index; the calls below need that record, so a
    // failed lookup stops the test here.
    ASSERT_GE(FindVehicleData("[VEHICLE PLOUGH SMALL]", plough), 0);
    // The command is handed to both vehicle calls below, so the territory has to be selected
    // before them.
    PlayerCommand.selectedTerritoryID = field.properties.ID;
    tFarmersCenterCommandParams job;
    job.command = fccPlough;
    const std::int32_t id = VehicleList->AddNewVehicle(PlayerCommand, plough, otOwnBought);
    ASSERT_EQ(VehicleList->UseFreeVehicle(job, PlayerCommand, plough, otOwnBought), ecNone);
    // The vehicle must be busy and the clock stopped before the close, so that the idle vehicle
    // found afterwards can only come from closing the window.
    ASSERT_TRUE(VehicleList->GetItemByID(id)->vehicleProperties.isBusy);
    ASSERT_FALSE(GameState.clockRunning);

    fc->CloseWindow();
    EXPECT_EQ(GUIFarmersCenter, nullptr);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_FALSE(VehicleList->GetItemByID(id)->vehicleProperties.isBusy);
    // Closing also drops the selected territory, with -1 standing for none.
    EXPECT_EQ(PlayerCommand.selectedTerritoryID, -1);
}

} // namespace
} // namespace quorvane::fixtures

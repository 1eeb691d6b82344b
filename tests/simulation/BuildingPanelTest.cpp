/*
 * Checks that a building's panel shows the state of its building and that its buttons change it.
 * The tests write straight into buildingProperties, call RefreshData to carry the values into the
 * controls, and fire the handlers through Click. A handler changes the herd, the plant, the money
 * or PlayerCommand, and another RefreshData is often needed before the controls show it. The cases
 * run from stocked and empty pens over storage, garages and selling to production plants and to
 * names that no longer lead to a definition.
 */
#include "simulation/UBuildings.h"

#include "core/rtl/DateUtils.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/SafeFormat.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeProgressbar.h"
#include "simulation/UAnimals.h"
#include "simulation/UStorage.h"

#include "BuildingFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::fixtures {
namespace {

// The building world with the panel's image, a herd of cows for the pen and the decimal
// comma and tonne the player's settings give.
class BuildingPanel : public BuildingWorld {
protected:
    // The base comes first, since it creates the image list that the panel picture is added to and
    // the catalogue that the pens come from.
    void SetUp() override
    {
        BuildingWorld::SetUp();
        fixtures::AddPatternImage(*GameImages, "gui_panel_building_130x76", 130, 76, 130, 76, 2);
        AnimalList = std::make_unique<TAnimalList>();
        tAnimalData& cow = AddAnimal("COW");
        cow.size = 12;
        cow.lifeTime = 2000;
        // The two ends and lifeTime cut a cow's life into three stages: days 0 to 20, 20 to 50 and
        // 50 to 2000. The phase bars are measured against these.
        cow.matureStart = 20;
        cow.matureEnd = 50;
        cow.matureWeightStart = 420;
        cow.feedingCost = 60;
        Dictionary("[SHORT UNIT WEIGHT TONNE] t\n[GUI BUILDING SCREEN GARAGE SLOT] Slots\n");
        // FormatSettings is global, so the former values are kept and come back in TearDown.
        savedFormat = FormatSettings;
        FormatSettings.DecimalSeparator = ",";
        // Without questions a click acts at once; the selling test turns them on again for its
        // second part.
        GameSettings.confirmWindows = false;
    }
    void TearDown() override
    {
        FormatSettings = savedFormat;
        BuildingWorld::TearDown();
        // Released only after the base has freed the buildings, so the animals outlast the pens
        // that name them.
        AnimalList.reset();
    }

    // Calls the handler directly, whether or not the button is enabled or visible, and does not
    // change its pressed state. A test has to check or set those itself.
    static void Click(TGUIObject* element) { element->FMouseUpEvent(element, 0, 0, platform::mbLeft, 0); }
    // A pen whose herd of 6 cows was bought the given number of days ago.
    TBuilding& Pen(std::int32_t age, std::uint8_t evolveState)
    {
        TBuilding& pen = *PlaceAt("PEN", 10, 10);
        tAnimalProperties& herd = pen.buildingProperties.animalProperties;
        herd.animalName = FixedString("[ANIMAL COW]");
        herd.FActualNumberOfAnimals = 6;
        herd.maxNumberOfAnimals = 6;
        // Taken as given and not checked against the age, so callers have to pass a stage that
        // fits the days.
        herd.FEvolveState = evolveState;
        herd.dateOfAnimalBuy = GameState.gameDate - age;
        herd.foodAndWaterBuffer = 14;
        herd.FFenceQuality = 100;
        herd.FAnimalsQuality = 100;
        // All warnings count as read, so a test that wants one has to clear its flag first.
        herd.isIllRead = herd.isFoodShortageRead = herd.fenceStateRead = true;
        // The fields were written behind the panel's back; this brings the controls in line with
        // them.
        pen.RefreshData();
        return pen;
    }

private:
    TFormatSettings savedFormat;
};

TEST_F(BuildingPanel, ThePensFoodFenceAndClearButtonsFollowTheHerd)
{
    TBuilding& pen = Pen(10, 0);
    tAnimalProperties& herd = pen.buildingProperties.animalProperties;
    // The buffer holds 14, so 14 shows as 100 and the 7 further down as 50.
    EXPECT_EQ(pen.pbarAnimRelFood->currentValue, 100);
    EXPECT_FALSE(pen.buttonAnimRelBuyFodder->ButtonEnabled()) << "a full buffer";
    EXPECT_FALSE(pen.buttonAnimRelBuy->ButtonEnabled());

    herd.foodAndWaterBuffer = 7;
    herd.FIsOrganic = true;
    herd.FFenceQuality = 25;
    herd.FFenceState = 1;
    pen.RefreshData();
    EXPECT_EQ(pen.pbarAnimRelFood->currentValue, 50);
    EXPECT_TRUE(pen.buttonAnimRelBuyFodder->ButtonEnabled());
    EXPECT_TRUE(pen.buttonAnimRelBuyFodderOrganic->ButtonEnabled());
    EXPECT_EQ(pen.buttonAnimRelBuyFodder->HintText, "[GUI BUILDING SCREEN BUTTON BUY FODDER] <br> [COST]" +
                                                        std::to_string(pen.FodderPrice(false)) + GetCurrencyName());
    EXPECT_EQ(pen.buttonAnimRelRepairFence->HintText,
              "[GUI BUILDING SCREEN BUTTON REPAIR FENCE] <br> [COST]600" + GetCurrencyName());
    EXPECT_TRUE(pen.buttonAnimClearPen->ObjectVisible()) << "young";

    // Remembered before the clicks, so the check depends only on what the fodder costs.
    const std::int32_t money = GameState.money;
    Click(pen.buttonAnimRelBuyFodder);
    EXPECT_EQ(herd.foodAndWaterBuffer, 14);
    // 180 equals 6 cows x 60 x 7/14, the missing half of the buffer.
    EXPECT_EQ(GameState.money, money - 180);
    Click(pen.buttonAnimRelRepairFence);
    EXPECT_EQ(herd.FFenceQuality, 100);
    // The click has mended the fence, and the refresh lets the button follow the new quality.
    pen.RefreshData();
    EXPECT_FALSE(pen.buttonAnimRelRepairFence->ButtonEnabled());

    herd.FEvolveState = 1;
    pen.RefreshData();
    EXPECT_FALSE(pen.buttonAnimClearPen->ObjectVisible()) << "a mature herd goes through the market";
}

TEST_F(BuildingPanel, PhaseBarsShowTheHerdsAgeInItsStage)
{
    // One herd age with the value expected on each of the three bars, and the bar whose hint names
    // the days left.
    struct tCase {
        std::int32_t age;
        std::uint8_t state;
        std::array<std::int32_t, 3> values;
        std::size_t barWithDays;
        const char* days;
    };
    // Each age lies halfway through its stage. Day 10 of 20 leaves 10 days; day 35 is 15 of the 30
    // days from 20 to 50; day 1025 is 975 of the 1950 days from 50 to 2000. Finished stages stay
    // at 100 and later ones at 0.
    const tCase cases[] = {
        {10, 0, {50, 0, 0}, 0, "10"}, {35, 1, {100, 50, 0}, 1, "15"}, {1025, 2, {100, 100, 50}, 2, "975"}};
    for (const tCase& c : cases) {
        // Each case puts its pen on the same cells, so the former one is removed and freed first.
        BuildingList->Clear();
        FreeDeadSprites();
        TBuilding& pen = Pen(c.age, c.state);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(pen.statusBars[i]->currentValue, c.values[i]) << c.age << " bar " << i;
        EXPECT_EQ(pen.statusBars[c.barWithDays]->HintText,
                  "[GUI BUILDING SCREEN ANIMAL PHASE " + std::to_string(c.barWithDays) +
                      "] <br> [GUI PANEL INFO ANIMALS DAYS LEFT TO NEXT STATE]" + c.days);
    }
    // A stage of no days is complete.
    AnimalDataList.front()->matureStart = 0;
    BuildingList->Clear();
    FreeDeadSprites();
    // The share would be 3 days out of 0; the bar has to come out full without dividing by it.
    EXPECT_EQ(Pen(3, 0).statusBars[0]->currentValue, 100);
}

TEST_F(BuildingPanel, AnEmptyPenOffersOnlyTheAnimalsAndWarningsShowUntilRead)
{
    TBuilding& pen = *PlaceAt("PEN", 10, 10);
    // Nothing but the placement has happened, so the pen holds no herd yet.
    pen.RefreshData();
    EXPECT_TRUE(pen.buttonAnimRelBuy->ButtonEnabled());
    EXPECT_FALSE(pen.buttonAnimRelBuyFodder->ButtonEnabled());
    EXPECT_FALSE(pen.buttonAnimClearPen->ObjectVisible());
    EXPECT_FALSE(pen.pbarAnimRelFood->ObjectVisible());
    EXPECT_FALSE(pen.buttonWarnIll->ObjectVisible());

    BuildingList->Clear();
    FreeDeadSprites();
    TBuilding& stocked = Pen(10, 0);
    tAnimalProperties& herd = stocked.buildingProperties.animalProperties;
    // The warning needs both an unread flag and a damaged fence; Pen sets the flag to read.
    herd.fenceStateRead = false;
    herd.FFenceState = 2;
    stocked.RefreshData();
    EXPECT_TRUE(stocked.buttonWarnFence->ObjectVisible());
    EXPECT_EQ(stocked.buttonWarnFence->HintText, "[GUI BUILDING SCREEN BUTTON WARN FENCE LEAKY]");
    Click(stocked.buttonWarnFence);
    // The click only marks the warning as read in the herd; the button itself goes with the next
    // refresh.
    EXPECT_TRUE(herd.fenceStateRead);
    stocked.RefreshData();
    EXPECT_FALSE(stocked.buttonWarnFence->ObjectVisible());
}

TEST_F(BuildingPanel, PenButtonsOpenTheFarmersCentreForTheHerd)
{
    // Starts the record from nothing, so the sizes below count only this test's own clicks.
    linesView.opened.clear();
    linesView.openedWith.clear();
    TBuilding& pen = Pen(10, 0);
    Click(pen.buttonAnimal);
    ASSERT_EQ(linesView.openedWith.size(), 1u);
    EXPECT_EQ(linesView.openedWith.back().farmersCentre.mainCategory, mcAnimals);
    EXPECT_EQ(linesView.openedWith.back().farmersCentre.quantity, 1);
    // The handler also fills the global PlayerCommand, so the herd's animal and its pen are
    // already chosen when the window opens.
    EXPECT_EQ(PlayerCommand.itemName.Str(), "[ANIMAL COW]");
    EXPECT_EQ(PlayerCommand.selectedBuildingID, pen.buildingProperties.ID);

    BuildingList->Clear();
    FreeDeadSprites();
    // A capacity other than the usual pen's 100 shows that the quantity offered is read from the
    // building's own definition.
    Define("PEN72", sbBuildings_AnimalRelated, 6, 4, 72).animalSizeType = 2;
    TBuilding& empty = *PlaceAt("PEN72", 10, 10);
    empty.RefreshData();
    Click(empty.buttonAnimRelBuy);
    // The first opening is still in the record, so this click makes it two.
    ASSERT_EQ(linesView.openedWith.size(), 2u);
    const tFarmersCenterOpening& o = linesView.openedWith.back().farmersCentre;
    EXPECT_EQ(o.mainCategory, mcAnimals);
    EXPECT_EQ(o.subCategory, sbAnimals_Large);
    // The player cannot leave the category that suits the pen; its size type 2 leads to the large
    // animals.
    EXPECT_TRUE(o.lockCategory && o.lockSubCategory);
    EXPECT_EQ(o.quantity, 72);
    EXPECT_EQ(o.command, fccAnimals);
    EXPECT_EQ(PlayerCommand.selectedBuildingID, empty.buildingProperties.ID);
    // The purchase is meant for a building, so no territory may be left selected.
    EXPECT_EQ(PlayerCommand.selectedTerritoryID, -1);
}

TEST_F(BuildingPanel, StorageAndGarageShowTheirCapacity)
{
    // RefreshData is not called here: placing the building already fills its labels.
    EXPECT_EQ(PlaceAt("SILO", 5, 5)->labelStorage->OutText(), "200 t");
    EXPECT_EQ(PlaceAt("GARAGE", 10, 10)->labelGarage->OutText(), "4 Slots");
    EXPECT_FALSE(PlaceAt("GREENHOUSE", 20, 20)->baseGUI->ObjectVisible()) << "its field's panel serves";
    TBuilding* farmers = PlaceAt("SILO", 25, 25, otAIBought);
    EXPECT_FALSE(farmers->baseGUI->ObjectVisible());
    // The other side's building has a control window, but nothing is put into it.
    EXPECT_EQ(farmers->controlGUI->container->Count(), 0);
}

TEST_F(BuildingPanel, AStartingBuildingCannotBeSoldAndABoughtOneSellsAtHalf)
{
    // Placed without a price, which is how a starting building looks; the garage below has one.
    TBuilding* start = PlaceAt("SILO", 5, 5);
    Click(start->buttonSellBuilding);
    EXPECT_EQ(windows, std::vector<std::string>{"[GUI BUILDING CAN'T SELL BASE BUILDING]"});
    EXPECT_EQ(BuildingList->GetItemByID(start->buildingProperties.ID), start);

    TBuilding* garage = PlaceAt("GARAGE", 12, 12, otOwnBought, 8000);
    const std::int32_t id = garage->buildingProperties.ID;
    const std::int32_t money = GameState.money;
    GameSettings.confirmWindows = true;
    Click(garage->buttonSellBuilding);
    ASSERT_EQ(linesView.confirmations.size(), 1u);
    EXPECT_EQ(GameState.money, money) << "asked first";
    // A copy of the answer's handler, so it can be fired again once the building is gone.
    const TMouseClickEvent yes = linesView.confirmations[0].yes;
    yes(nullptr, 0, 0, platform::mbLeft, 0);
    // Half of the 8000 paid.
    EXPECT_EQ(GameState.money, money + 4000);
    EXPECT_EQ(BuildingList->GetItemByID(id), nullptr);
    // The sold building's panel, hovered and pressed again, touches nothing.
    FreeDeadSprites();
    // The panel calls get an ID that no longer leads to a building and have to pass over it.
    BuildingList->ShowPanel(id, false);
    BuildingList->ShowControlPanel(id);
    BuildingList->doGUIRefresh = true;
    BuildingList->RefreshGUIPositions();
    // A second yes finds no building under the ID, so the price is not paid out twice.
    yes(nullptr, 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(GameState.money, money + 4000);
}

TEST_F(BuildingPanel, APlantSwitchesOnOnlyWithItsProductionSet)
{
    TBuilding& plant = *PlaceAt("JUICE", 10, 10);
    tProductionPlantProperties& p = plant.buildingProperties.productionPlantProperties;
    p.producedQuantity = 2.4L;
    plant.RefreshData();
    // The comma is the decimal mark: 2.4 tonnes with three decimals, not two thousand four
    // hundred.
    EXPECT_EQ(plant.labelFactoryQuantity->OutText(), "2,400 t");
    // Click leaves the pressed state alone, so it is set first as a real press would; the handler
    // reads the wish to switch on from it.
    plant.buttonFactoryOnOff->SetDown(true);
    Click(plant.buttonFactoryOnOff);
    EXPECT_FALSE(p.FActive);
    EXPECT_FALSE(plant.buttonFactoryOnOff->Down()) << "snaps back";
    EXPECT_EQ(windows, std::vector<std::string>{"[GUI BUILDING SCREEN SET PRODUCTION FIRST BEFORE ACTIVATING IT]"});

    // The test stores no lot 7. A lot number and a product name in the settings are enough to
    // switch on.
    p.rawMaterialStorageItemID = 7;
    p.productName = FixedString("[PRODUCT JUICE]");
    p.isAutoActivate = false;
    plant.buttonFactoryOnOff->SetDown(true);
    Click(plant.buttonFactoryOnOff);
    EXPECT_TRUE(p.FActive);
    // Switching on by hand also turns on the automatic restart, which was off until here.
    EXPECT_TRUE(p.isAutoActivate);
    EXPECT_TRUE(plant.buttonFactoryAutoActivete->Down());

    p.isLackOfRawMaterial = true;
    // As with the pen's warnings, the lack shows only while it is unread, and the click below
    // marks it read.
    p.isLackOfRawMaterialRead = false;
    plant.RefreshData();
    EXPECT_TRUE(plant.buttonFactoryWarnRawMaterial->ObjectVisible());
    EXPECT_TRUE(plant.buttonFactoryWarnRawMaterial->Flash());
    EXPECT_FALSE(plant.buttonFactoryAutoActivete->ButtonEnabled());
    Click(plant.buttonFactoryWarnRawMaterial);
    EXPECT_TRUE(p.isLackOfRawMaterialRead);

    linesView.opened.clear();
    linesView.openedWith.clear();
    Click(plant.buttonFactoryOpen);
    ASSERT_EQ(linesView.opened, std::vector<tMissionWindow>{mwProduction});
    EXPECT_EQ(linesView.openedWith.back().buildingID, plant.buildingProperties.ID);
}

TEST_F(BuildingPanel, TheRawMaterialsHintGoesWithItsLot)
{
    AddProduct("APPLES", 0, 1);
    AddProduct("JUICE", 1, 6);
    Dictionary("[PRODUCT APPLES] Apples\n[PRODUCT JUICE] Juice\n[SHORT UNIT WEIGHT TONNE] t\n");
    // No silo is placed here, so the room for the apples is set by hand.
    StorageList->StorageCapacity = {200, 100, 0};
    TBuilding& plant = *PlaceAt("JUICE", 10, 10);
    tProductionPlantProperties& p = plant.buildingProperties.productionPlantProperties;
    const std::int32_t id = StorageList->AddProductToStorage("[PRODUCT APPLES]", 100, 1, qFirstClass, false, -1, false);
    p.rawMaterialStorageItemID = id;
    p.productName = FixedString("[PRODUCT JUICE]");
    plant.RefreshData();
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the hint and leaves the rest open.
    EXPECT_EQ(plant.imageFactoryRawMaterial->HintText.rfind("Apples", 0), 0u);
    EXPECT_EQ(plant.imageFactoryProduct->HintText.rfind("Juice", 0), 0u);

    // The lot used up (or sold), and a setting that names no lot at all.
    for (const std::int32_t setting : {id, -1}) {
        // On the second pass the lot is already gone, so deleting an unknown ID has to do no harm.
        StorageList->DeleteStorageItemByID(id);
        p.rawMaterialStorageItemID = setting;
        plant.RefreshData();
        EXPECT_EQ(plant.imageFactoryRawMaterial->HintText, "") << setting;
        EXPECT_EQ(plant.imageFactoryRawMaterial->Pattern(), 0) << setting;
        EXPECT_EQ(plant.imageFactoryProduct->HintText, "Juice") << "no quality of a lot that is gone";
    }
}

TEST_F(BuildingPanel, AProductionTimeTemplateIsFilledNeverTrusted)
{
    // The text comes from the dictionary and holds more format marks than the panel has values.
    // Given to printf as it is, %f and %n would take arguments nobody passed.
    Dictionary("[GUI BUILDING SCREEN HINT PRODUCTION TIME] %s %f %n %\n[SHORT UNIT WEIGHT TONNE] t\n");
    TBuilding& plant = *PlaceAt("JUICE", 10, 10);
    plant.buildingProperties.productionPlantProperties.FActive = true;
    plant.RefreshData();
    EXPECT_EQ(plant.imageFactoryArrow->HintText,
              "[PRODUCT GUI HINT PRODUCTION ON] <br> " + SafeFormat("%s %f %n %", 1));
    // The mark stays in the hint as plain text.
    EXPECT_NE(plant.imageFactoryArrow->HintText.find("%f"), std::string::npos);
}

TEST_F(BuildingPanel, AHostileLoadStillGetsItsPanels)
{
    TBuilding& pen = Pen(10, 0);
    // An animal that is in no list: the pen is then treated as empty and offers the purchase
    // again.
    pen.buildingProperties.animalProperties.animalName = FixedString("[ANIMAL GONE]");
    pen.RefreshData();
    EXPECT_FALSE(pen.buttonAnimal->ObjectVisible());
    EXPECT_TRUE(pen.buttonAnimRelBuy->ButtonEnabled());
    TBuilding& plant = *PlaceAt("JUICE", 20, 20);
    // Neither the lot nor the product exists, so the picture falls back to pattern 0.
    plant.buildingProperties.productionPlantProperties.rawMaterialStorageItemID = 999;
    plant.buildingProperties.productionPlantProperties.productName = FixedString("[PRODUCT GONE]");
    plant.RefreshData();
    EXPECT_EQ(plant.imageFactoryProduct->Pattern(), 0);
    // A building of a definition that is gone keeps empty windows.
    TBuilding& silo = *PlaceAt("SILO", 25, 25);
    silo.buildingProperties.buildingDataItemName = FixedString50("[BUILDING GONE]");
    // The label was made when the silo was placed. Building the panel again finds no definition
    // and has to leave that label standing.
    silo.CreateGUI();
    silo.RefreshData();
    EXPECT_NE(silo.labelStorage, nullptr) << "the old content stays until a definition comes";
}

} // namespace
} // namespace quorvane::fixtures

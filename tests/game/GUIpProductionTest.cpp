/*
 * Drives the production window of a plant: the tests store lots of raw material, open the window
 * for a building, click its pick, Set, Clear and Close buttons, and read the result from the
 * plant's own properties. A pick writes the plant at once, while the filtered lists and the labels
 * of the chosen pair are read after RefreshData. Set and Close leave the plant running only with a
 * pair that can be made. The window works on a building that can be sold or replaced while it is
 * open, so its closing without the plant is covered too.
 */
#include "screens/UGUIpProduction.h"

#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "shell/MidGameScenario.h"
#include "simulation/UBuildings.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"

#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

// A juice plant and a butchery of the player with a small catalogue: apple juice from apples,
// pear juice from pears, beef from cows.
class GUIpProduction : public WindowWorld {
protected:
    void SetUp() override
    {
        WindowWorld::SetUp();
        screen->AddImage("gui_panel_Production", 850, 310, 850, 310, 1);
        // Every picture gets the same 32 x 32 size and 8 patterns whatever its name says, which
        // covers the highest pattern read here, 3.
        for (const char* name : {"scrollbar_buttons_26x26", "scrollbar_pos_26x10", "scrollbar_bg_vertical_26x200",
                                 "button_close_16x16", "button_gui_ok_no_60x40", "button_gui_Production_hoover_32x32",
                                 "icon_cropOnSign", "icon_soilQualityStars_70x14", "icon_gui_Organic_16x16"})
            screen->AddImage(name, 32, 32, 32, 32, 8);
        // The raw material names what can be made from it, in the bracketed form; the made product
        // names the type of plant that makes it. The window joins the two, so a pair needs both
        // sides.
        AddProduct("APPLE", 2, 0).produces = {"[PRODUCT APPLE JUICE]"};
        AddProduct("PEAR", 2, 0).produces = {"[PRODUCT PEAR JUICE]"};
        AddProduct("COW", 3, 5).produces = {"[PRODUCT BEEF]"};
        for (const char* juice : {"APPLE JUICE", "PEAR JUICE"}) {
            tProductData& made = AddProduct(juice, 2, 6);
            made.factoryType = "JUICE";
            made.changeRate = 0.7L;
        }
        AddProduct("BEEF", 2, 6).factoryType = "BUTCHERY";
        // Takes whatever definition is last in the list at this moment, so it has to run before
        // the butchery is defined.
        BuildingDataList.back()->factoryType = "JUICE";
        Define("BUTCHERY", sbBuildings_Production, 3, 3, 0).factoryType = "BUTCHERY";
        plant = PlaceAt("JUICE", 10, 10);
        // The window stops the clock and starts it again on closing, which only shows when it was
        // running before.
        GameState.clockRunning = true;
    }

    void TearDown() override
    {
        // Some tests end with the window open, and it has to go while the plant and the storage
        // still exist.
        CloseGameWindow(mwProduction);
        WindowWorld::TearDown();
    }

    // Returns the lot's storage ID, the value a pick writes to rawMaterialStorageItemID. The
    // tonnes are passed for both amounts of the lot, and pen -1 means it is kept in no pen.
    static std::int32_t AddLot(const std::string& product, long double tonnes, tQuality quality, bool organic = false,
                               std::int32_t pen = -1)
    {
        return StorageList->AddProductToStorage("[PRODUCT " + product + "]", tonnes, tonnes, quality, organic, pen,
                                                false);
    }

    TGUIpProduction& OpenFor(TBuilding& building)
    {
        MissionData->CreateGUIProduction(&building);
        TGUIpProduction* window = OpenProduction();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Keeps the elements that are a T or derive from it, in container order, which lets a test
    // compare rows by position. The pointers belong to the window and end with it.
    template <class T>
    static std::vector<T*> In(const TGUIeWindow& rows)
    {
        std::vector<T*> found;
        for (std::int32_t i = 0; i < rows.container->Count(); ++i)
            if (auto* element = dynamic_cast<T*>(rows.container->GetItem(i)))
                found.push_back(element);
        return found;
    }
    static std::vector<std::string> Labels(const TGUIeWindow& rows)
    {
        std::vector<std::string> texts;
        for (const TGUIeLabel* label : In<TGUIeLabel>(rows))
            texts.push_back(label->OutText());
        return texts;
    }
    // The pick button of the row showing the lot or the product.
    static TGUIeButton* PickOf(const TGUIeWindow& rows, std::int32_t id, const std::string& idStr = "")
    {
        // A given idStr decides alone and id is then ignored, so product picks pass -1. A row
        // without a button gives nullptr.
        for (TGUIeButton* button : In<TGUIeButton>(rows))
            if (idStr.empty() ? button->ID == id : button->IDStr == idStr)
                return button;
        return nullptr;
    }
    tProductionPlantProperties& Plant() { return plant->buildingProperties.productionPlantProperties; }

    TBuilding* plant = nullptr;
};

TEST_F(GUIpProduction, OneRowPerLotAndAProductWithoutOneCannotBePicked)
{
    AddLot("APPLE", 8, qFourthClass);
    AddLot("APPLE", 5, qSecondClass);
    AddLot("COW", 4, qFirstClass);
    TGUIpProduction& window = OpenFor(*plant);
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_EQ(window.productNameList, (std::vector<std::string>{"[PRODUCT APPLE JUICE]", "[PRODUCT PEAR JUICE]"}));
    // Cows are left out because their only product is beef, made in a butchery. Pears have no lot
    // but still get one row, as they could make pear juice.
    ASSERT_EQ(window.rawMaterialFullList.size(), 3u) << "two apple lots, the pears once, no cows";
    // The classes count upwards here: fourth class is 1 and second class is 3.
    EXPECT_EQ(window.rawMaterialFullList[0].quality, 1) << "by quality from the lowest";
    EXPECT_EQ(window.rawMaterialFullList[1].quality, 3);
    // A storageID of -1 marks a row with no lot behind it.
    EXPECT_EQ(window.rawMaterialFullList[2].storageID, -1);
    EXPECT_EQ(window.rawMaterialFullList[2].name.Str(), "[PRODUCT PEAR]");
    EXPECT_EQ(window.scrollBarForRawMaterial->MaxValue(), 3);
    EXPECT_EQ(window.scrollBarForProduct->MaxValue(), 2);

    EXPECT_EQ(In<TGUIeButton>(*window.rawMaterialItemGUI).size(), 2u) << "the pears have no pick button";
    const std::vector<std::string> labels = Labels(*window.rawMaterialItemGUI);
    // Each row gives two labels, the name and the tonnes with a decimal comma; the row without a
    // lot shows a dash.
    EXPECT_EQ(labels, (std::vector<std::string>{"[PRODUCT APPLE]", "8,00", "[PRODUCT APPLE]", "5,00", "[PRODUCT PEAR]",
                                                " - "}));
    const std::vector<TGUIeImage*> icons = In<TGUIeImage>(*window.rawMaterialItemGUI);
    ASSERT_FALSE(icons.empty());
    EXPECT_EQ(icons.back()->HintText, "[PRODUCTION NO MATERIAL IN STORAGE]");
    EXPECT_EQ(In<TGUIeButton>(*window.productionItemGUI).size(), 2u);
}

TEST_F(GUIpProduction, APickWritesThePlantAtOnceAndFiltersTheOtherList)
{
    const std::int32_t apples = AddLot("APPLE", 8, qSecondClass, true);
    AddLot("APPLE", 5, qFourthClass);
    // Starts at 0, so the 2 read below can only come from the pick.
    Plant().processingTimeLeft = 0;
    TGUIpProduction& window = OpenFor(*plant);

    Click(PickOf(*window.rawMaterialItemGUI, apples));
    EXPECT_EQ(Plant().rawMaterialStorageItemID, apples);
    EXPECT_EQ(Plant().processingTimeLeft, 2) << "a pick starts the round anew";
    window.RefreshData();
    // Apples name only apple juice in produces, so pear juice drops out once an apple lot is
    // chosen.
    EXPECT_EQ(window.productNameFilteredList, (std::vector<std::string>{"[PRODUCT APPLE JUICE]"}));
    EXPECT_EQ(window.labelRawMaterialQuantity->OutText(), "8,00 [SHORT UNIT WEIGHT TONNE]");
    EXPECT_TRUE(window.imageRawMaterialOrganic->ObjectVisible());

    Plant().processingTimeLeft = 0;
    Click(PickOf(*window.productionItemGUI, -1, "[PRODUCT APPLE JUICE]"));
    EXPECT_EQ(Plant().productName.Str(), "[PRODUCT APPLE JUICE]");
    EXPECT_NEAR(static_cast<double>(Plant().changeRate), 0.7, 1e-12);
    EXPECT_EQ(Plant().processingTimeLeft, 2);
    window.RefreshData();
    EXPECT_EQ(window.labelProductionPercent->OutText(), "x0,7");
    // Both apple lots stay, the chosen one and the other, because the filter goes by product and
    // not by lot.
    EXPECT_EQ(window.rawMaterialFilteredList.size(), 2u) << "the apples only";
    EXPECT_TRUE(window.imageProductQuality->ObjectVisible());
    EXPECT_EQ(window.imageProductQuality->Pattern(), 3) << "the product takes the lot's stars";
    EXPECT_TRUE(window.imageProductOrganic->ObjectVisible());

    Plant().producedQuantity = 4;
    // After Set the plant carries the lot's quality and organic mark, and it runs because both
    // sides are chosen.
    Click(window.setButton);
    EXPECT_EQ(GUIProduction, nullptr);
    EXPECT_TRUE(Plant().FActive);
    EXPECT_EQ(Plant().productQuality, qSecondClass);
    EXPECT_TRUE(Plant().productOrganic);
    EXPECT_EQ(Plant().producedQuantity, 0) << "Set after a pick counts anew";
    EXPECT_TRUE(plant->doGUIRefresh) << "the panel shows the choice";
    EXPECT_TRUE(GameState.clockRunning);
}

// Only Set after a pick, and Clear, start the count again; Close keeps it.
TEST_F(GUIpProduction, CloseKeepsTheProducedQuantityAndClearThenCloseLeavesThePlantOff)
{
    const std::int32_t apples = SetUpProduction(*plant, "APPLE", 3, "APPLE JUICE", 0.7L);
    Plant().producedQuantity = 4;
    TGUIpProduction& window = OpenFor(*plant);
    // This pick repeats the product already chosen; Close leaves the 4 alone and the complete pair
    // keeps running.
    Click(PickOf(*window.productionItemGUI, -1, "[PRODUCT APPLE JUICE]"));
    Click(window.closeButton);
    EXPECT_TRUE(Plant().FActive);
    EXPECT_EQ(Plant().producedQuantity, 4);

    // The pick belonged to the window before. This new one has had none, so its Set keeps the
    // count.
    TGUIpProduction& again = OpenFor(*plant);
    Click(again.setButton);
    EXPECT_EQ(Plant().producedQuantity, 4) << "Set without a pick";
    EXPECT_EQ(Plant().rawMaterialStorageItemID, apples);

    TGUIpProduction& third = OpenFor(*plant);
    // Clear empties the plant at once, with the window still open; Close then finds no pair and
    // turns the plant off.
    Click(third.clearButton);
    EXPECT_EQ(Plant().rawMaterialStorageItemID, -1);
    EXPECT_TRUE(Plant().productName.Empty());
    EXPECT_EQ(Plant().producedQuantity, 0);
    Click(third.closeButton);
    EXPECT_FALSE(Plant().FActive);
}

// A pick the other side cannot go with clears that side, so no pair that cannot be made runs.
TEST_F(GUIpProduction, AnIncompatiblePickClearsTheOtherSide)
{
    const std::int32_t apples = AddLot("APPLE", 8, qThirdClass);
    const std::int32_t pears = AddLot("PEAR", 6, qFirstClass);
    TGUIpProduction& window = OpenFor(*plant);
    Click(PickOf(*window.rawMaterialItemGUI, apples));
    // Apples cannot make pear juice. The newer pick wins and the older side is emptied: -1 for a
    // lot, an empty name for a product.
    Click(PickOf(*window.productionItemGUI, -1, "[PRODUCT PEAR JUICE]"));
    EXPECT_EQ(Plant().rawMaterialStorageItemID, -1);
    EXPECT_EQ(Plant().productName.Str(), "[PRODUCT PEAR JUICE]");
    Click(PickOf(*window.rawMaterialItemGUI, pears));
    EXPECT_EQ(Plant().productName.Str(), "[PRODUCT PEAR JUICE]") << "pears make it";
    Click(PickOf(*window.rawMaterialItemGUI, apples));
    EXPECT_TRUE(Plant().productName.Empty()) << "apples do not";
    Click(window.closeButton);
    EXPECT_FALSE(Plant().FActive);

    // A pair that cannot be made, as an old save may hold it, still opens; Close stops it.
    Plant().rawMaterialStorageItemID = apples;
    Plant().productName = "[PRODUCT PEAR JUICE]";
    // Written straight to the plant, past the picks that would have split the pair.
    Plant().FActive = true;
    TGUIpProduction& loaded = OpenFor(*plant);
    Click(loaded.closeButton);
    EXPECT_FALSE(Plant().FActive);
}

TEST_F(GUIpProduction, AButcheryListsOnlyTheAnimalsInPensByTheirPens)
{
    TBuilding* butchery = PlaceAt("BUTCHERY", 20, 10);
    TBuilding* pen = PlaceAt("PEN", 20, 25);
    // The lot is tied to the pen by the building's ID. The second lot has pen -1 and so does not
    // appear, though cows do make beef.
    const std::int32_t penLot = AddLot("COW", 4, qSecondClass, false, pen->buildingProperties.ID);
    AddLot("COW", 9, qFirstClass);
    TGUIpProduction& window = OpenFor(*butchery);
    ASSERT_EQ(window.rawMaterialFullList.size(), 1u);
    EXPECT_EQ(window.rawMaterialFullList[0].storageID, penLot);
    const std::string penName = pen->buildingProperties.animalProperties.penName.Str();
    const std::vector<std::string> labels = Labels(*window.rawMaterialItemGUI);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0], "[PRODUCT COW] (" + penName + ")");
    Click(PickOf(*window.rawMaterialItemGUI, penLot));
    window.RefreshData();
    EXPECT_EQ(window.labelRawMaterialName->OutText(), "[PRODUCT COW] (" + penName + ")");
}

// A record a save holds that the catalogue or the storage no longer knows shows placeholders.
TEST_F(GUIpProduction, AnUnknownProductOrAMissingLotShowsPlaceholders)
{
    Plant().rawMaterialStorageItemID = 4711;
    Plant().productName = "[PRODUCT GONE]";
    TGUIpProduction& window = OpenFor(*plant);
    EXPECT_EQ(window.imageRawMaterial->Image(), Image("icon_cropOnSign"));
    EXPECT_EQ(window.imageProduct->Image(), Image("icon_cropOnSign"));
    EXPECT_EQ(window.labelProductName->OutText(), "");
    EXPECT_EQ(window.labelProductionPercent->OutText(), "");
    Click(window.closeButton);
    EXPECT_FALSE(Plant().FActive);

    // A plant whose definition is gone has nothing to choose from.
    plant->buildingProperties.buildingDataItemName = "[BUILDING GONE]";
    // The factory type comes from the definition, so without one no product fits and both lists
    // stay empty.
    TGUIpProduction& orphan = OpenFor(*plant);
    EXPECT_TRUE(orphan.productNameList.empty());
    EXPECT_TRUE(orphan.rawMaterialFullList.empty());
    Click(orphan.closeButton);
}

// The plant sold, or its game replaced, takes the window with it unwritten.
TEST_F(GUIpProduction, TheWindowGoesUnwrittenWithItsPlant)
{
    const std::int32_t apples = AddLot("APPLE", 8, qThirdClass);
    OpenFor(*plant);
    CloseOldGameWindows();
    EXPECT_EQ(GUIProduction, nullptr);
    EXPECT_FALSE(Plant().FActive);
    EXPECT_TRUE(GameState.clockRunning);

    TGUIpProduction& window = OpenFor(*plant);
    Click(PickOf(*window.rawMaterialItemGUI, apples));
    Plant().FActive = false;
    ASSERT_TRUE(plant->SellBuilding());
    MissionData->RefreshProductionGUI();
    EXPECT_EQ(GUIProduction, nullptr) << "the next frame closes it";
    // Frees the sold building. The refresh after it has to manage without window and building, and
    // plant must not be used from here on.
    FreeDeadSprites();
    MissionData->RefreshProductionGUI();
    EXPECT_TRUE(GameState.clockRunning);

    // A building that is gone opens nothing.
    EXPECT_EQ(MakeGUIProduction({.buildingID = 999}), nullptr);
}

} // namespace
} // namespace quorvane::fixtures

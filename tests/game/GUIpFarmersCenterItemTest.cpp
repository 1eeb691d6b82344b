/*
 * Checks the cards on which the farmers centre shows its goods: the hint keys of their property
 * lines, the layout of panel and buttons, and the filling and clearing of lines. Most tests open
 * the centre through the fixture and take cards out of its items array. AddProperty fills a card's
 * lines from the top and counts them in FpropertyLineIdx. ClearItemProperties has to blank them
 * all again, because the same card goes on to show another entry when the category changes.
 */
#include "game/FarmersCentreFixture.h"

#include "core/UBuildings.h"
#include "core/UFertilizers.h"
#include "core/UPlant.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIpFarmersCenterItem.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::fixtures {
namespace {

using GUIpFarmersCenterItem = FarmersCentreGame;

// Checks the two types with an empty key and a sample of those with one. The size and the count
// are pinned too, so adding a type fails here and leads back to the key table.
TEST(GUIpFarmersCenterItemHints, EveryPropertyButTheTwoWithoutWordsHasAKey)
{
    static_assert(sizeof(tItemPropertyType) == 1);
    EXPECT_EQ(kItemPropertyTypeCount, 31);
    const struct {
        tItemPropertyType type;
        const char* key;
    } cases[] = {
        {ipNone, ""},
        {ipCost, "[PROPERTY COST]"},
        {ipUnlockCost, "[PROPERTY UNLOCK COST]"},
        {ipVehicleSlotReq, "[PROPERTY VEHICLE SLOT REQUIRED]"},
        {ipAnimalRoomReq, "[PROPERTY ANIMAL ROOM REQUIREMENT]"},
        {ipStartsToGrowInSeason, "[PROPERTY STARTS TO GROW IN SEASON]"},
        {ipFeedingCost, ""},
        {ipProcessingTime, "[PROPERTY PROCESSING TIME]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemPropertyHintKey(c.type), c.key) << int{c.type};
}

TEST_F(GUIpFarmersCenterItem, TheCardTakesItsPanelsSizeAndPlacesItsButtons)
{
    TGUIpFarmersCenter* fc = Open();
    // The second card is used and positions are taken relative to it, so a button placed from the
    // window's corner instead of the card's would fail.
    const TGUIpFarmersCenterItem& card = *fc->items[1];
    EXPECT_EQ(card.Width(), 520);
    EXPECT_EQ(card.Height(), 290);
    const struct {
        const TGUIeButton* button;
        float x, y;
        std::int32_t id, pattern;
    } buttons[] = {{card.button_Unlock, 40, 56, ctUnlock, 0},
                   {card.button_Buy, 21, 171, ctBuy, 4},
                   {card.button_Rent, 90, 171, ctRent, 8},
                   {card.button_Use, 21, 222, ctUse, 0},
                   {card.button_Sell, 90, 222, ctSell, 12}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->X() - card.X(), b.x);
        EXPECT_EQ(b.button->Y() - card.Y(), b.y);
        EXPECT_EQ(b.button->ID, b.id);
        EXPECT_EQ(b.button->FPatternNormal, b.pattern);
    }
    // Line 5: the second column of the third row.
    EXPECT_EQ(card.productPropertiesImage[5]->X() - card.X(), 164 + 175);
    // Index 5 is 2 * 2 + 1: one column step of 175 across, and two row steps that make 68 down.
    EXPECT_EQ(card.productPropertiesImage[5]->Y() - card.Y(), 30 + 68);
    EXPECT_EQ(card.productPropertiesLabel[5]->X() - card.X(), 196 + 175);
    EXPECT_EQ(card.productPropertiesLabel[5]->Y() - card.Y(), 32 + 68);
}

TEST_F(GUIpFarmersCenterItem, LinesShowTheirSignValueAndWarning)
{
    TGUIpFarmersCenter* fc = Open();
    TGUIpFarmersCenterItem& card = *fc->items[0];
    card.ClearItemProperties();
    GameState.stars = 11;
    card.AddProperty(ipUnlockCost, "12 Stars (26000$)");
    card.AddProperty(ipUnlockCost, "11 Stars (26000$)");
    card.AddProperty(ipSoilQualityDemand, "25");
    card.AddProperty(ipSoilQualityDemand, "a lot");
    card.AddProperty(ipType, "A name long enough to take two lines of the label");
    // With 11 stars owned, the line asking for 12 gets the warning skin and the one asking for
    // exactly 11 does not: reaching the number is enough.
    EXPECT_EQ(card.productPropertiesLabel[0]->skinNum, 3) << "fewer stars than the line asks";
    EXPECT_EQ(card.productPropertiesLabel[1]->skinNum, 8);
    EXPECT_EQ(card.productPropertiesImage[0]->Pattern(), ipUnlockCost);
    EXPECT_EQ(card.productPropertiesImage[0]->HintText, TranslatedName("[PROPERTY UNLOCK COST]"));
    // Soil demand is shown as stars: 25 is class 1, a text counts as 1 (class 0).
    for (const auto& [line, pattern] : {std::pair{2u, 1}, std::pair{3u, 0}}) {
        EXPECT_TRUE(card.productPropertiesImage2[line]->ObjectVisible());
        EXPECT_EQ(card.productPropertiesImage2[line]->Pattern(), pattern);
        EXPECT_EQ(card.productPropertiesImage2[line]->Width(), 70);
        EXPECT_FALSE(card.productPropertiesLabel[line]->ObjectVisible());
    }
    EXPECT_GE(card.productPropertiesLabel[4]->printedLines, 2);
    EXPECT_EQ(card.productPropertiesLabel[4]->OffsetY(), -8) << "two lines sit higher";
    EXPECT_EQ(card.productPropertiesLabel[1]->OffsetY(), 0);

    // Five lines are in use, so five more would make ten; the last two must be dropped, not
    // written past the arrays.
    for (int i = 0; i < 5; ++i)
        card.AddProperty(ipSpeed, "50%");
    EXPECT_EQ(card.FpropertyLineIdx, 8) << "eight lines at most";
    card.ClearItemProperties();
    EXPECT_EQ(card.FpropertyLineIdx, 0);
    for (std::size_t i = 0; i < TGUIpFarmersCenterItem::kLines; ++i) {
        EXPECT_FALSE(card.productPropertiesImage[i]->ObjectVisible());
        EXPECT_EQ(card.productPropertiesImage[i]->Pattern(), ipNone);
        EXPECT_FALSE(card.productPropertiesImage2[i]->ObjectVisible());
        EXPECT_EQ(card.productPropertiesLabel[i]->OutText(), "");
    }
}

TEST_F(GUIpFarmersCenterItem, ABuildingsCardReusedForAFertilizerKeepsNoneOfIt)
{
    TGUIpFarmersCenter* fc = Open();
    fc->farmersCenterCommand.selected_MainCategory = mcBuildings;
    fc->farmersCenterCommand.selected_SubCategory = sbBuildings_Production;
    fc->UpdateItemsScrollRange();
    ASSERT_TRUE(ScrollTo(fc, "[BUILDING PROCESSING CANNERY SMALL]"));
    TGUIpFarmersCenterItem* card = Card(fc, "[BUILDING PROCESSING CANNERY SMALL]");
    ASSERT_NE(card, nullptr);
    // The card must really hold building content before the switch, or the empty containers
    // checked below would prove nothing.
    ASSERT_EQ(card->buildingSpecWindow->container->Count(), 11) << "the caption and ten inputs";

    fc->farmersCenterCommand.selected_MainCategory = mcFertilizers;
    fc->farmersCenterCommand.selected_SubCategory = sbAll;
    fc->UpdateItemsScrollRange();
    fc->scrollBarForItems->SetPosition(0);
    // Without a visible card the loop would skip them all and pass with nothing checked.
    ASSERT_TRUE(fc->items[0]->ObjectVisible());
    for (TGUIpFarmersCenterItem* c : fc->items) {
        if (!c->ObjectVisible())
            continue;
        EXPECT_EQ(c->FpropertyLineIdx, 3) << c->IDStr;
        EXPECT_EQ(c->buildingSpecWindow->container->Count(), 0);
        EXPECT_EQ(c->plantSpecWindow->container->Count(), 0);
        EXPECT_FALSE(c->productPropertiesImage[3]->ObjectVisible());
    }
}

} // namespace
} // namespace quorvane::fixtures

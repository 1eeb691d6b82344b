// The farmers centre's cards as each category fills them from the built content.

#include "game/FarmersCentreFixture.h"

#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "core/GfxImages.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/URoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

// Checks what the farmers centre's cards show and offer, using the built content and numbers
// worked out by hand. A test adjusts a definition or the game state, opens the window through Shop
// or Open, finds a card by its entry's name, and compares it with the expected values. Lines,
// Signs, Texts and State turn the card's widgets into plain values, so a whole card can be
// compared in one expectation. Vehicle, Plant and Definition hand out references to the live
// records. An edit therefore has to be followed by opening, refreshing or scrolling the window
// before the card is read again.
class ItemCards : public FarmersCentreGame {
protected:
    // The window from the HUD, turned to the category as its buttons would.
    TGUIpFarmersCenter* Shop(tFarmersCenterMainCategory main, tFarmersCenterSubCategory sub = sbAll)
    {
        return Open({.mainCategory = main, .subCategory = sub});
    }
    // The card of the entry, scrolled into view.
    TGUIpFarmersCenterItem* Show(TGUIpFarmersCenter* fc, const std::string& item)
    {
        // A failed scroll is recorded with the entry's name, but the function still returns
        // whatever Card finds. Callers that go on to use the card check it for null first.
        EXPECT_TRUE(ScrollTo(fc, item)) << item;
        return Card(fc, item);
    }
    // Needed after a test changes vehicles, settings or the date behind the window's back, because
    // the open cards were filled before the change.
    static void Refresh(TGUIpFarmersCenter* fc) { fc->RefreshData(); }

    // The values of the lines in order; a value shown as stars reads "*" and the pattern.
    static std::vector<std::string> Lines(const TGUIpFarmersCenterItem& card)
    {
        std::vector<std::string> lines;
        // FpropertyLineIdx is the count of lines filled for this entry. Label and image slots past
        // it are not read, so they cannot slip into the comparison.
        for (std::size_t i = 0; i < static_cast<std::size_t>(card.FpropertyLineIdx); ++i)
            lines.push_back(card.productPropertiesLabel[i]->ObjectVisible()
                                ? card.productPropertiesLabel[i]->OutText()
                                : "*" + std::to_string(card.productPropertiesImage2[i]->Pattern()));
        return lines;
    }
    static std::vector<std::int32_t> Signs(const TGUIpFarmersCenterItem& card)
    {
        std::vector<std::int32_t> signs;
        // Runs over the same slots as Lines, so the sign at index i belongs to the value at index
        // i.
        for (std::size_t i = 0; i < static_cast<std::size_t>(card.FpropertyLineIdx); ++i)
            signs.push_back(card.productPropertiesImage[i]->Pattern());
        return signs;
    }
    // The texts of the card's growth table or inputs, in the order they were added.
    static std::vector<std::string> Texts(const TGUIeWindow& holder)
    {
        std::vector<std::string> texts;
        // Images in the holder are skipped, so an index into the result is not an index into the
        // container. Code that wants a picture has to go to the container itself.
        for (std::int32_t i = 0; i < holder.container->Count(); ++i)
            if (const auto* label = dynamic_cast<const TGUIeLabel*>(holder.container->GetItem(i)))
                texts.push_back(label->OutText());
        return texts;
    }
    // The parts of a button these tests care about. The defaulted comparison lets one expectation
    // check all three together.
    struct tButtonState {
        bool shown;
        bool enabled;
        std::int32_t amount;
        bool operator==(const tButtonState&) const = default;
    };
    static tButtonState State(const TGUIeButton* button)
    {
        // The amount is read from ID2, the number the button carries: a price in money for Buy,
        // Rent and Sell, a count of stars for Unlock. The button must not be null.
        return {button->ObjectVisible(), button->ButtonEnabled(), button->ID2};
    }
    static std::string Cur() { return GetCurrencyName(); }
    static std::string Star() { return TranslatedName("[GUI INFO STAR]"); }

    // Finds a record by the string member that holds its name, which lets one search serve
    // vehicles, animals and farm workers. The reference points into the list itself, so a write
    // through it changes the definition the cards are filled from. An unknown name throws, which
    // ends the test at once instead of handing back a null.
    template <class T>
    static T& Definition(std::vector<std::unique_ptr<T>>& list, const std::string& name, std::string T::*field)
    {
        for (auto& item : list)
            if ((*item).*field == name)
                return *item;
        throw std::logic_error("no " + name);
    }
    static tVehicleData& Vehicle(const std::string& name)
    {
        return Definition(VehicleDataList, name, &tVehicleData::vehicleName);
    }
    // Has its own search because a plant's name is read through Str(), so it does not fit the
    // plain string member that Definition takes.
    static tPlantData& Plant(const std::string& name)
    {
        for (auto& plant : PlantDataList)
            if (plant->plantName.Str() == name)
                return *plant;
        throw std::logic_error("no " + name);
    }
    // A bought vehicle in the garage; the list names it after the purchase's item.
    static std::int32_t Bought(const std::string& vehicle)
    {
        // The item name has to be set before the call, since the new vehicle takes its name from
        // the command and not from the definition passed beside it. The result is the vehicle's
        // ID, which GetItemByID and DeleteByID accept.
        PlayerCommand.itemName = vehicle;
        return VehicleList->AddNewVehicle(PlayerCommand, Vehicle(vehicle), otOwnBought);
    }
};

using ItemCardsVehicles = ItemCards;
using ItemCardsRoads = ItemCards;
using ItemCardsPlants = ItemCards;
using ItemCardsAnimals = ItemCards;
using ItemCardsBuildings = ItemCards;
using ItemCardsGoods = ItemCards;
using ItemCardsFarmWorkers = ItemCards;
using ItemCardsHostile = ItemCards;

const char* const kPlough = "[VEHICLE PLOUGH SMALL]";

TEST_F(ItemCardsVehicles, ASmallPloughFromTheHUDIsForSaleAndSoldOnceParked)
{
    // Set before the window opens because the picture checked below depends on it.
    GameState.playerColour = 2;
    TGUIpFarmersCenter* fc = Shop(mcVehicles, sbVehicles_Plough);
    const TGUIpFarmersCenterItem* card = Show(fc, kPlough);
    ASSERT_NE(card, nullptr);
    // The four amounts come from one price of 3500: the rent is a tenth of it, 350, and the sale
    // brings 80 percent, 2800. Without a job from a field, Rent and Use are shown but disabled,
    // and Sell is disabled while no such plough is owned.
    EXPECT_EQ(State(card->button_Buy), (tButtonState{true, true, 3500}));
    EXPECT_EQ(State(card->button_Rent), (tButtonState{true, false, 350}));
    EXPECT_EQ(State(card->button_Use), (tButtonState{true, false, 3500}));
    EXPECT_EQ(State(card->button_Sell), (tButtonState{true, false, 2800}));
    EXPECT_FALSE(card->button_Unlock->ObjectVisible());
    std::string type;
    GetVehicleTypeName(sbVehicles_Plough, type);
    EXPECT_EQ(Lines(*card), (std::vector<std::string>{FormatThousands(3500) + Cur(), type, "1", "85%"}));
    EXPECT_EQ(Signs(*card), (std::vector<std::int32_t>{ipCost, ipType, ipVehicleSlotReq, ipEfficiencyPlough}));
    // The icon's own pattern is 16 and each player colour lies 22 patterns further on, so colour 2
    // gives 16 + 44 = 60.
    EXPECT_EQ(card->productImage->Pattern(), 16 + 22 * 2);
    EXPECT_EQ(card->productImage->Width(), 128);
    EXPECT_EQ(card->productImage->HintText, VehicleList->GetVehicleStat(FixedString(kPlough)));
    EXPECT_EQ(card->productDescription->OutText(), Vehicle(kPlough).description.Str());

    Bought(kPlough);
    Refresh(fc);
    // The card is looked up again after the refresh instead of trusting the earlier pointer to
    // still show the plough.
    card = Card(fc, kPlough);
    EXPECT_EQ(State(card->button_Sell), (tButtonState{true, true, 2800}));
    EXPECT_FALSE(card->button_Use->ButtonEnabled()) << "free shopping has no job for it";
    EXPECT_EQ(card->productImage->HintText, VehicleList->GetVehicleStat(FixedString(kPlough)));
    // The hint now has to contain the digit of the one plough owned.
    EXPECT_NE(card->productImage->HintText.find('1'), std::string::npos);
}

TEST_F(ItemCardsVehicles, AFieldsPloughOrderRentsAndUsesTheFreePlough)
{
    TTerritory& field = Field(4, 5);
    // This opening carries a ploughing job for the field, unlike the one from the HUD. Rent is
    // therefore enabled at once, while Use waits until a free plough is owned.
    TGUIpFarmersCenter* fc = Open(FieldJob(mcVehicles, sbVehicles_Plough, 20, fccPlough, true), field.properties.ID);
    EXPECT_TRUE(CardButton(fc, kPlough, ctRent)->ButtonEnabled());
    EXPECT_FALSE(CardButton(fc, kPlough, ctUse)->ButtonEnabled());
    Bought(kPlough);
    Refresh(fc);
    EXPECT_TRUE(CardButton(fc, kPlough, ctUse)->ButtonEnabled());
}

// The sale's own test: a bought one of this definition in the garage and not given a job.
TEST_F(ItemCardsVehicles, SellIsOnlyOfferedForAPloughOfTheCardThatStandsInTheGarage)
{
    // Unlocked so that the large plough's card offers Sell at all; a locked vehicle's card shows
    // Unlock in place of the four other buttons.
    Vehicle("[VEHICLE PLOUGH LARGE]").unlocked = true;
    TGUIpFarmersCenter* fc = Shop(mcVehicles, sbVehicles_Plough);
    const std::int32_t large = Bought("[VEHICLE PLOUGH LARGE]");
    Refresh(fc);
    EXPECT_FALSE(CardButton(fc, kPlough, ctSell)->ButtonEnabled()) << "a large plough is not this one";
    EXPECT_TRUE(CardButton(fc, "[VEHICLE PLOUGH LARGE]", ctSell)->ButtonEnabled());
    // The large plough is removed so that the small one is the only vehicle left for the count at
    // the end.
    VehicleList->DeleteByID(large);

    // On its way home after its job: free again, but not yet there to sell.
    const std::int32_t id = Bought(kPlough);
    VehicleList->GetItemByID(id)->SetStatus(vsMoving);
    Refresh(fc);
    EXPECT_FALSE(CardButton(fc, kPlough, ctSell)->ButtonEnabled());
    // Confirmation windows are turned off so that no question stands between the press and its
    // effect. If the disabled button did react, the sale would show in the money and the vehicle
    // count.
    GameSettings.confirmWindows = false;
    Press(CardButton(fc, kPlough, ctSell));
    // A sale would have added 2800 and left 22800.
    EXPECT_EQ(GameState.money, 20000) << "a disabled Sell pays nothing";
    EXPECT_EQ(PlayersVehicles(), 1);
}

TEST_F(ItemCardsVehicles, ALockedVehicleShowsAndCarriesTheStarsOfTheDifficulty)
{
    tVehicleData& plough = Vehicle(kPlough);
    plough.unlocked = false;
    // Difficulty 2 raises the stars by a fifth, so 10 become 12. The 11 stars in hand would cover
    // the definition's own number but not the raised one, which shows that the card compares with
    // the raised one.
    plough.starToUnlock = 10;
    GameState.difficulty = 2;
    GameState.stars = 11;
    TGUIpFarmersCenter* fc = Shop(mcVehicles, sbVehicles_Plough);
    const TGUIpFarmersCenterItem* card = Card(fc, kPlough);
    ASSERT_NE(card, nullptr);
    // Unlock stays enabled although the player has 11 stars and needs 12. The shortage is shown by
    // the skin of the cost line, not by the button.
    EXPECT_EQ(State(card->button_Unlock), (tButtonState{true, true, 12}));
    for (const TGUIeButton* b : {card->button_Buy, card->button_Rent, card->button_Use, card->button_Sell})
        EXPECT_FALSE(b->ObjectVisible());
    // A locked entry's first line gives the stars and, in brackets, the price it will have once
    // unlocked.
    EXPECT_EQ(Lines(*card)[0], "12 " + Star() + " (" + FormatThousands(3500) + Cur() + ")");
    EXPECT_EQ(card->productPropertiesLabel[0]->skinNum, 3) << "11 stars are too few";
    EXPECT_EQ(card->productImage->HintText, "");
    fc->CloseWindow();

    // Stars beyond what a count holds at this difficulty ask for the most there can be.
    plough.starToUnlock = 2000000000;
    fc = Shop(mcVehicles, sbVehicles_Plough);
    card = Card(fc, kPlough);
    ASSERT_NE(card, nullptr);
    // A fifth more than 2000000000 is 2400000000, past the largest 32-bit value. The amount has to
    // stop at 2147483647 and not wrap round to a negative number of stars.
    EXPECT_EQ(card->button_Unlock->ID2, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Lines(*card)[0], FormatThousands(2147483647) + " " + Star() + " (" + FormatThousands(3500) + Cur() + ")");
}

TEST_F(ItemCardsRoads, TarmacShowsAndCarriesTheStarsItsUnlockSpends)
{
    // The same road costs 6, 8 or 10 stars at difficulty 0, 1 and 2. The window is closed and
    // opened anew for each, so that each card is filled under the difficulty just set.
    for (const auto& [difficulty, stars] : {std::pair{0, 6}, std::pair{1, 8}, std::pair{2, 10}}) {
        GameState.difficulty = static_cast<std::uint8_t>(difficulty);
        TGUIpFarmersCenter* fc = Shop(mcRoad);
        const TGUIpFarmersCenterItem* card = Card(fc, "[ROAD TARMAC]");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(State(card->button_Unlock), (tButtonState{true, true, stars})) << difficulty;
        // The line and the button must name the same number of stars, otherwise the player would
        // be charged something other than what the card says.
        EXPECT_EQ(Lines(*card)[0], std::to_string(stars) + " " + Star() + " (" +
                                       std::to_string(GetRoadValue("[ROAD TARMAC]", 1)) + Cur() + ")");
        fc->CloseWindow();
    }
}

TEST_F(ItemCardsRoads, TheDirtRoadIsPickedForPlacementByItsBuyButton)
{
    TGUIpFarmersCenter* fc = Shop(mcRoad);
    const TGUIpFarmersCenterItem* card = Card(fc, "[ROAD DIRT]");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(State(card->button_Buy), (tButtonState{true, true, 160}));
    EXPECT_EQ(card->productImage->Image(), GameImages->GetImage("Map.asvficon_road_128x128"));
    std::string type;
    GetRoadTypeName(rtDirt, type);
    EXPECT_EQ(Lines(*card)[1], type);
    // Buying a road starts its placement on the map: the window hides instead of closing, and the
    // player command now holds the road to be laid.
    Press(card->button_Buy);
    EXPECT_FALSE(fc->ObjectVisible());
    EXPECT_EQ(PlayerCommand.itemType, mcRoad);
    EXPECT_EQ(PlayerCommand.itemName.Str(), "[ROAD DIRT]");
}

TEST_F(ItemCardsPlants, ASowingOrderShowsPricesLinesAndTheGrowthTable)
{
    TTerritory& field = Field(4, 5);
    // Both plants are locked by hand so that the test does not depend on which ones the content
    // pack unlocks.
    Plant("[PLANT CABBAGE]").properties.unlocked = false;
    Plant("[PLANT TOMATO]").properties.unlocked = false;
    TGUIpFarmersCenter* fc = Open(FieldJob(mcPlants, sbAll, 20, fccSow_stage1), field.properties.ID);
    const TGUIpFarmersCenterItem* cabbage = Show(fc, "[PLANT CABBAGE]");
    ASSERT_NE(cabbage, nullptr);
    EXPECT_EQ(State(cabbage->button_Unlock), (tButtonState{true, true, 0}));
    EXPECT_FALSE(cabbage->button_Buy->ObjectVisible());
    // While locked, the bracket holds the price for one square, 4. Once unlocked, the same line
    // shows the total for the field's 20 squares, 4 x 20 = 80. Zero stars is a valid cost and
    // still shows the Unlock button.
    EXPECT_EQ(Lines(*cabbage)[0], "0 " + Star() + " (4" + Cur() + ")");
    const TGUIpFarmersCenterItem* tomato = Show(fc, "[PLANT TOMATO]");
    EXPECT_EQ(State(tomato->button_Unlock), (tButtonState{true, true, 3}));
    EXPECT_EQ(Lines(*tomato)[0], "3 " + Star() + " (6" + Cur() + ")");

    Plant("[PLANT CABBAGE]").properties.unlocked = true;
    // There is no Refresh here: scrolling back from the tomato has to fill the card again with the
    // changed unlock flag.
    cabbage = Show(fc, "[PLANT CABBAGE]");
    EXPECT_EQ(State(cabbage->button_Buy), (tButtonState{true, true, 80}));
    EXPECT_FALSE(cabbage->button_Unlock->ObjectVisible());
    std::string type;
    GetPlantTypeName(sbSeedsPlantsTrees_Vegetables, type);
    // "*1" is the soil quality demand, drawn as stars with pattern 1 and not written out. It
    // stands fourth, as ipSoilQualityDemand does among the signs.
    EXPECT_EQ(Lines(*cabbage), (std::vector<std::string>{"80" + Cur(), type,
                                                         "1 " + GetUnitName(3, true) + "/" + TranslatedName("[SQUARE]"),
                                                         "*1", TranslatedName("[WORK MECHANICALLY]")}))
        << "no season line";
    EXPECT_EQ(Signs(*cabbage),
              (std::vector<std::int32_t>{ipCost, ipType, ipPlantGain, ipSoilQualityDemand, ipCanWorkWith}));
    const std::vector<std::string> table = Texts(*cabbage->plantSpecWindow);
    // Guards the slice below, which would run past the end of a shorter table.
    ASSERT_GE(table.size(), 6u);
    // The first six labels form the first row of the growth table. Fractions use a decimal comma,
    // and a temperature range is joined by a hyphen.
    EXPECT_EQ(std::vector<std::string>(table.begin(), table.begin() + 6),
              (std::vector<std::string>{"16", "3,5", "-2", "8-20", "30", "1,4"}));

    // Only the three temperature cells are compared. In Fahrenheit -2 becomes 28.4, shown as 28;
    // 8-20 becomes 46.4 and 68, shown as 46-68; and 30 becomes 86.
    GameSettings.temperatureUnit = 2;
    Refresh(fc);
    cabbage = Card(fc, "[PLANT CABBAGE]");
    const std::vector<std::string> fahrenheit = Texts(*cabbage->plantSpecWindow);
    EXPECT_EQ(std::vector<std::string>(fahrenheit.begin() + 2, fahrenheit.begin() + 5),
              (std::vector<std::string>{"28", "46-68", "86"}));
    // Index 2 counts the container's items, pictures included, so it is unrelated to the label
    // positions used just above. The column's hint has to follow the chosen unit as well.
    const auto* minHead = dynamic_cast<const TGUIeImage*>(cabbage->plantSpecWindow->container->GetItem(2));
    ASSERT_NE(minHead, nullptr);
    EXPECT_EQ(minHead->HintText, TranslatedName("[GUI FARMERS CENTER MIN TEMP]") + " (" + GetUnitName(2, true) + ")");
}

TEST_F(ItemCardsPlants, AGreenhouseRefusesTheTreesAndAPlantButtonShowsItsPlantAlone)
{
    TTerritory& greenhouse = Field(5, 4, true);
    Plant("[PLANT APPLE]").properties.unlocked = false;
    Plant("[PLANT CABBAGE]").properties.unlocked = true;
    TGUIpFarmersCenter* fc = Open(FieldJob(mcPlants, sbAll, 20, fccSow_stage1), greenhouse.properties.ID);
    const TGUIpFarmersCenterItem* apple = Show(fc, "[PLANT APPLE]");
    ASSERT_NE(apple, nullptr);
    // Only the start of the hint is compared, so the refusal has to come first and further text
    // may follow it.
    EXPECT_TRUE(apple->productImage->HintText.starts_with(
        TranslatedName("[GUI FARMERS CENTER THIS PLANT CAN'T BE PLANTED IN GREENHOUSE]")));
    EXPECT_FALSE(apple->button_Unlock->ButtonEnabled());
    Plant("[PLANT APPLE]").properties.unlocked = true;
    apple = Show(fc, "[PLANT APPLE]");
    // Unlocking lifts only the star condition. The amount is still worked out, 26 x 20 = 520, but
    // Buy stays disabled because the plot is a greenhouse. The cabbage below shows that the
    // greenhouse does not refuse every plant.
    EXPECT_EQ(State(apple->button_Buy), (tButtonState{true, false, 26 * 20}));
    EXPECT_TRUE(Show(fc, "[PLANT CABBAGE]")->button_Buy->ButtonEnabled());
    fc->CloseWindow();

    // A field's plant information: the plant alone, nothing to buy, the unlock still offered.
    Plant("[PLANT TOMATO]").properties.unlocked = false;
    TTerritory& field = Field(4, 5);
    for (const char* plant : {"[PLANT CABBAGE]", "[PLANT TOMATO]"}) {
        fc = Open(FieldJob(mcPlants, sbAll, 1, fccNone, true), field.properties.ID, -1, plant);
        // The scroll range still comes from the whole plant list, two cards to a row and rounded
        // up, so 7 plants would give 4, even though a single card is shown.
        EXPECT_EQ(fc->scrollBarForItems->MaxValue(), (static_cast<std::int32_t>(PlantDataList.size()) + 1) / 2);
        EXPECT_EQ(fc->items[0]->IDStr, plant);
        EXPECT_FALSE(fc->items[1]->ObjectVisible());
        if (std::string(plant) == "[PLANT CABBAGE]") {
            // The opening asks for one square, so the amount is the bare price of 4. It is shown
            // but disabled, as no sowing job stands behind the window.
            EXPECT_EQ(State(fc->items[0]->button_Buy), (tButtonState{true, false, 4}));
        } else {
            EXPECT_TRUE(fc->items[0]->button_Unlock->ButtonEnabled());
            // The unlock refreshes the card: the purchase offered, the price shown.
            GameState.stars = 3;
            Act(fc, ctUnlock, plant, 3);
            EXPECT_EQ(GameState.stars, 0);
            EXPECT_FALSE(fc->items[0]->button_Unlock->ObjectVisible());
            EXPECT_TRUE(fc->items[0]->button_Buy->ObjectVisible());
            EXPECT_EQ(Lines(*fc->items[0])[0], "6" + Cur());
        }
        fc->CloseWindow();
    }
}

TEST_F(ItemCardsPlants, FreshAdviceShowsItsIconForAWeekAndMarksTheValuesItWarnsOf)
{
    // Dates count in days, so the half puts the clock at noon, and the advice below is stamped
    // with the same moment.
    GameState.gameDate = EncodeDate(2014, 3, 1) + 0.5;
    tPlantData& cabbage = Plant("[PLANT CABBAGE]");
    cabbage.properties.preferredType = aMostly;
    cabbage.properties.prefferedGainPercent = 87.5;
    cabbage.properties.prefferedQuality = 92.5;
    cabbage.properties.preferredGeneratedOn = GameState.gameDate;
    cabbage.properties.warningForValue[1] = 1;  // row 1, minimum temperature
    cabbage.properties.warningForValue[19] = 1; // row 4, rain
    TGUIpFarmersCenter* fc = Shop(mcPlants);
    const TGUIpFarmersCenterItem* card = Show(fc, "[PLANT CABBAGE]");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->productPreferred->ObjectVisible());
    EXPECT_EQ(card->productPreferred->Pattern(), 2);
    const std::string& hint = card->productPreferred->HintText;
    EXPECT_NE(hint.find(TranslatedName("[GUI FARMERS CENTER HINT ESTIMATED YIELD PERCENT]") + "87,5%"),
              std::string::npos)
        << hint;
    EXPECT_NE(hint.find("92,5%"), std::string::npos) << hint;
    // Looks the card up on each call, so the same count can be taken before and after the refresh.
    // A warned value is followed by a label reading just "!".
    auto marks = [&] {
        const std::vector<std::string> texts = Texts(*Card(fc, "[PLANT CABBAGE]")->plantSpecWindow);
        return std::count(texts.begin(), texts.end(), "!");
    };
    EXPECT_EQ(marks(), 2);
    // Another plant's card on the same place shows no advice of its own.
    for (const TGUIpFarmersCenterItem* other : fc->items) {
        if (other->ObjectVisible() && other != card) {
            EXPECT_FALSE(other->productPreferred->ObjectVisible()) << other->IDStr;
        }
    }

    // Advice exactly seven days old already counts as stale: the icon goes, while the marks, which
    // rest on the warning flags, remain.
    GameState.gameDate += 7;
    Refresh(fc);
    EXPECT_FALSE(Card(fc, "[PLANT CABBAGE]")->productPreferred->ObjectVisible());
    EXPECT_EQ(marks(), 2) << "the marks stay";
}

TEST_F(ItemCardsAnimals, ACowIsBoughtByTheHerdThePenHoldsAndShownSingleFromTheHUD)
{
    TGUIpFarmersCenter* fc = Shop(mcAnimals);
    const TGUIpFarmersCenterItem* cow = Show(fc, "[ANIMAL COW]");
    ASSERT_NE(cow, nullptr);
    EXPECT_EQ(Lines(*cow)[0], "850" + Cur());
    // From the HUD the room is 1 and a cow needs 12, so Trunc(1 / 12) = 0 head and the amount is
    // 0. The cost line still shows the price of a single cow, 850. A chicken fits into a room of
    // 1, so its button carries the full 12.
    EXPECT_EQ(State(cow->button_Buy), (tButtonState{true, false, 0})) << "price x Trunc(1 / 12)";
    EXPECT_EQ(Lines(*Show(fc, "[ANIMAL CHICKEN]"))[0], "12" + Cur());
    EXPECT_EQ(Show(fc, "[ANIMAL CHICKEN]")->button_Buy->ID2, 12);
    fc->CloseWindow();

    // A herd's button in its pen: the herd's kind alone, shown but not for sale.
    fc = Open(FieldJob(mcAnimals, sbAll, 1, fccNone, true), -1, -1, "[ANIMAL GOAT]");
    EXPECT_EQ(fc->items[0]->IDStr, "[ANIMAL GOAT]");
    EXPECT_FALSE(fc->items[1]->ObjectVisible());
    EXPECT_FALSE(fc->items[0]->button_Buy->ButtonEnabled());
    // Compared with each other so that the check holds whether or not the goat is locked: if
    // Unlock is shown, it must also be enabled.
    EXPECT_EQ(fc->items[0]->button_Unlock->ObjectVisible(), fc->items[0]->button_Unlock->ButtonEnabled());
    fc->CloseWindow();

    const struct {
        std::int32_t capacity, size, amount;
    } cases[] = {{72, 12, 5100}, {10, 3, 850 * 3}};
    for (const auto& c : cases) {
        Definition(AnimalDataList, "[ANIMAL COW]", &tAnimalData::animalName).size = c.size;
        fc = Open(FieldJob(mcAnimals, sbAll, c.capacity, fccAnimals, true));
        cow = Show(fc, "[ANIMAL COW]");
        EXPECT_EQ(State(cow->button_Buy), (tButtonState{true, true, c.amount})) << c.capacity;
        EXPECT_EQ(Lines(*cow)[0], FormatThousands(c.amount) + Cur());
        EXPECT_EQ(Signs(*cow)[2], ipAnimalRoomReq);
        EXPECT_EQ(Lines(*cow)[2], std::to_string(c.size));
        fc->CloseWindow();
    }
}

TEST_F(ItemCardsBuildings, AGarageAndTheInputsOfTheProcessingPlants)
{
    GameState.playerColour = 1;
    TGUIpFarmersCenter* fc = Shop(mcBuildings);
    const TGUIpFarmersCenterItem* garage = Show(fc, "[BUILDING GARAGE SMALL]");
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(Lines(*garage)[0], FormatThousands(8000) + Cur());
    EXPECT_EQ(Lines(*garage)[2], "4");
    EXPECT_EQ(Signs(*garage)[2], ipAddsCapacity);
    // Pattern 9 is moved on by 54 for player colour 1, which gives 63. Buildings lie further apart
    // per colour than vehicles, whose step is 22.
    EXPECT_EQ(garage->productImage->Pattern(), 9 + 54);
    EXPECT_EQ(State(garage->button_Buy), (tButtonState{true, true, 8000}));
    EXPECT_FALSE(garage->buildingSpecWindow->ObjectVisible()) << "a garage processes nothing";

    const TGUIpFarmersCenterItem* juice = Show(fc, "[BUILDING PROCESSING JUICE SMALL]");
    ASSERT_NE(juice, nullptr);
    EXPECT_EQ(Lines(*juice)[2], "4");
    EXPECT_EQ(Signs(*juice)[2], ipProcessingTime);
    EXPECT_TRUE(juice->buildingSpecWindow->ObjectVisible());
    std::vector<std::string> inputs;
    const TGUIObjectList& spec = *juice->buildingSpecWindow->container;
    // Starts at 1 because the first item in the holder is not an input. The icons stand 40 apart
    // from x 170, so the sixth is at 170 + 40 x 5 = 370, still on the first row.
    for (std::int32_t i = 1; i < spec.Count(); ++i) {
        const TGUIObject* icon = spec.GetItem(i);
        EXPECT_EQ(icon->X() - juice->X(), 170 + 40 * (i - 1));
        EXPECT_EQ(icon->Y() - juice->Y(), 208);
        inputs.push_back(icon->HintText);
    }
    std::vector<std::string> expected;
    for (const char* p : {"APPLE", "CARROT", "CHERRY", "LEMON", "ORANGE", "TOMATO"})
        expected.push_back(TranslatedName(std::string("[PRODUCT ") + p + "]"));
    // Both lists are sorted because the test is about which inputs are shown, not their order.
    std::sort(inputs.begin(), inputs.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(inputs, expected);

    const TGUIpFarmersCenterItem* cannery = Show(fc, "[BUILDING PROCESSING CANNERY SMALL]");
    ASSERT_NE(cannery, nullptr);
    const TGUIObjectList& tins = *cannery->buildingSpecWindow->container;
    // One leading item and ten inputs. The eighth input is still on the row at 208; the ninth
    // starts again at x 170, and the tenth is on the row 40 below, at 248. A row therefore holds
    // eight icons.
    ASSERT_EQ(tins.Count(), 11);
    EXPECT_EQ(tins.GetItem(8)->Y() - cannery->Y(), 208);
    EXPECT_EQ(tins.GetItem(9)->X() - cannery->X(), 170);
    EXPECT_EQ(tins.GetItem(10)->Y() - cannery->Y(), 248);
}

TEST_F(ItemCardsGoods, FertilizersAndSpraysAreBoughtInTheFirstStageOfTheirOwnJobs)
{
    TTerritory& field = Field(4, 5);
    const struct {
        tFarmersCenterMainCategory category;
        tFarmersCenterCommand command;
        bool buys;
    } cases[] = {{mcFertilizers, fccFertilize_stage1, true},
                 {mcFertilizers, fccFertilize_stage2, true},
                 {mcFertilizers, fccSow_stage1, false},
                 {mcSpray, fccSpray1_stage1, true},
                 {mcSpray, fccSpray2_stage1, true},
                 {mcSpray, fccSpray1_stage2, false},
                 {mcSpray, fccNone, false}};
    for (const auto& c : cases) {
        TGUIpFarmersCenter* fc = Open(FieldJob(c.category, sbAll, 20, c.command), field.properties.ID);
        const TGUIpFarmersCenterItem* card = fc->items[0];
        ASSERT_TRUE(card->ObjectVisible());
        // A locked entry shows stars instead of a total and has no Buy button, so the checks below
        // would not apply to it.
        if (card->button_Unlock->ObjectVisible()) {
            fc->CloseWindow();
            continue;
        }
        const std::int32_t price =
            c.category == mcFertilizers ? GetFertilizerDataValue(card->IDStr, 1) : GetSprayDataValue(card->IDStr, 1);
        EXPECT_EQ(State(card->button_Buy), (tButtonState{true, c.buys, price * 20})) << int{c.command};
        EXPECT_EQ(Lines(*card)[0], std::to_string(price * 20) + Cur());
        EXPECT_EQ(Signs(*card)[2], c.category == mcFertilizers ? ipAddsNutrition : ipProtectionLevel);
        fc->CloseWindow();
    }
}

TEST_F(ItemCardsFarmWorkers, AFarmhandIsRentedForTheJobsOfTheSecondStage)
{
    TTerritory& field = Field(4, 5);
    tFarmWorkerData& farmhand =
        Definition(FarmWorkerDataList, "[FARM WORKER FARMHAND]", &tFarmWorkerData::farmWorkerName);
    farmhand.unlocked = true;
    const struct {
        tFarmersCenterCommand command;
        bool locked;
        bool rents;
    } cases[] = {{fccPlough, true, true},          {fccFertilize_stage2, true, true}, {fccSow_stage2, true, true},
                 {fccSpray1_stage2, true, true},   {fccSpray2_stage2, true, true},    {fccHarvestManual, true, true},
                 {fccHarvestManual, false, false}, {fccSow_stage1, true, false},      {fccNone, false, false}};
    for (const auto& c : cases) {
        tFarmersCenterOpening opening = FieldJob(mcFarmWorkers, sbAll, 20, c.command);
        // Overrides what FieldJob set, so that each case decides the lock for itself.
        opening.lockCategory = c.locked;
        TGUIpFarmersCenter* fc = Open(opening, field.properties.ID);
        const TGUIpFarmersCenterItem* card = Card(fc, "[FARM WORKER FARMHAND]");
        ASSERT_NE(card, nullptr);
        // The rent is a fifth of the price for each square: 2400 x 0.2 = 480, times 20 squares =
        // 9600.
        EXPECT_EQ(State(card->button_Rent), (tButtonState{true, c.rents, 9600})) << int{c.command};
        EXPECT_FALSE(card->button_Buy->ObjectVisible());
        EXPECT_EQ(Lines(*card)[0], FormatThousands(9600) + Cur());
        fc->CloseWindow();
    }
    // Locked, the rent is offered all the same, disabled.
    farmhand.unlocked = false;
    TGUIpFarmersCenter* fc = Open(FieldJob(mcFarmWorkers, sbAll, 20, fccPlough), field.properties.ID);
    const TGUIpFarmersCenterItem* card = Card(fc, "[FARM WORKER FARMHAND]");
    EXPECT_EQ(State(card->button_Rent), (tButtonState{true, false, 9600}));
    // The bracket holds the full price of 2400, not the rent of 9600 that the button still
    // carries.
    EXPECT_EQ(Lines(*card)[0],
              FormatThousands(farmhand.starToUnlock) + " " + Star() + " (" + FormatThousands(2400) + Cur() + ")");
}

TEST_F(ItemCards, TheTutorialSellsOnlyItsOwnFourEntries)
{
    GameState.tutorial = true;
    // Everything is unlocked first, so an entry without a Buy button is missing it because of the
    // tutorial and not because of its stars.
    for (auto& building : BuildingDataList)
        building->unlocked = true;
    for (auto& plant : PlantDataList)
        plant->properties.unlocked = true;
    for (auto& animal : AnimalDataList)
        animal->unlocked = true;
    const struct {
        tFarmersCenterMainCategory category;
        std::vector<std::string> buyable;
    } cases[] = {
        {mcPlants, {"[PLANT CABBAGE]"}},
        {mcAnimals, {"[ANIMAL COW]"}},
        {mcBuildings, {"[BUILDING PEN FOR LARGE ANIMALS SMALL]", "[BUILDING PROCESSING BUTCHERY LARGE]"}},
    };
    for (const auto& c : cases) {
        TGUIpFarmersCenter* fc = Shop(c.category);
        std::vector<std::string> shown;
        // Each scroll position is visited because only part of the list has cards at a time. The
        // same entry can appear at more than one position, hence the search before it is added.
        for (std::int32_t row = 0; row <= fc->scrollBarForItems->MaxValue(); ++row) {
            fc->scrollBarForItems->SetPosition(row);
            for (const TGUIpFarmersCenterItem* card : fc->items) {
                if (card->ObjectVisible() && card->button_Buy->ObjectVisible() &&
                    std::find(shown.begin(), shown.end(), card->IDStr) == shown.end())
                    shown.push_back(card->IDStr);
            }
        }
        std::vector<std::string> buyable = c.buyable;
        std::sort(shown.begin(), shown.end());
        std::sort(buyable.begin(), buyable.end());
        EXPECT_EQ(shown, buyable) << int{c.category};
        fc->CloseWindow();
    }
}

TEST_F(ItemCardsHostile, OutlandishDefinitionsStayOnTheirCards)
{
    // A price whose total no button can carry: shown in full, not offered; a picture past its
    // image and a description of the longest a record holds.
    tVehicleData& plough = Vehicle(kPlough);
    plough.price = std::numeric_limits<std::int32_t>::max();
    plough.iconPattern = 100000; // past its image
    std::string longest;
    // Adds ten characters at a time and stops at 250; the five added afterwards make 255, the
    // length the card's text must keep in full.
    while (longest.size() < 250)
        longest += "abcdefghi ";
    plough.description = FixedString(longest + "abcde");
    TGUIpFarmersCenter* fc = Shop(mcVehicles, sbVehicles_Plough);
    const TGUIpFarmersCenterItem* card = Card(fc, kPlough);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Lines(*card)[0], FormatThousands(2147483647) + Cur());
    EXPECT_TRUE(card->button_Buy->ButtonEnabled()) << "the price itself fits";
    // 80 percent of 2147483647 is 1717986917.6, rounded to 1717986918, which still fits the
    // button.
    EXPECT_EQ(card->button_Sell->ID2, static_cast<std::int32_t>(Round(2147483647 * 0.8)));
    EXPECT_EQ(card->productImage->Image(), nullptr);
    const TGUIeFragmentedLabel& text = *card->productDescription;
    EXPECT_EQ(text.OutText().size(), 255u);
    // Even the longest description has to stay within its box: at most 60 high and not past 510
    // from the card's left edge.
    EXPECT_LE(text.textHeight(), 60);
    EXPECT_LE(text.X() + text.Width(), card->X() + 510);
    fc->CloseWindow();

    TTerritory& field = Field(4, 5);
    tFarmWorkerData& farmhand =
        Definition(FarmWorkerDataList, "[FARM WORKER FARMHAND]", &tFarmWorkerData::farmWorkerName);
    farmhand.price = std::numeric_limits<std::int32_t>::max();
    farmhand.unlocked = true;
    fc = Open(FieldJob(mcFarmWorkers, sbAll, 20, fccPlough), field.properties.ID);
    card = Card(fc, "[FARM WORKER FARMHAND]");
    // A fifth of the largest price is 429496729 after rounding, and times 20 squares it is
    // 8589934580. That needs 64 bits, so the line shows it in full, while the button, which
    // carries 32 bits, is disabled.
    const std::int64_t rent = Round(std::numeric_limits<std::int32_t>::max() * 0.2) * 20;
    EXPECT_EQ(Lines(*card)[0], FormatThousands(rent) + Cur());
    EXPECT_FALSE(card->button_Rent->ButtonEnabled());
    fc->CloseWindow();

    // An animal without a size: no herd, nothing to buy, nothing divided.
    tAnimalData& cow = Definition(AnimalDataList, "[ANIMAL COW]", &tAnimalData::animalName);
    // With size 0 the herd would be 72 / 0, so the card has to settle on an amount of 0 before
    // dividing.
    cow.size = 0;
    cow.iconFile = "no_such_icons_128x128";
    fc = Open(FieldJob(mcAnimals, sbAll, 72, fccAnimals, true));
    card = Show(fc, "[ANIMAL COW]");
    EXPECT_EQ(State(card->button_Buy), (tButtonState{true, false, 0}));
    EXPECT_EQ(Lines(*card)[0], "0" + Cur());
    EXPECT_EQ(card->productImage->Image(), nullptr);
    fc->CloseWindow();

    // Requirements beyond any weather, and seed for the field dearer than an amount holds.
    tPlantData& cabbage = Plant("[PLANT CABBAGE]");
    // Values that cannot be turned into a sensible number of hours or litres must still give some
    // text. The test leaves open which text, as long as the cell is not empty.
    cabbage.sunshineRequiredPerDay[1] = std::numeric_limits<long double>::quiet_NaN();
    cabbage.waterRequiredPerDay[1] = std::numeric_limits<long double>::infinity();
    cabbage.sunshineRequiredPerDay[2] = 1e30L;
    cabbage.price = std::numeric_limits<std::int32_t>::max();
    cabbage.properties.unlocked = true;
    fc = Open(FieldJob(mcPlants, sbAll, 20, fccSow_stage1), field.properties.ID);
    card = Show(fc, "[PLANT CABBAGE]");
    ASSERT_NE(card, nullptr);
    // Widened to 64 bits before multiplying, since 2147483647 x 20 = 42949672940 would overflow in
    // 32.
    EXPECT_EQ(Lines(*card)[0], FormatThousands(std::int64_t{std::numeric_limits<std::int32_t>::max()} * 20) + Cur());
    EXPECT_FALSE(card->button_Buy->ButtonEnabled());
    const std::vector<std::string> table = Texts(*card->plantSpecWindow);
    // A row has six cells, so 1 and 5 are the sun and water of the first row, and 7 is the sun of
    // the second: the three values spoiled above.
    EXPECT_FALSE(table[1].empty());
    EXPECT_FALSE(table[5].empty());
    EXPECT_FALSE(table[7].empty());
    fc->CloseWindow();

    // Inputs whose icons lie before and past their image show no picture.
    for (auto& product : ProductDataList) {
        if (product->productName == "[PRODUCT APPLE]")
            product->iconPattern = -1;
        if (product->productName == "[PRODUCT CARROT]")
            product->iconPattern = 100000;
    }
    fc = Shop(mcBuildings);
    card = Show(fc, "[BUILDING PROCESSING JUICE SMALL]");
    ASSERT_NE(card, nullptr);
    const TGUIObjectList& inputs = *card->buildingSpecWindow->container;
    std::int32_t empty = 0;
    for (std::int32_t i = 1; i < inputs.Count(); ++i) {
        const auto* icon = dynamic_cast<const TGUIeImage*>(inputs.GetItem(i));
        ASSERT_NE(icon, nullptr);
        empty += icon->Image() == nullptr ? 1 : 0;
    }
    // The apple and the carrot are both inputs of the juice plant, so exactly those two icons lose
    // their picture while the slots themselves remain in the holder.
    EXPECT_EQ(empty, 2);
}

} // namespace
} // namespace quorvane::fixtures

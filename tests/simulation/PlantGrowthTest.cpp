/*
 * Checks how a plant's picture follows its growth, from the pure lookups of stage and phase,
 * through one plant choosing and scaling its image, to whole fields that are sown, grown, reloaded
 * and given back. The picture tests set growState by hand and then ask for the image. The field
 * tests go through SowField, which fills the plant grid, and read the outcome back with PlantsOf
 * in grid order. Definitions, lists, grids and the sprite engine are shared global state, so a
 * plant marked dead stays readable until FreeDead runs.
 */
#include "simulation/PlantFixture.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvane::fixtures {
namespace {

using PlantGrowth = PlantWorld;
using PlantPicture = PlantWorld;

// Counts by growState, not by the image shown, so the share tests do not depend on which pictures
// exist.
int32_t CountIn(const std::vector<TPlant*>& plants, tGrowState state)
{
    return static_cast<int32_t>(std::count_if(plants.begin(), plants.end(),
                                              [state](const TPlant* p) { return p->properties.growState == state; }));
}

TEST(PlantStages, FollowTheGrowthStateByBaseType)
{
    // Per state 0..14: the stage of a tree, a plant and a seed; a seed is hidden until it comes up.
    const int32_t tree[] = {0, 0, 0, 0, 0, 5, 5, 1, 2, 3, 3, 5, 4, 6, 6};
    // The two tables differ only at states 5 and 6, where a tree shows stage 5 and a crop stays at
    // 0.
    const int32_t crop[] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 5, 4, 6, 6};
    for (int s = 0; s <= gs_InWinter; ++s) {
        const auto state = static_cast<tGrowState>(s);
        // Starting from true proves that the call writes the flag even when the answer is "not
        // hidden". Base type 3 then sets it again for the states up to gs_Sown, so the unknown
        // types below must clear it too.
        bool hidden = true;
        EXPECT_EQ(PlantStageForState(1, state, hidden), tree[s]) << s;
        EXPECT_FALSE(hidden);
        EXPECT_EQ(PlantStageForState(2, state, hidden), crop[s]) << s;
        EXPECT_FALSE(hidden);
        EXPECT_EQ(PlantStageForState(3, state, hidden), crop[s]) << s;
        EXPECT_EQ(hidden, s <= gs_Sown) << s;
        for (const uint8_t other : {0, 4, 255}) {
            EXPECT_EQ(PlantStageForState(other, state, hidden), 0);
            EXPECT_FALSE(hidden);
        }
    }
}

TEST(PlantStages, GrowPhaseForDaysWalksThePhasesFromTheFirst)
{
    // Phases count from 1 and a phase's last day still belongs to it. From phase 3 with 5 days,
    // day 5 is in phase 3 and day 6 in phase 4; phase 4 ends on day 15, so day 16 is in phase 5.
    // The six phases 3 to 8 add up to 55 days, and day 56 gives -1. A start of 0 answers with
    // phase 1.
    tPlantData plant;
    for (int p = 1; p <= 8; ++p)
        plant.growPhase[p] = p == 3 ? 5 : 10;
    for (const auto& [days, phase] : {std::pair{5, 3}, {6, 4}, {16, 5}, {55, 8}, {56, -1}, {0, 3}})
        EXPECT_EQ(GetGrowPhaseForDays(days, 3, plant), phase) << days;
    EXPECT_EQ(GetGrowPhaseForDays(10, 0, plant), 1);
}

TEST_F(PlantPicture, AFirstYearTreeIsDrawnAtHalfSize)
{
    tPlantData& oak = Oak();
    TTerritory& t = Field(0, 0, 4, 4);
    t.properties.plantName = oak.plantName;
    auto* tree = TSprite::AddNew<TPlant>(&Objects(), true);
    tree->properties.plantName = oak.plantName;
    tree->properties.assignedToTerritory = t.properties.ID;
    tree->baseProperties.mapPos = {1, 1, 0};
    tree->AddObjectToMap(true, true);
    struct Case {
        tGrowState state;
        bool afterFirstYear;
        bool territory;
        bool small;
    };
    // Half size needs three things together: one of the first three states listed, a field still
    // in its first year, and a territory that can be found. ID 99 belongs to no field, so the last
    // case falls back to full size. All cases reuse one tree, which also shows that the scale
    // returns to 1 after a small picture.
    for (const Case c : {Case{gs_None, false, true, true}, Case{gs_HibernateForDaysPre, false, true, true},
                         Case{gs_HibernateForDays, false, true, true}, Case{gs_HibernateForDays, true, true, false},
                         Case{gs_HibernateToMonth, false, true, false}, Case{gs_Sown, false, true, false},
                         Case{gs_None, false, false, false}}) {
        tree->properties.growState = c.state;
        t.properties.isTreeAfterFirstYear = c.afterFirstYear;
        tree->properties.assignedToTerritory = c.territory ? t.properties.ID : 99;
        EXPECT_TRUE(tree->SetProperAnimImageRegardingStatus(c.state));
        EXPECT_FLOAT_EQ(tree->ScaleX(), c.small ? 0.5f : 1.0f) << c.state;
        // At full size the 80 x 96 picture is centred on a cell 64 wide, (64 - 80) / 2 = -8, and
        // stands on its lower edge, 32 - 96 = -64. The small tree sits 24 further right and 40
        // lower than that.
        EXPECT_EQ(tree->baseProperties.offsetX, c.small ? 16 : -8) << c.state;
        EXPECT_EQ(tree->baseProperties.offsetY, c.small ? -24 : -64) << c.state;
        EXPECT_EQ(tree->OffsetY(), static_cast<float>(tree->baseProperties.offsetY));
    }
    EXPECT_EQ(tree->ImageName(), "Plants.asvfoak_0_80x96");
}

TEST_F(PlantPicture, AMissingPictureOrDefinitionKeepsTheImage)
{
    tPlantData& wheat = Wheat();
    auto* crop = TSprite::AddNew<TPlant>(&Objects(), true);
    crop->properties.plantName = wheat.plantName;
    crop->baseProperties.mapPos = {2, 2, 0};
    crop->AddObjectToMap(true, true);
    crop->properties.growState = gs_Bloom;
    EXPECT_TRUE(crop->SetProperAnimImageRegardingStatus(gs_Bloom));
    EXPECT_EQ(crop->ImageName(), "Plants.asvfwheat_1_64x48");
    EXPECT_EQ(crop->Height(), 48);

    // The definition still exists, so the call reports true although no picture matches the new
    // name; the old image must survive, or the plant would vanish from the map. Only an unknown
    // definition reports false.
    wheat.imageName = "nothing_?_64x48";
    crop->properties.growState = gs_Ripen;
    EXPECT_TRUE(crop->SetProperAnimImageRegardingStatus(gs_Ripen));
    EXPECT_EQ(crop->ImageName(), "Plants.asvfwheat_1_64x48");

    // Unknown: the image stays and the depth follows the cell.
    crop->properties.plantName = "[PLANT NOTHING]";
    crop->baseProperties.mapPos = {6, 6, 0};
    const int32_t z = crop->Z();
    EXPECT_FALSE(crop->SetProperAnimImageRegardingStatus(gs_Ripen));
    EXPECT_EQ(crop->ImageName(), "Plants.asvfwheat_1_64x48");
    EXPECT_GT(crop->Z(), z);
}

TEST_F(PlantGrowth, SowingPlantsTheCropOnEveryCellAndTreesOnOddOnes)
{
    TTerritory& field = Field(0, 0, 4, 3);
    SowField(field, Wheat());
    const std::vector<TPlant*> crops = PlantsOf(field);
    ASSERT_EQ(crops.size(), 12u);
    const TPlant& first = *crops.front();
    EXPECT_EQ(first.properties.assignedToTerritory, field.properties.ID);
    EXPECT_EQ(first.properties.growState, gs_None);
    EXPECT_EQ(first.ImageName(), "Plants.asvfwheat_0_64x48");
    EXPECT_EQ(first.Engine(), &Objects());
    EXPECT_EQ(GroundAt(0, 0)->properties.assignedToPlant, first.properties.ID);
    EXPECT_EQ(first.baseProperties.offsetY, 32 - 48);

    // An orchard leaves gaps: of the columns and rows 10 to 14 only 11 and 13 get a tree, which
    // makes 2 x 2 = 4. With the 12 crops from above the list holds 16.
    TTerritory& orchard = Field(10, 10, 5, 5);
    SowField(orchard, Oak());
    std::vector<tMapCoordinate> cells;
    for (const TPlant* tree : PlantsOf(orchard))
        cells.push_back(tree->baseProperties.mapPos);
    EXPECT_EQ(cells, (std::vector<tMapCoordinate>{{11, 11, 0}, {11, 13, 0}, {13, 11, 0}, {13, 13, 0}}));
    EXPECT_EQ(PlantList->Count(), 16);
}

TEST_F(PlantGrowth, AFieldSownOverWildTreesClearsThem)
{
    WildTree(1, 1);
    WildTree(8, 8);
    // Creating the field already clears its rectangle, before anything is sown. The tree put at
    // (2, 2) afterwards shows that sowing clears once more; the one at (8, 8) lies outside and
    // remains.
    TTerritory& t = Field(0, 0, 3, 3);
    EXPECT_EQ(WildPlantAt(1, 1), nullptr);
    EXPECT_NE(WildPlantAt(8, 8), nullptr);
    WildTree(2, 2);
    SowField(t, Wheat());
    EXPECT_EQ(WildPlantAt(2, 2), nullptr);
    EXPECT_EQ(WildPlantList->Count(), 1);
}

// A 10 x 10 field leaving gs_Sown for a 10-day gs_Seedling, every plant still sown.
class PlantShare : public PlantWorld {
protected:
    // Sets the growth fields directly instead of running days, so a test controls exactly how much
    // of the phase is left. With 100 plants, a count reads as a percentage.
    TTerritory& SeedlingField()
    {
        TTerritory& t = Field(0, 0, 10, 10);
        SowField(t, Wheat());
        tTerritoryProperties& p = t.properties;
        p.territoryGrowStatePrevious = gs_Sown;
        p.FTerritoryGrowState = gs_Seedling;
        p.daysForNextState = 10;
        for (TPlant* plant : PlantsOf(t))
            plant->properties.growState = gs_Sown;
        GameState.gameDate = EncodeDateTime(2015, 5, 1, 12, 0, 0, 0);
        return t;
    }
};

TEST_F(PlantShare, TheNewStageSpreadsOverThePhaseAndStopsAtTheGain)
{
    TTerritory& t = SeedlingField();
    struct Step {
        int32_t daysLeft;
        long double gain;
        int32_t shown;
    };
    // With 10 of 10 days left, 5 plants already show the new state; halfway it is 55, and at the
    // end 95. A gain of 30 caps the halfway count at 30. The steps share one field, so going from
    // 55 down to 30 shows that plants also fall back to the previous state.
    for (const Step s : {Step{10, 100, 5}, Step{5, 100, 55}, Step{5, 30, 30}, Step{0, 100, 95}}) {
        t.properties.daysLeftForNextState = s.daysLeft;
        t.properties.gainPercent = s.gain;
        t.SetImagesForPlants();
        const std::vector<TPlant*> plants = PlantsOf(t);
        EXPECT_EQ(CountIn(plants, gs_Seedling), s.shown) << s.daysLeft;
        EXPECT_EQ(CountIn(plants, gs_Sown), 100 - s.shown) << s.daysLeft;
    }
}

TEST_F(PlantShare, PlantsOfAnOlderStateGoToWinterAsThePhasePasses)
{
    TTerritory& t = SeedlingField();
    std::vector<TPlant*> plants = PlantsOf(t);
    // These twenty are neither in the previous state nor in the new one. They come first in grid
    // order, so they fill the columns x 0 and 1.
    for (size_t i = 0; i < 20; ++i)
        plants[i]->properties.growState = gs_Bloom;
    t.properties.daysLeftForNextState = 5;
    t.SetImagesForPlants();
    // Half of the phase has gone: half of the strays are in winter, the others stay as they were.
    EXPECT_EQ(CountIn(plants, gs_Winter), 10);
    EXPECT_EQ(CountIn(plants, gs_Bloom), 10);
    EXPECT_EQ(CountIn(plants, gs_Seedling), 55);
}

TEST_F(PlantShare, ARecordWithMoreDaysLeftThanItsStateLoadsAndGrows)
{
    TTerritory& t = SeedlingField();
    for (TPlant* plant : PlantsOf(t))
        plant->properties.growState = gs_Bloom;
    // 25 days left of a 10-day state makes the elapsed part negative, 10 - 25 = -15. Loading must
    // keep the value as it is, and growing must then treat the phase as not begun: no seedling
    // appears and no stray goes to winter.
    t.properties.daysLeftForNextState = 25;
    TMemoryStream saved;
    TerritoryList->ToStream(saved);
    saved.SetPosition(0);
    ASSERT_EQ(TerritoryList->FromStream(saved), 1);
    TTerritory& loaded = *TerritoryList->GetGround(0);
    EXPECT_EQ(loaded.properties.daysLeftForNextState, 25);
    loaded.CalculateGrowth();
    const std::vector<TPlant*> plants = PlantsOf(loaded);
    EXPECT_EQ(CountIn(plants, gs_Bloom), 100);
    EXPECT_EQ(CountIn(plants, gs_Seedling), 0);
}

TEST_F(PlantGrowth, GivingAFieldBackRemovesItsPlants)
{
    TTerritory* t = &Field(2, 2, 3, 3);
    SowField(*t, Wheat());
    const std::vector<TPlant*> plants = PlantsOf(*t);
    ASSERT_EQ(plants.size(), 9u);
    // Removal marks the plants dead and empties their cells at once, but the objects live until
    // FreeDead. That is why the pointers can still be read in the loop below, and must not be read
    // after it.
    TerritoryList->RemoveTerritory(t);
    for (const TPlant* plant : plants)
        EXPECT_TRUE(plant->Deaded());
    EXPECT_EQ(PlantAt(3, 3), nullptr);
    EXPECT_EQ(GroundAt(3, 3)->properties.assignedToPlant, -1);
    FreeDead();
    EXPECT_EQ(PlantList->Count(), 0);
    // The cells take a new crop.
    TTerritory& again = Field(2, 2, 3, 3);
    SowField(again, Wheat());
    EXPECT_EQ(PlantsOf(again).size(), 9u);
}

} // namespace
} // namespace quorvane::fixtures

/*
 * Checks the two moments at which a job changes a field: when the order is given and when the work
 * ends. The first test gives one order per table row and reads the field without ticking, since
 * soil, spray and crop values are booked by the order itself. The second lets
 * FinishAllVehiclesWork complete a sowing and reads the button, which depends on the plant's
 * calendar, the game date and the hemisphere. Both tables place each row's field four cells
 * further along x, so the rows do not share ground.
 */
#include "simulation/VehicleFixture.h"

#include <cmath>
#include <functional>

namespace quorvane::fixtures {
namespace {

class VehicleOrder : public VehicleWorld {
protected:
    // The base fixture is set up first, then one synthetic and one organic entry is added for
    // fertilizers and for sprays. The bracketed names built here must match the item strings in
    // the case table, because an order finds its item by name.
    void SetUp() override
    {
        VehicleWorld::SetUp();
        for (const auto& [name, type] :
             {std::pair{"SYNTH", sbFertilizerSynthetic}, std::pair{"BIO", sbFertilizerOrganic}}) {
            auto f = std::make_unique<tFertilizerData>();
            f->fertilizerName = std::string("[FERTILIZER ") + name + "]";
            f->fertilizerType = type;
            f->addsNutrition = 30;
            FertilizerDataList.push_back(std::move(f));
        }
        for (const auto& [name, type] : {std::pair{"SYNTH", sbSpraySynthetic}, std::pair{"BIO", sbSprayOrganic}}) {
            auto s = std::make_unique<tSprayData>();
            s->sprayName = std::string("[SPRAY ") + name + "]";
            s->sprayType = type;
            s->protectionLevel = 75;
            SprayDataList.push_back(std::move(s));
        }
    }
};

TEST_F(VehicleOrder, TheOrderBooksItsEffectOnTheField)
{
    Crop("WHEAT", {0, 0, 5, 10, 10, 10, 10, 10});
    struct tCase {
        const char* what;
        tFarmersCenterCommand job;
        const char* item;
        long double nutrientBefore, nutrientAfter;
        bool organicAfter;
        std::function<void(const tTerritoryProperties&)> check;
    };
    // The expected numbers share a factor of 0.85. Ploughing gives 60 * 0.85 = 51, and a
    // fertilizer of 30 adds 30 * 0.85 = 25.5, so 60 becomes 85.5, while 90 would reach 115.5 and
    // stops at 100. A spray of 75 protects with 63.75, stored as 64. An unknown item is still
    // accepted as an order but leaves the soil and the fertilizing date alone.
    const tCase cases[] = {
        {"plough", fccPlough, "", 60, 51, true,
         [](const tTerritoryProperties& p) {
             EXPECT_FALSE(p.growingStarted);
             EXPECT_FALSE(p.isHarvested);
         }},
        {"synthetic fertilizer", fccFertilize_stage2, "[FERTILIZER SYNTH]", 60, 85.5L, false,
         [](const tTerritoryProperties& p) { EXPECT_EQ(p.fertilizedLast, DateOf(GameState.gameDate)); }},
        {"organic fertilizer to the top", fccFertilize_stage2, "[FERTILIZER BIO]", 90, 100, true, nullptr},
        {"unknown fertilizer", fccFertilize_stage2, "[FERTILIZER NONE]", 60, 60, true,
         [](const tTerritoryProperties& p) { EXPECT_NE(p.fertilizedLast, DateOf(GameState.gameDate)); }},
        {"synthetic spray", fccSpray1_stage2, "[SPRAY SYNTH]", 60, 60, false,
         [](const tTerritoryProperties& p) {
             EXPECT_TRUE(p.isSprayedPhase1);
             EXPECT_FALSE(p.isSprayedPhase1Bio);
             EXPECT_EQ(p.sprayedPhase1Protection, 64);
         }},
        {"organic spray", fccSpray2_stage2, "[SPRAY BIO]", 60, 60, true,
         [](const tTerritoryProperties& p) {
             EXPECT_TRUE(p.isSprayedPhase2);
             EXPECT_TRUE(p.isSprayedPhase2Bio);
             EXPECT_EQ(p.sprayedPhase2Protection, 64);
             // The second spraying has flags of its own and must not mark the first one as done.
             EXPECT_FALSE(p.isSprayedPhase1);
         }},
        {"sowing", fccSow_stage2, "[PLANT WHEAT]", 60, 60, true,
         [](const tTerritoryProperties& p) {
             EXPECT_EQ(p.plantName.Str(), "[PLANT WHEAT]");
             EXPECT_EQ(p.sowDate, GameState.gameDate);
             EXPECT_DOUBLE_EQ(static_cast<double>(p.gainPercent), 85.0);
             EXPECT_EQ(p.cropQuality, 100);
         }},
    };
    int32_t x = 0;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        TTerritory& field = Field(x, 0, 3, 3);
        x += 4;
        field.properties.SetAverageSoilNutrientValue(c.nutrientBefore);
        // A plough takes every job in the table, spraying and sowing included, so the booked
        // effect comes from the command and its item and not from the type of vehicle.
        TVehicle& vehicle = Buy(SmallPlough(), otOwnRented);
        ASSERT_EQ(Order(c.job, field, vehicle, c.item), ecNone);
        // Compared with a tolerance because the fractional factor leaves rounding errors in the
        // floating-point result.
        EXPECT_NEAR(static_cast<double>(field.properties.AverageSoilNutrientValue()),
                    static_cast<double>(c.nutrientAfter), 1e-9);
        EXPECT_EQ(field.properties.isOrganic, c.organicAfter);
        EXPECT_EQ(vehicle.vehicleProperties.command, c.job);
        EXPECT_EQ(vehicle.vehicleProperties.commandItemName.Str(), c.item);
        // Rows without further expectations hold nullptr, and calling an empty std::function would
        // throw.
        if (c.check)
            c.check(field.properties);
    }
}

TEST_F(VehicleOrder, SowingEndsInTheStateThePlantsCalendarGives)
{
    struct tCase {
        const char* what;
        std::array<int32_t, 8> phases;
        bool southern;
        tTerritoryButtonState button;
    };
    // The game date is in January.
    const tCase cases[] = {
        {"days to wait", {5, 0, 5, 10, 10, 10, 10, 10}, false, tbsHibernateForDays},
        {"no month", {0, 0, 5, 10, 10, 10, 10, 10}, false, tbsSown},
        {"another month", {0, 3, 5, 10, 10, 10, 10, 10}, false, tbsHibernateToMonth},
        // The button is left as the sown cells set it.
        {"this month", {0, 1, 5, 10, 10, 10, 10, 10}, false, tbsSown},
        // The button reads July unshifted, while in the south the crop's July is this January.
        {"July in the south", {0, 7, 5, 10, 10, 10, 10, 10}, true, tbsHibernateToMonth},
    };
    int32_t x = 0;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every row, so that the southern setting does not carry over from one case to the
        // next.
        SetSouth(c.southern);
        log.clear();
        const tPlantData& plant = Crop(std::string("CROP") + std::to_string(x), c.phases);
        TTerritory& field = Field(x, 0, 3, 3);
        x += 4;
        // Starts from a value that no row expects at the end, so a button that the work failed to
        // change would show up.
        field.properties.SetTerritoryButtonState(tbsSowing);
        TVehicle& planter = Buy(Vehicle("PLANTER", sbVehicles_PlanterGreen, 0, 6, 2, 0.9L), otOwnRented);
        ASSERT_EQ(Order(fccSow_stage2, field, planter, plant.plantName.Str()), ecNone);
        VehicleList->FinishAllVehiclesWork();
        EXPECT_EQ(field.properties.TerritoryButtonState(), c.button);
        EXPECT_TRUE(field.properties.growingStarted);
        EXPECT_EQ(log.size(), 1u);
        // Button and growth are decided separately: in this row the button still points to a later
        // month while the crop already counts as sown.
        if (c.southern) {
            EXPECT_EQ(field.properties.TerritoryGrowState(), gs_Sown);
        }
    }
}

} // namespace
} // namespace quorvane::fixtures

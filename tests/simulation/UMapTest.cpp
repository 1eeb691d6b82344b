/*
 * Checks the map's free functions: steps towards a target, conversion between screen and cells,
 * zoom and camera, land prices, questions about areas of cells, and ground pictures and tints.
 * Apart from the step and the price they work on shared state: MapZoom, MapScrollX and MapScrollY
 * place the view, MissionData holds the size, engines and render targets, and the grid holds the
 * cells. Tests prepare that state, call a function and read the state back, with forceRefresh as
 * the sign that a redraw was asked for.
 */
#include "simulation/UMap.h"

#include "core/rtl/Random.h"
#include "simulation/UBuildings.h"
#include "simulation/UClimate.h"
#include "simulation/MapFixture.h"
#include "simulation/UTerritory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace quorvane {
namespace {

using MapProcedures = fixtures::MapWorld;
using fixtures::AddPatternImage;

TEST(CalculateDirectionStep, StepsAQuarterOfTheSpeedTowardsTheTarget)
{
    struct Case {
        float toX, toY;
        float mx, my;
        int32_t rot;
    };
    // A speed of 8 gives a step of 2. For (100, 50) the distance is 111.80, so the step is 2 x 100
    // / 111.80 = 1.78885 across and half that down. Headings run clockwise from up: 90 + 26.57 is
    // cut to 116, and straight up comes out as 360, not 0.
    const Case cases[] = {
        {100, 0, 2, 0, 90},    // right
        {0, 100, 0, 2, 180},   // down the screen
        {-100, 0, -2, 0, 270}, // left
        {0, -100, 0, -2, 360}, // up
        {100, 50, 1.78885f, 0.894427f, 116},
    };
    for (const Case& c : cases) {
        float mx = 9, my = 9;
        int32_t rot = -1;
        CalculateDirectionStep(0, 0, c.toX, c.toY, mx, my, rot, 8.0f);
        EXPECT_NEAR(mx, c.mx, 1e-4) << c.toX << "," << c.toY;
        EXPECT_NEAR(my, c.my, 1e-4) << c.toX << "," << c.toY;
        EXPECT_EQ(rot, c.rot) << c.toX << "," << c.toY;
    }
}

TEST(CalculateDirectionStep, LastStepLandsOnTheTarget)
{
    float mx = 0, my = 0;
    int32_t rot = 0;
    // The distance is 5 (3 across, 4 up) and a quarter of 85 is 21.25, so the step is cut to the
    // remaining way instead of overshooting.
    CalculateDirectionStep(10, 10, 13, 6, mx, my, rot, 85.0f);
    EXPECT_FLOAT_EQ(mx, 3.0f);
    EXPECT_FLOAT_EQ(my, -4.0f);
}

TEST(CalculateDirectionStep, StraightWalksLandOnTheirTarget)
{
    // Along an axis the other step is zero, which must not keep the last step from being cut.
    const float targets[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& t : targets) {
        float mx = 0, my = 0;
        int32_t rot = 0;
        CalculateDirectionStep(0, 0, t[0], t[1], mx, my, rot, 8.0f);
        EXPECT_NEAR(mx, t[0], 1e-6) << t[0] << "," << t[1];
        EXPECT_NEAR(my, t[1], 1e-6) << t[0] << "," << t[1];
    }
}

TEST(CalculateDirectionStep, NoStepAtTheTargetKeepsTheHeading)
{
    float mx = 5, my = 5;
    int32_t rot = 42;
    // With no distance there is no direction to work out: both steps become 0 and the heading
    // keeps the value the caller passed in.
    CalculateDirectionStep(7, 7, 7, 7, mx, my, rot, 85.0f);
    EXPECT_EQ(mx, 0.0f);
    EXPECT_EQ(my, 0.0f);
    EXPECT_EQ(rot, 42);
}

TEST_F(MapProcedures, EveryCellCentreMapsBackToItsCell)
{
    MissionData->SetMapSize(250, 250);
    const int32_t scrolls[][2] = {{0, 0}, {-1234, 567}, {3001, 2999}, {17, -9}};
    for (const double zoom : {0.5, 0.75, 1.0}) {
        MapZoom = zoom;
        for (const auto& scroll : scrolls) {
            MapScrollX = scroll[0];
            MapScrollY = scroll[1];
            for (int32_t x = 100; x < 120; ++x) {
                for (int32_t y = 100; y < 120; ++y) {
                    // Goes from the cell's corner to its centre, then applies the scroll before
                    // the zoom; the functions under test have to undo these in the opposite order.
                    // Cells 100 to 119 are clear of the edges of the map, so holding to the map
                    // cannot hide an error.
                    const auto sx = static_cast<float>((MapToScreenX(x, y) + 32 - MapScrollX) * zoom);
                    const auto sy = static_cast<float>((MapToScreenY(x, y) + 16 - MapScrollY) * zoom);
                    ASSERT_EQ(ScreenToMapX(sx, sy), x) << zoom << " " << x << "," << y;
                    ASSERT_EQ(ScreenToMapY(sx, sy), y) << zoom << " " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(MapProcedures, ScreenPointsRoundHalvesToEvenAndAreHeldToTheMap)
{
    // (wx / 32 + wy / 16) / 2 of 2.5 and 3.5.
    EXPECT_EQ(ScreenToMapX(0, 80), 1);
    // The result is one less than the rounded value: 2.5 goes to 2 and gives 1, 3.5 goes to 4 and
    // gives 3.
    EXPECT_EQ(ScreenToMapX(0, 112), 3);

    MissionData->SetMapSize(10, 12);
    int32_t cellX = 5, cellY = 5, rawX = 0, rawY = 0;
    // The cell is held to the map while the raw values run past it, so a caller can still tell
    // that the point was outside. CursorCellX is checked after the call that passes true.
    ScreenToMapPos(-2000, -2000, cellX, cellY, rawX, rawY, true);
    EXPECT_EQ(cellX, 0);
    EXPECT_EQ(cellY, 0);
    EXPECT_LT(rawX, 0);
    EXPECT_EQ(CursorCellX, 0);
    ScreenToMapPos(5000, 5000, cellX, cellY, rawX, rawY, false);
    EXPECT_EQ(cellX, 9);
    EXPECT_GE(rawX, 10);
}

TEST_F(MapProcedures, ZoomStepsLandOnTheHundredthsAndStopAtTheEnds)
{
    MissionData->GameTargetsOfLevel.reset(); // the sizes have a test of their own
    // Ten steps of 0.05 lead from 1.0 to 0.5. Each result has to be brought back to a hundredth,
    // or the binary error of 0.05 could add up and spoil the exact comparisons at the ends.
    for (int32_t expected = 95; expected >= 50; expected -= 5) {
        ZoomOut();
        EXPECT_EQ(std::lround(MapZoom * 100), expected);
    }
    EXPECT_EQ(MapZoom, 0.5);
    const int32_t scrollX = MapScrollX;
    ZoomOut();
    EXPECT_EQ(MapZoom, 0.5);
    EXPECT_EQ(MapScrollX, scrollX);
    for (int32_t i = 0; i < 10; ++i)
        ZoomIn();
    EXPECT_EQ(MapZoom, 1.0);
    ZoomIn();
    EXPECT_EQ(MapZoom, 1.0);

    // From a value between the steps, zooming out stops at 0.5 instead of reaching 0.47, and
    // zooming in adds 0.05 without snapping to a multiple of it.
    MapZoom = 0.52;
    ZoomOut();
    EXPECT_EQ(MapZoom, 0.5);
    MapZoom = 0.52;
    ZoomIn();
    EXPECT_EQ(MapZoom, 0.57);
}

TEST_F(MapProcedures, ZoomSizesTheLevelTargetsAndViewsToTheScreen)
{
    // At zoom 0.5 the view is 1100 / 0.5 = 2200 by 768 / 0.5 = 1536. A failed ASSERT in here
    // leaves the lambda, not the test that calls it.
    const auto expectSized = [](const char* how) {
        platform::TGfxRenderTargets& targets = *MissionData->GameTargetsOfLevel;
        ASSERT_EQ(targets.Count(), 2) << how;
        EXPECT_EQ(targets.GetTexture(0)->Format(), platform::apf_X8R8G8B8) << how;
        EXPECT_EQ(targets.GetTexture(1)->Format(), platform::apf_A8R8G8B8) << how;
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(targets.GetTexture(i)->Width(), 2200) << how;
            EXPECT_EQ(targets.GetTexture(i)->Height(), 1536) << how;
            EXPECT_EQ(MissionData->SpriteEngineOfLevel[static_cast<size_t>(i)]->VisibleWidth(), 2200) << how;
            EXPECT_EQ(MissionData->SpriteEngineOfLevel[static_cast<size_t>(i)]->VisibleHeight(), 1536) << how;
        }
        EXPECT_TRUE(MissionData->forceRefresh) << how;
    };
    SetZoom(0.5);
    expectSized("SetZoom");
    SetZoom(1.0);
    EXPECT_NE(MissionData->GameTargetsOfLevel->GetTexture(0)->Width(), 2200) << "a new zoom, new targets";
    // Cleared by hand, so that a true value in the next check comes from the zoom steps under
    // test.
    MissionData->forceRefresh = false;
    for (int32_t i = 0; i < 10; ++i)
        ZoomOut();
    expectSized("ten ZoomOuts");
    const platform::TGfxRenderTargetTexture* ground = MissionData->GameTargetsOfLevel->GetTexture(0);
    MissionData->forceRefresh = false;
    SetZoom(0.5);
    expectSized("the same zoom again");
    EXPECT_EQ(MissionData->GameTargetsOfLevel->GetTexture(0), ground) << "targets of the same size are kept";
}

TEST_F(MapProcedures, CameraMovesBothEnginesAndAsksForARedraw)
{
    SetCameraPosition(10.5f, -3.4f);
    EXPECT_EQ(MapScrollX, 10);
    EXPECT_EQ(MapScrollY, -3);
    for (const auto& engine : MissionData->SpriteEngineOfLevel) {
        EXPECT_EQ(engine->WorldX(), 10.0f);
        EXPECT_EQ(engine->WorldY(), -3.0f);
    }
    EXPECT_TRUE(MissionData->forceRefresh);
}

TEST_F(MapProcedures, CameraMoveRefreshesTheTerritoryAndBuildingWindows)
{
    // Fresh lists stand in for the global ones, which are put back at the end. The checks are
    // EXPECTs, so a failure still gets to that point.
    auto savedTerritories = std::exchange(TerritoryList, std::make_unique<TTerritoryList>());
    auto savedBuildings = std::exchange(BuildingList, std::make_unique<TBuildingList>());
    SetCameraPosition(64, 32);
    EXPECT_TRUE(TerritoryList->doGUIRefresh);
    EXPECT_TRUE(BuildingList->doGUIRefresh);
    TerritoryList = std::move(savedTerritories);
    BuildingList = std::move(savedBuildings);
}

TEST(CalculateLandPrice, FollowsTheDifficulty)
{
    struct Case {
        uint8_t difficulty;
        int32_t rent, buy, sell;
    };
    // Difficulty 0 scales by 0.8 and 2 by 1.2: buying costs 8000 or 12000, while selling divides,
    // 5000 / 0.8 = 6250 and 5000 / 1.2 = 4167. Rent is rounded after scaling, since 14 x 1.2 would
    // end at 17, not 16.
    const Case cases[] = {{1, 14, 10000, 5000}, {0, 11, 8000, 6250}, {2, 16, 12000, 4167}};
    const uint8_t saved = GameState.difficulty;
    for (const Case& c : cases) {
        GameState.difficulty = c.difficulty;
        EXPECT_EQ(CalculateLandPrice(0, 50, 10, 10), c.rent) << int(c.difficulty);
        EXPECT_EQ(CalculateLandPrice(1, 50, 10, 10), c.buy) << int(c.difficulty);
        EXPECT_EQ(CalculateLandPrice(3, 50, 10, 10), c.sell) << int(c.difficulty);
        EXPECT_EQ(CalculateLandPrice(2, 50, 10, 10), 0) << int(c.difficulty);
    }
    GameState.difficulty = saved;
}

TEST_F(MapProcedures, RoadAlongAnAreaSkipsOnlyTheTopLeftCorner)
{
    MakeMap(8, 8);
    // The area is (3, 3) .. (4, 5): w 2, h 3.
    struct Case {
        int32_t x, y;
        bool found;
    };
    // The ring round the area covers x 2..5 and y 2..6. Of its corners (2, 2) does not count, and
    // (6, 4) lies one column beyond the ring.
    const Case cases[] = {{2, 2, false}, {5, 2, true}, {2, 6, true}, {5, 6, true},
                          {3, 2, true},  {2, 4, true}, {6, 4, false}};
    for (const Case& c : cases) {
        TGround* cell = GroundAt(c.x, c.y);
        cell->properties.assignedToRoad = roGenerated;
        EXPECT_EQ(IsRoadAlongArea(3, 3, 2, 3), c.found) << c.x << "," << c.y;
        cell->properties.assignedToRoad = roNone;
    }
    EXPECT_FALSE(IsRoadAt(-1, 0));
    EXPECT_FALSE(IsFreeToBuildAt(8, 0, false));
    EXPECT_TRUE(IsFreeToBuildAt(7, 7, false));
}

TEST_F(MapProcedures, AreaFreeForPlacementAsksEveryCellAndTheRoadWhenNeeded)
{
    MakeMap(8, 8);
    GroundAt(6, 3)->properties.assignedToRoad = roGenerated;
    GroundAt(1, 1)->properties.assignedToAI = 1;
    struct Case {
        int32_t x1, y1, x2, y2;
        bool isAI, needRoad, free, areaFree;
    };
    // Both corners belong to the area. AreaFree differs from the return value: in these rows it is
    // true just where needRoad is set, even for (0, 5) to (2, 7), where the cells are free but no
    // road touches them and the call returns false. The AI flag lifts the claim on (1, 1), but not
    // the road at (6, 3) or a column off the map.
    const Case cases[] = {
        {3, 3, 5, 5, false, true, true, true},    {3, 3, 5, 5, false, false, true, false},
        {0, 5, 2, 7, false, true, false, true},   {0, 5, 2, 7, false, false, true, false},
        {1, 1, 2, 2, false, false, false, false}, {1, 1, 2, 2, true, false, true, false},
        {5, 3, 6, 4, true, false, false, false},  {6, 6, 8, 7, true, false, false, false},
    };
    for (const Case& c : cases) {
        // Starts from the opposite value, so a call that leaves AreaFree unwritten shows up.
        AreaFree = !c.areaFree;
        EXPECT_EQ(IsAreaFreeForPlacement(c.x1, c.y1, c.x2, c.y2, c.isAI, c.needRoad), c.free)
            << c.x1 << "," << c.y1 << " " << c.isAI << c.needRoad;
        EXPECT_EQ(AreaFree, c.areaFree) << c.x1 << "," << c.y1;
    }
}

TEST_F(MapProcedures, SoilAveragesCountTheCellsOfTheRectangle)
{
    MakeMap(4, 4);
    GroundAt(1, 1)->properties.groundProperties[0] = 40;
    GroundAt(2, 1)->properties.groundProperties[0] = 60;
    GroundAt(1, 1)->properties.groundProperties[1] = 8;
    // (40 + 60) / 2 = 50 and (8 + 0) / 2 = 4. A rectangle of width 0 has no cells and yields 0
    // instead of dividing by zero.
    EXPECT_EQ(GetAverageSoilNutrient({1, 1, 0}, 2, 1), 50);
    EXPECT_EQ(GetAverageSoilWater({1, 1, 0}, 2, 1), 4);
    EXPECT_EQ(GetAverageSoilNutrient({1, 1, 0}, 0, 3), 0);
}

TEST_F(MapProcedures, ClimateImageTriesTheCountryArchiveThenTheMapThenTheName)
{
    MediaFiles.resize(1);
    MediaFiles[0].MediaFileName = "Country.asvf";
    ClimateDataArray.assign(1, tClimateData{});
    MissionData->GameCountryID = 0;
    std::string image;
    int32_t pattern = -1;
    EXPECT_FALSE(ResolveClimateImage("ground_x", image, pattern));

    // Images are added from the last choice to the first, so each new one has to win over those
    // already there. The country image has four patterns and one is drawn at random, hence a range
    // and not a value.
    AddPatternImage(Images(), "ground_x", 64, 32, 64, 32, 1);
    ASSERT_TRUE(ResolveClimateImage("ground_x", image, pattern));
    EXPECT_EQ(image, "ground_x");
    EXPECT_EQ(pattern, 0);
    AddPatternImage(Images(), "Map.asvfground_x", 64, 32, 64, 32, 1);
    ASSERT_TRUE(ResolveClimateImage("ground_x", image, pattern));
    EXPECT_EQ(image, "Map.asvfground_x");
    AddPatternImage(Images(), "Country.asvfground_x", 64, 32, 64, 32, 4);
    RandSeed(7);
    ASSERT_TRUE(ResolveClimateImage("ground_x", image, pattern));
    EXPECT_EQ(image, "Country.asvfground_x");
    EXPECT_GE(pattern, 0);
    EXPECT_LT(pattern, 4);

    MissionData->GameCountryID = -1;
    ClimateDataArray.clear();
    MediaFiles.clear();
}

TEST_F(MapProcedures, GroundImageInAnAreaSparesTerritoriesRoadsAndMissingImages)
{
    MakeMap(4, 4);
    GroundAt(1, 0)->properties.assignedToTerritory = 3;
    GroundAt(0, 1)->properties.assignedToRoad = roPlayer;
    SetGroundImageInArea(1, 1, "ground_base_72x44", -2, -2);
    const TGround& cell = *GroundAt(0, 0);
    EXPECT_EQ(cell.ImageName(), "Map.asvfground_base_72x44");
    EXPECT_EQ(cell.properties.baseImgName.Str(), "Map.asvfground_mature_64x32");
    EXPECT_EQ(cell.Width(), 72);
    // (64 - 72) / 2 = -4 and (32 - 44) / 2 = -6, so the picture is centred in both directions. The
    // base image name stays as it was, apart from the image now shown.
    EXPECT_EQ(cell.baseProperties.offsetX, -4);
    EXPECT_EQ(cell.baseProperties.offsetY, -6);
    EXPECT_EQ(cell.OffsetY(), -6.0f);
    EXPECT_EQ(GroundAt(1, 1)->ImageName(), "Map.asvfground_base_72x44");
    EXPECT_EQ(GroundAt(1, 0)->ImageName(), "Map.asvfground_mature_64x32");
    EXPECT_EQ(GroundAt(0, 1)->ImageName(), "Map.asvfground_mature_64x32");
    EXPECT_EQ(GroundAt(2, 2)->ImageName(), "Map.asvfground_mature_64x32");

    // An image nobody has keeps the cell as it was.
    SetGroundImageInArea(2, 2, "no_such_ground", 1, 1);
    EXPECT_EQ(GroundAt(2, 2)->ImageName(), "Map.asvfground_mature_64x32");
    EXPECT_EQ(GroundAt(2, 2)->Width(), 64);
}

TEST_F(MapProcedures, SoilViewShowsTheRampAndRestoresTheBase)
{
    MissionData->SetMapSize(6, 1);
    const double soils[] = {100, 97.5, 4, 50, 50, 50};
    for (int32_t x = 0; x < 6; ++x) {
        TGround* cell = PlaceCell(x, 0, "Map.asvfground_base_72x44");
        cell->SetPatternIndex(3);
        cell->properties.baseImgPatternIdx = 3;
        cell->properties.groundProperties[0] = soils[x];
    }
    GroundAt(4, 0)->properties.assignedToBuilding = 1;
    GroundAt(5, 0)->properties.assignedToRoad = roGenerated;
    ShowSoilQualityOnMap(true);
    // These agree with 19 less the whole fives in the soil value, held at 0: 4 gives 19, 50 gives
    // 19 - 10 = 9, 97.5 gives 19 - 19 = 0, and 100 would fall to -1.
    const int32_t expected[] = {0, 0, 19, 9};
    for (int32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(GroundAt(x, 0)->ImageName(), "Map.asvfground_mature_64x32") << x;
        EXPECT_EQ(GroundAt(x, 0)->PatternIndex(), expected[x]) << x;
        EXPECT_EQ(GroundAt(x, 0)->OffsetY(), 0.0f) << x;
    }
    EXPECT_EQ(GroundAt(4, 0)->ImageName(), "Map.asvfground_base_72x44");
    EXPECT_EQ(GroundAt(5, 0)->ImageName(), "Map.asvfground_base_72x44");

    // Brings back the base image and pattern, with the offsets that fit them: the 72 x 44 picture
    // stands on the cell's bottom again, 32 - 44 = -12.
    ShowSoilQualityOnMap(false);
    const TGround& cell = *GroundAt(0, 0);
    EXPECT_EQ(cell.ImageName(), "Map.asvfground_base_72x44");
    EXPECT_EQ(cell.PatternIndex(), 3);
    EXPECT_EQ(cell.OffsetX(), -4.0f);
    EXPECT_EQ(cell.OffsetY(), -12.0f);
}

TEST_F(MapProcedures, TintStepsLandOnTheTargetAndThenReportIt)
{
    MakeMap(2, 1);
    TGround& cell = *GroundAt(0, 0);
    GroundAt(1, 0)->properties.assignedToRoad = roGenerated;
    cell.SetRed(250);
    cell.SetGreen(247);
    int32_t steps = 0;
    // A step changes a channel by at most 10: red covers 185 in 18 full steps and one of 5, green
    // reaches 255 in one. The flag comes with the call that changes nothing, and the limit of 100
    // ends the loop should it stay unset.
    do {
        UpdateGroundTint(0, 65, 255, 255, 255, 65, 255);
        ++steps;
    } while (!MissionData->colorTargetReached && steps < 100);
    EXPECT_EQ(steps, 20) << "19 steps, then the one that finds nothing to do";
    EXPECT_EQ(cell.Red(), 65);
    EXPECT_EQ(cell.Green(), 255);
    EXPECT_TRUE(MissionData->forceRefresh);

    // Road cells keep their colour but for the owned view, where nobody's land brightens.
    GroundAt(1, 0)->SetBlue(240);
    UpdateGroundTint(0, 65, 255, 255, 255, 65, 255);
    EXPECT_EQ(GroundAt(1, 0)->Red(), 255);
    UpdateGroundTint(2, 65, 255, 255, 255, 65, 255);
    EXPECT_EQ(GroundAt(1, 0)->Blue(), 250);
    EXPECT_EQ(cell.Red(), 75);
}

} // namespace
} // namespace quorvane

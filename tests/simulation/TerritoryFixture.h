#pragma once

// A small map with a country, the territory list and its services filled as the game state,
// the HUD and the clock would fill them: a calendar from the game date, a weather list the
// tests write, a log that records its lines.

#include "shell/MapWorld.h"
#include "core/GfxImages.h"
#include "core/rtl/DateUtils.h"
#include "simulation/SimulationFixture.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/UTerritory.h"
#include "support/ImageFixtures.h"
#include "support/RecordingView.h"

#include <deque>
#include <string>
#include <vector>

namespace quorvane::fixtures {

class TerritoryWorld : public SimulationTest {
protected:
    void SetUp() override
    {
        SimulationTest::SetUp();
        GameImages = std::make_unique<TGfxImages>();
        fixtures::AddPatternImage(*GameImages, "Map.asvfground_mature_64x32", 64, 32, 64, 32, 20);
        fixtures::AddPatternImage(*GameImages, "Map.asvfground_plants_64x40", 64, 40, 64, 40, 4);
        CreateMapWorld(Graphics.device.get(), GameImages.get(), Graphics.canvas.get());
        MissionData->SetMapSize(mapSize, mapSize);
        for (int32_t x = 0; x < mapSize; ++x)
            for (int32_t y = 0; y < mapSize; ++y) {
                auto* cell = TSprite::AddNew<TGround>(MissionData->SpriteEngineOfLevel[0].get(), true);
                cell->SetImageName("Map.asvfground_mature_64x32");
                cell->baseProperties.mapPos = {x, y, 0};
                cell->AddObjectToMap(true, true);
                cell->properties.groundProperties = {50, 40, 0};
            }
        savedClimate.swap(ClimateDataArray);
        tClimateData country;
        country.groundForPlants.fill("ground_plants_64x40");
        country.groundForTrees.fill("ground_plants_64x40");
        country.groundBaseImage.fill("ground_mature_64x32");
        country.climateProperties.sunshineBase = 30;
        ClimateDataArray.push_back(country);
        MissionData->GameCountryID = 0;
        GameState.money = 100000;
        GameState.gameSpeed = 1;
    }

    void TearDown() override
    {
        ClimateDataArray.swap(savedClimate);
        ReleaseMapWorld();
        GameImages.reset();
        SimulationTest::TearDown();
    }

    // The calendar: days from the game date to the first of the month the value stands for, in
    // this year or the next; 0 within that month.
    static int32_t DaysToMonth(int32_t monthValue)
    {
        const bool south = MissionData->properties.climateProperties.hemisphere == hSouth;
        const int32_t m = south ? (monthValue + 6 > 12 ? monthValue + 6 - 12 : monthValue + 6) : monthValue;
        const TDateTime today = GameState.gameDate;
        if (MonthOf(today) == m)
            return 0;
        const int32_t year = m >= MonthOf(today) ? YearOf(today) : YearOf(today) + 1;
        return static_cast<int32_t>(DaysBetween(EncodeDate(year, m, 1), DateOf(today)));
    }
    // The game in the southern hemisphere, where a month value stands for the month six later.
    static void SetSouth(bool south) { MissionData->properties.climateProperties.hemisphere = south ? hSouth : hNorth; }

    // A crop plant with the given phase lengths and no needs.
    static tPlantData& Crop(const std::string& name, std::array<int32_t, 8> phases, uint8_t baseType = 2)
    {
        tPlantData& plant = AddPlant(name, 0.25L);
        plant.plantBaseType = baseType;
        for (int i = 1; i <= 8; ++i)
            plant.growPhase[i] = phases[static_cast<size_t>(i - 1)];
        for (int i = 1; i <= 4; ++i) {
            plant.minTemp[i] = -50;
            plant.minTempOptimal[i] = -40;
            plant.maxTempOptimal[i] = 50;
            plant.maxTemp[i] = 60;
        }
        return plant;
    }

    // A fresh start for the next case: no fields, no plants, no cell that remembers one.
    static void ClearFields()
    {
        TerritoryList->Clear();
        PlantList->Clear();
        for (int32_t x = 0; x < 20; ++x)
            for (int32_t y = 0; y < 20; ++y)
                GroundAt(x, y)->properties.assignedToPlant = -1;
    }

    TTerritory& Field(int32_t x, int32_t y, int32_t w, int32_t h, tOwnerType owner = otOwnRented, int32_t price = 0)
    {
        return *TerritoryList->AddNewTerritory({x, y, 0}, w, h, price, owner);
    }

    // What a planter's order and its cells do to the field.
    static void SowField(TTerritory& t, const tPlantData& plant)
    {
        tTerritoryProperties& p = t.properties;
        p.sowDate = GameState.gameDate;
        p.plantName = plant.plantName;
        p.gainPercent = 100;
        p.cropQuality = 100;
        for (int32_t x = p.territoryPos.X; x < p.territoryPos.X + p.territoryWidth; ++x)
            for (int32_t y = p.territoryPos.Y; y < p.territoryPos.Y + p.territoryHeight; ++y)
                t.Sow({x, y, 0});
        p.growingStarted = true;
    }

    // A field of w x h in a growth phase of the plant, its stores set.
    TTerritory& Growing(const tPlantData& plant, tGrowState state, int32_t w = 10, int32_t h = 4,
                        tOwnerType owner = otOwnRented)
    {
        TTerritory& t = Field(0, 0, w, h, owner);
        t.properties.plantName = plant.plantName;
        t.properties.FTerritoryGrowState = state;
        t.properties.growingStarted = true;
        t.properties.gainPercent = 80;
        t.properties.cropQuality = 100;
        return t;
    }

    // Today's actual weather (the head of the list) and the day a week ahead.
    static tDayWeather& Today()
    {
        if (MissionData->dailyClimate.empty())
            MissionData->dailyClimate.resize(8);
        return MissionData->dailyClimate[0].properties.data[1];
    }
    static tDayWeather& WeekAhead()
    {
        if (MissionData->dailyClimate.size() < 8)
            MissionData->dailyClimate.resize(8);
        return MissionData->dailyClimate[7].properties.data[1];
    }

    // The side of the square map; a fixture that needs more room sets it before SetUp.
    int32_t mapSize = 20;
    // The log lines as "key id" (the texts show as their keys).
    class TLogView : public TRecordingView {
    public:
        explicit TLogView(std::vector<std::string>& lines) : log_(lines) {}
        void LogMessageAdded(const tLogMessage& message) override
        {
            log_.push_back(message.logMessageStr.Str() + " " + std::to_string(message.assignedObjectID));
        }

    private:
        std::vector<std::string>& log_;
    };
    std::vector<std::string> log;
    TLogView logView{log};
    fixtures::NullGraphics Graphics;

private:
    std::vector<tClimateData> savedClimate;
};

} // namespace quorvane::fixtures

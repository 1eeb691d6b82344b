// The territories' share of one day at speed 20: the night's temperature, rent and cultivation
// cost, the daily pass with its growth step and the pictures of the field's plants, and the soil,
// rain, sunshine and temperature effects, for 50 growing 10 x 10 fields of 100 plants each on a
// 250 x 250 map.

#include "BenchImageRecord.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/Random.h"
#include "core/rtl/Streams.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/NullDevice.h"
#include "simulation/UGround.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/UStatistics.h"
#include "simulation/UTerritory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quorvane;

constexpr int kMapSize = 250;
constexpr int kFields = 50;
constexpr int kFieldSize = 10;
// Long phases keep every crop growing for as many days as the benchmark runs.
constexpr int kPhaseDays = 100000;

// The world lives in the program's global lists and the device is its one member, so two of these
// must not exist at the same time.
struct TerritoryWorld {
    std::unique_ptr<platform::TGfxDevice> device;

    TerritoryWorld()
    {
        // A fixed seed gives each run the same random numbers.
        RandSeed(1);
        platform::Factory().UseProvider(platform::TGfxProviderKind::Null);
        device = platform::Factory().CreateDevice();
        device->AddSwapChain(nullptr, {1100, 768});
        device->Connect();
        GameImages = std::make_unique<TGfxImages>();
        // A name is the media file's name followed by the plant's image name, with the stage in
        // place of the question mark: stage 3 gives Plants.asvfwheat_3_64x48.
        for (int stage = 0; stage <= 6; ++stage) {
            auto* image = new TGfxImage;
            image->SetName("Plants.asvfwheat_" + std::to_string(stage) + "_64x48");
            TMemoryStream stream(bench::WhiteImageRecord(64, 48, 2, 256, 256));
            image->LoadFromStream(stream);
            GameImages->Include(image);
        }
        MediaFiles.emplace_back();
        MediaFiles.back().MediaFileName = "Plants.asvf";
        PlantList = std::make_unique<TPlantList>(true);
        WildPlantList = std::make_unique<TPlantList>(true);
        // The half day added to the date makes it noon.
        GameState.gameDate = EncodeDate(2015, 4, 1) + 0.5;
        GameState.money = 2000000000;
        Statistics = std::make_unique<TStatistics>();
        MissionData = std::make_unique<TMissionData>(0, 0);
        // The engines keep a plain pointer to the images, so GameImages has to outlive
        // MissionData.
        for (auto& engine : MissionData->SpriteEngineOfLevel) {
            engine = std::make_unique<TSpriteEngine>(nullptr);
            engine->SetImages(GameImages.get());
        }
        MissionData->SpriteEngineOfLevel[1]->SetTag(1);
        MissionData->SetMapSize(kMapSize, kMapSize);
        GroundList = std::make_unique<TGroundList>();
        for (int x = 0; x < kMapSize; ++x)
            for (int y = 0; y < kMapSize; ++y) {
                auto* cell = TSprite::AddNew<TGround>(MissionData->SpriteEngineOfLevel[0].get(), true);
                // EnterIntoGroundMap takes no position, so the cell must know its own before the
                // call.
                cell->baseProperties.mapPos = {x, y, 0};
                cell->properties.groundProperties = {60, 50, 30};
                cell->EnterIntoGroundMap();
            }

        auto plant = std::make_unique<tPlantData>();
        plant->plantName = "[PLANT WHEAT]";
        plant->plantBaseType = 2;
        plant->mediaFileID = 0;
        plant->imageName = "wheat_?_64x48";
        plant->yieldAmount = 0.25L;
        plant->minSoilQuality = 70;
        // Phases 1 and 2 last no days, and phases 3 to 8 get the long length.
        for (int i = 1; i <= 8; ++i)
            plant->growPhase[i] = i <= 2 ? 0 : kPhaseDays;
        for (int i = 1; i <= 4; ++i) {
            plant->waterRequiredPerDay[i] = 3;
            plant->sunshineRequiredPerDay[i] = 4;
            plant->minTemp[i] = 2;
            plant->minTempOptimal[i] = 12;
            plant->maxTempOptimal[i] = 24;
            plant->maxTemp[i] = 30;
        }
        PlantDataList.push_back(std::move(plant));

        MissionData->dailyClimate.resize(8);
        // The same weather stands in all eight entries, so the choice of entry does not change the
        // work of a day.
        for (TDailyClimate& d : MissionData->dailyClimate)
            d.properties.data[1] = tDayWeather{2, 1, 9.4L, 31, 3, 0};

        TerritoryList = std::make_unique<TTerritoryList>();
        for (int i = 0; i < kFields; ++i) {
            // Ten fields to a row, 24 cells apart, which leaves 14 free cells between neighbours.
            // The last field, 49, starts at (216, 96) and ends at (225, 105), well inside the map.
            const tMapCoordinate corner{(i % 10) * 24, (i / 10) * 24, 0};
            TTerritory* t = TerritoryList->AddNewTerritory(corner, kFieldSize, kFieldSize, 10, otOwnRented);
            t->properties.plantName = PlantDataList.back()->plantName;
            t->properties.gainPercent = 100;
            t->properties.cropQuality = 100;
            t->properties.isAutoWateringOn = true;
            // Sow is told the cell but not the crop, so the plant's name is set on the field
            // beforehand.
            for (int x = 0; x < kFieldSize; ++x)
                for (int y = 0; y < kFieldSize; ++y)
                    t->Sow({corner.X + x, corner.Y + y, 0});
            // Written after the sowing, so the first timed day starts from a seedling field
            // whatever state Sow leaves behind.
            t->properties.growingStarted = true;
            t->properties.FTerritoryGrowState = gs_Seedling;
        }
    }

    ~TerritoryWorld()
    {
        // The order matters: the ground list goes before MissionData, whose engine the cells were
        // created in, and the images go after the engines that point to them but before the device
        // disconnects.
        TerritoryList.reset();
        PlantDataList.clear();
        GroundList.reset();
        MissionData.reset();
        PlantList.reset();
        WildPlantList.reset();
        MediaFiles.clear();
        GameImages.reset();
        device->Disconnect();
        Statistics.reset();
    }
};

void BM_TerritoryDayAtSpeed20(benchmark::State& state)
{
    // Built once, outside the timed loop. The fields are not sown again between iterations, so
    // each day carries on from the one before.
    TerritoryWorld world;
    TTerritoryList& list = *TerritoryList;
    for (auto _ : state) {
        list.DoWeatherTemperature(ttMin);
        list.PayRentedTerritories();
        list.SetTerritoriesPlantCost();
        list.PassADay();
        list.CalculateGrowthForTerritories();
        list.DoSoilNutrient();
        list.DoWeatherRain();
        list.DoWeatherSunshine();
        list.DoWeatherTemperature(ttMax);
        list.DoWeatherTemperature(ttOpt);
        // Sets the money back after each day, so that costs do not add up over a long run and
        // change what later days do.
        GameState.money = 2000000000;
    }
    benchmark::DoNotOptimize(list.GetGround(0)->properties.gainPercent);
    // 50 fields of 100 cells give 5,000 when each sowing has put one plant in the list. A lower
    // figure means that the measured days covered less work.
    state.counters["plants"] = static_cast<double>(PlantList->Count());
}
BENCHMARK(BM_TerritoryDayAtSpeed20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

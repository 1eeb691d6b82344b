/*
 * Runs the computer farmer through its game steps and its save format, and checks the money,
 * fields, buildings, vehicle orders and bytes that result. The fixture builds a full map and a
 * small catalogue in the game's global lists, then makes a new farmer in the global AI. Tests set
 * GameState, the farmer's properties or a field's state, call Init, Check or one of the narrower
 * steps, and read the outcome back from those same globals. Fields and pens a test makes itself
 * reach the farmer's own lists through Reload, which rewrites its saved section and replaces the
 * AI object.
 */
#include "simulation/BuildingFixture.h"

#include "core/UVehicles.h"
#include "core/rtl/DateUtils.h"
#include "simulation/UAI.h"
#include "simulation/UContracts.h"
#include "simulation/ULoadSave.h"
#include "simulation/URoad.h"
#include "simulation/UVehicles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace quorvane::fixtures {
namespace {

// Holds copies of the strings, so an order can still be compared after the fleet it was read from
// has been cleared.
struct tOrder {
    tFarmersCenterCommand command;
    std::string vehicle;
    std::string item;
    std::int32_t territoryID;
};

// The south-east corner of a full-size map, where the farmer lives, with its building and
// vehicle catalogue, each kind of its own type.
class ComputerFarmer : public BuildingWorld {
protected:
    // Cells run from 0 to 249 on both axes, so (249, 249) is the corner cell that the Init test
    // looks at.
    static constexpr std::int32_t kMap = 250;

    void SetUp() override
    {
        // The base world comes first, as the lines below resize its map and replace its ground.
        BuildingWorld::SetUp();
        MissionData->SetMapSize(kMap, kMap);
        // A whole map of cells, as a game has and a save must hold.
        GroundList->Clear();
        for (std::int32_t x = 0; x < kMap; ++x)
            for (std::int32_t y = 0; y < kMap; ++y) {
                auto* cell = TSprite::AddNew<TGround>(MissionData->SpriteEngineOfLevel[0].get(), true);
                cell->SetImageName("Map.asvfground_mature_64x32");
                cell->baseProperties.mapPos = {x, y, 0};
                cell->AddObjectToMap(true, true);
            }
        // The saved lists of a fresh fixture are empty, so each swap puts the game's content away
        // and leaves an empty list to fill. This has to happen before InitRoadData and the vehicle
        // loop run, or TearDown could not bring back the former content.
        savedRoads.swap(RoadDataList);
        savedVehicles.swap(VehicleDataList);
        savedCommand = AICommand;
        InitRoadData();
        // The prices differ between the kinds that Init buys, so a wrong choice shows in the
        // farmer's money. Both garages cost 1000, but just one of them enters BuildingPrices.
        for (const char* name : {"GARAGE LARGE", "GARAGE MEDIUM"})
            Define(name, sbBuildings_Garage, 5, 4, 4).price = 1000;
        Define("SILO LARGE", sbBuildings_Storage, 7, 8, 500).price = 2000;
        Define("PEN FOR LARGE ANIMALS MEDIUM", sbBuildings_AnimalRelated, 7, 4, 20).price = 3000;
        Define("WAREHOUSE LARGE", sbBuildings_Storage, 6, 9, 500).price = 4000;
        Define("WAREHOUSE COOLED LARGE", sbBuildings_Storage, 6, 9, 500).price = 5000;
        Define("PROCESSING BUTCHERY MEDIUM", sbBuildings_Production, 4, 6, 0).price = 100;
        Define("PROCESSING JUICE MEDIUM", sbBuildings_Production, 5, 5, 0).price = 100;
        // The Init test expects the bought fleet in this same order. The first entry spells out
        // std::pair, which gives the type for the bare braces after it.
        for (auto [name, type] : {std::pair{"PLOUGH SMALL", sbVehicles_Plough},
                                  {"FERTILIZER SMALL", sbVehicles_Fertilizer},
                                  {"PLANTER GREEN SMALL", sbVehicles_PlanterGreen},
                                  {"SPRAYER MEDIUM", sbVehicles_Sprayer},
                                  {"HARVESTER SMALL", sbVehicles_HarvesterMechanical}}) {
            auto v = std::make_unique<tVehicleData>();
            v->vehicleNameShort = name;
            // Vehicles are compared by this bracketed name: "PLOUGH SMALL" becomes "[VEHICLE
            // PLOUGH SMALL]".
            v->vehicleName = std::string("[VEHICLE ") + name + "]";
            v->vehicleType = type;
            VehicleDataList.push_back(std::move(v));
        }
        // Made once the catalogue and the map are in place, so the farmer never meets the content
        // that was swapped out.
        AI = std::make_unique<TAI>();
        ResetContractsForNewGame();
    }

    void TearDown() override
    {
        // The vehicles go first, while the catalogue they were made from is still in place. Only
        // then do the lists swap back and the base world end, the reverse of SetUp.
        VehicleList->Clear();
        VehicleListAI->Clear();
        AICommand = savedCommand;
        VehicleDataList.swap(savedVehicles);
        RoadDataList.swap(savedRoads);
        BuildingWorld::TearDown();
    }

    // A field of the farmer that needs no watering, taken into its list through a save.
    TTerritory* FarmerField(std::int32_t x, std::int32_t y)
    {
        // TerritoryList keeps the field, so the returned pointer stays good when Reload replaces
        // the farmer. Pointers into the old AI do not.
        TTerritory* t = TerritoryList->AddNewTerritory({x, y, -1}, 4, 4, 5, otAIBought);
        // Far above the level of 10 at which the farmer waters, so a test that leaves this alone
        // sees no watering cost.
        t->properties.SetAverageSoilRainValue(50);
        fields.push_back(t->properties.ID);
        Reload();
        return t;
    }

    // Writes the farmer and reads it back into a new one, with the pens and fields given.
    void Reload()
    {
        // The section ends with a field count, the field IDs, a pen count and the pen IDs, each a
        // 4-byte integer. Whatever the farmer held in those lists is dropped unless its ID is in
        // fields or pens; the rest of its state is carried over.
        TMemoryStream out;
        AI->ToStream(out);
        std::vector<std::uint8_t> bytes = out.TakeBytes();
        // The two lists at the end: replace them by ours.
        std::size_t tail = bytes.size() - 4 - 4 * AI->Pens().size();
        tail -= 4 + 4 * AI->Territories().size();
        bytes.resize(tail);
        TMemoryStream in(std::move(bytes));
        // Writing starts at the end of the shortened section, so the new lists take the place of
        // the old ones.
        in.SetPosition(in.Size());
        in.WriteInt32(static_cast<std::int32_t>(fields.size()));
        for (std::int32_t id : fields)
            in.WriteInt32(id);
        in.WriteInt32(static_cast<std::int32_t>(pens.size()));
        for (std::int32_t id : pens)
            in.WriteInt32(id);
        // Back to the start, or FromStream would find nothing left to read.
        in.SetPosition(0);
        AI = std::make_unique<TAI>();
        AI->FromStream(in);
    }

    // The farmer's state as bytes, so two farmers can be compared whole without naming their
    // fields.
    std::vector<std::uint8_t> Section() const
    {
        TMemoryStream out;
        AI->ToStream(out);
        return out.TakeBytes();
    }

    // What Init spends: one building of each of five kinds, 15000 in all. The two processing
    // buildings are left out, as Init does not buy them.
    std::int32_t BuildingPrices() const { return 1000 + 2000 + 3000 + 4000 + 5000; }

    // A fresh fleet of one free vehicle of each kind, as the farmer buys them.
    void NewFleet()
    {
        // Dropping the old fleet also drops its busy vehicles, which Orders would otherwise report
        // again in the next case.
        VehicleListAI->Clear();
        for (const auto& kind : VehicleDataList) {
            tCommand command;
            command.itemName = kind->vehicleName;
            // A vehicle is made in VehicleList and then found by its ID to join the farmer's list,
            // so both lists know it.
            const std::int32_t id = VehicleList->AddNewVehicle(command, *kind, otAIBought);
            VehicleListAI->Add(VehicleList->GetItemByID(id));
        }
    }

    static std::vector<std::string> FleetNames()
    {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < VehicleListAI->Count(); ++i)
            names.push_back(VehicleListAI->GetVehicle(i)->vehicleProperties.vehicleName.Str());
        return names;
    }

    // The jobs the fleet's busy vehicles were given.
    static std::vector<tOrder> Orders()
    {
        // Reads the present state of the fleet and not a log: a vehicle counts for as long as it
        // is busy. An order that was refused leaves no trace here.
        std::vector<tOrder> orders;
        for (std::int32_t i = 0; i < VehicleListAI->Count(); ++i) {
            const tVehicleProperties& v = VehicleListAI->GetVehicle(i)->vehicleProperties;
            if (v.isBusy)
                orders.push_back({v.command, v.vehicleName.Str(), v.commandItemName.Str(), v.assignedToTerritoryID});
        }
        return orders;
    }

    // IDs of the fields that Reload hands to the farmer. They add up over calls of FarmerField, so
    // a second field does not push out the first.
    std::vector<std::int32_t> fields;
    // Building IDs for Reload. A test fills this itself, since PlaceAt does not enter a pen in the
    // farmer's list.
    std::vector<std::int32_t> pens;

private:
    // These three hold the game's own content while a test runs.
    std::vector<tRoadData> savedRoads;
    std::vector<std::unique_ptr<tVehicleData>> savedVehicles;
    tCommand savedCommand;
};

TEST(ComputerFarmerRecords, SizesAndOffsetsArePinned)
{
    // The numbers set here all differ, so two fields that changed places would be noticed.
    tAIProperties p;
    p.LastTime = 1.5;
    p.ActDistPosX = 2;
    p.ActDistPosY = 3;
    p.NewTerritoryEnabled = true;
    p.NewVehicleEnabled = true;
    p.IndexGarage = 11;
    p.IndexStorage = 12;
    p.IndexMill = 13;
    p.IndexVehicle = 14;
    TMemoryStream out;
    WriteRecord(out, p);
    const std::vector<std::uint8_t>& b = out.Bytes();
    // An assertion that stops the test, because the reads below would run past the end of a
    // shorter record. The last number starts at 64 and ends at 68, the length that the raw offsets
    // in the later tests count on.
    ASSERT_EQ(static_cast<std::int64_t>(b.size()), kAIPropertiesSize);
    const auto int32At = [&b](std::size_t at) {
        std::int32_t v = 0;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    };
    double lastTime = 0;
    std::memcpy(&lastTime, b.data(), 8);
    EXPECT_EQ(lastTime, 1.5);
    EXPECT_EQ(int32At(8), 2);
    EXPECT_EQ(int32At(12), 3);
    // Flags take one byte each: the two that were set are found at 16 and 19, an unset one at 17.
    // The numbers go on at 20.
    EXPECT_EQ(b[16], 1);
    EXPECT_EQ(b[17], 0);
    EXPECT_EQ(b[19], 1);
    EXPECT_EQ(int32At(20), 11);
    EXPECT_EQ(int32At(24), 12);
    EXPECT_EQ(int32At(60), 13);
    EXPECT_EQ(int32At(64), 14);

    // The record takes 13 bytes: two 4-byte coordinates, four slot flags and the enabled flag.
    // Both coordinates are below 256, so looking at their lowest byte is enough.
    tDistrictProperties d{194, 173, {false, true, false, true}, true};
    TMemoryStream districtOut;
    WriteRecord(districtOut, d);
    const std::vector<std::uint8_t>& db = districtOut.Bytes();
    ASSERT_EQ(static_cast<std::int64_t>(db.size()), kDistrictPropertiesSize);
    EXPECT_EQ(db[0], 194);
    EXPECT_EQ(db[4], 173);
    EXPECT_EQ((std::vector<std::uint8_t>(db.begin() + 8, db.end())), (std::vector<std::uint8_t>{0, 1, 0, 1, 1}));
}

TEST_F(ComputerFarmer, InitPaysItsFiveBuildingsAndLaysItsHome)
{
    AI->Init();
    // 200000 less 15000 leaves 185000.
    EXPECT_EQ(GameState.aiMoney, 200000 - BuildingPrices());
    EXPECT_EQ(BuildingList->Count(), 5);
    EXPECT_EQ(AI->Pens().size(), 1u);
    EXPECT_EQ(FleetNames(), (std::vector<std::string>{"[VEHICLE PLOUGH SMALL]", "[VEHICLE FERTILIZER SMALL]",
                                                      "[VEHICLE PLANTER GREEN SMALL]", "[VEHICLE SPRAYER MEDIUM]",
                                                      "[VEHICLE HARVESTER SMALL]"}));
    const tAIProperties& p = AI->properties;
    // A date so far back that the sixty-day wait between searches for land is long over.
    EXPECT_EQ(p.LastTime, EncodeDate(100, 1, 1));
    EXPECT_EQ((std::vector<std::int32_t>{p.IndexGarage, p.IndexSilo, p.IndexPen, p.IndexStorage, p.IndexStorageCold,
                                         p.IndexVehicle}),
              (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1}));
    ASSERT_NE(AI->District(0, 0), nullptr);
    EXPECT_TRUE(AI->District(0, 0)->properties.Enabled);
    // The home area spans columns 195 to 249 and rows 174 to 249. Both corners are checked, and
    // column 194 just outside it must stay unassigned.
    EXPECT_EQ(GroundAt(195, 174)->properties.assignedToAI, 1);
    EXPECT_EQ(GroundAt(249, 249)->properties.assignedToAI, 1);
    EXPECT_NE(GroundAt(194, 174)->properties.assignedToAI, 1);
    EXPECT_TRUE(IsRoadAt(219, 190)); // the district's road between its halves
    EXPECT_TRUE(IsRoadAt(230, 200)); // the home's tarmac
}

TEST_F(ComputerFarmer, FirstCheckTakesSlotZeroOfTheHomeDistrict)
{
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // gtest has already called SetUp, so the pair starts with TearDown. The last SetUp is
        // matched by gtest's own TearDown.
        TearDown();
        SetUp();
        // Seeded after the world is built and before Init, so the seed governs the draws of both
        // Init and Check.
        RandSeed(seed);
        AI->Init();
        AI->Check();
        ASSERT_EQ(AI->Territories().size(), 1u);
        const tTerritoryProperties& t = AI->Territories()[0]->properties;
        // Slot zero spans 24 by 12 cells from (195, 188). A random cut moves the west or the north
        // edge inwards, while the far edges stay put. With e = 5 the field starts at 200 and is 19
        // wide, so it still ends before the road at column 219.
        const std::int32_t e = t.territoryPos.X - 195;
        const std::int32_t r = t.territoryPos.Y - 188;
        EXPECT_TRUE(e == 0 || r == 0);
        EXPECT_TRUE(e >= 0 && e < 12 && r >= 0 && r < 6);
        EXPECT_EQ(t.territoryWidth, 24 - e);
        EXPECT_EQ(t.territoryHeight, 12 - r);
        EXPECT_EQ(t.territoryOwner(), otAIBought);
        EXPECT_TRUE(AI->District(0, 0)->properties.TerritoriesArray[0]);
        // Finding a field ends the search until a later check turns it on again.
        EXPECT_FALSE(AI->properties.NewTerritoryEnabled);
        // The new field's dry ground is watered in the same check.
        const std::int32_t watering = t.isWateredToday ? AI->Territories()[0]->GetWateringPrice() : 0;
        EXPECT_EQ(GameState.aiMoney, 200000 - BuildingPrices() - CalculateLandPrice(1, 80, 24 - e, 12 - r) - watering);
    }
}

TEST_F(ComputerFarmer, ASlotWhoseAreaIsTakenIsLost)
{
    AI->Init();
    // The player's field lies in slot zero whatever the cut is: at most the slot shrinks to start
    // at (206, 193), and (210, 195) is still inside.
    TerritoryList->AddNewTerritory({210, 195, -1}, 2, 2, 5, otOwnBought);
    AI->Check();
    EXPECT_TRUE(AI->Territories().empty());
    // The slot is marked as taken though no field came of it, so the next search goes on with slot
    // 1 and does not try this one again.
    EXPECT_TRUE(AI->District(0, 0)->properties.TerritoriesArray[0]);
    EXPECT_EQ(AI->District(0, 0)->GetFreeTerritoryIndex(), 1);
}

TEST_F(ComputerFarmer, MoneyIsHeldBetweenItsLimitsAtEveryCheck)
{
    // Land search is off, and the indexes below are high enough that nothing is bought. The limits
    // are then the only thing that moves the money.
    AI->properties.NewTerritoryEnabled = false;
    AI->properties.LastTime = GameState.gameDate;
    // Less than 20000 is raised to 20000, more than 300000 is cut to 300000, and a sum in between
    // is left alone.
    for (auto [before, after] : {std::pair{0, 20000}, {19999, 20000}, {150000, 150000}, {400000, 300000}}) {
        AI->properties.IndexStorage = AI->properties.IndexStorageCold = 3;
        AI->properties.IndexGarage = AI->properties.IndexVehicle = 5;
        GameState.aiMoney = before;
        AI->Check();
        EXPECT_EQ(GameState.aiMoney, after) << before;
    }
}

TEST_F(ComputerFarmer, LooksForANewFieldAfterSixtyDaysWithTheMoneyForIt)
{
    struct tCase {
        std::int32_t days, money;
        bool rolls;
    };
    // Both limits are exclusive: sixty days are too few and so is 212000. Just the third case gets
    // as far as the draw.
    for (const tCase& c : {tCase{60, 250000, false}, tCase{61, 212000, false}, tCase{61, 212001, true}}) {
        std::int32_t enabled = 0;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            RandSeed(seed);
            // A new farmer for each seed, so a field or a flag won by one seed is not counted for
            // the next.
            AI = std::make_unique<TAI>();
            tAIProperties& p = AI->properties;
            p.IndexStorage = p.IndexStorageCold = 3;
            p.IndexGarage = p.IndexVehicle = 5;
            p.IndexButchery = 1;
            p.NewTerritoryEnabled = false;
            p.LastTime = GameState.gameDate - c.days;
            GameState.aiMoney = c.money;
            AI->Check();
            // A roll that fails waits another sixty days; one that wins looks at once.
            if (p.NewTerritoryEnabled || !AI->Territories().empty())
                ++enabled;
            else
                EXPECT_EQ(p.LastTime, c.rolls ? GameState.gameDate : GameState.gameDate - c.days) << c.days;
        }
        // The draw is a matter of chance, so one win among eight seeds is enough; without a draw
        // there must be none.
        if (c.rolls)
            EXPECT_GT(enabled, 0);
        else
            EXPECT_EQ(enabled, 0) << c.days << " " << c.money;
    }
}

TEST_F(ComputerFarmer, ASecondWarehouseNeedsMoreThan210000)
{
    // Eleven fields in rows of five, 6 cells apart and 4 wide, so none overlap. They are the
    // farmer's by owner but not in its own list, as no Reload follows.
    for (std::int32_t i = 0; i < 11; ++i)
        TerritoryList->AddNewTerritory({150 + 6 * (i % 5), 150 + 6 * (i / 5), -1}, 4, 4, 5, otAIBought);
    // The limit is exclusive: 210000 leaves the index at 1, and one more raises it to 2.
    for (auto [money, index] : {std::pair{210000, 1}, {210001, 2}}) {
        SCOPED_TRACE(money);
        AI->properties.NewTerritoryEnabled = false;
        AI->properties.LastTime = GameState.gameDate;
        AI->properties.IndexStorage = 1;
        AI->properties.IndexStorageCold = 3;
        AI->properties.IndexGarage = AI->properties.IndexVehicle = 5;
        GameState.aiMoney = money;
        AI->Check();
        EXPECT_EQ(AI->properties.IndexStorage, index);
    }
    // One building after both passes shows that the first pass built nothing.
    EXPECT_EQ(BuildingList->Count(), 1);
    EXPECT_EQ(BuildingList->GetItem(0)->baseProperties.mapPos, (tMapCoordinate{230, 234, -1}));
}

TEST_F(ComputerFarmer, WatersAtTenNotAtTenAndAHalf)
{
    TTerritory* t = FarmerField(150, 150);
    // The limit is inclusive. Watering adds 25, so 10 becomes 35 and the price is paid; at 10.5
    // both water and money stay as they were.
    for (auto [water, watered] : {std::pair{10.0L, true}, {10.5L, false}}) {
        t->properties.SetAverageSoilRainValue(water);
        t->properties.isWateredToday = false;
        GameState.aiMoney = 100000;
        // A busy field gets its water all the same.
        AI->Territories()[0]->properties.isBusy = true;
        AI->CheckTerritories();
        EXPECT_EQ(t->properties.isWateredToday, watered) << static_cast<double>(water);
        EXPECT_EQ(t->properties.AverageSoilRainValue(), watered ? water + 25 : water);
        EXPECT_EQ(GameState.aiMoney, watered ? 100000 - t->GetWateringPrice() : 100000);
    }
}

TEST_F(ComputerFarmer, EachStateOrdersItsVehicle)
{
    TTerritory* t = FarmerField(150, 150);
    tTerritoryProperties& p = t->properties;
    p.isFirsPlowing = true;
    struct tCase {
        tTerritoryButtonState state;
        const char* vehicle;
        tFarmersCenterCommand command;
        const char* item;
    };
    // Sowing names no crop of its own choice here: the order takes the field's last plant.
    p.plantNameLast = "[PLANT CABBAGE]";
    // Bloom and ripening send the same sprayer with the same spray, so the command is what tells
    // the two apart.
    for (const tCase& c :
         {tCase{tbsFertilizer, "[VEHICLE FERTILIZER SMALL]", fccFertilize_stage2, "[FERTILIZER SYNTHETIC MEDIUM]"},
          tCase{tbsSowing, "[VEHICLE PLANTER GREEN SMALL]", fccSow_stage2, "[PLANT CABBAGE]"},
          tCase{tbsBloom, "[VEHICLE SPRAYER MEDIUM]", fccSpray1_stage2, "[SPRAY SYNTHETIC SMALL]"},
          tCase{tbsRipen, "[VEHICLE SPRAYER MEDIUM]", fccSpray2_stage2, "[SPRAY SYNTHETIC SMALL]"}}) {
        SCOPED_TRACE(c.vehicle);
        NewFleet();
        p.FTerritoryButtonState = c.state;
        // Zero makes the field due at once. The order of the previous case had put it off by a
        // day.
        p.lastAITime = 0;
        AI->CheckTerritories();
        const std::vector<tOrder> orders = Orders();
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].vehicle, c.vehicle);
        EXPECT_EQ(orders[0].command, c.command);
        EXPECT_EQ(orders[0].item, c.item);
        EXPECT_EQ(orders[0].territoryID, p.ID);
        EXPECT_EQ(p.lastAITime, GameState.gameDate + 1);
    }
    // A refused order (no free vehicle) leaves the field to be asked again next hour.
    VehicleListAI->Clear();
    p.lastAITime = 0;
    AI->CheckTerritories();
    EXPECT_EQ(p.lastAITime, 0);
}

TEST_F(ComputerFarmer, AHarvestWaitsSixtyToSeventyDays)
{
    TTerritory* t = FarmerField(150, 150);
    tTerritoryProperties& p = t->properties;
    p.isFirsPlowing = true;
    GameState.gameDate = EncodeDateTime(2015, 6, 1, 12, 0, 0, 0);
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        RandSeed(seed);
        NewFleet();
        p.FTerritoryButtonState = tbsHarvestable;
        // The field is put back to ripe for each seed, so an earlier order does not decide what
        // this one finds.
        p.isHarvestable = true;
        p.lastAITime = 0;
        AI->CheckTerritories();
        const std::vector<tOrder> orders = Orders();
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders.back().command, fccHarvestMechanical);
        EXPECT_EQ(orders.back().item, "");
        // Sixty days from 1 June is 31 July, and 9 August is day 69, so the wait runs from 60 to
        // 69 days.
        EXPECT_GE(p.lastAITime, EncodeDateTime(2015, 7, 31, 12, 0, 0, 0));
        EXPECT_LE(p.lastAITime, EncodeDateTime(2015, 8, 9, 12, 0, 0, 0));
    }
    // Until then the state step rests, and watering goes on.
    NewFleet();
    // Day 59, one short of the shortest wait, so the field rests whatever the last seed drew.
    GameState.gameDate = EncodeDateTime(2015, 7, 30, 12, 0, 0, 0);
    p.SetAverageSoilRainValue(5);
    AI->CheckTerritories();
    EXPECT_TRUE(Orders().empty());
    EXPECT_TRUE(p.isWateredToday);
}

TEST_F(ComputerFarmer, FertilizedWithin180DaysGoesStraightToSowing)
{
    TTerritory* t = FarmerField(150, 150);
    tTerritoryProperties& p = t->properties;
    p.isFirsPlowing = true;
    // Day 180 still counts. The field moves on to sowing without an order in this check, while at
    // 181 days it stays in its state and the fertilizer is sent.
    for (auto [days, sows] : {std::pair{180, true}, {181, false}}) {
        NewFleet();
        p.FTerritoryButtonState = tbsFertilizer;
        p.lastAITime = 0;
        p.fertilizedLast = GameState.gameDate - days;
        AI->CheckTerritories();
        EXPECT_EQ(p.TerritoryButtonState(), sows ? tbsSowing : tbsFertilizer) << days;
        EXPECT_EQ(Orders().size(), sows ? 0u : 1u) << days;
    }
}

TEST_F(ComputerFarmer, PloughsOnlyInTheLastCropsSowingMonth)
{
    TTerritory* t = FarmerField(150, 150);
    tTerritoryProperties& p = t->properties;
    p.isFirsPlowing = true;
    tPlantData& cabbage = AddPlant("CABBAGE", 10);
    p.plantNameLast = "[PLANT CABBAGE]";
    GameState.gameDate = EncodeDateTime(2015, 4, 10, 12, 0, 0, 0);
    // The game stands in April, so 4 fits and 5 does not. A month of 0 does not hold the plough
    // back either.
    for (auto [month, ploughs] : {std::pair{0, true}, {4, true}, {5, false}}) {
        NewFleet();
        cabbage.growPhase[2] = month;
        p.FTerritoryButtonState = tbsNone;
        p.lastAITime = 0;
        AI->CheckTerritories();
        EXPECT_EQ(Orders().size(), ploughs ? 1u : 0u) << month;
        // A ploughing order leaves the time; a wrong month waits a day.
        EXPECT_EQ(p.lastAITime, ploughs ? 0 : GameState.gameDate + 1) << month;
    }
}

TEST_F(ComputerFarmer, KeepsFiveTonnesOfFirstClassAndSellsTheRest)
{
    AddProduct("CABBAGE", 1, 1, 100);
    // Run after the product is added, since the market takes its items from the products.
    Market->GenerateMarketItemsFromProducts();
    for (tQuality q : {qFirstClass, qSecondClass})
        StorageListAI->AddProductToStorage("[PRODUCT CABBAGE]", 0, 4, q, false, -1, false);
    // A second lot of first class, kept apart from the first by its flag.
    StorageListAI->AddProductToStorage("[PRODUCT CABBAGE]", 0, 7, qFirstClass, true, -1, false);
    GameState.aiMoney = 0;
    AI->CheckStorage();
    ASSERT_EQ(StorageListAI->Count(), 2);
    long double firstClass = 0;
    for (std::int32_t i = 0; i < StorageListAI->Count(); ++i) {
        EXPECT_EQ(StorageListAI->GetItem(i)->properties.quality, qFirstClass);
        firstClass += StorageListAI->GetItem(i)->properties.quantity;
    }
    // The five tonnes hold for each lot and not for their sum: the lot of 4 stays whole and the
    // lot of 7 is cut to 5. The second class is sold out, which is why two lots are left.
    EXPECT_EQ(firstClass, 4 + 5);
    EXPECT_GT(GameState.aiMoney, 0);
}

TEST_F(ComputerFarmer, SellsAHerdOnlyWhenOldAndEmptiesItsPen)
{
    AddProduct("BULL", 3, 5, 1000);
    Market->GenerateMarketItemsFromProducts();
    const tAnimalData& bull = AddAnimal("BULL");
    TBuilding* pen = PlaceAt("PEN", 160, 160, otAIBought);
    const std::int32_t penID = pen->buildingProperties.ID;
    tAnimalProperties& herd = pen->buildingProperties.animalProperties;
    herd.animalName = bull.animalName;
    herd.FWeight = 1000;
    herd.FActualNumberOfAnimals = 6;
    // The state is printed through a cast to int, as a std::uint8_t would show as a character.
    for (std::uint8_t state : {0, 1, 2}) {
        SCOPED_TRACE(static_cast<int>(state));
        pen->buildingProperties.animalProperties.FEvolveState = state;
        // The stock carries the pen's ID, which ties the sale to the herd. It is added once and
        // stays through states 0 and 1, so state 2 sells the very lot that was held back before.
        if (StorageListAI->Count() == 0)
            StorageListAI->AddProductToStorage("[PRODUCT BULL]", 0, 6, qSecondClass, false, penID, false);
        AI->CheckStorage();
        EXPECT_EQ(StorageListAI->Count(), state == 2 ? 0 : 1);
    }
    EXPECT_EQ(herd.FActualNumberOfAnimals, 0);
    EXPECT_TRUE(herd.animalName.Empty()) << "the pen is empty";
    EXPECT_GT(GameState.aiMoney, 0);
}

TEST_F(ComputerFarmer, PensGetAnimalsAndFreeFodder)
{
    tAnimalData& cow = AddAnimal("COW");
    cow.animalSubType = sbAnimals_Large;
    cow.size = 1;
    AddAnimal("HEN").animalSubType = sbAnimals_Small;
    TBuilding* empty = PlaceAt("PEN", 160, 160, otAIBought);
    // Reads the pen anew at each call, so it serves both before and after the pen is cleared.
    const auto bought = [empty] { return empty->buildingProperties.animalProperties.animalName.Str(); };
    TBuilding* hungry = PlaceAt("PEN", 170, 160, otAIBought);
    TBuilding* fed = PlaceAt("PEN", 180, 160, otAIBought);
    for (TBuilding* b : {hungry, fed})
        b->buildingProperties.animalProperties.animalName = "[ANIMAL COW]";
    // The two buffers sit on either side of the limit: 3 is filled up to 14, and 4 is left as it
    // is.
    hungry->buildingProperties.animalProperties.foodAndWaterBuffer = 3;
    fed->buildingProperties.animalProperties.foodAndWaterBuffer = 4;
    pens = {empty->buildingProperties.ID, hungry->buildingProperties.ID, fed->buildingProperties.ID};
    Reload();
    // The hen is small, so it is no choice for a pen, and the cow is the one name left to draw.
    EXPECT_EQ(AI->AnimalNames(), std::vector<std::string>{"[ANIMAL COW]"});
    AI->CheckPens();
    EXPECT_EQ(bought(), "[ANIMAL COW]");
    EXPECT_EQ(hungry->buildingProperties.animalProperties.foodAndWaterBuffer, 14);
    EXPECT_EQ(fed->buildingProperties.animalProperties.foodAndWaterBuffer, 4);

    // Without large animals in the content an empty pen stays empty.
    AnimalDataList.clear();
    empty->ClearPen();
    empty->buildingProperties.animalProperties.animalName = FixedString();
    // Makes a farmer after the catalogue was emptied, so no animal name can be left over from the
    // first half.
    Reload();
    AI->CheckPens();
    EXPECT_EQ(bought(), "");
}

TEST_F(ComputerFarmer, AButcheryComesAfterAJuiceFactory)
{
    // The farmer's stock leads to a factory through the product it turns into: apples give juice,
    // whose factory type is JUICE, and pigs give sausage, whose type is BUTCHERY.
    AddProduct("JUICE").factoryType = "JUICE";
    AddProduct("APPLE").produces = {FixedString("[PRODUCT JUICE]")};
    AddProduct("SAUSAGE").factoryType = "BUTCHERY";
    AddProduct("PIG", 3, 5).produces = {FixedString("[PRODUCT SAUSAGE]")};
    AI->properties.IndexStorage = AI->properties.IndexStorageCold = 3;
    AI->properties.IndexGarage = AI->properties.IndexVehicle = 5;
    AI->properties.NewTerritoryEnabled = false;
    AI->properties.LastTime = GameState.gameDate;
    // First-class lots of up to five are kept when stock is sold, so these three would outlast a
    // sale.
    StorageListAI->AddProductToStorage("[PRODUCT APPLE]", 0, 3, qFirstClass, false, -1, false);
    GameState.aiMoney = 250000;
    AI->Check();
    EXPECT_EQ(AI->properties.IndexJuiceFactory, 1);
    EXPECT_EQ(AI->properties.IndexButchery, 0);
    StorageListAI->AddProductToStorage("[PRODUCT PIG]", 0, 3, qFirstClass, false, -1, false);
    // The juice factory was paid from the first sum, so the money is set again to keep it from
    // deciding the second check.
    GameState.aiMoney = 250000;
    AI->Check();
    EXPECT_EQ(AI->properties.IndexJuiceFactory, 1);
    EXPECT_EQ(AI->properties.IndexButchery, 1);
}

TEST_F(ComputerFarmer, NoFreeNeighbourNoField)
{
    AI->Init();
    TMemoryStream out;
    AI->ToStream(out);
    std::vector<std::uint8_t> bytes = out.TakeBytes();
    // Every slot of the home district taken.
    std::fill(bytes.begin() + 4 + 68 + 8 + 8, bytes.begin() + 4 + 68 + 8 + 12, std::uint8_t{1});
    TMemoryStream in(bytes);
    AI = std::make_unique<TAI>();
    AI->FromStream(in);
    // Its neighbours exist, none of them enabled: their area is taken.
    TerritoryList->AddNewTerritory({160, 190, -1}, 2, 2, 5, otOwnBought);
    TerritoryList->AddNewTerritory({220, 160, -1}, 2, 2, 5, otOwnBought);
    // After these two calls both neighbours have been made, and neither gave a field.
    EXPECT_EQ(AI->GetNewTerritory(), nullptr);
    EXPECT_EQ(AI->GetNewTerritory(), nullptr);
    ASSERT_NE(AI->District(1, 0), nullptr);
    ASSERT_NE(AI->District(0, 1), nullptr);
    EXPECT_FALSE(AI->District(1, 0)->properties.Enabled);
    EXPECT_FALSE(AI->District(0, 1)->properties.Enabled);
    // A third call does not reach further out: a neighbour that is not enabled is no stepping
    // stone to the district behind it.
    EXPECT_EQ(AI->GetNewTerritory(), nullptr);
    EXPECT_EQ(AI->District(2, 0), nullptr);
}

// The farmer rates the crops for itself: the advice the player bought stays in the catalogue.
TEST_F(ComputerFarmer, ItsLandSearchLeavesTheCataloguesAdvice)
{
    AI->Init();
    for (const char* name : {"CABBAGE", "WHEAT"}) {
        tPlantData& plant = AddPlant(name, 1);
        plant.plantBaseType = 2;
        // Values that a rating would hardly produce by itself, so an overwritten one shows in the
        // bytes.
        plant.properties.preferredType = aLess;
        plant.properties.prefferedGainPercent = 12.5L;
        plant.properties.prefferedQuality = 30;
        plant.properties.warningForValue[3] = 1;
    }
    const auto advice = [] {
        TMemoryStream out;
        for (const auto& plant : PlantDataList)
            plant->properties.WriteToStream(out);
        return out.TakeBytes();
    };
    const std::vector<std::uint8_t> bought = advice();
    for (int hour = 0; hour < 24; ++hour) {
        // Set again each hour, because a search that finds a field turns itself off.
        AI->properties.NewTerritoryEnabled = true;
        AI->Check();
    }
    // Without this the comparison below would also pass if no search had run.
    EXPECT_FALSE(AI->Territories().empty()) << "the search took a field";
    EXPECT_EQ(advice(), bought);
}

TEST_F(ComputerFarmer, SectionRoundTripsByteForByte)
{
    AI->Init();
    AI->Check();
    GameState.aiMoney = 250000;
    const std::vector<std::uint8_t> first = Section();
    TMemoryStream in(first);
    AI = std::make_unique<TAI>();
    // The section names fields and pens by ID, so their own lists must still be filled when it is
    // read.
    AI->FromStream(in);
    // The reader has to use up the whole section; bytes left over would mean that it and the
    // writer disagree.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(Section(), first);
    EXPECT_EQ(AI->Territories().size(), 1u);
    EXPECT_EQ(AI->Pens().size(), 1u);
}

TEST_F(ComputerFarmer, TheSaveReadsItsSectionIntoANewFarmer)
{
    AI->Init();
    AI->Check();
    const std::vector<std::uint8_t> saved = Section();
    // Kept for comparing addresses and never followed, since the load replaces the farmer it
    // points to.
    const TAI* before = AI.get();
    ASSERT_TRUE(LoadSaveSection(ssFarmer, saved)) << LastLoadGameError();
    EXPECT_NE(AI.get(), before);
    EXPECT_EQ(Section(), saved);
    // A damaged one leaves the farmer as it was.
    std::vector<std::uint8_t> bad = saved;
    // The first byte belongs to the length of the properties, which now says 69 where 68 is
    // expected.
    bad[0] = 69;
    EXPECT_FALSE(LoadSaveSection(ssFarmer, bad));
    ASSERT_NE(AI, nullptr);
    EXPECT_EQ(Section(), saved);
}

TEST_F(ComputerFarmer, ASavedCurrentDistrictThatIsAbsentLooksForANewOne)
{
    AI->Init();
    std::vector<std::uint8_t> bytes = Section();
    // The current district [0, 0] saved as absent, its neighbour [1, 0] as the only one.
    const std::size_t home = 4 + 68;
    // A district that is present takes 21 bytes: marker, length and 13 of data. An absent one
    // takes its 4-byte marker alone, so the bytes behind it move when one is exchanged for the
    // other.
    std::vector<std::uint8_t> district(bytes.begin() + home, bytes.begin() + home + 4 + 4 + 13);
    bytes.erase(bytes.begin() + home, bytes.begin() + home + 21);
    bytes.insert(bytes.begin() + home, {0, 0, 0, 0});
    // Districts are stored column by column, four rows each. Column 0 is now absent throughout and
    // takes 16 bytes, so [1, 0] starts right behind it.
    const std::size_t next = home + 4 * 4;
    bytes.erase(bytes.begin() + next, bytes.begin() + next + 4);
    std::int32_t posX = 194;
    std::memcpy(district.data() + 8, &posX, 4);
    bytes.insert(bytes.begin() + next, district.begin(), district.end());
    TMemoryStream in(bytes);
    AI = std::make_unique<TAI>();
    AI->FromStream(in);
    EXPECT_EQ(AI->District(0, 0), nullptr);
    AI->GetNewTerritory();
    // The current position has moved from the absent district to one that exists.
    EXPECT_NE(AI->District(AI->properties.ActDistPosX, AI->properties.ActDistPosY), nullptr);
}

TEST_F(ComputerFarmer, HostileSectionsFailTheLoad)
{
    AI->Init();
    AI->Check();
    const std::vector<std::uint8_t> good = Section();
    // Overwrites four bytes in place, so the section keeps its length and just the one value is
    // wrong.
    const auto put = [](std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
        std::memcpy(b.data() + at, &v, 4);
    };
    const std::size_t home = 4 + 68;
    // Init gave one pen and Check one field, so the section ends with four integers: field count,
    // field ID, pen count, pen ID. The field count is therefore 16 bytes from the end and the pen
    // count 8.
    const std::size_t territories = good.size() - 4 - 4 - 4 - 4;
    struct tCase {
        const char* what;
        std::size_t at;
        std::int32_t value;
    };
    // Column and row sit at 8 and 12 in the properties, behind the 4-byte length. The largest
    // field count must fail as a stream error like the others, though far fewer bytes follow it.
    for (const tCase& c :
         {tCase{"properties of 69 bytes", 0, 69}, tCase{"properties of 67 bytes", 0, 67},
          tCase{"district column 4", 4 + 8, 4}, tCase{"district row -1", 4 + 12, -1},
          tCase{"district marker 2", home, 2}, tCase{"district of 14 bytes", home + 4, 14},
          tCase{"field count 2^31 - 1", territories, 0x7fffffff}, tCase{"negative pen count", good.size() - 8, -1}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bad = good;
        put(bad, c.at, c.value);
        TMemoryStream in(bad);
        // A farmer of its own, so a load that breaks off halfway does not touch the global one.
        TAI loaded;
        EXPECT_THROW(loaded.FromStream(in), EStreamError);
    }
    // The cuts fall inside the first length, inside the home district and inside the last pen ID.
    for (std::size_t cut : {std::size_t{3}, home + 10, good.size() - 1}) {
        TMemoryStream in(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
        TAI loaded;
        EXPECT_THROW(loaded.FromStream(in), EStreamError) << cut;
    }
}

} // namespace
} // namespace quorvane::fixtures

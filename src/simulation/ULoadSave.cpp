#include "simulation/ULoadSave.h"

#include "core/DefinitionRecords.h"
#include "core/GfxSprite.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameVariables.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/FileLock.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/LargeBuffer.h"
#include "core/rtl/ThreadPriority.h"
#include "core/rtl/UsableCpus.h"
#include "core/rtl/ZlibUtils.h"
#include "simulation/GameView.h"
#include "simulation/GameClock.h"
#include "simulation/UAI.h"
#include "simulation/WarningPopup.h"
#include "simulation/RecordChecks.h"
#include "simulation/UAstar.h"
#include "simulation/UBuildings.h"
#include "simulation/UClimate.h"
#include "simulation/UContracts.h"
#include "simulation/UGround.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMap.h"
#include "simulation/UMapElementClass.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/URoad.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <future>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace quorvane {

namespace {

constexpr int kZlibDefaultLevel = -1;
// A compressed body never comes near its inflated cap; a file beyond it is not read at all.
constexpr std::int64_t kMaxSaveFileSize = kSaveHeaderSize + static_cast<std::int64_t>(kMaxSaveBody);

std::string LoadGameError;

// Memory of whole bodies kept between saves and loads: fresh memory that size costs more to
// touch than the body costs to write. One holds a body written (a save, a load's snapshot), the
// other a body inflated. The first's size is the room in it known to hold zeros.
std::vector<std::uint8_t> SpareBody;
std::vector<std::uint8_t> SpareInflated;

template <class T>
T& Required(const std::unique_ptr<T>& list, const char* what)
{
    if (!list)
        throw EStreamError(fmt::format("there is no {} to read into", what));
    return *list;
}

// The computer farmer of a free-play game or the tutorial is saved as a new one; a load makes it
// anew from its section.
void WriteFarmer(TMemoryStream& s)
{
    if (AI)
        AI->ToStream(s);
    else
        TAI().ToStream(s);
}

void ReadFarmer(TMemoryStream& s)
{
    auto farmer = std::make_unique<TAI>();
    farmer->FromStream(s);
    AI = std::move(farmer);
}

void WriteUnlockedFlags(TMemoryStream& s)
{
    SaveRoadUnlockedFlags(s);
    SaveFertilizerUnlockedFlags(s);
    SaveSprayUnlockedFlags(s);
    SaveAnimalUnlockedFlags(s);
    SaveBuildingUnlockedFlags(s);
    SaveVehicleUnlockedFlags(s);
    SaveFarmWorkerUnlockedFlags(s);
}

void ReadUnlockedFlags(TMemoryStream& s)
{
    LoadRoadUnlockedFlags(s);
    LoadFertilizerUnlockedFlags(s);
    LoadSprayUnlockedFlags(s);
    LoadAnimalUnlockedFlags(s);
    LoadBuildingUnlockedFlags(s);
    LoadVehicleUnlockedFlags(s);
    LoadFarmWorkerUnlockedFlags(s);
}

void WriteGameStateSection(TMemoryStream& s)
{
    tGameState saved = GameState;
    saved.clockRunning = false;
    WriteGameState(s, saved);
}

// The game state is checked whole, its country against the climate list included, before any
// later reader looks at it.
void ReadGameStateSection(TMemoryStream& s)
{
    tGameState read = ReadGameState(s);
    if (!IsValidGameState(read))
        throw EStreamError("the game state is damaged");
    if (FindClimateIndexByName(read.countryID) < 0)
        throw EStreamError(fmt::format("the country {} is not in the content", read.countryID.Str()));
    // The tutorial is played only in the first colour at the easiest difficulty, never free.
    if (read.tutorial && (read.freePlay || read.difficulty != 0 || read.playerColour != 0))
        throw EStreamError("the game state marks a tutorial that is not one");
    read.clockRunning = false;
    GameState = read;
}

struct tSectionEntry {
    const char* name;
    void (*write)(TMemoryStream&);
    void (*read)(TMemoryStream&);
};

// Each wild plant read draws a plant ID it then overwrites with its saved one. The field plants'
// counter, saved above every ID the game gave out, is put back so a loaded game numbers its next
// plant as the saved game would.
void ReadWildPlantsSection(TMemoryStream& s)
{
    const std::int32_t nextPlantID = Required(PlantList, "plant list").ID;
    Required(WildPlantList, "wild plant list").FromStream(s);
    PlantList->ID = nextPlantID;
}

// Once the buildings are read, each cell names the field and the building it belongs to, if any.
void ReadBuildingsSection(TMemoryStream& s)
{
    Required(BuildingList, "building list").FromStream(s);
    if (!GroundList)
        return;
    for (const TMapElementClass* item : GroundList->Items()) {
        const tGroundProperties& cell = static_cast<const TGround*>(item)->properties;
        if (cell.assignedToTerritory != -1 && !(TerritoryList && TerritoryList->GetItemByID(cell.assignedToTerritory)))
            throw EStreamError(
                fmt::format("a cell belongs to the field {}, which is not in the game", cell.assignedToTerritory));
        if (cell.assignedToBuilding != -1 && !BuildingList->GetItemByID(cell.assignedToBuilding))
            throw EStreamError(
                fmt::format("a cell belongs to the building {}, which is not in the game", cell.assignedToBuilding));
    }
}

// A lot of animals names the pen they live in.
void ReadStorageSection(const std::unique_ptr<TStorageList>& list, TMemoryStream& s)
{
    Required(list, "storage").FromStream(s);
    for (std::int32_t i = 0; i < list->Count(); ++i)
        if (const std::int32_t pen = list->GetItem(i)->properties.assignedToBuilding;
            pen != -1 && !(BuildingList && BuildingList->GetItemByID(pen)))
            throw EStreamError(fmt::format("a lot belongs to the pen {}, which is not in the game", pen));
}

// The map IDs the file's objects were saved with: the cells, plants, buildings with their herds,
// vehicles with their propellers and way points. What a load makes anew (a pen's fence, the
// marker at a trip's end) draws a fresh ID and is not among them.
std::vector<std::int32_t> SavedMapObjectIDs()
{
    std::vector<std::int32_t> ids;
    const auto add = [&ids](const TMapElementClass* object) { ids.push_back(object->baseProperties.id); };
    if (GroundList)
        std::ranges::for_each(GroundList->Items(), add);
    for (TPlantList* plants : {PlantList.get(), WildPlantList.get()})
        if (plants)
            std::ranges::for_each(plants->Items(), add);
    if (BuildingList)
        for (const TMapElementClass* item : BuildingList->Items()) {
            add(item);
            std::ranges::for_each(static_cast<const TBuilding*>(item)->animalList, add);
        }
    for (TVehicleList* vehicles : {VehicleList.get(), VehicleListAI.get()})
        if (vehicles)
            for (const TMapElementClass* item : vehicles->Items()) {
                const auto* vehicle = static_cast<const TVehicle*>(item);
                add(vehicle);
                if (vehicle->propellerImage)
                    add(vehicle->propellerImage);
                if (const TWayPointList* trip = vehicle->wayPoints())
                    for (std::int32_t i = 0; i < trip->Count(); ++i)
                        add(trip->Items(i));
            }
    return ids;
}

void ReadMapObjectCounter(TMemoryStream& s)
{
    const std::int32_t counter = s.ReadInt32();
    RequireCounterAbove(counter, SavedMapObjectIDs(), "map object counter");
    MapElementIDCounter = counter;
}

// The body in file order; the entry for section s is kSections[s - 1].
const auto kSections = std::to_array<tSectionEntry>({
    {"game state", WriteGameStateSection, ReadGameStateSection},
    {"game data", [](TMemoryStream& s) { Required(MissionData, "game data").ToStream(s); },
     [](TMemoryStream& s) { Required(MissionData, "game data").FromStream(s); }},
    {"ground cells", [](TMemoryStream& s) { Required(GroundList, "ground list").ToStream(s); },
     [](TMemoryStream& s) { Required(GroundList, "ground list").FromStream(s); }},
    {"field plants", [](TMemoryStream& s) { Required(PlantList, "plant list").ToStream(s); },
     [](TMemoryStream& s) { Required(PlantList, "plant list").FromStream(s); }},
    {"wild plants", [](TMemoryStream& s) { Required(WildPlantList, "wild plant list").ToStream(s); },
     ReadWildPlantsSection},
    {"territories", [](TMemoryStream& s) { Required(TerritoryList, "territory list").ToStream(s); },
     [](TMemoryStream& s) { Required(TerritoryList, "territory list").FromStream(s); }},
    {"buildings", [](TMemoryStream& s) { Required(BuildingList, "building list").ToStream(s); }, ReadBuildingsSection},
    {"storage", [](TMemoryStream& s) { Required(StorageList, "storage").ToStream(s); },
     [](TMemoryStream& s) { ReadStorageSection(StorageList, s); }},
    {"computer farmer's storage", [](TMemoryStream& s) { Required(StorageListAI, "storage").ToStream(s); },
     [](TMemoryStream& s) { ReadStorageSection(StorageListAI, s); }},
    {"market", [](TMemoryStream& s) { Required(Market, "market").ToStream(s); },
     [](TMemoryStream& s) { Required(Market, "market").FromStream(s); }},
    {"plant catalogue", [](TMemoryStream& s) { Required(PlantList, "plant list").SavePlantDataToStream(s); },
     [](TMemoryStream& s) { Required(PlantList, "plant list").LoadPlantDataToStream(s); }},
    {"vehicles", [](TMemoryStream& s) { Required(VehicleList, "vehicle list").ToStream(s); },
     [](TMemoryStream& s) { Required(VehicleList, "vehicle list").FromStream(s); }},
    {"computer farmer's vehicles", [](TMemoryStream& s) { Required(VehicleListAI, "vehicle list").ToStream(s); },
     [](TMemoryStream& s) { Required(VehicleListAI, "vehicle list").FromStream(s); }},
    {"contracts", [](TMemoryStream& s) { Required(Contracts, "contracts").ToStream(s); },
     [](TMemoryStream& s) { Required(Contracts, "contracts").FromStream(s); }},
    {"statistics", [](TMemoryStream& s) { Required(Statistics, "statistics").ToStream(s); },
     [](TMemoryStream& s) { Required(Statistics, "statistics").FromStream(s); }},
    {"computer farmer", WriteFarmer, ReadFarmer},
    {"unlocked flags", WriteUnlockedFlags, ReadUnlockedFlags},
    {"map object counter", [](TMemoryStream& s) { s.WriteInt32(MapElementIDCounter); }, ReadMapObjectCounter},
    {"message log", [](TMemoryStream& s) { SaveLogMessages(s); }, [](TMemoryStream& s) { LoadLogMessages(s); }},
});
static_assert(std::tuple_size_v<decltype(kSections)> == kSaveSectionCount, "one entry for every section");

// Reads sections first..last of the stream into the running game; the reason of a failure names
// the section and where in the body it went wrong.
bool ReadSections(TMemoryStream& body, int first, int last, std::string& reason)
{
    for (int section = first; section <= last; ++section) {
        const std::int64_t start = body.Position();
        try {
            kSections[static_cast<std::size_t>(section - 1)].read(body);
        } catch (const EStreamError& e) {
            reason = fmt::format("section {} ({}) from body offset {}, at {}: {}", section, SaveSectionName(section),
                                 start, body.Position(), e.what());
            return false;
        } catch (const std::bad_alloc&) {
            reason = fmt::format("section {} ({}) from body offset {}: out of memory", section,
                                 SaveSectionName(section), start);
            return false;
        }
    }
    return true;
}

// The pens are numbered in their names ("Pen 3"); the next pen takes the number after the largest.
void RebuildPenID()
{
    if (!BuildingList)
        return;
    std::int32_t largest = 0;
    for (std::int32_t i = 0; i < BuildingList->Count(); ++i) {
        if (BuildingList->GetItem(i)->buildingProperties.buildingType != sbBuildings_AnimalRelated)
            continue;
        const std::string name = BuildingList->GetItem(i)->buildingProperties.animalProperties.penName.Str();
        const std::size_t digits = name.find_last_not_of("0123456789") + 1;
        if (digits < name.size() && name.size() - digits < 9)
            largest = std::max(largest, std::stoi(name.substr(digits)));
    }
    BuildingList->PenID = largest + 1;
}

// A map object's place among the objects, by the map ID it took when it was made; other sprites
// after them all.
std::int64_t MadeAt(const TSprite& sprite)
{
    const auto* object = dynamic_cast<const TMapElementClass*>(&sprite);
    return object ? object->baseProperties.id : std::numeric_limits<std::int64_t>::max();
}

// The objects move in the order they were made, and their draws of chance follow it; a load
// makes them section by section. The replaced game's objects are freed at once, not at the next
// frame, which a tick may come before (the ground cells, which do not move, go with their engine
// on a worker).
void OrderObjectsAsMade()
{
    TSpriteEngine* objects = MissionData ? MissionData->SpriteEngineOfLevel[1].get() : nullptr;
    if (!objects)
        return;
    objects->Dead();
    objects->SortChildren(MadeAt);
}

// What the file does not hold, made again as the running game would have it.
void RebuildAfterLoad()
{
    OrderObjectsAsMade();
    RebuildPenID();
    ForgetWarningsAndPopups();
    // The monthly autosave is written at the midnight tick, before that day's work runs.
    const TDateTime firstDay = EncodeDate(2014, 3, 1);
    NewDayMinTempPending = false;
    NewDayUpdatePending = HourOf(GameState.gameDate) < 12 && std::floor(GameState.gameDate) > firstDay;
    if (TerritoryList)
        TerritoryList->doGUIRefresh = true;
    GameView().RefreshHUD();
    GameView().TutorialAfterLoad(GameState.tutorial);
    SetCameraPosition(static_cast<float>(MapScrollX), static_cast<float>(MapScrollY));
    if (MissionData)
        MissionData->forceRefresh = true;
}

// The part of a game whose objects live in the map's engines: the lists of the cells, the plants,
// the buildings (with their herds and fences) and both fleets (with their trips), the engines
// themselves, and the grids and the city market that point into them.
struct tMapPart {
    std::unique_ptr<TGroundList> ground;
    std::unique_ptr<TPlantList> plants;
    std::unique_ptr<TPlantList> wildPlants;
    std::unique_ptr<TBuildingList> buildings;
    std::unique_ptr<TVehicleList> vehicles;
    std::unique_ptr<TVehicleList> vehiclesAI;
    std::array<std::unique_ptr<TSpriteEngine>, 2> engines;
    std::vector<std::vector<TGround*>> groundMap;
    std::vector<std::uint8_t> passableMap;
    std::vector<std::vector<TPlant*>> plantGrid;
    std::vector<std::vector<TPlant*>> wildPlantGrid;
    TBuilding* cityMarket = nullptr;
};

// Trades the part with the running game's.
void Exchange(tMapPart& part) noexcept
{
    using std::swap;
    swap(part.ground, GroundList);
    swap(part.plants, PlantList);
    swap(part.wildPlants, WildPlantList);
    swap(part.buildings, BuildingList);
    swap(part.vehicles, VehicleList);
    swap(part.vehiclesAI, VehicleListAI);
    if (MissionData)
        swap(part.engines, MissionData->SpriteEngineOfLevel);
    swap(part.groundMap, GroundMap);
    swap(part.passableMap, PassableMap);
    swap(part.plantGrid, PlantGrid);
    swap(part.wildPlantGrid, WildPlantGrid);
    swap(part.cityMarket, CityMarketBuilding);
}

// An empty engine set up as the running one is: its images, canvas, view and zoom.
std::unique_ptr<TSpriteEngine> EngineLike(const TSpriteEngine& running)
{
    auto engine = std::make_unique<TSpriteEngine>(nullptr);
    engine->SetTag(running.Tag());
    engine->SetImages(running.Images());
    engine->SetCanvas(running.Canvas());
    engine->SetVisibleWidth(running.VisibleWidth());
    engine->SetVisibleHeight(running.VisibleHeight());
    engine->SetWorldX(running.WorldX());
    engine->SetWorldY(running.WorldY());
    engine->SetZoom(running.Zoom());
    engine->SetSizeZoom(running.SizeZoom());
    return engine;
}

// Empty lists and engines where the running game has them, for a load to read into; the lists'
// flags that no save holds are the running game's.
tMapPart EmptyPartLikeRunning()
{
    tMapPart part;
    if (GroundList)
        part.ground = std::make_unique<TGroundList>();
    if (PlantList)
        part.plants = std::make_unique<TPlantList>(true);
    if (WildPlantList)
        part.wildPlants = std::make_unique<TPlantList>(true);
    if (BuildingList) {
        part.buildings = std::make_unique<TBuildingList>();
        part.buildings->doGUIRefresh = BuildingList->doGUIRefresh;
    }
    for (auto [running, empty] :
         {std::pair{VehicleList.get(), &part.vehicles}, {VehicleListAI.get(), &part.vehiclesAI}})
        if (running) {
            *empty = std::make_unique<TVehicleList>();
            (*empty)->doGUIRefresh = running->doGUIRefresh;
        }
    if (MissionData)
        for (std::size_t level = 0; level < part.engines.size(); ++level)
            if (const TSpriteEngine* running = MissionData->SpriteEngineOfLevel[level].get())
                part.engines[level] = EngineLike(*running);
    return part;
}

// Frees the part as the world frees its map: the lists let their objects go, the vehicles
// first so that their trips and rotors are still there to free, and the engines free the rest.
// The plant definitions' advice is left as it is.
void Free(tMapPart& part)
{
    part.ground.reset();
    for (TVehicleList* list : {part.vehicles.get(), part.vehiclesAI.get()})
        if (list)
            list->Clear();
    for (TPlantList* list : {part.plants.get(), part.wildPlants.get()})
        if (list)
            list->ForgetPlants();
    for (const auto& engine : part.engines)
        if (engine)
            engine->Dead();
    part.engines[1].reset();
    part.engines[0].reset();
    part = tMapPart{};
}

// The replaced game's ground engine being freed on its worker. Its cells are off the map and its
// trips' way points go with it, so the engine, which no longer follows the device, holds all the
// worker touches.
std::future<void> FreeingGround;

void FreeOnWorker(std::unique_ptr<TSpriteEngine> ground)
{
    if (FreeingGround.valid())
        FreeingGround.get();
    ground->LeaveDeviceEvents();
    auto release = [engine = std::move(ground)]() mutable {
        if (engine) {
            engine->Dead();
            engine.reset();
        }
    };
    try {
        FreeingGround = std::async(std::launch::async, std::move(release));
    } catch (const std::system_error&) {
        // No thread to be had: the loaded game is already in place, so the old ground goes here
        // (with the thread's state, or now).
        release();
    }
}

// The sections a load reads over the running game's own lists, small beside the map part.
constexpr std::array<int, 10> kReadOverSections{ssMissionData, ssTerritories,  ssStorage,   ssStorageAI,
                                                ssMarket,      ssPlantData,    ssContracts, ssStatistics,
                                                ssFarmer,      ssUnlockedFlags};

// The running game kept while a load reads a file: its map part goes aside whole and the load
// reads into empty lists and engines, while the sections read over the other lists are written
// to memory. A failed load frees what it made and puts the game back; after a load that read,
// the part aside is the replaced game's, to be freed.
class TRunningGameAside {
public:
    TRunningGameAside()
        : saveFileVersion_(SaveFileVersion), mapObjectCounter_(MapElementIDCounter),
          minTempPending_(NewDayMinTempPending), updatePending_(NewDayUpdatePending),
          hadMap_(MissionData && MissionData->MapSizeX > 0 && MissionData->MapSizeY > 0)
    {
        TMemoryStream state;
        WriteGameState(state, GameState);
        gameState_ = state.TakeBytes();
        TMemoryStream sections;
        for (std::size_t i = 0; i < kReadOverSections.size(); ++i) {
            start_[i] = sections.Position();
            kSections[static_cast<std::size_t>(kReadOverSections[i] - 1)].write(sections);
        }
        start_[kReadOverSections.size()] = sections.Position();
        sections_ = sections.TakeBytes();
        part_ = EmptyPartLikeRunning();
        Exchange(part_);
    }
    ~TRunningGameAside() { Free(part_); }
    TRunningGameAside(const TRunningGameAside&) = delete;
    TRunningGameAside& operator=(const TRunningGameAside&) = delete;

    // Puts the running game back: its map part as it was, the game state, the sections read over,
    // SaveFileVersion and the clock's flags.
    void PutBack()
    {
        TMemoryStream state(gameState_);
        GameState = ReadGameState(state);
        // The sections are in the layout this build writes, whatever the last load's version was.
        SaveFileVersion = kSaveGameVersion;
        // The game data first, over the load's part: the map size it sets makes the grids anew,
        // and the running game's come back in their place.
        if (hadMap_)
            ReadBack(0);
        else if (MissionData)
            MissionData->Clear();
        Exchange(part_);
        Free(part_);
        for (std::size_t i = 1; i < kReadOverSections.size(); ++i)
            ReadBack(i);
        // The effects the game data's read marked dead go at once, as the objects' moves come
        // before the next frame's pass.
        if (MissionData)
            for (const auto& engine : MissionData->SpriteEngineOfLevel)
                if (engine)
                    engine->Dead();
        MapElementIDCounter = mapObjectCounter_;
        TMemoryStream again(gameState_);
        GameState = ReadGameState(again);
        SaveFileVersion = saveFileVersion_;
        NewDayMinTempPending = minTempPending_;
        NewDayUpdatePending = updatePending_;
    }
    // Frees the replaced game's map part, once a load has read: its ground on a worker.
    void FreeReplaced()
    {
        if (part_.ground)
            part_.ground->LetCellsGo();
        std::unique_ptr<TSpriteEngine> ground = std::move(part_.engines[0]);
        Free(part_);
        if (ground)
            FreeOnWorker(std::move(ground));
    }

private:
    void ReadBack(std::size_t i)
    {
        const auto first = static_cast<std::size_t>(start_[i]);
        const auto end = static_cast<std::size_t>(start_[i + 1]);
        TMemoryStream stream(std::vector<std::uint8_t>(sections_.begin() + static_cast<std::ptrdiff_t>(first),
                                                       sections_.begin() + static_cast<std::ptrdiff_t>(end)));
        std::string reason;
        if (!ReadSections(stream, kReadOverSections[i], kReadOverSections[i], reason) || stream.Remaining() != 0)
            throw std::logic_error("the running game cannot be put back after a failed load: " + reason);
    }

    tMapPart part_;
    std::vector<std::uint8_t> sections_;
    std::array<std::int64_t, kReadOverSections.size() + 1> start_{};
    std::vector<std::uint8_t> gameState_;
    std::int32_t saveFileVersion_ = 0;
    std::int32_t mapObjectCounter_ = 0;
    bool minTempPending_ = false;
    bool updatePending_ = false;
    bool hadMap_ = false;
};

// Reads a whole body into the running game, which it replaces only when every section read.
bool ReadBody(std::vector<std::uint8_t> bytes, std::int32_t version, std::string& reason)
{
    const bool clockRunning = GameState.clockRunning;
    TRunningGameAside aside;
    SaveFileVersion = version;
    TMemoryStream body(std::move(bytes));
    const std::size_t logBefore = LogMessages.size();
    bool ok = ReadSections(body, 1, kSaveSectionCount, reason);
    if (ok && body.Remaining() != 0) {
        reason = fmt::format("{} bytes are left over after the last section", body.Remaining());
        ok = false;
    }
    SpareInflated = body.TakeBytes();
    if (!ok) {
        KeepLogMessages(logBefore);
        aside.PutBack();
        return false;
    }
    aside.FreeReplaced();
    RebuildAfterLoad();
    GameState.clockRunning = clockRunning;
    return true;
}

// Clears a stale temporary file of an earlier save that was killed while writing. A writer
// holds its temporary's lock while it writes, so another process's save in flight is spared.
void RemoveStaleTemporaries(const std::string& path)
{
    const std::string folder = ExtractFilePath(path);
    const std::string name = ExtractFileName(path);
    std::vector<std::string> stale;
    ListFiles(folder.empty() ? "./" : folder, name + ".tmp-??????", stale);
    for (const std::string& file : stale)
        RemoveUnlessLocked(folder + file);
}

// The size of the last body written, the least room the next one needs.
std::int64_t LastBodySize = 0;

// Room for a body of the running game, at the least, and as asked for when it is new.
std::size_t BodyRoomNeeded()
{
    const std::int64_t cells = GroundList ? GroundList->Count() : 0;
    return static_cast<std::size_t>(std::max(LastBodySize, cells * kGroundCellSize) + (std::int64_t{1} << 20));
}

std::size_t BodyRoomAsked()
{
    return BodyRoomNeeded() * 9 / 8 + (std::size_t{1} << 22);
}

} // namespace

const char* SaveSectionName(int section)
{
    if (section < 1 || section > kSaveSectionCount)
        return "";
    return kSections[static_cast<std::size_t>(section - 1)].name;
}

std::span<const std::uint8_t> tSaveBody::Section(int section) const
{
    const auto first = static_cast<std::size_t>(start.at(static_cast<std::size_t>(section - 1)));
    const auto end = static_cast<std::size_t>(start.at(static_cast<std::size_t>(section)));
    return std::span<const std::uint8_t>(bytes).subspan(first, end - first);
}

tSaveBody WriteSaveBody(std::vector<std::uint8_t> reuse)
{
    // Zeros enough for the whole body, laid down by the autosave's worker, spare the game thread
    // the stream's own zeroing as it grows.
    const bool zeroed = reuse.size() >= BodyRoomNeeded();
    if (!zeroed)
        reuse.clear();
    // Room for the whole body at once: a list's reserve for itself alone would move the sections
    // before it again. Memory of an earlier body with room enough is kept as it is: fresh memory
    // costs more to touch than the whole body costs to write.
    if (reuse.capacity() < BodyRoomNeeded())
        ReserveLargeBuffer(reuse, BodyRoomAsked());
    TMemoryStream stream = zeroed ? TMemoryStream::OverZeros(std::move(reuse)) : TMemoryStream(std::move(reuse));
    tSaveBody body;
    for (int section = 1; section <= kSaveSectionCount; ++section) {
        body.start[static_cast<std::size_t>(section - 1)] = stream.Position();
        kSections[static_cast<std::size_t>(section - 1)].write(stream);
    }
    body.start[kSaveSectionCount] = stream.Position();
    LastBodySize = stream.Position();
    body.bytes = stream.TakeBytes();
    return body;
}

TRunningGameSnapshot::TRunningGameSnapshot()
    : body_(WriteSaveBody(std::exchange(SpareBody, {}))), saveFileVersion_(SaveFileVersion),
      minTempPending_(NewDayMinTempPending), updatePending_(NewDayUpdatePending),
      hadMap_(MissionData && MissionData->MapSizeX > 0 && MissionData->MapSizeY > 0)
{
    TMemoryStream state;
    WriteGameState(state, GameState);
    gameState_ = state.TakeBytes();
}

std::vector<std::uint8_t> TRunningGameSnapshot::TakeBody()
{
    std::vector<std::uint8_t> bytes = std::exchange(body_.bytes, {});
    bytes.clear();
    return bytes;
}

void TRunningGameSnapshot::Restore() const
{
    TMemoryStream state(gameState_);
    GameState = ReadGameState(state);
    // The snapshot is in the layout this build writes, whatever the last load's version was.
    SaveFileVersion = kSaveGameVersion;
    for (int section = ssMissionData; section <= kSaveSectionCount; ++section) {
        // The log belongs to the caller, who empties it before a load.
        if (section == ssLogMessages)
            continue;
        // A world without a map (no game yet) has nothing to read back: it is emptied.
        if (!hadMap_ && (section == ssMissionData || section == ssGround)) {
            if (section == ssMissionData && MissionData)
                MissionData->Clear();
            if (section == ssGround && GroundList)
                GroundList->Clear();
            continue;
        }
        const std::span<const std::uint8_t> bytes = body_.Section(section);
        TMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        std::string reason;
        if (!ReadSections(stream, section, section, reason) || stream.Remaining() != 0)
            throw std::logic_error("the running game cannot be put back after a failed load: " + reason);
    }
    TMemoryStream again(gameState_);
    GameState = ReadGameState(again);
    SaveFileVersion = saveFileVersion_;
    NewDayMinTempPending = minTempPending_;
    NewDayUpdatePending = updatePending_;
}

namespace {

// What the header holds, taken when the body is written.
struct tSaveHeaderFields {
    double saveTime = 0;
    std::uint8_t difficulty = 0;
    FixedString countryID;
};

tSaveHeaderFields HeaderOfRunningGame()
{
    return {Now(), GameState.difficulty, GameState.countryID};
}

// The whole file of a body, compressed on threadCount threads (0: one for each usable CPU); the
// bytes are the same for any count. Touches nothing of the game, so a worker may run it.
std::vector<std::uint8_t> FileOfBody(std::span<const std::uint8_t> body, const tSaveHeaderFields& header,
                                     unsigned threadCount = 0)
{
    const std::vector<std::uint8_t> compressed =
        ZCompressBlocks(body, kZlibDefaultLevel, std::size_t{1} << 21, threadCount);
    TMemoryStream file;
    file.Reserve(kSaveHeaderSize + static_cast<std::int64_t>(compressed.size()));
    file.WriteInt32(kSaveGameVersion);
    file.WriteDouble(header.saveTime);
    file.WriteUInt8(header.difficulty);
    file.WriteFixedString(header.countryID);
    file.WriteBuffer(compressed.data(), static_cast<std::int64_t>(compressed.size()));
    return file.TakeBytes();
}

// The load page shows a save by its header: what it says of the game must be what the body
// holds. Empty when they agree or when the body's game state cannot be read, which its own
// section then reports.
std::string HeaderDisagreement(std::span<const std::uint8_t> file, std::span<const std::uint8_t> body)
{
    if (static_cast<std::int64_t>(body.size()) < kGameStateSize)
        return {};
    TMemoryStream header(std::vector<std::uint8_t>(file.begin() + 12, file.begin() + kSaveHeaderSize));
    const std::uint8_t difficulty = header.ReadUInt8();
    const FixedString country = header.ReadFixedString();
    tGameState state;
    try {
        TMemoryStream bodyState(std::vector<std::uint8_t>(body.begin(), body.begin() + kGameStateSize));
        state = ReadGameState(bodyState);
    } catch (const EStreamError&) {
        return {};
    }
    if (difficulty == state.difficulty && country == state.countryID)
        return {};
    return fmt::format("the header's game (difficulty {}, {}) is not the body's (difficulty {}, {})", difficulty,
                       country.Str(), state.difficulty, state.countryID.Str());
}

void WriteSaveFile(const std::string& path, std::span<const std::uint8_t> file)
{
    RemoveStaleTemporaries(path);
    AtomicWriteFile(path, file);
}

void ReportAutosaveFailure()
{
    AddLogMessage(lmtError, TranslatedName("[AUTOSAVE FAILED]"), otNone, -1);
}

// An autosave being compressed and written on its worker, or fresh memory for the next body
// being touched there; it hands back the body's memory and the error, empty when all went well.
struct tAutosaveResult {
    std::vector<std::uint8_t> body;
    std::string error;
};
std::future<tAutosaveResult> PendingAutosave;
// The failure of an autosave whose worker was found done, until it is told.
std::string UntoldAutosaveError;
// The clock's ticks from an autosave's start to the one that takes its result, waiting for the
// worker if need be: some 32 s of play at any speed. At the fastest speed that is more than a
// month, and the next month's autosave takes it first: a run of ticks back to back on two CPUs
// leaves the worker on one of them a month's time to compress. The same tick in every run, so
// the game never depends on when the worker ended. 0 when none is counted.
constexpr int kAutosaveTakenAfterTicks = 1000;
int AutosaveTicksLeft = 0;

void TakeAutosaveResult()
{
    tAutosaveResult result = PendingAutosave.get();
    if (result.body.capacity() > SpareBody.capacity())
        SpareBody = std::move(result.body);
    if (UntoldAutosaveError.empty())
        UntoldAutosaveError = std::move(result.error);
}

} // namespace

// The body of the running game, its clock stopped for the moment of writing as a save stops it.
tSaveBody WriteRunningBody()
{
    const bool clockRunning = GameState.clockRunning;
    GameState.clockRunning = false;
    try {
        tSaveBody body = WriteSaveBody(std::exchange(SpareBody, {}));
        GameState.clockRunning = clockRunning;
        return body;
    } catch (...) {
        GameState.clockRunning = clockRunning;
        throw;
    }
}

void LookAtAutosave()
{
    if (AutosaveTicksLeft > 0 && --AutosaveTicksLeft == 0) {
        WaitForAutosave();
        return;
    }
    if (PendingAutosave.valid() && PendingAutosave.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        TakeAutosaveResult();
}

void WaitForAutosave()
{
    AutosaveTicksLeft = 0;
    if (PendingAutosave.valid())
        TakeAutosaveResult();
    if (!UntoldAutosaveError.empty()) {
        UntoldAutosaveError.clear();
        ReportAutosaveFailure();
    }
}

std::vector<std::uint8_t> SaveGameToBytes()
{
    WaitForAutosave();
    tSaveBody body = WriteRunningBody();
    std::vector<std::uint8_t> file = FileOfBody(body.bytes, HeaderOfRunningGame());
    body.bytes.clear();
    SpareBody = std::move(body.bytes);
    return file;
}

void SaveGameToFile(const std::string& path)
{
    WriteSaveFile(path, SaveGameToBytes());
}

bool LoadGameFromBytes(std::span<const std::uint8_t> file)
{
    WaitForAutosave();
    LoadGameError.clear();
    if (static_cast<std::int64_t>(file.size()) < kSaveHeaderSize) {
        LoadGameError = fmt::format("the header is cut short: {} of {} bytes", file.size(), kSaveHeaderSize);
        return false;
    }
    TMemoryStream header(std::vector<std::uint8_t>(file.begin(), file.begin() + 4));
    const std::int32_t version = header.ReadInt32();
    if (version < 1 || version > kSaveGameVersion) {
        LoadGameError = fmt::format("the file's format version {} is not 1, 2 or 3", version);
        return false;
    }
    // The body inflates on a worker.
    std::vector<std::uint8_t> body = std::exchange(SpareInflated, {});
    auto inflated = std::async(std::launch::async, [&body, file]() -> std::string {
        try {
            const std::span<const std::uint8_t> stream = file.subspan(static_cast<std::size_t>(kSaveHeaderSize));
            // A save ends with its body's stream: bytes after it are damage, however they came.
            if (const std::size_t used = ZDecompressInto(stream, body, kMaxSaveBody); used != stream.size())
                return fmt::format("{} bytes follow the end of the zlib stream", stream.size() - used);
            return {};
        } catch (const EStreamError& e) {
            return e.what();
        } catch (const std::bad_alloc&) {
            return "out of memory";
        }
    });
    if (const std::string failure = inflated.get(); !failure.empty()) {
        LoadGameError = fmt::format("the body does not decompress: {}", failure);
        return false;
    }
    if (std::string disagreement = HeaderDisagreement(file, body); !disagreement.empty()) {
        LoadGameError = std::move(disagreement);
        SpareInflated = std::move(body);
        return false;
    }
    GameView().OldGameClosing();
    return ReadBody(std::move(body), version, LoadGameError);
}

bool LoadGameFromFile(const std::string& path)
{
    // The file may be the autosave its worker is still writing.
    WaitForAutosave();
    std::vector<std::uint8_t> bytes;
    try {
        TFileStream file(path, TFileMode::fmOpenRead);
        if (file.Size() > kMaxSaveFileSize) {
            LoadGameError = "the file is larger than any saved game";
            return false;
        }
        bytes.resize(static_cast<std::size_t>(file.Size()));
        file.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    } catch (const EStreamError& e) {
        LoadGameError = fmt::format("the file cannot be read: {}", e.what());
        return false;
    }
    return LoadGameFromBytes(bytes);
}

bool LoadSaveSection(int section, std::span<const std::uint8_t> bytes)
{
    WaitForAutosave();
    LoadGameError.clear();
    if (section < 1 || section > kSaveSectionCount) {
        LoadGameError = fmt::format("there is no section {}", section);
        return false;
    }
    TRunningGameSnapshot snapshot;
    TMemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    bool ok = ReadSections(stream, section, section, LoadGameError);
    if (ok && stream.Remaining() != 0) {
        LoadGameError = fmt::format("{} bytes are left over after the section", stream.Remaining());
        ok = false;
    }
    if (!ok)
        snapshot.Restore();
    SpareBody = snapshot.TakeBody();
    return ok;
}

const std::string& LastLoadGameError()
{
    return LoadGameError;
}

void AutosaveGame(const std::string& path)
{
    WaitForAutosave();
    try {
        tSaveBody body = WriteRunningBody();
        // Held to one or two CPUs, the game's thread keeps one of them to itself.
        const bool fewCpus = UsableCpuCount() <= 2;
        PendingAutosave = std::async(std::launch::async, [bytes = std::move(body.bytes), header = HeaderOfRunningGame(),
                                                          path, fewCpus, room = BodyRoomNeeded()]() mutable {
            if (fewCpus)
                RunThisThreadBelowTheGame();
            tAutosaveResult result;
            try {
                WriteSaveFile(path, FileOfBody(bytes, header, fewCpus ? 1 : 0));
            } catch (const std::exception& e) {
                result.error = e.what();
                if (result.error.empty())
                    result.error = "the autosave failed";
            }
            // The next month's body is written over these zeros, into memory already touched.
            std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
            if (room <= bytes.capacity())
                bytes.resize(room);
            result.body = std::move(bytes);
            return result;
        });
        AutosaveTicksLeft = kAutosaveTakenAfterTicks;
    } catch (const std::exception&) {
        ReportAutosaveFailure();
    }
}

void PrepareSaveBody()
{
    // An autosave's worker brings its body's room back, zeroed, when its result is taken.
    if (PendingAutosave.valid() || SpareBody.size() >= BodyRoomNeeded())
        return;
    // Room kept from a save or a load is zeroed where it is, touched already.
    PendingAutosave = std::async(std::launch::async, [bytes = std::exchange(SpareBody, {}), size = BodyRoomAsked(),
                                                      touched = BodyRoomNeeded()]() mutable {
        tAutosaveResult result;
        bytes.clear();
        if (bytes.capacity() < touched)
            ReserveLargeBuffer(bytes, size);
        // What the next body will fill is touched here, the zeros it is written over; the rest of
        // the room stays untouched and takes no memory until a body grows into it.
        bytes.resize(touched);
        result.body = std::move(bytes);
        return result;
    });
}

std::size_t SaveBodyRoomBytes()
{
    return SpareBody.capacity();
}

void FinishAutosave()
{
    if (PendingAutosave.valid())
        TakeAutosaveResult();
}

void ForgetSaveBodyRoom()
{
    WaitForAutosave();
    std::vector<std::uint8_t>().swap(SpareBody);
    LastBodySize = 0;
}

std::string SaveSlotFileName(int slot)
{
    if (slot == 1)
        return "autosave.dat";
    if (slot < 2 || slot > 8)
        return {};
    return fmt::format("save{:02}.dat", slot - 1);
}

tSaveHeader ReadSaveHeader(const std::string& path)
{
    tSaveHeader header;
    try {
        TFileStream file(path, TFileMode::fmOpenRead);
        if (file.Size() < kSaveHeaderSize)
            return header;
        const std::int32_t version = file.ReadInt32();
        header.saveTime = file.ReadDouble();
        header.difficulty = file.ReadUInt8();
        const FixedString country = file.ReadFixedString();
        header.countryID = country.Str();
        // A header the load would refuse shows nothing of itself.
        if (version < 1 || version > kSaveGameVersion || header.difficulty > 2 || FindClimateIndexByName(country) < 0)
            return tSaveHeader{};
    } catch (const EStreamError&) {
        return tSaveHeader{};
    }
    static constexpr std::array<const char*, 3> kDifficultyKeys = {"[MENU difficulty easy]", "[MENU difficulty medium]",
                                                                   "[MENU difficulty hard]"};
    header.difficultyText = TranslatedName(kDifficultyKeys[header.difficulty]);
    header.valid = true;
    return header;
}

} // namespace quorvane

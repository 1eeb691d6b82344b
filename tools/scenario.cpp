// Plays a new game without a display, a line a day, for checks and timings:
//
//   scenario --seed N --country NAME --difficulty D [--mode campaign|freeplay|tutorial] --days N
//            [--quiet] [--png FILE [--at X,Y] [--zoom Z] [--hour H[:MM] [--live]] [--size WxH]]
//            [--field X,Y,W,H,PLANT[,YYYY-MM-DD]]
//            [--road X1,Y1,X2,Y2[,tarmac] ...] [--path X1,Y1,X2,Y2 ...]
//            [--building NAME,player|ai,X1,Y1,X2,Y2 ...] [--production X,Y,RAW,TONNES,PRODUCT,RATE ...]
//            [--speed 10|20] [--vehicle NAME,buy|rent ...] [--job DAY,JOB,NAME[,ITEM] ...] [--farm-run]
//            [--pen X,Y,ACTION[,DAY] ...]
//            [--contracts accept,finish,collect] [--confirm]
//            [--load FILE] [--reseed N[,DAY]] [--save FILE] [--mid-game] [--log info|warning|error:TEXT ...]
//
// With --live the last day is played only up to the --hour, so that the picture catches the
// vehicles where they drive at that time; otherwise the clock is set to that hour after the day.
//
// --mid-game starts from the mid-game scenario of the seed (a campaign of difficulty 1 in
// Australia two game years on; --country, --difficulty and --mode are not needed) and prints
// what it holds before the first day.
//
// --load plays on from a saved game instead of the new one, without placing the buildings and
// roads or searching the trips again (a load that fails prints its reason and ends with status 1), --reseed seeds the
// chance anew before the first day (or before the day numbered DAY, counting from 0, so that a long run can stand for a
// saved and continued one), and --save writes the game after the last day.
//
// A pen action works on the pen covering X,Y before the day DAY of the run (0, the first, when
// none is given): an animal's short name buys that herd, "feed" and "organic" buy fodder,
// "repair" mends the fence, "clear" sends the herd away and "auto" turns automatic feeding on.
// The summary then gives every pen's herd, the animal goods in storage and the map's soil.
//
// Vehicles and farm workers (NAME as in "[VEHICLE NAME]" or "[FARM WORKER NAME]") join the
// player's fleet before the first day, without their price. A job (plough, fertilize, sow,
// spray1, spray2, harvest, pick) is ordered on the field on its day with a free one of that
// definition, ITEM the fertilizer, spray or seed. A farm run ploughs, fertilizes (the first
// fertilizer), sows the field's plant and harvests the field with the fleet's vehicles, each
// job once the last has ended; the field is then not sown by itself. At speed 20 an order is
// finished at once, as closing the farmers centre does; at 10 the vehicles drive. The run holds
// its speed: when the game slows down for an alert, as it does for a player, the next tick sets
// it back, with a line saying so even when quiet.
// Buildings (NAME as in "[BUILDING NAME]") are placed on their rectangles before the first day,
// X2,Y2 the far corner; a production sets the plant covering X,Y to make PRODUCT out of TONNES
// of first-class RAW stored for its side, at the change rate, as the production window does.
// Roads are laid (dirt unless tarmac is named) and trips searched before the first day. A field
// is rented at the start and sown on its date (the first day when none is given) as a planter
// sows it, a plant on every cell (on every odd cell for trees); the daily line then shows its
// crop and the picture its plants. With --confirm the picture shows the farmers centre's advice
// question open over the map.
//
// The contracts window's buttons are pressed each day for what --contracts names: every offer
// accepted, every contract that can be finished finished at today's reward, every reached
// achievement collected. The rented field and the player's buildings count towards the
// achievements as the territory window and the farmers centre count them.
//
// A log message (--log) is added to the HUD's log after the last day, at that date, before the
// save and the picture, which then show it; "log messages=N" gives the log's length.
//
// Every line but the last ("time ...") is the same for the same arguments.

#include "core/UAnimals.h"
#include "core/GfxImages.h"
#include "core/DefinitionRecords.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UVehicles.h"
#include "core/rtl/DateUtils.h"
#include "gui/UGUI.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpMission.h"
#include "simulation/UGameProcedures.h"
#include "core/rtl/Random.h"
#include "shell/GameClock.h"
#include "shell/HeadlessGame.h"
#include "shell/MidGameScenario.h"
#include "simulation/UAI.h"
#include "simulation/UBuildings.h"
#include "simulation/UClimate.h"
#include "simulation/UContracts.h"
#include "simulation/UEffects.h"
#include "simulation/UGround.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMarket.h"
#include "simulation/UAstar.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/URoad.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quorvane;

struct tOptions {
    tHeadlessGameSetup setup;
    std::int64_t days = -1;
    bool quiet = false;
    bool confirm = false;
    bool live = false;
    std::string png;
    std::int32_t atX = 13;
    std::int32_t atY = 92;
    double zoom = 1.0;
    std::int32_t hour = -1, minute = 0;
    bool field = false;
    std::int32_t fieldX = 0, fieldY = 0, fieldW = 0, fieldH = 0;
    std::string plant;
    TDateTime sowDate = 0;
    struct tCellPair {
        tMapCoordinate from, to;
        bool tarmac = false;
    };
    std::vector<tCellPair> roads;
    std::vector<tCellPair> paths;
    std::string load;
    std::string save;
    std::optional<std::uint64_t> reseed;
    std::int64_t reseedDay = 0;
    struct tBuildingPlace {
        std::string name;
        bool ai = false;
        tMapCoordinate from, to;
    };
    std::vector<tBuildingPlace> buildings;
    struct tProductionSetting {
        std::int32_t x = 0, y = 0;
        std::string raw, product;
        long double tonnes = 0, changeRate = 0;
    };
    std::vector<tProductionSetting> productions;
    struct tPenAction {
        std::int32_t x = 0, y = 0;
        std::string action;
        std::int64_t day = 0;
    };
    std::vector<tPenAction> penActions;
    bool acceptOffers = false, finishContracts = false, collectAchievements = false;
    std::uint8_t speed = kSpeedFastest;
    struct tVehicleBuy {
        std::string name;
        bool bought = true;
    };
    std::vector<tVehicleBuy> vehicles;
    struct tJob {
        std::int64_t day = 0;
        tFarmersCenterCommand job = fccNone;
        std::string name, item;
    };
    std::vector<tJob> jobs;
    bool farmRun = false;
    bool midGame = false;
    struct tLogLine {
        tLogMessageType type = lmtInfo;
        std::string text;
    };
    std::vector<tLogLine> logLines;
};

constexpr const char* kUsage =
    "usage: scenario --seed N --country NAME --difficulty D [--mode campaign|freeplay|tutorial] --days N\n"
    "                [--quiet] [--png FILE [--at X,Y] [--zoom Z] [--hour H[:MM] [--live]] [--size WxH]]\n"
    "                [--field X,Y,W,H,PLANT[,YYYY-MM-DD]]\n"
    "                [--road X1,Y1,X2,Y2[,tarmac] ...] [--path X1,Y1,X2,Y2 ...]\n"
    "                [--building NAME,player|ai,X1,Y1,X2,Y2 ...] [--production X,Y,RAW,TONNES,PRODUCT,RATE ...]\n"
    "                [--speed 10|20] [--vehicle NAME,buy|rent ...] [--job DAY,JOB,NAME[,ITEM] ...] [--farm-run]\n"
    "                [--pen X,Y,ANIMAL|feed|organic|repair|clear|auto[,DAY] ...]\n"
    "                [--contracts accept,finish,collect] [--confirm]\n"
    "                [--load FILE] [--reseed N[,DAY]] [--save FILE] [--mid-game]\n"
    "                [--log info|warning|error:TEXT ...]\n";

// The options followed by a value: one of them last on the line lacks it, any other is unknown.
constexpr std::string_view kValueOptions[] = {
    "--seed",       "--reseed", "--load",      "--save",  "--png",     "--country", "--difficulty", "--mode",
    "--days",       "--size",   "--at",        "--road",  "--path",    "--hour",    "--zoom",       "--building",
    "--production", "--pen",    "--contracts", "--speed", "--vehicle", "--job",     "--log",        "--field"};

std::optional<std::int64_t> ParseInt(std::string_view text, std::int64_t lo, std::int64_t hi)
{
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    std::size_t used = 0;
    try {
        const long long value = std::stoll(std::string(text), &used);
        if (used != text.size() || value < lo || value > hi)
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

tFarmersCenterCommand JobByName(std::string_view name)
{
    static constexpr std::pair<std::string_view, tFarmersCenterCommand> kJobs[] = {
        {"plough", fccPlough},        {"fertilize", fccFertilize_stage2}, {"sow", fccSow_stage2},
        {"spray1", fccSpray1_stage2}, {"spray2", fccSpray2_stage2},       {"harvest", fccHarvestMechanical},
        {"pick", fccHarvestManual}};
    for (const auto& [key, job] : kJobs)
        if (key == name)
            return job;
    return fccNone;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

bool ParseField(std::string_view text, tOptions& o)
{
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() < 5 || parts.size() > 6 || parts[4].empty())
        return false;
    const auto x = ParseInt(parts[0], 0, 1023), y = ParseInt(parts[1], 0, 1023);
    const auto w = ParseInt(parts[2], 1, 1024), h = ParseInt(parts[3], 1, 1024);
    if (!x || !y || !w || !h)
        return false;
    o.fieldX = static_cast<std::int32_t>(*x);
    o.fieldY = static_cast<std::int32_t>(*y);
    o.fieldW = static_cast<std::int32_t>(*w);
    o.fieldH = static_cast<std::int32_t>(*h);
    o.plant = std::string(parts[4]);
    if (parts.size() == 6) {
        const std::vector<std::string_view> ymd = Split(parts[5], '-');
        if (ymd.size() != 3)
            return false;
        const auto year = ParseInt(ymd[0], 2014, 2064), month = ParseInt(ymd[1], 1, 12);
        const auto day = ParseInt(ymd[2], 1, 31);
        if (!year || !month || !day || *day > DaysInMonth(static_cast<int>(*year), static_cast<int>(*month)))
            return false;
        o.sowDate = EncodeDate(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
    }
    o.field = true;
    return true;
}

std::optional<double> ParseReal(std::string_view text, double lo, double hi)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(std::string(text), &used);
        if (used != text.size() || !(value >= lo && value <= hi))
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool ParseBuilding(std::string_view text, tOptions& o)
{
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 6 || parts[0].empty() || (parts[1] != "player" && parts[1] != "ai"))
        return false;
    std::int32_t cells[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto n = ParseInt(parts[static_cast<std::size_t>(i) + 2], 0, 1023);
        if (!n)
            return false;
        cells[i] = static_cast<std::int32_t>(*n);
    }
    o.buildings.push_back(
        {std::string(parts[0]), parts[1] == "ai", {cells[0], cells[1], -1}, {cells[2], cells[3], -1}});
    return true;
}

bool ParseProduction(std::string_view text, tOptions& o)
{
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 6 || parts[2].empty() || parts[4].empty())
        return false;
    const auto x = ParseInt(parts[0], 0, 1023), y = ParseInt(parts[1], 0, 1023);
    const auto tonnes = ParseReal(parts[3], 0, 1e6), rate = ParseReal(parts[5], 0, 100);
    if (!x || !y || !tonnes || !rate)
        return false;
    o.productions.push_back({static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y), std::string(parts[2]),
                             std::string(parts[4]), static_cast<long double>(*tonnes),
                             static_cast<long double>(*rate)});
    return true;
}

bool ParsePenAction(std::string_view text, tOptions& o)
{
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 3 && parts.size() != 4)
        return false;
    const auto x = ParseInt(parts[0], 0, 1023), y = ParseInt(parts[1], 0, 1023);
    const auto day = parts.size() == 4 ? ParseInt(parts[3], 0, 100000) : std::optional<std::int64_t>(0);
    if (!x || !y || !day || parts[2].empty())
        return false;
    o.penActions.push_back({static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y), std::string(parts[2]), *day});
    return true;
}

bool ParseContracts(std::string_view text, tOptions& o)
{
    for (const std::string_view action : Split(text, ',')) {
        if (action == "accept")
            o.acceptOffers = true;
        else if (action == "finish")
            o.finishContracts = true;
        else if (action == "collect")
            o.collectAchievements = true;
        else
            return false;
    }
    return true;
}

// X1,Y1,X2,Y2 with ",tarmac" after it when allowed.
std::optional<tOptions::tCellPair> ParseCellPair(std::string_view text, bool allowKind)
{
    tOptions::tCellPair pair;
    if (allowKind && text.size() > 7 && text.substr(text.size() - 7) == ",tarmac") {
        pair.tarmac = true;
        text.remove_suffix(7);
    }
    std::int32_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        const auto n = ParseInt(text.substr(0, comma), 0, 1023);
        if (!n)
            return std::nullopt;
        values[i] = static_cast<std::int32_t>(*n);
        text.remove_prefix(std::min(text.size(), comma + 1));
    }
    pair.from = {values[0], values[1], 0};
    pair.to = {values[2], values[3], 0};
    return pair;
}

std::optional<tOptions> ParseOptions(int argc, char** argv, std::string& error)
{
    tOptions o;
    bool seed = false, country = false, difficulty = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string_view(argv[++i]);
        };
        std::optional<std::string_view> v;
        if (arg == "--live") {
            o.live = true;
            continue;
        }
        if (arg == "--quiet" || arg == "--confirm") {
            (arg == "--quiet" ? o.quiet : o.confirm) = true;
            continue;
        }
        if (arg == "--farm-run" || arg == "--mid-game") {
            (arg == "--farm-run" ? o.farmRun : o.midGame) = true;
            continue;
        }
        if (!(v = value())) {
            const bool known =
                std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) != std::end(kValueOptions);
            error = known ? fmt::format("{} needs a value", arg) : fmt::format("unknown option {}", arg);
            return std::nullopt;
        }
        if (arg == "--seed") {
            const auto n = ParseInt(*v, 0, INT64_MAX);
            if (!n)
                return error = "--seed takes a number of 0 or more", std::nullopt;
            o.setup.seed = static_cast<std::uint64_t>(*n);
            seed = true;
        } else if (arg == "--reseed") {
            const std::vector<std::string_view> parts = Split(*v, ',');
            const auto n = ParseInt(parts[0], 0, INT64_MAX);
            const auto d = parts.size() == 2 ? ParseInt(parts[1], 0, 100000) : std::optional<std::int64_t>(0);
            if (!n || !d || parts.size() > 2)
                return error = "--reseed takes N[,DAY], numbers of 0 or more", std::nullopt;
            o.reseed = static_cast<std::uint64_t>(*n);
            o.reseedDay = *d;
        } else if (arg == "--load" || arg == "--save") {
            // The game works in its program folder: the file is named from where the tool runs.
            (arg == "--load" ? o.load : o.save) = std::filesystem::absolute(std::string(*v)).string();
        } else if (arg == "--country") {
            o.setup.country = std::string(*v);
            country = true;
        } else if (arg == "--difficulty") {
            const auto n = ParseInt(*v, 0, 2);
            if (!n)
                return error = "--difficulty takes 0, 1 or 2", std::nullopt;
            o.setup.difficulty = static_cast<std::uint8_t>(*n);
            difficulty = true;
        } else if (arg == "--mode") {
            o.setup.freePlay = *v == "freeplay";
            o.setup.tutorial = *v == "tutorial";
            if (*v != "campaign" && !o.setup.freePlay && !o.setup.tutorial)
                return error = "--mode takes campaign, freeplay or tutorial", std::nullopt;
        } else if (arg == "--days") {
            const auto n = ParseInt(*v, 0, 100000);
            if (!n)
                return error = "--days takes a number of 0 to 100000", std::nullopt;
            o.days = *n;
        } else if (arg == "--png") {
            o.png = std::filesystem::absolute(std::string(*v)).string();
        } else if (arg == "--size") {
            const std::size_t x = v->find('x');
            const auto w = x == std::string_view::npos ? std::nullopt : ParseInt(v->substr(0, x), 1100, 7680);
            const auto h = x == std::string_view::npos ? std::nullopt : ParseInt(v->substr(x + 1), 768, 4320);
            if (!w || !h)
                return error = "--size takes WIDTHxHEIGHT of at least 1100x768", std::nullopt;
            o.setup.screenWidth = static_cast<std::int32_t>(*w);
            o.setup.screenHeight = static_cast<std::int32_t>(*h);
        } else if (arg == "--at") {
            const std::size_t comma = v->find(',');
            const auto x = comma == std::string_view::npos ? std::nullopt : ParseInt(v->substr(0, comma), 0, 1023);
            const auto y = comma == std::string_view::npos ? std::nullopt : ParseInt(v->substr(comma + 1), 0, 1023);
            if (!x || !y)
                return error = "--at takes X,Y of a cell", std::nullopt;
            o.atX = static_cast<std::int32_t>(*x);
            o.atY = static_cast<std::int32_t>(*y);
        } else if (arg == "--road" || arg == "--path") {
            const bool road = arg == "--road";
            const auto pair = ParseCellPair(*v, road);
            if (!pair)
                return error = fmt::format("{} takes X1,Y1,X2,Y2{}", arg, road ? "[,tarmac]" : ""), std::nullopt;
            (road ? o.roads : o.paths).push_back(*pair);
        } else if (arg == "--hour") {
            int h = -1, m = 0;
            char colon = ':';
            const std::string text(*v);
            const int read = std::sscanf(text.c_str(), "%d%c%d", &h, &colon, &m);
            if (read != 1 && !(read == 3 && colon == ':'))
                h = -1;
            if (h < 0 || h > 23 || m < 0 || m > 59)
                return error = "--hour takes H or H:MM of a day", std::nullopt;
            o.hour = h;
            o.minute = m;
        } else if (arg == "--zoom") {
            try {
                std::size_t used = 0;
                o.zoom = std::stod(std::string(*v), &used);
                if (used != v->size() || !(o.zoom >= 0.5 && o.zoom <= 1.0))
                    throw std::invalid_argument("zoom");
            } catch (const std::exception&) {
                return error = "--zoom takes a value of 0.5 to 1.0", std::nullopt;
            }
        } else if (arg == "--building") {
            if (!ParseBuilding(*v, o))
                return error = "--building takes NAME,player|ai,X1,Y1,X2,Y2", std::nullopt;
        } else if (arg == "--production") {
            if (!ParseProduction(*v, o))
                return error = "--production takes X,Y,RAW,TONNES,PRODUCT,RATE", std::nullopt;
        } else if (arg == "--pen") {
            if (!ParsePenAction(*v, o))
                return error = "--pen takes X,Y,ANIMAL|feed|organic|repair|clear|auto[,DAY]", std::nullopt;
        } else if (arg == "--contracts") {
            if (!ParseContracts(*v, o))
                return error = "--contracts takes accept, finish and collect, separated by commas", std::nullopt;
        } else if (arg == "--speed") {
            if (*v != "10" && *v != "20")
                return error = "--speed takes 10 or 20", std::nullopt;
            o.speed = *v == "10" ? kSpeedFast : kSpeedFastest;
        } else if (arg == "--vehicle") {
            const std::vector<std::string_view> parts = Split(*v, ',');
            if (parts.size() != 2 || parts[0].empty() || (parts[1] != "buy" && parts[1] != "rent"))
                return error = "--vehicle takes NAME,buy|rent", std::nullopt;
            o.vehicles.push_back({std::string(parts[0]), parts[1] == "buy"});
        } else if (arg == "--job") {
            const std::vector<std::string_view> parts = Split(*v, ',');
            const auto day = parts.size() >= 3 ? ParseInt(parts[0], 0, 100000) : std::nullopt;
            const tFarmersCenterCommand job = parts.size() >= 3 ? JobByName(parts[1]) : fccNone;
            if (!day || job == fccNone || parts.size() > 4 || parts[2].empty())
                return error = "--job takes DAY,JOB,NAME[,ITEM]", std::nullopt;
            o.jobs.push_back({*day, job, std::string(parts[2]), parts.size() == 4 ? std::string(parts[3]) : ""});
        } else if (arg == "--log") {
            const std::size_t colon = v->find(':');
            const std::string_view kind = v->substr(0, colon);
            if (colon == std::string_view::npos || (kind != "info" && kind != "warning" && kind != "error"))
                return error = "--log takes info, warning or error, a colon and the text", std::nullopt;
            o.logLines.push_back({kind == "warning" ? lmtWarning
                                  : kind == "error" ? lmtError
                                                    : lmtInfo,
                                  std::string(v->substr(colon + 1))});
        } else if (arg == "--field") {
            if (!ParseField(*v, o))
                return error = "--field takes X,Y,W,H,PLANT[,YYYY-MM-DD]", std::nullopt;
        } else {
            error = fmt::format("unknown option {}", arg);
            return std::nullopt;
        }
    }
    if (!seed || (!o.midGame && (!country || !difficulty)) || o.days < 0)
        return error = "--seed, --country, --difficulty and --days are needed", std::nullopt;
    o.setup.pictures = !o.png.empty();
    return o;
}

// Lays the roads, then prints each trip's way points (cell and direction) and its search time.
void RoadsAndPaths(const tOptions& o)
{
    for (const tOptions::tCellPair& road : o.roads) {
        const tRoadData& kind = RoadDataList.at(road.tarmac ? 1 : 0);
        const bool laid = BuildRoadBetween(road.from, road.to, kind, false);
        std::printf("road %d,%d -> %d,%d %s %s\n", road.from.X, road.from.Y, road.to.X, road.to.Y,
                    road.tarmac ? "tarmac" : "dirt", laid ? "laid" : "refused");
    }
    for (const tOptions::tCellPair& path : o.paths) {
        const auto started = std::chrono::steady_clock::now();
        const auto list = FindWayPath(path.from, path.to, false);
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
        std::string cells;
        for (std::int32_t i = 0; i < list->Count(); ++i) {
            const tMapCoordinate& c = list->Items(i)->baseProperties.mapPos;
            cells += fmt::format(" {},{}:{}", c.X, c.Y, c.D);
        }
        std::printf("path %d,%d -> %d,%d points=%d%s\n", path.from.X, path.from.Y, path.to.X, path.to.Y, list->Count(),
                    cells.c_str());
        std::printf("time path=%.1fus\n", micros);
    }
}

std::string DateText(TDateTime date)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

const char* WeatherName(std::uint8_t type)
{
    switch (type) {
    case 0: return "sunny";
    case 1: return "partly-cloudy";
    case 2: return "cloudy";
    case 3: return "rain";
    case 4: return "heavy-rain";
    case 6: return "snow";
    default: return "unknown";
    }
}

// Today's weather and what the player is shown for tomorrow.
std::string DayLine()
{
    const TDailyClimateList& days = MissionData->dailyClimate;
    std::string weather = "none";
    std::string forecast = "none";
    if (!days.empty()) {
        const tDayWeather& today = days[0].properties.data[1];
        weather = fmt::format("{} rain={} temp={}..{} sun={}", WeatherName(today.weatherType), today.rain,
                              today.tempMin, today.tempMax, today.sunshine);
    }
    if (days.size() > 1) {
        const tDailyClimateProperties& tomorrow = days[1].properties;
        const tDayWeather& shown = tomorrow.data[tomorrow.forecastPaidAccurate ? 1 : 0];
        forecast = fmt::format("{} {}..{}", WeatherName(shown.weatherType), shown.tempMin, shown.tempMax);
    }
    return fmt::format("{} weather={} forecast={} money={}", DateText(GameState.gameDate), weather, forecast,
                       GameState.money);
}

// The field's crop: state, days left, gain, quality, the water, sunshine and nutrient stores,
// the raised warnings, the costs so far, its plants and how many of them show the state.
std::string FieldLine(const TTerritory& field)
{
    const tTerritoryProperties& p = field.properties;
    std::string warnings;
    const auto flag = [&warnings](bool on, const char* name) {
        if (on)
            warnings += warnings.empty() ? name : fmt::format(",{}", name);
    };
    flag(p.isWaterShortage, "water");
    flag(p.isSunShortage, "sun");
    flag(p.isFrost, "frost");
    flag(p.isBurnt, "burn");
    flag(p.isIll, "ill");
    flag(p.isHarvestable, "harvestable");
    int plants = 0;
    int shown = 0;
    for (std::int32_t x = p.territoryPos.X; x < p.territoryPos.X + p.territoryWidth; ++x)
        for (std::int32_t y = p.territoryPos.Y; y < p.territoryPos.Y + p.territoryHeight; ++y)
            if (const TPlant* plant = PlantAt(x, y)) {
                ++plants;
                shown += plant->properties.growState == p.TerritoryGrowState() ? 1 : 0;
            }
    return fmt::format("  field state={} left={} gain={:.2f} quality={:.2f} water={:.2f} sun={:.2f} nutrient={:.2f} "
                       "warnings={} cost={:.2f} plants={} shown={}",
                       static_cast<int>(p.TerritoryGrowState()), p.daysLeftForNextState,
                       static_cast<double>(p.gainPercent), static_cast<double>(p.cropQuality),
                       static_cast<double>(p.AverageSoilRainValue()), static_cast<double>(p.AverageSoilSunValue()),
                       static_cast<double>(p.AverageSoilNutrientValue()), warnings.empty() ? "none" : warnings,
                       static_cast<double>(p.sumOfCost), plants, shown);
}

// What a planter's order does to the field: the crop named, full gain and quality, each cell sown.
void SowField(TTerritory& field, const tPlantData& plant)
{
    tTerritoryProperties& p = field.properties;
    p.sowDate = GameState.gameDate;
    p.plantName = plant.plantName;
    p.gainPercent = 100;
    p.cropQuality = 100;
    for (std::int32_t x = p.territoryPos.X; x < p.territoryPos.X + p.territoryWidth; ++x)
        for (std::int32_t y = p.territoryPos.Y; y < p.territoryPos.Y + p.territoryHeight; ++y)
            field.Sow({x, y, 0});
    p.growingStarted = true;
}

// The question the farmers centre's helper asks before the paid advice, as it opens it.
void OpenAdviceConfirmation()
{
    auto* confirm = GUIRoot->AddNew<TGUIpConfirm>(uint8_t{8}, nullptr, 1, GameImages->GetImage("gui_64x64"),
                                                  GameImages->GetImage("gui_buttons_48x32"), 0, 4,
                                                  TranslatedName("[GUI header confirmation]"), "", false);
    GUIConfirm = confirm;
    confirm->ID = 500;
    confirm->forceShow = true;
    confirm->NoButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick);
    confirm->SetOutText(TranslatedName("[GUI HELPER PERSON GET HELP DESC]") + " <br> " + TranslatedName("[COST]") +
                        " 500" + GetCurrencyName());
    confirm->SetYesButtonClick(MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick));
}

// Puts the options' vehicles and workers into the player's fleet.
bool JoinFleet(const tOptions& o)
{
    for (const tOptions::tVehicleBuy& buy : o.vehicles) {
        const std::int32_t id = JoinPlayersFleet(buy.name, buy.bought ? otOwnBought : otOwnRented);
        if (id < 0) {
            std::fprintf(stderr, "scenario: no vehicle or farm worker %s\n", buy.name.c_str());
            return false;
        }
        std::printf("vehicle %s %s id=%d\n", buy.name.c_str(), buy.bought ? "bought" : "rented", id);
    }
    return true;
}

// Orders the job on the field with a free one of the definition, with a line saying how it went.
tErrorCode OrderJob(const TTerritory& field, tFarmersCenterCommand job, const std::string& name,
                    const std::string& item)
{
    const tErrorCode result = OrderFleetJob(field, job, name, item);
    std::printf("job %s %s%s%s -> %s\n", DateText(GameState.gameDate).c_str(), name.c_str(), item.empty() ? "" : " ",
                item.c_str(),
                result == ecNone                             ? "given"
                : result == ecNoFreeVehicle                  ? "no free vehicle"
                : result == ecNoFreeSpaceInStorageForProduct ? "no storage room"
                                                             : "refused");
    return result;
}

// The farm run's next job once the field and the fleet are idle: the fleet's vehicle for it and
// the item it uses; false when the run is over or nothing suits.
bool NextFarmJob(const TTerritory& field, const tPlantData& plant, int& stage)
{
    for (std::int32_t i = 0; i < VehicleList->Count(); ++i)
        if (VehicleList->GetVehicle(i)->vehicleProperties.isBusy)
            return false;
    if (field.properties.isBusy)
        return false;
    static constexpr tFarmersCenterCommand kRun[] = {fccPlough, fccFertilize_stage2, fccSow_stage2,
                                                     fccHarvestMechanical};
    if (stage >= 4)
        return false;
    const tFarmersCenterCommand job = kRun[stage];
    const tGrowState state = field.properties.TerritoryGrowState();
    if (job == fccHarvestMechanical && state != gs_Harvestable && state != gs_Mature && state != gs_Overripe)
        return false;
    const tFarmersCenterSubCategory wanted =
        job == fccPlough             ? sbVehicles_Plough
        : job == fccFertilize_stage2 ? sbVehicles_Fertilizer
        : job == fccSow_stage2       ? plant.plantBaseType == 1 ? sbVehicles_PlanterTree : sbVehicles_PlanterGreen
                                     : sbVehicles_HarvesterMechanical;
    std::string item;
    if (job == fccFertilize_stage2 && !FertilizerDataList.empty())
        item = FertilizerDataList.front()->fertilizerName;
    if (job == fccSow_stage2)
        item = plant.plantName.Str();
    for (std::int32_t i = 0; i < VehicleList->Count(); ++i) {
        const TVehicle* v = VehicleList->GetVehicle(i);
        if (v->vehicleProperties.FvehicleType != wanted)
            continue;
        const std::string key = v->vehicleProperties.vehicleName.Str();
        ++stage;
        OrderJob(field, job, key.substr(9, key.size() - 10), item);
        return true;
    }
    std::printf("farm run: no vehicle for job %d\n", stage);
    stage = 4;
    return false;
}

std::string VehicleLine(const TVehicle& v)
{
    static constexpr const char* kStatus[] = {"stop", "moving", "garage", "locked", "broken", "working"};
    const tVehicleProperties& p = v.vehicleProperties;
    return fmt::format("  vehicle {} {} {} cell={},{}{}{}", p.ID, p.vehicleName.Str(),
                       p.Fstatus <= vsWorking ? kStatus[p.Fstatus] : "?", v.baseProperties.mapPos.X,
                       v.baseProperties.mapPos.Y, p.isBusy ? " busy" : "", p.isWorking ? " working" : "");
}

// Places the buildings of the options at their definitions' price, as the farmers centre would
// place them, and gives the plants their settings.
bool PlaceBuildings(const tOptions& o)
{
    for (const tOptions::tBuildingPlace& place : o.buildings) {
        tBuildingData definition;
        const std::string key = "[BUILDING " + place.name + "]";
        tCommand command;
        command.itemName = key;
        command.fromPos = place.from;
        command.toPos = place.to;
        const bool known = FindBuildingData(key, definition) >= 0;
        command.selectedItemCost1 = definition.price;
        const TBuilding* b =
            known ? BuildingList->AddNewBuilding(command, definition, place.ai ? otAIBought : otOwnBought) : nullptr;
        std::printf("building %s %s %d,%d -> %d,%d %s\n", place.name.c_str(), place.ai ? "ai" : "player", place.from.X,
                    place.from.Y, place.to.X, place.to.Y,
                    b ? fmt::format("id={}", b->buildingProperties.ID).c_str() : "unknown");
        if (!b)
            return false;
        if (!place.ai)
            AddAchievementProgress(
                b->buildingProperties.buildingType == sbBuildings_AnimalRelated ? actPen : actBuilding, 1);
    }
    for (const tOptions::tProductionSetting& setting : o.productions) {
        TBuilding* plant = BuildingList->GetItemByID(BuildingList->GetIDFromCoordinate(setting.x, setting.y));
        if (!plant || plant->buildingProperties.buildingType != sbBuildings_Production || !plant->storageListBuf) {
            std::fprintf(stderr, "scenario: no production plant stands on %d,%d\n", setting.x, setting.y);
            return false;
        }
        const std::int32_t lot =
            SetUpProduction(*plant, setting.raw, setting.tonnes, setting.product, setting.changeRate);
        std::printf("production %d,%d %s -> %s rate=%.3f lot=%d\n", setting.x, setting.y, setting.raw.c_str(),
                    setting.product.c_str(), static_cast<double>(setting.changeRate), lot);
        if (lot == -1)
            return false;
    }
    return true;
}

// The buildings by type and side, the capacities they give, what they cost to run and what
// the plants made.
void PrintBuildings(std::int64_t runningCostsPaid)
{
    static constexpr const char* kTypes[] = {"town", "storage", "garage", "pen", "greenhouse", "production"};
    std::int32_t counts[2][6] = {};
    std::int32_t garages[2][3] = {};
    std::int64_t rounds = 0;
    long double produced = 0;
    std::int32_t stars = 0;
    for (std::int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i) {
        const TBuilding& b = *BuildingList->GetItem(i);
        const tBuildingProperties& p = b.buildingProperties;
        const int side = p.BuildingOwner() == otAIRented || p.BuildingOwner() == otAIBought ? 1 : 0;
        ++counts[side][std::min<int>(p.buildingType, 5)];
        stars += p.CollectedStars();
        if (p.buildingType == sbBuildings_Garage) {
            tBuildingData definition;
            if (FindBuildingData(p.buildingDataItemName.Str(), definition) >= 0)
                garages[side][std::min<int>(definition.garageType, 2)] += p.capacity;
        }
        if (p.buildingType == sbBuildings_Production) {
            rounds += 50 * p.CollectedStars() + p.starDividerCnt;
            produced += p.productionPlantProperties.producedQuantity;
        }
    }
    std::string line = "buildings";
    for (int type = 0; type < 6; ++type)
        line += fmt::format(" {}={}/{}", kTypes[type], counts[0][type], counts[1][type]);
    std::printf("%s\n", line.c_str());
    const auto capacity = [](const std::unique_ptr<TStorageList>& list) {
        return list ? fmt::format("{},{},{}", list->StorageCapacity[0], list->StorageCapacity[1],
                                  list->StorageCapacity[2])
                    : std::string("none");
    };
    std::printf("capacity storage=%s storageAI=%s garage=%d,%d garageAI=%d,%d\n", capacity(StorageList).c_str(),
                capacity(StorageListAI).c_str(), garages[0][gtGround], garages[0][gtAir], garages[1][gtGround],
                garages[1][gtAir]);
    std::printf("running costs paid=%lld\n", static_cast<long long>(runningCostsPaid));
    std::printf("production rounds=%lld tonnes=%.3f stars=%d\n", static_cast<long long>(rounds),
                static_cast<double>(produced), stars);
}

const char* StatusName(tContractStatus status)
{
    static constexpr const char* kNames[] = {"none",    "offer",       "active",  "failed",
                                             "success", "achievement", "reached", "collected"};
    return status <= csAchievementClosed ? kNames[status] : "unknown";
}

// The day's presses of the contracts window's buttons, each with a line.
void PressContractButtons(const tOptions& o, std::vector<std::string>& lines)
{
    for (std::int32_t i = 0; i < Contracts->Count(); ++i) {
        TContract& contract = *Contracts->GetItem(i);
        const tContractProperties& p = contract.properties;
        if (o.acceptOffers && p.status == csAvailable && Contracts->AcceptContract(i))
            lines.push_back(fmt::format("contract {} accepted", p.ID));
        if (o.finishContracts && p.status == csActive && p.isCanFinish) {
            Contracts->SetContractReward(contract);
            const bool finished = Contracts->FinishContract(i);
            lines.push_back(
                fmt::format("contract {} {} reward={}", p.ID, finished ? "finished" : "not finished", p.rewardGot));
        }
        if (o.collectAchievements && p.status == csAchievementSuccess && Contracts->CollectAchievement(i))
            lines.push_back(fmt::format("achievement {} collected money={} stars={}", p.achievementIndex,
                                        p.rewardOriginal, p.rewardStar));
    }
}

// Each contract by status with its goods and rewards, then every achievement's progress.
void PrintContracts()
{
    std::int32_t counts[csAchievementClosed + 1] = {};
    for (std::int32_t i = 0; i < Contracts->Count(); ++i)
        ++counts[Contracts->GetItem(i)->properties.status];
    std::printf("contracts offers=%d active=%d failed=%d success=%d next=%d\n", counts[csAvailable], counts[csActive],
                counts[csFailed], counts[csSuccess], Contracts->ID);
    for (const tContractStatus status : {csAvailable, csActive, csFailed, csSuccess})
        for (std::int32_t i = 0; i < Contracts->Count(); ++i) {
            const tContractProperties& p = Contracts->GetItem(i)->properties;
            if (p.status == status)
                std::printf("  contract %d %s %s %.3f t%s until %s reward=%d paid=%d\n", p.ID, StatusName(p.status),
                            p.contractedType.Str().c_str(), static_cast<double>(p.contractedQuantity),
                            p.isContractedOrganic ? " organic" : "", DateText(p.contractShouldFinish).c_str(),
                            p.rewardOriginal, p.rewardGot);
        }
    std::string line = "achievements";
    for (std::int32_t i = 0; i < AchievementList->Count(); ++i) {
        const tContractProperties& p = AchievementList->GetItem(i)->properties;
        line += fmt::format(" {}:{:.0f}/{}{}", i, static_cast<double>(p.rewardData),
                            AchievementTable[static_cast<std::size_t>(i)].threshold,
                            p.status == csAchievementSuccess  ? "+"
                            : p.status == csAchievementClosed ? "*"
                                                              : "");
    }
    std::printf("%s\n", line.c_str());
}

// The computer farmer: its money and districts, each field with its state, its buildings,
// vehicle sets, herds and the goods it still holds.
void PrintFarmer()
{
    if (!AI) {
        std::printf("farmer none\n");
        return;
    }
    std::int32_t districts = 0;
    std::int32_t enabled = 0;
    for (std::int32_t x = 0; x < TAI::kGridSize; ++x)
        for (std::int32_t y = 0; y < TAI::kGridSize; ++y)
            if (const TDistrict* d = AI->District(x, y)) {
                ++districts;
                enabled += d->properties.Enabled ? 1 : 0;
            }
    const tAIProperties& p = AI->properties;
    std::printf("farmer money=%d districts=%d enabled=%d current=%d,%d fields=%zu looking=%d\n", GameState.aiMoney,
                districts, enabled, p.ActDistPosX, p.ActDistPosY, AI->Territories().size(),
                p.NewTerritoryEnabled ? 1 : 0);
    for (const TTerritory* t : AI->Territories()) {
        const tTerritoryProperties& f = t->properties;
        std::printf("farmer field %d,%d %dx%d state=%d crop=%s busy=%d water=%.1f\n", f.territoryPos.X,
                    f.territoryPos.Y, f.territoryWidth, f.territoryHeight, static_cast<int>(f.TerritoryButtonState()),
                    f.plantNameLast.Empty() ? "-" : f.plantNameLast.Str().c_str(), f.isBusy ? 1 : 0,
                    static_cast<double>(f.AverageSoilRainValue()));
    }
    std::printf("farmer buildings garage=%d silo=%d pen=%d warehouse=%d cooled=%d butchery=%d mill=%d juice=%d "
                "pasteuriser=%d cannery=%d press=%d vehicleSets=%d\n",
                p.IndexGarage, p.IndexSilo, p.IndexPen, p.IndexStorage, p.IndexStorageCold, p.IndexButchery,
                p.IndexMill, p.IndexJuiceFactory, p.IndexPasteurizer, p.IndexCannery, p.IndexPressAndSort,
                p.IndexVehicle);
    for (const TBuilding* pen : AI->Pens()) {
        const tAnimalProperties& herd = pen->buildingProperties.animalProperties;
        std::printf("farmer herd %s animals=%d state=%d\n",
                    herd.animalName.Empty() ? "-" : herd.animalName.Str().c_str(), herd.ActualNumberOfAnimals(),
                    static_cast<int>(herd.EvolveState()));
    }
    long double tonnes = 0;
    for (std::int32_t i = 0; StorageListAI && i < StorageListAI->Count(); ++i)
        tonnes += StorageListAI->GetItem(i)->properties.quantity;
    std::printf("farmer store lots=%d tonnes=%.3f\n", StorageListAI ? StorageListAI->Count() : 0,
                static_cast<double>(tonnes));
}

// The game's lines; a quiet run still says where it set its speed back.
void PrintLines(THeadlessGame& game, bool quiet)
{
    for (const std::string& line : game.TakeLines())
        if (!quiet || line.starts_with("speed "))
            std::printf("  %s\n", line.c_str());
}

// The pen actions of the options that fall before the day.
void RunPenActions(const tOptions& o, std::int64_t day)
{
    for (const tOptions::tPenAction& a : o.penActions) {
        if (a.day != day)
            continue;
        TBuilding* pen = BuildingList->GetItemByID(BuildingList->GetIDFromCoordinate(a.x, a.y));
        bool done = false;
        if (pen && pen->buildingProperties.buildingType == sbBuildings_AnimalRelated) {
            if (a.action == "feed" || a.action == "organic")
                done = pen->BuyFodder(a.action == "organic");
            else if (a.action == "repair")
                done = pen->RepairFence();
            else if (a.action == "clear" || a.action == "auto") {
                if (a.action == "clear")
                    pen->ClearPen();
                else
                    pen->buildingProperties.animalProperties.isAutoFodderOn = true;
                done = true;
            } else
                done = pen->BuyAnimalToPen("[ANIMAL " + a.action + "]");
        }
        std::printf("pen %d,%d %s day %lld %s\n", a.x, a.y, a.action.c_str(), static_cast<long long>(day),
                    done ? "done" : "refused");
    }
}

// Every pen's herd, the animal goods in store and the average soil of the map.
// Ticks the day up to its hour and minute; false when the game has ended.
bool PlayDayUntil(THeadlessGame& game, std::int32_t hour, std::int32_t minute)
{
    const TDateTime until = DateOf(GameState.gameDate) + EncodeTime(hour, minute, 0, 0);
    while (GameState.gameDate < until) {
        if (GameState.gameEnded)
            return false;
        game.Tick();
    }
    return !GameState.gameEnded;
}

void PrintPens()
{
    for (std::int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i) {
        const TBuilding& b = *BuildingList->GetItem(i);
        const tBuildingProperties& p = b.buildingProperties;
        if (p.buildingType != sbBuildings_AnimalRelated)
            continue;
        const tAnimalProperties& h = p.animalProperties;
        const bool ai = p.BuildingOwner() == otAIRented || p.BuildingOwner() == otAIBought;
        std::printf("pen id=%d at=%d,%d %s animal=%s count=%d of %d state=%d weight=%.1f quality=%.2f food=%d auto=%s "
                    "organic=%s fence=%.2f/%d ill=%d:%s:%d,%d:%s:%d sprites=%zu\n",
                    p.ID, b.baseProperties.mapPos.X, b.baseProperties.mapPos.Y, ai ? "ai" : "player",
                    h.animalNameShort.Empty() ? "none" : h.animalNameShort.Str().c_str(), h.FActualNumberOfAnimals,
                    h.maxNumberOfAnimals, h.FEvolveState, static_cast<double>(h.FWeight),
                    static_cast<double>(h.FAnimalsQuality), h.foodAndWaterBuffer, h.isAutoFodderOn ? "on" : "off",
                    h.FIsOrganic ? "yes" : "no", static_cast<double>(h.FFenceQuality), h.FFenceState, h.ill1_day,
                    h.ill1_rolled ? "struck" : "spared", h.ill1_animalLost, h.ill2_day,
                    h.ill2_rolled ? "struck" : "spared", h.ill2_animalLost, b.animalList.size());
    }
    std::string goods;
    for (const auto& animal : AnimalDataList) {
        for (const std::string& name : {animal->produces.Str(), "[PRODUCT " + animal->animalNameShort + "]"}) {
            long double tonnes = 0;
            for (std::int32_t i = 0; StorageList && i < StorageList->Count(); ++i)
                if (StorageList->GetItem(i)->properties.itemName.Str() == name)
                    tonnes += StorageList->GetItem(i)->properties.quantity;
            if (tonnes > 0 && goods.find(name) == std::string::npos)
                goods += fmt::format(" {}={:.3f}", name, static_cast<double>(tonnes));
        }
    }
    std::printf("animal goods%s\n", goods.empty() ? " none" : goods.c_str());
    long double nutrient = 0, water = 0;
    const std::int32_t cells = GroundList ? GroundList->Count() : 0;
    for (std::int32_t i = 0; i < cells; ++i) {
        nutrient += GroundList->GetGround(i)->properties.groundProperties[0];
        water += GroundList->GetGround(i)->properties.groundProperties[1];
    }
    std::printf("soil nutrient=%.2f water=%.2f\n", cells ? static_cast<double>(nutrient / cells) : 0.0,
                cells ? static_cast<double>(water / cells) : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<tOptions> options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "scenario: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    THeadlessGame game;
    if (options->midGame ? !BuildMidGameScenario(game, options->setup, error) : !game.Start(options->setup, error)) {
        std::fprintf(stderr, "scenario: %s\n", error.c_str());
        return 1;
    }
    PrintLines(game, options->quiet);
    if (options->midGame) {
        const tMidGameFigures f = CountMidGameFigures();
        std::printf("mid-game date=%s money=%d fields=%d,%d vehicles=%d,%d buildings=%d pens=%d plants=%d "
                    "animals=%d harvests=%d\n",
                    DateText(GameState.gameDate).c_str(), GameState.money, f.playerFields, f.farmerFields,
                    f.playerVehicles, f.farmerVehicles, f.playerBuildings, f.stockedPens, f.runningPlants, f.animals,
                    f.harvests);
    }
    if (!options->load.empty()) {
        if (!LoadGameFromFile(options->load)) {
            std::fprintf(stderr, "scenario: %s cannot be loaded: %s\n", options->load.c_str(),
                         LastLoadGameError().c_str());
            return 1;
        }
        std::printf("loaded %s date=%s\n", options->load.c_str(), DateText(GameState.gameDate).c_str());
    }
    // A loaded game holds the roads and buildings its first run laid; its trips were searched there.
    if (options->load.empty()) {
        RoadsAndPaths(*options);
        if (!PlaceBuildings(*options) || !JoinFleet(*options))
            return 1;
        GameState.gameSpeed = options->speed;
    }
    game.HoldSpeed(options->speed);
    std::int64_t runningCostsPaid = 0;
    ClockStepWatch = [&](std::string_view step, const std::function<void()>& work) {
        const std::int32_t before = GameState.money;
        work();
        if (step == "runningCost")
            runningCostsPaid += before - GameState.money;
    };
    TTerritory* field = nullptr;
    const tPlantData* plant = nullptr;
    if (options->field) {
        plant = FindPlantDefinition(FixedString("[PLANT " + options->plant + "]"));
        if (!plant || options->fieldX + options->fieldW > MissionData->MapSizeX ||
            options->fieldY + options->fieldH > MissionData->MapSizeY) {
            std::fprintf(stderr, "scenario: the field or its plant %s is not in the game\n", options->plant.c_str());
            return 1;
        }
        // A loaded game already holds the field it was saved with, sown or not.
        for (std::int32_t i = 0; i < TerritoryList->Count() && !field; ++i) {
            const tTerritoryProperties& p = TerritoryList->GetGround(i)->properties;
            if (p.territoryPos.X == options->fieldX && p.territoryPos.Y == options->fieldY)
                field = TerritoryList->GetGround(i);
        }
        if (!field) {
            field = TerritoryList->AddNewTerritory({options->fieldX, options->fieldY, 0}, options->fieldW,
                                                   options->fieldH, 0, otOwnRented);
            AddAchievementProgress(actTerritory, 1);
        }
    }
    bool sown = options->farmRun || (field && field->properties.growingStarted);
    int farmStage = 0;
    for (std::int64_t day = 0; day < options->days; ++day) {
        if (options->reseed && day == options->reseedDay)
            RandSeed(*options->reseed);
        RunPenActions(*options, day);
        for (const tOptions::tJob& job : options->jobs)
            if (job.day == day && field)
                OrderJob(*field, job.job, job.name, job.item);
        if (field && options->farmRun)
            NextFarmJob(*field, *plant, farmStage);
        if (field && !sown && std::floor(GameState.gameDate) >= options->sowDate) {
            SowField(*field, *plant);
            sown = true;
        }
        const bool goesOn = options->live && options->hour >= 0 && day + 1 == options->days
                                ? PlayDayUntil(game, options->hour, options->minute)
                                : game.RunDay();
        std::vector<std::string> presses;
        PressContractButtons(*options, presses);
        PrintLines(game, options->quiet);
        if (!options->quiet)
            for (const std::string& line : presses)
                std::printf("  %s\n", line.c_str());
        if (!options->quiet) {
            std::printf("%s\n", DayLine().c_str());
            if (field)
                std::printf("%s\n", FieldLine(*field).c_str());
            for (std::int32_t i = 0; i < VehicleList->Count(); ++i)
                std::printf("%s\n", VehicleLine(*VehicleList->GetVehicle(i)).c_str());
        }
        if (!goesOn)
            break;
    }
    std::printf("end date=%s money=%d stars=%d\n", DateText(GameState.gameDate).c_str(), GameState.money,
                GameState.stars);
    std::printf("objects ground=%d effects=%d plants=%d wild=%d engine0=%d engine1=%d market=%d storage=%d "
                "storageAI=%d days=%zu warnings=%zu\n",
                GroundList ? GroundList->Count() : 0, EffectList ? EffectList->Count() : 0,
                PlantList ? PlantList->Count() : 0, WildPlantList ? WildPlantList->Count() : 0,
                MissionData->SpriteEngineOfLevel[0] ? MissionData->SpriteEngineOfLevel[0]->Count() : 0,
                MissionData->SpriteEngineOfLevel[1] ? MissionData->SpriteEngineOfLevel[1]->Count() : 0,
                Market ? Market->Count() : 0, StorageList ? StorageList->Count() : 0,
                StorageListAI ? StorageListAI->Count() : 0, MissionData->dailyClimate.size(),
                WeatherWarningList.size());
    if (field)
        std::printf("field yield=%.3f\n", static_cast<double>(field->GetYieldForHarvest(1.0L)));
    PrintBuildings(runningCostsPaid);
    PrintFarmer();
    PrintPens();
    PrintContracts();
    for (std::int32_t i = 0; StorageList && i < StorageList->Count(); ++i) {
        const tStorageItemProperties& lot = StorageList->GetItem(i)->properties;
        std::printf("lot %d %s %.3f t quality=%d cost=%.3f%s\n", lot.FID, lot.itemName.Str().c_str(),
                    static_cast<double>(lot.quantity), static_cast<int>(lot.quality),
                    static_cast<double>(lot.firstCost), lot.isHidden ? " hidden" : "");
    }
    std::printf("vehicles %d ai=%d\n", VehicleList->Count(), VehicleListAI ? VehicleListAI->Count() : 0);
    int status = 0;
    if (options->hour >= 0) {
        // The view at that time of the last day, the tint recomputed as at the normal speed.
        if (!options->live)
            GameState.gameDate = DateOf(GameState.gameDate) + EncodeTime(options->hour, options->minute, 0, 0);
        GameState.gameSpeed = kSpeedNormal;
    }
    if (options->confirm)
        OpenAdviceConfirmation();
    if (!options->logLines.empty()) {
        for (const tOptions::tLogLine& line : options->logLines)
            if (MissionHooks.AddGUILogMessage)
                MissionHooks.AddGUILogMessage(line.type, line.text, otNone, -1);
        game.TakeLines();
        std::printf("log messages=%zu\n", LogMessages.size());
    }
    if (!options->save.empty()) {
        try {
            SaveGameToFile(options->save);
            std::printf("saved %s\n", options->save.c_str());
        } catch (const EStreamError& e) {
            std::fprintf(stderr, "scenario: the game cannot be saved: %s\n", e.what());
            status = 1;
        }
    }
    if (!options->png.empty() && !game.SaveView(options->png, options->atX, options->atY, options->zoom)) {
        std::fprintf(stderr, "scenario: the picture cannot be written to %s\n", options->png.c_str());
        status = 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("time ticks=%lld seconds=%.3f\n", static_cast<long long>(game.Ticks()), seconds);
    return status;
}

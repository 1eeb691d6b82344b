#pragma once

// The scenario tool's command line: what a run sets up, orders and prints, read from its options.

#include "shell/HeadlessGame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::scenario {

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
    // Games back to back until this many game years have passed; 0 for none.
    std::int32_t soakYears = 0;
    struct tLogLine {
        tLogMessageType type = lmtInfo;
        std::string text;
    };
    std::vector<tLogLine> logLines;
    // A deal on land at X,Y of W x H cells, done before the first day as the territory window
    // would do it.
    enum class tLandAction : std::uint8_t { rent, buy, buyout, terminate, sell };
    struct tTerritoryDeal {
        tLandAction action = tLandAction::rent;
        std::int32_t x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<tTerritoryDeal> territoryDeals;
    // The game window opened over the view before the picture (a name of NamedWindows()).
    std::string window;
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
    "                [--log info|warning|error:TEXT ...]\n"
    "                [--territory rent|buy|buyout|terminate|sell,X,Y,W,H ...]\n"
    "                [--window NAME]\n"
    "       scenario --soak-years N [--seed N] [--quiet]\n";

// The options of the command line; none and an error text when one is unknown, lacks its value or is out of range.
std::optional<tOptions> ParseOptions(int argc, char** argv, std::string& error);

} // namespace quorvane::scenario

/*
 * Turns the command line into one tOptions, or into an error text and no options at all.
 * ParseOptions walks the arguments once from left to right, and the helpers for compound values
 * split the text, check each part and fill the same tOptions. A helper that fails answers only
 * false or nullopt; ParseOptions then words the error and stops, so half-filled options never
 * reach the caller. Names of plants, buildings, vehicles and items pass through as plain text,
 * since nothing here looks them up.
 */
#include "ScenarioOptions.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string_view>

namespace quorvane::scenario {

namespace {

// The options followed by a value: one of them last on the line lacks it, any other is unknown.
constexpr std::string_view kValueOptions[] = {
    "--seed", "--reseed",   "--load",       "--save",      "--png",       "--country",   "--difficulty",
    "--mode", "--days",     "--size",       "--at",        "--road",      "--path",      "--hour",
    "--zoom", "--building", "--production", "--pen",       "--contracts", "--speed",     "--vehicle",
    "--job",  "--log",      "--field",      "--territory", "--window",    "--soak-years"};

// Reads a whole number from lo to hi, both included, and takes it only when the entire text is the
// number: "12x" stops stoll after two characters, so used is 2 against a size of 3 and the result
// is none.
std::optional<std::int64_t> ParseInt(std::string_view text, std::int64_t lo, std::int64_t hi)
{
    // The largest 64-bit number, 9223372036854775807, has 19 digits, so longer text is turned away
    // before it is copied.
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    std::size_t used = 0;
    try {
        const long long value = std::stoll(std::string(text), &used);
        if (used != text.size() || value < lo || value > hi)
            return std::nullopt;
        // The value is in base 10, so the "08" of a date reads as 8 and not as a broken octal
        // number.
        return value;
    } catch (const std::exception&) {
        // stoll throws both for text without a number and for one too large for a long long;
        // callers see either as a value out of range.
        return std::nullopt;
    }
}

// Gives fccNone for a name not in the table, which the --job branch treats as an error.
// Fertilizing, sowing and spraying map to their stage2 commands, the other jobs to plain ones.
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

// Keeps empty parts, so "a,,b" gives three and "a," gives two, the last one empty; callers that
// need text in a part must test for it. Even an empty text gives one part, which is why parts[0]
// may be read without a size check. The parts are views into the caller's text, so whatever
// outlives it has to be copied into a std::string.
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

// Takes five parts, or six with a sowing date. The field flag is set last, after everything has
// passed, and without a date sowDate keeps the value it had.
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
        // The date has to split into exactly three parts here, or the reads of ymd[1] and ymd[2]
        // below would run past the end.
        if (ymd.size() != 3)
            return false;
        const auto year = ParseInt(ymd[0], 2014, 2064), month = ParseInt(ymd[1], 1, 12);
        const auto day = ParseInt(ymd[2], 1, 31);
        // ParseInt lets day 31 through for every month, so the month's own length is checked as
        // well. The test stands last because year, month and day may only be dereferenced once the
        // checks before it have found them present.
        if (!year || !month || !day || *day > DaysInMonth(static_cast<int>(*year), static_cast<int>(*month)))
            return false;
        o.sowDate = EncodeDate(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
    }
    o.field = true;
    return true;
}

// The numbers are checked first and the action's name last, and a deal is appended only when both
// fit. Repeated options therefore keep their order on the command line, the order in which the
// deals are done.
bool ParseTerritoryDeal(std::string_view text, tOptions& o)
{
    using tLandAction = tOptions::tLandAction;
    static constexpr std::pair<std::string_view, tLandAction> kActions[] = {{"rent", tLandAction::rent},
                                                                            {"buy", tLandAction::buy},
                                                                            {"buyout", tLandAction::buyout},
                                                                            {"terminate", tLandAction::terminate},
                                                                            {"sell", tLandAction::sell}};
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 5)
        return false;
    const auto x = ParseInt(parts[1], 0, 1023), y = ParseInt(parts[2], 0, 1023);
    const auto w = ParseInt(parts[3], 1, 1024), h = ParseInt(parts[4], 1, 1024);
    if (!x || !y || !w || !h)
        return false;
    for (const auto& [name, action] : kActions)
        if (name == parts[0]) {
            o.territoryDeals.push_back({action, static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y),
                                        static_cast<std::int32_t>(*w), static_cast<std::int32_t>(*h)});
            return true;
        }
    return false;
}

std::optional<double> ParseReal(std::string_view text, double lo, double hi)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(std::string(text), &used);
        // The range is written as a negated "inside" test because stod also accepts "nan": every
        // comparison with it is false, so value < lo || value > hi would let it through.
        if (used != text.size() || !(value >= lo && value <= hi))
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Reads NAME, side and two cells. The side has to be spelled "player" or "ai", so that a typing
// error is refused instead of counting as the player's.
bool ParseBuilding(std::string_view text, tOptions& o)
{
    const std::vector<std::string_view> parts = Split(text, ',');
    if (parts.size() != 6 || parts[0].empty() || (parts[1] != "player" && parts[1] != "ai"))
        return false;
    std::int32_t cells[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The four numbers follow the name and the side, so cell number i is part i + 2: parts 2
        // and 3 are the first corner, 4 and 5 the second.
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
    // The text gives the tonnes before the product, but tProductionSetting declares raw and
    // product side by side, so parts[4] comes ahead of the tonnes here. This list must follow the
    // order of the struct's fields.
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
    // A missing day becomes a present 0, so that the test below can treat an empty optional as a
    // bad number in either case.
    const auto day = parts.size() == 4 ? ParseInt(parts[3], 0, 100000) : std::optional<std::int64_t>(0);
    if (!x || !y || !day || parts[2].empty())
        return false;
    // The action is stored as it was typed: it may be an animal's name as well as one of the fixed
    // words, so only an empty one is refused here.
    o.penActions.push_back({static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y), std::string(parts[2]), *day});
    return true;
}

// Sets a flag for each word, so order and repeats make no difference, and a second --contracts
// adds to the first. An empty part matches no word, so "accept," is refused.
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
    // The suffix is seven characters long and must leave something before it. It is cut off first
    // so that the loop sees four plain numbers; where it is not allowed it stays and makes the
    // last number fail.
    if (allowKind && text.size() > 7 && text.substr(text.size() - 7) == ",tarmac") {
        pair.tarmac = true;
        text.remove_suffix(7);
    }
    std::int32_t values[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The first three numbers end at a comma and the fourth takes all that is left. With
        // "1,2,3,4,5" the fourth text is "4,5", which ParseInt refuses, so a surplus number is an
        // error.
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        const auto n = ParseInt(text.substr(0, comma), 0, 1023);
        if (!n)
            return std::nullopt;
        values[i] = static_cast<std::int32_t>(*n);
        // After the fourth number comma + 1 is one past the end of the text, and remove_prefix may
        // not go beyond it; hence the min.
        text.remove_prefix(std::min(text.size(), comma + 1));
    }
    pair.from = {values[0], values[1], 0};
    pair.to = {values[2], values[3], 0};
    return pair;
}

} // namespace

std::optional<tOptions> ParseOptions(int argc, char** argv, std::string& error)
{
    tOptions o;
    // These record that an option was named, which the values in setup cannot tell: a difficulty
    // of 0, for one, is a valid choice.
    bool seed = false, country = false, difficulty = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i on to the value, so the loop does not read it as an option afterwards. It may be
        // called once per option at most, and it takes whatever comes next, even text that begins
        // with two dashes.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string_view(argv[++i]);
        };
        std::optional<std::string_view> v;
        // Options without a value are dealt with before value() is called, as it would swallow the
        // argument after them.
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
        // Only an option that stands last gets here, and kValueOptions decides which of the two
        // errors fits. A new option with a value has to be added to that table as well as to the
        // chain below.
        if (!(v = value())) {
            const bool known =
                std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) != std::end(kValueOptions);
            error = known ? fmt::format("{} needs a value", arg) : fmt::format("unknown option {}", arg);
            return std::nullopt;
        }
        if (arg == "--seed") {
            const auto n = ParseInt(*v, 0, INT64_MAX);
            // The comma operator in the returns of this chain stores the error text first and then
            // yields nullopt as the result.
            if (!n)
                return error = "--seed takes a number of 0 or more", std::nullopt;
            o.setup.seed = static_cast<std::uint64_t>(*n);
            seed = true;
        } else if (arg == "--reseed") {
            const std::vector<std::string_view> parts = Split(*v, ',');
            // "7,30" gives the seed 7 and day 30, while "7" alone means day 0.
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
            // Campaign is the mode with neither flag set. Both flags are written each time, so the
            // last --mode on the line wins.
            o.setup.freePlay = *v == "freeplay";
            o.setup.tutorial = *v == "tutorial";
            if (*v != "campaign" && !o.setup.freePlay && !o.setup.tutorial)
                return error = "--mode takes campaign, freeplay or tutorial", std::nullopt;
        } else if (arg == "--days") {
            const auto n = ParseInt(*v, 0, 100000);
            if (!n)
                return error = "--days takes a number of 0 to 100000", std::nullopt;
            o.days = *n;
        } else if (arg == "--window") {
            o.window = std::string(*v);
        } else if (arg == "--png") {
            o.png = std::filesystem::absolute(std::string(*v)).string();
        } else if (arg == "--size") {
            const std::size_t x = v->find('x');
            // "1280x800" splits at index 4 into 1280 and 800. Without an x both sides become empty
            // and share the error for a size out of range.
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
            // sscanf needs a terminating zero, which a string_view does not promise, so the text
            // is copied.
            const std::string text(*v);
            const int read = std::sscanf(text.c_str(), "%d%c%d", &h, &colon, &m);
            // "7" reads one item and keeps minute 0, "7:30" reads three. "7:" reads two and "7-30"
            // has the wrong separator; both set h to -1, which the range test below refuses.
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
                // Throwing here sends a value out of range, or one with text after it, to the same
                // handler as the exceptions of stod.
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
            // With fewer than three parts the day stays empty and the test below stops at it,
            // before parts[2] is read.
            const auto day = parts.size() >= 3 ? ParseInt(parts[0], 0, 100000) : std::nullopt;
            const tFarmersCenterCommand job = parts.size() >= 3 ? JobByName(parts[1]) : fccNone;
            if (!day || job == fccNone || parts.size() > 4 || parts[2].empty())
                return error = "--job takes DAY,JOB,NAME[,ITEM]", std::nullopt;
            o.jobs.push_back({*day, job, std::string(parts[2]), parts.size() == 4 ? std::string(parts[3]) : ""});
        } else if (arg == "--log") {
            // Only the first colon separates, so "info:a:b" logs the text "a:b".
            const std::size_t colon = v->find(':');
            const std::string_view kind = v->substr(0, colon);
            if (colon == std::string_view::npos || (kind != "info" && kind != "warning" && kind != "error"))
                return error = "--log takes info, warning or error, a colon and the text", std::nullopt;
            o.logLines.push_back({kind == "warning" ? lmtWarning
                                  : kind == "error" ? lmtError
                                                    : lmtInfo,
                                  std::string(v->substr(colon + 1))});
        } else if (arg == "--territory") {
            if (!ParseTerritoryDeal(*v, o))
                return error = "--territory takes rent|buy|buyout|terminate|sell,X,Y,W,H", std::nullopt;
        } else if (arg == "--soak-years") {
            const auto n = ParseInt(*v, 1, 1000);
            if (!n)
                return error = "--soak-years takes a number of 1 to 1000", std::nullopt;
            o.soakYears = static_cast<std::int32_t>(*n);
        } else if (arg == "--field") {
            if (!ParseField(*v, o))
                return error = "--field takes X,Y,W,H,PLANT[,YYYY-MM-DD]", std::nullopt;
        } else {
            // Reached by an unknown option that has another argument after it; one at the end of
            // the line was reported above.
            error = fmt::format("unknown option {}", arg);
            return std::nullopt;
        }
    }
    // The soak plays the mid-game's games, of seed 1 unless another is named.
    if (o.soakYears > 0)
        return o;
    // A mid-game run needs no country or difficulty, but seed and days are still required. days
    // starts at -1, so a negative value means it was not given, while 0 is accepted.
    if (!seed || (!o.midGame && (!country || !difficulty)) || o.days < 0)
        return error = "--seed, --country, --difficulty and --days are needed", std::nullopt;
    o.setup.pictures = !o.png.empty();
    return o;
}

} // namespace quorvane::scenario

#include "game/SaveGameFixture.h"

#include "core/rtl/Random.h"
#include "simulation/GameClock.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include <cstdlib>
#include <fstream>
#include <future>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The biggest game the scenario tool makes: a campaign on the full map with the computer farmer,
// a rented field sown in the first summer, a road and a trip along it.
constexpr const char* kGame = "--seed 21 --country AUSTRALIA --difficulty 1 --mode campaign --quiet "
                              "--field 30,30,6,5,WHEAT,2014-09-01 "
                              "--road 20,20,20,60 --road 20,60,50,60,tarmac --path 20,20,50,60";
// About a game year and two months across a month change; under the sanitizers, whose scenario
// runs are some ten times slower, five weeks and five weeks.
constexpr int kDaysBefore = fixtures::kSanitized ? 40 : 300;
constexpr int kDaysAfter = fixtures::kSanitized ? 35 : 60;
constexpr int kReseed = 77;

// Runs the scenario tool in a process of its own; its output goes to a file beside the save.
std::future<int> Scenario(const std::string& arguments, const std::string& output)
{
    const std::string command =
        std::string(QV_BUILD_DIR) + "/scenario " + kGame + " " + arguments + " > " + output + " 2>&1";
    return std::async(std::launch::async, [command] { return std::system(command.c_str()); });
}

using Determinism = fixtures::ProgramStateTest;

// Two runs of one seed agree, and a run saved, loaded in a new process, reseeded and continued
// agrees with the run that went on reseeded at the same day.
TEST_F(Determinism, SavedAndContinuedGameEqualsTheLongRun)
{
    const fixtures::TempFolder folder("determinism");
    const std::string whole = std::to_string(kDaysBefore + kDaysAfter);
    const std::string reseed = " --reseed " + std::to_string(kReseed);
    auto longRun =
        Scenario("--days " + whole + reseed + "," + std::to_string(kDaysBefore) + " --save " + (folder / "long.dat"),
                 folder / "long.txt");
    auto again =
        Scenario("--days " + whole + reseed + "," + std::to_string(kDaysBefore) + " --save " + (folder / "again.dat"),
                 folder / "again.txt");
    ASSERT_EQ(
        Scenario("--days " + std::to_string(kDaysBefore) + " --save " + (folder / "first.dat"), folder / "first.txt")
            .get(),
        0);
    ASSERT_EQ(Scenario("--days " + std::to_string(kDaysAfter) + " --load " + (folder / "first.dat") + reseed +
                           " --save " + (folder / "continued.dat"),
                       folder / "continued.txt")
                  .get(),
              0);
    ASSERT_EQ(longRun.get(), 0);
    ASSERT_EQ(again.get(), 0);

    const auto longBody = fixtures::BodyOfFile(ReadAll(folder / "long.dat"));
    if (longBody != fixtures::BodyOfFile(ReadAll(folder / "again.dat")))
        ADD_FAILURE() << "two runs differ: "
                      << fixtures::FirstDifferenceOfFiles(folder / "long.dat", folder / "again.dat");
    if (longBody != fixtures::BodyOfFile(ReadAll(folder / "continued.dat")))
        ADD_FAILURE() << "the continued game differs: "
                      << fixtures::FirstDifferenceOfFiles(folder / "long.dat", folder / "continued.dat");
}

using DeterminismAtMidnight = fixtures::SaveGameWorld;

// The autosave is written at the month's midnight tick, before that day's work: a game loaded
// from it still runs that work.
TEST_F(DeterminismAtMidnight, GameSavedAtTheMonthsTickGoesOnAsTheRunningOne)
{
    std::vector<std::uint8_t> saved;
    // The game as the autosave would write it, in its place.
    ClockStepWatch = [&saved](std::string_view step, const std::function<void()>& work) {
        if (step == "autosave")
            saved = SaveGameToBytes();
        else
            work();
    };
    for (int tick = 0; tick < 100000 && saved.empty(); ++tick)
        game->Tick();
    ClockStepWatch = nullptr;
    ASSERT_FALSE(saved.empty());
    RandSeed(kReseed);
    for (int day = 0; day < 40; ++day)
        ASSERT_TRUE(game->RunDay());
    const tSaveBody running = WriteSaveBody();

    ASSERT_TRUE(LoadGameFromBytes(saved)) << LastLoadGameError();
    RandSeed(kReseed);
    for (int day = 0; day < 40; ++day)
        ASSERT_TRUE(game->RunDay());
    EXPECT_EQ(fixtures::FirstDifference(running, WriteSaveBody()), "");
}

} // namespace
} // namespace quorvane

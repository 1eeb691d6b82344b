#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

struct tRun {
    int status = -1;
    std::string output;
};

// The scenario tool run in the folder with the arguments, its output and errors together; a run
// that hangs is ended after ten minutes.
tRun RunScenario(const fs::path& folder, const std::string& arguments)
{
    const fs::path output = folder / "output.txt";
    const std::string command = "cd '" + folder.string() + "' && timeout 600 " + QV_BUILD_DIR + "/scenario " +
                                arguments + " > '" + output.string() + "' 2>&1";
    tRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

TEST(ScenarioTool, NamesAWrongOptionForWhatItIs)
{
    const fixtures::TempFolder folder("scenario-options");
    struct Case {
        const char* arguments;
        const char* error;
    };
    for (const Case c : {Case{"--seed 1 --days 1 --bogus", "scenario: unknown option --bogus\n"},
                         Case{"--seed 1 --bogus 3", "scenario: unknown option --bogus\n"},
                         Case{"--days 1 --seed", "scenario: --seed needs a value\n"}}) {
        SCOPED_TRACE(c.arguments);
        const tRun run = RunScenario(folder.path, c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output.rfind(c.error, 0), 0u) << run.output;
    }
}

// A load of a named pipe waited for a writer for ever, and a folder was "larger than any saved
// game": both are refused at once, saying what they are.
TEST(ScenarioTool, RefusesToLoadWhatIsNoFile)
{
    const fixtures::TempFolder folder("scenario-load");
    ASSERT_EQ(::mkfifo((folder.path / "pipe.dat").c_str(), 0600), 0);
    fs::create_directory(folder.path / "folder.dat");
    const std::pair<const char*, const char*> cases[] = {{"pipe.dat", "it is not a regular file"},
                                                         {"folder.dat", "it is a folder"}};
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        const tRun run = RunScenario(
            folder.path, std::string("--seed 1 --country AUSTRALIA --difficulty 1 --days 1 --quiet --load ") + file);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(reason), std::string::npos) << run.output;
    }
}

// The game works in its program folder; the picture is named from where the tool was started.
TEST(ScenarioTool, WritesThePictureWhereItWasStarted)
{
    const fixtures::TempFolder folder("scenario-png");
    const tRun run =
        RunScenario(folder.path, "--seed 1 --country CANADA --difficulty 1 --days 0 --quiet --png view.png");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(folder.path / "view.png")) << run.output;
    EXPECT_FALSE(fs::exists(fs::path(QV_BUILD_DIR) / "view.png"));
}

// A field turning harvestable slows the game to the normal speed; the tool goes back to its
// own at once, so the days after it take as few ticks as those before.
TEST(ScenarioTool, HoldsItsSpeedAfterAnAlert)
{
    const fixtures::TempFolder folder("scenario-speed");
    const tRun run =
        RunScenario(folder.path, "--seed 7 --country GERMANY --difficulty 1 --days 96 --field 20,20,10,4,WHEAT");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\n  speed 1 set back to 20 at 2014-06-01 "), std::string::npos) << run.output;
    const std::size_t ticks = run.output.rfind("time ticks=");
    ASSERT_NE(ticks, std::string::npos) << run.output;
    // Some 29 ticks a day at the fastest speed; a day at the normal speed takes 28800.
    EXPECT_LT(std::stoll(run.output.substr(ticks + 11)), 96 * 40) << run.output.substr(ticks);
}

// The land deals go as the territory window's: a rented field bought out and sold, a bought
// field not given back as a rent, an area out of size refused.
TEST(ScenarioTool, DealsInLandAsTheTerritoryWindowDoes)
{
    const fixtures::TempFolder folder("scenario-territory");
    const tRun run = RunScenario(folder.path, "--seed 1 --country AUSTRALIA --difficulty 1 --days 0 --quiet "
                                              "--territory rent,19,80,10,5 --territory buy,30,73,10,5 "
                                              "--territory buyout,19,80,10,5 --territory sell,19,80,10,5 "
                                              "--territory terminate,30,73,10,5 --territory rent,0,0,2,2");
    EXPECT_EQ(run.status, 0) << run.output;
    for (const char* line :
         {"territory rent 19,80 10x5 id=1 price=7\n", "territory buy 30,73 10x5 id=2 price=5200\n",
          "territory buyout 19,80 10x5 done price=5100\n", "territory sell 19,80 10x5 done price=2550\n",
          "territory terminate 30,73 10x5 refused price=0\n",
          "territory rent 0,0 2x2 refused: not free, without a road or out of size\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
    EXPECT_NE(run.output.find("end date=2014-03-01 money=12250 "), std::string::npos) << run.output;
}

// The tool's user folder starts empty; the load page opens on the running game, saved into a slot.
TEST(ScenarioTool, OpensTheLoadPageOnTheGameItSaved)
{
    const fixtures::TempFolder folder("scenario-load-page");
    const tRun run = RunScenario(folder.path, "--seed 1 --country CANADA --difficulty 1 --days 0 --quiet "
                                              "--window menu-load --png load.png");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\nwindow menu-load\n"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(folder.path / "load.png")) << run.output;
}

// Jobs ordered by --job work the field as the player's orders do: the tool does not sow a field
// whose sowing is ordered, the seed is named as the vehicles are, an unknown one is refused, and a
// machine that never left the garage shows no cell.
TEST(ScenarioTool, OrdersTheJobsOnTheFieldAsNamed)
{
    const fixtures::TempFolder folder("scenario-jobs");
    const tRun run = RunScenario(
        folder.path, "--seed 3 --country AUSTRALIA --difficulty 1 --days 3 --road 50,58,74,58 "
                     "--building 'GARAGE SMALL,player,56,53,58,57' --field 60,60,5,4,CABBAGE "
                     "--vehicle 'PLOUGH SMALL,buy' --vehicle 'PLANTER GREEN SMALL,buy' --vehicle 'HARVESTER SMALL,buy' "
                     "--job '0,plough,PLOUGH SMALL' --job '1,sow,PLANTER GREEN SMALL,CABBAGE' "
                     "--job '2,sow,PLANTER GREEN SMALL,PUMPKINX'");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::size_t ploughed = run.output.find("\n2014-03-02 ");
    const std::size_t sowing = run.output.find("job 2014-03-02 PLANTER GREEN SMALL [PLANT CABBAGE] -> given\n");
    ASSERT_NE(ploughed, std::string::npos) << run.output;
    ASSERT_NE(sowing, std::string::npos) << run.output;
    EXPECT_NE(run.output.substr(ploughed, sowing - ploughed).find(" state=0 left=-1 "), std::string::npos)
        << "not sown before its job: " << run.output;
    EXPECT_NE(run.output.find(" state=5 left=7 ", sowing), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("plants=20 ", sowing), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("job 2014-03-03 PLANTER GREEN SMALL PUMPKINX -> unknown item\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  vehicle 7 [VEHICLE HARVESTER SMALL] garage cell=-\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("cell=0,0"), std::string::npos) << run.output;
}

TEST(ScenarioTool, PrintsEveryMonthsSummaryQuietOrNot)
{
    const fixtures::TempFolder folder("scenario-summary");
    const tRun run = RunScenario(folder.path, "--seed 7 --country AUSTRALIA --difficulty 1 --days 62 --quiet");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::size_t march = run.output.find("summary month=2014-03 income=");
    ASSERT_NE(march, std::string::npos) << run.output;
    EXPECT_TRUE(march == 0 || run.output[march - 1] == '\n') << "a line of its own";
    EXPECT_NE(run.output.find(" advice=", march), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nsummary month=2014-04 income=", march), std::string::npos) << run.output;
}

} // namespace
} // namespace quorvane

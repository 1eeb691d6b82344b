/*
 * Takes one headless game through start-ups, new games and loads, and checks after each step
 * whether the shared plant and animal lists hold the pack's growth values or the tutorial's. Every
 * step works on the state the one before it left, so the rows of the table are a single sequence
 * and not separate cases. Two rows store a save in memory for a later row to load.
 */
#include "game/SaveGameFixture.h"

#include "core/UAnimals.h"
#include "core/UPlant.h"
#include "screens/UGUIpTutorial.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

// The cabbage's growth phases and the cow's age values as a game grows them.
struct tGrowth {
    std::array<std::int32_t, 8> phases{};
    std::int32_t lifeTime = 0, matureStart = 0, matureEnd = 0;
    bool operator==(const tGrowth&) const = default;
};

// Searches by name at every call and returns the live record, so a caller can change it and no
// reference is kept across a restart or a load.
tPlantData& Cabbage()
{
    for (const auto& plant : PlantDataList)
        if (plant->plantName.Str() == "[PLANT CABBAGE]")
            return *plant;
    throw std::runtime_error("no cabbage in the pack");
}

tAnimalData& Cow()
{
    for (const auto& animal : AnimalDataList)
        if (animal->animalName == "[ANIMAL COW]")
            return *animal;
    throw std::runtime_error("no cow in the pack");
}

tGrowth Growth()
{
    tGrowth g;
    // growPhase is read from index 1 and phases from 0: growPhase[4] lands in phases[3], the first
    // entry in which kPack and kTutorial differ.
    for (int phase = 1; phase <= 8; ++phase)
        g.phases[static_cast<std::size_t>(phase - 1)] = Cabbage().growPhase[phase];
    g.lifeTime = Cow().lifeTime;
    g.matureStart = Cow().matureStart;
    g.matureEnd = Cow().matureEnd;
    return g;
}

// As the pack's records give them: a cabbage of 0, 0, 8, 16, 12, 16, 10, 10 days and a cow of
// 2000 days, grown from 1 % to 2.5 % of them.
const tGrowth kPack{{0, 0, 8, 16, 12, 16, 10, 10}, 2000, 20, 50};
// The tutorial's: the cabbage's four growing phases of 5 days, a cow of 50 days grown from 10 to 25.
const tGrowth kTutorial{{0, 0, 8, 5, 5, 5, 5, 10}, 50, 10, 25};

class TutorialItemConfiguration : public ProgramStateTest {
protected:
    void SetUp() override { LinkBuiltContent(); }
    void TearDown() override { game.reset(); }

    // The real start-up, as a fresh program run does it, into a campaign game.
    void StartProgram()
    {
        // Destroys the old game first; the assignment below alone would build the second game
        // while the first still existed.
        game.reset();
        game = std::make_unique<THeadlessGame>();
        tHeadlessGameSetup setup;
        setup.seed = 5;
        std::string error;
        ASSERT_TRUE(game->Start(setup, error)) << error;
        ASSERT_NE(GUITutorial, nullptr);
    }
    static void NewGame(bool tutorial, bool freePlay)
    {
        tNewGameChoice choice;
        choice.country = "AUSTRALIA";
        choice.tutorial = tutorial;
        choice.freePlay = freePlay;
        std::string error;
        ASSERT_TRUE(StartChosenGame(choice, error)) << error;
    }
    static void Load(const std::vector<std::uint8_t>& file)
    {
        ASSERT_TRUE(LoadGameFromBytes(file)) << LastLoadGameError();
    }

    std::unique_ptr<THeadlessGame> game;
};

TEST_F(TutorialItemConfiguration, OnlyATutorialGameGrowsTheFastCabbageAndCow)
{
    std::vector<std::uint8_t> tutorialSave, campaignSave;
    bool campaignUnlocked = false;
    struct Row {
        const char* what;
        std::function<void()> act;
        const tGrowth& growth;
    };
    const Row rows[] = {
        {"start-up", [&] { StartProgram(); }, kPack},
        {"a tutorial game",
         [&] {
             NewGame(true, false);
             EXPECT_TRUE(Cabbage().properties.unlocked);
             tutorialSave = SaveGameToBytes();
         },
         kTutorial},
        {"then free play", [] { NewGame(false, true); }, kPack},
        {"then a campaign",
         [&] {
             NewGame(false, false);
             // What the player unlocked and the advice given are the game's own, and its save's.
             campaignUnlocked = !Cabbage().properties.unlocked;
             // The opposite of what the new campaign gave goes into the save, for example true
             // where it was false, so a load that merely fell back to the new campaign's value
             // would fail the check.
             Cabbage().properties.unlocked = campaignUnlocked;
             Cabbage().properties.preferredType = aMostly;
             campaignSave = SaveGameToBytes();
         },
         kPack},
        {"a tutorial again", [] { NewGame(true, false); }, kTutorial},
        {"the campaign save loaded after it",
         [&] {
             Load(campaignSave);
             EXPECT_EQ(Cabbage().properties.unlocked, campaignUnlocked);
             EXPECT_EQ(Cabbage().properties.preferredType, aMostly);
         },
         kPack},
        {"a fresh program", [&] { StartProgram(); }, kPack},
        {"the tutorial save loaded in it",
         [&] {
             // The start-up before this has put the pack's values back, so the tutorial's 5-day
             // phases must come from the load itself.
             Load(tutorialSave);
             EXPECT_TRUE(Cabbage().properties.unlocked);
             EXPECT_TRUE(GUITutorial->ObjectVisible());
             EXPECT_EQ(GUITutorial->FuncIndex(), 0) << "a loaded tutorial starts again";
         },
         kTutorial},
        {"a campaign without the copies kept at start-up",
         [] {
             // With no copies to restore from, the campaign keeps the values the tutorial load
             // left, hence kTutorial for this row, yet it must still hide the tutorial. A row
             // added after this one would start from those values too.
             GUITutorial->SavedPlantData.reset();
             GUITutorial->SavedAnimalData.reset();
             NewGame(false, false);
             EXPECT_FALSE(GUITutorial->ObjectVisible());
         },
         kTutorial},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.act();
        // A failed ASSERT in StartProgram, NewGame or Load leaves only that helper, so the loop
        // has to stop here before later rows run on a broken state.
        if (HasFatalFailure())
            return;
        EXPECT_EQ(Growth(), row.growth);
    }
}

} // namespace
} // namespace quorvane::fixtures

/*
 * Checks that a TGlobalStateGuard undoes what a test does to the program's globals: values, an
 * owned list and the random generator are set up, changed inside the guard's scope and compared
 * once it has ended.
 */
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using fixtures::TGlobalStateGuard;

TEST(GlobalStateGuard, PutsBackValuesAndTheObjectsTheGlobalsOwn)
{
    GameState.difficulty = 2;
    SaveFileVersion = 7;
    ArchiveSource = kArchiveFromPath;
    GameMusicChannel[1] = 11;
    SoundEffectChannels[0] = 5;
    ProductDataList.push_back(std::make_unique<tProductData>());
    // The address is kept to tell the saved object itself from an equal copy.
    const tProductData* product = ProductDataList.back().get();
    RandSeed(42);
    const int32_t firstRoll = Random(1000);
    // Seeding again rewinds the generator, so the roll after the scope equals firstRoll only if
    // the guard also undoes the roll made inside it.
    RandSeed(42);
    {
        TGlobalStateGuard guard;
        // Values stay as they were for the test; owned lists start empty.
        EXPECT_EQ(GameState.difficulty, 2);
        EXPECT_TRUE(ProductDataList.empty());

        GameState.difficulty = 0;
        SaveFileVersion = 1;
        ArchiveSource = kArchiveFromProgramFolder;
        GameMusicChannel[1] = 99;
        SoundEffectChannels[0] = 6;
        ProductDataList.push_back(std::make_unique<tProductData>());
        CounterDictionary[3] = 4;
        Translate = std::make_unique<TTranslate>();
        Random(1000);
    }
    EXPECT_EQ(GameState.difficulty, 2);
    EXPECT_EQ(SaveFileVersion, 7);
    EXPECT_EQ(ArchiveSource, kArchiveFromPath);
    EXPECT_EQ(GameMusicChannel[1], 11u);
    EXPECT_EQ(SoundEffectChannels[0], 5u);
    // Neither of these two is set before the guard, so the test relies on both being empty when it
    // starts.
    EXPECT_TRUE(CounterDictionary.empty());
    EXPECT_EQ(Translate, nullptr);
    ASSERT_EQ(ProductDataList.size(), 1u);
    EXPECT_EQ(ProductDataList[0].get(), product) << "the saved objects themselves come back";
    EXPECT_EQ(Random(1000), firstRoll);

    ProductDataList.clear();
    GameState.difficulty = 0;
    GameMusicChannel[1] = 0;
    SoundEffectChannels[0] = 0;
}

} // namespace
} // namespace quorvane

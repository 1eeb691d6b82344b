/*
 * Checks the stored layout of an animal, how a herd is scaled down to at most six sprites, and how
 * those sprites are matched to the free places of a pen. MatchAnimalSprites takes places out of
 * the caller's vector when it adds animals and puts them back when it removes some, and AnimalsOf
 * then reads the animals from the pen. Living animals are also counted in the global AnimalList,
 * which a removed one leaves when the sprite engine frees it in Dead. The stream tests write a
 * pen's animals and read them into a second list, or spoil the bytes and expect the load to fail.
 */
#include "simulation/UAnimals.h"

#include "core/UAnimals.h"
#include "core/rtl/Random.h"
#include "core/rtl/Streams.h"
#include "support/ProgramState.h"
#include "support/RecordBytes.h"

#include "MapFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvane {
namespace {

TEST(AnimalRecord, HoldsItsFieldsAtTheirOffsets)
{
    tAnimalSpriteProperties r;
    r.animalID = 7;
    r.animalName = "[ANIMAL COW]";
    r.animRepeatCount = 55;
    r.assignedToBuildingID = 12;
    r.animState = asEat;
    TMemoryStream s;
    WriteRecord(s, r);
    ASSERT_EQ(s.Size(), kAnimalSpritePropertiesSize);
    EXPECT_EQ(fixtures::Int32At(s, 0), 7);
    // The name takes 256 bytes, one for the length and 255 for characters, so the next field
    // starts at 4 + 256 = 260.
    EXPECT_EQ(fixtures::ValueAt<uint8_t>(s, 4), 12u); // the name's length
    EXPECT_EQ(fixtures::Int32At(s, 260), 55);
    EXPECT_EQ(fixtures::Int32At(s, 264), 12);
    EXPECT_EQ(fixtures::ValueAt<uint8_t>(s, 268), 2u);
    s.SetPosition(0);
    const auto back = ReadRecord<tAnimalSpriteProperties>(s);
    EXPECT_EQ(back.animalName.Str(), "[ANIMAL COW]");
    EXPECT_EQ(back.assignedToBuildingID, 12);
}

struct WantedCase {
    int32_t count, maxNumber, sprites;
};
class AnimalSpritesWantedTable : public ::testing::TestWithParam<WantedCase> {};

// The result is 6 * count / maxNumber, rounded: 1 of 3 gives 2, and 3 of 3 gives the full 6.
TEST_P(AnimalSpritesWantedTable, ScalesTheHerdToSixSprites)
{
    const WantedCase& c = GetParam();
    EXPECT_EQ(AnimalSpritesWanted(c.count, c.maxNumber), c.sprites) << c.count << " of " << c.maxNumber;
}

// Halves round to the even neighbour: 9 of 12 is 4.5 and gives 4. A herd of at least one animal
// keeps a sprite, while a count or a capacity of zero or less gives 0 and so never divides by
// zero.
INSTANTIATE_TEST_SUITE_P(Animal, AnimalSpritesWantedTable,
                         ::testing::Values(WantedCase{3, 3, 6}, WantedCase{1, 3, 2}, WantedCase{12, 12, 6},
                                           // 6 / 12 is a half and rounds to 0: one sprite stays.
                                           WantedCase{1, 12, 1}, WantedCase{9, 12, 4}, WantedCase{0, 12, 0},
                                           WantedCase{-2, 12, 0}, WantedCase{4, 0, 0}, WantedCase{5, -1, 0}));

// A map world with a cow definition whose pictures stand in the pack.
class AnimalWorld : public fixtures::MapWorld {
protected:
    void SetUp() override
    {
        fixtures::MapWorld::SetUp();
        AnimalList = std::make_unique<TAnimalList>();
        MediaFiles.emplace_back().MediaFileName = "Animals.asvf";
        auto cow = std::make_unique<tAnimalData>();
        cow->animalName = "[ANIMAL COW]";
        cow->animalNameShort = "COW";
        cow->animImageNameIdle1 = "cow_idle1_56x44";
        cow->animImageNameEat = "cow_eat_56x44";
        AnimalDataList.push_back(std::move(cow));
        // A picture is looked up by the media file's name joined directly to the picture's own
        // name, so both strings must match the entries above or the animal finds no image.
        fixtures::AddPatternImage(Images(), "Animals.asvfcow_idle1_56x44", 56, 44, 56, 44, 4);
        fixtures::AddPatternImage(Images(), "Animals.asvfcow_eat_56x44", 56, 44, 56, 44, 4);
        // A fixed seed makes the random offsets, repeat counts and state changes the same in each
        // run.
        RandSeed(5);
    }
    void TearDown() override
    {
        // The list goes before the world underneath it is taken down, the reverse of SetUp.
        AnimalList.reset();
        fixtures::MapWorld::TearDown();
    }

    TSpriteEngine& Objects() { return *MissionData->SpriteEngineOfLevel[1]; }
    // Places are laid out three to a row so that no two are alike: the fifth, with i = 4, is at 10
    // + 1, 20 + 1.
    static std::vector<tMapCoordinate> Places(int n)
    {
        std::vector<tMapCoordinate> places;
        for (int i = 0; i < n; ++i)
            places.push_back({10 + i % 3, 20 + i / 3, -1});
        return places;
    }

    fixtures::TGlobalStateGuard guard_;
    // A pen's list, as a building holds it: it outlives the engine that frees its animals.
    TMapElementItems pen;
};

TEST_F(AnimalWorld, SpritesStopWhenThePlacesRunOut)
{
    std::vector<tMapCoordinate> places = Places(2);
    // Six sprites are wanted but two places are free, so matching stops at two without an error.
    MatchAnimalSprites(pen, places, 6, "[ANIMAL COW]", 3, &Objects());
    EXPECT_EQ(static_cast<int32_t>(pen.size()), 2);
    EXPECT_TRUE(places.empty());
    EXPECT_EQ(AnimalList->Count(), 2);
}

TEST_F(AnimalWorld, AReducedHerdGivesItsPlacesBack)
{
    // Capacity 100 for animals of size 30: three animals, six sprites; one left shows two.
    std::vector<tMapCoordinate> places = Places(8);
    // AnimalSpritesWanted(3, 3) is 6, which leaves 8 - 6 = 2 places free.
    MatchAnimalSprites(pen, places, AnimalSpritesWanted(3, 3), "[ANIMAL COW]", 3, &Objects());
    ASSERT_EQ(static_cast<int32_t>(pen.size()), 6);
    EXPECT_EQ(places.size(), 2u);
    std::set<std::pair<int32_t, int32_t>> used;
    for (TAnimal* a : AnimalsOf(pen)) {
        // The set drops repeated positions, so its size equals the sprite count just when no place
        // was used twice.
        used.insert({a->baseProperties.mapPos.X, a->baseProperties.mapPos.Y});
        EXPECT_EQ(a->properties.assignedToBuildingID, 3);
        EXPECT_EQ(a->ImageName(), "Animals.asvfcow_idle1_56x44");
        EXPECT_GE(a->baseProperties.offsetX, -2);
        EXPECT_LE(a->baseProperties.offsetX, 11);
    }
    EXPECT_EQ(used.size(), 6u) << "one sprite a place";

    // One animal of three wants 2 sprites, so four are removed and their places return: 2 + 4 = 6.
    MatchAnimalSprites(pen, places, AnimalSpritesWanted(1, 3), "[ANIMAL COW]", 3, &Objects());
    EXPECT_EQ(static_cast<int32_t>(pen.size()), 2);
    EXPECT_EQ(places.size(), 6u);
    // Removed animals stay in AnimalList until the engine frees them, so the count is correct only
    // after this call.
    Objects().Dead();
    EXPECT_EQ(AnimalList->Count(), 2) << "the removed sprites left the list when freed";
}

TEST_F(AnimalWorld, StandsStillThenPicksItsNextRun)
{
    std::vector<tMapCoordinate> places = Places(1);
    MatchAnimalSprites(pen, places, 1, "[ANIMAL COW]", 3, &Objects());
    // The checked at() throws if matching made no animal, where plain indexing would be undefined.
    TAnimal& cow = *AnimalsOf(pen).at(0);
    EXPECT_EQ(cow.properties.animState, asNone);
    EXPECT_GE(cow.properties.animRepeatCount, 50);
    EXPECT_LE(cow.properties.animRepeatCount, 69);
    EXPECT_EQ(cow.AnimCount(), 1);
    EXPECT_TRUE(cow.DoAnimate());

    // Every run ends in OnAnimEnd; once the still repeats are done a new state follows, and
    // each state keeps animating.
    std::set<int> states;
    // The run must be long enough for the still repeats, at least 50, to end several times, or the
    // set below would lack a state.
    for (int step = 0; step < 2000; ++step) {
        Objects().Move(1.0);
        states.insert(cow.properties.animState);
        ASSERT_TRUE(cow.DoAnimate()) << "step " << step;
    }
    EXPECT_EQ(states, (std::set<int>{asNone, asIdle, asEat}));
    // The state is forced by hand, as the random choice might have left another. Setting the image
    // then has to bring the eating picture with its four frames and a single repeat.
    cow.properties.animState = asEat;
    ASSERT_TRUE(cow.SetProperAnimImageRegardingStatus(gs_None));
    EXPECT_EQ(cow.ImageName(), "Animals.asvfcow_eat_56x44");
    EXPECT_EQ(cow.AnimCount(), 4);
    EXPECT_EQ(cow.properties.animRepeatCount, 1);
}

TEST_F(AnimalWorld, AnUnknownHerdSetsNoImage)
{
    // No engine is given, and no definition carries the name set next, so the failure must leave
    // the image name empty.
    TAnimal animal(nullptr, false);
    animal.properties.animalName = "[ANIMAL UNICORN]";
    EXPECT_FALSE(animal.SetProperAnimImageRegardingStatus(gs_None));
    EXPECT_TRUE(animal.ImageName().empty());
}

TEST_F(AnimalWorld, ListStreamRoundTrips)
{
    std::vector<tMapCoordinate> places = Places(4);
    MatchAnimalSprites(pen, places, 4, "[ANIMAL COW]", 9, &Objects());
    TMemoryStream s;
    AnimalsToStream(s, AnimalsOf(pen));
    EXPECT_EQ(s.Size(), 4 + 4 * kAnimalStreamSize);

    s.SetPosition(0);
    TAnimalList back;
    ASSERT_EQ(back.FromStream(s, &Objects()), 4);
    // Ending exactly at the last byte shows that reading consumes what writing produced, so data
    // stored behind the animals would stay aligned.
    EXPECT_EQ(s.Position(), s.Size());
    for (int32_t i = 0; i < 4; ++i) {
        const TAnimal& a = *AnimalsOf(pen).at(static_cast<size_t>(i));
        const TAnimal& b = *back.GetItem(i);
        EXPECT_EQ(b.baseProperties.mapPos, a.baseProperties.mapPos);
        EXPECT_EQ(b.baseProperties.offsetY, a.baseProperties.offsetY);
        EXPECT_EQ(b.properties.animRepeatCount, a.properties.animRepeatCount);
        EXPECT_EQ(b.properties.assignedToBuildingID, 9);
        EXPECT_EQ(b.ImageName(), a.ImageName());
        EXPECT_EQ(b.MirrorX(), a.MirrorX());
    }
    // Four animals of the pen and four loaded ones are alive together, and both groups count here.
    EXPECT_EQ(AnimalList->Count(), 8);
}

TEST_F(AnimalWorld, HostileStreamsFailTheLoad)
{
    std::vector<tMapCoordinate> places = Places(2);
    MatchAnimalSprites(pen, places, 2, "[ANIMAL COW]", 9, &Objects());
    TMemoryStream good;
    AnimalsToStream(good, AnimalsOf(pen));

    // A count beyond the bytes.
    TMemoryStream tooMany;
    // The count claims three animals, then the old count is skipped and the two real ones follow.
    tooMany.WriteInt32(3);
    tooMany.WriteBuffer(good.Memory() + 4, good.Size() - 4);
    tooMany.SetPosition(0);
    TAnimalList back;
    EXPECT_THROW(back.FromStream(tooMany, &Objects()), EStreamError);
    EXPECT_EQ(back.Count(), 0);

    // State 7 in the second animal: nothing is made.
    TMemoryStream badState;
    badState.WriteBuffer(good.Memory(), good.Size());
    // The state is the last byte of an animal, so this index hits the end of the second one: 4 for
    // the count, plus two animals, minus 1.
    badState.Memory()[4 + 2 * kAnimalStreamSize - 1] = 7;
    badState.SetPosition(0);
    const int32_t before = AnimalList->Count();
    EXPECT_THROW(back.FromStream(badState, &Objects()), EStreamError);
    EXPECT_EQ(back.Count(), 0);
    EXPECT_EQ(AnimalList->Count(), before);

    // A short stream.
    TMemoryStream shortOne;
    // The count of two is right here, but the second animal lacks its last ten bytes.
    shortOne.WriteBuffer(good.Memory(), good.Size() - 10);
    shortOne.SetPosition(0);
    EXPECT_THROW(back.FromStream(shortOne, &Objects()), EStreamError);
}

} // namespace
} // namespace quorvane

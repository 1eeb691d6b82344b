#include "core/GfxSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quorvane {
namespace {

// Depths with ties, some sprites moving after they entered.
std::vector<TSprite*> Fill(TSpriteEngine& engine)
{
    const int32_t depths[] = {5, 1, 5, 3, 0, 3, 9, 1};
    std::vector<TSprite*> sprites;
    for (const int32_t z : depths) {
        auto* sprite = new TSprite(&engine);
        sprite->SetZ(z);
        sprites.push_back(sprite);
    }
    sprites[1]->SetZ(5);
    sprites[6]->SetZ(3);
    return sprites;
}

std::vector<int32_t> Order(const TSpriteEngine& engine, const std::vector<TSprite*>& sprites)
{
    std::vector<int32_t> order;
    for (const TSprite* s : engine.DrawList())
        order.push_back(static_cast<int32_t>(std::find(sprites.begin(), sprites.end(), s) - sprites.begin()));
    return order;
}

TEST(SpriteDrawListUpdate, OneSortGivesTheOrderOfSingleInserts)
{
    TSpriteEngine single;
    const std::vector<TSprite*> a = Fill(single);
    TSpriteEngine batched;
    batched.BeginDrawListUpdate();
    const std::vector<TSprite*> b = Fill(batched);
    batched.EndDrawListUpdate();
    EXPECT_EQ(Order(batched, b), Order(single, a));
}

TEST(SpriteEngineDead, ManyDeadSpritesLeaveTheirParentsAndNestedOnesAreFreedOnce)
{
    TSpriteEngine engine;
    std::vector<TSprite*> sprites = Fill(engine);
    auto* child = new TSprite(sprites[2]);
    auto* keptChild = new TSprite(sprites[3]);
    child->Dead();
    sprites[2]->Dead();
    sprites[0]->Dead();
    sprites[7]->Dead();
    engine.Dead();
    EXPECT_EQ(engine.Count(), 5);
    EXPECT_EQ(engine.AllCount(), 6);
    EXPECT_EQ(engine.DrawList().size(), 5u);
    EXPECT_TRUE(engine.DeadList().empty());
    EXPECT_EQ(keptChild->Parent(), sprites[3]);
    EXPECT_EQ(sprites[3]->Count(), 1);
}

TEST(SpriteEngineDead, TheDrawListKeepsTheSurvivorsInOrder)
{
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "while the list is being filled" : "sorted");
        TSpriteEngine engine;
        std::vector<TSprite*> sprites;
        for (int32_t i = 0; i < 300; ++i) {
            auto* sprite = new TSprite(&engine);
            sprite->SetZ((i * 37) % 11);
            sprites.push_back(sprite);
        }
        if (batched)
            engine.BeginDrawListUpdate();
        for (int32_t i = 0; i < 20; ++i) {
            auto* late = new TSprite(&engine);
            late->SetZ(i % 3);
            sprites.push_back(late);
        }
        std::vector<const TSprite*> expected;
        for (const TSprite* s : engine.DrawList())
            if ((std::find(sprites.begin(), sprites.end(), s) - sprites.begin()) % 3 != 0)
                expected.push_back(s);
        for (size_t i = 0; i < sprites.size(); i += 3)
            sprites[i]->Dead();
        engine.Dead();
        EXPECT_EQ(std::vector<const TSprite*>(engine.DrawList().begin(), engine.DrawList().end()), expected);
        EXPECT_EQ(engine.Count(), 320 - 107);
    }
}

} // namespace
} // namespace quorvane

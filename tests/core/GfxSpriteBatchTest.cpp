/*
 * Checks that batched inserts and grouped removals leave the sprite draw list in the order that
 * one change at a time gives. Fill loads an engine with a fixed set of depths, and Order turns its
 * draw list into indexes so that two engines can be compared. The long mixed run keeps a sorted
 * model beside the engine and compares the two at intervals. Sprites marked dead stay alive until
 * the engine's Dead pass; after it their pointers may only be compared, not followed.
 */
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
        auto* sprite = TSprite::AddNew<TSprite>(&engine);
        sprite->SetZ(z);
        sprites.push_back(sprite);
    }
    // Both writes move a sprite that is already placed, 1 from depth 1 to 5 and 6 from 9 to 3, and
    // each lands behind those already there. By index the order becomes 4, 7, 3, 5, 6, 0, 2, 1.
    sprites[1]->SetZ(5);
    sprites[6]->SetZ(3);
    return sprites;
}

// Two engines hold different sprite objects, so each sprite is named by its index in the creation
// list instead of its address.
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
    auto* child = TSprite::AddNew<TSprite>(sprites[2]);
    auto* keptChild = TSprite::AddNew<TSprite>(sprites[3]);
    // The child and its parent both go on the dead list, so the pass has to cope with one being
    // freed along with the other.
    child->Dead();
    sprites[2]->Dead();
    sprites[0]->Dead();
    sprites[7]->Dead();
    engine.Dead();
    // Of the eight children 0, 2 and 7 go, which leaves 5; keptChild makes 6 in the whole tree.
    EXPECT_EQ(engine.Count(), 5);
    EXPECT_EQ(engine.AllCount(), 6);
    EXPECT_EQ(engine.DrawList().size(), 5u);
    EXPECT_TRUE(engine.DeadList().empty());
    EXPECT_EQ(keptChild->Parent(), sprites[3]);
    EXPECT_EQ(sprites[3]->Count(), 1);
}

// Sprites made, moved, freed and marked dead between reads of a large draw list give the order
// and the children that one insert and one removal at a time give.
TEST(SpriteDrawList, ChangesBetweenReadsGiveTheOrderOfSingleSteps)
{
    TSpriteEngine engine;
    std::vector<TSprite*> live;
    std::vector<std::pair<TSprite*, int32_t>> model; // the draw list as single inserts build it
    std::vector<TSprite*> marked;
    const auto place = [&model](TSprite* sprite, int32_t z) {
        // upper_bound puts the new entry behind those of equal depth, as a single insert does.
        const auto at = std::upper_bound(model.begin(), model.end(), z,
                                         [](int32_t value, const auto& entry) { return value < entry.second; });
        model.insert(at, {sprite, z});
    };
    const auto unplace = [&model](TSprite* sprite) {
        std::erase_if(model, [sprite](const auto& entry) { return entry.first == sprite; });
    };
    const auto make = [&] {
        auto* sprite = TSprite::AddNew<TSprite>(&engine);
        live.push_back(sprite);
        // A new sprite reads depth 0 but holds the place of depth 1, so the model enters it with
        // 1.
        place(sprite, 1);
    };
    for (int i = 0; i < 300; ++i)
        make();
    for (int step = 0; step < 2000; ++step) {
        // The picks jump about the list but are the same in each run. live cannot run empty, as
        // seven steps make two sprites and take two out.
        const auto pick = static_cast<size_t>(step * 7919) % live.size();
        TSprite* sprite = live[pick];
        switch (step % 7) {
        case 0:
        case 1: make(); break;
        case 2:
        case 3: {
            const int32_t z = 1 + (step * 37) % 11;
            // Writing the depth a sprite already has does not move it, so the model skips that
            // case too. z runs from 1 to 11, so the first write over the initial 0 moves the
            // sprite, even a write of 1.
            if (z != sprite->Z()) {
                unplace(sprite);
                place(sprite, z);
            }
            sprite->SetZ(z);
            break;
        }
        case 4:
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
            unplace(sprite);
            delete sprite;
            break;
        case 5:
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
            // The sprite leaves live now but stays in the model, because the engine keeps it until
            // the Dead pass.
            marked.push_back(sprite);
            sprite->Dead();
            break;
        default:
            // Reached at steps 6, 13, 20 and so on. The pass runs at 6, 27, 48 and the order is
            // read at 6, 20, 34, so changes pile up in between.
            if (step % 3 == 0) {
                for (TSprite* dead : marked)
                    unplace(dead);
                marked.clear();
                engine.Dead();
                ASSERT_EQ(engine.Count(), static_cast<int32_t>(live.size())) << "step " << step;
                for (size_t i = 0; i < live.size(); ++i)
                    ASSERT_EQ(engine.Items(static_cast<int32_t>(i)), live[i]) << "step " << step;
            }
            if (step % 2 == 0) {
                std::vector<TSprite*> expected;
                for (const auto& entry : model)
                    expected.push_back(entry.first);
                for (TSprite* dead : marked)
                    std::erase(expected, dead);
                std::vector<TSprite*> drawn = engine.DrawList();
                for (TSprite* dead : marked)
                    std::erase(drawn, dead);
                ASSERT_EQ(drawn, expected) << "step " << step;
            }
            break;
        }
    }
    // Most of the children at once, then the rest.
    for (size_t i = 0; i < live.size(); i += 2)
        live[i]->Dead();
    engine.Dead();
    std::vector<TSprite*> kept;
    for (size_t i = 1; i < live.size(); i += 2)
        kept.push_back(live[i]);
    // The model still lists freed sprites here, so its addresses are only compared, never
    // followed.
    std::vector<TSprite*> expected;
    for (const auto& entry : model)
        if (std::find(kept.begin(), kept.end(), entry.first) != kept.end())
            expected.push_back(entry.first);
    EXPECT_EQ(engine.DrawList(), expected);
    ASSERT_EQ(engine.Count(), static_cast<int32_t>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(engine.Items(static_cast<int32_t>(i)), kept[i]) << "children keep their order";
}

TEST(SpriteEngineDead, TheDrawListKeepsTheSurvivorsInOrder)
{
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "while the list is being filled" : "sorted");
        TSpriteEngine engine;
        std::vector<TSprite*> sprites;
        for (int32_t i = 0; i < 300; ++i) {
            auto* sprite = TSprite::AddNew<TSprite>(&engine);
            sprite->SetZ((i * 37) % 11);
            sprites.push_back(sprite);
        }
        // The update stays open to the end of the round, so the reads and the removal below meet a
        // list still being filled.
        if (batched)
            engine.BeginDrawListUpdate();
        for (int32_t i = 0; i < 20; ++i) {
            auto* late = TSprite::AddNew<TSprite>(&engine);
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
        // Indexes 0, 3 and so on up to 318 were marked, 107 of the 320.
        EXPECT_EQ(engine.Count(), 320 - 107);
    }
}

} // namespace
} // namespace quorvane

/*
 * Moves an animated sprite one step at a time and compares the pattern, position and number of
 * ends after each move with worked tables. Animated counts the start and end callbacks, its Run
 * records the steps, and ExpectSteps compares them. The tables cover forward, backward and
 * ping-pong play, looped and not. In them the pattern is the whole part of the position, except on
 * some moves where a run wraps or ends and the frame before is held. The remaining tests cover
 * changing a run's start, count and frame by hand.
 */
#include "core/GfxSprite.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvane;

namespace {

class Animated : public TAnimatedSprite {
public:
    Animated() : TAnimatedSprite(nullptr) {}
    void OnAnimStart() override { ++Starts; }
    void OnAnimEnd() override { ++Ends; }

    // One move of MoveCount 1 per step: the pattern, the position and the ends seen after each.
    struct Step {
        int32_t Pattern;
        float Pos;
        int Ends;
    };
    // Ends is a total since the sprite was made, so a second Run goes on from the count of the
    // first.
    std::vector<Step> Run(int Steps)
    {
        std::vector<Step> out;
        for (int i = 0; i < Steps; ++i) {
            Move(1.0);
            out.push_back({PatternIndex(), AnimPos(), Ends});
        }
        return out;
    }

    int Starts = 0;
    int Ends = 0;
};

void ExpectSteps(const std::vector<Animated::Step>& Actual, const std::vector<Animated::Step>& Expected)
{
    // The sizes must agree first, as the loop indexes both lists by the length of one.
    ASSERT_EQ(Actual.size(), Expected.size());
    for (size_t i = 0; i < Actual.size(); ++i) {
        EXPECT_EQ(Actual[i].Pattern, Expected[i].Pattern) << "move " << i + 1;
        // Fine enough to tell 3.9999, the stop just below an end, from 4.0.
        EXPECT_NEAR(Actual[i].Pos, Expected[i].Pos, 1e-5) << "move " << i + 1;
        EXPECT_EQ(Actual[i].Ends, Expected[i].Ends) << "move " << i + 1;
    }
}

} // namespace

TEST(GfxAnimatedSprite, LoopedForwardHoldsTheLastFrameOnTheWrap)
{
    Animated sprite;
    // Frames 0 to 3 at half a frame per move. The eighth move takes 3.5 to 4.0, the end, so the
    // position wraps to 0 while frame 3 stays for that move; the ninth shows frame 0.
    sprite.SetAnim("", 0, 4, 0.5f, true, false, true, pmForward);
    ExpectSteps(sprite.Run(11), {
                                    {0, 0.5f, 0},
                                    {1, 1.0f, 0},
                                    {1, 1.5f, 0},
                                    {2, 2.0f, 0},
                                    {2, 2.5f, 0},
                                    {3, 3.0f, 0},
                                    {3, 3.5f, 0},
                                    {3, 0.0f, 1}, // the wrap
                                    {0, 0.5f, 1},
                                    {1, 1.0f, 1},
                                    {1, 1.5f, 1},
                                });
    // Each move that leaves the first frame's position starts the run anew.
    EXPECT_EQ(sprite.Starts, 2);
    EXPECT_EQ(sprite.ImageIndex(), 1);
}

TEST(GfxAnimatedSprite, UnloopedForwardStopsJustBeforeTheEnd)
{
    Animated sprite;
    // Frames 2 and 3, so the end lies at 4. The second move reaches 4.0 and is set back to 3.9999,
    // whose whole part is still the last frame; the third changes nothing.
    sprite.SetAnim("", 2, 2, 1.0f, false, false, true, pmForward);
    sprite.SetPatternIndex(2);
    sprite.SetAnimPos(2);
    ExpectSteps(sprite.Run(3), {{3, 3.0f, 0}, {3, 3.9999f, 1}, {3, 3.9999f, 1}});
    EXPECT_FALSE(sprite.DoAnimate());
    // The position, 3.9999, is still below the end at 4, although the run has stopped.
    EXPECT_FALSE(sprite.AnimEnded());
}

TEST(GfxAnimatedSprite, BackwardRuns)
{
    Animated looped;
    // The position starts at 0, so the first move already falls below the run, wraps to just under
    // 3 and counts an end.
    looped.SetAnim("", 0, 3, 1.0f, true, false, true, pmBackward);
    ExpectSteps(looped.Run(5), {{2, 2.9999f, 1}, {1, 1.9999f, 1}, {0, 0.9999f, 1}, {2, 2.9999f, 2}, {1, 1.9999f, 2}});

    Animated unlooped;
    unlooped.SetAnim("", 1, 3, 1.5f, false, false, true, pmBackward);
    unlooped.SetPatternIndex(3);
    unlooped.SetAnimPos(3.5f);
    // 3.5 - 1.5 = 2.0, then 0.5 falls below the start at 1. The position is held at 1.0 and the
    // pattern stays at 2.
    ExpectSteps(unlooped.Run(3), {{2, 2.0f, 0}, {2, 1.0f, 1}, {2, 1.0f, 1}});
    EXPECT_FALSE(unlooped.DoAnimate());
}

TEST(GfxAnimatedSprite, PingPongRuns)
{
    Animated looped;
    looped.SetAnim("", 0, 3, 1.0f, true, false, true, pmPingPong);
    // The third move would reach 3.0, so it turns and steps down from 2.9999 to 1.9999. Only the
    // turn at the bottom counts as an end.
    ExpectSteps(looped.Run(6), {
                                   {1, 1.0f, 0},
                                   {2, 2.0f, 0},
                                   {1, 1.9999f, 0}, // turned at the top
                                   {0, 0.9999f, 0},
                                   {1, 1.0f, 1}, // turned at the bottom: one run done
                                   {2, 2.0f, 1},
                               });
    EXPECT_GT(looped.AnimSpeed(), 0.0f);

    Animated unlooped;
    unlooped.SetAnim("", 0, 3, 1.0f, false, false, true, pmPingPong);
    ExpectSteps(unlooped.Run(5), {{1, 1.0f, 0}, {2, 2.0f, 0}, {1, 1.9999f, 0}, {0, 0.9999f, 0}, {0, 0.0f, 1}});
    EXPECT_FALSE(unlooped.DoAnimate());
    // The sign of the speed is the direction. It has to be positive again after the run, or the
    // restart below would set off downwards.
    EXPECT_EQ(unlooped.AnimSpeed(), 1.0f);

    // Started again, it makes the same two turns.
    unlooped.SetDoAnimate(true);
    const auto again = unlooped.Run(5);
    EXPECT_EQ(again.back().Ends, 2);
    EXPECT_FALSE(unlooped.DoAnimate());
}

TEST(GfxAnimatedSprite, SetAnimMovesOnlyAPatternOutsideTheRun)
{
    Animated sprite;
    sprite.SetPatternIndex(5);
    sprite.SetAnimPos(5.3f);
    // Frames 4 and 5: pattern 5 lies within them, so the pattern and the 5.3 are left alone.
    sprite.SetAnim("", 4, 2, 0.5f, true, pmForward);
    EXPECT_EQ(sprite.PatternIndex(), 5);
    EXPECT_FLOAT_EQ(sprite.AnimPos(), 5.3f);
    EXPECT_FALSE(sprite.DoAnimate()); // the short form leaves DoAnimate and MirrorX alone

    // Outside the run: the run's first frame, not a frame of another run.
    sprite.SetPatternIndex(1);
    sprite.SetAnim("", 4, 2, 0.5f, true, true, true, pmForward);
    EXPECT_EQ(sprite.PatternIndex(), 4);
    EXPECT_EQ(sprite.AnimPos(), 4.0f);
    EXPECT_TRUE(sprite.MirrorX());
    EXPECT_EQ(sprite.AnimStart(), 4);
    EXPECT_EQ(sprite.AnimCount(), 2);
}

TEST(GfxAnimatedSprite, RunWithoutFramesDoesNotAnimate)
{
    Animated sprite;
    sprite.SetPatternIndex(3);
    sprite.SetAnim("", 5, 0, 1.0f, true, false, true, pmForward);
    // Animation was asked for, but with a count of 0 it stays off and the pattern is not moved.
    EXPECT_FALSE(sprite.DoAnimate());
    EXPECT_EQ(sprite.PatternIndex(), 3);

    // Nor does a run whose count reaches zero later (a saved sprite, a direct write).
    for (auto mode : {pmForward, pmBackward, pmPingPong}) {
        sprite.SetAnimCount(-1);
        sprite.SetAnimPlayMode(mode);
        // Switched on by force, so that Move itself has to cope with a run that has no frames.
        sprite.SetDoAnimate(true);
        sprite.Run(2);
        EXPECT_EQ(sprite.PatternIndex(), 3);
        EXPECT_EQ(sprite.Ends, 0);
    }
}

TEST(GfxAnimatedSprite, StartAndEnd)
{
    Animated sprite;
    sprite.SetAnimStart(3);
    EXPECT_EQ(sprite.AnimPos(), 3.0f);
    sprite.SetAnimPos(1);
    // Setting the start it already has does not move the position; only a real change does, as the
    // first call showed.
    sprite.SetAnimStart(3);
    EXPECT_EQ(sprite.AnimPos(), 1.0f);
    sprite.SetAnimCount(2);
    EXPECT_FALSE(sprite.AnimEnded());
    // The run ends at start plus count, 3 + 2 = 5, and a position equal to that counts as ended.
    sprite.SetAnimPos(5);
    EXPECT_TRUE(sprite.AnimEnded());

    // Not animating: a move changes nothing.
    sprite.Run(1);
    EXPECT_EQ(sprite.AnimPos(), 5.0f);
}

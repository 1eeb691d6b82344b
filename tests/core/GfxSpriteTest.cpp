/*
 * Pins down how sprites, their engine and the image list work together, from tree ownership and
 * draw order to moves, visibility, selection, copying and collisions. ProbeSprite and BusySprite
 * record the calls they get, and the tests read those records after Move, DrawFrame or Collision.
 * Two operations have two phases: Dead and MoveToAnotherSpriteEngine on a sprite only put it on a
 * list, and the engine's Dead and MoveSprites do the work later. Sprites made with new or AddNew
 * belong to their parent, so a test deletes one only to check what freeing does.
 */
#include "support/SpriteFixtures.h"

#include "core/GfxSprite.h"
#include "core/GfxSpriteUtils.h"
#include "platform/gfx/GfxEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quorvane;
using quorvane::fixtures::SpriteScene;

namespace {

// Notes what the engine and the moves do with it.
class ProbeSprite : public TSpriteEx {
public:
    // Without a log the probe still counts. The log is borrowed and must stay in place while the
    // sprite is being moved.
    ProbeSprite(TSprite* AParent, std::vector<std::string>* Log = nullptr, std::string Label = {})
        : TSpriteEx(AParent), FLog(Log), FLabel(std::move(Label))
    {
    }
    void DoDraw() override
    {
        ++Drawn;
        TSpriteEx::DoDraw();
    }
    void DoNotDraw() override { ++NotDrawn; }
    // The base is not called, so a probe's move only adds up and logs; the log shows its place in
    // the pass.
    void DoMove(double MoveCount) override
    {
        Moves += MoveCount;
        if (FLog) {
            FLog->push_back(FLabel);
        }
    }
    void CollisionEvent(TSprite* Other) override { Hits.push_back(Other); }

    int Drawn = 0;
    int NotDrawn = 0;
    double Moves = 0;
    std::vector<TSprite*> Hits;

private:
    // Tests declare the engine before the log, so the log is destroyed first. A destructor here or
    // in BusySprite must not write to it.
    std::vector<std::string>* FLog;
    std::string FLabel;
};

// An animated sprite that notes each move that has work for it and may act in it; one that is
// always busy says so, as a class with work of its own in DoMove does.
class BusySprite : public TAnimatedSprite {
public:
    BusySprite(TSprite* AParent, std::vector<std::string>& Log, std::string Label, bool Always = false)
        : TAnimatedSprite(AParent), FLog(Log), FLabel(std::move(Label)), FAlways(Always)
    {
    }
    // The entry is made from the state before Act, so a sprite that acts is logged ahead of what
    // it causes. Act must not free this sprite, because the base call that advances the animation
    // still follows.
    void DoMove(double MoveCount) override
    {
        if (MovesNow()) {
            FLog.push_back(FLabel);
        }
        if (Act) {
            Act();
        }
        TAnimatedSprite::DoMove(MoveCount);
    }
    // Adds to the base answer instead of replacing it, so a sprite made without Always still
    // counts as busy while its animation runs.
    bool MovesNow() const override { return FAlways || TAnimatedSprite::MovesNow(); }

    std::function<void()> Act;

private:
    std::vector<std::string>& FLog;
    std::string FLabel;
    bool FAlways;
};

// Returns a copy, so an order taken earlier can be compared with the list after later changes.
std::vector<TSprite*> Order(const TSprite& Parent)
{
    return Parent.DrawList();
}

} // namespace

TEST(GfxSprite, ConstructionDefaults)
{
    TSpriteEngine engine;
    auto* sprite = TSprite::AddNew<TSprite>(&engine);
    EXPECT_EQ(sprite->Engine(), &engine);
    EXPECT_EQ(sprite->Parent(), &engine);
    EXPECT_EQ(sprite->X(), 200.0f);
    EXPECT_EQ(sprite->Y(), 200.0f);
    EXPECT_EQ(sprite->Z(), 0);
    EXPECT_EQ(sprite->Width(), 64);
    EXPECT_EQ(sprite->Height(), 64);
    EXPECT_TRUE(sprite->Visible());
    EXPECT_TRUE(sprite->Moved());
    EXPECT_EQ(sprite->Effect(), platform::beNormal);
    EXPECT_EQ(engine.AllCount(), 1);

    // A grandchild belongs to the same engine and counts there too.
    auto* child = TSprite::AddNew<TSprite>(sprite);
    EXPECT_EQ(child->Engine(), &engine);
    // AllCount covers the whole tree below the engine, Count only the direct children.
    EXPECT_EQ(engine.AllCount(), 2);
    EXPECT_EQ(engine.Count(), 1);
    EXPECT_EQ(sprite->Count(), 1);
}

TEST(GfxSprite, DrawListKeepsAscendingZWithEqualDepthsInInsertionOrder)
{
    TSpriteEngine engine;
    auto* a = TSprite::AddNew<TSprite>(&engine);
    auto* b = TSprite::AddNew<TSprite>(&engine);
    auto* c = TSprite::AddNew<TSprite>(&engine);
    // A write that changes the depth takes the sprite out and puts it behind those of equal depth,
    // so c lands behind a at 5.
    a->SetZ(5);
    b->SetZ(3);
    c->SetZ(5);
    EXPECT_EQ(Order(engine), (std::vector<TSprite*>{b, a, c}));

    // Moving a sprite to an equal depth puts it on top of the others there.
    a->SetZ(3);
    a->SetZ(5);
    EXPECT_EQ(Order(engine), (std::vector<TSprite*>{b, c, a}));
}

TEST(GfxSprite, ABatchOfDepthChangesIsSortedOnceAtItsEnd)
{
    TSpriteEngine engine;
    auto* a = TSprite::AddNew<TSprite>(&engine);
    auto* b = TSprite::AddNew<TSprite>(&engine);
    auto* c = TSprite::AddNew<TSprite>(&engine);
    a->SetZ(1);
    b->SetZ(2);
    c->SetZ(3);
    engine.BeginDrawListUpdate();
    c->SetZ(0);
    a->SetZ(9);
    auto* d = TSprite::AddNew<TSprite>(&engine);
    d->SetZ(5);
    // Inside the update only the size is checked, as the order is settled by EndDrawListUpdate.
    // That gives c at 0, b at 2, d at 5 and a at 9.
    EXPECT_EQ(Order(engine).size(), 4u) << "placed children stay in the list once";
    engine.EndDrawListUpdate();
    EXPECT_EQ(Order(engine), (std::vector<TSprite*>{c, b, d, a}));
}

TEST(GfxSprite, NewSpriteKeepsThePlaceOfDepthOneUntilItsDepthIsWritten)
{
    TSpriteEngine engine;
    auto* a = TSprite::AddNew<TSprite>(&engine);
    auto* b = TSprite::AddNew<TSprite>(&engine);
    auto* c = TSprite::AddNew<TSprite>(&engine);
    // Z already reads 0: writing 0 does not move it.
    a->SetZ(0);
    EXPECT_EQ(Order(engine), (std::vector<TSprite*>{a, b, c}));

    // This takes a from the place of depth 1 to depth 2, past b and c, whose depths have not been
    // written.
    a->SetZ(2);
    EXPECT_EQ(Order(engine), (std::vector<TSprite*>{b, c, a}));

    // A depth written directly does not move the sprite.
    b->SetPos(1, 2, 9);
    EXPECT_EQ(b->Z(), 9);
    EXPECT_EQ(Order(engine), (std::vector<TSprite*>{b, c, a}));
}

TEST(GfxSprite, ChildrenAndTheirIndexErrors)
{
    TSpriteEngine engine;
    auto* parent = TSprite::AddNew<TSprite>(&engine);
    auto* first = TSprite::AddNew<TSprite>(parent);
    auto* second = TSprite::AddNew<TSprite>(parent);
    EXPECT_EQ(parent->Items(0), first);
    EXPECT_EQ(parent->Items(1), second);
    // Valid indexes run from 0 to Count() - 1; one past the end and a negative one fail alike.
    EXPECT_THROW(parent->Items(2), std::out_of_range);
    EXPECT_THROW(parent->Items(-1), std::out_of_range);

    // A child deleted directly takes itself out of its parent's children and draw list.
    delete first;
    delete second;
    EXPECT_EQ(parent->Count(), 0);
    EXPECT_TRUE(parent->DrawList().empty());
    try {
        // With no children left even index 0 is out of range, and the message names the index
        // asked for.
        parent->Items(0);
        FAIL() << "no error";
    } catch (const ESpriteError& error) {
        EXPECT_STREQ(error.what(), "Index of the list exceeds the range. (0)");
    }
    EXPECT_EQ(engine.AllCount(), 1);
}

TEST(GfxSprite, FreeingASpriteFreesItsTreeAndLeavesTheEngineLists)
{
    TSpriteEngine engine;
    TSpriteEngine elsewhere;
    auto* parent = TSprite::AddNew<TSprite>(&engine);
    auto* child = TSprite::AddNew<TSprite>(parent);
    TSprite::AddNew<TSprite>(child);
    auto* other = TSprite::AddNew<TSprite>(&engine);
    // The child is on the dead list and its parent on the move list when the parent is deleted.
    // Both lists must drop their entries, or the engine would later use pointers to freed sprites.
    child->Dead();
    parent->MoveToAnotherSpriteEngine(&elsewhere);
    EXPECT_EQ(engine.AllCount(), 4);

    delete parent;
    EXPECT_EQ(engine.AllCount(), 1);
    EXPECT_TRUE(engine.DeadList().empty());
    EXPECT_TRUE(engine.MoveToAnotherSpriteEngineList().empty());
    EXPECT_EQ(Order(engine), (std::vector<TSprite*>{other}));

    engine.Clear();
    EXPECT_EQ(engine.AllCount(), 0);
    EXPECT_EQ(engine.Count(), 0);
}

TEST(GfxSprite, MoveRunsDoMoveOverTheTreeInCreationOrderUnlessSwitchedOff)
{
    TSpriteEngine engine;
    std::vector<std::string> log;
    auto* a = new ProbeSprite(&engine, &log, "a");
    auto* b = new ProbeSprite(&engine, &log, "b");
    // a1 is made after b but moves before it: a sprite's children run right after it, ahead of its
    // next sibling.
    new ProbeSprite(a, &log, "a1");
    auto* b1 = new ProbeSprite(b, &log, "b1");
    new ProbeSprite(b1, &log, "b11");
    b->SetZ(-5); // draw order does not matter for moves
    engine.Move(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a1", "b", "b1", "b11"}));
    EXPECT_EQ(a->Moves, 2.0);

    log.clear();
    b->SetMoved(false);
    engine.Move(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a1"}));
}

// An idle sprite is passed over by the moves; whatever gives it an animation again brings it
// back in its place, and an animation that ends leaves it idle.
TEST(GfxSprite, IdleSpritesComeBackToTheMovesInTheirPlaceWhenAnimatedAgain)
{
    using Log = std::vector<std::string>;
    struct Case {
        const char* name;
        void (*wake)(TAnimatedSprite& sprite, const TAnimatedSprite& animating);
    };
    // Each entry reaches a running animation by a different route. The first two set the frame
    // count and the switch in opposite order, so either setter must be able to wake the sprite.
    const Case cases[] = {
        {"switched on",
         [](TAnimatedSprite& s, const TAnimatedSprite&) {
             s.SetAnimCount(3);
             s.SetDoAnimate(true);
         }},
        {"given frames",
         [](TAnimatedSprite& s, const TAnimatedSprite&) {
             s.SetDoAnimate(true);
             s.SetAnimCount(2);
         }},
        {"given a run",
         [](TAnimatedSprite& s, const TAnimatedSprite&) { s.SetAnim("", 0, 2, 0.5f, true, false, true, pmForward); }},
        {"assigned", [](TAnimatedSprite& s, const TAnimatedSprite& animating) { s.Assign(animating); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSpriteEngine engine;
        Log log;
        // The busy neighbours a and b make the place of the idle sprite visible in the log.
        new BusySprite(&engine, log, "a", true);
        auto* idle = new BusySprite(&engine, log, "idle");
        new BusySprite(&engine, log, "b", true);
        TAnimatedSprite animating(nullptr);
        animating.SetAnim("", 0, 4, 0.5f, true, false, true, pmForward);
        // Two moves give the engine the chance to pass over the idle sprite before it is woken.
        engine.Move(1.0);
        engine.Move(1.0);
        EXPECT_EQ(log, (Log{"a", "b", "a", "b"}));
        c.wake(*idle, animating);
        log.clear();
        engine.Move(1.0);
        engine.Move(1.0);
        EXPECT_EQ(log, (Log{"a", "idle", "b", "a", "idle", "b"}));
    }
    TSpriteEngine engine;
    Log log;
    auto* once = new BusySprite(&engine, log, "once");
    new BusySprite(&engine, log, "b", true);
    // Two frames at one frame a move and no loop: the sprite is busy in moves 1 and 2, then the
    // animation ends, and moves 3 and 4 log only b.
    once->SetAnim("", 0, 2, 1.0f, false, false, true, pmForward);
    for (int i = 0; i < 4; ++i)
        engine.Move(1.0);
    EXPECT_FALSE(once->DoAnimate());
    EXPECT_EQ(log, (Log{"once", "b", "once", "b", "b", "b"}));
}

// Children made, freed or woken in a move: the rest of it goes as the pass over the children by
// index goes, idle ones passed over before or not.
TEST(GfxSprite, MovesGoOnByIndexWhenTheChildrenChangeUnderThem)
{
    using Log = std::vector<std::string>;
    using Kids = std::vector<BusySprite*>;
    struct Case {
        const char* name;
        size_t actor;
        void (*act)(TSpriteEngine& engine, Log& log, Kids& kids);
        Log moved;
    };
    const auto wakeIdle = [](TSpriteEngine&, Log&, Kids& kids) {
        kids[3]->SetAnim("", 0, 2, 0.5f, true, false, true, pmForward);
    };
    // The children are w, x, y, idle and z at indexes 0 to 4. Freeing w while x acts shifts the
    // rest down, so index 2 is now idle, z follows, and y gets no turn. Waking idle from z comes
    // too late for this move, since index 3 has been passed.
    const Case cases[] = {
        {"a child made in a move moves in it",
         1,
         [](TSpriteEngine& engine, Log& log, Kids&) { new BusySprite(&engine, log, "new", true); },
         {"w", "x", "y", "z", "new"}},
        // The index goes on from x's place, which y has taken.
        {"freeing an earlier child", 1, [](TSpriteEngine&, Log&, Kids& kids) { delete kids[0]; }, {"w", "x", "z"}},
        {"freeing a later child", 1, [](TSpriteEngine&, Log&, Kids& kids) { delete kids[4]; }, {"w", "x", "y"}},
        {"waking a later child", 1, wakeIdle, {"w", "x", "y", "idle", "z"}},
        {"waking an earlier child", 4, wakeIdle, {"w", "x", "y", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSpriteEngine engine;
        Log log;
        Kids kids;
        for (const std::string label : {"w", "x", "y", "idle", "z"})
            kids.push_back(new BusySprite(&engine, log, label, label != "idle"));
        // The action is armed only after these moves, when idle has already been passed over.
        engine.Move(1.0);
        engine.Move(1.0);
        bool acted = false;
        kids[c.actor]->Act = [&, act = c.act] {
            // Holds the action to one run; a second would free or make a child again.
            if (!std::exchange(acted, true))
                act(engine, log, kids);
        };
        log.clear();
        engine.Move(1.0);
        EXPECT_EQ(log, c.moved);
    }
}

TEST(GfxSprite, SortedChildrenMoveInKeyOrderAndDrawAsBefore)
{
    TSpriteEngine engine;
    std::vector<std::string> log;
    auto* a = new ProbeSprite(&engine, &log, "a");
    new ProbeSprite(&engine, &log, "b");
    auto* c = new ProbeSprite(&engine, &log, "c");
    new ProbeSprite(&engine, &log, "d");
    a->SetZ(3);
    const std::vector<TSprite*> drawn = Order(engine);
    // b and d share a key and keep their order.
    engine.SortChildren([&](const TSprite& s) -> int64_t { return &s == a ? 9 : &s == c ? 0 : 5; });
    engine.Move(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "d", "a"}));
    // The sort changes the order of Items and of the moves. The draw list goes by depth and must
    // not follow it.
    EXPECT_EQ(engine.Items(0), c);
    EXPECT_EQ(Order(engine), drawn);
}

TEST(GfxSprite, ImageNameLooksUpIgnoringLetterCase)
{
    SpriteScene scene;
    TGfxImage* tree = scene.AddImage("Tree.image", 64, 32, 60, 30, 5);
    auto* sprite = TSprite::AddNew<TSprite>(&scene.Engine);
    sprite->SetImageName("TREE.IMAGE");
    EXPECT_EQ(sprite->Image(), tree);
    EXPECT_EQ(sprite->PatternWidth(), 64);
    EXPECT_EQ(sprite->ImageHeight(), 32);
    EXPECT_EQ(sprite->PatternCount(), 5);

    // The same name in other letter case is no change: neither stored nor looked up again.
    TGfxImages empty;
    scene.Engine.SetImages(&empty);
    // The engine's image list is empty now, so a new lookup would lose the image; keeping tree
    // shows that none was made.
    sprite->SetImageName("tree.Image");
    EXPECT_EQ(sprite->ImageName(), "TREE.IMAGE");
    EXPECT_EQ(sprite->Image(), tree);

    // An unknown image leaves the sprite without one: size 0, nothing to draw.
    scene.Engine.SetImages(&scene.Images);
    sprite->SetImageName("missing.image");
    EXPECT_EQ(sprite->Image(), nullptr);
    EXPECT_EQ(sprite->ImageWidth(), 0);
    EXPECT_EQ(sprite->PatternHeight(), 0);
    EXPECT_EQ(sprite->PatternCount(), 0);
    EXPECT_TRUE(scene.DrawFrame().empty());

    // Names hold at most 255 characters.
    sprite->SetImageName(std::string(300, 'x'));
    EXPECT_EQ(sprite->ImageName().size(), 255u);
    // The first character takes two bytes in UTF-8, so 1 + 254 characters reach the limit at 256
    // bytes: the cut counts characters, not bytes.
    sprite->SetImageName("\xc3\xa9" + std::string(254, 'a') + "\xc3\xa9");
    EXPECT_EQ(sprite->ImageName(), "\xc3\xa9" + std::string(254, 'a'));
}

TEST(GfxSprite, ImagesAreDroppedWithTheDeviceAndFoundAgainByName)
{
    SpriteScene scene;
    scene.AddImage("tile.image", 64, 32, 64, 32);
    auto* sprite = TSprite::AddNew<TSpriteEx>(&scene.Engine);
    auto* child = TSprite::AddNew<TSpriteEx>(sprite);
    sprite->SetImageName("tile.image");
    child->SetImageName("tile.image");
    sprite->SetPos(10, 10);

    // The image list frees its images with the device; the sprites must not keep them.
    scene.Device().Disconnect();
    EXPECT_EQ(scene.Images.ItemCount(), 0);
    EXPECT_EQ(sprite->Image(), nullptr);
    EXPECT_EQ(child->Image(), nullptr);

    ASSERT_TRUE(scene.Device().Connect());
    // A new connection does not bring the images back. ResolveImages must run once they are in the
    // list again, and it reaches nested sprites too.
    EXPECT_EQ(sprite->Image(), nullptr);
    TGfxImage* again = scene.AddImage("tile.image", 64, 32, 64, 32);
    scene.Engine.ResolveImages();
    EXPECT_EQ(sprite->Image(), again);
    EXPECT_EQ(child->Image(), again);
    // The child has its image again, yet the frame holds one quad: a nested sprite adds none of
    // its own here.
    EXPECT_EQ(scene.DrawFrame().size(), 1u);
}

TEST(GfxSprite, DeadSpritesStayUntilTheDeadPass)
{
    SpriteScene scene;
    scene.AddImage("tile.image", 64, 32, 64, 32);
    auto* parent = new ProbeSprite(&scene.Engine);
    auto* child = new ProbeSprite(parent);
    auto* survivor = new ProbeSprite(&scene.Engine);
    parent->SetImageName("tile.image");
    parent->SetPos(0, 0);

    parent->Dead();
    // A second mark adds nothing, while a child is listed in its own right even though its parent
    // is already there.
    parent->Dead();
    child->Dead();
    EXPECT_EQ(scene.Engine.DeadList(), (std::vector<TSprite*>{parent, child}));
    EXPECT_TRUE(parent->Deaded());

    // Marked sprites are still moved and drawn.
    scene.Engine.Move(1.0);
    EXPECT_EQ(child->Moves, 1.0);
    scene.DrawFrame();
    EXPECT_EQ(parent->Drawn, 1);

    // Freeing the parent takes the child with it, so the pass must not free the child again from
    // the list.
    scene.Engine.Dead();
    EXPECT_TRUE(scene.Engine.DeadList().empty());
    EXPECT_EQ(scene.Engine.AllCount(), 1);
    EXPECT_EQ(Order(scene.Engine), (std::vector<TSprite*>{survivor}));

    // A sprite without an engine cannot be marked.
    TSprite loose(nullptr);
    loose.Dead();
    EXPECT_FALSE(loose.Deaded());
}

// Code that holds an engine as a plain sprite must see the engine's view and run its pass.
TEST(GfxSprite, EngineAnswersThroughTheSpritePointer)
{
    SpriteScene scene;
    TSprite* asSprite = &scene.Engine;
    scene.Engine.SetWorldX(120.5f);
    scene.Engine.SetWorldY(-8.0f);
    EXPECT_EQ(asSprite->WorldX(), 120.5f);
    EXPECT_EQ(asSprite->WorldY(), -8.0f);
    // Reads and writes through the base pointer must reach the engine's own view values, not a
    // second set in the base part.
    asSprite->SetWorldX(3.0f);
    EXPECT_EQ(scene.Engine.WorldX(), 3.0f);

    auto* marked = new ProbeSprite(&scene.Engine);
    auto* kept = new ProbeSprite(&scene.Engine);
    marked->Dead();
    // On a plain sprite Dead sets a mark; on an engine it runs the pass, so marked is freed and
    // the engine itself stays unmarked.
    asSprite->Dead();
    EXPECT_TRUE(scene.Engine.DeadList().empty());
    EXPECT_FALSE(scene.Engine.Deaded());
    EXPECT_EQ(Order(scene.Engine), (std::vector<TSprite*>{kept}));
}

TEST(GfxSprite, MoveToAnotherEngineCarriesTheTree)
{
    SpriteScene scene;
    TSpriteEngine target;
    target.SetImages(&scene.Images);
    auto* sprite = TSprite::AddNew<TSpriteEx>(&scene.Engine);
    auto* child = TSprite::AddNew<TSpriteEx>(sprite);
    auto* low = TSprite::AddNew<TSpriteEx>(&target);
    auto* high = TSprite::AddNew<TSpriteEx>(&target);
    low->SetZ(1);
    high->SetZ(10);
    sprite->SetZ(5);
    child->Dead();
    child->SetSelected(true);

    // Moves to the own engine, and a second request, are ignored.
    sprite->MoveToAnotherSpriteEngine(&scene.Engine);
    EXPECT_TRUE(scene.Engine.MoveToAnotherSpriteEngineList().empty());
    // The first request stands: the second, with no target, neither replaces nor cancels it.
    // Nothing moves until MoveSprites.
    sprite->MoveToAnotherSpriteEngine(&target);
    sprite->MoveToAnotherSpriteEngine(nullptr);
    EXPECT_EQ(scene.Engine.MoveToAnotherSpriteEngineList(), (std::vector<TSprite*>{sprite}));
    EXPECT_EQ(sprite->Engine(), &scene.Engine);

    scene.Engine.MoveSprites();
    EXPECT_EQ(sprite->Parent(), &target);
    EXPECT_EQ(sprite->Engine(), &target);
    EXPECT_EQ(child->Engine(), &target);
    EXPECT_FALSE(sprite->HaveToMoveToAnotherSpriteEngine());
    // The sprite enters by its depth of 5, between 1 and 10, not at the end.
    EXPECT_EQ(Order(target), (std::vector<TSprite*>{low, sprite, high}));
    EXPECT_EQ(scene.Engine.AllCount(), 0);
    EXPECT_EQ(target.AllCount(), 4);
    EXPECT_TRUE(scene.Engine.DeadList().empty());
    EXPECT_FALSE(scene.Engine.ObjectsSelected());
    EXPECT_TRUE(target.ObjectsSelected());

    // The marked child is freed by the engine it now belongs to.
    scene.Engine.Dead();
    // The old engine's pass leaves the child alone, as its mark went to target with it.
    EXPECT_EQ(sprite->Count(), 1);
    target.Dead();
    EXPECT_EQ(sprite->Count(), 0);
    EXPECT_EQ(target.AllCount(), 3);
    EXPECT_FALSE(target.ObjectsSelected());
}

TEST(GfxSprite, EngineDrawsOnlyWhatIsInsideTheVisibleArea)
{
    SpriteScene scene;
    scene.AddImage("wide.image", 64, 32, 64, 32);
    struct Case {
        float X;
        float Y;
        bool Drawn;
    };
    // The area is 800 x 600, and touching its edge is not enough. At x = -64 the 64 wide sprite
    // ends exactly at 0 and is out; at -63.5 half a pixel shows. 799 still covers one column, 800
    // none.
    const Case cases[] = {
        {-64, 100, false}, {-63.5f, 100, true}, {799, 100, true}, {800, 100, false},
        {100, -32, false}, {100, -31, true},    {100, 599, true}, {100, 600, false},
    };
    std::vector<ProbeSprite*> sprites;
    for (const Case& c : cases) {
        auto* sprite = new ProbeSprite(&scene.Engine);
        sprite->SetImageName("wide.image");
        sprite->SetPos(c.X, c.Y);
        sprites.push_back(sprite);
    }
    scene.DrawFrame();
    int drawn = 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sprites[i]->Drawn, cases[i].Drawn ? 1 : 0);
        EXPECT_EQ(sprites[i]->NotDrawn, cases[i].Drawn ? 0 : 1);
        drawn += cases[i].Drawn;
    }
    EXPECT_EQ(scene.Engine.DrawCount(), drawn);
    EXPECT_EQ(scene.Device().Quads().size(), static_cast<size_t>(drawn));

    // The view's offset and the sprite's draw offset move the area.
    scene.Engine.SetWorldX(100);
    // Sprite 0 is now at -64 + 164 - 100 = 0 and sprite 3 at 800 - 1 - 100 = 699, both inside.
    sprites[0]->SetOffsetX(164);
    sprites[3]->SetOffsetX(-1);
    scene.DrawFrame();
    EXPECT_EQ(sprites[0]->Drawn, 1);
    EXPECT_EQ(sprites[3]->Drawn, 1);
}

TEST(GfxSprite, EngineSkipsInvisibleSpritesAndSpritesWithoutImage)
{
    SpriteScene scene;
    scene.AddImage("tile.image", 64, 32, 64, 32);
    auto* hidden = new ProbeSprite(&scene.Engine);
    hidden->SetImageName("tile.image");
    hidden->SetVisible(false);
    auto* unknown = new ProbeSprite(&scene.Engine);
    unknown->SetImageName("unknown.image");
    auto* nested = new ProbeSprite(hidden);
    nested->SetImageName("tile.image");

    EXPECT_TRUE(scene.DrawFrame().empty());
    for (ProbeSprite* sprite : {hidden, unknown, nested}) {
        // Neither call is made for these; DoNotDraw is for a sprite that could be drawn but lies
        // outside the area.
        EXPECT_EQ(sprite->Drawn, 0);
        EXPECT_EQ(sprite->NotDrawn, 0);
    }
    EXPECT_EQ(scene.Engine.DrawCount(), 0);
}

TEST(GfxSprite, DrawOrderOfAFrameFollowsDepth)
{
    SpriteScene scene;
    scene.AddImage("tile.image", 16, 16, 16, 16);
    const int depths[] = {5, 3, 5, -1};
    for (int i = 0; i < 4; ++i) {
        auto* sprite = TSprite::AddNew<TSpriteEx>(&scene.Engine);
        sprite->SetImageName("tile.image");
        sprite->SetPos(static_cast<float>(i * 20), 0);
        sprite->SetZ(depths[i]);
    }
    std::vector<float> lefts;
    for (const auto& quad : scene.DrawFrame()) {
        lefts.push_back(quad.Points[0].x);
    }
    // The left edges name the sprites: 60 has depth -1, 20 has 3, and the two at depth 5 follow in
    // the order they were placed, 0 then 40.
    EXPECT_EQ(lefts, (std::vector<float>{60, 20, 0, 40}));
}

TEST(GfxSprite, SelectionFollowsTheSelectedFlag)
{
    TSpriteEngine engine;
    auto* a = TSprite::AddNew<TSpriteEx>(&engine);
    auto* b = TSprite::AddNew<TSpriteEx>(&engine);
    a->SetSelected(true);
    b->SetSelected(true);
    // Selecting a again must not list it twice or move it behind b.
    a->SetSelected(true);
    EXPECT_EQ(engine.CurrentSelected(), (std::vector<TSpriteEx*>{a, b}));
    EXPECT_TRUE(engine.ObjectsSelected());
    a->SetSelected(false);
    // A deleted sprite has to leave the selection, or the engine would keep a pointer to it.
    delete b;
    EXPECT_TRUE(engine.CurrentSelected().empty());
    EXPECT_FALSE(engine.ObjectsSelected());

    TSpriteEx loose(nullptr);
    loose.SetSelected(true);
    EXPECT_FALSE(loose.Selected());
}

TEST(GfxSprite, AssignCopiesEachLevelsFields)
{
    SpriteScene scene;
    TGfxImage* image = scene.AddImage("tile.image", 16, 16, 16, 16);
    // The sprites on the stack are declared after the scene, so they leave the engine before it is
    // destroyed.
    TAnimatedSprite source(&scene.Engine);
    source.SetName("source");
    source.SetImageName("tile.image");
    source.SetPos(3, 4);
    source.SetZ(7);
    source.SetPatternIndex(2);
    source.SetTag(9);
    source.SetAlpha(10);
    source.SetDrawMode(3);
    source.SetAngle360(45);
    source.SetAnim("tile.image", 2, 3, 0.25f, false, true, true, pmBackward);

    TAnimatedSprite copy(&scene.Engine);
    copy.Assign(source);
    EXPECT_EQ(copy.AnimStart(), 2);
    EXPECT_EQ(copy.AnimPos(), 2.0f);
    EXPECT_EQ(copy.AnimCount(), 3);
    EXPECT_TRUE(copy.DoAnimate());
    EXPECT_FALSE(copy.AnimLooped());
    EXPECT_EQ(copy.AnimPlayMode(), pmForward); // not among the copied fields
    EXPECT_EQ(copy.Alpha(), 10);
    EXPECT_EQ(copy.DrawMode(), 3);
    EXPECT_TRUE(copy.MirrorX());
    EXPECT_EQ(copy.Angle360(), 45);
    // The extended sprite's Assign leaves the base fields alone.
    EXPECT_EQ(copy.Name(), "");
    EXPECT_EQ(copy.Image(), nullptr);

    // Assign on a plain sprite takes the base fields from the animated source, the image among
    // them.
    TSprite plain(&scene.Engine);
    plain.Assign(source);
    EXPECT_EQ(plain.Name(), "source");
    EXPECT_EQ(plain.Image(), image);
    EXPECT_EQ(plain.Z(), 7);
    EXPECT_EQ(plain.PatternIndex(), 2);
    EXPECT_EQ(plain.Tag(), 9);
}

TEST(GfxSprite, CollisionByModeReachesBothSprites)
{
    TSpriteEngine engine;
    auto* a = new ProbeSprite(&engine);
    auto* b = new ProbeSprite(&engine);
    a->SetCollisioned(true);
    b->SetCollisioned(true);
    a->SetCollidePos({0, 0});
    b->SetCollidePos({10, 0});
    a->SetCollideRadius(5);
    b->SetCollideRadius(5);
    a->Collision(b); // distance 10 is not below 10
    EXPECT_TRUE(a->Hits.empty());
    // 5 + 6 = 11 exceeds the distance of 10, and the one call below informs both sides.
    b->SetCollideRadius(6);
    a->Collision(b);
    EXPECT_EQ(a->Hits, (std::vector<TSprite*>{b}));
    EXPECT_EQ(b->Hits, (std::vector<TSprite*>{a}));

    // The test against the engine includes the sprite itself.
    a->Hits.clear();
    b->Hits.clear();
    // Testing a against itself reports to a twice, once for each side, and b then adds one entry.
    a->Collision();
    EXPECT_EQ(a->Hits, (std::vector<TSprite*>{a, a, b}));

    a->Hits.clear();
    a->SetCollideMode(cmRect);
    a->SetCollideRect(platform::Bounds(0, 0, 10, 10));
    // The first rectangle ends at x = 10, where the second starts, and touching is not overlap.
    b->SetCollideRect(platform::Bounds(10, 0, 10, 10));
    a->Collision(b);
    EXPECT_TRUE(a->Hits.empty());
    b->Dead();
    // At 9 the rectangles share one column, so it is the dead mark that stops the hit.
    b->SetCollideRect(platform::Bounds(9, 0, 10, 10));
    a->Collision(b);
    EXPECT_TRUE(a->Hits.empty());
}

TEST(GfxSpriteUtils, PolygonOverlap)
{
    using platform::TPoint2;
    const std::vector<TPoint2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        std::vector<TPoint2> Other;
        bool Overlap;
    };
    // Looking for crossing edges alone would miss a polygon wholly inside another, hence the
    // inside and around cases. Each pair is tried both ways round, and an empty polygon overlaps
    // nothing.
    const Case cases[] = {
        {{{5, 5}, {15, 5}, {15, 15}, {5, 15}}, true},     // edges cross
        {{{2, 2}, {4, 2}, {4, 4}, {2, 4}}, true},         // inside
        {{{-5, -5}, {20, -5}, {20, 20}, {-5, 20}}, true}, // around
        {{{11, 0}, {20, 0}, {20, 10}}, false},            // beside
        {{{5, 12}, {15, 12}, {10, 30}}, false},           // below
        {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OverlapPolygon(square, c.Other), c.Overlap);
        EXPECT_EQ(OverlapPolygon(c.Other, square), c.Overlap);
    }
    // The first pair shares the square from 3 to 4 on both axes; the second leaves a gap from x =
    // 4 to 5.
    EXPECT_TRUE(OverlapQuadrangle(platform::QuadBounds(0, 0, 4, 4), platform::QuadBounds(3, 3, 4, 4)));
    EXPECT_FALSE(OverlapQuadrangle(platform::QuadBounds(0, 0, 4, 4), platform::QuadBounds(5, 0, 4, 4)));
}

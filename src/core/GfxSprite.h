#pragma once

#include "core/rtl/FixedString.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

namespace platform {
class TGfxCanvas;
}

class TGfxImage;
class TGfxImages;
class TSpriteEngine;

enum TCollideMode : uint8_t { cmCircle, cmRect, cmQuadrangle, cmPolygon };
enum TAnimPlayMode : uint8_t { pmForward, pmBackward, pmPingPong };
enum TImageType : uint8_t { itSingleImage, itSpriteSheet };

class ESpriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A named image pattern at a position, in a tree of parent and child sprites under a sprite
// engine. A sprite belongs to its parent: the parent frees it with itself or with Clear, and
// deleting a sprite takes it out of its parent. While its engine may still reach it in the
// same frame a sprite is not deleted but marked with Dead, and the engine frees it in its next
// Dead pass.
class TSprite {
public:
    // A sprite under AParent (nil for an engine or a free-standing sprite).
    explicit TSprite(TSprite* AParent);
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    // Creates a sprite of type T under AParent (T's constructor takes the parent first, then the
    // arguments); the parent owns it as every child, and a nil parent leaves it free-standing.
    template <class T, class Parent, class... Args>
    static T* AddNew(Parent* AParent, Args&&... args)
    {
        return new T(AParent, std::forward<Args>(args)...);
    }

    // DoDraw, then the engine's draw count + 1.
    virtual void Draw();
    virtual void DoDraw();
    // What the engine calls instead of DoDraw for a sprite outside the visible area.
    virtual void DoNotDraw() {}
    virtual void DoMove(double MoveCount);
    // Whether DoMove has work as the sprite now stands. A sprite without any, and none in its
    // subtree, is passed over by its parent's moves until it is woken; a class whose DoMove works
    // where its base's would not says so here.
    virtual bool MovesNow() const { return true; }
    virtual void CollisionEvent(TSprite* Other);

    virtual void SetName(const std::string& Value) { FName = Value; }
    // Looks the image up in the engine's images when the name changes other than in letter case.
    // The name is kept as a FixedString holds it (at most 255 Windows-1252 characters).
    virtual void SetImageName(std::string_view Value);
    // The same for a name already looked up in images: no second look-up when the sprite's
    // engine draws from those images.
    void SetImageNameFound(std::string_view Value, const TGfxImages* images, TGfxImage* image);
    virtual void SetPatternIndex(int32_t Value) { FPatternIndex = Value; }
    virtual void SetX(float Value) { FX = Value; }
    virtual void SetY(float Value) { FY = Value; }
    // A changed Z moves the sprite to its place in the parent's draw list.
    virtual void SetZ(int32_t Value);

    // Copies the sprite's fields (not the image, which follows the image name).
    virtual void Assign(const TSprite& Value);
    // Tests a hit with Other by the own collide mode; on a hit both get CollisionEvent.
    virtual void Collision(TSprite* Other);
    // Tests against every top-level sprite of the engine, this one included.
    virtual void Collision();
    // Queues a move to another engine; the engine performs it in MoveSprites.
    virtual void MoveToAnotherSpriteEngine(TSpriteEngine* Dest);

    // An engine's Dead is its pass that frees the marked sprites, whatever pointer calls it.
    virtual void Dead();
    bool Deaded() const { return FDeaded; }
    // DoMove, then the children's moves in creation order: those that had nothing to do at their
    // last move are passed over while nothing has woken them.
    void Move(double MoveCount);
    // Frees all children, last first.
    void Clear();

    // The child at Index in creation order.
    TSprite* Items(int32_t Index) const;
    int32_t Count() const { return static_cast<int32_t>(FList.size()); }
    // Puts the children in the order of their keys, those of equal keys in the order they had.
    // The draw list stays as it is.
    void SortChildren(const std::function<int64_t(const TSprite& Child)>& Key);
    // The children in Z order, as drawn.
    const std::vector<TSprite*>& DrawList() const
    {
        if (!FDrawPending.empty()) {
            MergePendingDraws();
        }
        return FDrawList;
    }
    // While many children enter or change depth at once (a whole map of cells), their places in
    // the draw list are appended, and EndDrawListUpdate puts the list in order in one sort: the
    // order one insert after another gives. Nothing may draw the children in between.
    void BeginDrawListUpdate();
    void EndDrawListUpdate();

    TSpriteEngine* Engine() const { return FEngine; }
    TSprite* Parent() const { return FParent; }
    TSpriteEngine* DestinationSpriteEngine() const { return FDestinationSpriteEngine; }
    bool HaveToMoveToAnotherSpriteEngine() const { return FHaveToMoveToAnotherSpriteEngine; }

    const std::string& Name() const { return FName; }
    float X() const { return FX; }
    float Y() const { return FY; }
    int32_t Z() const { return FZ; }
    // Stored directly: Z does not move the sprite in the draw list.
    void SetPos(float X, float Y);
    void SetPos(float X, float Y, int32_t Z);
    float WorldX() const { return FWorldX; }
    float WorldY() const { return FWorldY; }
    void SetWorldX(float Value) { FWorldX = Value; }
    void SetWorldY(float Value) { FWorldY = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

    const std::string& ImageName() const { return FImageName; }
    TGfxImage* Image() const { return FImage; }
    int32_t PatternIndex() const { return FPatternIndex; }
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; }
    // The image's pattern size and count; 0 without an image.
    int32_t ImageWidth() const;
    int32_t ImageHeight() const;
    int32_t PatternWidth() const { return ImageWidth(); }
    int32_t PatternHeight() const { return ImageHeight(); }
    int32_t PatternCount() const;
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    void SetHeight(int32_t Value) { FHeight = Value; }

    platform::TBlendingEffect Effect() const { return FEffect; }
    void SetEffect(platform::TBlendingEffect Value) { FEffect = Value; }
    bool Moved() const { return FMoved; }
    void SetMoved(bool Value) { FMoved = Value; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }

    bool DoCollision() const { return FDoCollision; }
    void SetDoCollision(bool Value) { FDoCollision = Value; }
    bool Collisioned() const { return FCollisioned; }
    void SetCollisioned(bool Value) { FCollisioned = Value; }
    TCollideMode CollideMode() const { return FCollideMode; }
    void SetCollideMode(TCollideMode Value) { FCollideMode = Value; }
    platform::TPoint2 CollidePos() const { return FCollidePos; }
    void SetCollidePos(platform::TPoint2 Value) { FCollidePos = Value; }
    int32_t CollideRadius() const { return FCollideRadius; }
    void SetCollideRadius(int32_t Value) { FCollideRadius = Value; }
    const platform::TRect& CollideRect() const { return FCollideRect; }
    void SetCollideRect(const platform::TRect& Value) { FCollideRect = Value; }
    const platform::TPoint4& CollideQuadrangle() const { return FCollideQuadrangle; }
    void SetCollideQuadrangle(const platform::TPoint4& Value) { FCollideQuadrangle = Value; }
    const std::vector<platform::TPoint2>& CollidePolygon() const { return FCollidePolygon; }
    void SetCollidePolygon(std::vector<platform::TPoint2> Value) { FCollidePolygon = std::move(Value); }

protected:
    // The engine's canvas, or nil when there is nothing to draw on.
    platform::TGfxCanvas* EngineCanvas() const;
    // The draw offset the engine adds when it tests visibility.
    virtual platform::TPoint2 VisibilityOffset() const { return {}; }
    // Called when DoMove may have work again: the parents' moves take the sprite in again.
    void WakeMoves();

private:
    friend class TSpriteEngine;
    void AddChild(TSprite* Child);
    void RemoveChild(TSprite* Child);
    void InsertIntoDrawList(TSprite* Child);
    void RemoveFromDrawList(TSprite* Child);
    // The place of a child in the ordered part of the draw list, or the list's size.
    size_t DrawListPlace(const TSprite* Child) const;
    // The place of a child among the pending ones, or their count.
    size_t PendingPlace(const TSprite* Child) const;
    void MergePendingDraws() const;
    void SetTreeEngine(TSpriteEngine* Value);
    void MoveAllChildren(double MoveCount);
    void MoveMovers(double MoveCount);
    bool IdleSubtree() const { return FMoversValid && FMovers.empty() && !MovesNow(); }
    // Drops the list of moving children: the next move goes over them all.
    void ForgetMovers();
    void LookUpImage();

    TSpriteEngine* FEngine = nullptr;
    TSpriteEngine* FDestinationSpriteEngine = nullptr;
    TSprite* FParent = nullptr;
    std::vector<TSprite*> FList;
    // The draw list is kept in two parts: the ordered list, and the children that entered it
    // since it was last read (FDrawPending), in the order they entered. Reading merges them in
    // one pass, so a sprite made or moved on a parent of many children does not shift the whole
    // list each time.
    mutable std::vector<TSprite*> FDrawList;
    bool FDeaded = false;
    bool FHaveToMoveToAnotherSpriteEngine = false;
    int32_t FWidth = 64;
    int32_t FHeight = 64;
    std::string FName;
    float FX = 200.0f;
    float FY = 200.0f;
    int32_t FZ = 0;
    float FWorldX = 0.0f;
    float FWorldY = 0.0f;
    bool FVisible = true;
    platform::TBlendingEffect FEffect = platform::beNormal;
    bool FDoCollision = false;
    bool FCollisioned = false;
    std::string FImageName;
    int32_t FPatternIndex = 0;
    int32_t FImageIndex = 0;
    bool FMoved = true;
    platform::TPoint2 FCollidePos;
    int32_t FCollideRadius = 0;
    platform::TRect FCollideRect;
    int32_t FTag = 0;
    platform::TPoint4 FCollideQuadrangle{};
    std::vector<platform::TPoint2> FCollidePolygon;
    TCollideMode FCollideMode = cmCircle;
    TGfxImage* FImage = nullptr;
    bool FZSet = false;
    bool FDrawListUpdating = false;
    // The draw list is ordered by the Z each child entered it with (FDrawZ; a depth written
    // directly does not move it), then by when it entered (this stamp, from its parent's
    // counter), so one sort after a batch gives the order of single inserts.
    uint64_t FDrawStamp = 0;
    uint64_t FDrawStampCounter = 0;
    static constexpr size_t kPendingMerge = 256;
    int32_t FDrawZ = 0;
    bool FDrawPendingEntry = false;
    // The children a move goes through while FMoversValid, in the order of FList, and their
    // places in it unless FMoverPlacesStale. FMoveEpoch counts the changes to the children
    // (but new ones, which come last) and wakings, after which a move goes on as the full
    // pass over FList by index would. FMoveIdle: left out of the parent's FMovers.
    std::vector<TSprite*> FMovers;
    std::vector<size_t> FMoverPlaces;
    uint64_t FMoveEpoch = 0;
    bool FMoversValid = false;
    bool FMoverPlacesStale = false;
    bool FMoveIdle = false;
    // Last, so that the fields a draw reads keep their places.
    mutable std::vector<TSprite*> FDrawPending;
};

// The sprite that map objects are drawn as: a tint, four corner colours, scale, rotation,
// mirroring, a drawing offset and five draw modes.
class TSpriteEx : public TSprite {
public:
    explicit TSpriteEx(TSprite* AParent);
    ~TSpriteEx() override;

    // By DrawMode: 0 scaled with the tint, 1 rotated with the tint, 2 scaled with the corner
    // colours, 3 onto the free corners with the tint, 4 onto the free corners with the corner
    // colours; any other mode draws nothing.
    void DoDraw() override;
    // Copies the extended fields only.
    void Assign(const TSprite& Value) override;

    virtual void SetRed(int32_t Value) { FRed = Value; }
    virtual void SetGreen(int32_t Value) { FGreen = Value; }
    virtual void SetBlue(int32_t Value) { FBlue = Value; }
    virtual void SetAlpha(int32_t Value) { FAlpha = Value; }
    // A mode above 4 becomes 0.
    virtual void SetDrawMode(int32_t Value);
    // Keeps the engine's current selection in step.
    virtual void SetSelected(bool Value);

    float X1() const { return FX1; }
    float Y1() const { return FY1; }
    float X2() const { return FX2; }
    float Y2() const { return FY2; }
    float X3() const { return FX3; }
    float Y3() const { return FY3; }
    float X4() const { return FX4; }
    float Y4() const { return FY4; }
    // The free corners of draw modes 3 and 4: top-left, top-right, bottom-right, bottom-left.
    void SetCorners(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4);

    int32_t Red() const { return FRed; }
    int32_t Green() const { return FGreen; }
    int32_t Blue() const { return FBlue; }
    int32_t Alpha() const { return FAlpha; }
    // The tint as one ARGB colour, each channel held to 0..255.
    uint32_t TintColor() const;
    uint32_t Color1() const { return FColor1; }
    uint32_t Color2() const { return FColor2; }
    uint32_t Color3() const { return FColor3; }
    uint32_t Color4() const { return FColor4; }
    void SetColor1(uint32_t Value) { FColor1 = Value; }
    void SetColor2(uint32_t Value) { FColor2 = Value; }
    void SetColor3(uint32_t Value) { FColor3 = Value; }
    void SetColor4(uint32_t Value) { FColor4 = Value; }

    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    int32_t Angle360() const { return FAngle360; }
    // A changed value sets Angle too, in radians.
    void SetAngle360(int32_t Value);
    float CenterX() const { return FCenterX; }
    float CenterY() const { return FCenterY; }
    void SetCenterX(float Value) { FCenterX = Value; }
    void SetCenterY(float Value) { FCenterY = Value; }
    float ScaleX() const { return FScaleX; }
    float ScaleY() const { return FScaleY; }
    void SetScaleX(float Value) { FScaleX = Value; }
    void SetScaleY(float Value) { FScaleY = Value; }
    float OffsetX() const { return FOffsetX; }
    float OffsetY() const { return FOffsetY; }
    void SetOffsetX(float Value) { FOffsetX = Value; }
    void SetOffsetY(float Value) { FOffsetY = Value; }
    bool DoCenter() const { return FDoCenter; }
    void SetDoCenter(bool Value) { FDoCenter = Value; }
    bool MirrorX() const { return FMirrorX; }
    bool MirrorY() const { return FMirrorY; }
    void SetMirrorX(bool Value) { FMirrorX = Value; }
    void SetMirrorY(bool Value) { FMirrorY = Value; }
    float SpeedX() const { return FSpeedX; }
    float SpeedY() const { return FSpeedY; }
    void SetSpeedX(float Value) { FSpeedX = Value; }
    void SetSpeedY(float Value) { FSpeedY = Value; }
    int32_t DrawMode() const { return FDrawMode; }
    TImageType ImageType() const { return FImageType; }
    void SetImageType(TImageType Value) { FImageType = Value; }
    bool Selected() const { return FSelected; }
    bool CanCollision() const { return FCanCollision; }
    void SetCanCollision(bool Value) { FCanCollision = Value; }
    // The sprite's Width x Height at its position.
    platform::TRect BoundsRect() const;

protected:
    platform::TPoint2 VisibilityOffset() const override { return {FOffsetX, FOffsetY}; }

private:
    float FX1 = 0.0f;
    float FY1 = 0.0f;
    float FX2 = 10.0f;
    float FY2 = 0.0f;
    float FX3 = 10.0f;
    float FY3 = 10.0f;
    float FX4 = 0.0f;
    float FY4 = 10.0f;
    bool FMirrorX = false;
    bool FMirrorY = false;
    float FCenterX = 0.0f;
    float FCenterY = 0.0f;
    bool FDoCenter = false;
    uint32_t FColor1 = 0xFFFFFFFF;
    uint32_t FColor2 = 0xFFFFFFFF;
    uint32_t FColor3 = 0xFFFFFFFF;
    uint32_t FColor4 = 0xFFFFFFFF;
    int32_t FRed = 255;
    int32_t FGreen = 255;
    int32_t FBlue = 255;
    int32_t FAlpha = 255;
    float FAngle = 0.0f;
    int32_t FAngle360 = 0;
    float FScaleX = 1.0f;
    float FScaleY = 1.0f;
    float FOffsetX = 0.0f;
    float FOffsetY = 0.0f;
    int32_t FDrawMode = 0;
    TImageType FImageType = itSpriteSheet;
    bool FSelected = false;
    float FSpeedX = 0.0f;
    float FSpeedY = 0.0f;
    bool FCanCollision = false;
};

// A sprite that steps its pattern through a run of frames on every move.
class TAnimatedSprite : public TSpriteEx {
public:
    explicit TAnimatedSprite(TSprite* AParent);

    void DoMove(double MoveCount) override;
    bool MovesNow() const override { return FDoAnimate && FAnimCount >= 1; }
    // From another animated sprite: its animation settings, then the extended fields.
    void Assign(const TSprite& Value) override;

    // Sets the image and the run; a pattern outside the new run goes to the run's first frame.
    // A count below 1 is no run: the pattern stays and the animation stops.
    virtual void SetAnim(std::string_view AniImageName, int32_t AniStart, int32_t AniCount, float AniSpeed,
                         bool AniLooped, bool DoMirror, bool DoAnimate, TAnimPlayMode PlayMode);
    virtual void SetAnim(std::string_view AniImageName, int32_t AniStart, int32_t AniCount, float AniSpeed,
                         bool AniLooped, TAnimPlayMode PlayMode);
    virtual void OnAnimStart() {}
    virtual void OnAnimEnd() {}

    bool AnimEnded() const;

    float AnimPos() const { return FAnimPos; }
    void SetAnimPos(float Value) { FAnimPos = Value; }
    int32_t AnimStart() const { return FAnimStart; }
    // A changed start moves AnimPos to it.
    void SetAnimStart(int32_t Value);
    int32_t AnimCount() const { return FAnimCount; }
    void SetAnimCount(int32_t Value)
    {
        FAnimCount = Value;
        WakeIfAnimating();
    }
    float AnimSpeed() const { return FAnimSpeed; }
    void SetAnimSpeed(float Value) { FAnimSpeed = Value; }
    bool AnimLooped() const { return FAnimLooped; }
    void SetAnimLooped(bool Value) { FAnimLooped = Value; }
    bool DoAnimate() const { return FDoAnimate; }
    void SetDoAnimate(bool Value)
    {
        FDoAnimate = Value;
        WakeIfAnimating();
    }
    TAnimPlayMode AnimPlayMode() const { return FAnimPlayMode; }
    void SetAnimPlayMode(TAnimPlayMode Value) { FAnimPlayMode = Value; }

private:
    void WakeIfAnimating()
    {
        if (MovesNow()) {
            WakeMoves();
        }
    }
    // True when the step ended at a wrap or stop, with the pattern already chosen.
    bool StepForward(double MoveCount);
    bool StepBackward(double MoveCount);
    void StepPingPong(double MoveCount);

    bool FDoAnimate = false;
    bool FAnimLooped = true;
    int32_t FAnimStart = 0;
    int32_t FAnimCount = 0;
    float FAnimSpeed = 0.0f;
    float FAnimPos = 0.0f;
    bool FDoFlag1 = false;
    bool FDoFlag2 = false;
    TAnimPlayMode FAnimPlayMode = pmForward;
};

// The owner of a whole tree of sprites: it moves them, draws its top-level sprites in Z order
// while skipping those outside the visible area, frees sprites marked dead and carries out
// moves to other engines. Sprites keep no image once the graphics device goes away, and look
// their images up again when a device is reset.
class TSpriteEngine : public TSprite {
public:
    explicit TSpriteEngine(TSprite* AParent = nullptr);
    ~TSpriteEngine() override;

    void Draw() override;
    // Frees the sprites marked dead, the last marked first.
    void Dead() override;
    // Performs the queued moves to other engines.
    void MoveSprites();
    // Looks every sprite's image up again by its name (none without an image list).
    void ResolveImages();
    // Stops following the device's events, whose list belongs to the game thread: for an engine
    // freed on another thread.
    void LeaveDeviceEvents();

    int32_t AllCount() const { return FAllCount; }
    int32_t DrawCount() const { return FDrawCount; }
    const std::vector<TSprite*>& DeadList() const { return FDeadList; }
    const std::vector<TSprite*>& MoveToAnotherSpriteEngineList() const { return FMoveToAnotherSpriteEngineList; }
    const std::vector<TSpriteEx*>& CurrentSelected() const { return FCurrentSelected; }
    bool ObjectsSelected() const { return FObjectsSelected; }

    int32_t VisibleWidth() const { return FVisibleWidth; }
    int32_t VisibleHeight() const { return FVisibleHeight; }
    void SetVisibleWidth(int32_t Value) { FVisibleWidth = Value; }
    void SetVisibleHeight(int32_t Value) { FVisibleHeight = Value; }
    float Zoom() const { return FZoom; }
    float SizeZoom() const { return FSizeZoom; }
    // Sets both the position zoom and the size zoom.
    void SetZoom(float Value);
    void SetSizeZoom(float Value) { FSizeZoom = Value; }

    TGfxImages* Images() const { return FImages; }
    void SetImages(TGfxImages* Value) { FImages = Value; }
    platform::TGfxCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(platform::TGfxCanvas* Value) { FCanvas = Value; }

private:
    friend class TSprite;
    friend class TSpriteEx;
    // Puts the sprite and its subtree into this engine's counts and lists.
    void AdoptTree(TSprite* Sprite);
    // Takes the sprite and its subtree out of this engine's counts and lists.
    void ReleaseTree(TSprite* Sprite);
    void DropImages(TSprite* Sprite);
    void ResolveImages(TSprite* Sprite);
    // Takes every dead sprite out of its parent's lists in one pass per parent, so that freeing
    // many at once does not search the lists once for each.
    void DetachDeadSprites();
    void DetachChildren(TSprite* Parent, const std::vector<TSprite*>& Dead);

    int32_t FAllCount = 0;
    std::vector<TSprite*> FDeadList;
    std::vector<TSprite*> FMoveToAnotherSpriteEngineList;
    int32_t FDrawCount = 0;
    bool FObjectsSelected = false;
    std::vector<TSpriteEx*> FCurrentSelected;
    int32_t FVisibleWidth = 800;
    int32_t FVisibleHeight = 600;
    TGfxImages* FImages = nullptr;
    platform::TGfxCanvas* FCanvas = nullptr;
    float FZoom = 1.0f;
    float FSizeZoom = 1.0f;
    int32_t FDeviceDestroyedId = 0;
    int32_t FDeviceResetId = 0;
    bool FFollowsDevice = true;
};

} // namespace quorvane

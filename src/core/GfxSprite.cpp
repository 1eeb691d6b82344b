/*
 * Keeps a sprite registered with its parent's child and draw lists and with its engine's count and
 * queues, and undoes this when the sprite is destroyed. The engine's draw pass calls DoDraw, which
 * places the image relative to the engine's world position. Death and a change of engine are only
 * queued here; the engine's Dead and MoveSprites carry them out later. The image pointer is
 * derived from the image name through the engine's image list.
 */
#include "core/GfxSprite.h"

#include "core/GfxImages.h"
#include "core/GfxSpriteListOps.h"
#include "core/GfxSpriteUtils.h"
#include "core/rtl/TextUtils.h"

#include <cmath>

#include <fmt/format.h>

namespace quorvane {

using platform::TPoint2;
using namespace sprite_lists;

// The sprite: its place in the tree, its image, position, drawing and collisions.

TSprite::TSprite(TSprite* AParent) : FParent(AParent)
{
    if (FParent) {
        FParent->AddChild(this);
        // A parent that is itself an engine becomes this sprite's engine, even when that parent
        // sits under another engine.
        auto* engine = dynamic_cast<TSpriteEngine*>(FParent);
        FEngine = engine ? engine : FParent->FEngine;
        if (FEngine) {
            ++FEngine->FAllCount;
        }
    }
    // A new sprite takes the draw-list place of Z = 1 while its Z reads 0.
    SetZ(1);
    FZ = 0;
}

TSprite::~TSprite()
{
    // The children go first, while this sprite's lists and engine still stand, because each
    // child's destructor reaches into them.
    Clear();
    if (FParent) {
        if (FZSet) {
            FParent->RemoveFromDrawList(this);
        }
        FParent->RemoveChild(this);
    }
    if (FEngine) {
        --FEngine->FAllCount;
        // The engine's Dead loop deletes the last entry until the list is empty, so it ends only
        // because the entry is erased here.
        EraseFromBack(FEngine->FDeadList, this);
        EraseFromBack(FEngine->FMoveToAnotherSpriteEngineList, this);
    }
}

void TSprite::Draw()
{
    DoDraw();
    if (FEngine) {
        ++FEngine->FDrawCount;
    }
}

platform::TGfxCanvas* TSprite::EngineCanvas() const
{
    return FEngine ? FEngine->FCanvas : nullptr;
}

void TSprite::DoDraw()
{
    if (!FImage || !EngineCanvas()) {
        return;
    }
    // Only the engine's position is cut to whole units, toward zero: with FX 200, FWorldX 0 and
    // the engine at 10.7 the image goes to 190, with the engine at -10.7 to 210.
    DrawPattern(EngineCanvas(), FImage, FPatternIndex, FX + FWorldX - std::trunc(FEngine->FWorldX),
                FY + FWorldY - std::trunc(FEngine->FWorldY), platform::Colors4(0xFFFFFFFF), FEffect);
}

void TSprite::DoMove(double) {}

void TSprite::CollisionEvent(TSprite*) {}

void TSprite::SetImageName(std::string_view Value)
{
    // Plain ASCII that fits comes out of a FixedString as it went in.
    std::string converted;
    std::string_view name = Value;
    if (Value.size() > FixedString::kMaxLength || !IsAscii(Value)) {
        converted = FixedString(Value).Str();
        name = converted;
    }
    if (SameText(name, FImageName)) {
        return;
    }
    FImageName.assign(name);
    if (FEngine) {
        LookUpImage();
    }
}

void TSprite::SetImageNameFound(std::string_view Value, const TGfxImages* images, TGfxImage* image)
{
    // The found image is usable only if it came from this engine's own list and the name needs no
    // conversion; otherwise the full path looks it up.
    if (!FEngine || FEngine->FImages != images || Value.size() > FixedString::kMaxLength || !IsAscii(Value)) {
        SetImageName(Value);
        return;
    }
    if (SameText(Value, FImageName)) {
        return;
    }
    FImageName.assign(Value);
    FImage = image;
}

void TSprite::LookUpImage()
{
    FImage = FEngine && FEngine->FImages ? FEngine->FImages->GetImage(FImageName) : nullptr;
}

void TSprite::SetZ(int32_t Value)
{
    // FZ may differ from the depth the sprite is listed at, so SetZ(0) on a new sprite returns
    // here and leaves it at the place of Z = 1.
    if (Value == FZ) {
        return;
    }
    FZ = Value;
    if (FParent) {
        // While the list is being updated, the closing sort puts a placed child where it belongs:
        // after every child of its new Z, as a single insert would.
        if (FZSet && FParent->FDrawListUpdating) {
            FDrawStamp = ++FParent->FDrawStampCounter;
            return;
        }
        if (FZSet) {
            FParent->RemoveFromDrawList(this);
        }
        FParent->InsertIntoDrawList(this);
    }
}

void TSprite::SetPos(float X, float Y)
{
    FX = X;
    FY = Y;
}

void TSprite::SetPos(float X, float Y, int32_t Z)
{
    FX = X;
    FY = Y;
    FZ = Z;
}

int32_t TSprite::ImageWidth() const
{
    return FImage ? FImage->PatternSize().x : 0;
}

int32_t TSprite::ImageHeight() const
{
    return FImage ? FImage->PatternSize().y : 0;
}

int32_t TSprite::PatternCount() const
{
    return FImage ? FImage->PatternCount() : 0;
}

void TSprite::Assign(const TSprite& Value)
{
    // Setters rather than fields, so that the image comes from this sprite's own engine and the
    // depth moves it in its own parent's draw list.
    SetName(Value.FName);
    SetImageName(Value.FImageName);
    SetX(Value.FX);
    SetY(Value.FY);
    SetZ(Value.FZ);
    FWorldX = Value.FWorldX;
    FWorldY = Value.FWorldY;
    SetPatternIndex(Value.FPatternIndex);
    FImageIndex = Value.FImageIndex;
    FCollideMode = Value.FCollideMode;
    FCollisioned = Value.FCollisioned;
    FCollidePos = Value.FCollidePos;
    FCollideRadius = Value.FCollideRadius;
    FCollideRect = Value.FCollideRect;
    FCollideQuadrangle = Value.FCollideQuadrangle;
    FMoved = Value.FMoved;
    FEffect = Value.FEffect;
    FVisible = Value.FVisible;
    FTag = Value.FTag;
}

void TSprite::Collision(TSprite* Other)
{
    if (!Other || !FCollisioned || !Other->FCollisioned || FDeaded || Other->FDeaded) {
        return;
    }
    bool hit = false;
    // This sprite's mode picks the test, and Other's shape of the same kind is used whatever mode
    // Other has.
    switch (FCollideMode) {
    case cmCircle: {
        const double dx = static_cast<double>(FCollidePos.x) - Other->FCollidePos.x;
        const double dy = static_cast<double>(FCollidePos.y) - Other->FCollidePos.y;
        // Touching circles do not hit: offsets 3 and 4 give distance 5, and radii 2 and 3 give 5 <
        // 5, which is false.
        hit = std::sqrt(dx * dx + dy * dy) < static_cast<double>(FCollideRadius) + Other->FCollideRadius;
        break;
    }
    case cmRect: hit = OverlapRect(FCollideRect, Other->FCollideRect); break;
    case cmQuadrangle: hit = OverlapQuadrangle(FCollideQuadrangle, Other->FCollideQuadrangle); break;
    case cmPolygon: hit = OverlapPolygon(FCollidePolygon, Other->FCollidePolygon); break;
    }
    if (hit) {
        CollisionEvent(Other);
        Other->CollisionEvent(this);
    }
}

void TSprite::Collision()
{
    if (!FEngine) {
        return;
    }
    // The index and a fresh size each turn keep the loop valid when a collision event adds sprites
    // to the list.
    for (size_t i = 0; i < FEngine->FList.size(); ++i) {
        Collision(FEngine->FList[i]);
    }
}

void TSprite::MoveToAnotherSpriteEngine(TSpriteEngine* Dest)
{
    // The first request stands: until MoveSprites clears the flag, a later one with another
    // destination is ignored.
    if (!FEngine || !Dest || FHaveToMoveToAnotherSpriteEngine || Dest == FEngine) {
        return;
    }
    FDestinationSpriteEngine = Dest;
    FHaveToMoveToAnotherSpriteEngine = true;
    FEngine->FMoveToAnotherSpriteEngineList.push_back(this);
}

void TSprite::Dead()
{
    // The mark must match membership in the dead list, since the engine's detaching pass reads the
    // mark instead of searching the list.
    if (FEngine && !FDeaded) {
        FDeaded = true;
        FEngine->FDeadList.push_back(this);
    }
}

void TSprite::SetTreeEngine(TSpriteEngine* Value)
{
    // Only the pointers change; MoveSprites calls ReleaseTree before this and AdoptTree after it
    // to keep both engines' counts and lists right.
    FEngine = Value;
    for (TSprite* child : FList) {
        child->SetTreeEngine(Value);
    }
}

} // namespace quorvane

#include "core/GfxSprite.h"

#include "core/GfxImages.h"
#include "core/GfxSpriteUtils.h"
#include "core/rtl/Cp1252.h"
#include "core/rtl/TextUtils.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxEvents.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include <fmt/format.h>

namespace quorvane {

using platform::TPoint2;

namespace {

// Removes the pointer, searching from the back where removals mostly happen.
template <class T>
bool EraseFromBack(std::vector<T*>& List, const void* Item)
{
    for (size_t i = List.size(); i-- > 0;) {
        if (List[i] == Item) {
            List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

// Removes the items at the places (in any order; places beyond the list are ignored), closing
// the gaps in one pass from the first of them.
void EraseAt(std::vector<TSprite*>& List, std::vector<size_t>& Places)
{
    std::sort(Places.begin(), Places.end());
    Places.erase(std::unique(Places.begin(), Places.end()), Places.end());
    while (!Places.empty() && Places.back() >= List.size()) {
        Places.pop_back();
    }
    if (Places.empty()) {
        return;
    }
    size_t out = Places.front();
    size_t next = 0;
    for (size_t i = Places.front(); i < List.size(); ++i) {
        if (next < Places.size() && Places[next] == i) {
            ++next;
        } else {
            List[out++] = List[i];
        }
    }
    List.resize(out);
}

// An emptied list gives its memory back, as a list that is freed with its last item.
template <class T>
void ReleaseIfEmpty(std::vector<T*>& List)
{
    if (List.empty()) {
        std::vector<T*>().swap(List);
    }
}

float TruncF(float Value)
{
    return std::trunc(Value);
}

} // namespace

// ---- TSprite ---------------------------------------------------------------------------------

TSprite::TSprite(TSprite* AParent) : FParent(AParent)
{
    if (FParent) {
        FParent->AddChild(this);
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
    Clear();
    if (FParent) {
        if (FZSet) {
            FParent->RemoveFromDrawList(this);
        }
        FParent->RemoveChild(this);
    }
    if (FEngine) {
        --FEngine->FAllCount;
        EraseFromBack(FEngine->FDeadList, this);
        EraseFromBack(FEngine->FMoveToAnotherSpriteEngineList, this);
    }
}

void TSprite::AddChild(TSprite* Child)
{
    FList.push_back(Child);
    // A new child comes last, where a move still going on reaches it.
    if (FMoversValid) {
        FMovers.push_back(Child);
        FMoverPlaces.push_back(FList.size() - 1);
    }
    WakeMoves();
}

void TSprite::RemoveChild(TSprite* Child)
{
    EraseFromBack(FList, Child);
    ReleaseIfEmpty(FList);
    ++FMoveEpoch;
    if (FMoversValid) {
        EraseFromBack(FMovers, Child);
        FMoverPlacesStale = true;
    }
}

void TSprite::InsertIntoDrawList(TSprite* Child)
{
    Child->FDrawStamp = ++FDrawStampCounter;
    Child->FDrawZ = Child->FZ;
    Child->FZSet = true;
    if (FDrawListUpdating) {
        FDrawList.push_back(Child);
        return;
    }
    FDrawPending.push_back(Child);
    Child->FDrawPendingEntry = true;
    // Merged once it is no longer small beside the ordered list, so that finding and removing
    // pending children stays cheap even when nothing reads the list.
    if (FDrawPending.size() > kPendingMerge && FDrawPending.size() * 8 > FDrawList.size()) {
        MergePendingDraws();
    }
}

size_t TSprite::PendingPlace(const TSprite* Child) const
{
    // Pending children are in the order they entered, so by stamp.
    const auto found =
        std::lower_bound(FDrawPending.begin(), FDrawPending.end(), Child->FDrawStamp,
                         [](const TSprite* sprite, uint64_t stamp) { return sprite->FDrawStamp < stamp; });
    return found != FDrawPending.end() && *found == Child ? static_cast<size_t>(found - FDrawPending.begin())
                                                          : FDrawPending.size();
}

size_t TSprite::DrawListPlace(const TSprite* Child) const
{
    const auto before = [](const TSprite* a, const TSprite* b) {
        return a->FDrawZ != b->FDrawZ ? a->FDrawZ < b->FDrawZ : a->FDrawStamp < b->FDrawStamp;
    };
    const auto found = std::lower_bound(FDrawList.begin(), FDrawList.end(), Child, before);
    return found != FDrawList.end() && *found == Child ? static_cast<size_t>(found - FDrawList.begin())
                                                       : FDrawList.size();
}

void TSprite::RemoveFromDrawList(TSprite* Child)
{
    Child->FZSet = false;
    if (Child->FDrawPendingEntry) {
        Child->FDrawPendingEntry = false;
        const size_t place = PendingPlace(Child);
        if (place < FDrawPending.size()) {
            FDrawPending.erase(FDrawPending.begin() + static_cast<std::ptrdiff_t>(place));
        } else {
            EraseFromBack(FDrawPending, Child);
        }
        return;
    }
    // Outside a batch the ordered list is found by depth and stamp rather than searched.
    const size_t place = FDrawListUpdating ? FDrawList.size() : DrawListPlace(Child);
    if (place < FDrawList.size()) {
        FDrawList.erase(FDrawList.begin() + static_cast<std::ptrdiff_t>(place));
    } else {
        EraseFromBack(FDrawList, Child);
    }
    ReleaseIfEmpty(FDrawList);
}

void TSprite::MergePendingDraws() const
{
    // The pending children are in the order they entered; by depth they keep that order.
    std::stable_sort(FDrawPending.begin(), FDrawPending.end(),
                     [](const TSprite* a, const TSprite* b) { return a->FDrawZ < b->FDrawZ; });
    // Each goes after every listed child of its depth or less, as a single insert would: all
    // listed children entered before it. Filled from the back, every listed child moves once.
    size_t listed = FDrawList.size();
    size_t out = listed + FDrawPending.size();
    FDrawList.resize(out);
    const auto depthBefore = [](int32_t z, const TSprite* s) { return z < s->FDrawZ; };
    for (size_t i = FDrawPending.size(); i-- > 0;) {
        TSprite* child = FDrawPending[i];
        child->FDrawPendingEntry = false;
        const auto begin = FDrawList.begin();
        const auto place = static_cast<size_t>(
            std::upper_bound(begin, begin + static_cast<std::ptrdiff_t>(listed), child->FDrawZ, depthBefore) - begin);
        std::move_backward(begin + static_cast<std::ptrdiff_t>(place), begin + static_cast<std::ptrdiff_t>(listed),
                           begin + static_cast<std::ptrdiff_t>(out));
        out -= listed - place;
        FDrawList[--out] = child;
        listed = place;
    }
    FDrawPending.clear();
}

void TSprite::BeginDrawListUpdate()
{
    if (!FDrawPending.empty()) {
        MergePendingDraws();
    }
    FDrawListUpdating = true;
}

void TSprite::EndDrawListUpdate()
{
    FDrawListUpdating = false;
    // Sorted by keys taken out once, rather than reaching into every sprite at each comparison.
    struct tDrawKey {
        int32_t z;
        uint64_t stamp;
        TSprite* sprite;
    };
    std::vector<tDrawKey> keys;
    keys.reserve(FDrawList.size());
    for (TSprite* child : FDrawList) {
        keys.push_back({child->FZ, child->FDrawStamp, child});
    }
    // No two children share a stamp, so a list found in order is the one the sort would give.
    const auto before = [](const tDrawKey& a, const tDrawKey& b) { return a.z != b.z ? a.z < b.z : a.stamp < b.stamp; };
    if (!std::is_sorted(keys.begin(), keys.end(), before)) {
        std::sort(keys.begin(), keys.end(), before);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        FDrawList[i] = keys[i].sprite;
        keys[i].sprite->FDrawZ = keys[i].z;
    }
}

void TSprite::Clear()
{
    // Every child leaves, so the draw list goes at once rather than one search per child.
    for (TSprite* child : FList) {
        child->FZSet = false;
        child->FDrawPendingEntry = false;
    }
    std::vector<TSprite*>().swap(FDrawList);
    std::vector<TSprite*>().swap(FDrawPending);
    while (!FList.empty()) {
        delete FList.back();
    }
}

void TSprite::SortChildren(const std::function<int64_t(const TSprite& Child)>& Key)
{
    std::vector<std::pair<int64_t, TSprite*>> keyed;
    keyed.reserve(FList.size());
    for (TSprite* child : FList) {
        keyed.emplace_back(Key(*child), child);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        FList[i] = keyed[i].second;
    }
    ForgetMovers();
}

TSprite* TSprite::Items(int32_t Index) const
{
    if (FList.empty()) {
        throw ESpriteError(fmt::format("Index of the list exceeds the range. ({})", Index));
    }
    if (Index < 0 || static_cast<size_t>(Index) >= FList.size()) {
        throw std::out_of_range(fmt::format("List index out of bounds ({})", Index));
    }
    return FList[static_cast<size_t>(Index)];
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
    DrawPattern(EngineCanvas(), FImage, FPatternIndex, FX + FWorldX - TruncF(FEngine->FWorldX),
                FY + FWorldY - TruncF(FEngine->FWorldY), platform::Colors4(0xFFFFFFFF), FEffect);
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
    switch (FCollideMode) {
    case cmCircle: {
        const double dx = static_cast<double>(FCollidePos.x) - Other->FCollidePos.x;
        const double dy = static_cast<double>(FCollidePos.y) - Other->FCollidePos.y;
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
    for (size_t i = 0; i < FEngine->FList.size(); ++i) {
        Collision(FEngine->FList[i]);
    }
}

void TSprite::MoveToAnotherSpriteEngine(TSpriteEngine* Dest)
{
    if (!FEngine || !Dest || FHaveToMoveToAnotherSpriteEngine || Dest == FEngine) {
        return;
    }
    FDestinationSpriteEngine = Dest;
    FHaveToMoveToAnotherSpriteEngine = true;
    FEngine->FMoveToAnotherSpriteEngineList.push_back(this);
}

void TSprite::Dead()
{
    if (FEngine && !FDeaded) {
        FDeaded = true;
        FEngine->FDeadList.push_back(this);
    }
}

void TSprite::Move(double MoveCount)
{
    if (!FMoved) {
        return;
    }
    DoMove(MoveCount);
    if (FMoversValid) {
        MoveMovers(MoveCount);
    } else {
        MoveAllChildren(MoveCount);
    }
}

void TSprite::ForgetMovers()
{
    ++FMoveEpoch;
    FMoversValid = false;
    FMoverPlacesStale = false;
    FMovers.clear();
    FMoverPlaces.clear();
}

void TSprite::MoveAllChildren(double MoveCount)
{
    const uint64_t epoch = FMoveEpoch;
    std::vector<TSprite*> movers;
    std::vector<size_t> places;
    // By index: a move may create sprites, which are appended.
    for (size_t i = 0; i < FList.size(); ++i) {
        TSprite* child = FList[i];
        child->Move(MoveCount);
        if (FMoveEpoch != epoch) {
            continue;
        }
        child->FMoveIdle = child->IdleSubtree();
        if (!child->FMoveIdle) {
            movers.push_back(child);
            places.push_back(i);
        }
    }
    // Children that changed on the way leave the list to the next full pass.
    if (FMoveEpoch == epoch) {
        FMovers = std::move(movers);
        FMoverPlaces = std::move(places);
        FMoversValid = true;
        FMoverPlacesStale = false;
    }
}

void TSprite::MoveMovers(double MoveCount)
{
    if (FMoverPlacesStale) {
        // Both lists are in creation order, so one walk finds every place.
        size_t next = 0;
        FMoverPlaces.resize(FMovers.size());
        for (size_t i = 0; i < FList.size() && next < FMovers.size(); ++i) {
            if (FList[i] == FMovers[next]) {
                FMoverPlaces[next++] = i;
            }
        }
        FMoverPlacesStale = false;
    }
    const uint64_t epoch = FMoveEpoch;
    bool idle = false;
    for (size_t j = 0; j < FMovers.size(); ++j) {
        TSprite* child = FMovers[j];
        const size_t place = FMoverPlaces[j];
        child->Move(MoveCount);
        if (FMoveEpoch != epoch) {
            // The children changed or one was woken: the rest go as the full pass by index
            // would take them from here.
            ForgetMovers();
            for (size_t i = place + 1; i < FList.size(); ++i) {
                FList[i]->Move(MoveCount);
            }
            return;
        }
        if (child->IdleSubtree()) {
            child->FMoveIdle = true;
            idle = true;
        }
    }
    if (idle) {
        size_t kept = 0;
        for (size_t j = 0; j < FMovers.size(); ++j) {
            if (!FMovers[j]->FMoveIdle) {
                FMovers[kept] = FMovers[j];
                FMoverPlaces[kept++] = FMoverPlaces[j];
            }
        }
        FMovers.resize(kept);
        FMoverPlaces.resize(kept);
    }
}

void TSprite::WakeMoves()
{
    for (TSprite* sprite = this; sprite->FMoveIdle && sprite->FParent; sprite = sprite->FParent) {
        sprite->FMoveIdle = false;
        sprite->FParent->ForgetMovers();
    }
}

void TSprite::SetTreeEngine(TSpriteEngine* Value)
{
    FEngine = Value;
    for (TSprite* child : FList) {
        child->SetTreeEngine(Value);
    }
}

// ---- TSpriteEx -------------------------------------------------------------------------------

TSpriteEx::TSpriteEx(TSprite* AParent) : TSprite(AParent) {}

TSpriteEx::~TSpriteEx()
{
    SetSelected(false);
}

void TSpriteEx::SetDrawMode(int32_t Value)
{
    FDrawMode = Value > 4 ? 0 : Value;
}

void TSpriteEx::SetSelected(bool Value)
{
    TSpriteEngine* engine = Engine();
    if (!engine || Value == FSelected) {
        return;
    }
    FSelected = Value;
    if (Value) {
        engine->FCurrentSelected.push_back(this);
    } else {
        EraseFromBack(engine->FCurrentSelected, this);
    }
    engine->FObjectsSelected = !engine->FCurrentSelected.empty();
}

void TSpriteEx::SetCorners(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4)
{
    FX1 = X1;
    FY1 = Y1;
    FX2 = X2;
    FY2 = Y2;
    FX3 = X3;
    FY3 = Y3;
    FX4 = X4;
    FY4 = Y4;
}

void TSpriteEx::SetAngle360(int32_t Value)
{
    if (Value == FAngle360) {
        return;
    }
    FAngle = static_cast<float>(Value * std::numbers::pi / 180.0);
    FAngle360 = Value;
}

uint32_t TSpriteEx::TintColor() const
{
    return MakeColor(FRed, FGreen, FBlue, FAlpha);
}

platform::TRect TSpriteEx::BoundsRect() const
{
    return platform::Bounds(static_cast<int32_t>(X()), static_cast<int32_t>(Y()), Width(), Height());
}

void TSpriteEx::DoDraw()
{
    platform::TGfxCanvas* canvas = EngineCanvas();
    if (!canvas || !Image()) {
        return;
    }
    const TSpriteEngine& engine = *Engine();
    const double baseX = static_cast<double>(X()) + TSprite::WorldX() + FOffsetX - TruncF(engine.WorldX());
    const double baseY = static_cast<double>(Y()) + TSprite::WorldY() + FOffsetY - TruncF(engine.WorldY());
    const float x = static_cast<float>(baseX * engine.Zoom());
    const float y = static_cast<float>(baseY * engine.Zoom());
    const float scaleX = FScaleX * engine.SizeZoom();
    const float scaleY = FScaleY * engine.SizeZoom();
    const platform::TColor4 tint = platform::Colors4(TintColor());
    const platform::TColor4 corners = platform::Colors4(FColor1, FColor2, FColor3, FColor4);
    // The free corners are placed like the position but not zoomed.
    const double shiftX = static_cast<double>(TSprite::WorldX()) + FOffsetX - TruncF(engine.WorldX());
    const double shiftY = static_cast<double>(TSprite::WorldY()) + FOffsetY - TruncF(engine.WorldY());
    const auto cornerX = [shiftX](float Xi) { return static_cast<float>(std::trunc(Xi + shiftX)); };
    const auto cornerY = [shiftY](float Yi) { return static_cast<float>(std::trunc(Yi + shiftY)); };
    switch (FDrawMode) {
    case 0:
    case 2:
        DrawPatternScaled(canvas, Image(), PatternIndex(), x, y, scaleX, scaleY, FDoCenter, FMirrorX, FMirrorY,
                          FDrawMode == 0 ? tint : corners, Effect());
        break;
    case 1:
        DrawPatternRotated(canvas, Image(), PatternIndex(), x, y, FAngle, scaleX, scaleY, FMirrorX, FMirrorY, tint,
                           Effect());
        break;
    case 3:
    case 4:
        DrawPatternQuad(canvas, Image(), PatternIndex(), cornerX(FX1), cornerY(FY1), cornerX(FX2), cornerY(FY2),
                        cornerX(FX3), cornerY(FY3), cornerX(FX4), cornerY(FY4), FMirrorX, FMirrorY,
                        FDrawMode == 3 ? tint : corners, Effect());
        break;
    default: break;
    }
}

void TSpriteEx::Assign(const TSprite& Value)
{
    const auto* other = dynamic_cast<const TSpriteEx*>(&Value);
    if (!other) {
        return;
    }
    FImageType = other->FImageType;
    SetCorners(other->FX1, other->FY1, other->FX2, other->FY2, other->FX3, other->FY3, other->FX4, other->FY4);
    FOffsetX = other->FOffsetX;
    FOffsetY = other->FOffsetY;
    FCenterX = other->FCenterX;
    FCenterY = other->FCenterY;
    FMirrorX = other->FMirrorX;
    FMirrorY = other->FMirrorY;
    FScaleX = other->FScaleX;
    FScaleY = other->FScaleY;
    FDoCenter = other->FDoCenter;
    SetRed(other->FRed);
    SetGreen(other->FGreen);
    SetBlue(other->FBlue);
    SetAlpha(other->FAlpha);
    FColor1 = other->FColor1;
    FColor2 = other->FColor2;
    FColor3 = other->FColor3;
    FColor4 = other->FColor4;
    FAngle = other->FAngle;
    FAngle360 = other->FAngle360;
    SetDrawMode(other->FDrawMode);
}

// ---- TAnimatedSprite -------------------------------------------------------------------------

TAnimatedSprite::TAnimatedSprite(TSprite* AParent) : TSpriteEx(AParent) {}

void TAnimatedSprite::SetAnimStart(int32_t Value)
{
    if (Value == FAnimStart) {
        return;
    }
    FAnimStart = Value;
    FAnimPos = static_cast<float>(Value);
}

bool TAnimatedSprite::AnimEnded() const
{
    return FAnimPos >= static_cast<float>(FAnimStart + FAnimCount);
}

void TAnimatedSprite::SetAnim(std::string_view AniImageName, int32_t AniStart, int32_t AniCount, float AniSpeed,
                              bool AniLooped, bool DoMirror, bool DoAnimate, TAnimPlayMode PlayMode)
{
    SetImageName(AniImageName);
    FAnimStart = AniStart;
    FAnimCount = AniCount;
    FAnimSpeed = AniSpeed;
    FAnimLooped = AniLooped;
    SetMirrorX(DoMirror);
    FDoAnimate = DoAnimate;
    FAnimPlayMode = PlayMode;
    if (AniCount < 1) {
        FDoAnimate = false;
        return;
    }
    WakeIfAnimating();
    const int32_t pattern = PatternIndex();
    if (pattern < AniStart || pattern > AniStart + AniCount - 1) {
        // The run's first frame, so that the pattern shown belongs to the run.
        SetPatternIndex(AniStart);
        FAnimPos = static_cast<float>(AniStart);
    }
}

void TAnimatedSprite::SetAnim(std::string_view AniImageName, int32_t AniStart, int32_t AniCount, float AniSpeed,
                              bool AniLooped, TAnimPlayMode PlayMode)
{
    SetAnim(AniImageName, AniStart, AniCount, AniSpeed, AniLooped, MirrorX(), FDoAnimate, PlayMode);
}

bool TAnimatedSprite::StepForward(double MoveCount)
{
    const float before = FAnimPos;
    FAnimPos = static_cast<float>(FAnimPos + FAnimSpeed * MoveCount);
    if (before == static_cast<float>(FAnimStart)) {
        OnAnimStart();
    }
    const int32_t end = FAnimStart + FAnimCount;
    if (FAnimPos < static_cast<float>(end)) {
        return false;
    }
    if (FAnimLooped) {
        // The last frame stays for the step of the wrap.
        FAnimPos = static_cast<float>(FAnimStart);
        SetPatternIndex(end - 1);
    } else {
        FAnimPos = static_cast<float>(end - 0.0001);
        FDoAnimate = false;
    }
    OnAnimEnd();
    return true;
}

bool TAnimatedSprite::StepBackward(double MoveCount)
{
    FAnimPos = static_cast<float>(FAnimPos - FAnimSpeed * MoveCount);
    if (FAnimPos >= static_cast<float>(FAnimStart)) {
        return false;
    }
    if (FAnimLooped) {
        FAnimPos = static_cast<float>(FAnimStart + FAnimCount - 0.0001);
        SetPatternIndex(static_cast<int32_t>(std::trunc(FAnimPos)));
    } else {
        FAnimPos = static_cast<float>(FAnimStart);
        FDoAnimate = false;
    }
    OnAnimEnd();
    return true;
}

void TAnimatedSprite::StepPingPong(double MoveCount)
{
    // The speed's sign is the direction.
    FAnimPos = static_cast<float>(FAnimPos + FAnimSpeed * MoveCount);
    const float start = static_cast<float>(FAnimStart);
    const float end = static_cast<float>(FAnimStart + FAnimCount);
    if (FAnimLooped) {
        if (FAnimPos >= end) {
            FAnimPos = static_cast<float>(FAnimStart + FAnimCount - 1.0001);
            FAnimSpeed = -FAnimSpeed;
        }
        if (FAnimPos < start) {
            FAnimPos = static_cast<float>(FAnimStart + 1);
            FAnimSpeed = -FAnimSpeed;
            OnAnimEnd();
        }
        return;
    }
    const bool atUpper = FAnimPos >= end;
    const bool atLower = FAnimPos < start;
    if (atUpper || atLower) {
        FAnimSpeed = -FAnimSpeed;
    }
    if (atUpper) {
        FAnimPos = static_cast<float>(FAnimStart + FAnimCount - 1.0001);
        FDoFlag1 = true;
    } else if (atLower && FDoFlag1) {
        FAnimPos = start;
        FDoFlag2 = true;
    }
    if (FDoFlag1 && FDoFlag2) {
        FDoAnimate = false;
        FDoFlag1 = false;
        FDoFlag2 = false;
        OnAnimEnd();
    }
}

void TAnimatedSprite::DoMove(double MoveCount)
{
    // A run without frames does not animate.
    if (!FDoAnimate || FAnimCount < 1) {
        return;
    }
    switch (FAnimPlayMode) {
    case pmForward:
        if (StepForward(MoveCount)) {
            return;
        }
        break;
    case pmBackward:
        if (StepBackward(MoveCount)) {
            return;
        }
        break;
    case pmPingPong: StepPingPong(MoveCount); break;
    }
    const auto frame = static_cast<int32_t>(std::trunc(FAnimPos));
    SetPatternIndex(frame);
    SetImageIndex(frame);
}

void TAnimatedSprite::Assign(const TSprite& Value)
{
    if (const auto* other = dynamic_cast<const TAnimatedSprite*>(&Value)) {
        FDoAnimate = other->FDoAnimate;
        SetAnimStart(other->FAnimStart);
        FAnimCount = other->FAnimCount;
        FAnimSpeed = other->FAnimSpeed;
        FAnimLooped = other->FAnimLooped;
        WakeIfAnimating();
    }
    TSpriteEx::Assign(Value);
}

// ---- TSpriteEngine ---------------------------------------------------------------------------

TSpriteEngine::TSpriteEngine(TSprite* AParent) : TSprite(AParent)
{
    // Images die with the device; their pointers must not outlive them.
    FDeviceDestroyedId = platform::GfxEvents().Subscribe(platform::evDeviceDestroyed,
                                                         [this](platform::TGfxEventParam&) { DropImages(this); });
    FDeviceResetId = platform::GfxEvents().Subscribe(platform::evDeviceReset,
                                                     [this](platform::TGfxEventParam&) { ResolveImages(); });
}

TSpriteEngine::~TSpriteEngine()
{
    platform::GfxEvents().Unsubscribe(FDeviceDestroyedId);
    platform::GfxEvents().Unsubscribe(FDeviceResetId);
    FCurrentSelected.clear();
    FObjectsSelected = false;
    // The sprites reach into the engine's lists while they are freed.
    Clear();
}

void TSpriteEngine::SetZoom(float Value)
{
    FZoom = Value;
    FSizeZoom = Value;
}

void TSpriteEngine::Draw()
{
    FDrawCount = 0;
    const std::vector<TSprite*>& list = DrawList();
    const float zoom = FZoom;
    const float visibleW = static_cast<float>(FVisibleWidth) / zoom;
    const float visibleH = static_cast<float>(FVisibleHeight) / zoom;
    for (size_t i = 0; i < list.size(); ++i) {
        TSprite* sprite = list[i];
        if (!sprite->FVisible || !sprite->FEngine || !sprite->FImage) {
            continue;
        }
        const TPoint2 offset = sprite->VisibilityOffset();
        const float pw = static_cast<float>(sprite->PatternWidth());
        const float ph = static_cast<float>(sprite->PatternHeight());
        const float x = sprite->FX;
        const float y = sprite->FY;
        if (x <= FWorldX - pw / zoom - offset.x || y <= FWorldY - ph / zoom - offset.y ||
            x >= FWorldX - offset.x + visibleW || y >= FWorldY - offset.y + visibleH) {
            sprite->DoNotDraw();
        } else {
            sprite->DoDraw();
            ++FDrawCount;
        }
    }
}

void TSpriteEngine::Dead()
{
    if (FDeadList.size() > 1) {
        DetachDeadSprites();
    }
    // A freed sprite takes itself, and its marked children, out of the list.
    while (!FDeadList.empty()) {
        delete FDeadList.back();
    }
    ReleaseIfEmpty(FDeadList);
}

void TSpriteEngine::DetachDeadSprites()
{
    // Most often they share one parent (a map's cells, a trip's way points).
    TSprite* shared = nullptr;
    bool oneParent = true;
    for (const TSprite* sprite : FDeadList) {
        if (sprite->FParent && sprite->FParent != shared) {
            oneParent = oneParent && !shared;
            shared = sprite->FParent;
        }
    }
    if (oneParent) {
        if (shared) {
            std::vector<TSprite*> dead;
            dead.reserve(FDeadList.size());
            std::copy_if(FDeadList.begin(), FDeadList.end(), std::back_inserter(dead),
                         [](const TSprite* sprite) { return sprite->FParent != nullptr; });
            DetachChildren(shared, dead);
        }
        return;
    }
    // The dead sprites by parent; a parent's list is searched only where its dead children are.
    std::vector<std::pair<TSprite*, TSprite*>> byParent;
    byParent.reserve(FDeadList.size());
    for (TSprite* sprite : FDeadList) {
        if (sprite->FParent) {
            byParent.emplace_back(sprite->FParent, sprite);
        }
    }
    std::sort(byParent.begin(), byParent.end());
    std::vector<TSprite*> dead;
    for (size_t first = 0; first < byParent.size();) {
        TSprite* parent = byParent[first].first;
        size_t last = first;
        dead.clear();
        while (last < byParent.size() && byParent[last].first == parent) {
            dead.push_back(byParent[last++].second);
        }
        first = last;
        DetachChildren(parent, dead);
    }
}

void TSpriteEngine::DetachChildren(TSprite* Parent, const std::vector<TSprite*>& Dead)
{
    const auto isDead = [](const TSprite* sprite) { return sprite->FDeaded; };
    std::vector<TSprite*>& children = Parent->FList;
    // When most children go, one pass over them all is cheapest.
    const bool most = Dead.size() * 8 >= children.size();
    if (most || Parent->FDrawListUpdating) {
        std::erase_if(Parent->FDrawList, isDead);
        std::erase_if(Parent->FDrawPending, isDead);
    } else {
        // Each dead child is found by depth and stamp, or by stamp while pending.
        std::vector<size_t> listed;
        std::vector<size_t> pending;
        for (TSprite* child : Dead) {
            if (!child->FZSet) {
                continue;
            }
            if (child->FDrawPendingEntry) {
                pending.push_back(Parent->PendingPlace(child));
            } else {
                listed.push_back(Parent->DrawListPlace(child));
            }
        }
        EraseAt(Parent->FDrawList, listed);
        EraseAt(Parent->FDrawPending, pending);
    }
    if (most) {
        std::erase_if(children, isDead);
    } else {
        // Children are found by address from the back, where the newest (and most often dead)
        // ones are, so the living are not read.
        std::vector<TSprite*> sorted = Dead;
        std::sort(sorted.begin(), sorted.end());
        const auto listed = [&sorted](const TSprite* sprite) {
            return std::binary_search(sorted.begin(), sorted.end(), sprite);
        };
        size_t left = sorted.size();
        size_t from = children.size();
        while (left > 0 && from > 0) {
            if (listed(children[--from])) {
                --left;
            }
        }
        children.erase(std::remove_if(children.begin() + static_cast<std::ptrdiff_t>(from), children.end(), listed),
                       children.end());
    }
    for (TSprite* child : Dead) {
        child->FZSet = false;
        child->FDrawPendingEntry = false;
        child->FParent = nullptr;
    }
    ++Parent->FMoveEpoch;
    if (Parent->FMoversValid) {
        std::erase_if(Parent->FMovers, isDead);
        Parent->FMoverPlacesStale = true;
    }
    ReleaseIfEmpty(children);
    ReleaseIfEmpty(Parent->FDrawList);
}

void TSpriteEngine::ReleaseTree(TSprite* Sprite)
{
    --FAllCount;
    EraseFromBack(FDeadList, Sprite);
    EraseFromBack(FMoveToAnotherSpriteEngineList, Sprite);
    if (auto* ex = dynamic_cast<TSpriteEx*>(Sprite); ex && ex->Selected()) {
        EraseFromBack(FCurrentSelected, ex);
        FObjectsSelected = !FCurrentSelected.empty();
    }
    for (TSprite* child : Sprite->FList) {
        ReleaseTree(child);
    }
}

void TSpriteEngine::AdoptTree(TSprite* Sprite)
{
    ++FAllCount;
    if (Sprite->FDeaded) {
        FDeadList.push_back(Sprite);
    }
    if (Sprite->FHaveToMoveToAnotherSpriteEngine) {
        FMoveToAnotherSpriteEngineList.push_back(Sprite);
    }
    if (auto* ex = dynamic_cast<TSpriteEx*>(Sprite); ex && ex->Selected()) {
        FCurrentSelected.push_back(ex);
        FObjectsSelected = true;
    }
    for (TSprite* child : Sprite->FList) {
        AdoptTree(child);
    }
}

void TSpriteEngine::MoveSprites()
{
    while (!FMoveToAnotherSpriteEngineList.empty()) {
        TSprite* sprite = FMoveToAnotherSpriteEngineList.front();
        TSpriteEngine* dest = sprite->FDestinationSpriteEngine;
        sprite->FHaveToMoveToAnotherSpriteEngine = false;
        sprite->FDestinationSpriteEngine = nullptr;
        if (dest == this) {
            // A child that came here with its parent is home already.
            FMoveToAnotherSpriteEngineList.erase(FMoveToAnotherSpriteEngineList.begin());
            continue;
        }
        ReleaseTree(sprite);
        if (sprite->FParent) {
            if (sprite->FZSet) {
                sprite->FParent->RemoveFromDrawList(sprite);
            }
            sprite->FParent->RemoveChild(sprite);
        }
        sprite->FParent = dest;
        sprite->SetTreeEngine(dest);
        dest->AddChild(sprite);
        dest->InsertIntoDrawList(sprite);
        dest->AdoptTree(sprite);
        if (dest->FImages != FImages) {
            dest->ResolveImages(sprite);
        }
    }
    ReleaseIfEmpty(FMoveToAnotherSpriteEngineList);
}

void TSpriteEngine::ResolveImages()
{
    for (TSprite* child : FList) {
        ResolveImages(child);
    }
}

void TSpriteEngine::ResolveImages(TSprite* Sprite)
{
    Sprite->LookUpImage();
    for (TSprite* child : Sprite->FList) {
        ResolveImages(child);
    }
}

void TSpriteEngine::DropImages(TSprite* Sprite)
{
    Sprite->FImage = nullptr;
    for (TSprite* child : Sprite->FList) {
        DropImages(child);
    }
}

} // namespace quorvane

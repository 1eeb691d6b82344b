#include "core/GfxSprite.h"

#include "core/GfxSpriteListOps.h"
#include "platform/gfx/GfxEvents.h"

#include <algorithm>
#include <iterator>

namespace quorvane {

using platform::TPoint2;
using namespace sprite_lists;

// The engine: the tree's root, its zoom and draw, the dead pass and the images of trees.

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
    LeaveDeviceEvents();
    FCurrentSelected.clear();
    FObjectsSelected = false;
    // The sprites reach into the engine's lists while they are freed.
    Clear();
}

void TSpriteEngine::LeaveDeviceEvents()
{
    if (!FFollowsDevice)
        return;
    platform::GfxEvents().Unsubscribe(FDeviceDestroyedId);
    platform::GfxEvents().Unsubscribe(FDeviceResetId);
    FFollowsDevice = false;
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
    // A child is marked dead exactly while it is in its engine's dead list, so the mark tells the
    // dead children from the living without a search for each.
    const auto isDead = [](const TSprite* sprite) { return sprite->FDeaded; };
    const auto eraseFrom = [&isDead](std::vector<TSprite*>& list, size_t first) {
        list.erase(std::remove_if(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(), isDead), list.end());
    };
    std::vector<TSprite*>& children = Parent->FList;
    // When most children go, one pass over them all is cheapest.
    const bool most = Dead.size() * 8 >= children.size();
    if (most || Parent->FDrawListUpdating) {
        std::erase_if(Parent->FDrawList, isDead);
        std::erase_if(Parent->FDrawPending, isDead);
    } else {
        // The lists are passed over from the first dead child's place, found by depth and stamp,
        // or by stamp while pending.
        size_t listed = Parent->FDrawList.size();
        size_t pending = Parent->FDrawPending.size();
        for (const TSprite* child : Dead) {
            if (!child->FZSet) {
                continue;
            }
            if (child->FDrawPendingEntry) {
                pending = std::min(pending, Parent->PendingPlace(child));
            } else {
                listed = std::min(listed, Parent->DrawListPlace(child));
            }
        }
        eraseFrom(Parent->FDrawList, listed);
        eraseFrom(Parent->FDrawPending, pending);
    }
    if (most) {
        std::erase_if(children, isDead);
    } else {
        // Children are looked at from the back, where the newest (and most often dead) ones are,
        // until every dead one is passed, so the living before them are not read.
        size_t left = Dead.size();
        size_t from = children.size();
        while (left > 0 && from > 0) {
            if (children[--from]->FDeaded) {
                --left;
            }
        }
        eraseFrom(children, from);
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

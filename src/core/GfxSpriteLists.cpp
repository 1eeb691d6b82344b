#include "core/GfxSprite.h"

#include "core/GfxSpriteListOps.h"

#include <algorithm>

#include <fmt/format.h>

namespace quorvane {

using platform::TPoint2;
using namespace sprite_lists;

// The sprite's child list, its draw list with the pending draws, and the lists of its movers.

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

} // namespace quorvane

#pragma once

#include "core/rtl/DateUtils.h"
#include "simulation/GameWorld.h"
#include "simulation/UBaseSpriteAnimated.h"

#include <cstdint>
#include <vector>

namespace quorvane {

// A short-lived effect sprite that rises, drifts or follows another sprite and fades out.
class TEffect : public TBaseSpriteAnimated {
public:
    using TBaseSpriteAnimated::TBaseSpriteAnimated;
    // Leaves EffectList, so that the list never holds a freed effect.
    ~TEffect() override;

    void DoMove(double MoveCount) override;
    bool MovesNow() const override { return true; }

    float startX = 0.0f;
    float startY = 0.0f;
    float curX = 0.0f;
    float curY = 0.0f;
    uint8_t effectType = 0;
    float speed = 0.0f;
    TDateTime lifeTime = 0.0;
    TDateTime startTime = 0.0;
    TSprite* followSprite = nullptr;
};

// The effects on the map; the list does not own them, their engine does.
class TEffectList {
public:
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    void Add(TEffect* Item) { FItems.push_back(Item); }
    TEffect* GetItem(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)); }
    void SetItem(int32_t Index, TEffect* Item) { FItems.at(static_cast<size_t>(Index)) = Item; }
    void Clear() { FItems.clear(); }
    void Remove(const TEffect* Item);
    const std::vector<TEffect*>& Items() const { return FItems; }

private:
    std::vector<TEffect*> FItems;
};

// EffectList: owned by the world (simulation/GameWorld.h).

} // namespace quorvane

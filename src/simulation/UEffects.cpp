/*
 * Ages effect sprites by the game date: each move turns the date into a percentage of the sprite's
 * life, shifts curX and curY, sets the alpha and ends the sprite at lifeTime. A destroyed effect
 * takes itself out of EffectList.
 */
#include "simulation/UEffects.h"

#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"

#include <algorithm>

namespace quorvane {

void TEffectList::Remove(const TEffect* Item)
{
    std::erase(FItems, Item);
}

TEffect::~TEffect()
{
    if (EffectList)
        EffectList->Remove(this);
}

void TEffect::DoMove(double MoveCount)
{
    TBaseSpriteAnimated::DoMove(MoveCount);
    const double span = lifeTime - startTime;
    const int64_t p =
        span > 0.0 ? std::clamp<int64_t>(Round((GameState.gameDate - startTime) / span * 100.0), 0, 100) : 100;
    SetVisible(true);
    switch (effectType) {
    case 0: curY -= speed; break;
    case 1:
        curY -= speed;
        curX += Random(2) == 0 ? speed / 2.0f : -speed / 2.0f;
        break;
    case 2:
        if (followSprite) {
            curX = followSprite->X() + startX;
            curY = followSprite->Y() + startY;
        }
        break;
    case 3: curY -= 2.0f * speed; break;
    default: break;
    }
    // Fading starts at 220 and falls 4.4 a point: 75 % gives 110.
    if (p <= 50)
        SetAlpha(effectType == 3 ? 250 : 220);
    else if (effectType <= 2)
        SetAlpha(static_cast<int32_t>(Round(static_cast<double>(100 - p) * 4.4)));
    // Rounding goes only to the sprite, so fractions of speed add up in curX and curY.
    SetX(static_cast<float>(Round(curX)));
    SetY(static_cast<float>(Round(curY)));
    if (GameState.gameDate >= lifeTime)
        Dead();
}

} // namespace quorvane

/*
 * Draws a sprite in one of five modes and steps frame animations for it. A move of an animating
 * sprite advances the fractional position FAnimPos, whose whole part becomes the pattern, and a
 * later draw hands that pattern to the canvas with the sprite's tint or corner colours. Drawing
 * combines the sprite's position and offset with the engine's world position and zoom. Selected
 * sprites are also listed on the engine, so selection has to be undone before a sprite goes away.
 */
#include "core/GfxSprite.h"

#include "core/GfxSpriteListOps.h"
#include "core/GfxSpriteUtils.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

namespace quorvane {

using platform::TPoint2;
using namespace sprite_lists;

// The drawn sprite with its mode, corners and tint, and the animated sprite.

// ---- TSpriteEx -------------------------------------------------------------------------------

TSpriteEx::TSpriteEx(TSprite* AParent) : TSprite(AParent) {}

TSpriteEx::~TSpriteEx()
{
    // The engine's selection list holds plain pointers, so a sprite that is still selected must
    // leave it here or the list would point at freed memory.
    SetSelected(false);
}

void TSpriteEx::SetDrawMode(int32_t Value)
{
    FDrawMode = Value > 4 ? 0 : Value;
}

void TSpriteEx::SetSelected(bool Value)
{
    TSpriteEngine* engine = Engine();
    // Stopping on an unchanged value keeps a sprite from being listed twice. Without an engine the
    // flag stays as it was, since there is no list for it to match.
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
    // The rotated draw reads these radians, so 90 is stored as about 1.5708. Full turns are not
    // taken off: 450 gives about 7.854.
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
    // The engine's world position is cut to whole units before it is subtracted, while the
    // sprite's own fraction stays. With X 10, world 100, no offset and the engine at 50.7 this
    // gives 60, which a zoom of 2 puts at 120.
    const double baseX = static_cast<double>(X()) + TSprite::WorldX() + FOffsetX - std::trunc(engine.WorldX());
    const double baseY = static_cast<double>(Y()) + TSprite::WorldY() + FOffsetY - std::trunc(engine.WorldY());
    const float x = static_cast<float>(baseX * engine.Zoom());
    const float y = static_cast<float>(baseY * engine.Zoom());
    const float scaleX = FScaleX * engine.SizeZoom();
    const float scaleY = FScaleY * engine.SizeZoom();
    const platform::TColor4 tint = platform::Colors4(TintColor());
    const platform::TColor4 corners = platform::Colors4(FColor1, FColor2, FColor3, FColor4);
    // The free corners are placed like the position but not zoomed.
    const double shiftX = static_cast<double>(TSprite::WorldX()) + FOffsetX - std::trunc(engine.WorldX());
    const double shiftY = static_cast<double>(TSprite::WorldY()) + FOffsetY - std::trunc(engine.WorldY());
    const auto cornerX = [shiftX](float Xi) { return static_cast<float>(std::trunc(Xi + shiftX)); };
    const auto cornerY = [shiftY](float Yi) { return static_cast<float>(std::trunc(Yi + shiftY)); };
    switch (FDrawMode) {
    case 0:
    case 2:
        DrawPatternScaled(canvas, Image(), PatternIndex(), x, y, scaleX, scaleY, FDoCenter, FMirrorX, FMirrorY,
                          FDrawMode == 0 ? tint : corners, Effect());
        break;
    case 1:
        // FDoCenter plays no part here: the rotated draw puts the pattern's middle at x, y,
        // whereas the scaled one does so only when the flag is set.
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
    // Both angle forms are copied directly, because SetAngle360 would leave the radians alone when
    // the degrees already match.
    FAngle = other->FAngle;
    FAngle360 = other->FAngle360;
    SetDrawMode(other->FDrawMode);
}

// ---- TAnimatedSprite -------------------------------------------------------------------------

TAnimatedSprite::TAnimatedSprite(TSprite* AParent) : TSpriteEx(AParent) {}

void TAnimatedSprite::SetAnimStart(int32_t Value)
{
    // Only a new start rewinds the run, so an Assign between sprites with equal starts keeps the
    // target's position.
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
    // With AniStart 10 and AniCount 4, patterns 10 to 13 are kept and 14 is replaced by 10.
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
    // The position before the step is compared, so the start is reported on the first step away
    // from it, and again on the step after a wrap, which sets exactly this value.
    if (before == static_cast<float>(FAnimStart)) {
        OnAnimStart();
    }
    const int32_t end = FAnimStart + FAnimCount;
    if (FAnimPos < static_cast<float>(end)) {
        return false;
    }
    // A wrap drops the overshoot: with 4 frames from 0, 3.8 plus 0.5 gives 4.3 and the run goes on
    // from 0, not 0.3.
    if (FAnimLooped) {
        // The last frame stays for the step of the wrap.
        FAnimPos = static_cast<float>(FAnimStart);
        SetPatternIndex(end - 1);
    } else {
        // Held just below the end so that truncation still gives the last frame: an end of 4
        // becomes 3.9999, frame 3.
        FAnimPos = static_cast<float>(end - 0.0001);
        FDoAnimate = false;
    }
    OnAnimEnd();
    return true;
}

bool TAnimatedSprite::StepBackward(double MoveCount)
{
    FAnimPos = static_cast<float>(FAnimPos - FAnimSpeed * MoveCount);
    // The start itself still belongs to the run. From 0.2 a step of 0.5 gives -0.3, and a looped
    // run of 4 frames from 0 goes on at 3.9999, showing 3.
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
            // Going back by just over one frame resumes at the frame before the last: with 4
            // frames from 0, reaching 4 sets 2.9999, frame 2.
            FAnimPos = static_cast<float>(FAnimStart + FAnimCount - 1.0001);
            FAnimSpeed = -FAnimSpeed;
        }
        if (FAnimPos < start) {
            FAnimPos = static_cast<float>(FAnimStart + 1);
            FAnimSpeed = -FAnimSpeed;
            // A loop is the way up and back, so its end is reported at the lower turn only.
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
        // The flags carry the progress of a single pass across moves: it is over once the upper
        // end and then the lower one were reached. Before the upper end, reaching the lower one
        // only reverses the speed.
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
        // A finished step returns early, because the frame computed below from a position just
        // wrapped to the start would overwrite the last frame that StepForward has set.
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
    // A source that is only a TSpriteEx leaves the animation settings alone and still passes on
    // its drawing state through the base Assign.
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

} // namespace quorvane

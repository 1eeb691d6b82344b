/*
 * Drives the animated sprite of a map object: its visibility, its loudness and its saved form.
 * Each draw pass ends in DoDraw or DoNotDraw, which note whether the sprite was shown and, when
 * evaluation is switched on, refresh the visibility percentage, then the volume derived from it,
 * then notify the handler. For saving, SpritePart copies the live state into a flat record;
 * loading reads such a record, has CheckSpritePart judge it and lets ApplySpritePart set it on the
 * sprite. The switch for the evaluation lives in the reserved part of that record, so it travels
 * with a save.
 */
#include "simulation/UBaseSpriteAnimated.h"

#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/Cp1252.h"
#include "core/rtl/MathUtils.h"
#include "simulation/RecordChecks.h"
#include "simulation/UMap.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

// Takes bytes 338 to 606 of the sprite record: one for the flag, four for the integer, eight for
// the real number and 256 for the string, 269 in all.
void Transfer(TRecordIO& io, TReserved& r)
{
    Transfer(io, r.resBool);
    Transfer(io, r.resInt);
    Transfer(io, r.resReal);
    Transfer(io, r.resStr);
}

void Transfer(TRecordIO& io, tSpritePart& r)
{
    // The order of the fields is the saved layout, and each At gives the offset the next field
    // must have. The name fills bytes 0 to 255, five four-byte fields bring the record to 276, and
    // so on; moving, adding or resizing a field breaks existing saves.
    io.At(0);
    Transfer(io, r.ImageName);
    io.At(256);
    Transfer(io, r.PatternIndex);
    Transfer(io, r.Angle360);
    Transfer(io, r.X);
    Transfer(io, r.Y);
    Transfer(io, r.Z);
    io.At(276);
    Transfer(io, r.ScaleX);
    Transfer(io, r.ScaleY);
    TransferFlag(io, r.Visible);
    io.At(285);
    Transfer(io, r.Red);
    Transfer(io, r.Green);
    Transfer(io, r.Blue);
    Transfer(io, r.Alpha);
    io.At(301);
    TransferFlag(io, r.MirrorX);
    TransferFlag(io, r.MirrorY);
    Transfer(io, r.AnimCount);
    Transfer(io, r.AnimStart);
    io.At(311);
    Transfer(io, r.AnimPos);
    Transfer(io, r.AnimSpeed);
    TransferFlag(io, r.AnimLooped);
    Transfer(io, r.AnimPlayMode);
    TransferFlag(io, r.DoAnimate);
    io.At(322);
    Transfer(io, r.OffsetX);
    Transfer(io, r.OffsetY);
    Transfer(io, r.DrawMode);
    Transfer(io, r.Effect);
    io.At(338);
    Transfer(io, r.reserved);
    io.At(kSpritePartSize);
}

std::string CheckSpritePart(const tSpritePart& part)
{
    // The first byte of a fixed string is its length, so this needs no conversion of the text.
    if (part.ImageName.Bytes()[0] > kMaxSpriteImageName)
        return "a sprite's image name is longer than any image's";
    for (const float v : {part.X, part.Y, part.OffsetX, part.OffsetY}) {
        if (!IsFiniteWithin(v, kMaxSpriteCoordinate))
            return "a sprite's position is not a number or far off the map";
    }
    for (const float v : {part.ScaleX, part.ScaleY, part.AnimSpeed}) {
        if (!IsFiniteWithin(v, kMaxSpriteScale))
            return "a sprite's scale or animation speed is not a number or out of range";
    }
    // The position within an animation is fractional, so it may lie just past the highest pattern:
    // 4095.5 passes here although 4095 is the last pattern index allowed below.
    if (!IsFiniteWithin(part.AnimPos, kMaxSpritePattern + 1))
        return "a sprite's animation is not a number or out of range";
    if (!IsWithin(part.Z, -kMaxSpriteCoordinate, kMaxSpriteCoordinate))
        return "a sprite's depth is far off the map";
    for (const std::int32_t c : {part.Red, part.Green, part.Blue, part.Alpha}) {
        if (!IsWithin(c, 0, 255))
            return "a sprite's colour is out of range";
    }
    for (const std::int32_t i : {part.PatternIndex, part.AnimStart, part.AnimCount}) {
        if (!IsWithin(i, 0, kMaxSpritePattern))
            return "a sprite's pattern or animation is out of range";
    }
    if (part.AnimPlayMode > pmPingPong)
        return "a sprite's animation play mode is out of range";
    // Only the low byte is judged because ApplySpritePart uses only that byte: 0x101 counts as 1
    // in both places.
    if ((part.Effect & 0xFF) > platform::beSrcColorAdd)
        return "a sprite's blend effect is out of range";
    return {};
}

TBaseSpriteAnimated::TBaseSpriteAnimated(TSprite* AParent) : TAnimatedSprite(AParent)
{
    // Evaluation starts switched off, so the draw passes do no visibility or sound work until
    // someone asks for it. Both values sit in the reserved record and are replaced when a saved
    // part is applied.
    SetCalculateVisibilityAndStereoPanAndVolume(false);
    SetVolumeRange(1.0);
}

void TBaseSpriteAnimated::DoDraw()
{
    TAnimatedSprite::DoDraw();
    // Must be set before the update, because isVisible reads it and would otherwise judge the
    // previous pass.
    FIsOnScreen = true;
    if (CalculateVisibilityAndStereoPanAndVolume())
        UpdateVisibilityAndSound();
}

void TBaseSpriteAnimated::DoNotDraw()
{
    TAnimatedSprite::DoNotDraw();
    FIsOnScreen = false;
    if (CalculateVisibilityAndStereoPanAndVolume())
        UpdateVisibilityAndSound();
}

namespace {

// The share of one axis by which a position stands in the outer sixteenth of the view: up to 50
// on each side. A view too small for a sixteenth to round to a pixel has no edge.
int64_t EdgeShare(double extent, double zoom, double offset)
{
    // With an extent of 1600 at zoom 1 the outer sixteenth is 100 wide. An offset of 20 gives low
    // = 80 and a share of 40; an offset of 1580 gives high = -80 and again 40; between 100 and
    // 1500 the share is 0. Positions outside the view give more than 50, which the caller caps.
    const double m = extent / zoom / 16.0;
    const int64_t sixteenth = Round(m);
    if (sixteenth == 0)
        return 0;
    const int64_t low = Round(m - offset);
    const int64_t high = Round(extent / zoom - (m + offset));
    int64_t p = 0;
    if (low > 0)
        p = Round(static_cast<double>(low) / static_cast<double>(sixteenth) * 50.0);
    // Past the far edge the figure replaces that of the near one.
    if (high < 0)
        p = Round(static_cast<double>(-high) / static_cast<double>(sixteenth) * 50.0);
    return p;
}

} // namespace

bool TBaseSpriteAnimated::isVisible()
{
    TSpriteEngine* engine = Engine();
    if (!engine || !Visible() || !FIsOnScreen) {
        VisibilityPercent = 0;
        return false;
    }
    const double z = MapZoom;
    int64_t p = EdgeShare(engine->VisibleWidth(), z, static_cast<double>(X()) - engine->WorldX());
    p += EdgeShare(engine->VisibleHeight(), z, static_cast<double>(Y()) - engine->WorldY());
    p = std::min<int64_t>(p, 100);
    // Shares of 40 on X and 30 on Y leave 30, which zoom 0.5 turns into 15. The cap above keeps
    // the figure from going negative. The result is true even at 0 percent, as it only tells that
    // the sprite was drawn.
    VisibilityPercent = static_cast<int32_t>(Round(static_cast<double>(100 - p) * z));
    return true;
}

void TBaseSpriteAnimated::SetStereoPanAndVolume()
{
    if (!Engine())
        return;
    // Works from the percentage isVisible stored last, so isVisible has to run first. 30 percent
    // at a master volume of 0.5 gives 0.15.
    Volume = Silent ? 0.0f : static_cast<float>(VisibilityPercent / 100.0 * MasterVolume);
}

void TBaseSpriteAnimated::UpdateVisibilityAndSound()
{
    const bool visible = isVisible();
    SetStereoPanAndVolume();
    if (FVisibility) {
        if (visible != FPrevVisible)
            FVisibility(this, visible);
        FPrevVisible = visible;
    } else {
        // So that the first evaluation after a handler is assigned always calls it.
        FPrevVisible = !visible;
    }
}

void TBaseSpriteAnimated::CalcWalking(float curX, float curY, float nextX, float nextY, float& newMX, float& newMY,
                                      int32_t& newRot, float speed) const
{
    CalculateDirectionStep(curX, curY, nextX, nextY, newMX, newMY, newRot, speed);
}

tSpritePart TBaseSpriteAnimated::SpritePart() const
{
    tSpritePart part;
    part.ImageName = ImageName();
    part.PatternIndex = PatternIndex();
    part.Angle360 = Angle360();
    part.X = X();
    part.Y = Y();
    part.Z = Z();
    part.ScaleX = ScaleX();
    part.ScaleY = ScaleY();
    part.Visible = Visible();
    part.Red = Red();
    part.Green = Green();
    part.Blue = Blue();
    part.Alpha = Alpha();
    part.MirrorX = MirrorX();
    part.MirrorY = MirrorY();
    part.AnimCount = AnimCount();
    part.AnimStart = AnimStart();
    part.AnimPos = AnimPos();
    part.AnimSpeed = AnimSpeed();
    part.AnimLooped = AnimLooped();
    part.AnimPlayMode = AnimPlayMode();
    part.DoAnimate = DoAnimate();
    part.OffsetX = OffsetX();
    part.OffsetY = OffsetY();
    part.DrawMode = DrawMode();
    part.Effect = Effect();
    part.reserved = baseProperties.reserved;
    return part;
}

void TBaseSpriteAnimated::ApplySpritePart(const tSpritePart& part)
{
    const TSpriteEngine* engine = Engine();
    // Kept because only after the new name is set can Image() tell whether the images hold it.
    std::string previous = ImageName();
    // A plain ASCII name is taken as it stands in the record, without a converted copy.
    if (const std::string_view raw = part.ImageName.Raw(); IsAscii(raw))
        SetImageName(raw);
    else
        SetImageName(part.ImageName.Str());
    // A name the images do not hold keeps the image the sprite had.
    if (engine && engine->Images() && !Image())
        SetImageName(previous);
    SetPatternIndex(part.PatternIndex);
    SetAngle360(part.Angle360);
    SetX(part.X);
    SetY(part.Y);
    SetZ(part.Z);
    SetScaleX(part.ScaleX);
    SetScaleY(part.ScaleY);
    SetVisible(part.Visible);
    SetRed(part.Red);
    SetGreen(part.Green);
    SetBlue(part.Blue);
    SetAlpha(part.Alpha);
    SetMirrorX(part.MirrorX);
    SetMirrorY(part.MirrorY);
    SetAnimCount(part.AnimCount);
    SetAnimStart(part.AnimStart);
    SetAnimPos(part.AnimPos);
    SetAnimSpeed(part.AnimSpeed);
    SetAnimLooped(part.AnimLooped);
    SetAnimPlayMode(static_cast<TAnimPlayMode>(part.AnimPlayMode));
    SetDoAnimate(part.DoAnimate);
    SetOffsetX(part.OffsetX);
    SetOffsetY(part.OffsetY);
    SetDrawMode(part.DrawMode);
    SetEffect(static_cast<platform::TBlendingEffect>(part.Effect & 0xFF));
    // Brings the evaluation switch and the volume range along, so applying a part can turn the
    // visibility work of the draw passes on or off.
    baseProperties.reserved = part.reserved;
    if (Image()) {
        SetWidth(PatternWidth());
        SetHeight(PatternHeight());
    }
}

int32_t TBaseSpriteAnimated::ToStream(TMemoryStream& Stream)
{
    WriteRecord(Stream, SpritePart(), kSpritePartSize);
    return 1;
}

int32_t TBaseSpriteAnimated::FromStream(TMemoryStream& Stream)
{
    const tSpritePart part = ReadRecord<tSpritePart>(Stream);
    // The check comes before anything is applied, so a damaged part throws with the sprite still
    // as it was.
    if (const std::string fault = CheckSpritePart(part); !fault.empty())
        throw EStreamError(fault);
    ApplySpritePart(part);
    return 1;
}

} // namespace quorvane

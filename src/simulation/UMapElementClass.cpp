/*
 * Keeps an object drawn on the map consistent with its element record: cell, draw offsets, colour,
 * blend effect and hidden flag live in baseProperties, and the methods push them on to the sprite
 * underneath. A new object takes the next ID. Its creator then fills in image, pattern and cell,
 * and AddObjectToMap turns these into size, position, depth and colour. Loading applies the record
 * without placing the object again. The record points back to its object so that hiding through it
 * reaches the sprite, and therefore a copied record needs that pointer set anew.
 */
#include "simulation/UMapElementClass.h"

#include "core/rtl/MathUtils.h"
#include "simulation/RecordChecks.h"
#include "gui/UGUI.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

int32_t MapElementIDCounter = 0;

// The At numbers are byte positions in the 65-byte record. For instance, three 4-byte offsets from
// 19 end at 31, and four colour parts from there end at 47. Moving or widening a field breaks
// existing saves.
void Transfer(TRecordIO& io, tMapElementProperties& r)
{
    io.At(0);
    TransferFlag(io, r.FHideIt);
    io.At(1);
    io.Pointer();
    io.At(5);
    Transfer(io, r.id);
    TransferFlag(io, r.haveToAnim);
    io.At(10);
    Transfer(io, r.AnimSpeed);
    Transfer(io, r.moveSpeed);
    TransferFlag(io, r.destroyable);
    io.At(19);
    Transfer(io, r.offsetX);
    Transfer(io, r.offsetY);
    Transfer(io, r.offsetZ);
    io.At(31);
    Transfer(io, r.baseR);
    Transfer(io, r.baseG);
    Transfer(io, r.baseB);
    Transfer(io, r.baseA);
    io.At(47);
    TransferEnum(io, r.blendingEffect);
    TransferFlag(io, r.showOnlyActualLevel);
    io.At(49);
    Transfer(io, r.mapPos);
    io.At(61);
    Transfer(io, r.pattIdx);
    io.At(kMapElementPropertiesSize);
}

std::string CheckMapElementProperties(const tMapElementProperties& r)
{
    if (r.blendingEffect > platform::beSrcColorAdd)
        return "a map object's blend effect is out of range";
    // NaN and infinity would pass through later arithmetic unnoticed, so they are refused here.
    if (!std::isfinite(r.AnimSpeed) || !std::isfinite(r.moveSpeed))
        return "a map object's speed is not a number";
    // Screen and depth arithmetic on the cell stays in range for anything near a map.
    const auto nearMap = [](int32_t v) { return v >= -kMaxMapSize && v <= kMaxMapSize; };
    if (!nearMap(r.mapPos.X) || !nearMap(r.mapPos.Y))
        return "a map object's cell is far off any map";
    for (const int32_t offset : {r.offsetX, r.offsetY, r.offsetZ}) {
        if (!IsWithin(offset, -kMaxMapObjectOffset, kMaxMapObjectOffset))
            return "a map object's draw offset is out of range";
    }
    for (const int32_t c : {r.baseR, r.baseG, r.baseB, r.baseA}) {
        if (!IsWithin(c, 0, 255))
            return "a map object's colour is out of range";
    }
    // -1 is valid and means that no pattern has been chosen.
    if (!IsWithin(r.pattIdx, -1, kMaxSpritePattern))
        return "a map object's pattern is out of range";
    return {};
}

void tMapElementProperties::SetHideIt(bool Value)
{
    FHideIt = Value;
    // A record without an owner, such as one just read from a stream, only remembers the flag.
    if (Parent) {
        Parent->SetHideItOfAttached(Value);
        Parent->SetVisible(!Value);
    }
}

TMapElementClass::TMapElementClass(TSpriteEngine* AParent, bool) : TBaseSpriteAnimated(AParent)
{
    // Parent has to be set before SetHideIt below, which otherwise would not reach the sprite.
    // During construction the call to SetHideItOfAttached runs this class's empty version, not a
    // subclass's.
    baseProperties.Parent = this;
    baseProperties.mapPos = kNoCell;
    baseProperties.pattIdx = -1;
    baseProperties.baseR = 255;
    baseProperties.baseG = 255;
    baseProperties.baseB = 255;
    baseProperties.baseA = 255;
    baseProperties.SetHideIt(false);
    baseProperties.blendingEffect = platform::beNormal;
    baseProperties.id = MapElementIDCounter;
    ++MapElementIDCounter;
}

TMapElementClass::~TMapElementClass()
{
    // The list holds bare pointers, so the object must leave it before its memory goes. A list
    // destroyed earlier must have called ForgetList first.
    SetinList(nullptr);
}

void TMapElementClass::SetinList(TMapElementItems* Value)
{
    if (FinList) {
        // An object is in its list once, so the search may start where removals mostly are.
        const auto found = std::find(FinList->rbegin(), FinList->rend(), this);
        // A reverse iterator's base lies one element further on, hence the step before converting.
        // For the last of five items, next(found).base() points at index 4, the item itself.
        if (found != FinList->rend())
            FinList->erase(std::next(found).base());
        FinList = nullptr;
    }
    if (Value) {
        FinList = Value;
        Value->push_back(this);
    }
}

void TMapElementClass::ApplyPlacementOffsets()
{
    // An image 200 wide and 200 high moves by (64 - 200) / 2 = -68 and 32 - 200 = -168. The
    // amounts are added to offsets already set, so a second call would shift the object again.
    baseProperties.offsetX += static_cast<int32_t>(Round((64 - PatternWidth()) / 2.0));
    baseProperties.offsetY += 32 - PatternHeight();
}

void TMapElementClass::AddObjectToMap(bool, bool setAnim)
{
    // An animated object gets its image from the status instead of the offset adjustment; with
    // setAnim false it gets neither.
    if (!baseProperties.haveToAnim)
        ApplyPlacementOffsets();
    else if (setAnim)
        SetProperAnimImageRegardingStatus(gs_None);
    SetScaleX(1.0f);
    SetScaleY(1.0f);
    SetWidth(static_cast<int32_t>(Round(PatternWidth() * ScaleX())));
    SetHeight(static_cast<int32_t>(Round(PatternHeight() * ScaleY())));
    if (baseProperties.pattIdx != -1)
        SetPatternIndex(baseProperties.pattIdx);
    SetOffsetXYandZ(false);
    if (setAnim)
        SetVisibility_RGBMod_Alpha();
    // Only objects of the engine tagged 0 ask the mission for a refresh.
    if (Engine() && Engine()->Tag() == 0 && MissionData)
        MissionData->forceRefresh = true;
}

int32_t TMapElementClass::ToStream(TMemoryStream& Stream)
{
    // The sprite part goes first and the element record second; FromStream reads them in this
    // order.
    TBaseSpriteAnimated::ToStream(Stream);
    WriteRecord(Stream, baseProperties, kMapElementPropertiesSize);
    return 1;
}

int32_t TMapElementClass::FromStream(TMemoryStream& Stream)
{
    // Both records are read and checked before either is applied: a damaged one leaves the
    // object as it was.
    const tSpritePart part = ReadRecord<tSpritePart>(Stream);
    const tMapElementProperties properties = ReadRecord<tMapElementProperties>(Stream);
    std::string fault = CheckSpritePart(part);
    if (fault.empty())
        fault = CheckMapElementProperties(properties);
    if (!fault.empty())
        throw EStreamError(fault);
    ApplySpritePart(part);
    ApplyElementProperties(properties);
    return 1;
}

void TMapElementClass::ApplyElementProperties(const tMapElementProperties& properties)
{
    baseProperties = properties;
    // The copy has just overwritten Parent with the value from the record, which is not this
    // object.
    baseProperties.Parent = this;
}

bool TMapElementClass::SetProperAnimImageRegardingStatus(tGrowState)
{
    return true;
}

void TMapElementClass::SetOffsetXYandZ(bool setOnlyZ)
{
    const tMapCoordinate& pos = baseProperties.mapPos;
    // Position comes before depth because DepthOnMapAt reads Y() outside the engine tagged 0. With
    // setOnlyZ the present Y is used.
    if (!setOnlyZ) {
        SetX(static_cast<float>(MapToScreenX(pos.X, pos.Y)));
        SetY(static_cast<float>(MapToScreenY(pos.X, pos.Y)));
        SetOffsetX(static_cast<float>(baseProperties.offsetX));
        SetOffsetY(static_cast<float>(baseProperties.offsetY));
    }
    const int32_t depth = DepthOnMap();
    if (depth != Z())
        SetZ(depth);
}

// Depth grows with X + Y, so cells nearer the viewer are drawn later. With offsetZ 3, cell (10, 5)
// gives 15 * 20 + 3 = 303 in the engine tagged 0. Elsewhere, or without an engine, Y 100 and width
// 64 give 3 + 36 + 15 * 200 = 3039. The result is at least 1.
int32_t TMapElementClass::DepthOnMapAt(int32_t offsetZ) const
{
    const tMapCoordinate& pos = baseProperties.mapPos;
    int64_t z = offsetZ;
    if (Engine() && Engine()->Tag() == 0)
        z += static_cast<int64_t>(pos.X + pos.Y) * 20;
    else
        z += Round(static_cast<double>(Y()) - Width()) + static_cast<int64_t>(pos.X + pos.Y) * 200;
    return static_cast<int32_t>(std::max<int64_t>(z, 1));
}

void TMapElementClass::SetVisibility_RGBMod_Alpha()
{
    const double r = std::max(0.0, baseProperties.baseR / 255.0);
    const double g = std::max(0.0, baseProperties.baseG / 255.0);
    const double b = std::max(0.0, baseProperties.baseB / 255.0);
    const int32_t a = std::clamp(baseProperties.baseA, 0, 255);
    SetRed(static_cast<int32_t>(Round(r * 255)));
    SetGreen(static_cast<int32_t>(Round(g * 255)));
    SetBlue(static_cast<int32_t>(Round(b * 255)));
    SetAlpha(a);
    SetEffect(baseProperties.blendingEffect);
    // This can hide a visible sprite but does not show a hidden one; showing goes through
    // SetHideIt.
    if (Visible())
        SetVisible(!baseProperties.FHideIt);
}

void TMapElementClass::SetScreenCenteredThisObject()
{
    if (baseProperties.mapPos == kNoCell)
        return;
    const int32_t screenWidth = GUIRoot ? GUIRoot->ScreenWidth : DisplaySize.x;
    const int32_t screenHeight = GUIRoot ? GUIRoot->ScreenHeight : DisplaySize.y;
    // Half the screen is divided by the zoom to get world pixels: at 1024 wide and zoom 0.5 the
    // camera stands (1024 - 64) / 2 / 0.5 = 960 to the left of the object.
    SetCameraPosition(static_cast<float>(X() - ((screenWidth - 64) / 2) / MapZoom),
                      static_cast<float>(Y() - ((screenHeight - 32) / 2) / MapZoom));
}

} // namespace quorvane

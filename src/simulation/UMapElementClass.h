#pragma once

#include "core/UGameVariables.h"
#include "core/rtl/RecordIO.h"
#include "platform/gfx/GfxTypes.h"
#include "simulation/UBaseSpriteAnimated.h"

#include <cstdint>
#include <vector>

namespace quorvane {

class TMapElementClass;

// The items of a list of map objects. A map object is in at most one such list.
using TMapElementItems = std::vector<TMapElementClass*>;

// What every map object saves after its sprite (65 bytes).
struct tMapElementProperties {
    bool FHideIt = false;
    TMapElementClass* Parent = nullptr; // the object itself; saved as 4 bytes that mean nothing
    int32_t id = 0;
    bool haveToAnim = false;
    float AnimSpeed = 0.0f;
    float moveSpeed = 0.0f;
    bool destroyable = false;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t offsetZ = 0;
    int32_t baseR = 0;
    int32_t baseG = 0;
    int32_t baseB = 0;
    int32_t baseA = 0;
    platform::TBlendingEffect blendingEffect = platform::beUnknown;
    bool showOnlyActualLevel = false;
    tMapCoordinate mapPos{};
    int32_t pattIdx = 0;

    bool HideIt() const { return FHideIt; }
    // Hides or shows the owning object (and what it carries along).
    void SetHideIt(bool Value);
};

inline constexpr int64_t kMapElementPropertiesSize = 65;
// No image is drawn further than this from its cell, nor lifted further in the depth order.
inline constexpr int32_t kMaxMapObjectOffset = 1 << 20;

void Transfer(TRecordIO& io, tMapElementProperties& r);
// Empty when a read record may be applied; otherwise what is wrong with it.
std::string CheckMapElementProperties(const tMapElementProperties& r);

// The next element ID: every new map object takes it and counts it on.
extern int32_t MapElementIDCounter;

// Every object drawn on the map: its cell, draw offsets, depth, colour and list.
class TMapElementClass : public TBaseSpriteAnimated {
public:
    // putToList is for the subclasses, which enter their global list with it.
    TMapElementClass(TSpriteEngine* AParent, bool putToList);
    ~TMapElementClass() override;

    // Places the object after its image, pattern and mapPos are set; once per creation, as the
    // draw offsets are adjusted in place.
    virtual void AddObjectToMap(bool toMap, bool setAnim);
    int32_t ToStream(TMemoryStream& Stream) override;
    int32_t FromStream(TMemoryStream& Stream) override;
    virtual bool SetProperAnimImageRegardingStatus(tGrowState territoryInGrowState);

    void SetOffsetXYandZ(bool setOnlyZ);
    // The depth SetOffsetXYandZ gives the object from its cell, offsets and place.
    int32_t DepthOnMap() const { return DepthOnMapAt(baseProperties.offsetZ); }
    // The depth as it would be with offsetZ for the element's.
    int32_t DepthOnMapAt(int32_t offsetZ) const;
    void SetVisibility_RGBMod_Alpha();
    void SetScreenCenteredThisObject();
    // Takes the element record as read; Parent becomes the object itself.
    void ApplyElementProperties(const tMapElementProperties& properties);

    TMapElementItems* inList() const { return FinList; }
    // Leaves the present list and, for a list, joins its end.
    void SetinList(TMapElementItems* Value);
    // For a list that lets all its items go at once: forgets the list without searching it.
    void ForgetList() { FinList = nullptr; }

    tMapElementProperties baseProperties;

protected:
    friend struct tMapElementProperties;
    // The one-time adjustment of the draw offsets when placed without animation: centred on the
    // 64-pixel cell and standing on its bottom.
    virtual void ApplyPlacementOffsets();
    // What an object carries along when hidden or shown (a vehicle's propeller).
    virtual void SetHideItOfAttached(bool) {}

private:
    TMapElementItems* FinList = nullptr;
};

} // namespace quorvane

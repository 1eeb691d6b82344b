#pragma once

#include "core/GfxSprite.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/PackedString.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quorvane {

// Reserved room of every map object's saved sprite: carried and saved, with no behaviour beyond
// the two properties below.
struct TReserved {
    bool resBool = false; // CalculateVisibilityAndStereoPanAndVolume
    int32_t resInt = 0;
    double resReal = 0.0; // VolumeRange
    PackedString resStr;
};

struct TBaseSpriteProperties {
    TReserved reserved;
};

// The sprite as a saved game holds it: the first 607 bytes of every map object.
struct tSpritePart {
    FixedString ImageName;
    int32_t PatternIndex = 0;
    int32_t Angle360 = 0;
    float X = 0.0f;
    float Y = 0.0f;
    int32_t Z = 0;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    bool Visible = true;
    int32_t Red = 255;
    int32_t Green = 255;
    int32_t Blue = 255;
    int32_t Alpha = 255;
    bool MirrorX = false;
    bool MirrorY = false;
    int32_t AnimCount = 0;
    int32_t AnimStart = 0;
    float AnimPos = 0.0f;
    float AnimSpeed = 0.0f;
    bool AnimLooped = true;
    uint8_t AnimPlayMode = 0;
    bool DoAnimate = false;
    float OffsetX = 0.0f;
    float OffsetY = 0.0f;
    int32_t DrawMode = 0;
    int32_t Effect = 1;
    TReserved reserved;
};

inline constexpr int64_t kSpritePartSize = 607;
// What a saved sprite may hold. No image name with its archive comes near the first, no image
// has that many patterns, and the engines keep places as floats, whole up to 2^24 pixels, while
// the largest map spans less than a tenth of that.
inline constexpr std::uint8_t kMaxSpriteImageName = 127;
inline constexpr std::int32_t kMaxSpritePattern = 4095;
inline constexpr std::int32_t kMaxSpriteCoordinate = 1 << 24;
inline constexpr float kMaxSpriteScale = 1024.0f;

void Transfer(TRecordIO& io, TReserved& r);
void Transfer(TRecordIO& io, tSpritePart& r);
// Empty when a read part may be applied; otherwise what is wrong with it.
std::string CheckSpritePart(const tSpritePart& part);

class TBaseSpriteAnimated;
// Called when an object's visibility changes: (the object, now visible).
using TVisibility = std::function<void(TBaseSpriteAnimated* Sender, bool visible)>;

// The animated sprite every map object is drawn as. It knows whether its last draw pass showed
// it and, when asked to, how far inside the view it stands and how loud it should be heard.
class TBaseSpriteAnimated : public TAnimatedSprite {
public:
    explicit TBaseSpriteAnimated(TSprite* AParent);

    void DoDraw() override;
    void DoNotDraw() override;

    // Evaluates VisibilityPercent: 100 inside the view at zoom 1, falling in the outer sixteenth
    // of each side, scaled by the zoom.
    bool isVisible();
    void SetStereoPanAndVolume();
    void CalcWalking(float curX, float curY, float nextX, float nextY, float& newMX, float& newMY, int32_t& newRot,
                     float speed) const;

    // The sprite part; both return 1. Reading throws EStreamError for a short or damaged part.
    virtual int32_t ToStream(TMemoryStream& Stream);
    virtual int32_t FromStream(TMemoryStream& Stream);
    tSpritePart SpritePart() const;
    // Applies a checked part. An image name the engine's images do not hold keeps the sprite's
    // image and size.
    void ApplySpritePart(const tSpritePart& part);

    bool isOnScreen() const { return FIsOnScreen; }
    const TVisibility& Visibility() const { return FVisibility; }
    void SetVisibility(TVisibility Value) { FVisibility = std::move(Value); }
    bool CalculateVisibilityAndStereoPanAndVolume() const { return baseProperties.reserved.resBool; }
    void SetCalculateVisibilityAndStereoPanAndVolume(bool Value) { baseProperties.reserved.resBool = Value; }
    double VolumeRange() const { return baseProperties.reserved.resReal; }
    void SetVolumeRange(double Value) { baseProperties.reserved.resReal = Value; }

    TBaseSpriteProperties baseProperties;
    int32_t VisibilityPercent = 0;
    float Volume = 1.0f;
    bool Silent = false;
    float MasterVolume = 1.0f;

private:
    void UpdateVisibilityAndSound();

    TVisibility FVisibility;
    bool FPrevVisible = false;
    bool FIsOnScreen = false;
};

} // namespace quorvane

#pragma once

#include "gui/UGUI.h"

#include <functional>
#include <memory>

namespace quorvane {

class TGfxImage;
class TGUIeButton;
class TGUIeImage;

enum tOrientation : uint8_t { oHorizontal, oVertical };
enum tValueDirection : uint8_t { vdNotHandled, vdNotChanged, vdIncreased, vdDecreased };

// One part of a scroll bar as the screens give it: the image, its first pattern and the
// offset of the part from its computed place.
struct tImageHolder {
    TGfxImage* imageHolder = nullptr;
    int32_t imagePatternIdx = 0;
    int32_t relativePosX = 0;
    int32_t relativePosY = 0;
};

struct tProperties {
    int32_t FMaxValue = 0;
    int32_t FPositionIdx = 0;
    int32_t FShowedItemsCount = 1;
    tOrientation FOrientation = oVertical;
    int32_t FOffsetFromButton = 0;
};

using TOnPositionChange = std::function<void(TGUIObject* Sender, int32_t Position, tValueDirection valueDirection)>;

// A track with a background, a decrement and an increment button and a draggable positioner,
// turning clicks, holds and drags into an integer position. It draws only through its children.
class TGUIeScrollBar : public TGUIObject {
public:
    // A background that handles the position change moves the positioner where it is clicked.
    struct tOptions {
        float x = 0;
        float y = 0;
        int32_t width = 0;
        int32_t height = 0;
        tImageHolder background = {};
        tImageHolder up = {};
        tImageHolder down = {};
        tImageHolder positioner = {};
        tOrientation orientation = oVertical;
        int32_t offsetFromButtons = 0;
        bool backgroundHandlesPosition = false;
    };
    explicit TGUIeScrollBar(const tOptions& options);
    ~TGUIeScrollBar() override;

    int32_t Position() const { return FProperties.FPositionIdx; }
    // Held within [MinPos, MaxValue - ShowedItemsCount] (MinPos wins); raises OnPositionChange.
    void SetPosition(int32_t Value);
    int32_t MaxValue() const { return FProperties.FMaxValue; }
    void SetMaxValue(int32_t Value);
    int32_t ShowedItemsCount() const { return FProperties.FShowedItemsCount; }
    void SetShowedItemsCount(int32_t Value) { FProperties.FShowedItemsCount = Value; }
    tOrientation Orientation() const { return FProperties.FOrientation; }
    int32_t Step() const { return FStep; }
    void SetStep(int32_t Value) { FStep = Value; }
    int32_t ButtonStep() const { return FButtonStep; }
    void SetButtonStep(int32_t Value) { FButtonStep = Value; }
    int32_t MinPos() const { return FMinPos; }
    void SetMinPos(int32_t Value) { FMinPos = Value; }
    void SetOnPositionChange(TOnPositionChange Value) { FOnPositionChange = std::move(Value); }
    // The wheel: as many of the buttons' steps (negative towards the start), raised as a button
    // raises them when the position moves, without the buttons' sound or hold.
    void Scroll(int32_t Steps);

    TGUIeImage* BackgroundImage() const { return FBackgroundImage; }
    TGUIeButton* DecrementButton() const { return FDecrementButton; }
    TGUIeButton* IncrementButton() const { return FIncrementButton; }
    TGUIeImage* PositionerImage() const { return FPositionerImage; }
    platform::TWindowTimer& PreButtonHoldTimer() { return *FPreButtonHoldTimer; }
    platform::TWindowTimer& ButtonHoldTimer() { return *FButtonHoldTimer; }

    void UpdateButtonStates();
    void Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget) override;

    std::unique_ptr<platform::TWindowTimer> FPreButtonHoldTimer;
    std::unique_ptr<platform::TWindowTimer> FButtonHoldTimer;
    int32_t FStep = 1, FButtonStep = 1;
    int32_t FMinPos = 0;
    TGUIeImage* FBackgroundImage = nullptr;
    TGUIeButton* FDecrementButton = nullptr;
    TGUIeButton* FIncrementButton = nullptr;
    TGUIeImage* FPositionerImage = nullptr;
    TOnPositionChange FOnPositionChange;
    tImageHolder FbackgroundImageHolder, FupImageHolder, FdownImageHolder, FpositionImageHolder;
    tProperties FProperties;

private:
    void DecrementButtonClick(int32_t MX, int32_t MY);
    void IncrementButtonClick(int32_t MX, int32_t MY);
    void ButtonClick(TGUIeButton* Button, intptr_t Direction);
    void BackgroundClick(int32_t MX, int32_t MY);
    void StopHoldTimers();
    void PreButtonHoldTimerOnTimer();
    void ButtonHoldTimerOnTimer();
    void PositionerMouseDown(int32_t MX, int32_t MY);
    void PositionerMouseMove(int32_t MX, int32_t MY);
    void PositionerMouseUp(int32_t MX, int32_t MY);
    void MovePositioner(int32_t MX, int32_t MY);
    void PlacePositioner();
    void RaisePositionChange(tValueDirection Direction);

    // Along the bar's axis: where the positioner's travel starts and ends, and the parts' places.
    float Axis(const TGUIObject* Element) const;
    float TrackStart() const;
    float TrackEnd() const;
    void SetAxis(TGUIObject* Element, float Value);
};

} // namespace quorvane

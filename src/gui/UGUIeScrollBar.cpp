/*
 * Runs a horizontal or vertical scroll bar built from up to four optional images: track, two arrow
 * buttons and a draggable positioner. Arrow clicks, held arrows, track clicks and outside calls go
 * through SetPosition, which clamps the index, places the positioner and reports the change.
 * Dragging works the other way round: the positioner follows the mouse, the index is derived from
 * its place, and the release snaps it to the exact spot. Two timers repeat a held arrow, one for
 * the first delay and one for the repeats.
 */
#include "gui/UGUIeScrollBar.h"

#include "core/GfxImages.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeWindow.h"

#include <algorithm>

namespace quorvane {

namespace {

// A holder without an image counts as size 0, so the layout sums work for missing parts too.
platform::TPoint2i PatternSize(const tImageHolder& Holder)
{
    return Holder.imageHolder ? Holder.imageHolder->PatternSize() : platform::TPoint2i{};
}

// Lets the timers work without a root by falling back to the main queue.
platform::TTimerQueue& Queue()
{
    return GUIRoot ? GUIRoot->TimerQueue() : platform::TTimerQueue::Main();
}

} // namespace

TGUIeScrollBar::TGUIeScrollBar(const tOptions& options)
    : TGUIObject(0, ""), FbackgroundImageHolder(options.background), FupImageHolder(options.up),
      FdownImageHolder(options.down), FpositionImageHolder(options.positioner)
{
    // The longer interval, 500, is the delay before a held arrow repeats; the shorter one, 75,
    // paces the repeats. Both are created before the child elements, whose handlers use them
    // without a null check.
    FPreButtonHoldTimer = std::make_unique<platform::TWindowTimer>(500, false, Queue());
    FPreButtonHoldTimer->OnTimer = [this](platform::TWindowTimer&) { PreButtonHoldTimerOnTimer(); };
    FButtonHoldTimer = std::make_unique<platform::TWindowTimer>(75, false, Queue());
    FButtonHoldTimer->OnTimer = [this](platform::TWindowTimer&) { ButtonHoldTimerOnTimer(); };
    SetX(static_cast<float>(Round(options.x)));
    SetY(static_cast<float>(Round(options.y)));
    FOriginalWidth = options.width;
    SetWidth(FOriginalWidth);
    FOriginalHeight = options.height;
    SetHeight(FOriginalHeight);
    FProperties.FOrientation = options.orientation;
    FProperties.FOffsetFromButton = options.offsetFromButtons;

    const bool horizontal = options.orientation == oHorizontal;
    const platform::TPoint2i b = PatternSize(options.background);
    const platform::TPoint2i u = PatternSize(options.up);
    const platform::TPoint2i d = PatternSize(options.down);
    const platform::TPoint2i p = PatternSize(options.positioner);
    // Adapts a method that takes only the mouse coordinates to the full mouse event signature.
    const auto handler = [this](void (TGUIeScrollBar::*Method)(int32_t, int32_t)) {
        return [this, Method](TGUIObject*, int32_t X, int32_t Y, TMouseButton, TShiftState) { (this->*Method)(X, Y); };
    };
    const auto stop = [this](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) { StopHoldTimers(); };

    if (options.background.imageHolder) {
        float x = X() + options.background.relativePosX;
        float y = Y() + options.background.relativePosY;
        int32_t w, h;
        if (horizontal) {
            x += options.up.relativePosX + u.x;
            w = options.width - u.x - d.x;
            h = b.y;
        } else {
            // The track fills the space between the arrows: a bar 350 high with arrows of 26 gets
            // a track 298 high that starts 26 down.
            y += options.up.relativePosY + u.y;
            w = b.x;
            h = options.height - u.y - d.y;
        }
        FBackgroundImage = container->AddNew<TGUIeImage>({.x = x,
                                                          .y = y,
                                                          .image = options.background.imageHolder,
                                                          .pattern = options.background.imagePatternIdx + 1,
                                                          .fixWidth = w,
                                                          .fixHeight = h});
        if (options.backgroundHandlesPosition)
            FBackgroundImage->FMouseDownEvent = handler(&TGUIeScrollBar::BackgroundClick);
        else
            FBackgroundImage->FMouseDownEvent = stop;
        FBackgroundImage->FMouseUpEvent = stop;
    }
    if (options.up.imageHolder) {
        // The arrow is centred across the bar and sits at its start. It is created disabled and
        // enabled later by UpdateButtonStates, once there is something to scroll.
        const float x = horizontal ? options.x + options.up.relativePosX
                                   : options.x + Round((options.width - u.x) / 2.0) + options.up.relativePosX;
        const float y = horizontal ? options.y + Round((options.height - u.y) / 2.0) + options.up.relativePosY
                                   : options.y + options.up.relativePosY;
        FDecrementButton = container->AddNew<TGUIeButton>({.x = x,
                                                           .y = y,
                                                           .image = options.up.imageHolder,
                                                           .patternNormal = options.up.imagePatternIdx,
                                                           .enabled = false});
        FDecrementButton->FMouseDownEvent = handler(&TGUIeScrollBar::DecrementButtonClick);
        FDecrementButton->FMouseUpEvent = stop;
    }
    if (options.down.imageHolder) {
        const float x = horizontal ? options.x + options.down.relativePosX
                                   : options.x + Round((options.width - d.x) / 2.0) + options.down.relativePosX;
        // On a vertical bar the arrow ends at the lower edge: with the bar at 100, 350 high, and
        // an arrow of 26 it starts at 424.
        const float y = horizontal ? options.y + Round((options.height - d.y) / 2.0) + options.down.relativePosY
                                   : options.y + options.height - d.y + options.down.relativePosY;
        FIncrementButton = container->AddNew<TGUIeButton>({.x = x,
                                                           .y = y,
                                                           .image = options.down.imageHolder,
                                                           .patternNormal = options.down.imagePatternIdx,
                                                           .enabled = false});
        FIncrementButton->FMouseDownEvent = handler(&TGUIeScrollBar::IncrementButtonClick);
        FIncrementButton->FMouseUpEvent = stop;
    }
    if (options.positioner.imageHolder) {
        const int32_t offset = options.offsetFromButtons;
        // Only the coordinate across the bar is lasting. The one along it is a starting value that
        // PlacePositioner replaces.
        const float x = horizontal ? options.x + options.positioner.relativePosX + offset
                                   : options.x + Trunc((options.width - p.x) / 2.0) + options.positioner.relativePosX;
        const float y = horizontal
                            ? options.y + Trunc((options.height - p.y) / 2.0) + options.positioner.relativePosY + 1
                            : options.y + options.positioner.relativePosY + offset;
        FPositionerImage = container->AddNew<TGUIeImage>(
            {.x = x, .y = y, .image = options.positioner.imageHolder, .pattern = options.positioner.imagePatternIdx});
        FPositionerImage->SetObjectEnabled(false);
        FPositionerImage->FMouseDownEvent = handler(&TGUIeScrollBar::PositionerMouseDown);
        FPositionerImage->FMouseUpEvent = handler(&TGUIeScrollBar::PositionerMouseUp);
        FPositionerImage->FMouseMoveEvent = [this](TGUIObject*, int32_t X, int32_t Y) { PositionerMouseMove(X, Y); };
    }
}

// The children go first, since their mouse handlers reach the timers through this object.
TGUIeScrollBar::~TGUIeScrollBar()
{
    container->Clear();
    FPreButtonHoldTimer.reset();
    FButtonHoldTimer.reset();
}

// Gives the coordinate along the scrolling direction, and 0 for an element that does not exist.
float TGUIeScrollBar::Axis(const TGUIObject* Element) const
{
    if (!Element)
        return 0;
    return FProperties.FOrientation == oHorizontal ? Element->X() : Element->Y();
}

// Unlike Axis, this needs an existing element.
void TGUIeScrollBar::SetAxis(TGUIObject* Element, float Value)
{
    if (FProperties.FOrientation == oHorizontal)
        Element->SetX(Value);
    else
        Element->SetY(Value);
}

// The lowest place for the positioner's near edge: an arrow at 100, 26 high, and an offset of 4
// give 130.
float TGUIeScrollBar::TrackStart() const
{
    const bool horizontal = FProperties.FOrientation == oHorizontal;
    const platform::TPoint2i u = PatternSize(FupImageHolder);
    return Axis(FDecrementButton) + (horizontal ? u.x : u.y) + FProperties.FOffsetFromButton;
}

// The highest place for the same near edge, so the positioner's own length is taken off: an arrow
// at 424, a positioner of 10 and an offset of 4 give 410.
float TGUIeScrollBar::TrackEnd() const
{
    const bool horizontal = FProperties.FOrientation == oHorizontal;
    const platform::TPoint2i p = PatternSize(FpositionImageHolder);
    return Axis(FIncrementButton) - (horizontal ? p.x : p.y) - FProperties.FOffsetFromButton;
}

// Raises the change event even when the index stays the same. The direction compares the requested
// value with the old one, so asking for more at the end still reports vdIncreased.
void TGUIeScrollBar::SetPosition(int32_t Value)
{
    const int32_t old = FProperties.FPositionIdx;
    const tValueDirection direction = Value < old ? vdDecreased : (Value > old ? vdIncreased : vdNotChanged);
    int32_t position = std::min(Value, FProperties.FMaxValue - FProperties.FShowedItemsCount);
    // The lower bound is applied last and wins: a maximum of 10 with 14 items shown gives -4,
    // which is lifted to FMinPos.
    position = std::max(position, FMinPos);
    FProperties.FPositionIdx = position;
    PlacePositioner();
    RaisePositionChange(direction);
}

void TGUIeScrollBar::PlacePositioner()
{
    // Must come first, because the enabled state of the positioner is taken from the buttons.
    UpdateButtonStates();
    if (!FPositionerImage)
        return;
    const bool anyButton = (FDecrementButton && FDecrementButton->ButtonEnabled()) ||
                           (FIncrementButton && FIncrementButton->ButtonEnabled());
    FPositionerImage->SetObjectEnabled(anyButton);
    const float start = TrackStart();
    const float end = TrackEnd();
    const int32_t range = FProperties.FMaxValue - FProperties.FShowedItemsCount;
    float place = start;
    // With nothing to scroll the range is 0 or less, so the positioner stays at the start and the
    // division is skipped. On a track from 130 to 410, position 3 of 6 lands at 270.
    if (range > 0 && FProperties.FMaxValue > 0)
        place += static_cast<float>(Round((end - start) * FProperties.FPositionIdx / static_cast<double>(range)));
    SetAxis(FPositionerImage, place);
}

void TGUIeScrollBar::RaisePositionChange(tValueDirection Direction)
{
    if (FOnPositionChange) {
        // The copy stays valid if the handler sets a new FOnPositionChange while it runs.
        TOnPositionChange handler = FOnPositionChange;
        handler(this, FProperties.FPositionIdx, Direction);
    }
}

// A positive maximum clamps the current position again and raises the change event. Zero or less
// empties the bar and returns it to position 0 without an event.
void TGUIeScrollBar::SetMaxValue(int32_t Value)
{
    if (Value > 0) {
        FProperties.FMaxValue = Value;
        SetPosition(std::min(Value, FProperties.FPositionIdx));
    } else {
        FProperties.FMaxValue = 0;
        FProperties.FPositionIdx = 0;
        PlacePositioner();
    }
}

void TGUIeScrollBar::UpdateButtonStates()
{
    const int32_t position = FProperties.FPositionIdx;
    if (FDecrementButton)
        FDecrementButton->SetButtonEnabled(FMinPos < position);
    // Forward scrolling ends when the last item is in view: with 14 shown and a maximum of 20 the
    // button goes off at position 6.
    if (FIncrementButton)
        FIncrementButton->SetButtonEnabled(FProperties.FShowedItemsCount + position < FProperties.FMaxValue);
    const bool anyEnabled = (FDecrementButton && FDecrementButton->ButtonEnabled()) ||
                            (FIncrementButton && FIncrementButton->ButtonEnabled());
    const int32_t filled = FProperties.FMaxValue != 0 ? 1 : 0;
    if (FPositionerImage) {
        const int32_t p = FpositionImageHolder.imagePatternIdx;
        // With at least one button the pattern counts from the positioner's own base index and
        // moves to the next one when scrolling is possible. Without buttons patterns 0 and 1 are
        // used directly.
        if (!FDecrementButton && !FIncrementButton)
            FPositionerImage->SetPattern(filled);
        else
            FPositionerImage->SetPattern(anyEnabled ? p + filled : p);
    }
    if (FBackgroundImage)
        FBackgroundImage->SetPattern(FbackgroundImageHolder.imagePatternIdx + (anyEnabled ? 1 : 0));
}

// Shows the press and arms the repeat. If a timer is still running from an earlier press, this one
// only stops it. Direction is kept in the timer's Tag, 1 for forward and 2 for back, and read by
// ButtonHoldTimerOnTimer.
void TGUIeScrollBar::ButtonClick(TGUIeButton* Button, intptr_t Direction)
{
    Button->ImageChangeClick();
    Button->SetPressed(true);
    if (FPreButtonHoldTimer->Enabled() || FButtonHoldTimer->Enabled()) {
        StopHoldTimers();
    } else {
        FPreButtonHoldTimer->SetEnabled(true);
        FButtonHoldTimer->Tag = Direction;
    }
}

void TGUIeScrollBar::DecrementButtonClick(int32_t, int32_t)
{
    if (!FDecrementButton || !FDecrementButton->ButtonEnabled())
        return;
    // The press is shown first, as the step below can reach the end and disable this button.
    ButtonClick(FDecrementButton, 2);
    SetPosition(FProperties.FPositionIdx - FButtonStep);
}

void TGUIeScrollBar::IncrementButtonClick(int32_t, int32_t)
{
    if (!FIncrementButton || !FIncrementButton->ButtonEnabled())
        return;
    ButtonClick(FIncrementButton, 1);
    SetPosition(FProperties.FPositionIdx + FButtonStep);
}

// Moves by Steps button steps, towards the minimum for a negative value. It clamps before
// comparing, so at either end no event is raised, whereas SetPosition would raise one. With a last
// position of 6, three steps of 1 from 5 end at 6.
void TGUIeScrollBar::Scroll(int32_t Steps)
{
    const int32_t last = FProperties.FMaxValue - FProperties.FShowedItemsCount;
    const int32_t position = std::max(std::min(FProperties.FPositionIdx + Steps * FButtonStep, last), FMinPos);
    if (position != FProperties.FPositionIdx)
        SetPosition(position);
}

void TGUIeScrollBar::StopHoldTimers()
{
    FPreButtonHoldTimer->SetEnabled(false);
    FButtonHoldTimer->SetEnabled(false);
}

// Hands over from the first delay to the repeats. The tag was already set on the press.
void TGUIeScrollBar::PreButtonHoldTimerOnTimer()
{
    FPreButtonHoldTimer->SetEnabled(false);
    FButtonHoldTimer->SetEnabled(true);
}

void TGUIeScrollBar::ButtonHoldTimerOnTimer()
{
    if (!GUIRoot)
        return;
    TGUI::TEventScope scope(*GUIRoot);
    // Each tick checks the button again. Once a step has reached the end the button is disabled,
    // and the next tick stops the timers.
    if (FButtonHoldTimer->Tag == 1 && FIncrementButton && FIncrementButton->ButtonEnabled())
        SetPosition(FProperties.FPositionIdx + FButtonStep);
    else if (FButtonHoldTimer->Tag == 2 && FDecrementButton && FDecrementButton->ButtonEnabled())
        SetPosition(FProperties.FPositionIdx - FButtonStep);
    else
        StopHoldTimers();
}

// Moves by one position, whatever FButtonStep is, towards the side of the positioner that was
// clicked. With the positioner from 270 to 280, a click at 200 goes back and one at 300 goes
// forward; a click on the positioner's own span does nothing.
void TGUIeScrollBar::BackgroundClick(int32_t MX, int32_t MY)
{
    if (!FPositionerImage || !FPositionerImage->ObjectEnabled())
        return;
    StopHoldTimers();
    const bool horizontal = FProperties.FOrientation == oHorizontal;
    const float mouse = static_cast<float>(horizontal ? MX : MY);
    const platform::TPoint2i u = PatternSize(FupImageHolder);
    const platform::TPoint2i p = PatternSize(FpositionImageHolder);
    const float decEnd = Axis(FDecrementButton) + (horizontal ? u.x : u.y);
    const float posStart = Axis(FPositionerImage);
    const float posEnd = posStart + (horizontal ? p.x : p.y);
    const float incStart = Axis(FIncrementButton);
    if (mouse > decEnd && mouse < posStart)
        SetPosition(FProperties.FPositionIdx - 1);
    else if (mouse < incStart && mouse > posEnd)
        SetPosition(FProperties.FPositionIdx + 1);
}

void TGUIeScrollBar::PositionerMouseDown(int32_t MX, int32_t MY)
{
    if (!FPositionerImage->ObjectEnabled())
        return;
    StopHoldTimers();
    FPositionerImage->SetDragging(true);
    // Remembers where the mouse took hold, so that MovePositioner can work with the distance moved
    // since.
    FPositionerImage->FDragX = MX;
    FPositionerImage->FDragY = MY;
}

void TGUIeScrollBar::PositionerMouseMove(int32_t MX, int32_t MY)
{
    if (FPositionerImage->ObjectEnabled() && FPositionerImage->Dragging()) {
        MovePositioner(MX, MY);
        // The index may have changed, but PlacePositioner is not called here: it would pull the
        // positioner from under the mouse to the place of a whole position.
        UpdateButtonStates();
    }
}

void TGUIeScrollBar::PositionerMouseUp(int32_t MX, int32_t MY)
{
    if (!FPositionerImage->ObjectEnabled())
        return;
    MovePositioner(MX, MY);
    // Setting the unchanged index moves the positioner to the exact place for it and raises a
    // closing event with vdNotChanged.
    SetPosition(FProperties.FPositionIdx);
}

void TGUIeScrollBar::MovePositioner(int32_t MX, int32_t MY)
{
    const bool horizontal = FProperties.FOrientation == oHorizontal;
    // A reference, so the new hold point is stored in the positioner for the next move.
    int32_t& grab = horizontal ? FPositionerImage->FDragX : FPositionerImage->FDragY;
    const int32_t mouse = horizontal ? MX : MY;
    const float start = TrackStart();
    const float end = TrackEnd();
    const float place = Axis(FPositionerImage) + static_cast<float>(mouse - grab);
    // At either end the hold point becomes that end's coordinate. The next place then equals the
    // mouse coordinate, so the positioner stays put until the mouse has come back past the end.
    if (place < start) {
        SetAxis(FPositionerImage, start);
        grab = static_cast<int32_t>(start);
    } else if (place > end) {
        SetAxis(FPositionerImage, end);
        grab = static_cast<int32_t>(end);
    } else {
        SetAxis(FPositionerImage, place);
        grab = mouse;
    }
    // A bar without travel has only its lowest position.
    int32_t position = FMinPos;
    if (end - start > 0) {
        const int32_t range = std::max(FProperties.FMaxValue - FProperties.FShowedItemsCount, 0);
        // The reverse of the sum in PlacePositioner: on a track from 130 to 410 with a range of 6,
        // place 230 gives 100 * 6 / 280, about 2.1, and so position 2.
        position = static_cast<int32_t>(Round((Axis(FPositionerImage) - start) * range / (end - start)));
    }
    // Small movements within one position raise no event, so listeners are not called for each
    // pixel.
    if (position != FProperties.FPositionIdx) {
        const tValueDirection direction = position > FProperties.FPositionIdx ? vdIncreased : vdDecreased;
        FProperties.FPositionIdx = position;
        RaisePositionChange(direction);
    }
}

void TGUIeScrollBar::Render(platform::TGfxDevice* GameDevice, platform::TGfxRenderTargetTexture* RenderTarget)
{
    // A hidden bar skips the base rendering altogether.
    if (FObjectVisible)
        TGUIObject::Render(GameDevice, RenderTarget);
}

} // namespace quorvane

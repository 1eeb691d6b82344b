/*
 * Spin field that steps a number, a time of day or a list index and shows it as text. The
 * constructor picks the limits and button places by style, then adds the label. A press on a
 * button runs one of the click handlers, which changes the value by the step and calls
 * RefreshValueLabel; the setters for value, hour and minute end in that call too. FValue is the
 * shared state: in the time style it counts minutes since midnight and must agree with FHour and
 * FMinute, so code that changes one side updates the other before the refresh.
 */
#include "gui/UGUIeSpinEdit.h"

#include "core/GfxFonts.h"
#include "core/GfxImages.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// Pads with one zero, so 7 becomes "07" while 12 stays "12".
std::string TwoDigits(int32_t Value)
{
    return (Value < 10 ? "0" : "") + std::to_string(Value);
}

} // namespace

// The base class is built first, so Width(), X() and Y() already hold their final values when the
// buttons are placed below.
TGUIeSpinEdit::TGUIeSpinEdit(const tOptions& options)
    : TGUIeWindow({.x = static_cast<float>(Round(options.x)),
                   .y = static_cast<float>(Round(options.y)),
                   .width = options.width == -1 ? (options.noButtons ? 64 : 80) : options.width,
                   .height = options.height == -1 ? 34 : options.height,
                   .skin = options.skin}),
      FStyle(options.style), FSpinAlign(options.spinAlign)
{
    // The time handlers use fixed bounds of 23 hours and 60 minutes, so the zero limits of that
    // style play no part in stepping. For a list, -1 in both limits stands for an empty list until
    // FollowList computes them.
    switch (FStyle) {
    case StyleTime:
        FStep = 5;
        FValueMin = FValueMax = 0;
        break;
    case StyleList:
        FStep = 1;
        FValueMin = FValueMax = -1;
        break;
    default:
        FStep = 1;
        FValueMin = 0;
        FValueMax = 100;
        break;
    }
    if (!options.noButtons) {
        const float w = static_cast<float>(Width());
        const platform::TPoint2i size = options.buttonImage ? options.buttonImage->PatternSize() : platform::TPoint2i{};
        const float pw = static_cast<float>(size.x), ph = static_cast<float>(size.y);
        // By default both buttons sit just outside the right edge, the second below the first.
        // With X 100, width 80 and a 16 wide pattern, the inside style gives x 101 and 163, and
        // the horizontal number style gives 180 and 84.
        float x1 = X() + w, y1 = Y(), x2 = X() + w, y2 = Y() + ph;
        if (FStyle == StyleTime) {
            x1 = x2 = X() + w - pw - 1;
            y1 = Y() + 2;
            y2 = Y() + ph + 2;
        } else if (FStyle == StyleNumberInside) {
            x1 = X() + 1;
            y1 = y2 = Y() + 2;
            x2 = X() + w - pw - 1;
        } else if (FStyle == StyleNumber && FSpinAlign == saHorizontal) {
            x2 = X() - pw;
            y2 = Y();
        }
        const auto press =
            [this](void (TGUIeSpinEdit::*Handler)(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState)) {
                // The call goes through a pointer to a virtual member, so an override in a derived
                // class is the one that runs on a press.
                return [this, Handler](TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button,
                                       TShiftState Shift) { (this->*Handler)(Sender, X, Y, Button, Shift); };
            };
        FButtons[0] =
            AddButton(x1, y1, options.buttonImage, options.firstPattern, press(&TGUIeSpinEdit::UpButtonClick));
        FButtons[1] =
            AddButton(x2, y2, options.buttonImage, options.secondPattern, press(&TGUIeSpinEdit::DownButtonClick));
        // In the time style the first pair, at the right, steps the minutes, and this pair, at the
        // left, steps the hours.
        if (FStyle == StyleTime) {
            FButtons[2] = AddButton(X() + 1, Y() + 1, options.buttonImage, options.firstPattern,
                                    press(&TGUIeSpinEdit::Up2ButtonClick));
            FButtons[3] = AddButton(X() + 1, Y() + 15, options.buttonImage, options.secondPattern,
                                    press(&TGUIeSpinEdit::Down2ButtonClick));
        }
    }
    FValueLabel =
        container->AddNew<TGUIeLabel>({.x = X() + (FStyle == StyleTime ? 20 : 15), .y = Y() + 8, .skin = skinNum});
    // Has to come after the label is created, because the refresh uses FValueLabel without a null
    // test. No change event is raised here, as no handler can be set yet.
    RefreshValueLabel();
}

// The step happens on mouse down; mouse up only restores the button's image.
TGUIeButton* TGUIeSpinEdit::AddButton(float X, float Y, TGfxImage* Image, int32_t Pattern, TMouseClickEvent Press)
{
    auto* button = container->AddNew<TGUIeButton>({.x = X, .y = Y, .image = Image, .patternNormal = Pattern});
    button->SetPatternWidth(16);
    button->SetPatternHeight(16);
    button->FMouseDownEvent = std::move(Press);
    button->FMouseUpEvent = [this](TGUIObject* Sender, int32_t MX, int32_t MY, TMouseButton Button, TShiftState Shift) {
        SpinButtonRelease(Sender, MX, MY, Button, Shift);
    };
    button->TimerTriggerEnabled = true;
    return button;
}

void TGUIeSpinEdit::SetValue(long double NewValue)
{
    // The test is written as a negation so that NaN also ends up as 0. The size is converted
    // before 1 is subtracted: an empty list gives -1 instead of wrapping around, and every value
    // then becomes 0.
    if (FStyle == StyleList && !(NewValue >= 0 && NewValue <= static_cast<long double>(FValueList.size()) - 1))
        NewValue = 0;
    FValue = NewValue;
    // Splits the value into hours and minutes for every style, though only the time style shows
    // them: 135 gives 2 and 15.
    const int64_t whole = Round(static_cast<double>(FValue));
    FHour = static_cast<int32_t>(whole / 60);
    FMinute = static_cast<int32_t>(whole % 60);
    RefreshValueLabel();
}

// Keeps the minute and rebuilds the value, so hour 8 with minute 30 gives 510. The hour is stored
// as given; callers keep it within 0 to 23.
void TGUIeSpinEdit::SetHour(int32_t NewHour)
{
    FHour = NewHour;
    FValue = FHour * 60 + FMinute;
    RefreshValueLabel();
}

void TGUIeSpinEdit::SetMinute(int32_t NewMinute)
{
    FMinute = NewMinute;
    FValue = FHour * 60 + FMinute;
    RefreshValueLabel();
}

// Without a button at this index the handler is only stored. The new handler takes the place of
// the whole built-in press, including the pressed image and the step, while the release handler
// stays.
void TGUIeSpinEdit::SetPressHandler(int32_t Index, TMouseClickEvent& Store, TMouseClickEvent Value)
{
    Store = std::move(Value);
    if (FButtons[Index])
        FButtons[Index]->FMouseDownEvent = Store;
}

void TGUIeSpinEdit::SetUpButtonClickEvent(TMouseClickEvent Value)
{
    SetPressHandler(0, FUpButtonClickEvent, std::move(Value));
}
void TGUIeSpinEdit::SetDownButtonClickEvent(TMouseClickEvent Value)
{
    SetPressHandler(1, FDownButtonClickEvent, std::move(Value));
}
void TGUIeSpinEdit::SetUp2ButtonClickEvent(TMouseClickEvent Value)
{
    SetPressHandler(2, FUp2ButtonClickEvent, std::move(Value));
}
void TGUIeSpinEdit::SetDown2ButtonClickEvent(TMouseClickEvent Value)
{
    SetPressHandler(3, FDown2ButtonClickEvent, std::move(Value));
}

// ValueList() hands out the list for direct changes, so the limits are worked out again before
// each use. Three entries give 0 to 2, an empty list gives -1 for both.
void TGUIeSpinEdit::FollowList()
{
    FValueMax = static_cast<long double>(FValueList.size()) - 1;
    FValueMin = FValueList.empty() ? -1 : 0;
}

void TGUIeSpinEdit::PressLook(TGUIObject* Sender)
{
    // A null sender or one that is not a button gives null here, so the handlers can also be
    // called without a button.
    if (auto* button = dynamic_cast<TGUIeButton*>(Sender))
        button->ImageChangeClick();
}

// In the number styles, value 8 with step 5 and maximum 13 rounds 2.6 to 3 and reaches 15, which
// the minimum with FValueMax cuts to 13. A step of zero or less leaves the number alone, which
// also keeps the division valid.
void TGUIeSpinEdit::UpButtonClick(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    PressLook(Sender);
    const int32_t step = static_cast<int32_t>(Round(static_cast<double>(FStep)));
    if (FStyle == StyleTime) {
        // With step 5, 08:50 becomes 08:55 and then 09:00. From 23:55 the result is 00:00 with
        // rollOver and 23:59 without it.
        if (FMinute < 60 - FStep) {
            FMinute += step;
        } else {
            FMinute = 0;
            if (FHour < 23)
                ++FHour;
            else if (rollOver)
                FHour = 0;
            else
                FMinute = 59;
        }
        FValue = FHour * 60 + FMinute;
    } else if (FStyle == StyleList) {
        // Up moves towards the start of the list, so it subtracts. From the first entry it goes to
        // the last one if rollOver is set.
        FollowList();
        if (FValue - FStep >= FValueMin)
            FValue -= FStep;
        else
            FValue = rollOver ? FValueMax : FValueMin;
    } else if (FStep > 0) {
        // Steps snap to the step grid but never leave the limits.
        if (FValue + FStep <= FValueMax)
            FValue = std::min(FValueMax, Round(static_cast<double>(FValue / FStep + 1)) * FStep);
        else
            FValue = FValueMax;
    }
    RefreshValueLabel();
}

void TGUIeSpinEdit::DownButtonClick(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    PressLook(Sender);
    const int32_t step = static_cast<int32_t>(Round(static_cast<double>(FStep)));
    if (FStyle == StyleTime) {
        if (FMinute > 0) {
            // A step larger than the minutes goes to the full hour first.
            FMinute = std::max(0, FMinute - step);
        } else {
            // With step 5, 08:00 becomes 07:55. At 00:00 it becomes 23:55 with rollOver; otherwise
            // the last branch puts the minute back to 0.
            FMinute = 60 - step;
            if (FHour > 0)
                --FHour;
            else if (rollOver)
                FHour = 23;
            else
                FMinute = 0;
        }
        FValue = FHour * 60 + FMinute;
    } else if (FStyle == StyleList) {
        // The mirror of the up handler: down moves towards the end of the list and adds.
        FollowList();
        if (FValue + FStep <= FValueMax)
            FValue += FStep;
        else
            FValue = rollOver ? FValueMin : FValueMax;
    } else if (FStep > 0) {
        // Value 7 with step 5 and minimum 2 rounds 0.4 to 0, and the maximum with FValueMin lifts
        // it to 2.
        if (FValue - FStep >= FValueMin)
            FValue = std::max(FValueMin, Round(static_cast<double>(FValue / FStep - 1)) * FStep);
        else
            FValue = FValueMin;
    }
    RefreshValueLabel();
}

// Changes the hour alone; the minutes neither change nor carry. At 23 without rollOver the hour
// stays.
void TGUIeSpinEdit::Up2ButtonClick(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    PressLook(Sender);
    if (FHour < 23)
        ++FHour;
    else if (rollOver)
        FHour = 0;
    FValue = FHour * 60 + FMinute;
    RefreshValueLabel();
}

void TGUIeSpinEdit::Down2ButtonClick(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    PressLook(Sender);
    if (FHour > 0)
        --FHour;
    else if (rollOver)
        FHour = 23;
    FValue = FHour * 60 + FMinute;
    RefreshValueLabel();
}

void TGUIeSpinEdit::SpinButtonRelease(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    if (auto* button = dynamic_cast<TGUIeButton*>(Sender))
        button->ImageChangeNormal();
}

// Runs in full even when the value is unchanged, so a press at a limit also raises the change
// event.
void TGUIeSpinEdit::RefreshValueLabel()
{
    FValueLabel->setText("");
    FValueLabel->skinNum = skinNum;
    std::string text;
    TGUIeButton* first = FButtons[0];
    TGUIeButton* second = FButtons[1];
    // Skips the buttons that a field built with noButtons does not have.
    const auto enable = [](TGUIeButton* Button, bool Value) {
        if (Button)
            Button->SetButtonEnabled(Value);
    };
    if (FStyle == StyleTime) {
        text = TwoDigits(FHour) + ":" + TwoDigits(FMinute);
    } else if (FStyle == StyleList) {
        FollowList();
        const int64_t index = Round(static_cast<double>(FValue));
        if (index >= 0 && index < static_cast<int64_t>(FValueList.size()))
            text = FValueList[static_cast<std::size_t>(index)];
        enable(first, true);
        enable(second, true);
        // The first button lowers a list index but raises a number, so the limits disable opposite
        // buttons in the two branches. Both are enabled beforehand, and a list with one entry,
        // shown at index 0, ends with both disabled.
        if (FValue == FValueMin)
            enable(first, false);
        if (FValue == FValueMax)
            enable(second, false);
    } else {
        text = FormatNumberPrecision(static_cast<double>(FValue), FPrecision, FDigits);
        enable(first, true);
        enable(second, true);
        if (FValue == FValueMin)
            enable(second, false);
        if (FValue == FValueMax)
            enable(first, false);
    }
    // Set before the placement below, which measures the label and its text.
    FValueLabel->setText(text + FValueSuffix);
    if (FValueAlign == vaCentered)
        FValueLabel->SetX(static_cast<float>(Round(X() + (Width() - FValueLabel->Width()) / 2.0)));
    else
        FValueLabel->SetX(X() + (FStyle == StyleTime ? 20 : 15));
    // Without a font the height counts as 0, which puts the top of the label at the middle of the
    // field.
    const float textHeight = FValueLabel->Font() ? FValueLabel->Font()->TextHeight(FValueLabel->OutText()) : 0.0f;
    FValueLabel->SetY(static_cast<float>(Round(Height() / 2.0 + Y() - textHeight / 2.0)));
    if (FValueChangeEvent) {
        // Works on a copy, so the handler may replace FValueChangeEvent while it runs. A handler
        // that calls SetValue enters this method again and must end that cycle itself.
        TSpinEditChangeEvent handler = FValueChangeEvent;
        handler(this);
    }
}

} // namespace quorvane

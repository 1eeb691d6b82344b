#pragma once

#include "gui/UGUIeWindow.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quorvane {

class TGfxImage;
class TGUIeButton;
class TGUIeLabel;

enum tSpinAlign : uint8_t { saVertical, saHorizontal };
enum tValueAlign : uint8_t { vaCentered, vaLeft, vaRight };

using TSpinEditChangeEvent = std::function<void(TGUIObject* Sender)>;

// A value field with small buttons that step a number, a time of day or an entry of a text
// list. Styles: 1 time (hh:mm), 2 number, 3 list entry, 4 number with the buttons inside.
// Held buttons repeat through the root's press repeat.
class TGUIeSpinEdit : public TGUIeWindow {
public:
    static constexpr uint8_t StyleTime = 1, StyleNumber = 2, StyleList = 3, StyleNumberInside = 4;

    // A width or height of -1 gives 64 x 34 without buttons and 80 x 34 with them.
    struct tOptions {
        float x = 0;
        float y = 0;
        uint8_t skin = 0;
        TGfxImage* buttonImage = nullptr;
        int32_t firstPattern = 0;
        int32_t secondPattern = 0;
        uint8_t style = StyleNumber;
        int32_t width = -1;
        int32_t height = -1;
        bool noButtons = false;
        tSpinAlign spinAlign = saVertical;
    };
    explicit TGUIeSpinEdit(const tOptions& options);

    uint8_t Style() const { return FStyle; }
    long double Value() const { return FValue; }
    // In the list style a value outside the list becomes 0.
    void SetValue(long double NewValue);
    int32_t Hour() const { return FHour; }
    int32_t Minute() const { return FMinute; }
    void SetHour(int32_t NewHour);
    void SetMinute(int32_t NewMinute);
    long double ValueMax() const { return FValueMax; }
    long double ValueMin() const { return FValueMin; }
    long double Step() const { return FStep; }
    void SetValueMax(long double Value) { FValueMax = Value; }
    void SetValueMin(long double Value) { FValueMin = Value; }
    void SetStep(long double Value) { FStep = Value; }
    const std::string& ValueSuffix() const { return FValueSuffix; }
    void SetValueSuffix(std::string Value) { FValueSuffix = std::move(Value); }
    std::vector<std::string>& ValueList() { return FValueList; }
    void SetValueAlign(tValueAlign Value) { FValueAlign = Value; }
    void SetValueChangeEvent(TSpinEditChangeEvent Value) { FValueChangeEvent = std::move(Value); }
    TGUIeLabel* ValueLabel() const { return FValueLabel; }
    // The first and second step buttons, then the hour buttons; nil where there is none.
    TGUIeButton* Button(int32_t Index) const { return FButtons[Index]; }

    // Replace the built-in press handlers of the four buttons.
    void SetUpButtonClickEvent(TMouseClickEvent Value);
    void SetDownButtonClickEvent(TMouseClickEvent Value);
    void SetUp2ButtonClickEvent(TMouseClickEvent Value);
    void SetDown2ButtonClickEvent(TMouseClickEvent Value);

    virtual void UpButtonClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    virtual void DownButtonClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    virtual void Up2ButtonClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    virtual void Down2ButtonClick(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    virtual void SpinButtonRelease(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);

    // Shows the value, enables the buttons by the limits and raises the change event.
    void RefreshValueLabel();

    uint8_t FStyle = StyleNumber;
    int32_t FHour = 0, FMinute = 0;
    TGUIeLabel* FValueLabel = nullptr;
    long double FValue = 0;
    std::string FValueSuffix;
    long double FValueMax = 0, FValueMin = 0, FStep = 1;
    std::vector<std::string> FValueList;
    tSpinAlign FSpinAlign = saVertical;
    tValueAlign FValueAlign = vaCentered;
    int32_t FPrecision = 10, FDigits = 0;
    std::array<TGUIeButton*, 4> FButtons{};
    TMouseClickEvent FUpButtonClickEvent, FDownButtonClickEvent, FUp2ButtonClickEvent, FDown2ButtonClickEvent;
    TSpinEditChangeEvent FValueChangeEvent;
    bool rollOver = true;

private:
    TGUIeButton* AddButton(float X, float Y, TGfxImage* Image, int32_t Pattern, TMouseClickEvent Press);
    void FollowList();
    void PressLook(TGUIObject* Sender);
    void SetPressHandler(int32_t Index, TMouseClickEvent& Store, TMouseClickEvent Value);
};

} // namespace quorvane

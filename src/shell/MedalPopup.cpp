/*
 * Plays the queued popups one after another, advancing the shared Popup variables by one step a
 * frame. A PopupKey of -1 means that none is running, and the key leaves the queue only when its
 * flight has ended. DrawMedalPopup steps first and checks the canvas afterwards, so the animation
 * moves on even when nothing can be drawn.
 */
#include "shell/MedalPopup.h"

#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "platform/gfx/GfxCanvas.h"
#include "shell/UMain.h"
#include "simulation/UMap.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

constexpr int32_t FadeStep = 7;
constexpr int32_t HoldFrames = 60;
constexpr float FlightSpeed = 85.0f;

float ScaleForAlpha(int32_t alpha)
{
    // Alpha 0 gives 0.2 and 255 gives 1.0, so the icon grows from about 26 to 128 pixels.
    return alpha / 255.0f * 0.8f + 0.2f;
}

int32_t ScaledSize()
{
    return static_cast<int32_t>(std::nearbyint(PopupScale * 128.0f));
}

} // namespace

std::optional<TPopupDraw> StepMedalPopup(int32_t screenWidth, int32_t screenHeight)
{
    if (CounterDictionary.empty())
        return std::nullopt;
    // The frame that picks a key draws nothing; the starting scale is replaced in the next step
    // before it is used.
    if (PopupKey == -1) {
        PopupKey = CounterDictionary.begin()->first;
        PopupScale = 0.1f;
        PopupAlpha = 0;
        PopupHoldFrames = 0;
        PopupFlying = false;
        return std::nullopt;
    }

    TPopupDraw draw{PopupKey, 0.0f, 0.0f, 0.0f, 0};
    if (!PopupFlying) {
        // 36 steps reach 252 and the 37th is capped at 255; the hold is counted from the frame
        // after that.
        if (PopupAlpha < 255)
            PopupAlpha = std::min(PopupAlpha + FadeStep, 255);
        else
            ++PopupHoldFrames;
        PopupScale = ScaleForAlpha(PopupAlpha);
        draw.X = static_cast<float>((screenWidth - ScaledSize()) / 2);
        draw.Y = static_cast<float>((screenHeight - ScaledSize()) / 2);
        if (PopupHoldFrames >= HoldFrames) {
            PopupFlying = true;
            PopupX = draw.X;
            PopupY = draw.Y;
        }
    } else {
        // Going straight to 0 below 8 avoids a negative alpha: 255 falls to 3 in 36 steps, and the
        // 37th ends the flight.
        PopupAlpha = PopupAlpha < 8 ? 0 : PopupAlpha - FadeStep;
        float dx = 0.0f;
        float dy = 0.0f;
        int32_t heading = 0;
        CalculateDirectionStep(PopupX, PopupY, static_cast<float>(screenWidth - 440), 35.0f, dx, dy, heading,
                               FlightSpeed);
        PopupX += dx;
        PopupY += dy;
        PopupScale = ScaleForAlpha(PopupAlpha);
        draw.X = std::nearbyint(PopupX);
        draw.Y = std::nearbyint(PopupY);
    }
    draw.Size = PopupScale * 128.0f;
    draw.Alpha = static_cast<uint8_t>(PopupAlpha);

    if (PopupFlying && PopupAlpha == 0) {
        CounterDictionary.erase(PopupKey);
        PopupKey = -1;
    }
    return draw;
}

void DrawMedalPopup()
{
    const std::optional<TPopupDraw> draw = StepMedalPopup(DisplaySize.x, DisplaySize.y);
    if (!draw || !GameCanvas || !GameImages)
        return;
    GameCanvas->UseImagePt(GameImages->GetImage("icon_gui_Warnings_128x128"), draw->Pattern);
    GameCanvas->TexMap(platform::QuadBounds(draw->X, draw->Y, draw->Size, draw->Size),
                       platform::Colors4(platform::MakeArgb(draw->Alpha, 255, 255, 255)), platform::beNormal);
}

} // namespace quorvane

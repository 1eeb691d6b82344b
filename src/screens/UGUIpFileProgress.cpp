/*
 * Shows how far a long load has come and pumps frames from inside the load, so the picture moves
 * before the main loop gets control back. StepIt counts one step and hands chosen steps to
 * UpdateValue, which turns the count into a percentage and draws when enough time has passed.
 * MaxValue needs a value before the first step: at its initial 0 the bar stands at 100 and StepIt
 * changes nothing.
 */
#include "screens/UGUIpFileProgress.h"

#include "core/rtl/MathUtils.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeProgressbar.h"
#include "screens/MainMenuHost.h"
#include "screens/UGUIMouseEvents.h"

#include <algorithm>

namespace quorvane {

namespace {

constexpr int32_t kBarWidth = 300;
constexpr int32_t kBarHeight = 30;

int32_t ScreenWidth()
{
    return GUIRoot ? GUIRoot->ScreenWidth : 0;
}
int32_t ScreenHeight()
{
    return GUIRoot ? GUIRoot->ScreenHeight : 0;
}

} // namespace

TGUIpFileProgressWin::TGUIpFileProgressWin()
    : TGUIeWindow({.width = ScreenWidth(), .height = ScreenHeight(), .skin = 20})
{
    SetZ(kFileProgressZ);
    FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    FMouseUpEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    FMouseMoveEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseMove);
    // On a 1024 by 768 screen left is 362 and middle 384, so the label lands at 366, 389 and the
    // bar at 361, 409.
    const int32_t left = (ScreenWidth() - kBarWidth) / 2;
    const int32_t middle = ScreenHeight() / 2;
    FTextLabel = container->AddNew<TGUIeLabel>({.x = static_cast<float>(left + 4),
                                                .y = static_cast<float>(middle + 5),
                                                .skin = 5,
                                                .hint = " ",
                                                .fontSize = 9});
    FProgressBar = container->AddNew<TGUIeProgressbar>({.x = static_cast<float>(left - 1),
                                                        .y = static_cast<float>(middle + 25),
                                                        .skin = 21,
                                                        .width = kBarWidth,
                                                        .height = kBarHeight,
                                                        .suffix = "%"});
}

void TGUIpFileProgressWin::ShowWin()
{
    SetObjectVisible(true);
    UpdateValue(0);
}

void TGUIpFileProgressWin::HideWin()
{
    SetObjectVisible(false);
}

void TGUIpFileProgressWin::Resize()
{
    SetWidth(ScreenWidth());
    SetHeight(ScreenHeight());
}

void TGUIpFileProgressWin::StepIt()
{
    const std::int32_t before = FActValue;
    FActValue = std::min(FActValue + 1, MaxValue);
    // Steps beyond MaxValue end here; otherwise each of them would draw the 100 % frame again.
    if (FActValue == before)
        return;
    if (FActValue % std::max(RefreshValue, 1) == 1 || FActValue == MaxValue)
        UpdateValue(FActValue);
}

void TGUIpFileProgressWin::UpdateValue(std::int32_t nValue)
{
    FActValue = std::min(nValue, MaxValue);
    // The cast keeps the fraction: 1 of 3 gives 33, where an integer division would give 0.
    FProgressBar->currentValue =
        MaxValue == 0 ? 100 : static_cast<int32_t>(Round(static_cast<double>(FActValue) / MaxValue * 100.0));
    const double now = MainMenuHost().NowMs();
    const bool due = FLastFrameMs < 0 || FActValue >= MaxValue || now - FLastFrameMs >= kMinFrameGapMs;
    // A frame frees the sprites marked dead, whose cells and plants step the window again: those
    // steps count, but draw no frame inside the frame.
    if (!due || FDrawing)
        return;
    // Stamped before the pump, so the gap runs from the start of one frame to the start of the
    // next.
    FLastFrameMs = now;
    ++FFramesDrawn;
    FDrawing = true;
    // Clears FDrawing even when the pump throws; a flag left set would stop all later frames.
    struct tDrawn {
        bool& drawing;
        ~tDrawn() { drawing = false; }
    } drawn{FDrawing};
    MainMenuHost().PumpFrame();
}

} // namespace quorvane

#pragma once

#include "gui/UGUIeWindow.h"

#include <cstdint>

namespace quorvane {

class TGUIeLabel;
class TGUIeProgressbar;

// The progress of a long load: a dimmed screen-wide window that takes every click, with a text
// and a percentage bar under the middle of the screen. Each redraw runs one frame of the main
// loop and the host's pump of paint and timer messages; input that arrives meanwhile is
// dropped, and a close waits until the load is over.
class TGUIpFileProgressWin : public TGUIeWindow {
public:
    TGUIpFileProgressWin();

    TGUIeLabel* TextLabel() const { return FTextLabel; }
    TGUIeProgressbar* ProgressBar() const { return FProgressBar; }
    std::int32_t ActValue() const { return FActValue; }

    virtual void ShowWin();
    void HideWin();
    // The window takes the screen's size.
    void Resize();
    // One step more (at most MaxValue); shown when the steps mod RefreshValue are 1, so with
    // RefreshValue 600 at steps 1, 601, 1201, and with 1 never by steps, and once more when
    // they reach MaxValue. A RefreshValue below 1 counts as 1.
    void StepIt();
    // Shows the steps (at most MaxValue) as a percentage, 100 % when MaxValue is 0, then draws
    // one frame at once: the first, the one at 100 %, and between them one in each
    // kMinFrameGapMs of the host's clock at most, so that a large map's load is not spent
    // drawing.
    void UpdateValue(std::int32_t nValue);
    // The frames the window has drawn.
    std::int32_t FramesDrawn() const { return FFramesDrawn; }

    TGUIeLabel* FTextLabel = nullptr;
    TGUIeProgressbar* FProgressBar = nullptr;
    std::int32_t FActValue = 0;
    std::int32_t MaxValue = 0;
    std::int32_t RefreshValue = 1;

private:
    double FLastFrameMs = -1;
    bool FDrawing = false;
    std::int32_t FFramesDrawn = 0;
};

inline constexpr double kMinFrameGapMs = 1000.0 / 30.0;

inline constexpr std::int32_t kFileProgressZ = 60001;

} // namespace quorvane

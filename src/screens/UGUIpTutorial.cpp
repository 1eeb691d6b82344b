#include "screens/UGUIpTutorial.h"

namespace quorvane {

TGUIpTutorial* GUITutorial = nullptr;
tTutorialCalls TutorialCalls;

void TutorialEvent(tTutorialEvent eventFunc)
{
    if (GUITutorial && TutorialCalls.Event)
        TutorialCalls.Event(eventFunc);
}

void TutorialUpdateArrowPos(tTutorialDestWinType pWinType, float posX, float posY, bool canShow)
{
    if (GUITutorial && TutorialCalls.UpdateArrowPos)
        TutorialCalls.UpdateArrowPos(pWinType, posX, posY, canShow);
}

void TutorialShowWin()
{
    if (GUITutorial && TutorialCalls.ShowWin)
        TutorialCalls.ShowWin();
}

void SetUpTutorial(bool) {}

} // namespace quorvane

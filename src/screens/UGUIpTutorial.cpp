#include "screens/UGUIpTutorial.h"

namespace quorvane {

TGUIpTutorial* GUITutorial = nullptr;

// The tutorial window's unit gives these their work when it comes.
void TutorialEvent(tTutorialEvent) {}

void TutorialUpdateArrowPos(tTutorialDestWinType, float, float, bool) {}

void TutorialShowWin() {}

void SetUpTutorial(bool) {}

} // namespace quorvane

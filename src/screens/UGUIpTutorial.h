#pragma once

// The tutorial: a window that leads the player of a tutorial game through 108 numbered steps,
// each with its text and maybe a flashing arrow at a place on the screen or in a game window.
// A step that awaits an event (tTutorialEvent) is entered only when the game reports it; the
// others are entered with the window's Next button. Entering some steps runs a step action.
//
// One window, GUITutorial, is made at start-up in the GUI root and serves every tutorial game;
// the GUI root owns it and its arrow, and ReleaseGameGUI forgets both. The free functions
// below are how the screens and the game reach it; they do nothing while it does not exist.

#include "core/UGameVariables.h"
#include "gui/UGUIeWindow.h"
#include "simulation/TutorialEvents.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

class TGUIeButton;
class TGUIeFragmentedLabel;
class TGUIeLabel;
struct tAnimalData;
struct tPlantData;

// What an arrow's position is relative to: the screen, a business window, the HUD's control
// bar or its message log.
enum tTutorialDestWinType : std::uint8_t {
    tdwtNone,
    tdwtFarmersCenter,
    tdwtMissionControl,
    tdwtLog,
    tdwtMarket,
    tdwtFactory,
    tdwtContract,
    tdwtBank,
    tdwtWeather
};

// One step: where its arrow points ((-1, -1) for none), relative to its window kind or to the
// screen, which way, the event that enters the step (teNone: the Next button) and whether the
// arrow follows the map view.
struct TArrowRecord {
    std::int32_t x = -1;
    std::int32_t y = -1;
    tArrowDir aDir = adLeft;
    tTutorialDestWinType WinType = tdwtNone;
    tTutorialEvent tEvent = teNone;
    bool Movable = false;
};

inline constexpr std::int32_t kTutorialStepCount = 108;
inline constexpr std::int32_t kTutorialWindowZ = 45000;
inline constexpr std::int32_t kTutorialArrowZ = 44999;

class TGUIpTutorial : public TGUIeWindow {
public:
    // At the bank's remembered place, then centred by CreateGUI; hidden. It leaves the clock
    // as it is.
    TGUIpTutorial();
    ~TGUIpTutorial() override;

    // The panel, title, close and Next buttons and text; the arrow goes into the GUI root.
    void CreateGUI();
    // Step 0 and the table of the 108 steps.
    void Init();
    // Shows the window with the current step's title, text and arrow.
    void ShowWin();
    void HideWin();
    void HideArrow();
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
    void ShowButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                              TShiftState Shift);
    // In a tutorial game only: enters the next step when it awaits the event, with its action.
    void Event(tTutorialEvent eventFunc);
    // Enters the next step when Next enters it; before a step that awaits an event the window
    // hides and teBtnTutoWin is raised.
    void NextButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                              TShiftState Shift);
    // Places the current step's arrow; an arrow into a window that is not open keeps its state.
    void CheckArrow();
    // Shows or hides the arrow with its point at (sX, sY), turned towards sDir.
    void SetArrow(std::int32_t sX, std::int32_t sY, tArrowDir sDir, bool aVisible, bool aMovable);
    // A window of the kind is at (posX, posY), or closes (canShow false): in a tutorial game the
    // current step's arrow into that kind follows it.
    void UpdateArrowPos(tTutorialDestWinType pWinType, float posX, float posY, bool canShow);
    // The map view moved: a visible arrow that follows it is placed again.
    void FollowMapView();
    // canSave: keeps copies of the cabbage and the cow as the catalogues hold them. Otherwise
    // a tutorial game gets its fast cabbage and cow, and every other game the kept growth and
    // age values back.
    void ItemConfiguration(bool canSave);

    std::int32_t FuncIndex() const { return FFuncIndex; }
    TGUIeButton* BtnArrow() const { return FBtnArrow; }
    const std::vector<TArrowRecord>& Steps() const { return TutorialArrowArray; }

    std::int32_t FFuncIndex = 0;
    TGUIeButton* buttonNext = nullptr;
    TGUIeButton* FBtnArrow = nullptr;
    TGUIeFragmentedLabel* FTutorialLabel = nullptr;
    TGUIeLabel* FWinName = nullptr;
    // Nil when the catalogue had no such entry at start-up.
    std::unique_ptr<tPlantData> SavedPlantData;
    std::unique_ptr<tAnimalData> SavedAnimalData;
    std::vector<TArrowRecord> TutorialArrowArray;
    bool ArrowMoveEnabled = false;
    float ArrowOffsetX = 0, ArrowOffsetY = 0;
    std::int32_t ArrowWordX = 0, ArrowWordY = 0;

private:
    // The action of a step entered by an event.
    void RunStepAction(std::int32_t step);
    void EndTutorial();
};

// The tutorial window, made once at start-up in the GUI root; nil before and after.
extern TGUIpTutorial* GUITutorial;

// The tutorial window at a new or loaded game: started at step 0 in a tutorial game, hidden
// with its arrow otherwise.
void SetUpTutorial(bool tutorial);
// The catalogue entries the tutorial changes, set for the game now in memory.
void TutorialItemConfiguration();

// The game reports an event; the tutorial enters its next step when that step awaits it.
void TutorialEvent(tTutorialEvent eventFunc);
// A window of the kind was built, refreshed or dragged to (posX, posY), or closed (canShow
// false): the arrow of the current step, when it points into that kind, follows it.
void TutorialUpdateArrowPos(tTutorialDestWinType pWinType, float posX, float posY, bool canShow);
// Shows the tutorial window at its current step.
void TutorialShowWin();
// The map view moved: the arrow follows it when its step says so.
void TutorialFollowMapView();

} // namespace quorvane

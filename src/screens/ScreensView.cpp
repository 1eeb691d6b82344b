/*
 * Answers the simulation's view events by opening, refreshing and closing the screens' windows,
 * the HUD and the tutorial. InstallScreensView fills the table of window makers and then hands the
 * view to the simulation, whose requests reach the screens through it. The view has no fields of
 * its own: it works on the shared pointers to the GUI root, the HUD and the open windows, and an
 * event whose HUD or window is absent is passed over.
 */
#include "screens/ScreensView.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "gui/UGUI.h"
#include "gui/UGUIeMessageBox.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpFileProgress.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpTutorial.h"
#include "screens/WindowKinds.h"
#include "simulation/GameView.h"
#include "simulation/UMissionData.h"

namespace quorvane {

namespace {

// Null without a HUD, and also when the slot is empty or holds another class, since dynamic_cast
// gives null for both.
TGUIpMissionControl* ControlBar()
{
    return GUIMission ? dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]) : nullptr;
}

// Each window kind's row names its maker.
void RegisterWindowMakers()
{
    // A row without a maker leaves its entry as it was, so a maker set elsewhere is kept.
    for (std::size_t kind = 0; kind < kMissionWindowCount; ++kind)
        if (const tWindowKind& row = WindowKind(static_cast<tMissionWindow>(kind)); row.maker)
            MissionWindowMakers[kind] = row.maker;
}

class TScreensView : public tGameViewEvents {
public:
    TGUIObject* OpenWindow(tMissionWindow kind, const tWindowArguments& arguments) override
    {
        // Calling an empty std::function throws, so a kind without a maker is answered with
        // nullptr.
        return MissionWindowMakers[kind] ? MissionWindowMakers[kind](arguments) : nullptr;
    }
    TGUIObject* OpenTextWindow(const std::string& text, bool, bool useSmallWindow) override
    {
        if (!GUIRoot || !GameImages)
            return nullptr;
        auto* box = GUIRoot->AddNew<TGUIeMessageBox>({.skin = 8,
                                                      .iconPattern = 1,
                                                      .iconImage = GameImages->GetImage("gui_64x64"),
                                                      .buttonImage = GameImages->GetImage("gui_buttons_48x32"),
                                                      .header = TranslatedName("[GUI HEADER TUTORIAL]"),
                                                      .text = text,
                                                      .backgroundImageIdx = useSmallWindow ? 1 : 0,
                                                      .button1hint = TranslatedName("[GUI CLOSE]")});
        // The empty handler makes a press on the box itself do nothing; its button goes through
        // the handler set next.
        box->FMouseDownEvent = [](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) {};
        box->YesButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbFreeTextOKClick);
        box->SetAppearSound(1);
        return box;
    }
    // The panels' questions take the shop's confirmation; Yes closes it after its action.
    void OpenConfirmation(const tConfirmation& question) override
    {
        if (!GUIRoot || !GameImages)
            return;
        auto* confirm = GUIRoot->AddNew<TGUIpConfirm>(
            std::uint8_t{8}, nullptr, 1, GameImages->GetImage("gui_64x64"), GameImages->GetImage("gui_buttons_48x32"),
            0, 4, TranslatedName("[GUI header confirmation]"), question.text, false);
        // CloseOldGameWindows finds an open question through this pointer and removes it
        // unanswered.
        GUIConfirm = confirm;
        confirm->ID = question.ID;
        confirm->ID2 = question.ID2;
        confirm->IDStr = question.IDStr;
        confirm->NoButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick);
        // Copied because question is only a reference, while the click comes after this call has
        // returned.
        const TMouseClickEvent yes = question.yes;
        confirm->SetYesButtonClick(
            [yes](TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift) {
                // The action runs before the dismissal, so it can still read ID, ID2 and IDStr
                // from the window. A question without an action is just closed.
                if (yes)
                    yes(Sender, X, Y, Button, Shift);
                DismissConfirmation();
            });
    }
    void RefreshHUD() override
    {
        // Only raises a flag, so repeated calls add no work here; RefreshHUDMenu, by contrast,
        // refreshes its window at once.
        if (GUIMission)
            GUIMission->doGUIRefresh = true;
    }
    void RefreshHUDMenu() override
    {
        if (GUIMission && GUIMission->MissionGUIWindow[kHUDMenuSlot])
            GUIMission->MissionGUIWindow[kHUDMenuSlot]->RefreshData();
    }
    void SeasonChanged(std::uint8_t season) override
    {
        if (TGUIpMissionControl* bar = ControlBar())
            bar->ShowSeason(season);
    }
    void LogMessageAdded(const tLogMessage& message) override
    {
        if (GUIMission)
            GUIMission->AddGUILogMessage(message);
    }
    void LogMessagesChanged() override
    {
        if (TGUIpMissionLogMessages* log = GUIMission ? GUIMission->LogWindow() : nullptr)
            log->LogMessagesChanged();
    }
    // The qualified name reaches the free function; unqualified, it would find this method, which
    // would call itself without end.
    void TutorialEvent(tTutorialEvent event) override { quorvane::TutorialEvent(event); }
    void TutorialAfterLoad(bool tutorial) override
    {
        SetUpTutorial(tutorial);
        TutorialItemConfiguration();
    }
    void RefreshWindow(tMissionWindow kind) override
    {
        // A closed kind is null in the table and a window of another class fails the cast; neither
        // is refreshed.
        if (auto* window = dynamic_cast<TGUIpGameWindow*>(MissionWindows[kind]))
            window->RefreshWindow();
    }
    // Only the farmers centre is opened by more than one opener with arguments of its own. Free
    // shopping asked for again (the HUD's button while a placement hides the window) finds its
    // pages as the player left them; any other opening wins as if the window were new.
    void ReopenWindow(tMissionWindow kind, const tWindowArguments& arguments) override
    {
        auto* centre = dynamic_cast<TGUIpFarmersCenter*>(MissionWindows[kind]);
        if (!centre)
            return;
        const tFarmersCenterOpening& opening = arguments.farmersCentre;
        // Both tests count: an opening equal to the present one but with a command other than
        // fccNone still goes to the centre's ReopenWindow.
        if (opening.command == fccNone && opening == centre->Opening())
            RefreshWindow(kind);
        else
            centre->ReopenWindow(opening);
    }
    void MapViewMoved() override { TutorialFollowMapView(); }
    void OldGameClosing() override { CloseOldGameWindows(); }
    // A HUD that comes up fills its boxes on its first frame, before the clock has ticked.
    void MainAreaChanged(tGameMainAreas area) override
    {
        if (!GUIMission)
            return;
        // Every area other than the main menu shows the HUD, so going from one such area to
        // another places and shows it again.
        if (area == gmaMainMenu) {
            GUIMission->HideAll();
        } else {
            GUIMission->RefreshScreenPos();
            GUIMission->ShowAll();
            GUIMission->doGUIRefresh = true;
        }
    }
    void FileProgressStep() override
    {
        // Steps reported while no progress window is open are dropped.
        if (GUIFileProgress)
            GUIFileProgress->StepIt();
    }
};

TScreensView View;

} // namespace

tGameViewEvents& ScreensView()
{
    return View;
}

// To be called after static initialisation: MissionWindowMakers is built by an initialiser in
// another source file, and entries written before that ran would be lost.
void InstallScreensView()
{
    // The makers come first, so that a window asked for as soon as the view is set finds its maker
    // instead of getting nullptr.
    RegisterWindowMakers();
    SetGameView(&View);
}

} // namespace quorvane

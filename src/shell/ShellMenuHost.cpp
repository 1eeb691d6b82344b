/*
 * Passes the main menu's requests on to the shell's loop, window and new-game functions through
 * one static host object.
 */
#include "shell/ShellMenuHost.h"

#include "screens/MainMenuHost.h"
#include "shell/GfxTimer.h"
#include "shell/MainForm.h"
#include "shell/MapMouseTools.h"
#include "shell/NewGame.h"
#include "shell/UMain.h"

namespace quorvane {

namespace {

class TShellMenuHost : public tMainMenuHost {
public:
    double NowMs() const override { return MainForm ? MainForm->NowMs() : 0.0; }
    void PumpFrame() override
    {
        MainEvents.TimerEvent();
        if (MainForm)
            MainForm->ProcessPaintMessages();
    }
    void HoldMainLoop() override { MainTimer.SetEnabled(false); }
    void ResumeMainLoop() override { EnableWaitTimer(); }
    void Quit() override { MainFormClose(); }
    bool StartChosenGame(const tNewGameChoice& choice, std::string& error) override
    {
        // The qualified name matters: unqualified, the call would find this method again and never
        // end.
        return quorvane::StartChosenGame(choice, error);
    }
    void ResetViewState() override { quorvane::ResetViewState(); }
    void SortGUIObjects() override { quorvane::SortGUIObjects(); }
};

// Static, so the pointer given to SetMainMenuHost stays good for the rest of the run.
TShellMenuHost Host;

} // namespace

void InstallShellMenuHost()
{
    SetMainMenuHost(&Host);
}

} // namespace quorvane

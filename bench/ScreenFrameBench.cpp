// The game's own frame with the screens open, as the player sees it: a new game's map at its
// starting view on a 1100 x 768 window, drawn through OpenGL on an offscreen EGL surface. Each
// iteration is RunFrame (the GUI, HUD and level layers, then the device frame with RenderFrame)
// and ends with the device finished, so the GPU's work is in the figure. The software
// rasterizer gets two threads, set before the device is made.

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameProcedures.h"
#include "gui/UGUI.h"
#include "gui/UGUIeButton.h"
#include "platform/gfx/GLDevice.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpBank.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpWeatherForecast.h"
#include "shell/HeadlessGame.h"
#include "shell/MainLoop.h"
#include "shell/UMain.h"
#include "simulation/GameWorld.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMissionData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace quorvane;

namespace {

// One game for the whole run, made by main: start-up reads the whole content pack.
THeadlessGame* TheGame = nullptr;
std::string StartError;

// The question the farmers centre's helper asks before the paid advice, over its blocker.
void OpenAdviceConfirmation()
{
    auto* confirm = GUIRoot->AddNew<TGUIpConfirm>(uint8_t{8}, nullptr, 1, GameImages->GetImage("gui_64x64"),
                                                  GameImages->GetImage("gui_buttons_48x32"), 0, 4,
                                                  TranslatedName("[GUI header confirmation]"), "", false);
    GUIConfirm = confirm;
    confirm->forceShow = true;
    confirm->NoButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick);
    confirm->SetOutText(TranslatedName("[GUI HELPER PERSON GET HELP DESC]") + " <br> " + TranslatedName("[COST]") +
                        "500" + GetCurrencyName());
    confirm->SetYesButtonClick(MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick));
}

// The frames of the scene as it stands, each after beforeFrame; the first one is not timed.
void TimeFrames(benchmark::State& state, const std::function<void()>& beforeFrame = {})
{
    auto* device = dynamic_cast<platform::TGLDevice*>(GameDevice.get());
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // The game's frame reads nothing back.
    device->SetCaptureFrames(false);
    if (beforeFrame)
        beforeFrame();
    RunFrame();
    device->Finish();
    for (auto _ : state) {
        if (beforeFrame)
            beforeFrame();
        RunFrame();
        device->Finish();
    }
}

// The map alone, to set the screens' cases against.
void BM_ScreenFrame_Map(benchmark::State& state)
{
    if (!TheGame) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    TimeFrames(state);
}
BENCHMARK(BM_ScreenFrame_Map)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenFrame_Confirm(benchmark::State& state)
{
    if (!TheGame) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (!GUIConfirm)
        OpenAdviceConfirmation();
    TimeFrames(state);
}
BENCHMARK(BM_ScreenFrame_Confirm)->Unit(benchmark::kMillisecond)->UseRealTime();

// The log with three lines of two rows each, rebuilt on every frame once a message came, the
// marker of the cell under the mouse and the confirmation over the map.
void BM_ScreenFrame_Log(benchmark::State& state)
{
    if (!TheGame || !GUIMission) {
        state.SkipWithError(TheGame ? "no HUD" : StartError.c_str());
        return;
    }
    if (!GUIConfirm)
        OpenAdviceConfirmation();
    for (const char* text : {"The harvest is in. The crop waits in the silo until it is sold or the silo is full.",
                             "Ploughing is finished. The field is ready to be fertilized and sown for the season.",
                             "A crop is ready to harvest. Bring it in soon, or its quality falls day by day."})
        GUIMission->AddGUILogMessage(lmtInfo, text, otNone, -1);
    MouseX = 700;
    MouseY = 300;
    TimeFrames(state);
}
BENCHMARK(BM_ScreenFrame_Log)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole HUD over the map with the advice question open: the control bar refreshed every
// frame (every tick marks it), the menu column and the log of three lines, which rebuilds every
// frame once a message has come.
void BM_ScreenFrame_Hud(benchmark::State& state)
{
    if (!TheGame) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (!GUIMission || !GUIMission->MissionGUIWindow[kHUDControlSlot]) {
        state.SkipWithError("no HUD");
        return;
    }
    while (LogMessages.size() < 3)
        GUIMission->AddGUILogMessage(lmtInfo, TranslatedName("[GUI WEATHER FORECAST WARNING FROST]"), otNone, -1);
    if (!GUIConfirm)
        OpenAdviceConfirmation();
    TGUIpMissionWindow* bar = GUIMission->MissionGUIWindow[kHUDControlSlot];
    TimeFrames(state, [bar] { bar->doGUIRefresh = true; });
}
BENCHMARK(BM_ScreenFrame_Hud)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole HUD over the map with the bank open on a running loan, the control bar refreshed
// every frame.
void BM_ScreenFrame_Bank(benchmark::State& state)
{
    if (!TheGame) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (!GUIMission || !GUIMission->MissionGUIWindow[kHUDControlSlot]) {
        state.SkipWithError("no HUD");
        return;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    const tGameState saved = GameState;
    GameState.loanTaken = true;
    GameState.loanAmount = 100000;
    GameState.loanYears = 2;
    GameState.loanTotalToRepay = 137075;
    GameState.loanInstalment = 5711;
    GameState.loanMonthsPaid = 3;
    GameState.loanStartDate = IncMonth(GameState.gameDate, -3);
    MissionData->CreateGUIBank();
    if (!OpenBank()) {
        state.SkipWithError("the bank did not open");
        return;
    }
    TGUIpMissionWindow* bar = GUIMission->MissionGUIWindow[kHUDControlSlot];
    TimeFrames(state, [bar] { bar->doGUIRefresh = true; });
    CloseGameWindow(mwBank);
    GameState = saved;
}
BENCHMARK(BM_ScreenFrame_Bank)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole HUD over the map with the forecast open on a monthly subscription: ten day rows,
// the months and three warnings, the clock running and the control bar refreshed every frame.
void BM_ScreenFrame_Forecast(benchmark::State& state)
{
    if (!TheGame) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (!GUIMission || !GUIMission->MissionGUIWindow[kHUDControlSlot]) {
        state.SkipWithError("no HUD");
        return;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    const tGameState saved = GameState;
    GameState.forecastMonthlyMedium = true;
    GameState.clockRunning = true;
    for (std::size_t i = 0; i < 31 && i < MissionData->dailyClimate.size(); ++i)
        MissionData->dailyClimate[i].properties.forecastPaidInaccurate = true;
    const std::vector<tWeatherWarningMessage> savedWarnings = WeatherWarningList;
    for (int day = 2; day <= 4; ++day) {
        tWeatherWarningMessage warning;
        warning.date = std::floor(GameState.gameDate) + day;
        warning.logMessageStr =
            TranslatedName(day == 3 ? "[GUI WEATHER FORECAST WARNING BURN]" : "[GUI WEATHER FORECAST WARNING FROST]");
        WeatherWarningList.push_back(warning);
    }
    MissionData->CreateGUIWeatherForecast();
    if (!OpenWeatherForecast()) {
        state.SkipWithError("the forecast did not open");
        return;
    }
    TGUIpMissionWindow* bar = GUIMission->MissionGUIWindow[kHUDControlSlot];
    TimeFrames(state, [bar] { bar->doGUIRefresh = true; });
    CloseGameWindow(mwWeatherForecast);
    WeatherWarningList = savedWarnings;
    GameState = saved;
}
BENCHMARK(BM_ScreenFrame_Forecast)->Unit(benchmark::kMillisecond)->UseRealTime();

// A button of the open main menu clicked as the player releases it: by its ID, or the page's
// Next button.
void ClickMenuButton(int32_t id, bool next = false)
{
    if (!GUIMainMenu)
        return;
    const std::string nextHint = TranslatedName("[MENU button next]");
    for (int32_t i = 0; i < GUIMainMenu->container->Count(); ++i) {
        auto* button = dynamic_cast<TGUIeButton*>(GUIMainMenu->container->GetItem(i));
        if (button && (next ? button->HintText == nextHint : button->ID == id && button->HintText.empty())) {
            // The menu may free itself in the handler: the root keeps it until the event ends.
            const TGUI::TEventScope scope(*GUIRoot);
            button->FMouseUpEvent(button, 0, 0, platform::mbLeft, 0);
            return;
        }
    }
}

// The main page over the game, as Esc opens it.
void BM_ScreenFrame_MainMenu(benchmark::State& state)
{
    if (!TheGame) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    MissionData->CreateGUIMainMenu();
    TimeFrames(state);
    TGUIpMainMenu::RemoveMainMenu();
}
BENCHMARK(BM_ScreenFrame_MainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

// The view just after a campaign was started through the menu's pages, with a confirmation open.
void BM_ScreenFrame_NewGame(benchmark::State& state)
{
    if (!TheGame) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    GameSettings.tutorialDone = true;
    MissionData->CreateGUIMainMenu();
    ClickMenuButton(1);
    ClickMenuButton(10);
    for (int page = 0; page < 4; ++page)
        ClickMenuButton(0, true);
    if (GUIMainMenu) {
        state.SkipWithError("the new game did not start");
        return;
    }
    OpenAdviceConfirmation();
    TimeFrames(state);
}
BENCHMARK(BM_ScreenFrame_NewGame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::setenv("LP_NUM_THREADS", "2", 1);
    // The content is found beside the program, as the game's is beside the game.
    std::error_code ignored;
    std::filesystem::create_directory_symlink(std::filesystem::path(QV_BUILD_DIR) / "DATA",
                                              std::filesystem::path(ProgramFolder()) / "DATA", ignored);
    {
        THeadlessGame game;
        tHeadlessGameSetup setup;
        setup.pictures = true;
        if (game.Start(setup, StartError))
            TheGame = &game;
        benchmark::RunSpecifiedBenchmarks();
        TheGame = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}

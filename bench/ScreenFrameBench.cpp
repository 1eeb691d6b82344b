// The game's own frame with the screens open, as the player sees it: a new game's map at its
// starting view on a 1100 x 768 window (Map1080: 1920 x 1080), drawn through OpenGL on an
// offscreen EGL surface. Each iteration is RunFrame (the GUI, HUD and level layers, then the
// device frame with RenderFrame) and ends with the device finished, so the GPU's work is in the
// figure. The map's objects count as moved on every frame, as they move in play, so the object
// layer and the frame are drawn each time; the GUI is drawn only when it changed, as in the
// game. Still is the frame when nothing changed, which the device keeps instead of drawing.
// cpu_ms is the process's CPU time per frame, the rasterizer's threads included. The software
// rasterizer gets two threads unless LP_NUM_THREADS is set, before the device is made.
// The main menu's load and settings pages are drawn, and a game loaded through the load page,
// over the two-year mid-game, after the other cases.

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UBuildings.h"
#include "core/UGameProcedures.h"
#include "core/UPlant.h"
#include "core/rtl/DateUtils.h"
#include "gui/UGUI.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeScrollBar.h"
#include "platform/gfx/GLDevice.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/ScreensView.h"
#include "screens/UGUIpBank.h"
#include "screens/UGUIpContracts.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpFileProgress.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMarket.h"
#include "screens/UGUIpProduction.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpRentBuySellTerritory.h"
#include "screens/UGUIpTerritory.h"
#include "screens/UGUIpMonthlySummary.h"
#include "screens/UGUIpStatisticsAchievements.h"
#include "screens/UGUIpTutorial.h"
#include "screens/UGUIpWeatherForecast.h"
#include "shell/HeadlessGame.h"
#include "shell/MainLoop.h"
#include "shell/MapMouseTools.h"
#include "shell/MidGameScenario.h"
#include "shell/UMain.h"
#include "simulation/GameView.h"
#include "simulation/GameWorld.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UAlerts.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULoadSave.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UTod.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace quorvane;

namespace {

// One game at a time, started for the window size a case needs: start-up reads the whole
// content pack.
std::unique_ptr<THeadlessGame> TheGame;
std::string StartError;
int32_t GameWidth = 0;

// The game on a window of the width (768 or 1080 high); false when it does not start.
bool GameOfWidth(int32_t width)
{
    if (TheGame && GameWidth == width)
        return true;
    TheGame.reset();
    auto game = std::make_unique<THeadlessGame>();
    tHeadlessGameSetup setup;
    setup.pictures = true;
    setup.screenWidth = width;
    setup.screenHeight = width == 1920 ? 1080 : 768;
    GameWidth = width;
    if (!game->Start(setup, StartError))
        return false;
    TheGame = std::move(game);
    return true;
}

double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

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

// The frames of the scene as it stands, each after beforeFrame, the map's objects moved unless
// the scene stays still; the first one is not timed.
void TimeFrames(benchmark::State& state, const std::function<void()>& beforeFrame = {}, bool still = false)
{
    auto* device = dynamic_cast<platform::TGLDevice*>(GameDevice.get());
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // The game's frame reads nothing back.
    device->SetCaptureFrames(false);
    const auto frame = [&] {
        if (beforeFrame)
            beforeFrame();
        if (!still && MissionData)
            device->ForgetPicture(MissionData->GameTargetsOfLevel->GetTexture(1));
        RunFrame();
        device->Finish();
    };
    frame();
    int64_t kept = 0;
    const double cpuStart = ProcessCpuMs();
    const int64_t drawsStart = device->DrawCalls();
    for (auto _ : state) {
        frame();
        kept += device->LastFrameKept();
    }
    state.counters["cpu_ms"] = benchmark::Counter(ProcessCpuMs() - cpuStart, benchmark::Counter::kAvgIterations);
    state.counters["kept"] = benchmark::Counter(static_cast<double>(kept), benchmark::Counter::kAvgIterations);
    state.counters["draws"] =
        benchmark::Counter(static_cast<double>(device->DrawCalls() - drawsStart), benchmark::Counter::kAvgIterations);
}

// The map alone, to set the screens' cases against.
void BM_ScreenFrame_Map(benchmark::State& state)
{
    if (!GameOfWidth(1100)) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    TimeFrames(state);
}
BENCHMARK(BM_ScreenFrame_Map)->Unit(benchmark::kMillisecond)->UseRealTime();

// The unit the frames are read in: one full-screen quad of a texture with alpha, blended into a
// target of the screen's size cleared before it, as a layer's composite is drawn.
void TimeOneQuad(benchmark::State& state)
{
    auto* device = dynamic_cast<platform::TGLDevice*>(GameDevice.get());
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const int32_t width = GUIRoot->ScreenWidth;
    const int32_t height = GUIRoot->ScreenHeight;
    platform::TGfxRenderTargets targets(device);
    const std::unique_ptr<platform::TGfxLockableTexture> texture = device->CreateLockableTexture();
    texture->SetSize(width, height);
    void* bits = nullptr;
    int32_t pitch = 0;
    if (targets.Add(1, width, height) < 0 || !texture->Initialize() || !texture->Lock(bits, pitch)) {
        state.SkipWithError("no target or texture of the screen's size");
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(bits) + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int32_t x = 0; x < width; ++x)
            row[x] = 0x80000000u | static_cast<uint32_t>((x * 7 + y * 13) & 0xFFFFFF);
    }
    texture->Unlock();
    platform::TGfxRenderTargetTexture* target = targets.GetTexture(0);
    platform::TGfxQuad quad;
    quad.Texture = texture.get();
    quad.Points = platform::QuadBounds(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    quad.Mapping = platform::QuadBounds(0.0f, 0.0f, 1.0f, 1.0f);
    quad.Colors = platform::Colors4(0xFFFFFFFF);
    const auto frame = [&] {
        device->ForgetPicture(target);
        device->RenderTo(0, true, target, [&] { device->DrawQuad(quad); });
        device->Finish();
    };
    frame();
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state)
        frame();
    state.counters["cpu_ms"] = benchmark::Counter(ProcessCpuMs() - cpuStart, benchmark::Counter::kAvgIterations);
}

void BM_ScreenFrame_Quad(benchmark::State& state)
{
    if (!GameOfWidth(1100)) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    TimeOneQuad(state);
}
BENCHMARK(BM_ScreenFrame_Quad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The map with the camera moving on every frame, to and fro over 24 steps of 12 pixels: the
// ground, the objects and the composites are drawn whole, the worst full frame.
void BM_ScreenFrame_Panning(benchmark::State& state)
{
    if (!GameOfWidth(1100)) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    const int32_t startX = MapScrollX, startY = MapScrollY;
    int32_t step = 0;
    TimeFrames(state, [&] {
        step = (step + 1) % 48;
        const int32_t offset = 12 * (step < 24 ? step : 48 - step);
        SetCameraPosition(static_cast<float>(startX + offset), static_cast<float>(startY + offset / 2));
    });
    SetCameraPosition(static_cast<float>(startX), static_cast<float>(startY));
}
BENCHMARK(BM_ScreenFrame_Panning)->Unit(benchmark::kMillisecond)->UseRealTime();

// The map of a new game with the mouse moving on by a cell on every frame, to and fro, the rest
// still: the HUD's marker and the frame change in parts alone.
void BM_ScreenFrame_MarkerMoving(benchmark::State& state)
{
    if (!GameOfWidth(1100)) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    int32_t step = 0;
    int64_t inParts = 0;
    TimeFrames(
        state,
        [&] {
            inParts += GameDevice->LastFrameInParts();
            step = (step + 1) % 16;
            MouseX = 400 + 64 * (step < 8 ? step : 16 - step) / 2;
            MouseY = 360;
        },
        true);
    state.counters["in_parts"] = benchmark::Counter(static_cast<double>(inParts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScreenFrame_MarkerMoving)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenFrame_Confirm(benchmark::State& state)
{
    if (!GameOfWidth(1100)) {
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
    if (!GameOfWidth(1100) || !GUIMission) {
        state.SkipWithError(TheGame ? "no HUD" : StartError.c_str());
        return;
    }
    if (!GUIConfirm)
        OpenAdviceConfirmation();
    for (const char* text : {"The harvest is in. The crop waits in the silo until it is sold or the silo is full.",
                             "Ploughing is finished. The field is ready to be fertilized and sown for the season.",
                             "A crop is ready to harvest. Bring it in soon, or its quality falls day by day."})
        AddLogMessage(lmtInfo, text, otNone, -1);
    MouseX = 700;
    MouseY = 300;
    TimeFrames(state);
}
BENCHMARK(BM_ScreenFrame_Log)->Unit(benchmark::kMillisecond)->UseRealTime();

// The HUD of the started game with no confirmation over it; without a HUD the case is skipped.
bool ClearHud(benchmark::State& state)
{
    if (!TheGame || !GUIMission || !GUIMission->MissionGUIWindow[kHUDControlSlot]) {
        state.SkipWithError(TheGame ? "no HUD" : StartError.c_str());
        return false;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    return true;
}

// The frames timed with the HUD's control bar refreshed in each, as the clock's ticks mark it.
void TimeHudFrames(benchmark::State& state)
{
    TGUIpMissionWindow* bar = GUIMission->MissionGUIWindow[kHUDControlSlot];
    TimeFrames(state, [bar] { bar->doGUIRefresh = true; });
}

// The whole HUD over the map with the advice question open: the control bar refreshed every
// frame (every tick marks it), the menu column and the log of three lines, which rebuilds every
// frame once a message has come.
void BM_ScreenFrame_Hud(benchmark::State& state)
{
    if (!GameOfWidth(1100)) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (!GUIMission || !GUIMission->MissionGUIWindow[kHUDControlSlot]) {
        state.SkipWithError("no HUD");
        return;
    }
    while (LogMessages.size() < 3)
        AddLogMessage(lmtInfo, TranslatedName("[GUI WEATHER FORECAST WARNING FROST]"), otNone, -1);
    if (!GUIConfirm)
        OpenAdviceConfirmation();
    TimeHudFrames(state);
}
BENCHMARK(BM_ScreenFrame_Hud)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole HUD over the map with the bank open on a running loan, the control bar refreshed
// every frame.
void BM_ScreenFrame_Bank(benchmark::State& state)
{
    if (!ClearHud(state))
        return;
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
    TimeHudFrames(state);
    CloseGameWindow(mwBank);
    GameState = saved;
}
BENCHMARK(BM_ScreenFrame_Bank)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole HUD over the map with the tutorial window on step 10 and its flashing arrow at the
// land button, the control bar refreshed every frame.
void BM_ScreenFrame_Tutorial(benchmark::State& state)
{
    if (!GameOfWidth(1100)) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (!ClearHud(state))
        return;
    if (!GUITutorial) {
        state.SkipWithError("no tutorial window");
        return;
    }
    const bool tutorial = GameState.tutorial;
    GameState.tutorial = true;
    GUITutorial->Init();
    GUITutorial->FFuncIndex = 10;
    GUITutorial->ShowWin();
    TimeHudFrames(state);
    GUITutorial->HideWin();
    GUITutorial->HideArrow();
    GameState.tutorial = tutorial;
}
BENCHMARK(BM_ScreenFrame_Tutorial)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole HUD over the map with the forecast open on a monthly subscription: ten day rows,
// the months and three warnings, the clock running and the control bar refreshed every frame.
void BM_ScreenFrame_Forecast(benchmark::State& state)
{
    if (!ClearHud(state))
        return;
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
    TimeHudFrames(state);
    CloseGameWindow(mwWeatherForecast);
    WeatherWarningList = savedWarnings;
    GameState = saved;
}
BENCHMARK(BM_ScreenFrame_Forecast)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole HUD over the map with the buy window over a 14 x 14 rectangle dragged out round the
// view's centre: its 196 markers drawn and the tool's area test and the window's refresh run in
// every frame, as a drag moving over the cells runs them, the control bar refreshed too.
void BM_ScreenFrame_TerritoryWindow(benchmark::State& state)
{
    if (!ClearHud(state))
        return;
    const tGameState saved = GameState;
    MissionData->CreateGUIRentBuySellTerritory(true, -1);
    if (!OpenTerritoryWindow()) {
        state.SkipWithError("the territory window did not open");
        return;
    }
    const auto centreX = static_cast<float>(GUIRoot->ScreenWidth / 2);
    const auto centreY = static_cast<float>(GUIRoot->ScreenHeight / 2);
    const tMapCoordinate topLeft{ScreenToMapX(centreX, centreY) - 7, ScreenToMapY(centreX, centreY) - 7, -1};
    const tMapCoordinate bottomRight{topLeft.X + 13, topLeft.Y + 13, -1};
    DragStartCell = topLeft;
    DragCurrentCell = bottomRight;
    TerritoryDragValid = true;
    TGUIpMissionWindow* bar = GUIMission->MissionGUIWindow[kHUDControlSlot];
    TimeFrames(state, [&] {
        bar->doGUIRefresh = true;
        bool free = false;
        TerritoryAreaDragged(topLeft, 14, 14, TerritoryAreaState(topLeft, bottomRight, free));
    });
    CloseGUIRentBuySellTerritory();
    GameState = saved;
}
BENCHMARK(BM_ScreenFrame_TerritoryWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The farmers centre on the vehicles over the whole HUD and the map, the control bar refreshed
// every frame.
void BM_ScreenFrame_FarmersCenter(benchmark::State& state)
{
    if (!GameOfWidth(1100) || !ClearHud(state))
        return;
    MissionData->CreateGUIFarmersCenter(nullptr, -1, -1, "", {.mainCategory = mcVehicles});
    auto* farmersCenter = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    if (!farmersCenter) {
        state.SkipWithError("the farmers centre did not open");
        return;
    }
    TimeHudFrames(state);
    farmersCenter->CloseWindow();
}
BENCHMARK(BM_ScreenFrame_FarmersCenter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The farmers centre on the plants with fresh advice (advice icons, growth tables and their
// warning marks) over the whole HUD and the map: every frame the cards move on a row, so the four
// are filled again, and the control bar is refreshed.
void BM_ScreenFrame_ItemCards(benchmark::State& state)
{
    if (!GameOfWidth(1100) || !ClearHud(state))
        return;
    std::vector<tPlantDataProperties> savedAdvice;
    for (const auto& plant : PlantDataList) {
        savedAdvice.push_back(plant->properties);
        MissionData->GetAdviceForPlant(*plant);
        plant->properties.preferredGeneratedOn = GameState.gameDate;
    }
    MissionData->CreateGUIFarmersCenter(nullptr, -1, -1, "", {.mainCategory = mcPlants});
    auto* farmersCenter = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    if (!farmersCenter) {
        state.SkipWithError("the farmers centre did not open");
        return;
    }
    TGUIeScrollBar* cards = farmersCenter->scrollBarForItems;
    TGUIpMissionWindow* bar = GUIMission->MissionGUIWindow[kHUDControlSlot];
    const int32_t rows = std::max(1, cards->MaxValue() - cards->ShowedItemsCount() + 1);
    int32_t row = 0;
    // refill_ms: the scroll step alone, the cards filled again, before the frame draws them.
    double refillMs = 0;
    TimeFrames(state, [&] {
        row = (row + 1) % rows;
        const auto start = std::chrono::steady_clock::now();
        cards->SetPosition(row);
        refillMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        bar->doGUIRefresh = true;
    });
    state.counters["refill_ms"] = benchmark::Counter(refillMs / static_cast<double>(state.iterations() + 1));
    farmersCenter->CloseWindow();
    for (std::size_t i = 0; i < savedAdvice.size() && i < PlantDataList.size(); ++i)
        PlantDataList[i]->properties = savedAdvice[i];
}
BENCHMARK(BM_ScreenFrame_ItemCards)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    if (!GameOfWidth(1100)) {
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

// The whole HUD over the map with the market window on its contracted view: ten rows of
// contracted goods, two items each of five lots.
void BM_ScreenFrame_Market(benchmark::State& state)
{
    if (!ClearHud(state))
        return;
    for (const char* product :
         {"[PRODUCT CABBAGE]", "[PRODUCT WHEAT]", "[PRODUCT APPLE]", "[PRODUCT CARROT]", "[PRODUCT POTATO]"})
        StorageList->AddProductToStorage(product, 500, 20, qFirstClass, false, -1, false);
    for (int32_t i = 0; i < StorageList->Count(); ++i)
        for (int k = 0; k < 2; ++k) {
            auto item = std::make_unique<TContractedItem>();
            item->contractedQuantity = 2 + k;
            item->contractedPrice = 100 + 10 * i;
            StorageList->GetItem(i)->contractedItems.Add(std::move(item));
        }
    MissionData->CreateGUIMarket();
    auto* market = static_cast<TGUIpMarket*>(GUIMarket);
    if (!market) {
        state.SkipWithError("the market did not open");
        return;
    }
    market->activePage = mpValueConcludedSale;
    market->activeContractualFilter = cfContracted;
    market->RefreshData();
    if (market->FMarketPanelList->container->Count() != 10) {
        state.SkipWithError("the contracted view does not show ten rows");
        return;
    }
    TimeHudFrames(state);
    CloseGameWindow(mwMarket);
}
BENCHMARK(BM_ScreenFrame_Market)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole HUD over the map with the contracts window on its active tab: three rows of money
// contracts whose rewards are drawn from the goods in storage, none ready to finish (a flashing
// finish button changes the window, and so redraws the whole GUI target, every frame).
void BM_ScreenFrame_Contracts(benchmark::State& state)
{
    if (!ClearHud(state))
        return;
    StorageList->AddProductToStorage("[PRODUCT APPLE]", 500, 30, qFirstClass, false, -1, false);
    std::vector<TContract*> added;
    for (int i = 0; i < 3; ++i) {
        auto contract = Contracts->CreateContract();
        tContractProperties& p = contract->properties;
        p.status = csActive;
        p.description = TranslatedName("[GUI CONTRACTS DESCRIPTION TEXT01]");
        p.contractedType = "[PRODUCT APPLE]";
        p.contractedQuantity = static_cast<float>(5 + 5 * i);
        p.contractAccepted = DateOf(GameState.gameDate);
        p.contractShouldFinish = GameState.gameDate + 150;
        added.push_back(contract.get());
        Contracts->Add(std::move(contract));
    }
    MissionData->CreateGUIContracts();
    TGUIpContracts* window = OpenContracts();
    if (!window || window->ScrollBarContracts->MaxValue() != 3) {
        state.SkipWithError("the contracts window does not show three rows");
        return;
    }
    TimeHudFrames(state);
    CloseGameWindow(mwContracts);
    for (TContract* contract : added)
        Contracts->Remove(contract);
}
BENCHMARK(BM_ScreenFrame_Contracts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole HUD over the map with the production window of a juice plant over two apple lots,
// its lists refreshed every frame as after a pick.
void BM_ScreenFrame_Production(benchmark::State& state)
{
    if (!ClearHud(state))
        return;
    tBuildingData definition;
    if (FindBuildingData("[BUILDING PROCESSING JUICE SMALL]", definition) < 0) {
        state.SkipWithError("no juice plant in the content");
        return;
    }
    tCommand command;
    command.itemName = definition.buildingName;
    command.fromPos = {2, 2, -1};
    command.toPos = {2 + definition.widthOnMap - 1, 2 + definition.heightOnMap - 1, -1};
    TBuilding* plant = BuildingList->AddNewBuilding(command, definition, otOwnBought);
    StorageList->AddProductToStorage("[PRODUCT APPLE]", 500, 12, qFirstClass, false, -1, false);
    StorageList->AddProductToStorage("[PRODUCT APPLE]", 300, 8, qThirdClass, true, -1, false);
    MissionData->CreateGUIProduction(plant);
    TGUIpProduction* window = OpenProduction();
    if (!window || window->rawMaterialFullList.size() < 2) {
        state.SkipWithError("the production window does not show two lots");
        return;
    }
    TimeFrames(state, [window, bar = GUIMission->MissionGUIWindow[kHUDControlSlot]] {
        bar->doGUIRefresh = true;
        window->doGUIRefresh = true;
    });
    CloseGameWindow(mwProduction);
    plant->Dead();
}
BENCHMARK(BM_ScreenFrame_Production)->Unit(benchmark::kMillisecond)->UseRealTime();
// The whole HUD over the map with the monthly summary open on its four rows and three lines of
// advice.
void BM_ScreenFrame_MonthlySummary(benchmark::State& state)
{
    if (!ClearHud(state))
        return;
    const std::int32_t money = GameState.money;
    GameState.money = 1000;
    MissionData->CreateGUIMonthlySummary(0);
    GameState.money = money;
    if (!OpenMonthlySummary()) {
        state.SkipWithError("the monthly summary did not open");
        return;
    }
    TimeHudFrames(state);
    CloseMonthlySummary();
}
BENCHMARK(BM_ScreenFrame_MonthlySummary)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole HUD over the map with the statistics window's first three charts of twelve months,
// some of them negative.
void BM_ScreenFrame_Statistics(benchmark::State& state)
{
    if (!ClearHud(state))
        return;
    const TDateTime today = GameState.gameDate;
    auto statistics = std::make_unique<TStatistics>();
    for (int m = 0; m < 12; ++m) {
        GameState.gameDate = IncMonth(today, m - 11);
        statistics->AddToIncomeList(0, 4000 + 900 * m);
        statistics->AddToExpenseList(0, 6000 + 400 * (m % 5));
        statistics->AddToIncomeList(4, m % 3 == 0 ? 8500 : 0);
        statistics->AddToExpenseList(4, m % 4 == 1 ? 12000 : 0);
    }
    GameState.gameDate = today;
    std::swap(Statistics, statistics);
    MissionData->CreateGUIStatisticsAchievements();
    if (!OpenStatisticsAchievements()) {
        state.SkipWithError("the statistics did not open");
    } else {
        TimeHudFrames(state);
        CloseGameWindow(mwStatisticsAchievements);
    }
    std::swap(Statistics, statistics);
}
BENCHMARK(BM_ScreenFrame_Statistics)->Unit(benchmark::kMillisecond)->UseRealTime();

// The view just after a campaign was started through the menu's pages, with a confirmation open.
void BM_ScreenFrame_NewGame(benchmark::State& state)
{
    if (!GameOfWidth(1100)) {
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

// The map of a new game with nothing moving and nothing changed: the frame is kept.
void BM_ScreenFrame_Still(benchmark::State& state)
{
    if (!GameOfWidth(1100)) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    TimeFrames(state, {}, true);
}
BENCHMARK(BM_ScreenFrame_Still)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenFrame_Quad1080(benchmark::State& state)
{
    if (!GameOfWidth(1920)) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    TimeOneQuad(state);
}
BENCHMARK(BM_ScreenFrame_Quad1080)->Unit(benchmark::kMillisecond)->UseRealTime();

// The map alone on a window of 1920 x 1080.
void BM_ScreenFrame_Map1080(benchmark::State& state)
{
    if (!GameOfWidth(1920)) {
        state.SkipWithError(StartError.c_str());
        return;
    }
    TimeFrames(state);
}
BENCHMARK(BM_ScreenFrame_Map1080)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two-year game in place of the new one, saved into the eight slots, with the menu open on
// the load page.
bool MidGameOnTheLoadPage(benchmark::State& state)
{
    static bool built = false;
    if (!built) {
        built = true;
        TheGame.reset();
        auto game = std::make_unique<THeadlessGame>();
        tHeadlessGameSetup setup;
        setup.seed = 7;
        setup.pictures = true;
        // No width matches the mid-game: a later case of a width starts its own game.
        GameWidth = 0;
        if (!BuildMidGameScenario(*game, setup, StartError))
            return false;
        TheGame = std::move(game);
        for (int slot = 1; slot <= 8; ++slot)
            SaveGameToFile(UserDataFolder + SaveSlotFileName(slot));
    }
    if (!TheGame) {
        state.SkipWithError(StartError.c_str());
        return false;
    }
    if (GUIConfirm)
        GUIRoot->Remove(GUIConfirm);
    MissionData->CreateGUIMainMenu();
    ClickMenuButton(2);
    return GUIMainMenu != nullptr;
}

// The load page with its eight captions over the mid-game.
void BM_ScreenFrame_LoadPage(benchmark::State& state)
{
    if (!MidGameOnTheLoadPage(state))
        return;
    TimeFrames(state);
    TGUIpMainMenu::RemoveMainMenu();
}
BENCHMARK(BM_ScreenFrame_LoadPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenFrame_Settings(benchmark::State& state)
{
    if (!MidGameOnTheLoadPage(state))
        return;
    static_cast<TGUIpMainMenu*>(GUIMainMenu)->BackButtonClickEvent(nullptr, 0, 0, platform::mbLeft, 0);
    ClickMenuButton(4);
    TimeFrames(state);
    TGUIpMainMenu::RemoveMainMenu();
}
BENCHMARK(BM_ScreenFrame_Settings)->Unit(benchmark::kMillisecond)->UseRealTime();

// A slot of the load page clicked, the mid-game loaded over itself, until the game view is back;
// load_ms is the load of the same file alone, frames the progress window's frames of one load.
void BM_LoadPage_MidGame(benchmark::State& state)
{
    if (!MidGameOnTheLoadPage(state))
        return;
    TGUIpMainMenu::RemoveMainMenu();
    const std::string file = UserDataFolder + SaveSlotFileName(2);
    double alone = 0;
    constexpr int kAloneRuns = 3;
    for (int run = 0; run < kAloneRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!LoadGameFromFile(file)) {
            state.SkipWithError(LastLoadGameError().c_str());
            return;
        }
        alone += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The progress window's frames, as its last step finds them.
    struct TFrames : tGameViewEvents {
        std::int32_t frames = 0;
        void FileProgressStep() override
        {
            ScreensView().FileProgressStep();
            if (GUIFileProgress)
                frames = GUIFileProgress->FramesDrawn();
        }
        TGUIObject* OpenWindow(tMissionWindow kind, const tWindowArguments& arguments) override
        {
            return ScreensView().OpenWindow(kind, arguments);
        }
        void MainAreaChanged(tGameMainAreas area) override { ScreensView().MainAreaChanged(area); }
        void RefreshHUD() override { ScreensView().RefreshHUD(); }
    } watch;
    SetGameView(&watch);
    for (auto _ : state) {
        state.PauseTiming();
        MissionData->CreateGUIMainMenu();
        if (!GUIMainMenu) {
            state.SkipWithError("the main menu did not open");
            break;
        }
        ClickMenuButton(2);
        state.ResumeTiming();
        ClickMenuButton(2);
        if (GUIMainMenu) {
            state.SkipWithError("the game did not load");
            break;
        }
    }
    SetGameView(&ScreensView());
    state.counters["load_ms"] = alone / kAloneRuns;
    state.counters["frames"] = watch.frames;
}
BENCHMARK(BM_LoadPage_MidGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The two-year mid-game of seed 7 at 1100 x 768 with its menu gone, built once for the cases
// that draw it; false, the case skipped, when it cannot be built.
bool MidGameOfWidth1100(benchmark::State& state)
{
    if (GameWidth != 1100 || !TheGame || !TerritoryList || TerritoryList->Count() < 40) {
        TheGame.reset();
        auto game = std::make_unique<THeadlessGame>();
        tHeadlessGameSetup setup;
        setup.seed = 7;
        setup.pictures = true;
        setup.screenWidth = 1100;
        setup.screenHeight = 768;
        GameWidth = 0;
        if (!BuildMidGameScenario(*game, setup, StartError)) {
            state.SkipWithError(StartError.c_str());
            return false;
        }
        TheGame = std::move(game);
        GameWidth = 1100;
    }
    if (GUIMainMenu)
        TGUIpMainMenu::RemoveMainMenu();
    return true;
}

// The two-year game's map with the panels of its fields, pens and plants, a field's control
// panel open with its border, the screen-edge alerts and the HUD. Each frame rebuilds the
// alerts and flags both lists as a scroll does, so that every panel is refreshed and placed.
void BM_ScreenFrame_Panels(benchmark::State& state)
{
    if (!MidGameOfWidth1100(state))
        return;
    TTerritory* field = nullptr;
    for (std::int32_t i = 0; i < TerritoryList->Count() && !field; ++i)
        if (TerritoryList->GetGround(i)->IsPlayers())
            field = TerritoryList->GetGround(i);
    if (!field) {
        state.SkipWithError("no field of the player's");
        return;
    }
    TerritoryList->ShowControlPanel(field->properties.ID);
    TerritoryList->CreateTerritoryBorder(field->properties.ID, false);
    TimeFrames(state, [] {
        RefreshAlerts();
        TerritoryList->doGUIRefresh = true;
        BuildingList->doGUIRefresh = true;
    });
}
BENCHMARK(BM_ScreenFrame_Panels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two-year game's map at 22:00 under the night tint, with the whole HUD, a log of three
// lines and the farmers centre on the vehicles open over it, the control bar refreshed every
// frame. The mid-game of the case before is taken when it stands, without its field's panel.
void BM_ScreenFrame_MidGameNight(benchmark::State& state)
{
    if (!MidGameOfWidth1100(state))
        return;
    if (!ClearHud(state))
        return;
    for (std::int32_t i = 0; i < TerritoryList->Count(); ++i)
        TerritoryList->GetGround(i)->SetControlGUIVisible(false);
    TerritoryList->CreateTerritoryBorder(-1, false);
    GameState.gameDate = DateOf(GameState.gameDate) + EncodeTime(22, 0, 0, 0);
    GameState.gameSpeed = kSpeedNormal;
    for (const char* text : {"The harvest is in. The crop waits in the silo until it is sold or the silo is full.",
                             "Ploughing is finished. The field is ready to be fertilized and sown for the season.",
                             "A crop is ready to harvest. Bring it in soon, or its quality falls day by day."})
        AddLogMessage(lmtInfo, text, otNone, -1);
    MissionData->CreateGUIFarmersCenter(nullptr, -1, -1, "", {.mainCategory = mcVehicles});
    auto* farmersCenter = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    if (!farmersCenter) {
        state.SkipWithError("the farmers centre did not open");
        return;
    }
    UpdateDayNightTint(true);
    if (!DayNightTint.active) {
        state.SkipWithError("no night tint at 22:00");
        return;
    }
    TimeHudFrames(state);
    farmersCenter->CloseWindow();
}
BENCHMARK(BM_ScreenFrame_MidGameNight)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::setenv("LP_NUM_THREADS", "2", 0);
    // The content is found beside the program, as the game's is beside the game.
    std::error_code ignored;
    std::filesystem::create_directory_symlink(std::filesystem::path(QV_BUILD_DIR) / "DATA",
                                              std::filesystem::path(ProgramFolder()) / "DATA", ignored);
    benchmark::RunSpecifiedBenchmarks();
    TheGame.reset();
    benchmark::Shutdown();
    return 0;
}

#include "shell/HeadlessGame.h"

#include "screens/ScreensView.h"
#include "gui/UGUIeButton.h"
#include "screens/UGUIpBank.h"
#include "screens/UGUIpGameEnd.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMonthlySummary.h"
#include "simulation/BankDeals.h"
#include "simulation/GameView.h"
#include "simulation/ULogMessages.h"

#include "core/GfxArchives.h"
#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "gui/UGUI.h"
#include "shell/GfxTimer.h"
#include "core/UGameProcedures.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/Random.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/GLDevice.h"
#include "platform/gfx/GfxScreenshot.h"
#include "platform/gfx/SoftwareRasterizer.h"
#include "platform/window/HeadlessHostWindow.h"
#include "simulation/GameClock.h"
#include "shell/MainForm.h"
#include "shell/MainLoop.h"
#include "shell/NewGame.h"
#include "shell/UMain.h"
#include "simulation/UClimate.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>

namespace quorvane {

namespace {

namespace fs = std::filesystem;

// The headless host with an offscreen OpenGL surface standing for the window's.
class TPictureHost : public platform::THeadlessHostWindow {
public:
    explicit TPictureHost(std::unique_ptr<platform::TEglSurface> surface) : surface_(std::move(surface)) {}
    platform::GLSurface* Surface() override { return surface_.get(); }

private:
    std::unique_ptr<platform::TEglSurface> surface_;
};

const char* LogTypeName(tLogMessageType type)
{
    switch (type) {
    case lmtWarning: return "warning";
    case lmtError: return "error";
    default: return "info";
    }
}

constexpr int kStartUpPasses = 200;

// The country as the content spells it, the name given in any case; empty when there is none.
std::string CountryNamed(const std::string& given)
{
    const auto upper = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    for (const auto& climate : ClimateDataArray)
        if (upper(climate.climateName.Str()) == upper(given))
            return climate.climateName.Str();
    return {};
}

std::string CountryNames()
{
    std::string names;
    for (const auto& climate : ClimateDataArray)
        if (!climate.climateName.Empty())
            names += (names.empty() ? "" : ", ") + climate.climateName.Str();
    return names;
}

// A blinking element is drawn only on the rising half of its cycle, and at its brightest near
// the top: the next frame's step leaves the element and everything under it there.
void CatchBlinkingLit(TGUIObject& element)
{
    element.FlashDir = element.FlashSpeed;
    element.FlashValue = std::max<float>(element.FlashMin, element.FlashMax - 2 * element.FlashSpeed);
    for (std::int32_t i = 0; i < element.container->Count(); ++i)
        CatchBlinkingLit(*element.container->GetItem(i));
}

} // namespace

THeadlessGame::THeadlessGame() = default;

THeadlessGame::~THeadlessGame()
{
    Disconnect();
    if (started_) {
        MainFormDestroy();
        CloseSplashScreen();
        platform::AudioShutdown();
        MainForm = nullptr;
        // The loop's timer goes back to the system clock it had before this host's clock.
        MainTimer.SetClock(TGfxTimer::SystemClock());
        MainTimer.Reset();
    }
    host_.reset();
    if (hadXdg_)
        ::setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (!userFolder_.empty()) {
        std::error_code ignored;
        fs::remove_all(userFolder_, ignored);
    }
}

bool THeadlessGame::Start(const tHeadlessGameSetup& setup, std::string& error)
{
    // A user folder of our own: the player's settings and saves are never touched.
    std::string pattern = (fs::temp_directory_path() / "quorvane-headless-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "no temporary user folder";
        return false;
    }
    userFolder_ = pattern;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) {
        hadXdg_ = true;
        savedXdg_ = xdg;
    }
    ::setenv("XDG_DATA_HOME", userFolder_.c_str(), 1);

    const platform::TClientSize screen = setup.screenWidth > 0 && setup.screenHeight > 0
                                             ? platform::TClientSize{setup.screenWidth, setup.screenHeight}
                                             : MinimumClientSize;
    // The software rasterizer gets the thread count the program gives it.
    platform::ChooseSoftwareRasterizerThreads();
    if (setup.pictures) {
        std::string why;
        auto surface = platform::TEglSurface::Create({screen.Width, screen.Height}, &why);
        if (!surface) {
            error = "no offscreen OpenGL: " + why;
            return false;
        }
        host_ = std::make_unique<TPictureHost>(std::move(surface));
    } else {
        host_ = std::make_unique<platform::THeadlessHostWindow>();
    }
    host_->SetScreenSize(screen);
    MainForm = host_.get();
    platform::AudioUseManualClock(true);
    started_ = true;
    acceptLoans_ = setup.acceptLoans;
    closeSummaries_ = setup.closeSummaries;
    try {
        if (!MainFormCreate(setup.programFolder.empty() ? ProgramFolder() : setup.programFolder, setup.seed)) {
            error = host_->Dialogs().empty() ? "start-up stopped" : host_->Dialogs().back().Text;
            return false;
        }
        StartMainTimer();
        OpenMainMenuAtStart = setup.mainMenu;
        for (int i = 0; i < kStartUpPasses && !(MissionData && GUIRoot && GameImages); ++i) {
            host_->AdvanceTime(10.0);
            host_->RunPasses(1);
        }
        OpenMainMenuAtStart = false;
    } catch (const EProgramHalt& halt) {
        OpenMainMenuAtStart = false;
        error = halt.what();
        return false;
    }
    if (!MissionData) {
        error = "the content did not load";
        return false;
    }
    if (auto* device = dynamic_cast<platform::TGLDevice*>(GameDevice.get()))
        device->SetCaptureFrames(true);
    if (setup.mainMenu)
        return true;
    // Ticks are run by hand from here on, never by the loop's timer.
    MainTimer.SetEnabled(false);

    RandSeed(setup.seed);
    tNewGameChoice choice;
    choice.country = setup.tutorial ? setup.country : CountryNamed(setup.country);
    if (choice.country.empty()) {
        error = fmt::format("unknown country: {} (the countries are {})", setup.country, CountryNames());
        return false;
    }
    choice.difficulty = setup.difficulty;
    choice.freePlay = setup.freePlay;
    choice.tutorial = setup.tutorial;
    Connect();
    if (!StartChosenGame(choice, error)) {
        Disconnect();
        return false;
    }
    GameState.gameSpeed = kSpeedFastest;
    GameState.clockRunning = true;
    return true;
}

// The bank, the monthly summary and the game end are kept as lines and made; the rest goes to
// the screens.
class THeadlessGame::THeadlessView : public tGameViewEvents {
public:
    explicit THeadlessView(THeadlessGame& game) : game_(game) {}

    TGUIObject* OpenWindow(tMissionWindow kind, const tWindowArguments& arguments) override
    {
        const char* name = kind == mwBank             ? "bank"
                           : kind == mwMonthlySummary ? "monthly summary"
                           : kind == mwGameEnd        ? "game end"
                                                      : nullptr;
        if (!name)
            return ScreensView().OpenWindow(kind, arguments);
        game_.lines_.push_back(std::string("window ") + name);
        TGUIObject* window = ScreensView().OpenWindow(kind, arguments);
        if (kind == mwGameEnd) {
            game_.gameEndShown_ = true;
            game_.lines_.push_back(fmt::format("gameend reason={} player={:.1f} ai={:.1f}",
                                               GameState.gameEnded ? "bankrupt" : "time", TerritoryRate(true),
                                               TerritoryRate(false)));
        }
        return window;
    }
    // The text windows and the log lines are kept as lines too, and shown as the screens show them.
    TGUIObject* OpenTextWindow(const std::string& text, bool leaveGameInPause, bool useSmallWindow) override
    {
        game_.lines_.push_back(fmt::format("text{} {}", leaveGameInPause ? " paused" : "", text));
        return ScreensView().OpenTextWindow(text, leaveGameInPause, useSmallWindow);
    }
    void LogMessageAdded(const tLogMessage& message) override
    {
        game_.lines_.push_back(
            fmt::format("log {} {}", LogTypeName(message.logMessageType), message.logMessageStr.Str()));
        ScreensView().LogMessageAdded(message);
    }
    void LogMessagesChanged() override { ScreensView().LogMessagesChanged(); }
    void TutorialEvent(tTutorialEvent event) override
    {
        game_.lines_.push_back(fmt::format("tutorial {}", static_cast<int>(event)));
        ScreensView().TutorialEvent(event);
    }
    void OpenConfirmation(const tConfirmation& question) override { ScreensView().OpenConfirmation(question); }
    void RefreshHUD() override { ScreensView().RefreshHUD(); }
    void RefreshHUDMenu() override { ScreensView().RefreshHUDMenu(); }
    void SeasonChanged(std::uint8_t season) override { ScreensView().SeasonChanged(season); }
    void TutorialAfterLoad(bool tutorial) override { ScreensView().TutorialAfterLoad(tutorial); }
    void RefreshWindow(tMissionWindow kind) override { ScreensView().RefreshWindow(kind); }
    void ReopenWindow(tMissionWindow kind, const tWindowArguments& arguments) override
    {
        ScreensView().ReopenWindow(kind, arguments);
    }
    void MainAreaChanged(tGameMainAreas area) override { ScreensView().MainAreaChanged(area); }
    void MapViewMoved() override { ScreensView().MapViewMoved(); }
    void OldGameClosing() override { ScreensView().OldGameClosing(); }
    void FileProgressStep() override { ScreensView().FileProgressStep(); }

private:
    THeadlessGame& game_;
};

void THeadlessGame::Connect()
{
    view_ = std::make_unique<THeadlessView>(*this);
    SetGameView(view_.get());
}

void THeadlessGame::Disconnect()
{
    InstallScreensView();
    view_.reset();
}

namespace {

std::string SummaryLine(const TGUIpMonthlySummary& summary)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(summary.FScrDate != 0 ? summary.FScrDate : GameState.gameDate, year, month, day);
    const tMonthlyFigures& f = summary.Figures();
    std::string advice;
    for (const tMonthlyAdvice a : summary.Advice())
        advice += (advice.empty() ? "" : ",") + std::string(AdviceName(a));
    return fmt::format("summary month={:04}-{:02} income={} expense={} total={} stars={} advice={}", year, month,
                       f.income, f.expense, f.Total(), f.stars, advice);
}

} // namespace

void THeadlessGame::AfterTick()
{
    // A broke player must take the loan the bank shows; the game then plays on.
    if (acceptLoans_ && OpenBank() && !GameState.loanTaken && GameState.money <= 0 &&
        TakeLoan(GameState.loanAmount, GameState.loanYears) == tLoanDeal::done) {
        CloseGameWindow(mwBank);
        GameState.clockRunning = true;
    }
    // The summary is read as a line and closed as by OK; the clock goes on unless a bank waits.
    if (TGUIpMonthlySummary* summary = OpenMonthlySummary(); summary && closeSummaries_) {
        lines_.push_back(SummaryLine(*summary));
        const TGUI::TEventScope scope(*GUIRoot);
        summary->Close();
        if (!OpenBank())
            GameState.clockRunning = true;
    }
    if (MissionData && MissionData->isTutorialGUIVisible) {
        FreeTextWindowOK();
        GameState.clockRunning = true;
    }
}

void THeadlessGame::Tick()
{
    if (heldSpeed_ != 0 && GameState.gameSpeed < heldSpeed_) {
        int year = 0, month = 0, day = 0;
        DecodeDate(GameState.gameDate, year, month, day);
        lines_.push_back(fmt::format("speed {} set back to {} at {:04}-{:02}-{:02} {:02}:{:02}",
                                     static_cast<int>(GameState.gameSpeed), static_cast<int>(heldSpeed_), year, month,
                                     day, HourOf(GameState.gameDate), MinuteOf(GameState.gameDate)));
        GameState.gameSpeed = heldSpeed_;
    }
    const auto started = std::chrono::steady_clock::now();
    ProcessGameTick();
    lastTickMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // The frame after a step frees the map objects marked dead before it draws; without frames
    // they would stay and move on for good.
    if (MissionData)
        for (const auto& engine : MissionData->SpriteEngineOfLevel)
            if (engine)
                engine->Dead();
    // The sound runs on as long as a tick of the real game lasts, so one-shot sounds end.
    platform::AudioAdvance(44100 / 31);
    ++ticks_;
    AfterTick();
}

bool THeadlessGame::RunDay()
{
    if (!MissionData || gameEndShown_)
        return false;
    // The daily work drops yesterday's weather: the head of the list moves on.
    const TDateTime day = DateOf(GameState.gameDate);
    const TDateTime next = day + 1;
    while (!gameEndShown_) {
        Tick();
        if (DateOf(GameState.gameDate) >= next && !NewDayUpdatePending)
            break;
    }
    return !gameEndShown_;
}

namespace {

// The main menu's button: a page's button or radio by its ID, or, with a hint, the Next button.
TGUIeButton* MenuButton(std::int32_t id, const std::string& hint = {})
{
    if (!GUIMainMenu)
        return nullptr;
    for (std::int32_t i = 0; i < GUIMainMenu->container->Count(); ++i) {
        auto* button = dynamic_cast<TGUIeButton*>(GUIMainMenu->container->GetItem(i));
        if (button && (hint.empty() ? button->ID == id && button->HintText.empty() : button->HintText == hint))
            return button;
    }
    return nullptr;
}

// A left click on the middle of the element through the GUI root.
void ClickOn(const TGUIObject& element)
{
    const auto x = static_cast<std::int32_t>(element.X()) + element.Width() / 2;
    const auto y = static_cast<std::int32_t>(element.Y()) + element.Height() / 2;
    GUIRoot->MouseButtonLeftPressed = true;
    GUIRoot->MouseDown(x, y, platform::mbLeft, 0);
    GUIRoot->MouseUp(x, y, platform::mbLeft, 0);
}

} // namespace

bool THeadlessGame::CloseGameEnd()
{
    TGUIpGameEnd* end = OpenGameEnd();
    if (!end || !GUIRoot)
        return false;
    {
        const TGUI::TEventScope scope(*GUIRoot);
        end->Close();
    }
    gameEndShown_ = false;
    return true;
}

bool THeadlessGame::StartCampaignFromMenu(std::uint8_t difficulty, std::string& error)
{
    if (!GUIMainMenu || !GUIRoot) {
        error = "the main menu is not open";
        return false;
    }
    const std::string next = TranslatedName("[MENU button next]");
    // Main page: New Game; then the campaign radio and Next, Next past the country and the
    // colour, the difficulty's radio and Play (the last page's Next).
    const struct {
        std::int32_t id;
        bool isNext;
    } presses[] = {{1, false}, {10, false}, {0, true}, {0, true}, {0, true}, {difficulty, false}, {0, true}};
    for (const auto& press : presses) {
        TGUIeButton* button = MenuButton(press.id, press.isNext ? next : std::string());
        if (!button) {
            error =
                press.isNext ? "the menu page has no Next button" : fmt::format("the menu has no button {}", press.id);
            return false;
        }
        ClickOn(*button);
        if (!GUIMainMenu)
            break;
    }
    if (GUIMainMenu || !GameExists) {
        error = "the menu started no game";
        return false;
    }
    GameState.gameSpeed = kSpeedFastest;
    GameState.clockRunning = true;
    return true;
}

std::vector<std::string> THeadlessGame::TakeLines()
{
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
}

bool THeadlessGame::SaveView(const std::string& fileName, std::int32_t cellX, std::int32_t cellY, double zoom)
{
    auto* device = dynamic_cast<platform::TGLDevice*>(GameDevice.get());
    if (!device || !MissionData)
        return false;
    SetZoom(zoom);
    if (TGround* cell = GroundAt(cellX, cellY))
        cell->SetScreenCenteredThisObject();
    MissionData->forceRefresh = true;
    if (GUIRoot) {
        for (std::int32_t i = 0; i < GUIRoot->Count(); ++i)
            CatchBlinkingLit(*GUIRoot->GetItem(i));
        // Each frame sorts the root by depth one pass further: a player looks after enough
        // frames for the panels made since the HUD to lie under it.
        for (std::int32_t i = 0; i < GUIRoot->Count(); ++i)
            GUIRoot->Short();
    }
    RunFrame();
    std::vector<uint32_t> pixels;
    platform::TPoint2i size;
    return device->ReadPixels(nullptr, pixels, size) && platform::SavePngScreenshot(fileName, pixels, size);
}

} // namespace quorvane

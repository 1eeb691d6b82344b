#pragma once

#include "core/UGameVariables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class tGameViewEvents;

namespace platform {
class THeadlessHostWindow;
class TEglSurface;
} // namespace platform

// How a game without a display is set up: as the new-game pages would leave it.
struct tHeadlessGameSetup {
    // Random's seed from the start-up on, as the program's --seed gives it.
    std::uint64_t seed = 1;
    std::string country = "AUSTRALIA";
    std::uint8_t difficulty = 1;
    bool freePlay = false;
    bool tutorial = false;
    // Draws through OpenGL on an offscreen EGL surface, so that frames can be read back;
    // otherwise the null device takes the draw calls.
    bool pictures = false;
    // The window's client size; 0 x 0 for the smallest one the game allows.
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    // The folder holding DATA; empty for the program's own folder.
    std::string programFolder;
    // Opens on the main menu as the program does, with no game and the main loop running on the
    // host's passes; the rest of the set-up is the menu's to choose.
    bool mainMenu = false;
    // A broke player takes the loan the bank shows when it opens; off, the bank stays open for
    // the caller's own input.
    bool acceptLoans = true;
    // A monthly summary is closed after its tick as by OK; off, it stays open for the caller.
    bool closeSummaries = true;
};

// The real start-up on the headless host (manual clocks for the window and the audio), then a
// new game, played by ticks at speed 20 without frames. The user folder is a temporary one of
// its own, removed again when the game goes. What the game tells the player (log lines, text
// windows, tutorial events, windows opened, each monthly summary's figures, the end's shares)
// is kept as lines; text windows and the monthly summary are closed as by OK and the clock is
// started again, and a broke player takes the bank's loan, as a player would.
class THeadlessGame {
public:
    THeadlessGame();
    ~THeadlessGame();
    THeadlessGame(const THeadlessGame&) = delete;
    THeadlessGame& operator=(const THeadlessGame&) = delete;

    // False with the reason when start-up stopped or the country is unknown; the country may
    // be named in any case.
    bool Start(const tHeadlessGameSetup& setup, std::string& error);
    // One game tick as the main loop runs it.
    void Tick();
    // Keeps the game at this speed (0 for none): a tick that finds it lower, as an alert leaves
    // it for the player, sets it back first and keeps a line saying so.
    void HoldSpeed(std::uint8_t speed) { heldSpeed_ = speed; }
    // Ticks until the daily work of the next date has run; false when the game has ended.
    bool RunDay();
    bool GameEndShown() const { return gameEndShown_; }
    // The open game end closed by its close button, as the player closes it: the main menu
    // opens and the days can be run again once a new game is started. False when no game end
    // was open.
    bool CloseGameEnd();
    // A new campaign from the open main menu, pressed through its pages as the player presses
    // them: New Game, campaign, the country and colour shown, the difficulty, Play. False with
    // the reason when the menu is not open, a button is missing or no game started.
    bool StartCampaignFromMenu(std::uint8_t difficulty, std::string& error);
    std::int64_t Ticks() const { return ticks_; }
    // How long the game's own work of the last tick took, without the sound and the closing of
    // text windows that this host does after it.
    double LastTickMilliseconds() const { return lastTickMs_; }

    // The host window the game runs in, for scripted input (run its passes to deliver it).
    platform::THeadlessHostWindow& Host() { return *host_; }

    // The lines kept since the last call.
    std::vector<std::string> TakeLines();

    // Draws a frame with the view centred on the cell at the zoom and writes it as a PNG of the
    // window's size, blinking elements caught lit; false without pictures or when it cannot be
    // written.
    bool SaveView(const std::string& fileName, std::int32_t cellX, std::int32_t cellY, double zoom);

private:
    class THeadlessView;

    void Connect();
    void Disconnect();
    void AfterTick();

    std::unique_ptr<platform::THeadlessHostWindow> host_;
    std::string userFolder_;
    std::string savedXdg_;
    bool hadXdg_ = false;
    bool started_ = false;
    bool gameEndShown_ = false;
    bool acceptLoans_ = true;
    bool closeSummaries_ = true;
    std::uint8_t heldSpeed_ = 0;
    std::int64_t ticks_ = 0;
    double lastTickMs_ = 0;
    std::vector<std::string> lines_;
    std::unique_ptr<tGameViewEvents> view_;
};

} // namespace quorvane

#pragma once

// The main menu: a screen-wide window above everything else, one panel in the middle of the
// screen with the page's elements, rebuilt on every page change. It opens at start-up and
// whenever the player leaves the game view; while it is open the clock stands still.

#include "gui/UGUIeWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

class TGfxImage;
class TGUIeButton;
class TGUIeFragmentedLabel;
class TGUIeImage;
class TGUIeLabel;
class TGUIeSpinEdit;

class TGUIpMainMenu : public TGUIeWindow {
public:
    enum TPageType : std::uint8_t {
        pageMainMenu,
        pageNewGame,
        pageNewGameCountry,
        pageNewGameColor,
        pageNewGameDifficulty,
        pageLoad,
        pageSave,
        pageSettings,
        pageCredits
    };

    // Screen-wide at depth 50000 on the main page; the clock stops at speed 1 and the game area
    // becomes the main menu.
    TGUIpMainMenu();

    // Clears the window and builds the frame and the elements of actualPage anew, centred on
    // the screen as it is now.
    void ResetData();

    // The seven buttons of the main page and the Next buttons 10 to 13 of the new-game pages;
    // nothing for a disabled button or while a menu message box is open.
    void MenuButtonClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // What the enabled button of the ID does (the main page's 0 to 6, the Next of a new-game page
    // 10 to 13); nothing while a menu message box is open. Continue may free the menu.
    void ChooseEntry(int32_t id);
    void BackButtonClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // Yes of the quit question: the running game is written to "autosave.dat", then the program
    // ends. When that save fails the old autosave stays and a second question asks whether to
    // quit all the same.
    void QuitYesClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    void MessageBoxCloseClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // The menu's message box with the translated text, unless one is open; a question asks
    // whether to quit.
    void ShowMessageBox(const std::string& textKey, int32_t iconPattern, bool question);

    // The new-game pages.
    void FreePlayButtonClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // The new-game page's kind of the radio button's ID (10 the campaign, 11 free play, 14 the
    // tutorial), shown at once.
    void ChooseNewGameKind(int32_t id);
    void CountryChangeEvent(TGUIObject* Sender);
    void ColorChangeEvent(TGUIObject* Sender);
    void DifficultyButtonClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    // Puts the choice into the game state and starts the game; on success the menu closes.
    // A start that fails leaves the menu open with an error box.
    void PlayGameButtonClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    void Back2ButtonClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    void Back3ButtonClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    void Back4ButtonClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);

    // The load and save pages: Sender's ID is the slot (1 the autosave). A load that fails keeps
    // the game in memory, its log and its view, and shows an error box; a save that fails keeps
    // the slot's old file and shows one.
    void LoadGameButtonClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    void SaveGameButtonClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);

    // The settings page: the switches and volumes change the settings in memory at once; the
    // file is written by the page's Apply.
    void SetWindowedChangeEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    void SetConfirmChangeEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
    void MusicVolumeChangeEvent(TGUIObject* Sender);
    void SoundVolumeChangeEvent(TGUIObject* Sender);

    // Closes the menu (freed after the running event when called from one of its handlers)
    // and returns to the game view with the clock running.
    static void RemoveMainMenu();
    // Esc on the open menu: back to the game when one is in play and no message box of the
    // menu is open. False when it stays.
    static bool LeaveByEscape();
    // True when one of the eight slot files is in the user data folder.
    static bool IsThereAnySavedGame();
    // Shows the "please wait" hint and draws one frame with it.
    static void ShowPleaseWait();

    TGUIeImage* menuImage = nullptr;
    TGUIeImage* headerImage = nullptr;
    TPageType actualPage = pageMainMenu;
    bool resolutionChanged = false;
    TGUIeSpinEdit* langSpinEdit = nullptr;

private:
    // The panel's top-left corner and size on the page being built.
    struct tPanel {
        float x = 0, y = 0;
        int32_t w = 0, h = 0;
    };

    void BuildMainPage(const tPanel& panel);
    void BuildCreditsPage(const tPanel& panel);
    void BuildNewGamePage(const tPanel& panel);
    void BuildCountryPage(const tPanel& panel);
    void BuildColorPage(const tPanel& panel);
    void BuildDifficultyPage(const tPanel& panel);
    void BuildSlotPage(const tPanel& panel, bool save);
    void BuildSettingsPage(const tPanel& panel);
    // Apply of the settings page: the language, the file, and the question a changed screen
    // mode asks.
    void ApplySettings();

    using THandler = void (TGUIpMainMenu::*)(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState);
    TGUIeButton* AddButton(float x, float y, TGfxImage* image, int32_t pattern, THandler handler,
                           const std::string& hintKey = "");
    // A caption 7 pixels below the button's top, centred on it.
    TGUIeLabel* AddCaption(const TGUIeButton& button, const std::string& key, std::uint8_t skin);
    TGUIeLabel* AddLabel(float x, float y, const std::string& key, std::int32_t skin);
    TGUIeFragmentedLabel* AddDescription(float x, float y, const std::string& text);
    // A radio button with its label; the label takes the selected skin when it is selected.
    void AddRadio(float x, float y, int32_t id, bool selected, const std::string& key, THandler handler);
    // Next and Back at the bottom of the panel; Next is disabled when enabled is false.
    void AddNextBack(const tPanel& panel, int32_t nextID, THandler next, THandler back, bool enabled = true);
    // A list spin edit of the country and colour pages, showing the entry given.
    TGUIeSpinEdit* AddList(const tPanel& panel, std::vector<std::string> entries, int32_t shown);
    void SetPage(TPageType page);
    void QuitAfterAutosaveFailed(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift);
};

// The new game's choice, kept between visits of the menu.
extern std::int32_t SelectedCountryIndex;
extern std::uint8_t SelectedColour;
extern std::uint8_t SelectedDifficulty;
// The country and colour pages' description and picture while those pages are shown, else nil.
extern TGUIeFragmentedLabel* CountryDescriptionLabel;
extern TGUIeImage* CountryImage;
extern TGUIeFragmentedLabel* ColourDescriptionLabel;
extern TGUIeImage* ColourImage;
// The skins of the menu's plain labels and message boxes and of a selected radio's label.
extern std::int32_t MenuLabelSkin;
extern std::int32_t MenuSelectedLabelSkin;

inline constexpr std::int32_t kMainMenuZ = 50000;
// The four farm colours the colour page offers.
inline constexpr std::int32_t kFarmColourCount = 4;

// The menu's picture of that name from the root's images, nil without one. Whatever the menu
// draws with comes from here: when it closes, those pictures free their textures, to be made
// again on their next use.
TGfxImage* MenuImage(const std::string& name);

// A game that has ended counts as none for Continue and Save: its clock must not run again.
bool GameInPlay();

// A load, a save or the start of a game inside one click handler. While it lives the main loop
// stands and the "please wait" hint shows; when it goes, by any way out, the hint goes and the
// one-second wait timer starts the main loop again.
class TLongOperation {
public:
    // A load shows its own progress window in place of the hint.
    explicit TLongOperation(bool pleaseWait = true);
    ~TLongOperation();
    TLongOperation(const TLongOperation&) = delete;
    TLongOperation& operator=(const TLongOperation&) = delete;
};

} // namespace quorvane

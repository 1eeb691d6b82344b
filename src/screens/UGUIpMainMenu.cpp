/*
 * Runs the main menu as one screen-wide window whose container is emptied and refilled for each
 * page. Clicks on its entries reach ChooseEntry, which sets actualPage and lets ResetData build
 * the backdrop, the panel and the page's own widgets. The message box hangs on GUIRoot instead, so
 * it survives a rebuild, and ChooseEntry ignores entries while it is open. RemoveMainMenu leads
 * back to the game: it drops the window and its textures and starts music and clock again.
 * TLongOperation holds the host's main loop for as long as it lives.
 */
#include "screens/UGUIpMainMenu.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/USoundMusic.h"
#include "core/UTranslate.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/MathUtils.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeHint.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "screens/GameWindows.h"
#include "screens/MainMenuHost.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/WindowText.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quorvane {

// The choices live outside the window, so rebuilding a page keeps them. ChooseEntry sets country
// and colour back to 0 on the way to their pages, and the difficulty to 1 on the way to the new
// game page.
std::int32_t SelectedCountryIndex = 0;
std::uint8_t SelectedColour = 0;
std::uint8_t SelectedDifficulty = 1;
// These four are set to null by ResetData and RemoveMainMenu, together with the removal of the
// page's widgets, so check them before use.
TGUIeFragmentedLabel* CountryDescriptionLabel = nullptr;
TGUIeImage* CountryImage = nullptr;
TGUIeFragmentedLabel* ColourDescriptionLabel = nullptr;
TGUIeImage* ColourImage = nullptr;
std::int32_t MenuLabelSkin = 8;
// The filled radio marks the choice; its label reads as strongly as the others.
std::int32_t MenuSelectedLabelSkin = 8;

namespace {

constexpr std::uint8_t kMenuSkin = 10;
// The captions stand on the light menu buttons: dark text, a softer one on a disabled button.
constexpr std::uint8_t kCaptionSkin = 8;
constexpr std::uint8_t kDisabledCaptionSkin = 11;
constexpr std::uint8_t kBuildLabelSkin = 2;
// A dark plate under the build label, so that it reads on any part of the map.
constexpr std::uint8_t kBuildPlateSkin = 20;
constexpr int32_t kBuildPlateMargin = 4;
constexpr std::uint8_t kCaptionFontSize = 2;
constexpr std::uint8_t kPleaseWaitSkin = 8;
constexpr std::int32_t kPleaseWaitGap = 8;
constexpr int32_t kCaptionTop = 7;
constexpr int32_t kSaveSlotCount = 8;
constexpr const char* kBuildText = "build 398";

// The id is what ChooseEntry switches on; top is the distance in pixels from the panel's upper
// edge.
struct tMainButton {
    int32_t id;
    int32_t top;
    const char* captionKey;
};

// The ids must agree with the cases in ChooseEntry and with those in BuildMainPage that enable the
// buttons. The order of the rows does not matter for the layout, since each carries its own top.
constexpr std::array<tMainButton, 7> kMainButtons{{
    {0, 154, "[MENU Continue Game]"},
    {1, 195, "[MENU New Game]"},
    {2, 259, "[MENU Load Game]"},
    {3, 300, "[MENU Save Game]"},
    {4, 359, "[MENU Settings]"},
    {5, 400, "[MENU Credits]"},
    {6, 459, "[MENU Quit]"},
}};

// The pictures the menu has drawn with since it last closed, by name: the list of images may
// be made anew meanwhile.
std::vector<std::string> ShownMenuImages;

platform::TPoint2i PatternSizeOf(const TGfxImage* image)
{
    // A missing picture counts as an empty size, so the layout goes on without it.
    return image ? image->PatternSize() : platform::TPoint2i{};
}

int32_t ScreenWidth()
{
    return GUIRoot ? GUIRoot->ScreenWidth : 0;
}
int32_t ScreenHeight()
{
    return GUIRoot ? GUIRoot->ScreenHeight : 0;
}

// The place that centres a size on the screen's size, halves to the even pixel.
float Centred(int32_t screen, int32_t size)
{
    // A width of 335 on a screen of 1024 gives 512 - 167.5 = 344.5, which becomes 344. A size
    // larger than the screen gives a negative place and hangs over both edges alike.
    return static_cast<float>(Round(screen / 2.0 - size / 2.0));
}

std::string LanguageFolder()
{
    // ResetData appends this to the name of the header picture, so each language folder needs a
    // picture of its own.
    return Translate ? Translate->GetLangDir(Translate->selectedLanguage) : std::string();
}

} // namespace

TGfxImage* MenuImage(const std::string& name)
{
    // Fetch the menu's pictures through here rather than by GuiImage: RemoveMainMenu releases the
    // textures of the names noted in this list and of no others. A name is noted once, and a
    // picture that was not found is not noted.
    TGfxImage* image = GuiImage(name);
    if (image && std::find(ShownMenuImages.begin(), ShownMenuImages.end(), name) == ShownMenuImages.end())
        ShownMenuImages.push_back(name);
    return image;
}

bool GameInPlay()
{
    // A bankrupt game, or one whose end window is still open, does not count, so it can be neither
    // continued nor saved from the menu.
    return GameExists && !GameState.gameEnded && !GUIGameEnd;
}

TGUIpMainMenu::TGUIpMainMenu() : TGUIeWindow({.width = ScreenWidth(), .height = ScreenHeight(), .skin = kMenuSkin})
{
    FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    MenuLabelSkin = 8;
    MenuSelectedLabelSkin = 8;
    SetZ(kMainMenuZ);
    actualPage = pageMainMenu;
    resolutionChanged = false;
    if (MissionData)
        MissionData->SetGameMainArea(gmaMainMenu);
    // The game stands still while the menu is up, and RemoveMainMenu starts the clock again. The
    // former speed is not kept: play resumes at normal speed.
    GameState.clockRunning = false;
    GameState.gameSpeed = kSpeedNormal;
    // Last, because it builds the page that actualPage names.
    ResetData();
}

// Builds the current page from nothing. Pointers to the page's former widgets, the clicked button
// among them, must not be used after the call, so handlers make it their last step.
void TGUIpMainMenu::ResetData()
{
    container->Clear();
    CountryDescriptionLabel = nullptr;
    CountryImage = nullptr;
    ColourDescriptionLabel = nullptr;
    ColourImage = nullptr;
    langSpinEdit = nullptr;
    headerImage = nullptr;
    const int32_t sw = ScreenWidth();
    const int32_t sh = ScreenHeight();
    // The size is read anew at each rebuild, so the window follows a changed resolution.
    SetWidth(sw);
    SetHeight(sh);

    auto* background =
        container->AddNew<TGUIeImage>({.image = MenuImage("mainbg-bg"), .hint = " ", .fixWidth = sw, .fixHeight = sh});
    background->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    background->FMouseUpEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);

    TGfxImage* scene = MenuImage("mainbg");
    const platform::TPoint2i sceneSize = PatternSizeOf(scene);
    container->AddNew<TGUIeImage>({.x = Centred(sw, sceneSize.x), .y = Centred(sh, sceneSize.y), .image = scene});

    const char* panelName = "gui_window_335x543";
    if (actualPage == pageNewGame || actualPage == pageNewGameDifficulty)
        panelName = "gui_window_new_game_335x543";
    else if (actualPage == pageNewGameCountry || actualPage == pageNewGameColor)
        panelName = "gui_window_new_game_country_335x543";
    TGfxImage* panelImage = MenuImage(panelName);
    const platform::TPoint2i panelSize = PatternSizeOf(panelImage);
    // The panel takes its size from the picture, and the page builders place their widgets
    // relative to it; another picture size moves them all.
    tPanel panel{Centred(sw, panelSize.x), Centred(sh, panelSize.y), panelSize.x, panelSize.y};
    menuImage = container->AddNew<TGUIeImage>({.x = panel.x, .y = panel.y, .image = panelImage});

    // The credits page has no header, so headerImage stays null there.
    if (actualPage != pageCredits)
        headerImage =
            container->AddNew<TGUIeImage>({.x = panel.x + 15,
                                           .y = panel.y + 14,
                                           .image = MenuImage("menu_header_image_305x128_" + LanguageFolder())});
    container->AddNew<TGUIeImage>({.x = panel.x, .y = panel.y, .image = MenuImage("main_logo")});

    switch (actualPage) {
    case pageMainMenu: BuildMainPage(panel); break;
    case pageNewGame: BuildNewGamePage(panel); break;
    case pageNewGameCountry: BuildCountryPage(panel); break;
    case pageNewGameColor: BuildColorPage(panel); break;
    case pageNewGameDifficulty: BuildDifficultyPage(panel); break;
    case pageLoad: BuildSlotPage(panel, false); break;
    case pageSave: BuildSlotPage(panel, true); break;
    case pageSettings: BuildSettingsPage(panel); break;
    case pageCredits: BuildCreditsPage(panel); break;
    }
}

TGUIeButton* TGUIpMainMenu::AddButton(float x, float y, TGfxImage* image, int32_t pattern, THandler handler,
                                      const std::string& hintKey)
{
    auto* button = container->AddNew<TGUIeButton>({.x = x,
                                                   .y = y,
                                                   .image = image,
                                                   .patternNormal = pattern,
                                                   .hint = hintKey.empty() ? std::string() : Tr(hintKey)});
    // The press only gives the sound; the handler runs on release.
    button->ClickSound = 1;
    button->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
    // The handler is bound to this menu, so the button must not outlive it.
    button->FMouseUpEvent = MemberClick(*this, handler);
    return button;
}

TGUIeLabel* TGUIpMainMenu::AddCaption(const TGUIeButton& button, const std::string& key, std::uint8_t skin)
{
    auto* caption = container->AddNew<TGUIeLabel>({.y = button.Y() + kCaptionTop,
                                                   .skin = skin,
                                                   .text = Tr(key),
                                                   .fontNum = FFontNum,
                                                   .fontSize = kCaptionFontSize});
    // The caption's width is known only once it exists with its text, so it is centred afterwards.
    // On a button at 390 that is 242 wide, a caption of 80 goes to 390 + 121 - 40 = 471.
    caption->SetX(static_cast<float>(Round(button.X() + button.Width() / 2.0 - caption->Width() / 2.0)));
    return caption;
}

TGUIeLabel* TGUIpMainMenu::AddLabel(float x, float y, const std::string& key, std::int32_t skin)
{
    return container->AddNew<TGUIeLabel>(
        {.x = x, .y = y, .skin = static_cast<std::uint8_t>(skin), .text = Tr(key), .fontSize = kCaptionFontSize});
}

void TGUIpMainMenu::BuildMainPage(const tPanel& panel)
{
    TGfxImage* image = MenuImage("main_btn_242x37");
    const int32_t buttonWidth = PatternSizeOf(image).x;
    const float x = static_cast<float>(Round(panel.x + panel.w / 2.0 - buttonWidth / 2.0));
    const bool inPlay = GameInPlay();
    for (const tMainButton& entry : kMainButtons) {
        bool enabled = true;
        switch (entry.id) {
        // ChooseEntry tests the same two things in the same order: a game in play wins over the
        // autosave.
        case 0: enabled = inPlay || AutosaveExists; break;
        case 2: enabled = IsThereAnySavedGame(); break;
        case 3: enabled = inPlay && !GameState.tutorial; break;
        default: break;
        }
        TGUIeButton* button =
            AddButton(x, panel.y + static_cast<float>(entry.top), image, 0, &TGUIpMainMenu::MenuButtonClickEvent);
        // MenuButtonClickEvent reads the entry from the sender's ID; without it the click would
        // not lead to this entry.
        button->ID = entry.id;
        button->SetButtonEnabled(enabled);
        // The save caption keeps its colour in a tutorial game: there is a game, it only may
        // not be saved.
        const bool greyed = entry.id == 3 ? !inPlay : !enabled;
        AddCaption(*button, entry.captionKey, greyed ? kDisabledCaptionSkin : kCaptionSkin);
    }
    // The plate is added before the label but gets its place and size only after it, as both
    // depend on the label's measured text.
    auto* plate = container->AddNew<TGUIeWindow>({.skin = kBuildPlateSkin, .frameless = true});
    auto* build =
        container->AddNew<TGUIeLabel>({.skin = kBuildLabelSkin, .text = kBuildText, .fontSize = kCaptionFontSize});
    build->SetX(static_cast<float>(ScreenWidth() - build->Width() - 6));
    build->SetY(static_cast<float>(ScreenHeight() - build->Height() - 3));
    // On a 1280 by 720 screen a label of 60 by 12 stands at 1214, 705; its plate then starts at
    // 1210, 703 and measures 68 by 16.
    plate->SetX(build->X() - kBuildPlateMargin);
    plate->SetY(build->Y() - kBuildPlateMargin / 2);
    plate->SetWidth(build->Width() + 2 * kBuildPlateMargin);
    plate->SetHeight(build->Height() + kBuildPlateMargin);
}

void TGUIpMainMenu::BuildCreditsPage(const tPanel& panel)
{
    container->AddNew<TGUIeImage>({.x = panel.x, .y = panel.y, .image = MenuImage("credits")});
    // The 24 is half the width of the 48 pixel button, which centres it on the panel.
    AddButton(static_cast<float>(Round(panel.x + panel.w / 2.0 - 24)), panel.y + static_cast<float>(panel.h - 54),
              MenuImage("gui_buttons_48x32"), 0, &TGUIpMainMenu::BackButtonClickEvent, "[MENU button back]");
}

void TGUIpMainMenu::SetPage(TPageType page)
{
    // Only notes the page; the screen changes with the next ResetData.
    actualPage = page;
}

void TGUIpMainMenu::MenuButtonClickEvent(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    // ChooseEntry does not look at the button's state, so a click on a disabled one has to stop
    // here.
    if (Sender && !Sender->ObjectEnabled())
        return;
    // No entry has the id -1, so without a sender the current page is merely rebuilt.
    ChooseEntry(Sender ? Sender->ID : -1);
}

void TGUIpMainMenu::ChooseEntry(int32_t id)
{
    // The box does not belong to the page, so the entries under it must be blocked here until it
    // is answered.
    if (GUIMenuMessageBox)
        return;
    switch (id) {
    case 0:
        if (GameInPlay()) {
            if (MissionData)
                MissionData->forceRefresh = true;
            RemoveMainMenu();
        } else if (AutosaveExists) {
            // The autosave loads as its slot on the load page does; the page stays the main one.
            ID = 1;
            // Nothing of the menu is touched after this call, not even for the rebuild below.
            LoadGameButtonClickEvent(this, 0, 0, platform::mbLeft, 0);
            return;
        }
        break;
    case 1:
        SetPage(pageNewGame);
        SelectedDifficulty = 1;
        // Until the tutorial has been done, the new game page opens with it already chosen.
        if (!GameSettings.tutorialDone) {
            MenuTutorialChoice = true;
            MenuFreePlayChoice = false;
        } else {
            MenuTutorialChoice = false;
        }
        break;
    case 2: SetPage(pageLoad); break;
    case 3: SetPage(pageSave); break;
    case 4:
        SetPage(pageSettings);
        resolutionChanged = false;
        break;
    case 5: SetPage(pageCredits); break;
    // The unsaved text appears only when a game is in play and GameSaved is not set. The page is
    // rebuilt right after, under the open box.
    case 6: ShowMessageBox(GameSaved || !GameInPlay() ? "[GUI quit text]" : "[GUI quit unsaved text]", 0, true); break;
    // Ids from 10 on belong to the new game pages rather than to the main buttons; 10 and 11 both
    // lead to the country page.
    case 10:
    case 11:
        SetPage(pageNewGameCountry);
        SelectedCountryIndex = 0;
        break;
    case 12:
        SetPage(pageNewGameColor);
        SelectedColour = 0;
        break;
    case 13: SetPage(pageNewGameDifficulty); break;
    default: break;
    }
    // Continue frees the menu from inside this handler.
    if (GUIMainMenu == this)
        ResetData();
}

void TGUIpMainMenu::BackButtonClickEvent(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState)
{
    // Must run while the settings page still has its widgets: ResetData clears the container and
    // sets langSpinEdit to null. The rebuild then uses the language and screen size in force by
    // that time.
    if (actualPage == pageSettings)
        ApplySettings();
    SetPage(pageMainMenu);
    ResetData();
}

void TGUIpMainMenu::ShowMessageBox(const std::string& textKey, int32_t iconPattern, bool question)
{
    // One box at a time: a second request is dropped, not queued, so whoever wants to replace a
    // box must close the old one first.
    if (!GUIRoot || GUIMenuMessageBox)
        return;
    auto* box =
        GUIRoot->AddNew<TGUIeMessageBox>({.skin = static_cast<std::uint8_t>(MenuLabelSkin),
                                          .iconPattern = iconPattern,
                                          .iconImage = MenuImage("gui_64x64"),
                                          .buttonImage = MenuImage("gui_buttons_48x32"),
                                          .patternButtonDown = question ? 4 : -1,
                                          .header = Tr(question ? "[GUI header confirmation]" : "[GUI header error]"),
                                          .text = Tr(textKey)});
    GUIMenuMessageBox = box;
    const auto bind = [this](THandler handler) { return MemberClick(*this, handler); };
    // In a question Yes means quit. A caller that wants something else from it has to set
    // YesButtonClick after the call, as the failed autosave does. An error box has one button, and
    // it only closes.
    if (question) {
        box->YesButtonClick = bind(&TGUIpMainMenu::QuitYesClickEvent);
        box->NoButtonClick = bind(&TGUIpMainMenu::MessageBoxCloseClickEvent);
    } else {
        box->YesButtonClick = bind(&TGUIpMainMenu::MessageBoxCloseClickEvent);
    }
    box->SetAppearSound(1);
}

void TGUIpMainMenu::QuitYesClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button, TShiftState Shift)
{
    if (GUIMouseEvents)
        GUIMouseEvents->ButtonClick(Sender, X, Y, Button, Shift);
    if (GameInPlay()) {
        try {
            // A game in play is saved before quitting; only an exception counts as a failed save,
            // and then the program stays open and asks.
            SaveGameToFile(UserDataFolder + "autosave.dat");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Quorvane: the autosave failed: %s\n", e.what());
            // The quit question is still open here, and ShowMessageBox would do nothing until it
            // is gone.
            MessageBoxCloseClickEvent(Sender, X, Y, Button, Shift);
            ShowMessageBox("[MENU ERROR autosave failed]", 0, true);
            // The default Yes would try the same save again and could bring the player back here
            // each time; this one quits without saving.
            GUIMenuMessageBox->YesButtonClick = MemberClick(*this, &TGUIpMainMenu::QuitAfterAutosaveFailed);
            return;
        }
    }
    MainMenuHost().Quit();
}

void TGUIpMainMenu::QuitAfterAutosaveFailed(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button,
                                            TShiftState Shift)
{
    if (GUIMouseEvents)
        GUIMouseEvents->ButtonClick(Sender, X, Y, Button, Shift);
    MainMenuHost().Quit();
}

void TGUIpMainMenu::MessageBoxCloseClickEvent(TGUIObject* Sender, int32_t X, int32_t Y, TMouseButton Button,
                                              TShiftState Shift)
{
    // Comes first because Sender may be a button of the box removed below.
    if (GUIMouseEvents)
        GUIMouseEvents->ButtonClick(Sender, X, Y, Button, Shift);
    if (GUIMenuMessageBox) {
        TGUIeMessageBox* box = GUIMenuMessageBox;
        // Cleared before the removal, so that the global never names a box that is already gone.
        GUIMenuMessageBox = nullptr;
        if (GUIRoot)
            GUIRoot->Remove(box);
    }
}

// Takes the menu down and sets the game going again. It uses no member of the window, so a handler
// of the menu may call it, but that handler must not touch the menu afterwards. With no menu open
// the rest still runs: music, sound effects and clock start.
void TGUIpMainMenu::RemoveMainMenu()
{
    if (TGUIObject* menu = GUIMainMenu) {
        GUIMainMenu = nullptr;
        if (GUIRoot)
            GUIRoot->Remove(menu);
    }
    // The menu's backdrops are pictures of several megabytes that the game view never draws: a
    // game that came from the menu would hold their textures all along.
    for (const std::string& name : ShownMenuImages)
        if (TGfxImage* image = GuiImage(name))
            image->ReleaseTextures();
    // The next menu starts its own list; MenuImage fills it as the pages are built.
    ShownMenuImages.clear();
    CountryDescriptionLabel = nullptr;
    CountryImage = nullptr;
    ColourDescriptionLabel = nullptr;
    ColourImage = nullptr;
    StartGameMusic();
    ResumeSoundEffects();
    // The game can change from here on, so an earlier save no longer covers it and quitting warns
    // again.
    GameSaved = false;
    if (GUIHintTimer)
        GUIHintTimer->SetEnabled(true);
    GameState.clockRunning = true;
    if (MissionData)
        MissionData->SetGameMainArea(gmaMission);
}

bool TGUIpMainMenu::LeaveByEscape()
{
    // False tells the caller that the menu did not use the key. Without a game in play there is
    // nothing to return to, and an open box has to be answered first.
    if (!GUIMainMenu || GUIMenuMessageBox || !GameInPlay())
        return false;
    RemoveMainMenu();
    return true;
}

bool TGUIpMainMenu::IsThereAnySavedGame()
{
    // Slots count from 1 to 8, and the first file found settles it. Only the presence of a file is
    // tested, not whether it can be loaded.
    for (int32_t slot = 1; slot <= kSaveSlotCount; ++slot)
        if (FileExists(UserDataFolder + SaveSlotFileName(slot)))
            return true;
    return false;
}

void TGUIpMainMenu::ShowPleaseWait()
{
    // The hint is made once; a further call while it is up only pumps another frame.
    if (!GUIPleaseWait && GUIRoot) {
        GUIPleaseWait = GUIRoot->AddNew<TGUIpForceHint>(kPleaseWaitSkin, Tr("[MENU please wait]"));
        // Centred on the screen it would cover the page's middle; below the panel it covers no text.
        const auto* menu = dynamic_cast<const TGUIpMainMenu*>(GUIMainMenu);
        // With the panel at 112 and 543 high, the hint goes to 112 + 543 + 8 = 663. Without a menu
        // it keeps the place it was made with.
        if (menu && menu->menuImage)
            GUIPleaseWait->SetY(menu->menuImage->Y() + static_cast<float>(menu->menuImage->Height() + kPleaseWaitGap));
    }
    // The long work starts right after this, without a return to the main loop, so the hint needs
    // a frame now to be seen at all.
    MainMenuHost().PumpFrame();
}

TLongOperation::TLongOperation(bool pleaseWait)
{
    // Meant as a local object around the work: the destructor resumes the loop on every way out of
    // the scope, a thrown exception included.
    MainMenuHost().HoldMainLoop();
    if (pleaseWait)
        TGUIpMainMenu::ShowPleaseWait();
}

TLongOperation::~TLongOperation()
{
    // Takes down the hint that is up, whether or not this operation showed it, and resumes the
    // loop last.
    if (TGUIObject* hint = GUIPleaseWait) {
        GUIPleaseWait = nullptr;
        if (GUIRoot)
            GUIRoot->Remove(hint);
    }
    MainMenuHost().ResumeMainLoop();
}

} // namespace quorvane

/*
 * Drives the main menu by clicks sent through the GUI root and checks what it does to the game,
 * the timers and the files on disk. The fixture starts a game first; a test then sets the globals
 * it is about, such as GameExists, GameSaved or the tutorial flags, before OpenMenu, because the
 * pages are built from them. Helpers look elements up afresh on the open page, since a click can
 * change the page. The NewGamePages tests go from the game kind through country, colour and
 * difficulty to the start, and two of them swap in their own game view to watch or break that
 * start. The last test draws the pages through OpenGL and compares the frames.
 */
#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/UVehicles.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeHint.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "gui/UGUIeSpinEdit.h"
#include "platform/gfx/GLDevice.h"
#include "platform/gfx/GfxScreenshot.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/ScreensView.h"
#include "screens/UGUIpMission.h"
#include "simulation/GameClock.h"
#include "shell/GfxTimer.h"
#include "shell/HeadlessGame.h"
#include "shell/MainForm.h"
#include "shell/MainLoop.h"
#include "shell/UMain.h"
#include "simulation/GameView.h"
#include "simulation/UAI.h"
#include "simulation/UClimate.h"
#include "simulation/UMissionData.h"
#include "support/ProgramState.h"
#include "MainMenuFixture.h"

#include "support/PassOnView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

using fixtures::MainMenuGame;
using fixtures::MainMenuPictures;
using MainMenu = MainMenuGame;
using NewGamePages = MainMenuGame;

TEST_F(MainMenu, OpensOverTheStoppedGameCentredOnTheScreen)
{
    // A speed other than 1, so that the check for 1 below proves that opening the menu resets it.
    GameState.gameSpeed = 20;
    TGUIpMainMenu& menu = OpenMenu();
    EXPECT_EQ(MissionData->GameMainArea(), gmaMainMenu);
    ASSERT_NE(GUIMission, nullptr);
    EXPECT_FALSE(GUIMission->baseGUI->ObjectVisible());
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_EQ(GameState.gameSpeed, 1);
    EXPECT_EQ(menu.Z(), kMainMenuZ);
    ASSERT_NE(menu.menuImage, nullptr);
    // Centring rounds halves to the even pixel: 382.5 and 112.5.
    EXPECT_EQ(menu.menuImage->X(), 382.0f);
    EXPECT_EQ(menu.menuImage->Y(), 112.0f);

    // The panel is 335 x 543, so this size gives (1280 - 335) / 2 = 472.5 and (1024 - 543) / 2 =
    // 240.5, which round to the even 472 and 240.
    MainForm->SetClientSize({1280, 1024});
    MainFormResize();
    // A resize must keep the menu object. The assertion stops the test before the reference taken
    // above is used on a menu that has been replaced.
    ASSERT_EQ(&Menu(), &menu);
    EXPECT_EQ(menu.Width(), 1280);
    EXPECT_EQ(menu.menuImage->X(), 472.0f);
    EXPECT_EQ(menu.menuImage->Y(), 240.0f);
    EXPECT_NE(Button(0), nullptr) << "the main page is built again";
}

TEST_F(MainMenu, ButtonsAndCaptionsFollowTheGameInMemory)
{
    // The tutorial row is the one where Save's button and caption part ways: the button is
    // disabled, yet the caption keeps the normal skin 8 instead of the grey 11.
    struct tCase {
        const char* what;
        bool gameExists;
        bool tutorial;
        bool continueEnabled;
        bool saveCaptionGrey;
    } cases[] = {
        {"first start", false, false, false, true},
        {"campaign game", true, false, true, false},
        {"tutorial game", true, true, true, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameExists = c.gameExists;
        GameState.tutorial = c.tutorial;
        OpenMenu();
        EXPECT_EQ(Button(0)->ButtonEnabled(), c.continueEnabled);
        EXPECT_EQ(Label("[MENU Continue Game]")->skinNum, c.continueEnabled ? 8 : 11);
        EXPECT_EQ(Button(3)->ButtonEnabled(), c.gameExists && !c.tutorial);
        EXPECT_EQ(Label("[MENU Save Game]")->skinNum, c.saveCaptionGrey ? 11 : 8);
        // New game, settings, credits and quit do not depend on a game in memory, so they stay
        // enabled in the three cases.
        for (const int32_t id : {1, 4, 5, 6})
            EXPECT_TRUE(Button(id)->ButtonEnabled()) << id;
    }
}

TEST_F(MainMenu, AnEndedGameCannotBeContinued)
{
    // Two separate marks of an ended game. Either one alone has to block Continue, so the loop
    // clears both before it applies the next.
    const std::vector<std::pair<const char*, std::function<void()>>> ends{
        {"bankrupt", [] { GameState.gameEnded = true; }},
        // The end of time leaves gameEnded clear; the game-end window is open.
        {"end of time", [] { GUIGameEnd = GUIRoot->AddNew<TGUIeWindow>({.width = 10, .height = 10, .skin = 10}); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        // Without this reset the bankrupt case would leave gameEnded set, and the second case
        // would pass even if the menu ignored the game-end window.
        GameState.gameEnded = false;
        GUIGameEnd = nullptr;
        end();
        OpenMenu();
        EXPECT_FALSE(Button(0)->ButtonEnabled());
        EXPECT_EQ(Label("[MENU Save Game]")->skinNum, 11);
        // The click lands on the disabled button and must do nothing; Esc is the other way back
        // into the game and has to refuse as well.
        Click(Button(0));
        EXPECT_FALSE(TGUIpMainMenu::LeaveByEscape());
        EXPECT_NE(GUIMainMenu, nullptr);
        EXPECT_FALSE(GameState.clockRunning);
        if (GUIGameEnd)
            GUIRoot->Remove(GUIGameEnd);
        // Cleared after the removal so that no later check of GUIGameEnd sees a window that has
        // left the root.
        GUIGameEnd = nullptr;
    }
}

TEST_F(MainMenu, ContinueReturnsToTheGameRunningAtSpeedOne)
{
    // Speed, clock and saved flag start at the opposite of what is expected after Continue, so
    // that the checks cannot pass on values left alone.
    GameState.gameSpeed = 20;
    GameState.clockRunning = false;
    GameSaved = true;
    OpenMenu();
    Click(Button(0));
    EXPECT_EQ(GUIMainMenu, nullptr);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_EQ(GameState.gameSpeed, 1);
    // Once the game runs on it differs from its save, so a later Quit has to ask the unsaved
    // question again.
    EXPECT_FALSE(GameSaved);
    EXPECT_EQ(MissionData->GameMainArea(), gmaMission);
    ASSERT_NE(GUIMission, nullptr);
    EXPECT_TRUE(GUIMission->baseGUI->ObjectVisible());
    EXPECT_TRUE(MissionData->forceRefresh);
    EXPECT_TRUE(GUIHintTimer->Enabled());
    // The two channels are joined with a bitwise or, so one non-zero handle in either of them is
    // enough.
    EXPECT_NE(GameMusicChannel[0] | GameMusicChannel[1], 0u) << "the game's music plays";
    // A tick shows that the date really advances, not just that the clock's flag is set.
    game.Tick();
    EXPECT_GT(GameState.gameDate, EncodeDateTime(2014, 3, 1, 0, 0, 0, 10));
}

TEST_F(MainMenu, EscapeLeavesOnlyWithoutAMessageBox)
{
    OpenMenu();
    Click(Button(6));
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_FALSE(TGUIpMainMenu::LeaveByEscape());
    EXPECT_NE(GUIMainMenu, nullptr);
    // Button 1 is the No of the question and button 0 its Yes. After No the box is gone, and the
    // same Esc that was refused above leaves the menu.
    ClickMessageBoxButton(1);
    EXPECT_EQ(GUIMenuMessageBox, nullptr);
    EXPECT_TRUE(TGUIpMainMenu::LeaveByEscape());
    EXPECT_EQ(GUIMainMenu, nullptr);
}

TEST_F(MainMenu, QuitAsksByTheSavedStateAndBlocksThePage)
{
    // The unsaved text needs both a game and no save. With no game there is nothing to lose, so
    // the plain question appears although GameSaved is false.
    struct tCase {
        bool gameExists;
        bool saved;
        const char* text;
    } cases[] = {
        {false, false, "[GUI quit text]"}, {true, true, "[GUI quit text]"}, {true, false, "[GUI quit unsaved text]"}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.text);
        GameExists = c.gameExists;
        GameSaved = c.saved;
        OpenMenu();
        Click(Button(6));
        ASSERT_NE(GUIMenuMessageBox, nullptr);
        EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName(c.text));
        // Kept to compare by address: the same box must stay open, not a new one with the same
        // text.
        TGUIeMessageBox* box = GUIMenuMessageBox;
        // Neither a second Quit nor any other button of the page acts while it is open.
        Menu().MenuButtonClickEvent(Button(6), 0, 0, platform::mbLeft, 0);
        // The handler is called directly, past the GUI root's own routing of clicks, so the menu
        // itself has to ignore the button while the box is open.
        Menu().MenuButtonClickEvent(Button(1), 0, 0, platform::mbLeft, 0);
        EXPECT_EQ(GUIMenuMessageBox, box);
        EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageMainMenu);
        game.Tick();
        ClickMessageBoxButton(1);
        EXPECT_EQ(GUIMenuMessageBox, nullptr);
        EXPECT_FALSE(MainForm->Terminated());
    }
}

TEST_F(MainMenu, QuitYesAutosavesEvenRightAfterASave)
{
    const std::string autosave = UserDataFolder + "autosave.dat";
    // An autosave left from before would make the existence check below pass without a write.
    fs::remove(autosave);
    // A saved game only changes the wording of the question; Yes writes the autosave all the same.
    GameSaved = true;
    OpenMenu();
    Click(Button(6));
    ClickMessageBoxButton(0);
    EXPECT_TRUE(fs::exists(autosave));
    EXPECT_TRUE(MainForm->Terminated());
}

TEST_F(MainMenu, ClosingTheWindowSavesNothing)
{
    const std::string autosave = UserDataFolder + "autosave.dat";
    fs::remove(autosave);
    OpenMenu();
    // Raises the host's close event itself, with no question in between: the program ends at once
    // and, unlike Quit, writes no autosave.
    MainForm->Events.OnClose();
    EXPECT_TRUE(MainForm->Terminated());
    EXPECT_FALSE(fs::exists(autosave));
}

TEST_F(MainMenu, QuitWithAFailingAutosaveKeepsTheOldOneAndAsks)
{
    const std::string folder = UserDataFolder;
    const std::string autosave = folder + "autosave.dat";
    // Serves twice: its text shows that a failed write leaves the old autosave intact, and being a
    // plain file it cannot act as the folder set below.
    std::ofstream(autosave) << "the old autosave";
    // The folder the autosave would go to is a plain file.
    UserDataFolder = autosave + "/";
    OpenMenu();
    Click(Button(6));
    ClickMessageBoxButton(0);
    EXPECT_FALSE(MainForm->Terminated());
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[MENU ERROR autosave failed]"));
    std::ifstream in(autosave);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old autosave");

    // No keeps the menu; a second try and Yes quits without the autosave.
    ClickMessageBoxButton(1);
    EXPECT_FALSE(MainForm->Terminated());
    Click(Button(6));
    // The first Yes answers the quit question, whose autosave fails again; the second answers the
    // question about that failure.
    ClickMessageBoxButton(0);
    ClickMessageBoxButton(0);
    EXPECT_TRUE(MainForm->Terminated());
    // The unusable folder stays set until here because the second Quit needs its autosave to fail
    // too. The global then gets its real value back.
    UserDataFolder = folder;
}

TEST_F(MainMenu, CreditsShowThePictureAndGoBack)
{
    OpenMenu();
    Click(Button(5));
    EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageCredits);
    EXPECT_EQ(Menu().headerImage, nullptr);
    const std::vector<TGUIeImage*> images = All<TGUIeImage>();
    EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const TGUIeImage* image) {
        // Image() is tested first because an image element may have no picture set, and its name
        // could not be read then.
        return image->Image() && image->Image()->Name() == "credits";
    }));
    Click(Back());
    EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageMainMenu);
}

TEST_F(MainMenu, NoLabelShowsARawKey)
{
    // With the tutorial not yet done, the new-game page opens on the tutorial choice, so that
    // page's texts are checked too.
    GameSettings.tutorialDone = false;
    OpenMenu();
    const auto check = [](const char* page) {
        for (const TGUIeLabel* label : All<TGUIeLabel>()) {
            const std::string& text = label->OutText();
            // An untranslated key still has its brackets, as in [MENU Save Game]. The size test
            // comes first and keeps front() and back() away from an empty text.
            EXPECT_FALSE(text.size() > 1 && text.front() == '[' && text.back() == ']') << page << ": " << text;
        }
        for (const TGUIeFragmentedLabel* label : All<TGUIeFragmentedLabel>())
            EXPECT_FALSE(label->OutText().empty() || label->OutText().front() == '[')
                << page << ": " << label->OutText();
    };
    check("main");
    Click(Button(1));
    check("new game, tutorial");
    Click(Button(11));
    check("new game, free play");
    Click(Next());
    check("country");
    Click(Next());
    check("colour");
    Click(Next());
    check("difficulty");
    Click(Next());
    ASSERT_EQ(GUIMainMenu, nullptr);
    ASSERT_NE(GUIMission, nullptr);
    ASSERT_TRUE(GUIMission->baseGUI->ObjectVisible());
    // The new game's HUD, every element of its tree.
    std::function<void(const TGUIObject&)> walk = [&walk](const TGUIObject& element) {
        if (const auto* label = dynamic_cast<const TGUIeLabel*>(&element)) {
            const std::string& text = label->OutText();
            EXPECT_FALSE(text.size() > 1 && text.front() == '[' && text.back() == ']') << "HUD: " << text;
        }
        // Goes down into the children of the element, depth first; an element with an empty
        // container ends the descent.
        for (int32_t i = 0; i < element.container->Count(); ++i)
            walk(*element.container->GetItem(i));
    };
    // Refreshed before the walk so that the labels are read with the texts of the game just
    // started.
    GUIMission->RefreshData();
    walk(*GUIMission->baseGUI);
}

// The menu's pictures, its backdrop of several megabytes above all, give their textures back
// when a game starts from it, and are drawn again when it opens once more.
TEST_F(NewGamePages, AGameStartedFromTheMenuHoldsNoneOfItsPictures)
{
    auto image = [](const char* name) { return GUIRoot->GameImages()->Image(name); };
    // The later checks go through these pointers, so a picture missing from the content pack stops
    // the test here.
    ASSERT_NE(image("mainbg"), nullptr);
    ASSERT_NE(image("countries_150x90"), nullptr);
    // StartCampaign runs this on the country page, before its Next. The frame is needed because
    // the textures are made when the pictures are drawn; without it the checks after the start
    // would prove nothing.
    StartCampaign([&] {
        RunFrame();
        EXPECT_TRUE(image("mainbg")->TexturesMade());
        EXPECT_TRUE(image("countries_150x90")->TexturesMade());
    });
    ASSERT_EQ(GUIMainMenu, nullptr);
    EXPECT_FALSE(image("mainbg")->TexturesMade());
    EXPECT_FALSE(image("countries_150x90")->TexturesMade());
    OpenMenu();
    RunFrame();
    EXPECT_TRUE(image("mainbg")->TexturesMade());
}

TEST_F(NewGamePages, TheTutorialStartsAtOnceInItsOwnCountry)
{
    GameSettings.tutorialDone = false;
    // A free-play choice and colour 3 left from earlier must not leak into the tutorial, which has
    // to end with freePlay clear and colour 0.
    MenuFreePlayChoice = true;
    SelectedColour = 3;
    OpenMenu();
    Click(Button(1));
    EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageNewGame);
    EXPECT_TRUE(MenuTutorialChoice);
    EXPECT_FALSE(MenuFreePlayChoice);
    EXPECT_EQ(Label("[MENU difficulty tutorial]")->skinNum, MenuSelectedLabelSkin);
    // One Next is enough: the tutorial skips the country, colour and difficulty pages and starts
    // the game directly.
    Click(Next());
    EXPECT_EQ(GUIMainMenu, nullptr);
    EXPECT_TRUE(GameState.tutorial);
    EXPECT_FALSE(GameState.freePlay);
    EXPECT_EQ(GameState.countryID.Str(), "AUSTRALIA");
    EXPECT_EQ(GameState.playerColour, 0);
    EXPECT_EQ(GameState.difficulty, 0);
    EXPECT_FLOAT_EQ(GameState.priceFactor, 0.8f);
    EXPECT_EQ(GameState.money, 825000);
    EXPECT_EQ(GameState.stars, 650);
    EXPECT_TRUE(GameState.clockRunning);
}

TEST_F(NewGamePages, TheTutorialTakesTheFirstCountryWithoutAustralia)
{
    ASSERT_GE(ClimateDataArray.size(), 2u);
    // Copied before the renaming below. If the first country was AUSTRALIA itself, the game is
    // expected to start in it under its changed name, with the trailing space.
    const FixedString first = ClimateDataArray[0].climateName;
    // The trailing space makes the search for AUSTRALIA fail while the list keeps its length and
    // order.
    for (tClimateData& country : ClimateDataArray)
        if (country.climateName.Str() == "AUSTRALIA")
            country.climateName = FixedString("AUSTRALIA ");
    GameSettings.tutorialDone = false;
    OpenMenu();
    Click(Button(1));
    Click(Next());
    EXPECT_EQ(GameState.countryID.Str(), first.Str() == "AUSTRALIA" ? "AUSTRALIA " : first.Str());
}

TEST_F(NewGamePages, AnUntouchedCampaignAndTheDifficulties)
{
    struct tCase {
        int32_t difficulty;
        float priceFactor;
    } cases[] = {{0, 0.8f}, {1, 1.0f}, {2, 1.2f}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // Only the difficulty is chosen, so country and colour must come out as entry 0. The
        // second and third passes open the menu over the game the pass before started.
        StartCampaign({}, {}, c.difficulty);
        EXPECT_EQ(GUIMainMenu, nullptr);
        EXPECT_FALSE(GameState.tutorial);
        EXPECT_FALSE(GameState.freePlay);
        EXPECT_EQ(GameState.countryID, ClimateDataArray[0].climateName);
        EXPECT_EQ(MissionData->GameCountryID, 0);
        EXPECT_EQ(GameState.playerColour, 0);
        EXPECT_EQ(GameState.difficulty, c.difficulty);
        EXPECT_FLOAT_EQ(GameState.priceFactor, c.priceFactor);
        EXPECT_TRUE(GameExists);
    }
}

TEST_F(NewGamePages, FreePlayStartsWithEverythingUnlockedAndNoRival)
{
    // A campaign at difficulty 1 gives the money to compare with. The free-play game below uses
    // difficulty 1 too, so the 10000 between them comes from the game kind.
    StartCampaign();
    const std::int64_t campaignMoney = GameState.money;
    OpenMenu();
    Click(Button(1));
    Click(Button(11));
    Click(Next());
    ASSERT_EQ(Menu().actualPage, TGUIpMainMenu::pageNewGameCountry);
    Click(Next());
    Click(Next());
    ASSERT_EQ(Menu().actualPage, TGUIpMainMenu::pageNewGameDifficulty);
    Click(Button(1));
    Click(Next());
    EXPECT_EQ(GUIMainMenu, nullptr);
    EXPECT_TRUE(GameExists);
    EXPECT_TRUE(GameState.freePlay);
    EXPECT_FALSE(GameState.tutorial);
    EXPECT_EQ(GameState.money, campaignMoney + 10000);
    ASSERT_NE(AI, nullptr);
    EXPECT_TRUE(AI->Territories().empty()) << "the rival is made but never set up";
    EXPECT_EQ(AI->District(0, 0), nullptr);
    ASSERT_FALSE(VehicleDataList.empty());
    for (const auto& vehicle : VehicleDataList)
        EXPECT_TRUE(vehicle->unlocked) << vehicle->vehicleName;
}

TEST_F(NewGamePages, TheRivalNeverTakesThePlayersColour)
{
    for (int32_t colour = 0; colour < kFarmColourCount; ++colour) {
        for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
            // Seeded before the start so that the rival's colour can be repeated; five seeds for
            // one player colour give a clash several chances to show.
            RandSeed(seed);
            StartCampaign({}, [colour] {
                // The colour page starts at 0 and a click on the list's button 1 moves on by one,
                // so colour 3 takes three clicks.
                for (int32_t i = 0; i < colour; ++i)
                    Click(List()->Button(1));
            });
            EXPECT_EQ(GameState.playerColour, colour);
            EXPECT_NE(GameState.aiColour, GameState.playerColour) << "seed " << seed;
            EXPECT_LT(GameState.aiColour, kFarmColourCount);
        }
    }
}

TEST_F(NewGamePages, TheGameKindRadiosLeaveOneChoice)
{
    OpenMenu();
    Click(Button(1));
    // Free play, tutorial, then free play again: the last click has to win and leave no trace of
    // the tutorial choice.
    Click(Button(11));
    Click(Button(14));
    Click(Button(11));
    EXPECT_TRUE(MenuFreePlayChoice);
    EXPECT_FALSE(MenuTutorialChoice);
    EXPECT_EQ(Label("[MENU difficulty freeplay]")->skinNum, MenuSelectedLabelSkin);
    EXPECT_EQ(Label("[MENU difficulty campaign]")->skinNum, MenuLabelSkin);
    // Next takes over the ID of the chosen kind, here 11 like the free-play radio. Button() tells
    // the two apart by asking for an empty hint.
    EXPECT_EQ(Next()->ID, 11);
}

TEST_F(NewGamePages, BackShowsTheChoiceMadeAndNextKeepsIt)
{
    // Two clicks from country 0 reach index 2, which exists only with three countries or more.
    ASSERT_GE(ClimateDataArray.size(), 3u);
    OpenMenu();
    Click(Button(1));
    Click(Next());
    Click(List()->Button(1));
    Click(List()->Button(1));
    EXPECT_EQ(SelectedCountryIndex, 2);
    Click(Next());
    Click(List()->Button(1));
    Click(List()->Button(1));
    EXPECT_EQ(SelectedColour, 2);
    Click(Next());

    // Back from the difficulty page: the colour page shows colour 2.
    Click(Back());
    EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageNewGameColor);
    EXPECT_EQ(List()->Value(), 2);
    EXPECT_EQ(ColourImage->Pattern(), 2);
    EXPECT_EQ(ColourDescriptionLabel->OutText(), TranslatedName("[COLOR DESC 2]"));
    // Back again: the country page shows country 2 with its text and picture.
    Click(Back());
    EXPECT_EQ(List()->Value(), 2);
    EXPECT_EQ(CountryImage->Pattern(), ClimateDataArray[2].iconPattern);
    EXPECT_EQ(CountryDescriptionLabel->OutText(),
              TranslatedName("[COUNTRY " + ClimateDataArray[2].climateName.Str() + " DESC]"));
    // Next keeps the country; the colour page's Next of the country page starts it anew.
    Click(Next());
    EXPECT_EQ(SelectedCountryIndex, 2);
    // Going back to the colour page kept colour 2, but entering it forward from the country page
    // resets the colour to 0.
    EXPECT_EQ(SelectedColour, 0);
    Click(Next());
    Click(Next());
    EXPECT_EQ(GameState.countryID, ClimateDataArray[2].climateName);

    // Back on the first page the tutorial still goes to its own country.
    OpenMenu();
    Click(Button(1));
    Click(Next());
    Click(Back());
    Click(Button(14));
    Click(Next());
    EXPECT_EQ(GameState.countryID.Str(), "AUSTRALIA");
}

TEST_F(NewGamePages, AStoredChoiceOutsideTheListIsHeldInIt)
{
    OpenMenu();
    Click(Button(1));
    Click(Next());
    // Far past the end of the list. ResetData has to bring both the list's value and the stored
    // index to the last entry, for example 2 with three countries.
    SelectedCountryIndex = 99;
    Menu().ResetData();
    EXPECT_EQ(List()->Value(), static_cast<long double>(ClimateDataArray.size() - 1));
    EXPECT_EQ(SelectedCountryIndex, static_cast<int32_t>(ClimateDataArray.size()) - 1);
}

TEST_F(NewGamePages, WithoutCountriesNoGameStarts)
{
    ClimateDataArray.clear();
    GameExists = false;
    OpenMenu();
    Click(Button(1));
    for (const int32_t kind : {10, 11, 14}) {
        Click(Button(kind));
        EXPECT_FALSE(Next()->ButtonEnabled()) << kind;
    }
    Click(Next());
    // The disabled Next swallows the click above, so the start handler is called directly to show
    // that it refuses an empty country list on its own.
    Menu().PlayGameButtonClickEvent(nullptr, 0, 0, platform::mbLeft, 0);
    EXPECT_NE(GUIMainMenu, nullptr);
    EXPECT_FALSE(GameExists);
    EXPECT_EQ(GUIPleaseWait, nullptr);
}

TEST_F(NewGamePages, TheStartStopsTheMainLoopAndTheWaitTimerStartsItAgain)
{
    // The game view comes up at the end of the start.
    struct TWatch : fixtures::TPassOnView {
        // The two flags below start at the opposite of what is expected, so a view that is never
        // told of the change fails the test.
        bool seen = false;
        bool timerDuring = true;
        bool hintDuring = false;
        void MainAreaChanged(tGameMainAreas area) override
        {
            fixtures::TPassOnView::MainAreaChanged(area);
            // The exchange is reached only when the area is gmaMission. The first such change sets
            // seen and is recorded; later ones return here and cannot overwrite the reading.
            if (area != gmaMission || std::exchange(seen, true))
                return;
            timerDuring = MainTimer.Enabled();
            hintDuring = GUIPleaseWait != nullptr;
        }
    } watch;
    SetGameView(&watch);
    bool& timerDuring = watch.timerDuring;
    bool& hintDuring = watch.hintDuring;
    // Switched on first, so that finding it off during the start shows that the start stopped it.
    MainTimer.SetEnabled(true);
    StartCampaign();
    EXPECT_FALSE(timerDuring);
    EXPECT_TRUE(hintDuring);
    EXPECT_EQ(GUIMainMenu, nullptr);
    EXPECT_EQ(GUIPleaseWait, nullptr);
    EXPECT_TRUE(WaitTimerEnabled());
    EXPECT_FALSE(MainTimer.Enabled());
    // One second lets the wait timer run out; it then enables the main loop's timer and goes off
    // itself.
    Host().AdvanceTime(1000.0);
    EXPECT_TRUE(MainTimer.Enabled());
    EXPECT_FALSE(WaitTimerEnabled());
    MainTimer.SetEnabled(false);
}

TEST_F(NewGamePages, AQueuedClickDuringTheStartIsDropped)
{
    int delivered = 0;
    // Counts what the host delivers. Click() goes straight to the GUI root and does not pass these
    // handlers, so only the posted events could raise the count.
    MainForm->Events.OnMouseDown = [&](TMouseButton, TShiftState, int32_t, int32_t) { ++delivered; };
    MainForm->Events.OnMouseUp = MainForm->Events.OnMouseDown;
    OpenMenu();
    Click(Button(1));
    Click(Next());
    Click(Next());
    TGUIeButton* next = Next();
    // Waits in the host's queue while the direct clicks below go on to the difficulty page and
    // start the game, as an impatient player's extra click would.
    Host().PostMouseDown(platform::mbLeft, static_cast<int32_t>(next->X()) + 2, static_cast<int32_t>(next->Y()) + 2);
    Host().PostMouseUp(platform::mbLeft, static_cast<int32_t>(next->X()) + 2, static_cast<int32_t>(next->Y()) + 2);
    Click(next);
    Click(Next());
    EXPECT_EQ(GUIMainMenu, nullptr);
    EXPECT_FALSE(Host().HasPendingEvents());
    // Gives the host two passes to deliver anything still queued; the count has to stay at 0.
    Host().RunPasses(2);
    EXPECT_EQ(delivered, 0);
}

TEST_F(NewGamePages, AStartThatThrowsLeavesTheMenuWithAnErrorAndTheLoopRunning)
{
    struct TBroken : fixtures::TPassOnView {
        void MainAreaChanged(tGameMainAreas area) override
        {
            // Throws only for the change to the mission, so the way back to the main menu still
            // passes through this view.
            if (area == gmaMission)
                throw std::runtime_error("no game view");
            fixtures::TPassOnView::MainAreaChanged(area);
        }
    } broken;
    SetGameView(&broken);
    MainTimer.SetEnabled(true);
    StartCampaign();
    EXPECT_NE(GUIMainMenu, nullptr);
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[MENU ERROR new game failed]"));
    EXPECT_EQ(GUIPleaseWait, nullptr);
    // A failed start restarts the main loop in the same way as a good one, through the wait timer.
    EXPECT_TRUE(WaitTimerEnabled());
    // The game that SetUp started does not survive the failed start either, so there is nothing
    // left to continue.
    EXPECT_FALSE(GameExists);
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_EQ(MissionData->GameMainArea(), gmaMainMenu);
    Host().AdvanceTime(1000.0);
    EXPECT_TRUE(MainTimer.Enabled());
    MainTimer.SetEnabled(false);
    ClickMessageBoxButton(0);
    EXPECT_EQ(GUIMenuMessageBox, nullptr);
    EXPECT_FALSE(GameInPlay());
}

} // namespace
} // namespace quorvane

namespace quorvane {
namespace {

TEST_F(MainMenuPictures, TheMenuAndTheNewGamesViewAreDrawn)
{
    // Draws the menu as at a first start, with no game to continue.
    GameExists = false;
    OpenMenu();
    const std::vector<uint32_t> menu = Frame("main-menu.png");
    Click(Button(6));
    Frame("quit-question.png");
    ClickMessageBoxButton(1);
    Click(Button(5));
    Frame("credits-page.png");
    Click(Back());
    Click(Button(1));
    Click(Button(10));
    const std::vector<uint32_t> newGame = Frame("new-game-page.png");
    Click(Next());
    Frame("country-page.png");
    Click(Next());
    Frame("colour-page.png");
    Click(Next());
    Frame("difficulty-page.png");
    Click(Next());
    ASSERT_EQ(GUIMainMenu, nullptr);
    const std::vector<uint32_t> view = Frame("new-game-view.png");
    // Compare indexes the frames with a fixed width of 1100 and no bounds check, and Frame returns
    // an empty one without an OpenGL device. The sizes must therefore be settled first.
    ASSERT_EQ(menu.size(), 1100u * 768u);
    ASSERT_EQ(view.size(), menu.size());
    // The panel: drawn, and gone in the game's view.
    const auto [panelDiffers, panelColours] = Compare(menu, view, 382, 112, 717, 655);
    // Colours are counted with the low four bits of each channel masked off, so slight shading
    // does not count; more than 20 rules out a flat fill.
    EXPECT_GT(panelColours, 20);
    // More than half of the panel's 335 x 543 = 181905 pixels must have changed, which is over
    // 90952.
    EXPECT_GT(panelDiffers, 335 * 543 / 2);
    // The view: the map, not the menu's background.
    const auto [viewDiffers, viewColours] = Compare(view, menu, 0, 0, 1100, 768);
    EXPECT_GT(viewColours, 20);
    EXPECT_GT(viewDiffers, 1100 * 768 / 2);
    // Two pages of the same menu may look alike over much of the panel, so 1000 changed pixels are
    // enough here instead of half.
    EXPECT_GT(Compare(menu, newGame, 382, 112, 717, 655).first, 1000) << "the pages differ";
}

} // namespace
} // namespace quorvane

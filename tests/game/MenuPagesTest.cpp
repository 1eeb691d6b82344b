/*
 * Drives the menu's load, save and settings pages through their buttons and checks the result in
 * the widgets, in the game's globals and in real files. A test usually prepares slot files or
 * settings.dat under UserDataFolder, opens a page, clicks, and then looks its widgets up again,
 * because a page change rebuilds them. Widgets are found by ID, hint, position or creation order,
 * so the layout of a page is part of what the helpers rely on. The picture tests at the end need
 * an OpenGL device and are skipped without one.
 */
#include "core/rtl/DateUtils.h"
#include "core/USoundMusic.h"
#include "core/UTranslate.h"
#include "gui/UGUIeHint.h"
#include "gui/UGUIeImage.h"
#include "platform/audio/AudioLibrary.h"
#include "screens/UGUIpFileProgress.h"
#include "screens/UGUIpMission.h"
#include "shell/GfxTimer.h"
#include "simulation/GameView.h"
#include "simulation/GameWorld.h"
#include "simulation/UBuildings.h"
#include "simulation/ULoadSave.h"
#include "simulation/ULogMessages.h"
#include "simulation/UClimate.h"
#include "simulation/UPlant.h"
#include "MainMenuFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Slots run from 1 to 8, and slot 1 is the autosave, which has a title line of its own and cannot
// be chosen on the save page. LoadPage and SavePage below are two names for this one fixture, so
// the tests are grouped by page but share the helpers.
class MenuPages : public fixtures::MainMenuGame {
protected:
    static std::string SlotPath(int slot) { return UserDataFolder + SaveSlotFileName(slot); }
    // Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened
    // reads as an empty string.
    static std::string FileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before the caller's next line reads it. An existing file is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void OpenPage(TGUIpMainMenu::TPageType page)
    {
        // Sets the page directly instead of clicking its button, so the load page can be opened
        // even when the main page has that button disabled. The page has to be chosen before
        // ResetData, which builds the widgets for it.
        OpenMenu();
        Menu().actualPage = page;
        Menu().ResetData();
    }
    // A slot's button, by its ID, and the labels standing on it, top first.
    static TGUIeButton* Slot(int slot)
    {
        // The empty hint is part of the match, so a button that carries a hint is not taken for a
        // slot even if its ID is equal.
        return ButtonWith([slot](const TGUIeButton& b) { return b.ID == slot && b.HintText.empty(); });
    }
    static std::vector<TGUIeLabel*> SlotLabels(int slot)
    {
        // Labels hold no link to their button, so they are matched by height: from 1 above the
        // button's top to 21 below it. Slots stand 41 apart, so the ranges of two neighbours
        // cannot overlap. The slot must exist on the open page, since the button is used without a
        // check.
        const TGUIeButton* button = Slot(slot);
        std::vector<TGUIeLabel*> labels;
        for (TGUIeLabel* label : All<TGUIeLabel>())
            if (label->Y() >= button->Y() - 1 && label->Y() <= button->Y() + 21)
                labels.push_back(label);
        // Callers take the title or caption with front() or by index, which works only in order
        // from top to bottom.
        std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return a->Y() < b->Y(); });
        return labels;
    }
    // The saved games held open: the driver's threads open and close files of their own at any
    // time, so only those in the slots' folder count.
    static int OpenFiles()
    {
        const std::string folder = fs::path(SlotPath(1)).parent_path().string();
        int count = 0;
        std::error_code error;
        // Entries here are links to what each descriptor has open, which ties the helper to Linux.
        // A descriptor may close between the listing and the reading of its link; the error_code
        // form then skips it instead of throwing.
        for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
            const fs::path target = fs::read_symlink(fd.path(), error);
            if (!error && target.string().starts_with(folder))
                ++count;
        }
        return count;
    }
    static void SetModified(const std::string& path, int year, int month, int day, int hour, int minute)
    {
        std::tm local{};
        // tm counts years from 1900 and months from 0, so March 2020 becomes 120 and 2.
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        // -1 lets mktime work out daylight saving for that date; a fixed value could shift the
        // hour that the page later shows.
        local.tm_isdst = -1;
        const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
        fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
    }
};

using LoadPage = MenuPages;
using SavePage = MenuPages;

TEST_F(LoadPage, WithoutSavesEverySlotIsEmptyGreyAndDisabled)
{
    OpenMenu();
    EXPECT_FALSE(Button(2)->ButtonEnabled());
    OpenPage(TGUIpMainMenu::pageLoad);
    const float top = Menu().menuImage->Y();
    for (int slot = 1; slot <= 8; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_NE(Slot(slot), nullptr);
        // Slot 1 stands at 41 * 3 + 31 = 154 below the picture's top and slot 8 at 41 * 10 + 31 =
        // 441, which leaves room for Back at 487.
        EXPECT_EQ(Slot(slot)->Y(), top + static_cast<float>(41 * (slot + 2) + 31));
        EXPECT_FALSE(Slot(slot)->ButtonEnabled());
        const std::vector<TGUIeLabel*> labels = SlotLabels(slot);
        // The autosave slot has its title as first label, so its empty text comes second and sits
        // lower, at 12 instead of 7.
        const TGUIeLabel* empty = labels.at(slot == 1 ? 1 : 0);
        EXPECT_EQ(empty->OutText(), TranslatedName("[MENU empty slot]"));
        EXPECT_EQ(empty->skinNum, 14);
        EXPECT_EQ(empty->Y(), Slot(slot)->Y() + (slot == 1 ? 12.0f : 7.0f));
        EXPECT_EQ(labels.front()->skinNum, 14) << "the autosave's title, or the empty slot itself";
    }
    ASSERT_NE(Back(), nullptr);
    EXPECT_EQ(Back()->Y(), top + 543 - 56);
}

TEST_F(LoadPage, SlotsShowTheirCountryDifficultyAndFileTime)
{
    // Both saves take these values from the running game, so they must be set before the files are
    // written. Difficulty 2 is the one captioned as hard.
    GameState.difficulty = 2;
    GameState.countryID = FixedString("AUSTRALIA");
    SaveGameToFile(SlotPath(1));
    SaveGameToFile(SlotPath(4));
    // The time on a slot is the file's modification time, not something stored in the save, so
    // setting it on the file is enough to get a known text. The autosave shows its title in place
    // of a time and needs none.
    SetModified(SlotPath(4), 2020, 3, 2, 10, 15);
    const std::string caption =
        TranslatedName("[COUNTRY AUSTRALIA NAME]") + " (" + TranslatedName("[MENU difficulty hard]") + ")";

    OpenMenu();
    EXPECT_TRUE(Button(2)->ButtonEnabled());
    OpenPage(TGUIpMainMenu::pageLoad);
    const std::vector<TGUIeLabel*> autosave = SlotLabels(1);
    ASSERT_EQ(autosave.size(), 2u);
    EXPECT_EQ(autosave[0]->OutText(), "[" + TranslatedName("[MENU autosave slot]") + "]");
    EXPECT_EQ(autosave[1]->OutText(), caption);
    EXPECT_EQ(autosave[1]->Y(), Slot(1)->Y() + 13);
    const std::vector<TGUIeLabel*> fourth = SlotLabels(4);
    ASSERT_EQ(fourth.size(), 2u);
    EXPECT_EQ(fourth[0]->OutText(), caption);
    EXPECT_EQ(fourth[1]->OutText(), FormatDateTime(FormatSettings.ShortDateFormat + " " + FormatSettings.LongTimeFormat,
                                                   EncodeDateTime(2020, 3, 2, 10, 15, 0, 0)));
    EXPECT_EQ(fourth[1]->Y(), Slot(4)->Y() + 14);
    for (const TGUIeLabel* label : fourth) {
        // Both ends are compared, so a caption too wide for the button fails as well as one that
        // is shifted.
        EXPECT_GT(label->X(), Slot(4)->X());
        EXPECT_LT(label->X() + static_cast<float>(label->Width()), Slot(4)->X() + static_cast<float>(Slot(4)->Width()));
    }
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_EQ(Slot(slot)->ButtonEnabled(), slot == 1 || slot == 4) << slot;

    // The save page turns the rule round: an empty slot can be chosen, while the autosave slot
    // cannot, even though it holds a game.
    OpenPage(TGUIpMainMenu::pageSave);
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_EQ(Slot(slot)->ButtonEnabled(), slot != 1) << slot;
    for (const TGUIeLabel* label : SlotLabels(1))
        EXPECT_EQ(label->skinNum, 14);
}

// The running game's file with a header that gives it another difficulty than it has.
std::string OtherDifficultyInTheHeader()
{
    const std::vector<std::uint8_t> file = SaveGameToBytes();
    std::string bytes(file.begin(), file.end());
    // Byte 12 is the difficulty, right after 4 bytes of version and 8 of time. Switching between 1
    // and 2 keeps the header valid by itself, so the mismatch shows only against the body, which
    // is left as it was.
    bytes[12] = static_cast<char>(GameState.difficulty == 1 ? 2 : 1);
    return bytes;
}

TEST_F(LoadPage, HostileHeadersShowAnEmptyCaptionAndLoadNothing)
{
    const std::string country = "AUSTRALIA";
    // Builds a full-size header with one bad value: 12 bytes of version and time, difficulty 7,
    // then the country as a length byte of 9 and its letters, padded with zeros. As the country is
    // readable, the empty caption must come from the difficulty.
    std::string header(4 + 8, '\1');
    header += '\7';
    header += static_cast<char>(country.size());
    header += country;
    header.resize(kSaveHeaderSize, '\0');
    // The cases go from nothing at all to a header that looks right. The 268 bytes are one short
    // of a whole header, and the length byte 0xFF announces 255 letters where 20 follow. The last
    // case gets a proper caption, since the page reads the header alone, and is refused when the
    // body is loaded.
    struct tCase {
        const char* what;
        std::string bytes;
        std::string caption;
    } cases[] = {
        {"empty", "", ""},
        {"version and time only", std::string(12, '\1'), ""},
        {"one byte short", std::string(268, '\1'), ""},
        {"length byte past the end", std::string(13, '\1') + '\xFF' + std::string(20, 'A'), ""},
        {"difficulty 7 without a body", header, ""},
        {"a body of another difficulty than its header", OtherDifficultyInTheHeader(),
         TranslatedName("[COUNTRY " + GameState.countryID.Str() + " NAME]") + " (" +
             TranslatedName(GameState.difficulty == 1 ? "[MENU difficulty hard]" : "[MENU difficulty medium]") + ")"},
    };
    const double date = GameState.gameDate;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(SlotPath(2), c.bytes);
        // Counted before the page reads the headers and compared after the failed load, so a file
        // left open by either step shows up.
        const int files = OpenFiles();
        OpenPage(TGUIpMainMenu::pageLoad);
        EXPECT_EQ(SlotLabels(2).front()->OutText(), c.caption);
        // A slot with a file stays clickable however damaged the file is; the refusal comes from
        // the load, not from the page.
        ASSERT_TRUE(Slot(2)->ButtonEnabled());
        Click(Slot(2));
        ASSERT_NE(GUIMenuMessageBox, nullptr);
        EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[MENU ERROR content files missing]"));
        EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageLoad);
        // A second try while the box is open adds no second box.
        TGUIeMessageBox* box = GUIMenuMessageBox;
        // Calls the handler directly, so the attempt reaches it whatever the open box does with
        // clicks.
        Menu().LoadGameButtonClickEvent(Slot(2), 0, 0, platform::mbLeft, 0);
        EXPECT_EQ(GUIMenuMessageBox, box);
        ClickMessageBoxButton(0);
        EXPECT_EQ(GameState.gameDate, date);
        EXPECT_TRUE(GameExists);
        EXPECT_EQ(OpenFiles(), files);
    }
}

TEST_F(LoadPage, AFailedLoadKeepsTheGameItsLogAndItsView)
{
    AddLogMessage(lmtInfo, "before the load", otNone, -1);
    // A copy, because LogMessages itself is what a load would replace.
    const std::vector<tLogMessage> log = LogMessages;
    // The zoom, the log entry and the money are noted before the attempt, so a load that gave up
    // after changing part of the game would be noticed.
    MapZoom = 0.5;
    const std::int64_t money = GameState.money;
    WriteFile(SlotPath(3), "not a saved game");
    OpenPage(TGUIpMainMenu::pageLoad);
    Click(Slot(3));
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_TRUE(GameExists);
    EXPECT_EQ(LogMessages.size(), log.size());
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), log.back().logMessageStr.Str());
    EXPECT_EQ(MapZoom, 0.5);
    EXPECT_EQ(GameState.money, money);
    EXPECT_FALSE(GUIMission->baseGUI->ObjectVisible()) << "the HUD stays hidden under the menu";
    EXPECT_EQ(GUIFileProgress, nullptr);
    EXPECT_TRUE(WaitTimerEnabled());
    // The box has to go first; then Back leads to the main page, whose first button continues the
    // untouched game.
    ClickMessageBoxButton(0);
    Click(Back());
    Click(Button(0));
    EXPECT_EQ(GUIMainMenu, nullptr) << "Continue returns to the game";
    EXPECT_TRUE(GUIMission->baseGUI->ObjectVisible());
}

TEST_F(LoadPage, ACorruptAutosaveThroughContinueShowsTheBoxOverTheMainPage)
{
    // 300 bytes are more than a whole header, so this is not the case of a file that is too short.
    WriteFile(SlotPath(1), std::string(300, '\3'));
    // With a running game Continue would simply return to it. Without one, but with an autosave,
    // it has to load slot 1. Both flags are set before OpenMenu so that the button is built for
    // that state.
    GameExists = false;
    AutosaveExists = true;
    OpenMenu();
    ASSERT_TRUE(Button(0)->ButtonEnabled());
    Click(Button(0));
    ASSERT_NE(GUIMainMenu, nullptr);
    EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageMainMenu);
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[MENU ERROR content files missing]"));
    EXPECT_FALSE(GameExists);
    // With the box open Continue does nothing more.
    TGUIeMessageBox* box = GUIMenuMessageBox;
    Menu().MenuButtonClickEvent(Button(0), 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(GUIMenuMessageBox, box);
}

TEST_F(LoadPage, ALoadReplacesTheGameAndTheLoopRunsAgainAfterTheWait)
{
    // The progress window as the load's first step finds it.
    struct TWatch : tGameViewEvents {
        // -1 means no step has been seen yet, so the first step with a window stores its maximum
        // and later ones leave it alone.
        int32_t maxValue = -1;
        int32_t steps = 0;
        void FileProgressStep() override
        {
            if (GUIFileProgress && maxValue < 0)
                maxValue = GUIFileProgress->MaxValue;
            // Adds 1 for a step that finds the progress window and 0 otherwise. The call is then
            // passed on, as in the other overrides, so the real screens keep working while they
            // are watched.
            steps += GUIFileProgress != nullptr;
            ScreensView().FileProgressStep();
        }
        void MainAreaChanged(tGameMainAreas area) override { ScreensView().MainAreaChanged(area); }
        void RefreshHUD() override { ScreensView().RefreshHUD(); }
    } watch;
    AddLogMessage(lmtInfo, "in the saved game", otNone, -1);
    const std::size_t savedLog = LogMessages.size();
    const std::int64_t savedMoney = GameState.money;
    SaveGameToFile(SlotPath(2));
    GameState.money += 1000;
    AddLogMessage(lmtInfo, "after the save", otNone, -1);
    // The maximum counts two units for each map cell and one for each plant in both lists. For a
    // map of 250 by 250 that is 125000 plus the plants. It is worked out from the running game,
    // whose map and plants are those just saved.
    const int32_t expected =
        MissionData->MapSizeX * MissionData->MapSizeY * 2 + PlantList->Count() + WildPlantList->Count();
    ASSERT_EQ(MissionData->MapSizeX * MissionData->MapSizeY, 250 * 250);

    int delivered = 0;
    // These handlers replace the form's own, so input that gets through is counted and has no
    // other effect.
    MainForm->Events.OnKeyDown = [&](platform::TVirtualKey, platform::TShiftState) { ++delivered; };
    MainForm->Events.OnMouseDown = [&](TMouseButton, TShiftState, int32_t, int32_t) { ++delivered; };
    MainForm->Events.OnMouseWheel = [&](TShiftState, int32_t, int32_t, int32_t) { ++delivered; };
    OpenPage(TGUIpMainMenu::pageLoad);
    SetGameView(&watch);
    // Timer and saved flag are set to the opposite of what the load should leave, so the checks
    // below cannot pass by chance.
    MainTimer.SetEnabled(true);
    GameSaved = true;
    // Queued before the click, so all four events are waiting while the load runs. The three
    // inputs must be dropped, but the close must survive.
    Host().PostKeyDown(platform::VK_ESCAPE);
    Host().PostMouseDown(platform::mbLeft, 10, 10);
    Host().PostMouseWheel(120, 10, 10);
    Host().PostClose();
    Click(Slot(2));

    EXPECT_EQ(watch.maxValue, expected);
    EXPECT_GE(watch.steps, 62500) << "every cell read counts";
    EXPECT_EQ(GUIMainMenu, nullptr);
    EXPECT_EQ(GameState.money, savedMoney);
    EXPECT_EQ(LogMessages.size(), savedLog);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), "in the saved game");
    EXPECT_TRUE(GameExists);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_FALSE(GameSaved);
    EXPECT_EQ(GUIFileProgress, nullptr);
    EXPECT_EQ(GUIPleaseWait, nullptr);
    EXPECT_TRUE(GUIMission->baseGUI->ObjectVisible());
    EXPECT_FALSE(Host().HasPendingEvents());
    EXPECT_FALSE(MainTimer.Enabled());
    // The load ends with a wait during which the game's timer stays off; moving the clock on by a
    // second lets it run out. The held close is acted on later, in the passes below, so the form
    // is not terminated yet.
    Host().AdvanceTime(1000.0);
    EXPECT_TRUE(MainTimer.Enabled());
    EXPECT_TRUE(Host().CloseHeld());
    EXPECT_FALSE(MainForm->Terminated());
    Host().RunPasses(2);
    EXPECT_EQ(delivered, 0) << "input queued during the load is dropped";
    EXPECT_TRUE(MainForm->Terminated()) << "the close waited for the end of the load";
    // Stops the timer that the wait has just started, so the game does not tick on after the test.
    MainTimer.SetEnabled(false);
}

// A load makes the panels of every field and building after the HUD; they lie under it from the
// first frame, as after a new game, instead of over it until enough depth passes have run.
TEST_F(LoadPage, ALoadedGameStandsInDepthOrderAtOnce)
{
    SaveGameToFile(SlotPath(2));
    OpenPage(TGUIpMainMenu::pageLoad);
    Click(Slot(2));
    ASSERT_TRUE(GameExists);
    // With fewer than two buildings the order would hardly be tested.
    ASSERT_GT(BuildingList->Count(), 1);
    // Compares neighbours, starting at the second element. Equal depths are allowed, as the order
    // need only never fall.
    for (std::int32_t i = 1; i < GUIRoot->Count(); ++i)
        EXPECT_LE(GUIRoot->GetItem(i - 1)->Z(), GUIRoot->GetItem(i)->Z()) << "root element " << i;
}

TEST_F(SavePage, ASaveWritesTheSlotAndTheMainPageAsksTheSavedQuit)
{
    OpenPage(TGUIpMainMenu::pageSave);
    // Switched on so that finding it off after the save shows that the save stopped it.
    MainTimer.SetEnabled(true);
    Click(Slot(3));
    EXPECT_TRUE(fs::is_regular_file(SlotPath(3)));
    EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageMainMenu);
    EXPECT_TRUE(GameSaved);
    EXPECT_EQ(GUIPleaseWait, nullptr);
    EXPECT_TRUE(WaitTimerEnabled());
    EXPECT_FALSE(MainTimer.Enabled());
    // GameSaved is what makes Quit ask the plain question here. Button 1 then declines, and the
    // test can go on to the load page.
    Click(Button(6));
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[GUI quit text]"));
    ClickMessageBoxButton(1);
    OpenPage(TGUIpMainMenu::pageLoad);
    EXPECT_TRUE(Slot(3)->ButtonEnabled());
    EXPECT_EQ(SlotLabels(3).front()->OutText(),
              TranslatedName("[COUNTRY AUSTRALIA NAME]") + " (" + TranslatedName("[MENU difficulty medium]") + ")");
}

TEST_F(SavePage, AFailingSaveKeepsEveryFileAndSaysSo)
{
    // The slot's file is a folder with something in it: no rename can replace it, as root or not.
    fs::create_directory(SlotPath(2));
    WriteFile(SlotPath(2) + "/kept", "inside");
    WriteFile(SlotPath(3), "the third slot");
    OpenPage(TGUIpMainMenu::pageSave);
    MainTimer.SetEnabled(true);
    Click(Slot(2));
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[MENU ERROR save failed]"));
    EXPECT_EQ(GUIMenuMessageBox->titleLabel->OutText(), TranslatedName("[GUI header error]"));
    EXPECT_FALSE(GameSaved);
    EXPECT_EQ(GUIPleaseWait, nullptr);
    EXPECT_TRUE(WaitTimerEnabled());
    EXPECT_EQ(FileText(SlotPath(2) + "/kept"), "inside");
    EXPECT_EQ(FileText(SlotPath(3)), "the third slot");
    std::vector<std::string> names;
    // Looks through the whole folder because a failed save must also leave no temporary file
    // behind.
    for (const fs::directory_entry& entry : fs::directory_iterator(UserDataFolder))
        names.push_back(entry.path().filename().string());
    for (const std::string& name : names)
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    ClickMessageBoxButton(0);
    // A failed save ends with the same wait as a good one, after which the game's timer must run
    // again.
    Host().AdvanceTime(1000.0);
    EXPECT_TRUE(MainTimer.Enabled());
    MainTimer.SetEnabled(false);
}

// The settings page's elements.
class SettingsPageElements : public MenuPages {
protected:
    // The index is the order of creation: 0 is the music volume, 1 the sound volume, 2 the
    // language.
    static TGUIeSpinEdit* Spin(int index) { return All<TGUIeSpinEdit>().at(static_cast<std::size_t>(index)); }
    // Switches are the buttons without a hint, which leaves out Apply. Index 0 is full screen and
    // 1 the confirmation windows; a missing one makes at() throw.
    static TGUIeButton* Switch(int index)
    {
        std::vector<TGUIeButton*> switches;
        for (TGUIeButton* button : All<TGUIeButton>())
            if (button->HintText.empty())
                switches.push_back(button);
        return switches.at(static_cast<std::size_t>(index));
    }
    static TGUIeButton* Apply()
    {
        // The hint is translated at the time of the search, so Apply is found only while the page
        // was built in the language now loaded.
        return ButtonWith(
            [](const TGUIeButton& b) { return b.HintText == TranslatedName("[MENU button apply settings]"); });
    }
    static std::string SettingsPath() { return UserDataFolder + "settings.dat"; }
    void OpenSettings()
    {
        OpenMenu();
        Click(Button(4));
        // A failed ASSERT leaves just this helper, and the calling test carries on.
        ASSERT_EQ(Menu().actualPage, TGUIpMainMenu::pageSettings);
    }
    // A copy of the pack's texts with a second language whose main page reads differently.
    void InstallSecondLanguage()
    {
        // Works on a copy under UserDataFolder, so the pack's own texts stay unchanged. The second
        // language must be in place before Init for it to be listed, and the page must be opened
        // after this call to offer it. English is loaded at the end, so tests start from it.
        const fs::path texts = fs::path(UserDataFolder) / "text";
        fs::create_directories(texts);
        fs::copy(fs::path(QV_BUILD_DIR) / "DATA" / "text", texts, fs::copy_options::recursive);
        fs::create_directory(texts / "tst");
        WriteFile((texts / "tst" / "main.txt").string(), "Testish\ntst\n");
        WriteFile((texts / "tst" / "menu.txt").string(), "[MENU New Game] Nu Spel\n");
        Translate = std::make_unique<TTranslate>(texts);
        Translate->Init();
        Translate->LoadDictionary(Translate->GetLangID("eng"));
    }
};

TEST_F(SettingsPageElements, VolumesActAtOnceAndBuildingThePagePlaysNothing)
{
    GameSettings.musicVolume = 80;
    GameSettings.soundVolume = 70;
    OpenSettings();
    ASSERT_NE(MenuMusicChannel, 0u);
    // Rebuilding the page gives the spin edits their values again. An unchanged index shows that
    // this did not start the test effect, as a change by the player does.
    const std::uint8_t effectsBefore = SoundEffectIndex;
    Menu().ResetData();
    EXPECT_EQ(SoundEffectIndex, effectsBefore) << "building the page plays nothing";
    EXPECT_EQ(Spin(0)->Value(), 80);
    EXPECT_EQ(Spin(1)->Value(), 70);

    Spin(0)->SetValue(50);
    EXPECT_EQ(GameSettings.musicVolume, 50);
    float volume = -1;
    ASSERT_TRUE(platform::BASS_ChannelGetAttribute(MenuMusicChannel, platform::kAttribVolume, &volume));
    // The channel's volume runs from 0 to 1, so a setting of 50 is heard as 0.5.
    EXPECT_FLOAT_EQ(volume, 0.5f);

    struct tCase {
        int level;
        float heard;
    } cases[] = {{30, 0.3f}, {0, 0.0f}};
    for (const tCase& c : cases) {
        // The index names the slot that the next effect will take, counted from 1, so it is read
        // before the change starts one and lowered by 1 for the array. At level 0 an effect still
        // has a channel, with volume 0.
        const std::uint8_t slot = SoundEffectIndex;
        Spin(1)->SetValue(c.level);
        EXPECT_EQ(GameSettings.soundVolume, c.level);
        const std::uint32_t effect = SoundEffectChannels[slot - 1].load();
        ASSERT_NE(effect, 0u) << "the test effect plays";
        ASSERT_TRUE(platform::BASS_ChannelGetAttribute(effect, platform::kAttribVolume, &volume));
        EXPECT_FLOAT_EQ(volume, c.heard) << c.level;
    }
}

TEST_F(SettingsPageElements, SwitchesChangeMemoryAtOnceAndTheFileOnlyOnApply)
{
    GameSettings.languageID = "unknown";
    GameSettings.confirmWindows = true;
    GameSettings.fullScreen = false;
    // Writes the starting values first, so there is a file to compare with before and after Apply.
    SaveSettingsFile(SettingsPath());
    const std::string before = FileText(SettingsPath());
    OpenSettings();
    EXPECT_EQ(Spin(2)->Value(), 0) << "an unknown language shows the first entry";
    // Picture 4 stands for a switch that is off: full screen is off from the start, and the other
    // switch arrives there by the click.
    EXPECT_EQ(Switch(0)->FPatternNormal, 4);
    Click(Switch(1));
    EXPECT_FALSE(GameSettings.confirmWindows);
    EXPECT_EQ(Switch(1)->FPatternNormal, 4);
    EXPECT_EQ(FileText(SettingsPath()), before);

    Click(Apply());
    EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageMainMenu);
    EXPECT_EQ(GUIMenuMessageBox, nullptr) << "the screen mode did not change";
    // The unknown id is not kept. Apply stores the entry shown, which is the first, even though
    // the player never touched the language.
    EXPECT_EQ(GameSettings.languageID.Str(), Translate->GetLangDir(0));
    EXPECT_NE(FileText(SettingsPath()), before);
    // Memory goes back to defaults before loading, so the values checked next come from the file.
    GameSettings = tGameSettings{};
    LoadSettingsFile(SettingsPath());
    EXPECT_FALSE(GameSettings.confirmWindows);
    EXPECT_EQ(GameSettings.languageID.Str(), "eng");
}

TEST_F(SettingsPageElements, EscapeKeepsMemoryDropsThePendingLanguageAndLeavesTheFile)
{
    InstallSecondLanguage();
    GameSettings.languageID = "eng";
    SaveSettingsFile(SettingsPath());
    const std::string before = FileText(SettingsPath());
    OpenSettings();
    Click(Switch(1));
    const bool confirm = GameSettings.confirmWindows;
    Spin(1)->SetValue(40);
    // Unlike switches and volumes, a picked language stays pending in the spin edit and reaches
    // languageID only through Apply.
    Spin(2)->SetValue(1);
    ASSERT_TRUE(TGUIpMainMenu::LeaveByEscape());
    EXPECT_EQ(GameSettings.confirmWindows, confirm);
    EXPECT_EQ(GameSettings.soundVolume, 40);
    EXPECT_EQ(GameSettings.languageID.Str(), "eng");
    EXPECT_EQ(FileText(SettingsPath()), before);

    // A switch click, too, drops a language picked and not applied.
    OpenSettings();
    Spin(2)->SetValue(1);
    Click(Switch(1));
    // The click puts the page back to the stored language, which is entry 0.
    EXPECT_EQ(Spin(2)->Value(), 0);
}

TEST_F(SettingsPageElements, ApplyShowsTheMainPageInTheChosenLanguage)
{
    InstallSecondLanguage();
    OpenSettings();
    ASSERT_EQ(Spin(2)->ValueList().size(), 2u);
    Spin(2)->SetValue(1);
    Click(Apply());
    EXPECT_EQ(GameSettings.languageID.Str(), "tst");
    EXPECT_EQ(Translate->GetTR("[MENU New Game]"), "Nu Spel");
    // Reads the labels as well as the dictionary: the new text appears only if the main page is
    // built after the language is loaded.
    std::vector<std::string> texts;
    for (const TGUIeLabel* label : All<TGUIeLabel>())
        texts.push_back(label->OutText());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Nu Spel"), texts.end());
}

TEST_F(SettingsPageElements, WithoutLanguagesOrAWritableFileApplyKeepsWhatItHas)
{
    // No language installed: the stored id stays.
    const fs::path none = fs::path(UserDataFolder) / "no-texts";
    fs::create_directory(none);
    Translate = std::make_unique<TTranslate>(none);
    Translate->Init();
    GameSettings.languageID = "eng";
    OpenSettings();
    Click(Apply());
    EXPECT_EQ(GameSettings.languageID.Str(), "eng");
    EXPECT_EQ(GUIMenuMessageBox, nullptr);

    // The file cannot be written: the box says so and memory keeps the change.
    fs::remove(SettingsPath());
    // A folder with content takes the file's name, so the settings cannot be written there.
    fs::create_directory(SettingsPath());
    WriteFile(SettingsPath() + "/kept", "inside");
    Click(Button(4));
    Click(Switch(1));
    const bool confirm = GameSettings.confirmWindows;
    Click(Apply());
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[MENU ERROR settings not saved]"));
    EXPECT_EQ(GameSettings.confirmWindows, confirm);
    // Even when writing fails, Apply leaves the page, and the box stands over the main page.
    EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageMainMenu);
    EXPECT_EQ(FileText(SettingsPath() + "/kept"), "inside");
}

TEST_F(SettingsPageElements, FullScreenTwiceStillAsksAndYesAutosavesAndQuits)
{
    OpenSettings();
    // Two clicks bring the setting back to where it was, yet Apply still asks: what counts is that
    // the switch was used, not whether the value differs.
    Click(Switch(0));
    Click(Switch(0));
    Click(Apply());
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[MENU resolution change]"));
    EXPECT_EQ(Menu().actualPage, TGUIpMainMenu::pageMainMenu);
    ClickMessageBoxButton(1);
    EXPECT_FALSE(MainForm->Terminated());

    // Entering the page again clears the change.
    Click(Button(4));
    Click(Apply());
    EXPECT_EQ(GUIMenuMessageBox, nullptr);

    // Yes with a failing autosave asks as Quit does; a working one quits.
    fs::create_directory(SlotPath(1));
    WriteFile(SlotPath(1) + "/kept", "inside");
    Click(Button(4));
    Click(Switch(0));
    Click(Apply());
    ClickMessageBoxButton(0);
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[MENU ERROR autosave failed]"));
    EXPECT_FALSE(MainForm->Terminated());
    ClickMessageBoxButton(1);
    // With the folder gone the same steps succeed, and the autosave is written before the program
    // ends.
    fs::remove_all(SlotPath(1));
    Click(Button(4));
    Click(Switch(0));
    Click(Apply());
    ClickMessageBoxButton(0);
    EXPECT_TRUE(MainForm->Terminated());
    EXPECT_TRUE(fs::is_regular_file(SlotPath(1)));
}

class MenuPagesPictures : public fixtures::MainMenuPictures {
protected:
    static FixedString LongestCountry()
    {
        const auto name = [](const tClimateData& c) {
            return TranslatedName("[COUNTRY " + c.climateName.Str() + " NAME]");
        };
        // Compares the translated names by their size in bytes. The first of equal names wins, and
        // an empty climate list makes at() throw instead of giving a wrong entry.
        std::size_t longest = 0;
        for (std::size_t i = 0; i < ClimateDataArray.size(); ++i)
            if (name(ClimateDataArray[i]).size() > name(ClimateDataArray[longest]).size())
                longest = i;
        return ClimateDataArray.at(longest).climateName;
    }
    static void CaptionsInsideTheirButtons()
    {
        for (int slot = 1; slot <= 8; ++slot) {
            const TGUIeButton* button =
                ButtonWith([slot](const TGUIeButton& b) { return b.ID == slot && b.HintText.empty(); });
            // Labels are matched by height alone and may stick out sideways, which is the very
            // thing checked. Empty ones are passed over.
            for (const TGUIeLabel* label : All<TGUIeLabel>())
                if (label->Y() >= button->Y() && label->Y() < button->Y() + static_cast<float>(button->Height()) &&
                    !label->OutText().empty()) {
                    EXPECT_GE(label->X(), button->X()) << label->OutText();
                    EXPECT_LE(label->X() + static_cast<float>(label->Width()),
                              button->X() + static_cast<float>(button->Width()))
                        << label->OutText();
                }
        }
    }
};

TEST_F(MenuPagesPictures, TheLoadPageTheProgressAndTheSettingsAreDrawn)
{
    // Without an OpenGL device there is no picture to read back.
    if (!dynamic_cast<platform::TGLDevice*>(GameDevice.get()))
        GTEST_SKIP() << "no OpenGL";
    // The longest country name on a filled slot, a damaged slot and six empty ones.
    GameState.countryID = LongestCountry();
    SaveGameToFile(UserDataFolder + SaveSlotFileName(2));
    std::ofstream(UserDataFolder + SaveSlotFileName(3), std::ios::binary) << "damaged";
    OpenMenu();
    Click(Button(2));
    CaptionsInsideTheirButtons();
    const std::vector<uint32_t> page = Frame("load-page.png");
    Click(Back());
    Click(Button(4));
    const std::vector<uint32_t> settings = Frame("settings-page.png");
    EXPECT_GT(Compare(page, settings, 382, 250, 717, 600).first, 1000) << "the pages differ";
    // Nothing was changed, so Apply asks nothing and gives back the main page, from which the load
    // page is opened next.
    Click(
        ButtonWith([](const TGUIeButton& b) { return b.HintText == TranslatedName("[MENU button apply settings]"); }));

    // The progress window halfway through a load.
    struct TWatch : tGameViewEvents {
        bool taken = false;
        void FileProgressStep() override
        {
            ScreensView().FileProgressStep();
            // The step is passed on first, so the window is up to date. Doubling the value avoids
            // rounding half of an odd maximum, and the flag limits this to one picture: with a
            // maximum of 125000 it is taken at 62500.
            if (!taken && GUIFileProgress && GUIFileProgress->ActValue() * 2 >= GUIFileProgress->MaxValue) {
                taken = true;
                Frame("load-progress.png");
            }
        }
        void MainAreaChanged(tGameMainAreas area) override { ScreensView().MainAreaChanged(area); }
    } watch;
    Click(Button(2));
    SetGameView(&watch);
    Click(ButtonWith([](const TGUIeButton& b) { return b.ID == 2 && b.HintText.empty(); }));
    EXPECT_TRUE(watch.taken);
    EXPECT_EQ(GUIMainMenu, nullptr);
}

class MenuPagesLargePictures : public MenuPagesPictures {
protected:
    // Runs the inherited checks on a larger screen, where button and text sizes could drift apart.
    platform::TClientSize ScreenSize() const override { return {1920, 1080}; }
};

TEST_F(MenuPagesLargePictures, TheLoadPageKeepsItsCaptionsInsideTheButtons)
{
    if (!dynamic_cast<platform::TGLDevice*>(GameDevice.get()))
        GTEST_SKIP() << "no OpenGL";
    GameState.countryID = LongestCountry();
    SaveGameToFile(UserDataFolder + SaveSlotFileName(2));
    OpenMenu();
    Click(Button(2));
    CaptionsInsideTheirButtons();
    Frame("load-page-1920.png", 1920);
}

} // namespace
} // namespace quorvane

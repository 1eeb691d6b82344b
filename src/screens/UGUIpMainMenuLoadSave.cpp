// The load and save pages of the main menu: the eight slots with the captions their files'
// headers give, the load with its progress window and the save with its hint.

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/UTranslate.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "screens/GameWindows.h"
#include "screens/MainMenuHost.h"
#include "screens/UGUIpFileProgress.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMission.h"
#include "simulation/GameWorld.h"
#include "simulation/ULogMessages.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane {

namespace {

constexpr int32_t kSlotCount = 8;
constexpr std::uint8_t kSlotSkin = 8;
constexpr std::uint8_t kEmptySlotSkin = 14;
constexpr std::uint8_t kSlotFontSize = 2;
constexpr int32_t kProgressRefresh = 600;

// The file's modification time in local time, as the player's clock showed it; false when the
// file cannot be asked.
bool FileModified(const std::string& path, TDateTime& result)
{
    std::error_code error;
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
    if (error)
        return false;
    const auto system = std::chrono::file_clock::to_sys(written);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return false;
    TDateTime day = 0;
    TDateTime time = 0;
    if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, day) ||
        !TryEncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0, time))
        return false;
    result = day + time;
    return true;
}

// What the slot's caption says of its file: the country and the difficulty, empty when the header
// cannot be read.
std::string SlotInfo(const tSaveHeader& header)
{
    if (!header.valid)
        return {};
    return TranslatedName("[COUNTRY " + header.countryID + " NAME]") + " (" + header.difficultyText + ")";
}

// The steps a load takes: every cell of the map in memory freed and read again, every plant
// freed.
int32_t LoadSteps()
{
    int64_t steps = 0;
    if (MissionData)
        steps += int64_t{MissionData->MapSizeX} * MissionData->MapSizeY * 2;
    if (PlantList)
        steps += PlantList->Count();
    if (WildPlantList)
        steps += WildPlantList->Count();
    return static_cast<int32_t>(std::min<int64_t>(steps, INT32_MAX));
}

// What the load's start changes and a failed load must give back: the message log the new HUD
// empties, and the view.
struct tKeptView {
    std::vector<tLogMessage> log = LogMessages;
    double zoom = MapZoom;
    int32_t cursorX = CursorCellX;
    int32_t cursorY = CursorCellY;
    bool nightMusic = NightMusicFlag;
    bool fastMusic = FastForwardMusicFlag;

    void Restore() const
    {
        ReplaceLogMessages(log);
        MapZoom = zoom;
        CursorCellX = cursorX;
        CursorCellY = cursorY;
        NightMusicFlag = nightMusic;
        FastForwardMusicFlag = fastMusic;
    }
};

} // namespace

void TGUIpMainMenu::BuildSlotPage(const tPanel& panel, bool save)
{
    TGfxImage* image = MenuImage("main_btn_242x37");
    const int32_t buttonWidth = image ? image->PatternSize().x : 0;
    const float x = static_cast<float>(Round(panel.x + panel.w / 2.0 - buttonWidth / 2.0));
    const THandler handler = save ? &TGUIpMainMenu::SaveGameButtonClickEvent : &TGUIpMainMenu::LoadGameButtonClickEvent;
    for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
        TGUIeButton* button = AddButton(x, panel.y + static_cast<float>(41 * (slot + 2) + 31), image, 0, handler);
        button->ID = slot;
        const bool autosave = slot == 1;
        const auto addLabel = [&](float dy) {
            return container->AddNew<TGUIeLabel>(
                {.y = button->Y() + dy, .skin = kSlotSkin, .fontNum = FFontNum, .fontSize = kSlotFontSize});
        };
        TGUIeLabel* title = nullptr;
        TGUIeLabel* info = nullptr;
        TGUIeLabel* date = nullptr;
        if (autosave) {
            title = addLabel(0);
            title->setText("[" + TranslatedName("[MENU autosave slot]") + "]");
            info = addLabel(13);
        } else {
            info = addLabel(0);
            date = addLabel(14);
        }
        const std::string path = UserDataFolder + SaveSlotFileName(slot);
        if (FileExists(path)) {
            info->setText(SlotInfo(ReadSaveHeader(path)));
            TDateTime modified = 0;
            if (date && FileModified(path, modified))
                date->setText(
                    FormatDateTime(FormatSettings.ShortDateFormat + " " + FormatSettings.LongTimeFormat, modified));
        } else {
            info->setText(TranslatedName("[MENU empty slot]"));
            info->skinNum = kEmptySlotSkin;
            info->SetY(info->Y() + (autosave ? -1.0f : 7.0f));
            if (title)
                title->skinNum = kEmptySlotSkin;
            if (!save)
                button->SetButtonEnabled(false);
        }
        // The autosave is the clock's own slot: it is never saved into by hand.
        if (save && autosave) {
            button->SetButtonEnabled(false);
            title->skinNum = kEmptySlotSkin;
            info->skinNum = kEmptySlotSkin;
        }
        for (TGUIeLabel* label : {title, info, date})
            if (label)
                label->SetX(static_cast<float>(Round(button->X() + button->Width() / 2.0 - label->Width() / 2.0)));
    }
    AddButton(static_cast<float>(Round(panel.x + panel.w / 2.0 - 24)), panel.y + static_cast<float>(panel.h - 56),
              MenuImage("gui_buttons_48x32"), 4, &TGUIpMainMenu::BackButtonClickEvent, "[MENU button back]");
}

void TGUIpMainMenu::LoadGameButtonClickEvent(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    if (!Sender || !Sender->ObjectEnabled())
        return;
    const std::string name = SaveSlotFileName(Sender->ID);
    if (name.empty())
        return;
    const tKeptView kept;
    bool loaded = false;
    {
        const TLongOperation operation(false);
        auto* progress = container->AddNew<TGUIpFileProgressWin>();
        GUIFileProgress = progress;
        progress->TextLabel()->setText(TranslatedName("[MENU please wait loading]"));
        progress->RefreshValue = kProgressRefresh;
        progress->MaxValue = LoadSteps();
        progress->ShowWin();
        MainMenuHost().ResetViewState();
        CreateGUIMission();
        loaded = LoadGameFromFile(UserDataFolder + name);
        GUIFileProgress = nullptr;
        container->Remove(progress);
        if (loaded) {
            GameExists = true;
            RemoveMainMenu();
            // The loaded fields' and buildings' panels came after the HUD; as after a new game,
            // they go under it before the first frame rather than over several.
            MainMenuHost().SortGUIObjects();
        } else {
            std::fprintf(stderr, "Quorvane: %s was not loaded: %s\n", name.c_str(), LastLoadGameError().c_str());
            // The game in memory was put back as it was: it stays, with its log and its view.
            kept.Restore();
            ResetData();
            ShowMessageBox("[MENU ERROR content files missing]", 0, false);
        }
        if (GUIMission)
            GUIMission->doGUIRefresh = true;
    }
}

void TGUIpMainMenu::SaveGameButtonClickEvent(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    if (!Sender || !Sender->ObjectEnabled() || GUIMenuMessageBox)
        return;
    const std::string name = SaveSlotFileName(Sender->ID);
    if (name.empty() || Sender->ID == 1)
        return;
    bool saved = false;
    {
        const TLongOperation operation;
        try {
            SaveGameToFile(UserDataFolder + name);
            saved = true;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Quorvane: %s was not saved: %s\n", name.c_str(), e.what());
        }
    }
    if (!saved) {
        ShowMessageBox("[MENU ERROR save failed]", 0, false);
        return;
    }
    GameSaved = true;
    SetPage(pageMainMenu);
    ResetData();
}

} // namespace quorvane

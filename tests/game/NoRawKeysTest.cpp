// With every window of the game open in turn (the farmers centre on each category, the
// territory window, the panels, the market, the contracts on each tab, the production, the
// bank, the forecast, the statistics, the monthly summary, the game end, a text window, a
// confirmation and the main menu's pages), no text anywhere in the GUI tree holds a
// translation key or an item's name key left untranslated. Texts are held against the keys
// themselves, not against brackets: the autosave slot's title is bracketed by design.

#include "core/DefinitionRecords.h"
#include "core/UBuildings.h"
#include "core/UGameVariables.h"
#include "game/HostRunFixture.h"
#include "gui/UGUI.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "gui/UGUIeProgressbar.h"
#include "gui/UGUIeSpinEdit.h"
#include "gui/UGUIeWindow.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpMainMenu.h"
#include "shell/HeadlessGame.h"
#include "shell/NamedWindows.h"
#include "simulation/UBuildings.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "support/CatalogueFixtures.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

using NoRawKeys = fixtures::ProgramStateTest;

// Every key of the English language files and every item's name key.
std::set<std::string> AllKeys()
{
    std::set<std::string> keys;
    for (const auto& entry : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "content/text/eng")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            if (line.starts_with('[') && line.find(']') != std::string::npos)
                keys.insert(line.substr(0, line.find(']') + 1));
    }
    keys.merge(fixtures::CatalogueItemNames());
    return keys;
}

// Every text an element shows or hints, its children's included.
void CollectTexts(const TGUIObject& element, std::vector<std::string>& texts)
{
    texts.push_back(element.HintText);
    if (const auto* label = dynamic_cast<const TGUIeLabel*>(&element))
        texts.push_back(label->OutText());
    if (const auto* label = dynamic_cast<const TGUIeFragmentedLabel*>(&element))
        texts.push_back(label->OutText());
    if (const auto* button = dynamic_cast<const TGUIeButton*>(&element))
        texts.push_back(button->ButtonText());
    if (const auto* box = dynamic_cast<const TGUIeMessageBox*>(&element))
        texts.push_back(box->messageText());
    if (const auto* confirm = dynamic_cast<const TGUIpConfirm*>(&element))
        texts.push_back(confirm->outText());
    if (const auto* window = dynamic_cast<const TGUIeWindow*>(&element))
        texts.push_back(window->HeaderText());
    if (const auto* bar = dynamic_cast<const TGUIeProgressbar*>(&element)) {
        texts.push_back(bar->suffix);
        texts.push_back(bar->outText);
    }
    if (auto* spin = dynamic_cast<TGUIeSpinEdit*>(const_cast<TGUIObject*>(&element))) {
        texts.push_back(spin->ValueSuffix());
        for (const auto& value : spin->ValueList())
            texts.push_back(value);
    }
    for (std::int32_t i = 0; element.container && i < element.container->Count(); ++i)
        CollectTexts(*element.container->GetItem(i), texts);
}

// The keys found in the texts: every bracketed stretch that is one of the keys.
std::set<std::string> RawKeys(const std::vector<std::string>& texts, const std::set<std::string>& keys)
{
    std::set<std::string> found;
    for (const std::string& text : texts)
        for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
            const std::size_t close = text.find(']', open);
            if (close == std::string::npos)
                break;
            if (const std::string key = text.substr(open, close - open + 1); keys.count(key))
                found.insert(key + " in \"" + text + "\"");
        }
    return found;
}

// Every window closed by its own close steps.
void CloseWindows()
{
    const TGUI::TEventScope scope(*GUIRoot);
    CloseOldGameWindows();
    if (GUITextWindow)
        FreeTextWindowOK();
    if (GUIConfirm && GUIMouseEvents)
        GUIMouseEvents->GUImbConfirmNoClick(nullptr, 0, 0, platform::mbLeft, 0);
    if (GUIMainMenu)
        TGUIpMainMenu::RemoveMainMenu();
}

TEST_F(NoRawKeys, NoWindowShowsAKeyLeftUntranslated)
{
    fixtures::LinkBuiltPack();
    THeadlessGame game;
    std::string error;
    tHeadlessGameSetup setup;
    setup.seed = 3;
    ASSERT_TRUE(game.Start(setup, error)) << error;

    // A field, a production building, goods in storage and a month played, so that the
    // panels, the production window, the market, the contracts and the statistics have rows.
    TTerritory* field = TerritoryList->AddNewTerritory({60, 60, 0}, 5, 4, 0, otOwnRented);
    ASSERT_NE(field, nullptr);
    tBuildingData juice;
    ASSERT_GE(FindBuildingData("[BUILDING PROCESSING JUICE SMALL]", juice), 0);
    tCommand command;
    command.itemName = juice.buildingName;
    command.fromPos = {20, 84, 0};
    command.toPos = {24, 87, 0};
    command.selectedItemCost1 = juice.price;
    ASSERT_NE(BuildingList->AddNewBuilding(command, juice, otOwnBought), nullptr);
    ASSERT_NE(StorageList->AddProductToStorage("[PRODUCT APPLE]", 500, 12, qFirstClass, false, -1, false), -1);
    for (int day = 0; day < 35; ++day)
        ASSERT_TRUE(game.RunDay());
    game.TakeLines();
    // A saved game, for the load page.
    SaveGameToFile(UserDataFolder + SaveSlotFileName(2));

    const std::set<std::string> keys = AllKeys();
    ASSERT_GT(keys.size(), 500u);
    int opened = 0;
    std::size_t shown = 0;
    for (const std::string& name : NamedWindows()) {
        CloseWindows();
        if (!OpenNamedWindow(name, error)) {
            ADD_FAILURE() << name << ": " << error;
            continue;
        }
        ++opened;
        std::vector<std::string> texts;
        for (std::int32_t i = 0; i < GUIRoot->Count(); ++i)
            CollectTexts(*GUIRoot->GetItem(i), texts);
        shown += static_cast<std::size_t>(
            std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); }));
        for (const std::string& raw : RawKeys(texts, keys))
            ADD_FAILURE() << "with the " << name << " window open: " << raw;
    }
    CloseWindows();
    EXPECT_EQ(opened, static_cast<int>(NamedWindows().size()));
    // The walk reads the windows' texts, not an empty tree.
    EXPECT_GT(shown, 5000u);
}

} // namespace
} // namespace quorvane

#include "shell/NamedWindows.h"

#include "core/DefinitionRecords.h"
#include "core/UBuildings.h"
#include "core/UGameVariables.h"
#include "gui/UGUI.h"
#include "gui/UGUIeButton.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpContracts.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/WindowKinds.h"
#include "simulation/GameView.h"
#include "simulation/MissionWindows.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

#include <functional>
#include <map>
#include <optional>

namespace quorvane {

namespace {

bool FarmersCentre(tFarmersCenterMainCategory category)
{
    MissionData->CreateGUIFarmersCenter(nullptr, -1, -1, "", {.mainCategory = category});
    return GUIFarmersCenter != nullptr;
}

// The territory window of the player's first field: its rent ended, sold or bought out.
bool Territory(std::string& error)
{
    for (std::int32_t i = 0; TerritoryList && i < TerritoryList->Count(); ++i) {
        const TTerritory* field = TerritoryList->GetGround(i);
        if (field->IsPlayers()) {
            MissionData->CreateGUIRentBuySellTerritory(false, field->properties.ID);
            return GUIRentBuySellTerritory != nullptr;
        }
    }
    error = "the player holds no field";
    return false;
}

bool Production(std::string& error)
{
    for (std::int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i) {
        const TBuilding* building = BuildingList->GetItem(i);
        if (building->IsPlayers() && building->buildingProperties.buildingType == sbBuildings_Production) {
            MissionData->CreateGUIProduction(building);
            return GUIProduction != nullptr;
        }
    }
    error = "the player has no production building";
    return false;
}

// The contracts window, on a tab as its tab button shows it when one is given.
bool Contracts(std::optional<TGUIpContracts::tTab> tab)
{
    MissionData->CreateGUIContracts();
    TGUIpContracts* window = OpenContracts();
    if (window && tab)
        window->ChooseTab(*tab);
    return window != nullptr;
}

// The open main menu's button on its page with the ID (or, for -1, the hint's key); nil when
// the page has none.
const TGUIeButton* MenuButton(std::int32_t id, const std::string& hintKey)
{
    const std::string hint = hintKey.empty() ? "" : TranslatedName(hintKey);
    for (std::int32_t i = 0; i < GUIMainMenu->container->Count(); ++i) {
        const auto* button = dynamic_cast<const TGUIeButton*>(GUIMainMenu->container->GetItem(i));
        if (button && button->FMouseUpEvent && (id >= 0 ? button->ID == id : button->HintText == hint))
            return button;
    }
    return nullptr;
}

// The entry of a main page's button or of a new-game page's Next (by the ID or, for -1, the
// hint's key), chosen as a release on the button chooses it: nothing while it is disabled.
bool ChooseMenuEntry(std::int32_t id, const std::string& hintKey = "")
{
    auto* menu = dynamic_cast<TGUIpMainMenu*>(GUIMainMenu);
    const TGUIeButton* button = menu ? MenuButton(id, hintKey) : nullptr;
    if (!button)
        return false;
    const TGUI::TEventScope scope(*GUIRoot);
    if (button->ObjectEnabled())
        menu->ChooseEntry(button->ID);
    return true;
}

// The campaign on the new-game page, as its radio button chooses it.
bool ChooseCampaign()
{
    constexpr std::int32_t kCampaignID = 10;
    auto* menu = dynamic_cast<TGUIpMainMenu*>(GUIMainMenu);
    if (!menu || !MenuButton(kCampaignID, ""))
        return false;
    const TGUI::TEventScope scope(*GUIRoot);
    menu->ChooseNewGameKind(kCampaignID);
    return true;
}

// The main menu on a page: the main page's button of the ID, then Next as many times; false
// when the menu shows another page.
bool MenuPage(std::int32_t id, int nexts, TGUIpMainMenu::TPageType page, std::string& error)
{
    MissionData->CreateGUIMainMenu();
    bool pressed = id < 0 || ChooseMenuEntry(id);
    // The campaign is the kind the new-game pages go on with.
    if (pressed && id == 1 && nexts > 0)
        pressed = ChooseCampaign();
    for (int i = 0; pressed && i < nexts; ++i)
        pressed = ChooseMenuEntry(-1, "[MENU button next]");
    const auto* menu = dynamic_cast<const TGUIpMainMenu*>(GUIMainMenu);
    if (pressed && menu && menu->actualPage != page)
        error = "the main menu shows another page";
    return pressed && menu && menu->actualPage == page;
}

// The load page, with the running game written into the first slot saved by hand when no slot
// holds a game yet: the menu's Load button, and the slots' own, wait for a saved game.
bool LoadPage(std::string& error)
{
    if (!TGUIpMainMenu::IsThereAnySavedGame()) {
        try {
            SaveGameToFile(UserDataFolder + SaveSlotFileName(2));
        } catch (const EStreamError& e) {
            error = std::string("the game cannot be saved for the load page: ") + e.what();
            return false;
        }
    }
    return MenuPage(2, 0, TGUIpMainMenu::pageLoad, error);
}

// The control panels of the player's first field and first building, as a click on each shows them.
bool Panels(std::string& error)
{
    std::int32_t shown = 0;
    for (std::int32_t i = 0; TerritoryList && i < TerritoryList->Count(); ++i)
        if (const TTerritory* field = TerritoryList->GetGround(i); field->IsPlayers()) {
            TerritoryList->ShowControlPanel(field->properties.ID);
            ++shown;
            break;
        }
    for (std::int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i)
        if (const TBuilding* building = BuildingList->GetItem(i); building->IsPlayers()) {
            BuildingList->ShowControlPanel(building->buildingProperties.ID);
            ++shown;
            break;
        }
    if (!shown)
        error = "the player holds no field and no building";
    return shown > 0;
}

// What the sell button of a building's panel opens: the farmhouse answers in a text window
// that it cannot be sold, a bought building asks first.
bool SellBuilding(bool bought, std::string& error)
{
    for (std::int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i) {
        const TBuilding* building = BuildingList->GetItem(i);
        const tBuildingProperties& p = building->buildingProperties;
        if (!building->IsPlayers() || (p.priceOfBought > 0) != bought)
            continue;
        if (!bought) {
            MissionData->CreateTextWindow(TranslatedName("[GUI BUILDING CAN'T SELL BASE BUILDING]"), false, true);
            return true;
        }
        tBuildingData definition;
        FindBuildingData(p.buildingDataItemName.Str(), definition);
        GameView().OpenConfirmation({.text = TranslatedName("[GUI BUILDING CONFIRM SELL BUILDING]") + " <br> " +
                                             TranslatedName(definition.buildingName) + " <br> " +
                                             TranslatedName("[INCOME]") + std::to_string(p.priceOfBought / 2) +
                                             GetCurrencyName()});
        return true;
    }
    error = bought ? "the player has bought no building" : "the player has no farmhouse";
    return false;
}

using TOpener = std::function<bool(std::string&)>;

// The scenario name of the kind's window, opened as its button opens it; the names of its other
// openings begin with it.
std::string Name(tMissionWindow kind)
{
    return WindowKind(kind).scenarioName;
}

const std::vector<std::pair<std::string, TOpener>>& Openers()
{
    const auto centre = [](tFarmersCenterMainCategory c) { return [c](std::string&) { return FarmersCentre(c); }; };
    const auto contracts = [](std::optional<TGUIpContracts::tTab> tab) {
        return [tab](std::string&) { return Contracts(tab); };
    };
    const auto menu = [](std::int32_t id, int nexts, TGUIpMainMenu::TPageType page) {
        return [id, nexts, page](std::string& error) { return MenuPage(id, nexts, page, error); };
    };
    using M = TGUIpMainMenu;
    static const std::vector<std::pair<std::string, TOpener>> openers = {
        {Name(mwFarmersCenter), centre(mcNone)},
        {Name(mwFarmersCenter) + "-roads", centre(mcRoad)},
        {Name(mwFarmersCenter) + "-plants", centre(mcPlants)},
        {Name(mwFarmersCenter) + "-fertilizers", centre(mcFertilizers)},
        {Name(mwFarmersCenter) + "-sprays", centre(mcSpray)},
        {Name(mwFarmersCenter) + "-animals", centre(mcAnimals)},
        {Name(mwFarmersCenter) + "-buildings", centre(mcBuildings)},
        {Name(mwFarmersCenter) + "-vehicles", centre(mcVehicles)},
        {Name(mwFarmersCenter) + "-workers", centre(mcFarmWorkers)},
        {Name(mwRentBuySellTerritory), Territory},
        {"panels", Panels},
        {Name(mwMarket),
         [](std::string&) {
             MissionData->CreateGUIMarket();
             return GUIMarket != nullptr;
         }},
        {Name(mwContracts), contracts(std::nullopt)},
        {Name(mwContracts) + "-offers", contracts(TGUIpContracts::tabAvailable)},
        {Name(mwContracts) + "-done", contracts(TGUIpContracts::tabDone)},
        {Name(mwContracts) + "-achievements", contracts(TGUIpContracts::tabAchievements)},
        {Name(mwProduction), Production},
        {Name(mwBank),
         [](std::string&) {
             MissionData->CreateGUIBank();
             return GUIBank != nullptr;
         }},
        {Name(mwWeatherForecast),
         [](std::string&) {
             MissionData->CreateGUIWeatherForecast();
             return GUIWeatherForecast != nullptr;
         }},
        {Name(mwStatisticsAchievements),
         [](std::string&) {
             MissionData->CreateGUIStatisticsAchievements();
             return GUIStatisticsAchievements != nullptr;
         }},
        {Name(mwMonthlySummary),
         [](std::string&) {
             // The summary of the month that ended last, as the first of a month opens it.
             MissionData->CreateGUIMonthlySummary(GameState.gameDate - 1);
             return GUIMonthlySummary != nullptr;
         }},
        {Name(mwGameEnd),
         [](std::string&) {
             MissionData->CreateGUIGameEnd();
             return GUIGameEnd != nullptr;
         }},
        {Name(mwTextWindow), [](std::string& error) { return SellBuilding(false, error) && GUITextWindow; }},
        {"confirm", [](std::string& error) { return SellBuilding(true, error) && GUIConfirm; }},
        {Name(mwMainMenu), menu(-1, 0, M::pageMainMenu)},
        {Name(mwMainMenu) + "-new", menu(1, 0, M::pageNewGame)},
        {Name(mwMainMenu) + "-country", menu(1, 1, M::pageNewGameCountry)},
        {Name(mwMainMenu) + "-colour", menu(1, 2, M::pageNewGameColor)},
        {Name(mwMainMenu) + "-difficulty", menu(1, 3, M::pageNewGameDifficulty)},
        {Name(mwMainMenu) + "-load", LoadPage},
        {Name(mwMainMenu) + "-save", menu(3, 0, M::pageSave)},
        {Name(mwMainMenu) + "-settings", menu(4, 0, M::pageSettings)},
        {Name(mwMainMenu) + "-credits", menu(5, 0, M::pageCredits)},
        {Name(mwMainMenu) + "-quit", menu(6, 0, M::pageMainMenu)},
    };
    return openers;
}

} // namespace

const std::vector<std::string>& NamedWindows()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, open] : Openers())
            all.push_back(name);
        return all;
    }();
    return names;
}

bool OpenNamedWindow(const std::string& name, std::string& error)
{
    if (!MissionData) {
        error = "no game runs";
        return false;
    }
    for (const auto& [known, open] : Openers()) {
        if (known != name)
            continue;
        if (open(error))
            return true;
        if (error.empty())
            error = "the " + name + " window did not open";
        return false;
    }
    error = "no window is called " + name;
    return false;
}

} // namespace quorvane

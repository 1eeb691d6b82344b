// The new-game pages of the main menu: the kind of game, the country, the farm colour and the
// difficulty, and the start of the game.

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeSpinEdit.h"
#include "screens/GameWindows.h"
#include "screens/MainMenuHost.h"
#include "screens/UGUIpMainMenu.h"
#include "simulation/UClimate.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace quorvane {

namespace {

constexpr std::uint8_t kListSkin = 2;
constexpr int32_t kDescriptionWidth = 260;
constexpr int32_t kDescriptionHeight = 180;
constexpr int32_t kDescriptionLineDistance = -5;
constexpr int32_t kListHeight = 32;
// These IDs serve twice, on the radio buttons and on the page's Next button. 10 and 11 reach
// ChooseEntry through MenuButtonClickEvent; 14 goes with PlayGameButtonClickEvent, which does not
// read the ID.
constexpr int32_t kIdCampaign = 10;
constexpr int32_t kIdFreePlay = 11;
constexpr int32_t kIdTutorial = 14;
constexpr const char* kTutorialCountry = "AUSTRALIA";

// The position in this list is the colour number itself: the same 0 to 3 goes into SelectedColour,
// picks the picture's pattern and ends the description key, so reordering the keys alone would
// pair names with the wrong pictures.
constexpr std::array<const char*, kFarmColourCount> kColourKeys{"[COLOR GREEN]", "[COLOR RED]", "[COLOR BLUE]",
                                                                "[COLOR YELLOW]"};
// Indexed by SelectedDifficulty, 0 to 2, in step with the texts below.
constexpr std::array<const char*, 3> kDifficultyKeys{"[MENU difficulty easy]", "[MENU difficulty medium]",
                                                     "[MENU difficulty hard]"};
constexpr std::array<const char*, 3> kDifficultyTextKeys{"[MENU difficulty TEXT easy]", "[MENU difficulty TEXT medium]",
                                                         "[MENU difficulty TEXT hard]"};

// With the climate name "AUSTRALIA" and the part "NAME" the key is "[COUNTRY AUSTRALIA NAME]". The
// index is not checked, so callers must keep it below the size of ClimateDataArray.
std::string CountryKey(std::size_t index, const char* part)
{
    return "[COUNTRY " + ClimateDataArray[index].climateName.Str() + " " + part + "]";
}

// The number counts from 0: green, the first colour, gives "[COLOR DESC 0]".
std::string ColourDescriptionKey(int32_t colour)
{
    return "[COLOR DESC " + std::to_string(colour) + "]";
}

// The stored choice, held inside the list it indexes.
int32_t ShownEntry(int32_t stored, std::size_t count)
{
    // With four entries a stored 7 becomes 3 and a -1 becomes 0. The empty list is answered first
    // because clamp needs an upper bound not below the lower one, and that bound would be -1. The
    // 0 it then gives is no valid index, so callers test for an empty list themselves.
    return count == 0 ? 0 : std::clamp<int32_t>(stored, 0, static_cast<int32_t>(count) - 1);
}

// The entry a list spin edit shows.
int32_t EntryOf(const TGUIObject* sender)
{
    // A null sender or another kind of element fails the cast and gives -1, which both change
    // handlers reject.
    const auto* list = dynamic_cast<const TGUIeSpinEdit*>(sender);
    return list ? static_cast<int32_t>(Round(static_cast<double>(list->Value()))) : -1;
}

} // namespace

// The callers pass text that is already translated, or an empty string when there is no country to
// describe.
TGUIeFragmentedLabel* TGUIpMainMenu::AddDescription(float x, float y, const std::string& text)
{
    auto* label = container->AddNew<TGUIeFragmentedLabel>({.x = x,
                                                           .y = y,
                                                           .width = kDescriptionWidth,
                                                           .height = kDescriptionHeight,
                                                           .skin = MenuLabelSkin,
                                                           .text = text});
    label->setTextDistance(kDescriptionLineDistance);
    return label;
}

// Pattern 0 is the selected look, 4 the other. A click does not change the button itself: its
// handler stores the choice and rebuilds the page, which draws every radio anew from the stored
// value.
void TGUIpMainMenu::AddRadio(float x, float y, int32_t id, bool selected, const std::string& key, THandler handler)
{
    TGUIeButton* radio = AddButton(x, y, MenuImage("radio_btn_32x32"), selected ? 0 : 4, handler);
    radio->ID = id;
    AddLabel(x + 50, y + 4, key, selected ? MenuSelectedLabelSkin : MenuLabelSkin);
}

void TGUIpMainMenu::AddNextBack(const tPanel& panel, int32_t nextID, THandler next, THandler back, bool enabled)
{
    TGfxImage* image = MenuImage("gui_buttons_48x32");
    const float y = panel.y + static_cast<float>(panel.h - 51);
    // Both buttons are placed from the panel's middle and rounded to whole pixels: a panel 400
    // wide at x 100 has its middle at 300, which puts Next at 231 and Back at 305.
    TGUIeButton* nextButton =
        AddButton(static_cast<float>(Round(panel.x + panel.w / 2.0 - 69)), y, image, 0, next, "[MENU button next]");
    // Pages that share MenuButtonClickEvent are told apart by this ID. Back gets none, since each
    // page passes its own handler for it.
    nextButton->ID = nextID;
    nextButton->SetButtonEnabled(enabled);
    AddButton(static_cast<float>(Round(panel.x + panel.w / 2.0 + 5)), y, image, 4, back, "[MENU button back]");
}

TGUIeSpinEdit* TGUIpMainMenu::AddList(const tPanel& panel, std::vector<std::string> entries, int32_t shown)
{
    auto* list = container->AddNew<TGUIeSpinEdit>({.x = panel.x + 32,
                                                   .y = panel.y + 170,
                                                   .skin = kListSkin,
                                                   .buttonImage = MenuImage("btn_16x16"),
                                                   .secondPattern = 4,
                                                   .style = TGUIeSpinEdit::StyleList,
                                                   .width = panel.w - 76,
                                                   .height = kListHeight});
    list->ValueList() = std::move(entries);
    // The value goes in before the handler: writing it raises the change event.
    list->SetValue(shown);
    // The list goes back without a change handler; the caller attaches one after the description
    // and the picture exist.
    return list;
}

void TGUIpMainMenu::BuildNewGamePage(const tPanel& panel)
{
    // Two flags hold three kinds, with campaign as neither set. ChooseNewGameKind sets at most one
    // of them, which leaves exactly one radio selected; with both set, none would be.
    const bool tutorial = MenuTutorialChoice && !MenuFreePlayChoice;
    const bool freePlay = MenuFreePlayChoice && !MenuTutorialChoice;
    const bool campaign = !MenuFreePlayChoice && !MenuTutorialChoice;
    const float x = panel.x + 38;
    AddRadio(x, panel.y + 160, kIdCampaign, campaign, "[MENU difficulty campaign]",
             &TGUIpMainMenu::FreePlayButtonClickEvent);
    AddRadio(x, panel.y + 210, kIdFreePlay, freePlay, "[MENU difficulty freeplay]",
             &TGUIpMainMenu::FreePlayButtonClickEvent);
    AddRadio(x, panel.y + 260, kIdTutorial, tutorial, "[MENU difficulty tutorial]",
             &TGUIpMainMenu::FreePlayButtonClickEvent);
    const char* text = MenuTutorialChoice   ? "[MENU difficulty TEXT tutorial]"
                       : MenuFreePlayChoice ? "[MENU difficulty TEXT freeplay]"
                                            : "[MENU difficulty TEXT campaign]";
    AddDescription(x, panel.y + 320, TranslatedName(text));

    // Without a country there is no game to start.
    const bool countries = !ClimateDataArray.empty();
    // The tutorial skips the country, colour and difficulty pages, as its Next starts the game
    // directly. The selections are therefore written here, while the page is built, and they
    // replace what the player chose before: switching to free play afterwards finds these values
    // on the later pages.
    if (tutorial) {
        // The tutorial plays in its own country in the first colour at the easiest difficulty.
        SelectedDifficulty = 0;
        SelectedColour = 0;
        // A negative result, for a country not in the list, becomes 0, the first country.
        SelectedCountryIndex = std::max(FindClimateIndexByName(FixedString(kTutorialCountry)), 0);
        AddNextBack(panel, kIdTutorial, &TGUIpMainMenu::PlayGameButtonClickEvent, &TGUIpMainMenu::BackButtonClickEvent,
                    countries);
    } else {
        AddNextBack(panel, freePlay ? kIdFreePlay : kIdCampaign, &TGUIpMainMenu::MenuButtonClickEvent,
                    &TGUIpMainMenu::BackButtonClickEvent, countries);
    }
}

void TGUIpMainMenu::FreePlayButtonClickEvent(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    // A missing sender gives -1, which matches neither ID below and so means the campaign.
    ChooseNewGameKind(Sender ? Sender->ID : -1);
}

void TGUIpMainMenu::ChooseNewGameKind(int32_t id)
{
    // An ID other than 11 or 14 clears both flags and selects the campaign. The rebuild comes
    // last, as it reads the flags to pick the radios, the text and the handler of Next.
    MenuFreePlayChoice = id == kIdFreePlay;
    MenuTutorialChoice = id == kIdTutorial;
    ResetData();
}

void TGUIpMainMenu::BuildCountryPage(const tPanel& panel)
{
    AddLabel(panel.x + 54, panel.y + 144, "[COUNTRY SELECTION]", MenuLabelSkin);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ClimateDataArray.size(); ++i)
        names.push_back(TranslatedName(CountryKey(i, "NAME")));
    // A stored index beyond the list is pulled back, 12 of 5 countries to 4, and written back only
    // when there are countries, so an empty list leaves the stored choice alone.
    const int32_t shown = ShownEntry(SelectedCountryIndex, ClimateDataArray.size());
    const bool countries = !ClimateDataArray.empty();
    if (countries)
        SelectedCountryIndex = shown;
    TGUIeSpinEdit* list = AddList(panel, std::move(names), shown);
    const auto index = static_cast<std::size_t>(shown);
    // Kept in a global so that CountryChangeEvent can change the text in place. The key is built
    // only when countries exist, because CountryKey would otherwise read past the empty array.
    CountryDescriptionLabel = AddDescription(panel.x + 38, panel.y + 320,
                                             countries ? TranslatedName(CountryKey(index, "DESC")) : std::string());
    CountryImage = container->AddNew<TGUIeImage>({.x = panel.x + 92,
                                                  .y = panel.y + 213,
                                                  .image = MenuImage("countries_150x90"),
                                                  .pattern = countries ? ClimateDataArray[index].iconPattern : 0});
    // Without countries the picture is still created, with pattern 0, but stays hidden.
    CountryImage->SetObjectVisible(countries);
    // Attached after AddList has set the value, so building the page does not run the handler.
    list->SetValueChangeEvent([this](TGUIObject* Sender) { CountryChangeEvent(Sender); });
    AddNextBack(panel, 12, &TGUIpMainMenu::MenuButtonClickEvent, &TGUIpMainMenu::Back2ButtonClickEvent, countries);
}

// Changes the text and the picture in place instead of calling ResetData, so the list whose event
// is running stays where it is.
void TGUIpMainMenu::CountryChangeEvent(TGUIObject* Sender)
{
    const int32_t i = EntryOf(Sender);
    // The negative test must come first: cast to an unsigned type, -1 would be a huge index.
    if (i < 0 || static_cast<std::size_t>(i) >= ClimateDataArray.size())
        return;
    const auto index = static_cast<std::size_t>(i);
    if (CountryDescriptionLabel)
        CountryDescriptionLabel->setText(TranslatedName(CountryKey(index, "DESC")));
    if (CountryImage)
        CountryImage->SetPattern(ClimateDataArray[index].iconPattern);
    SelectedCountryIndex = i;
}

void TGUIpMainMenu::BuildColorPage(const tPanel& panel)
{
    AddLabel(panel.x + 54, panel.y + 144, "[COLOR SELECTION]", MenuLabelSkin);
    std::vector<std::string> names;
    for (const char* key : kColourKeys)
        names.push_back(TranslatedName(key));
    // The number is brought into 0 to 3 and stored again, so the page and the game's start use the
    // same colour.
    const int32_t shown = ShownEntry(SelectedColour, kColourKeys.size());
    SelectedColour = static_cast<std::uint8_t>(shown);
    TGUIeSpinEdit* list = AddList(panel, std::move(names), shown);
    ColourDescriptionLabel = AddDescription(panel.x + 38, panel.y + 320, TranslatedName(ColourDescriptionKey(shown)));
    ColourImage = container->AddNew<TGUIeImage>(
        {.x = panel.x + 92, .y = panel.y + 213, .image = MenuImage("colors_150x90"), .pattern = shown});
    list->SetValueChangeEvent([this](TGUIObject* Sender) { ColorChangeEvent(Sender); });
    // Next needs no condition here, as the four colours are fixed and the list cannot be empty.
    AddNextBack(panel, 13, &TGUIpMainMenu::MenuButtonClickEvent, &TGUIpMainMenu::Back3ButtonClickEvent);
}

void TGUIpMainMenu::ColorChangeEvent(TGUIObject* Sender)
{
    const int32_t i = EntryOf(Sender);
    // Checked before the narrowing below, which would turn -1 into colour 255.
    if (i < 0 || i >= kFarmColourCount)
        return;
    if (ColourDescriptionLabel)
        ColourDescriptionLabel->setText(TranslatedName(ColourDescriptionKey(i)));
    if (ColourImage)
        ColourImage->SetPattern(i);
    SelectedColour = static_cast<std::uint8_t>(i);
}

void TGUIpMainMenu::BuildDifficultyPage(const tPanel& panel)
{
    const float x = panel.x + 38;
    AddLabel(x, panel.y + 156, "[MENU difficulty text]", MenuLabelSkin);
    // The radio's ID is the difficulty itself, and the rows stand 38 apart, at 188, 226 and 264
    // below the panel's top.
    for (int32_t d = 0; d < 3; ++d)
        AddRadio(x, panel.y + 188 + static_cast<float>(38 * d), d, SelectedDifficulty == d,
                 kDifficultyKeys[static_cast<std::size_t>(d)], &TGUIpMainMenu::DifficultyButtonClickEvent);
    AddDescription(x, panel.y + 320, TranslatedName(kDifficultyTextKeys[std::min<std::size_t>(SelectedDifficulty, 2)]));
    // This Next starts the game, and its handler does not read the ID, hence the -1.
    AddNextBack(panel, -1, &TGUIpMainMenu::PlayGameButtonClickEvent, &TGUIpMainMenu::Back4ButtonClickEvent,
                !ClimateDataArray.empty());
}

void TGUIpMainMenu::DifficultyButtonClickEvent(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    // Keeps the stored value inside the three-entry key arrays and the narrowing below exact.
    if (!Sender || Sender->ID < 0 || Sender->ID > 2)
        return;
    SelectedDifficulty = static_cast<std::uint8_t>(Sender->ID);
    ResetData();
}

// The Back handlers walk the pages in reverse: difficulty, colour, country, kind of game. They
// change only the page, so the choices made so far are still shown on return.
void TGUIpMainMenu::Back2ButtonClickEvent(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState)
{
    SetPage(pageNewGame);
    ResetData();
}

void TGUIpMainMenu::Back3ButtonClickEvent(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState)
{
    SetPage(pageNewGameCountry);
    ResetData();
}

void TGUIpMainMenu::Back4ButtonClickEvent(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState)
{
    SetPage(pageNewGameColor);
    ResetData();
}

// Reached from the tutorial's Next and from the difficulty page. A null sender is accepted and
// counts as enabled.
void TGUIpMainMenu::PlayGameButtonClickEvent(TGUIObject* Sender, int32_t, int32_t, TMouseButton, TShiftState)
{
    if ((Sender && !Sender->ObjectEnabled()) || GUIMenuMessageBox || ClimateDataArray.empty())
        return;
    tNewGameChoice choice;
    // The country is handed over by its climate name, not its index. The stored values are limited
    // again here, so the start does not depend on which pages were built before.
    choice.country =
        ClimateDataArray[static_cast<std::size_t>(ShownEntry(SelectedCountryIndex, ClimateDataArray.size()))]
            .climateName.Str();
    choice.difficulty = std::min<std::uint8_t>(SelectedDifficulty, 2);
    choice.colour = static_cast<std::uint8_t>(ShownEntry(SelectedColour, kFarmColourCount));
    choice.freePlay = MenuFreePlayChoice;
    choice.tutorial = MenuTutorialChoice;
    bool started = false;
    bool broken = false;
    std::string error;
    {
        // The inner block ends the operation before an error box is shown or the menu is closed.
        const TLongOperation operation;
        try {
            // There are two ways to fail: a false return with the reason in error, which leaves
            // GameExists as it was, and an exception, which marks the game as broken.
            started = MainMenuHost().StartChosenGame(choice, error);
        } catch (const std::exception& e) {
            // Half a new game is no game to go back to.
            broken = true;
            error = e.what();
        }
    }
    if (!started) {
        std::fprintf(stderr, "Quorvane: the new game did not start: %s\n", error.c_str());
        // After an exception the game is written off: it no longer exists, its clock is stopped
        // and the main area is set to the menu if mission data is there. A plain false return
        // skips this and just shows the box.
        if (broken) {
            GameExists = false;
            GameState.clockRunning = false;
            if (MissionData)
                MissionData->SetGameMainArea(gmaMainMenu);
        }
        ShowMessageBox("[MENU ERROR new game failed]", 0, false);
        return;
    }
    RemoveMainMenu();
}

} // namespace quorvane

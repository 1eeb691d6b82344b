/*
 * Stops the game clock and shows why the game ended, with two territory percentages. The
 * constructor runs CreateGUI, which picks picture and text by GameState.gameEnded and sends each
 * rate through TerritoryRateText, where a translated template is made fit for a formatter that
 * gets exactly one number. GUIGameEnd names the open window, and RemoveGameEnd clears it. Close
 * removes the window first, then clears GameExists and asks MissionData for the main menu.
 */
#include "screens/UGUIpGameEnd.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/SafeFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIMouseEvents.h"
#include "simulation/GameWorld.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

#include <cctype>

namespace quorvane {

namespace {

// The end of a placeholder starting at the "%" at start, flags, width and precision past; npos
// when the pattern ends first.
std::size_t PlaceholderType(const std::string& pattern, std::size_t start)
{
    // For "%5.1f" at 0 this steps over 5, the point and 1 and returns 4, the index of f. The cast
    // is needed because isdigit is undefined for negative values, which bytes of translated text
    // can have as plain char.
    std::size_t i = start + 1;
    while (i < pattern.size() &&
           (pattern[i] == '-' || pattern[i] == '.' || std::isdigit(static_cast<unsigned char>(pattern[i]))))
        ++i;
    return i < pattern.size() ? i : std::string::npos;
}

bool IsRealType(char c)
{
    // The only argument is a double, so "%d" or "%s" must not pass as the placeholder; they end up
    // as plain text.
    return c == 'f' || c == 'e' || c == 'g' || c == 'n';
}

} // namespace

double TerritoryRate(bool isPlayer)
{
    if (!MissionData || !TerritoryList || MissionData->MapSizeX <= 0 || MissionData->MapSizeY <= 0)
        return 0;
    // The cast comes before the product, which is thus formed as a double and cannot overflow an
    // int. A map of 200 by 100 with 5000 cells held gives 25.0.
    const double cells = static_cast<double>(MissionData->MapSizeX) * MissionData->MapSizeY;
    return TerritoryList->GetSumOfTerritoriesSize(isPlayer) / cells * 100.0;
}

std::string TerritoryRateText(const std::string& pattern, double rate)
{
    // Every "%" but the chosen placeholder's is doubled, so the formatter shows it as written.
    std::string safe;
    bool filled = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            safe += pattern[i];
            continue;
        }
        // An escaped pair is copied whole, or its second "%" would be taken for the start of a
        // placeholder.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            safe += "%%";
            ++i;
            continue;
        }
        const std::size_t type = PlaceholderType(pattern, i);
        if (!filled && type != std::string::npos && IsRealType(pattern[type])) {
            // In "Land %.1f%" the placeholder starts at 5 and its type is at 8, so 4 characters
            // are copied. The last "%" has nothing after it and is doubled, which gives "Land
            // %.1f%%".
            safe.append(pattern, i, type - i + 1);
            i = type;
            filled = true;
            continue;
        }
        safe += "%%";
    }
    if (!filled)
        safe += " %.1f";
    return SafeFormat(safe, rate);
}

TGUIpGameEnd* OpenGameEnd()
{
    // Null also when GUIGameEnd holds an object of another type.
    return dynamic_cast<TGUIpGameEnd*>(GUIGameEnd);
}

void RemoveGameEnd()
{
    // The window takes its blocker with it.
    if (TGUIObject* window = GUIGameEnd) {
        if (GUIRoot)
            GUIRoot->Remove(window);
        // GameInPlay reads this pointer, so it must not outlast the window.
        GUIGameEnd = nullptr;
    }
}

TGUIpGameEnd::TGUIpGameEnd() : TGUIpGameWindow(mwGameEnd)
{
    CreateGUI();
}

void TGUIpGameEnd::CreateGUI()
{
    // Stopped for good: nothing puts it back.
    GameState.clockRunning = false;
    CreatePanel("GameEnd");
    if (GUIRoot) {
        SetX(static_cast<float>((GUIRoot->ScreenWidth - Width()) / 2));
        SetY(static_cast<float>((GUIRoot->ScreenHeight - Height()) / 2));
    }
    // Children are placed from the window's own position, so it has to be final before they are
    // added.
    const float x = X(), y = Y();
    auto* title = container->AddNew<TGUIeLabel>({.x = x + static_cast<float>(Round(Width() / 2.0)),
                                                 .y = y + 10,
                                                 .skin = 8,
                                                 .text = TranslatedName("[GUI GAME END]")});
    title->SetTextAlign(aCenter);
    FTextLabel = container->AddNew<TGUIeFragmentedLabel>(
        {.x = x + 200, .y = y + 45, .width = Width() - 250, .height = 350, .skin = 8});
    FTextLabel->setTextDistance(0);
    // One flag picks both picture and text, so the two agree.
    const bool bankrupt = GameState.gameEnded;
    endImage = container->AddNew<TGUIeImage>(
        {.x = x + 30, .y = y + 50, .image = GuiImage("icon_gui_endscreen_128x128"), .pattern = bankrupt ? 0 : 1});
    std::string text = TranslatedName(bankrupt ? "[GUI GAME END TEXT BANKRUPT]" : "[GUI GAME END TEXT END OF TIME]");
    text +=
        " <br> <br> " + TerritoryRateText(TranslatedName("[GUI GAME END PLAYER TERRITORY RATE]"), TerritoryRate(true));
    text += " <br> " + TerritoryRateText(TranslatedName("[GUI GAME END AI TERRITORY RATE]"), TerritoryRate(false));
    FTextLabel->setText(text);

    closeButton = container->AddNew<TGUIeButton>({.x = x + 320,
                                                  .y = y + 440,
                                                  .image = GuiImage("button_gui_tutorial_60x40"),
                                                  .patternNormal = 0,
                                                  .hint = TranslatedName("[GUI CLOSE]")});
    closeButton->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
    closeButton->FMouseUpEvent = MemberClick(*this, &TGUIpGameEnd::CloseButtonClickEvent);
}

void TGUIpGameEnd::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    Close();
}

void TGUIpGameEnd::Close()
{
    // This object is gone after the call; the lines below use globals only.
    RemoveGameEnd();
    // Cleared before the menu opens, because the menu's Continue and Save entries depend on it
    // through GameInPlay.
    GameExists = false;
    if (MissionData)
        MissionData->CreateGUIMainMenu();
}

} // namespace quorvane

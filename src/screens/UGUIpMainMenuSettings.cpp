// The settings page of the main menu: the screen mode and confirmation switches, the music and
// sound volumes and the language, written to "settings.dat" by Apply.

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/USoundMusic.h"
#include "core/UTranslate.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeSpinEdit.h"
#include "platform/audio/AudioLibrary.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpMainMenu.h"
#include "simulation/ULoadSave.h"

#include <cstdio>
#include <string>
#include <vector>

namespace quorvane {

namespace {

// The page copies the current GameSettings into its controls when it is built. Switch clicks and
// volume changes write straight back to GameSettings, whereas the chosen language stays in
// langSpinEdit until ApplySettings reads it. ApplySettings therefore has only the language to
// collect before it reloads the dictionary and saves the file. The screen mode switch also sets
// resolutionChanged, which ApplySettings checks at the end to decide whether to show the
// resolution message.
constexpr std::uint8_t kSpinSkin = 2;
constexpr int32_t kVolumeWidth = 80;
constexpr int32_t kSpinHeight = 32;
constexpr int32_t kLabelHeight = 40;
constexpr int32_t kTextHeight = 96;
// ApplySettings cuts a language folder name to this many characters before storing it; shorter
// names are stored whole.
constexpr std::size_t kLanguageIDLength = 20;

} // namespace

void TGUIpMainMenu::BuildSettingsPage(const tPanel& panel)
{
    TGfxImage* switchImage = MenuImage("gui_buttons_48x32");
    const auto addText = [&](float x, float y, int32_t width, int32_t height, const std::string& key) {
        container->AddNew<TGUIeFragmentedLabel>({.x = panel.x + x,
                                                 .y = panel.y + y,
                                                 .width = width,
                                                 .height = height,
                                                 .skin = MenuLabelSkin,
                                                 .text = TranslatedName(key)});
    };
    // The pattern is picked from the setting while the page is built, 0 for on and 4 for off. The
    // click handler flips the setting and then calls ResetData.
    AddButton(panel.x + 38, panel.y + 151, switchImage, GameSettings.fullScreen ? 0 : 4,
              &TGUIpMainMenu::SetWindowedChangeEvent);
    addText(108, 155, panel.w - 172, kLabelHeight, "[MENU Settings fullscreen]");
    AddButton(panel.x + 38, panel.y + 191, switchImage, GameSettings.confirmWindows ? 0 : 4,
              &TGUIpMainMenu::SetConfirmChangeEvent);
    addText(108, 195, panel.w - 176, kLabelHeight, "[MENU Settings confirm windows]");

    const auto addSpin = [&](float y, int32_t width, std::uint8_t style) {
        return container->AddNew<TGUIeSpinEdit>({.x = panel.x + 38,
                                                 .y = panel.y + y,
                                                 .skin = kSpinSkin,
                                                 .buttonImage = MenuImage("btn_16x16"),
                                                 .secondPattern = 4,
                                                 .style = style,
                                                 .width = width,
                                                 .height = kSpinHeight,
                                                 .spinAlign = saVertical});
    };
    // Returns the spin edit so that the caller can attach its own handler once range, step and
    // value are in place.
    const auto addVolume = [&](float y, std::uint8_t volume) {
        TGUIeSpinEdit* spin = addSpin(y, kVolumeWidth, TGUIeSpinEdit::StyleNumber);
        spin->SetValueMin(0);
        spin->SetValueMax(100);
        spin->SetStep(10);
        spin->SetValueSuffix("%");
        // Set before the handler is attached: building the page plays nothing.
        spin->SetValue(volume);
        return spin;
    };
    addVolume(231, GameSettings.musicVolume)->SetValueChangeEvent([this](TGUIObject* S) { MusicVolumeChangeEvent(S); });
    addText(138, 236, panel.w - 176, kLabelHeight, "[MENU Settings music volume]");
    addVolume(271, GameSettings.soundVolume)->SetValueChangeEvent([this](TGUIObject* S) { SoundVolumeChangeEvent(S); });
    addText(138, 276, panel.w - 176, kLabelHeight, "[MENU Settings sound volume]");

    // Kept in a member because the language has no change handler; ApplySettings reads the
    // selected index from here.
    langSpinEdit = addSpin(351, panel.w - 92, TGUIeSpinEdit::StyleList);
    // The setting stores a folder name while the spin edit works with list indexes. A missing
    // translator gives -1, and any negative result selects entry 0.
    const int32_t stored = Translate ? Translate->GetLangID(GameSettings.languageID.Str()) : -1;
    if (Translate)
        langSpinEdit->ValueList() = Translate->LanguageList;
    langSpinEdit->SetValue(stored >= 0 ? stored : 0);
    addText(38, 391, panel.w - 76, kTextHeight, "[MENU Settings text]");

    // Subtracting 24, half of the 48 pixels in the image's name, centres the button: a panel at x
    // 100 with a width of 400 puts it at 276.
    AddButton(static_cast<float>(Round(panel.x + panel.w / 2.0 - 24)), panel.y + static_cast<float>(panel.h - 54),
              switchImage, 0, &TGUIpMainMenu::BackButtonClickEvent, "[MENU button apply settings]");
}

void TGUIpMainMenu::SetWindowedChangeEvent(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState)
{
    GameSettings.fullScreen = !GameSettings.fullScreen;
    // Records that the switch was used, not which mode it ended on.
    resolutionChanged = true;
    ResetData();
}

void TGUIpMainMenu::SetConfirmChangeEvent(TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState)
{
    GameSettings.confirmWindows = !GameSettings.confirmWindows;
    ResetData();
}

void TGUIpMainMenu::MusicVolumeChangeEvent(TGUIObject* Sender)
{
    // The cast yields null for a null sender as well as for another control type, so both leave
    // the volume untouched.
    const auto* spin = dynamic_cast<const TGUIeSpinEdit*>(Sender);
    if (!spin)
        return;
    GameSettings.musicVolume = static_cast<std::uint8_t>(Round(spin->Value()));
    // BASS takes the channel volume as a fraction, so a setting of 70 is passed as 0.7.
    platform::BASS_ChannelSetAttribute(MenuMusicChannel, platform::kAttribVolume,
                                       static_cast<float>(GameSettings.musicVolume) / 100.0f);
}

void TGUIpMainMenu::SoundVolumeChangeEvent(TGUIObject* Sender)
{
    const auto* spin = dynamic_cast<const TGUIeSpinEdit*>(Sender);
    if (!spin)
        return;
    // The setting is written before the sample plays, so GameSettings already holds the new volume
    // when PlaySoundEffect runs.
    GameSettings.soundVolume = static_cast<std::uint8_t>(Round(spin->Value()));
    PlaySoundEffect("Put_Other.wav", 0.0f, 1.0f);
}

void TGUIpMainMenu::ApplySettings()
{
    // Without an installed language the list is empty and holds no folder to store.
    if (Translate && langSpinEdit && !Translate->LanguageList.empty() && langSpinEdit->Value() > -1)
        GameSettings.languageID =
            Translate->GetLangDir(static_cast<int32_t>(Round(langSpinEdit->Value()))).substr(0, kLanguageIDLength);
    // The index is looked up again from the stored folder name after Init, so it does not depend
    // on the spin edit's old index still being valid.
    if (Translate) {
        Translate->Init();
        Translate->LoadDictionary(Translate->GetLangID(GameSettings.languageID.Str()));
    }
    // A failed save is reported on stderr and in a message box but goes no further: the new values
    // stay in force in GameSettings, and the resolution message below can still appear.
    try {
        SaveSettingsFile(UserDataFolder + "settings.dat");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quorvane: the settings were not saved: %s\n", e.what());
        ShowMessageBox("[MENU ERROR settings not saved]", 0, false);
    }
    if (resolutionChanged)
        ShowMessageBox("[MENU resolution change]", 1, true);
}

} // namespace quorvane

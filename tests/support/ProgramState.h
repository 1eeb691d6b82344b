#pragma once

// Program-wide state for tests that run the game's code: TGlobalStateGuard saves it when made
// and puts it back when it goes, so that one test's globals never reach the next.
//
// Plain values (the game variables, settings and state, the format settings, the archive
// source, the random generator, the sound channels, the popup, the host and GUI pointers) keep
// their values inside the guard and get the saved ones back at its end. The lists and the
// objects the globals own (the catalogues, the media files, the translation) are moved into
// the guard: the test starts with them empty and its own are freed at the end, before the
// saved ones return untouched, so pointers into them stay good. The world's lists are the
// same: the test gets a fresh world (TWorldScope), freed first at the end.
//
// A global added to the game that a test may change belongs in GlobalValues() or GlobalOwned() below.
//
//     class MyTest : public quorvane::fixtures::ProgramStateTest { ... };
// or, inside one test: quorvane::fixtures::TGlobalStateGuard guard;

#include "core/DefinitionDispatch.h"
#include "core/GfxArchives.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameProcedures.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/USoundMusic.h"
#include "core/USpray.h"
#include "core/UTranslate.h"
#include "core/UVehicles.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/Random.h"
#include "gui/UGUI.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMission.h"
#include "shell/MainForm.h"
#include "shell/MainFormInput.h"
#include "shell/MapMouseTools.h"
#include "shell/MedalPopup.h"
#include "simulation/GameView.h"
#include "simulation/URoad.h"
#include "simulation/UTod.h"
#include "support/WorldScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace quorvane::fixtures {

// Every plain program-wide value, by reference.
inline auto GlobalValues()
{
    return std::tie(SaveFileVersion, UserDataFolder, SavedClockRunning, PlayerCommand, AICommand, DifficultyPresets,
                    GameSettings, DisplaySize, MapScrollX, MapScrollY, MouseX, MouseY, CursorCellX, CursorCellY,
                    GameState, GameExists, AutosaveExists, GameSaved, CounterDictionary, FormatHourMinute,
                    FormatHourMinuteSecond, FormatDataFile, NightMusicFlag, FastForwardMusicFlag, TerritoryDragValid,
                    AreaFree, RoadPreviewValid, RoadPlacementOk, RoadEndConnected, RoadToolActive, BuildingPreviewValid,
                    BuildingPlacementState, PanelPinned, PanelJustOpened, MapZoom, MainFontIndex, MenuFreePlayChoice,
                    MenuTutorialChoice, FormatSettings, ArchiveSource, CountryDefinitionReader, SoundEffectIndex,
                    AmbienceChannel, MenuMusicChannel, MenuMusicSync, PopupKey, PopupAlpha, PopupScale, PopupHoldFrames,
                    PopupFlying, PopupX, PopupY, MainForm, SwapChainSize, GUIRoot, WindowPositions, MissionWindows,
                    GUIPleaseWait, GUIMenuMessageBox, GUIConfirm, GUIFileProgress, GUIMission, GUIMouseEvents,
                    DayNightTint, DragStartCell, DragCurrentCell, RightDragLast, SelectedCountryIndex, SelectedColour,
                    SelectedDifficulty, CountryDescriptionLabel, CountryImage, ColourDescriptionLabel, ColourImage);
}
// Every list and object the globals own, by reference.
inline auto GlobalOwned()
{
    return std::tie(ProductDataList, AnimalDataList, FarmWorkerDataList, FertilizerDataList, SprayDataList,
                    VehicleDataList, BuildingDataList, PlantDataList, RoadDataList, MediaFiles, Translate);
}

template <class Tuple>
struct TValuesOf;
template <class... T>
struct TValuesOf<std::tuple<T&...>> {
    using type = std::tuple<T...>;
};

class TGlobalStateGuard {
public:
    TGlobalStateGuard()
        : values_(GlobalValues()),
          owned_(std::apply([](auto&... owned) { return TSavedOwned(std::move(owned)...); }, GlobalOwned()))
    {
        std::apply([](auto&... owned) { ((owned = std::remove_reference_t<decltype(owned)>()), ...); }, GlobalOwned());
        for (size_t i = 0; i < channels_.size(); ++i)
            channels_[i] = SoundEffectChannels[i].load();
        std::copy(std::begin(GameMusicChannel), std::end(GameMusicChannel), gameMusicChannel_.begin());
        std::copy(std::begin(GameMusicSync), std::end(GameMusicSync), gameMusicSync_.begin());
        random_ = RandomState();
        view_ = &GameView();
        world_.emplace();
    }

    ~TGlobalStateGuard()
    {
        // The test's world goes first, while the root and catalogues its objects know still stand.
        world_.reset();
        GlobalValues() = values_;
        // Assigning frees what the test left before the saved objects come back.
        GlobalOwned() = std::move(owned_);
        for (size_t i = 0; i < channels_.size(); ++i)
            SoundEffectChannels[i] = channels_[i];
        std::copy(gameMusicChannel_.begin(), gameMusicChannel_.end(), std::begin(GameMusicChannel));
        std::copy(gameMusicSync_.begin(), gameMusicSync_.end(), std::begin(GameMusicSync));
        RandSeed(random_);
        SetGameView(view_);
    }

    TGlobalStateGuard(const TGlobalStateGuard&) = delete;
    TGlobalStateGuard& operator=(const TGlobalStateGuard&) = delete;

private:
    using TSavedValues = TValuesOf<decltype(GlobalValues())>::type;
    using TSavedOwned = TValuesOf<decltype(GlobalOwned())>::type;

    TSavedValues values_;
    TSavedOwned owned_;
    // Arrays and atomics, which a tuple cannot copy.
    std::array<uint32_t, std::size(SoundEffectChannels)> channels_{};
    std::array<uint32_t, std::size(GameMusicChannel)> gameMusicChannel_{};
    std::array<uint32_t, std::size(GameMusicSync)> gameMusicSync_{};
    std::uint64_t random_ = 0;
    tGameViewEvents* view_ = nullptr;
    std::optional<TWorldScope> world_;
};

// A test whose program-wide state is put back when it ends.
class ProgramStateTest : public ::testing::Test {
private:
    TGlobalStateGuard guard_;
};

} // namespace quorvane::fixtures

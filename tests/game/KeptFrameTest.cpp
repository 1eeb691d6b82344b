#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "gui/UGUI.h"
#include "gui/UGUIeScrollBar.h"
#include "platform/gfx/GLDevice.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpMissionControl.h"
#include "shell/HeadlessGame.h"
#include "shell/MainLoop.h"
#include "shell/UMain.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

using KeptFrame = fixtures::ProgramStateTest;

// The frame on the screen, after the frames it takes the view's fades and tints to end.
std::vector<uint32_t> SettledFrame(platform::TGLDevice& device, bool& lastKept)
{
    for (int i = 0; i < 60; ++i)
        RunFrame();
    RunFrame();
    lastKept = device.LastFrameKept();
    std::vector<uint32_t> pixels;
    platform::TPoint2i size;
    EXPECT_TRUE(device.ReadPixels(nullptr, pixels, size));
    return pixels;
}

// The game's frames keep what did not change: once a change has been drawn, a frame that would
// show the same is kept, and every picture equals the same view drawn afresh in full.
TEST_F(KeptFrame, AKeptOrPartlyDrawnFrameShowsWhatAFullDrawShows)
{
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.pictures = true;
    std::string error;
    ASSERT_TRUE(game.Start(setup, error)) << error;
    auto* device = dynamic_cast<platform::TGLDevice*>(GameDevice.get());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->KeepsUnchangedPictures());
    // At the fastest speed the date blinks on every frame.
    GameState.gameSpeed = kSpeedNormal;
    TGUIObject* confirm = nullptr;
    const struct {
        const char* What;
        std::function<void()> Change;
    } cases[] = {
        {"the map", [] {}},
        {"the soil view", [] { ToggleSoilQualityView(); }},
        {"the owned land", [] { ToggleOwnedTerritoryView(); }},
        {"the plain map again", [] { ToggleOwnedTerritoryView(); }},
        {"the marker on another cell",
         [] {
             MouseX = 520;
             MouseY = 330;
         }},
        {"a window over the map",
         [&] {
             auto* window = GUIRoot->AddNew<TGUIpConfirm>(uint8_t{8}, nullptr, 1, GameImages->GetImage("gui_64x64"),
                                                          GameImages->GetImage("gui_buttons_48x32"), 0, 4,
                                                          TranslatedName("[GUI header confirmation]"), "", false);
             window->forceShow = true;
             window->SetOutText(TranslatedName("[GUI HELPER PERSON GET HELP DESC]"));
             window->NoButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick);
             confirm = window;
         }},
        {"the window closed", [&] { GUIRoot->Remove(confirm); }},
        {"the farmers centre on the plants",
         [] { MissionData->CreateGUIFarmersCenter(nullptr, -1, -1, "", {.mainCategory = mcPlants}); }},
        // The four cards filled with other plants: their pictures and texts change, the cards'
        // frames between them stay.
        {"its cards a row on",
         [] { dynamic_cast<TGUIpFarmersCenter&>(*GUIFarmersCenter).scrollBarForItems->SetPosition(1); }},
        {"the farmers centre closed", [] { dynamic_cast<TGUIpFarmersCenter&>(*GUIFarmersCenter).CloseWindow(); }},
        {"half the zoom",
         [] {
             SetZoom(0.5);
             MissionData->forceRefresh = true;
         }},
    };
    std::vector<uint32_t> before;
    for (const auto& c : cases) {
        c.Change();
        bool kept = false;
        const std::vector<uint32_t> shown = SettledFrame(*device, kept);
        EXPECT_TRUE(kept) << c.What;
        EXPECT_TRUE(shown != before) << c.What << " shows nothing new";
        before = shown;
        // Switching forgets every picture: the next frame is drawn in full.
        device->SetKeepUnchangedPictures(true);
        MissionData->forceRefresh = true;
        RunFrame();
        EXPECT_FALSE(device->LastFrameKept()) << c.What;
        std::vector<uint32_t> full;
        platform::TPoint2i size;
        ASSERT_TRUE(device->ReadPixels(nullptr, full, size));
        EXPECT_TRUE(shown == full) << c.What;
    }
}

} // namespace
} // namespace quorvane

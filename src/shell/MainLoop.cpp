#include "shell/MainLoop.h"

#include "core/UGameVariables.h"
#include "core/USoundMusic.h"
#include "gui/UGUI.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxEvents.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "shell/GfxTimer.h"
#include "shell/UMain.h"

namespace quorvane {

namespace {

// A screen render target drawn over the whole screen in opaque white.
void DrawScreenTarget(int32_t index)
{
    platform::TGfxRenderTargetTexture* target = GameRenderTargets ? GameRenderTargets->GetTexture(index) : nullptr;
    if (!target || !GameCanvas)
        return;
    GameCanvas->UseTexture(target, platform::QuadBounds(0.0f, 0.0f, 1.0f, 1.0f));
    GameCanvas->TexMap(platform::QuadBounds(0.0f, 0.0f, static_cast<float>(DisplaySize.x),
                                            static_cast<float>(DisplaySize.y)),
                       platform::Colors4(0xFFFFFFFF), platform::beNormal);
}

void DrawGuiLayer() { DrawScreenTarget(kGUIRenderTarget); }

} // namespace

int FrameLimitForGameSpeed(int gameSpeed)
{
    switch (gameSpeed) {
    case 1:
        return 35;
    case 10:
        return 45;
    default:
        return 60;
    }
}

void RunFrame()
{
    if (!platform::GfxConnect() || !GameDevice || !GameDevice->Connect())
        return;
    MainTimer.Process();

    platform::TGfxDevice& device = *GameDevice;
    if (GameRenderTargets) {
        if (GUIRoot)
            GUIRoot->Render(&device, GameRenderTargets->GetTexture(kGUIRenderTarget));
        device.RenderTo(0, false, GameRenderTargets->GetTexture(kGUIRenderTarget),
                        [] { MainEvents.RenderLayerMedalGot(); });
        // The HUD layer is cleared every frame; the placement overlay draws into it once a map exists.
        device.RenderTo(0, true, GameRenderTargets->GetTexture(kHUDRenderTarget), [] {});
    }
    device.Render(0xFF000000, [] { MainEvents.RenderEvent(); });
}

void ProcessGameTick()
{
    const int limit = FrameLimitForGameSpeed(GameState.gameSpeed);
    if (MainTimer.MaxFPS() != limit)
        MainTimer.SetMaxFPS(limit);
    if (GameState.clockRunning) {
        CheckNightMusic();
        CheckFastForwardMusic();
    }
}

void RenderFrame()
{
    DrawGuiLayer();
}

} // namespace quorvane

#include "screens/ScreensView.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "gui/UGUI.h"
#include "gui/UGUIeMessageBox.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpBank.h"
#include "screens/UGUIpContracts.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpFileProgress.h"
#include "screens/UGUIpGameEnd.h"
#include "screens/UGUIpMarket.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpRentBuySellTerritory.h"
#include "screens/UGUIpProduction.h"
#include "screens/UGUIpMonthlySummary.h"
#include "screens/UGUIpStatisticsAchievements.h"
#include "screens/UGUIpTutorial.h"
#include "screens/UGUIpWeatherForecast.h"
#include "simulation/GameView.h"
#include "simulation/UMissionData.h"

namespace quorvane {

namespace {

TGUIpMissionControl* ControlBar()
{
    return GUIMission ? dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]) : nullptr;
}

template <class TWindow>
TGUIObject* MakeWindow()
{
    return GUIRoot ? GUIRoot->AddNew<TWindow>() : nullptr;
}

// Each window's screen registers its maker here.
void RegisterWindowMakers()
{
    MissionWindowMakers[mwMarket] = MakeGUIMarket;
    MissionWindowMakers[mwFarmersCenter] = MakeGUIFarmersCenter;
    MissionWindowMakers[mwBank] = MakeWindow<TGUIpBank>;
    MissionWindowMakers[mwWeatherForecast] = MakeWindow<TGUIpWeatherForecast>;
    MissionWindowMakers[mwRentBuySellTerritory] = MakeGUIRentBuySellTerritory;
    MissionWindowMakers[mwContracts] = MakeWindow<TGUIpContracts>;
    MissionWindowMakers[mwProduction] = MakeGUIProduction;
    MissionWindowMakers[mwMonthlySummary] = []() -> TGUIObject* {
        return GUIRoot ? GUIRoot->AddNew<TGUIpMonthlySummary>(MissionData ? MissionData->monthlySummaryDate : 0)
                       : nullptr;
    };
    MissionWindowMakers[mwStatisticsAchievements] = MakeWindow<TGUIpStatisticsAchievements>;
    MissionWindowMakers[mwGameEnd] = MakeWindow<TGUIpGameEnd>;
}

class TScreensView : public tGameViewEvents {
public:
    TGUIObject* OpenWindow(tMissionWindow kind) override
    {
        return MissionWindowMakers[kind] ? MissionWindowMakers[kind]() : nullptr;
    }
    TGUIObject* OpenTextWindow(const std::string& text, bool, bool useSmallWindow) override
    {
        if (!GUIRoot || !GameImages)
            return nullptr;
        auto* box = GUIRoot->AddNew<TGUIeMessageBox>({.skin = 8,
                                                      .iconPattern = 1,
                                                      .iconImage = GameImages->GetImage("gui_64x64"),
                                                      .buttonImage = GameImages->GetImage("gui_buttons_48x32"),
                                                      .header = TranslatedName("[GUI HEADER TUTORIAL]"),
                                                      .text = text,
                                                      .backgroundImageIdx = useSmallWindow ? 1 : 0,
                                                      .button1hint = TranslatedName("[GUI CLOSE]")});
        box->FMouseDownEvent = [](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) {};
        box->YesButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbFreeTextOKClick);
        box->SetAppearSound(1);
        return box;
    }
    // The panels' questions take the shop's confirmation; Yes closes it after its action.
    void OpenConfirmation(const tConfirmation& question) override
    {
        if (!GUIRoot || !GameImages)
            return;
        auto* confirm = GUIRoot->AddNew<TGUIpConfirm>(
            std::uint8_t{8}, nullptr, 1, GameImages->GetImage("gui_64x64"), GameImages->GetImage("gui_buttons_48x32"),
            0, 4, TranslatedName("[GUI header confirmation]"), question.text, false);
        GUIConfirm = confirm;
        confirm->ID = question.ID;
        confirm->ID2 = question.ID2;
        confirm->IDStr = question.IDStr;
        confirm->NoButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick);
        const TMouseClickEvent yes = question.yes;
        confirm->SetYesButtonClick(
            [yes](TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift) {
                if (yes)
                    yes(Sender, X, Y, Button, Shift);
                if (GUIMouseEvents)
                    GUIMouseEvents->GUImbConfirmNoClick(Sender, X, Y, Button, Shift);
            });
    }
    void RefreshHUD() override
    {
        if (GUIMission)
            GUIMission->doGUIRefresh = true;
    }
    void RefreshHUDMenu() override
    {
        if (GUIMission && GUIMission->MissionGUIWindow[kHUDMenuSlot])
            GUIMission->MissionGUIWindow[kHUDMenuSlot]->RefreshData();
    }
    void SeasonChanged(std::uint8_t season) override
    {
        if (TGUIpMissionControl* bar = ControlBar())
            bar->ShowSeason(season);
    }
    void LogMessageAdded(const tLogMessage& message) override
    {
        if (GUIMission)
            GUIMission->AddGUILogMessage(message);
    }
    void LogMessagesChanged() override
    {
        if (TGUIpMissionLogMessages* log = GUIMission ? GUIMission->LogWindow() : nullptr)
            log->LogMessagesChanged();
    }
    void TutorialEvent(tTutorialEvent event) override { quorvane::TutorialEvent(event); }
    void TutorialAfterLoad(bool tutorial) override
    {
        SetUpTutorial(tutorial);
        TutorialItemConfiguration();
    }
    // The forecast rebuilds its lists at once; the bank's figures follow at the next frame.
    void RefreshWindow(tMissionWindow kind) override
    {
        if (kind == mwWeatherForecast) {
            if (TGUIpWeatherForecast* forecast = OpenWeatherForecast())
                forecast->SetVisibleItemsForScrollbar();
        } else if (kind == mwBank) {
            if (TGUIpBank* bank = OpenBank())
                bank->doGUIRefresh = true;
        } else if (auto* window = dynamic_cast<TGUIpGameWindow*>(MissionWindows[kind])) {
            window->RefreshWindow();
        }
    }
    // Only the farmers centre is opened by more than one opener with arguments of its own.
    void ReopenWindow(tMissionWindow kind) override
    {
        if (auto* centre = dynamic_cast<TGUIpFarmersCenter*>(MissionWindows[kind]); centre && MissionData)
            centre->ReopenWindow(MissionData->farmersCenterOpening);
    }
    void MapViewMoved() override { TutorialFollowMapView(); }
    void OldGameClosing() override { CloseOldGameWindows(); }
    // A HUD that comes up fills its boxes on its first frame, before the clock has ticked.
    void MainAreaChanged(tGameMainAreas area) override
    {
        if (!GUIMission)
            return;
        if (area == gmaMainMenu) {
            GUIMission->HideAll();
        } else {
            GUIMission->RefreshScreenPos();
            GUIMission->ShowAll();
            GUIMission->doGUIRefresh = true;
        }
    }
    void FileProgressStep() override
    {
        if (GUIFileProgress)
            GUIFileProgress->StepIt();
    }
};

TScreensView View;

} // namespace

tGameViewEvents& ScreensView()
{
    return View;
}

void InstallScreensView()
{
    RegisterWindowMakers();
    SetGameView(&View);
}

} // namespace quorvane

/*
 * Takes the player of a tutorial game through a numbered script with one record a step, which Init
 * builds from a table of events and a table of arrows. FFuncIndex is the shared state: Event and
 * the Next button move it on by one, and ShowWin then picks title, text and arrow by it. Step
 * actions run on the Event path alone. The arrow lies outside the window and is placed by
 * CheckArrow when a step is shown, or by UpdateArrowPos when a game window reports its place.
 * Until Init has filled the table, events and clicks move nothing.
 */
#include "screens/UGUIpTutorial.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UAnimals.h"
#include "core/UPlant.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/SafeFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMission.h"
#include "simulation/GameSpeed.h"
#include "simulation/GameWorld.h"
#include "simulation/ULoadSave.h"
#include "simulation/UContracts.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

namespace quorvane {

TGUIpTutorial* GUITutorial = nullptr;

namespace {

constexpr const char* kCabbage = "[PLANT CABBAGE]";
constexpr const char* kCow = "[ANIMAL COW]";

// The steps entered by an event; every other step is entered by Next.
constexpr std::pair<std::int32_t, tTutorialEvent> kStepEvents[] = {
    {11, teWinBuyTerritory},
    {13, teBtnBuyTerritory},
    {14, teClickTerritory},
    {16, teBtnPlowing},
    {17, teBtnBuyRentUseVehicle},
    {18, teVehiPlowingEnd},
    {19, teBtnFertilizer},
    {20, teBtnBuyFertilizer},
    {21, teBtnBuyRentUseVehicle},
    {22, teVehiFertilizerEnd},
    {23, teBtnSowing},
    {27, teBtnAdvice},
    {29, teBtnBuyPlant},
    {30, teBtnBuyRentUseVehicle},
    {31, teVehiShowingEnd},
    {34, teBtnSpray1},
    {35, teBtnBuySpray1},
    {36, teBtnBuyRentUseVehicle},
    {37, teVehiSpray1End},
    {38, tePlantRipen},
    {39, teBtnSpray2},
    {40, teBtnBuySpray2},
    {41, teBtnBuyRentUseVehicle},
    {42, teVehiSpray2End},
    {44, teBtnWatering},
    {46, tePlantHarvestable},
    {47, teBtnHarvest},
    {48, teBtnBuyRentUseVehicle},
    {49, teVehiHarvestEnd},
    {50, teWinMarket},
    {54, teBtnMarketSell},
    {55, teBtnMarketConcSellCategory},
    {57, teBtnMarketHelper},
    {58, teBtnMarketConcSell},
    {59, teBtnMarketContracted},
    {61, teWinFarmesCenter},
    {62, teBtnMainCatBuilding},
    {63, teBtnSubCatPen},
    {64, teBtnBuyBuildingPen},
    {65, teClickPen},
    {66, teBtnBuildingBuyAnimal},
    {67, teBtnFcBuyAnimal},
    {68, teAnimalMature},
    {69, teBtnBuyBioFodder},
    {71, teWinMarket},
    {72, teBtnMarketSell},
    {73, teWinFarmesCenter},
    {74, teBtnMainCatBuilding},
    {75, teBtnSubCatProduction},
    {76, teBtnBuyBuildingProductionPlant},
    {77, teClickProductionPlant},
    {78, teBtnBuildingOpenFactory},
    {82, teBtnFactorySet},
    {84, teWinContracts},
    {86, teBtnContractAvailable},
    {87, teBtnContractAccept},
    {88, teBtnContractActive},
    {89, teBtnContractFinish},
    {90, teBtnContractClosed},
    {91, teBtnContractAchievement},
    {93, teWinStatistics},
    {95, teWinBank},
    {97, teBtnAcceptLoan},
    {98, teWinWeather},
    {103, teBtnWeatherSubscribeWeek},
    {104, teBtnWeatherClose},
    {105, teBtnTutoWin},
    {106, teBtnMonthlyClose},
    {107, teBtnTutoWin},
};

// x and y say where the arrow's point goes, counted from the corner of the WinType window, or of
// the screen for tdwtNone. They may be negative: step 8 points 10 pixels above the log's upper
// edge. Init uses step as an index without a check, so it must stay below kTutorialStepCount.
struct tStepArrow {
    std::int32_t step;
    std::int32_t x, y;
    tArrowDir aDir;
    tTutorialDestWinType WinType;
};

// The steps with an arrow, each pointing at what its text speaks of.
constexpr tStepArrow kStepArrows[] = {
    {3, 155, 275, adLeft, tdwtNone},
    {4, 320, 75, adUp, tdwtMissionControl},
    {5, 1090, 80, adUp, tdwtMissionControl},
    {6, 815, 125, adUp, tdwtMissionControl},
    {7, 88, 125, adUp, tdwtMissionControl},
    {8, 350, -10, adDown, tdwtLog},
    {10, 145, 315, adLeft, tdwtNone},
    {24, 460, 230, adLeft, tdwtFarmersCenter},
    {25, 160, 415, adRight, tdwtFarmersCenter},
    {26, 930, 85, adRight, tdwtFarmersCenter},
    {49, 145, 380, adLeft, tdwtNone},
    {50, 180, 45, adLeft, tdwtMarket},
    {51, 390, 75, adLeft, tdwtMarket},
    {54, 147, 25, adDown, tdwtMarket},
    {55, 200, 110, adLeft, tdwtMarket},
    {56, 760, 78, adRight, tdwtMarket},
    {58, 183, 130, adUp, tdwtMarket},
    {60, 145, 245, adLeft, tdwtNone},
    {61, 300, 35, adDown, tdwtFarmersCenter},
    {62, 225, 115, adUp, tdwtFarmersCenter},
    {70, 145, 380, adLeft, tdwtNone},
    {72, 145, 245, adLeft, tdwtNone},
    {73, 300, 35, adDown, tdwtFarmersCenter},
    {74, 294, 115, adUp, tdwtFarmersCenter},
    {78, 150, 85, adDown, tdwtFactory},
    {79, 550, 85, adDown, tdwtFactory},
    {80, 180, 65, adRight, tdwtFactory},
    {83, 150, 450, adLeft, tdwtNone},
    {84, 300, 55, adRight, tdwtContract},
    {85, 405, 77, adUp, tdwtContract},
    {86, 670, 205, adRight, tdwtContract},
    {87, 340, 77, adUp, tdwtContract},
    {88, 670, 205, adRight, tdwtContract},
    {89, 460, 77, adUp, tdwtContract},
    {90, 520, 77, adUp, tdwtContract},
    {92, 150, 517, adLeft, tdwtNone},
    {94, 150, 585, adLeft, tdwtNone},
    {96, 130, 215, adRight, tdwtBank},
    {97, 780, 70, adUp, tdwtMissionControl},
    {98, 70, 100, adRight, tdwtWeather},
    {99, 40, 300, adRight, tdwtWeather},
    {100, 40, 580, adRight, tdwtWeather},
    {101, 40, 700, adRight, tdwtWeather},
    {102, 400, 50, adDown, tdwtWeather},
};

// The direction an arrowless step keeps; it shows nowhere while the arrow is hidden.
tArrowDir HiddenArrowDir(std::int32_t step)
{
    // Init overwrites this for the steps in kStepArrows: step 25 gets adLeft here and then adRight
    // from its entry.
    return step <= 2 || step == 9 || (step >= 21 && step <= 23) ? adRight : adLeft;
}

// The first entry with the name wins, and nil means there is none. The list goes on owning the
// entry, so the pointer is good only while that entry exists; ItemConfiguration looks it up again
// at each call.
tPlantData* CatalogueCabbage()
{
    for (const auto& plant : PlantDataList)
        if (plant->plantName.Str() == kCabbage)
            return plant.get();
    return nullptr;
}

// Works as CatalogueCabbage does, over the animals, with the same limits on the pointer.
tAnimalData* CatalogueCow()
{
    for (const auto& animal : AnimalDataList)
        if (animal->animalName == kCow)
            return animal.get();
    return nullptr;
}

// The open window an arrow kind points into; nil when it is not open.
TGUIObject* ArrowWindow(tTutorialDestWinType kind)
{
    switch (kind) {
    case tdwtFarmersCenter: return GUIFarmersCenter;
    case tdwtMarket: return GUIMarket;
    case tdwtFactory: return GUIProduction;
    case tdwtContract: return GUIContracts;
    case tdwtBank: return GUIBank;
    case tdwtWeather: return GUIWeatherForecast;
    // The control bar and the log are reached through GUIMission, so that is tested first. A nil
    // result makes CheckArrow leave the arrow as it is.
    case tdwtMissionControl: return GUIMission ? GUIMission->MissionGUIWindow[kHUDControlSlot] : nullptr;
    case tdwtLog: return GUIMission ? GUIMission->LogWindow() : nullptr;
    case tdwtNone: break;
    }
    return nullptr;
}

// Without a remembered place for the bank this is a default tWindowPosition. CreateGUI puts the
// window in the middle of the screen instead when GUIRoot exists.
tWindowPosition BankPlace()
{
    const tWindowPosition* remembered = RememberedPosition(mwBank);
    return remembered ? *remembered : tWindowPosition{};
}

} // namespace

TGUIpTutorial::TGUIpTutorial()
    : TGUIeWindow({.x = static_cast<float>(BankPlace().X),
                   .y = static_cast<float>(BankPlace().Y),
                   .skin = 2,
                   .headerVisible = false,
                   .frameless = true,
                   .noBackground = true})
{
    FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::TopWindowClick);
    FMouseUpEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    FMouseMoveEvent = MouseEventsHandler(&TGUIMouseEvents::DragMouseMove);
    SetZ(kTutorialWindowZ);
    // Makes the labels that ShowWin uses without a test, so it has to run before anyone can show
    // the window.
    CreateGUI();
    SetObjectVisible(false);
}

TGUIpTutorial::~TGUIpTutorial()
{
    // Only the instance the global points to clears it. The free functions then find nil and do
    // not call into the window being destroyed, while another instance in the global stays
    // reachable.
    if (GUITutorial == this)
        GUITutorial = nullptr;
}

void TGUIpTutorial::CreateGUI()
{
    container->Clear();
    // The panel comes first because the window takes its size from the picture, and the centring
    // needs that size: a panel 630 wide on a screen 1920 wide goes to x = (1920 - 630) / 2 = 645.
    auto* panel = container->AddNew<TGUIeImage>({.x = X(), .y = Y(), .image = GuiImage("gui_panel_Tutorial")});
    SetWidth(panel->Width());
    SetHeight(panel->Height());
    if (GUIRoot) {
        SetX(static_cast<float>((GUIRoot->ScreenWidth - Width()) / 2));
        SetY(static_cast<float>((GUIRoot->ScreenHeight - Height()) / 2));
    }
    // Read after the centring, because the labels and buttons below are placed at absolute
    // coordinates built from these two.
    const float x = X(), y = Y();
    FWinName = container->AddNew<TGUIeLabel>(
        {.x = x + 318, .y = y + 8, .skin = 8, .text = TranslatedName("[TUTORIAL WIN NAME]"), .fontSize = 2});
    FWinName->SetTextAlign(aCenter);

    auto* close = container->AddNew<TGUIeButton>(
        {.x = x + 606, .y = y + 10, .image = GuiImage("button_close_16x16"), .hint = TranslatedName("[GUI CLOSE]")});
    close->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
    close->FMouseUpEvent = MemberClick(*this, &TGUIpTutorial::CloseButtonClickEvent);

    buttonNext = container->AddNew<TGUIeButton>({.x = x + 286,
                                                 .y = y + 234,
                                                 .image = GuiImage("button_gui_tutorial_60x40"),
                                                 .hint = TranslatedName("[TUTORIAL BUTTON NEXT]")});
    buttonNext->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
    buttonNext->FMouseUpEvent = MemberClick(*this, &TGUIpTutorial::NextButtonClickEvent);

    FTutorialLabel = container->AddNew<TGUIeFragmentedLabel>(
        {.x = x + 15, .y = y + 40, .width = 600, .height = 200, .skin = 8, .text = ""});
    FTutorialLabel->setTextDistance(0);

    // The arrow lies in the root, so that it can point anywhere on the screen; it takes no
    // click of its own.
    if (GUIRoot) {
        FBtnArrow = GUIRoot->AddNew<TGUIeButton>({.x = 0,
                                                  .y = 0,
                                                  .image = GuiImage("icon_gui_tutorial_arrow_70x55"),
                                                  .patternNormal = 0,
                                                  .patternHoover = 0,
                                                  .patternClicked = 0,
                                                  .patternDisabled = 0});
        FBtnArrow->ID = 1;
        FBtnArrow->ClickSound = 0;
        FBtnArrow->SetZ(kTutorialArrowZ);
        FBtnArrow->SetFlash(true);
        // Hidden until CheckArrow or UpdateArrowPos places it for a step.
        FBtnArrow->SetObjectVisible(false);
    }
    FFuncIndex = 0;
}

// Rebuilds the table from nothing: a default record for each step, then the events, then the
// arrows. The order matters, as the later passes index records that the first one makes. A step
// absent from kStepEvents, such as 12, keeps teNone and is entered by Next; one absent from
// kStepArrows keeps (-1, -1), which CheckArrow takes as no arrow.
void TGUIpTutorial::Init()
{
    FFuncIndex = 0;
    TutorialArrowArray.clear();
    for (std::int32_t step = 0; step < kTutorialStepCount; ++step)
        TutorialArrowArray.push_back({.aDir = HiddenArrowDir(step)});
    for (const auto& [step, event] : kStepEvents)
        TutorialArrowArray[static_cast<std::size_t>(step)].tEvent = event;
    for (const tStepArrow& arrow : kStepArrows) {
        TArrowRecord& record = TutorialArrowArray[static_cast<std::size_t>(arrow.step)];
        record.x = arrow.x;
        record.y = arrow.y;
        record.aDir = arrow.aDir;
        record.WinType = arrow.WinType;
    }
}

void TGUIpTutorial::ShowWin()
{
    SetObjectVisible(true);
    // The title counts from 1 and the text key from 0: at FFuncIndex 7 the title ends in (8) and
    // the key is [TUTORIAL TEXT 007].
    FWinName->setText(TranslatedName("[TUTORIAL WIN NAME]") + " (" + IntToStr(FFuncIndex + 1) + ")");
    FTutorialLabel->setText(TranslatedName(SafeFormat("[TUTORIAL TEXT %.3d]", FFuncIndex)));
    CheckArrow();
}

void TGUIpTutorial::HideWin()
{
    // The arrow is not a child of this window, so it stays as it is and needs HideArrow. The step
    // is kept too, and ShowWin comes back at the same place.
    SetObjectVisible(false);
}

void TGUIpTutorial::HideArrow()
{
    if (FBtnArrow)
        FBtnArrow->SetObjectVisible(false);
}

void TGUIpTutorial::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // Closing does not stop the tutorial: the next awaited event still enters its step, and Event
    // shows the window again.
    HideWin();
}

void TGUIpTutorial::ShowButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    ShowWin();
}

void TGUIpTutorial::Event(tTutorialEvent eventFunc)
{
    // teNone marks the steps that Next enters; no event of the game enters them.
    if (!GameState.tutorial || eventFunc == teNone)
        return;
    // Only the next step is compared, so an event that comes early is dropped, not kept for later,
    // and one event can serve several steps. teBtnBuyRentUseVehicle enters 17 from 16 and 21 from
    // 20, but does nothing at step 12, because 13 awaits teBtnBuyTerritory.
    const std::int32_t next = FFuncIndex + 1;
    // At step 107 next is 108, the size of the table, so the last step stays. An empty table,
    // before Init, ends here as well.
    if (next >= static_cast<std::int32_t>(TutorialArrowArray.size()) || FFuncIndex >= 110)
        return;
    if (TutorialArrowArray[static_cast<std::size_t>(next)].tEvent != eventFunc)
        return;
    // The index moves before the action runs, so an event raised during the action is matched
    // against the following step and cannot enter this one twice. ShowWin comes last and reads
    // whichever step is then current.
    FFuncIndex = next;
    RunStepAction(next);
    ShowWin();
}

void TGUIpTutorial::NextButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    const std::int32_t next = FFuncIndex + 1;
    if (next >= static_cast<std::int32_t>(TutorialArrowArray.size()))
        return;
    // At step 10 the window just hides, and the game has to report teWinBuyTerritory to enter 11.
    // Steps 105 and 107 await teBtnTutoWin itself, so there Event enters the step, runs its action
    // and shows the window again. That is why the hiding comes first: done afterwards, it would
    // hide the step just entered.
    if (TutorialArrowArray[static_cast<std::size_t>(next)].tEvent != teNone) {
        HideWin();
        Event(teBtnTutoWin);
        return;
    }
    FFuncIndex = next;
    ShowWin();
}

void TGUIpTutorial::RunStepAction(std::int32_t step)
{
    switch (step) {
    // This group is entered when something the player waited for is done, such as a vehicle's work
    // (18, 22) or an animal growing up (68). A game that was sped up drops back to normal speed as
    // the text appears.
    case 18:
    case 22:
    case 31:
    case 37:
    case 38:
    case 42:
    case 46:
    case 49:
    case 68: ChangeGameSpeed(kSpeedNormal); break;
    case 84:
        // The contract is made on entering step 84, ahead of steps 87 and 89, which await the
        // accepting and the finishing of one.
        if (Contracts)
            Contracts->GenerateContractForTutorial();
        break;
    case 86: AddTutorialProductToStorage(); break;
    case 88:
        if (Contracts)
            Contracts->CheckContractStatus();
        break;
    case 105:
        // Straight to the next month's summary: the days between are not played.
        GameState.gameDate = IncMonth(IncHour(GameState.gameDate, kHoursPerDay), 1);
        // The date has been moved by now, so the summary is made with the new one in GameState:
        // from 10 March it is 11 April, a day and then a month on.
        if (MissionData)
            MissionData->CreateGUIMonthlySummary();
        break;
    case 107: EndTutorial(); break;
    default: break;
    }
}

// Runs as step 107 is entered. The menu is made before the save, so that a failed save has a
// window for its message, and tutorialDone is set before the save, so that the file gets it. A
// main menu that is already open is kept.
void TGUIpTutorial::EndTutorial()
{
    GameExists = false;
    if (!GUIMainMenu && MissionData)
        MissionData->CreateGUIMainMenu();
    GameSettings.tutorialDone = true;
    // The tutorial is over whether or not the file takes it; the next start then offers it
    // again.
    try {
        SaveSettingsFile(UserDataFolder + "settings.dat");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quorvane: the settings were not saved: %s\n", e.what());
        // The cast gives nil for a nil GUIMainMenu too; the failure then goes to stderr alone.
        if (auto* menu = dynamic_cast<TGUIpMainMenu*>(GUIMainMenu))
            menu->ShowMessageBox("[MENU ERROR settings not saved]", 0, false);
    }
}

void TGUIpTutorial::CheckArrow()
{
    if (FFuncIndex < 0 || FFuncIndex >= static_cast<std::int32_t>(TutorialArrowArray.size())) {
        SetArrow(0, 0, adRight, false, false);
        return;
    }
    const TArrowRecord& s = TutorialArrowArray[static_cast<std::size_t>(FFuncIndex)];
    // Both values have to be -1 to mean no arrow, so an arrow may have one negative coordinate, as
    // step 8 has with (350, -10).
    if (s.x == -1 && s.y == -1) {
        SetArrow(0, 0, adRight, false, false);
        return;
    }
    std::int32_t baseX = 0, baseY = 0;
    if (s.WinType != tdwtNone) {
        const TGUIObject* window = ArrowWindow(s.WinType);
        // A window that is not open gives no place to count from. The arrow is left alone here,
        // and UpdateArrowPos sets it once the window reports its position.
        if (!window)
            return;
        baseX = static_cast<std::int32_t>(Round(window->X()));
        baseY = static_cast<std::int32_t>(Round(window->Y()));
    }
    // With GUIFarmersCenter at (200, 100), step 24 with its (460, 230) puts the point at (660,
    // 330).
    SetArrow(baseX + s.x, baseY + s.y, s.aDir, true, s.Movable);
}

void TGUIpTutorial::SetArrow(std::int32_t sX, std::int32_t sY, tArrowDir sDir, bool aVisible, bool aMovable)
{
    if (!FBtnArrow)
        return;
    FBtnArrow->SetObjectVisible(aVisible);
    const std::int32_t w = FBtnArrow->PatternWidth();
    const std::int32_t h = FBtnArrow->PatternHeight();
    // The picture points right; the offsets put its point at (sX, sY) once it is turned.
    float angle = 0;
    std::int32_t x = 0, y = 0;
    // The angles are quarter turns in radians, and w and h make up for the picture being turned.
    // With a pattern 70 wide and 55 high, adUp at (320, 75) gives x = 320 + 35 - 70 = 285 and y =
    // 75 + 27 - 23 = 79, so the picture lies below its target; adRight gives (250, 47), to the
    // left of it. A picture of another size needs other constants.
    switch (sDir) {
    case adRight:
        angle = 0.0f;
        x = sX - 70;
        y = sY - 28;
        break;
    case adDown:
        angle = 1.57f;
        x = sX + w / 2 - 70;
        y = sY - h / 2 - 33;
        break;
    case adLeft:
        angle = 3.14f;
        x = sX + w - 70;
        y = sY - 25;
        break;
    case adUp:
        angle = 4.71f;
        x = sX + w / 2 - 70;
        y = sY + h / 2 - 23;
        break;
    }
    FBtnArrow->SetAngle(angle);
    FBtnArrow->SetX(static_cast<float>(x));
    FBtnArrow->SetY(static_cast<float>(y));
    // FollowMapView starts from these: the place just set and the map scroll at this moment. They
    // are taken at each placing, so a later scroll is measured from the latest one.
    ArrowOffsetX = FBtnArrow->X();
    ArrowOffsetY = FBtnArrow->Y();
    ArrowWordX = MapScrollX;
    ArrowWordY = MapScrollY;
    ArrowMoveEnabled = aMovable;
}

void TGUIpTutorial::UpdateArrowPos(tTutorialDestWinType pWinType, float posX, float posY, bool canShow)
{
    // The step of a tutorial left unfinished stays until the next tutorial game; no other game
    // gets its arrow.
    if (!GameState.tutorial || pWinType == tdwtNone || FFuncIndex < 0 ||
        FFuncIndex >= static_cast<std::int32_t>(TutorialArrowArray.size()))
        return;
    const TArrowRecord& s = TutorialArrowArray[static_cast<std::size_t>(FFuncIndex)];
    // A step without an arrow has WinType tdwtNone, a kind already turned away above, so its (-1,
    // -1) is not used as a place here. With canShow false the arrow is moved but hidden, and a
    // later call with true brings it back.
    if (s.WinType != pWinType)
        return;
    SetArrow(static_cast<std::int32_t>(Round(static_cast<float>(s.x) + posX)),
             static_cast<std::int32_t>(Round(static_cast<float>(s.y) + posY)), s.aDir, canShow, s.Movable);
}

void TGUIpTutorial::FollowMapView()
{
    if (!FBtnArrow || !FBtnArrow->ObjectVisible() || !ArrowMoveEnabled)
        return;
    const auto z = static_cast<float>(MapZoom);
    // The present scroll is cut to a multiple of 4. At zoom 1, an arrow set at x = 300 while
    // MapScrollX was 100 goes to 100 - 148 + 300 = 252 once the scroll is 150. The sum starts from
    // the stored values, not from the arrow's present place, so repeated calls do not drift.
    FBtnArrow->SetX((static_cast<float>(ArrowWordX - (MapScrollX / 4) * 4) + ArrowOffsetX) * z);
    FBtnArrow->SetY((static_cast<float>(ArrowWordY - (MapScrollY / 4) * 4) + ArrowOffsetY) * z);
}

// Has to run with canSave true before a tutorial game changes the catalogues, because a copy taken
// later would hold the shortened times as the ones to put back. With canSave false it goes by
// GameState.tutorial, which must therefore belong to the new game already.
void TGUIpTutorial::ItemConfiguration(bool canSave)
{
    tPlantData* cabbage = CatalogueCabbage();
    tAnimalData* cow = CatalogueCow();
    if (canSave) {
        // A missing entry leaves no copy, and the restoring below then skips that item.
        SavedPlantData = cabbage ? std::make_unique<tPlantData>(*cabbage) : nullptr;
        SavedAnimalData = cow ? std::make_unique<tAnimalData>(*cow) : nullptr;
        return;
    }
    if (GameState.tutorial) {
        // A crop and a herd that grow within the tutorial's few weeks.
        if (cabbage) {
            // Phases outside 4 to 7 keep their catalogue values. The restoring copies growPhase as
            // a whole, so it covers these four.
            for (int phase = 4; phase <= 7; ++phase)
                cabbage->growPhase[phase] = 5;
            cabbage->properties.unlocked = true;
        }
        if (cow) {
            cow->lifeTime = 50;
            cow->matureStart = 10;
            cow->matureEnd = 25;
        }
        return;
    }
    // Any other game, free play too, grows them as the catalogue reads them. The unlocked
    // flags and the advice belong to the game's own setting up and to its save.
    if (cabbage && SavedPlantData)
        cabbage->growPhase = SavedPlantData->growPhase;
    if (cow && SavedAnimalData) {
        cow->lifeTime = SavedAnimalData->lifeTime;
        cow->matureStart = SavedAnimalData->matureStart;
        cow->matureEnd = SavedAnimalData->matureEnd;
    }
}

void SetUpTutorial(bool tutorial)
{
    if (!GUITutorial)
        return;
    if (tutorial) {
        // Init goes first, because ShowWin reads the step and the table that it resets.
        GUITutorial->Init();
        GUITutorial->ShowWin();
    } else {
        GUITutorial->HideWin();
        GUITutorial->HideArrow();
    }
}

void TutorialItemConfiguration()
{
    if (GUITutorial)
        GUITutorial->ItemConfiguration(false);
}

void TutorialEvent(tTutorialEvent eventFunc)
{
    if (GUITutorial)
        GUITutorial->Event(eventFunc);
}

void TutorialUpdateArrowPos(tTutorialDestWinType pWinType, float posX, float posY, bool canShow)
{
    if (GUITutorial)
        GUITutorial->UpdateArrowPos(pWinType, posX, posY, canShow);
}

void TutorialShowWin()
{
    if (GUITutorial)
        GUITutorial->ShowWin();
}

void TutorialFollowMapView()
{
    if (GUITutorial)
        GUITutorial->FollowMapView();
}

} // namespace quorvane

/*
 * Checks the panels, buttons and hover border that a territory builds in the GUI. A test sets the
 * field's properties directly, calls Refresh so that the panel takes them over, and then reads the
 * widgets or fires a button's handler through Click. What a click leads to shows up in the field
 * itself, in GameState, in PlayerCommand or in logView, which records the windows opened. Hovering
 * and pressing go through TerritoryList, by territory ID, with -1 for bare ground. Scroll, zoom,
 * number format and GUI root are globals, which the fixture saves in SetUp and puts back in
 * TearDown.
 */
#include "simulation/TerritoryFixture.h"

#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeProgressbar.h"
#include "gui/UGUIeWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace quorvane {
namespace {

// The territory world with a GUI root for the panels and the panel's images.
class PanelWorld : public fixtures::TerritoryWorld {
protected:
    void SetUp() override
    {
        // The base comes first because the lines below need its image list and canvas. GUIRoot has
        // to point to the new GUI before a test makes its first field, since the field's panel is
        // built along with it.
        TerritoryWorld::SetUp();
        fixtures::AddPatternImage(*GameImages, "gui_panel_territory_130x76", 130, 76, 130, 76, 2);
        fixtures::AddPatternImage(*GameImages, "button_gui_Territory_30x30", 30, 30, 30, 30, 40);
        fixtures::AddPatternImage(*GameImages, "button_gui_TerritoryWarn_18x18", 18, 18, 18, 18, 20);
        // Eight patterns are needed here: four sides, 0 to 3, and four corners, 4 to 7, as the
        // edge test expects them.
        fixtures::AddPatternImage(*GameImages, "Map.asvfterritoryBorder_64x32", 64, 32, 64, 32, 8);
        gui = std::make_unique<TGUI>(nullptr, 0, Graphics.canvas.get());
        savedRoot = std::exchange(GUIRoot, gui.get());
        savedFormat = FormatSettings;
        savedScroll = {MapScrollX, MapScrollY};
        savedZoom = MapZoom;
        MapScrollX = MapScrollY = 0;
        MapZoom = 1;
        PanelPinned = PanelJustOpened = false;
    }
    void TearDown() override
    {
        // The fields and the list's own panels go first, while the GUI they were built in still
        // exists. GUIRoot is then turned back before gui is destroyed, so it does not point to a
        // dead object in between.
        TerritoryList->Clear();
        TerritoryList->ForgetPanels();
        GUIRoot = savedRoot;
        gui.reset();
        FormatSettings = savedFormat;
        std::tie(MapScrollX, MapScrollY) = savedScroll;
        MapZoom = savedZoom;
        TerritoryWorld::TearDown();
    }

    // Fires the handler directly, without the mouse's hit test and without asking whether the
    // button is enabled. Tests can thus click a button whose field is not in the matching state.
    static void Click(TGUIObject* element) { element->FMouseUpEvent(element, 0, 0, platform::mbLeft, 0); }
    // The panel as the game shows it after a change of the model.
    static void Refresh(TTerritory& t) { t.RefreshData(); }

    std::unique_ptr<TGUI> gui;

private:
    TGUI* savedRoot = nullptr;
    TFormatSettings savedFormat;
    std::pair<std::int32_t, std::int32_t> savedScroll;
    double savedZoom = 1;
};

using TerritoryPanel = PanelWorld;
using TerritoryBorder = PanelWorld;

// A busy field has all six buttons off; otherwise the reset button is on in each state listed, and
// the state picks the others. Fertilizing needs more than 180 days since the last time: at 181 it
// is allowed, at 180 the hint counts 0 days and the button is still off, at 170 it counts 180 -
// 170 = 10.
TEST_F(TerritoryPanel, WorkButtonsFollowTheStateTheBusyFlagAndTheFertilizingRest)
{
    struct tCase {
        tTerritoryButtonState state;
        bool busy;
        std::int32_t daysSinceFertilized;
        bool sprayed;
        // reset, fertilize, sow, spray 1, spray 2, harvest
        std::array<bool, 6> enabled;
        const char* fertilizeHint;
    };
    const std::string plain = "[GUI TERRITORY SCREEN BUTTON FERTILIZATION]";
    const tCase cases[] = {
        {tbsFertilizer, false, 181, false, {true, true, true, false, false, false}, ""},
        {tbsFertilizer, false, 180, false, {true, false, true, false, false, false}, "0"},
        {tbsFertilizer, false, 170, false, {true, false, true, false, false, false}, "10"},
        // Busy or another state is no reason to count the days.
        {tbsFertilizer, true, 10, false, {false, false, false, false, false, false}, ""},
        {tbsSowing, false, 10, false, {true, false, true, false, false, false}, ""},
        {tbsSowing, true, 10, false, {false, false, false, false, false, false}, ""},
        {tbsSeedling, false, 10, false, {true, false, false, true, false, false}, ""},
        {tbsSeedling, false, 10, true, {true, false, false, false, false, false}, ""},
        {tbsBloom, false, 10, false, {true, false, false, false, true, false}, ""},
        {tbsBloom, false, 10, true, {true, false, false, false, false, false}, ""},
        {tbsMature, false, 10, false, {true, false, false, false, false, true}, ""},
        {tbsHarvestable, false, 10, false, {true, false, false, false, false, true}, ""},
        {tbsOverripe, false, 10, false, {true, false, false, false, false, true}, ""},
        {tbsOverripe, true, 10, false, {false, false, false, false, false, false}, ""},
        {tbsRipen, false, 10, false, {true, false, false, false, false, false}, ""},
    };
    logView.opened.clear();
    logView.openedWith.clear();
    for (const tCase& c : cases) {
        ClearFields();
        TTerritory& t = Field(0, 0, 4, 4);
        t.properties.FTerritoryButtonState = c.state;
        t.properties.isBusy = c.busy;
        t.properties.isSprayedPhase1 = t.properties.isSprayedPhase2 = c.sprayed;
        t.properties.fertilizedLast = GameState.gameDate - c.daysSinceFertilized;
        Refresh(t);
        const std::array<TGUIeButton*, 6> buttons{t.button_TerritoryRest, t.button_Fertilization, t.button_Sowing,
                                                  t.button_Spray1,        t.button_Spray2,        t.button_Harvest};
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->ButtonEnabled(), c.enabled[i])
                << int(c.state) << " busy " << c.busy << " button " << i;
        const std::string expected =
            *c.fertilizeHint ? plain + " <br> [GUI TERRITORY SCREEN BUTTON FERTILIZATION DISABLED]" + c.fertilizeHint
                             : plain;
        EXPECT_EQ(t.button_Fertilization->HintText, expected) << int(c.state) << " " << c.daysSinceFertilized;
        // A disabled spray button says when its spraying can be done.
        for (const auto& [button, index] : {std::pair{t.button_Spray1, 1}, std::pair{t.button_Spray2, 2}}) {
            // The key is left without its closing bracket so that both the plain text and the WHEN
            // text can be made from it.
            const std::string key = "[GUI TERRITORY SCREEN BUTTON SPRAYING " + std::to_string(index);
            EXPECT_EQ(button->HintText, button->ButtonEnabled() ? key + "]" : key + "] <br> " + key + " WHEN]")
                << int(c.state) << " spray " << index;
        }
    }
}

TEST_F(TerritoryPanel, ADiseasedCropPastItsSprayingsTellsWhenSprayingProtects)
{
    const tPlantData& wheat = Crop("WHEAT", {0, 0, 10, 10, 10, 10, 10, 10});
    TTerritory& t = Growing(wheat, gs_Ripen);
    t.properties.FTerritoryButtonState = tbsRipen;
    t.properties.isIll = true;
    t.properties.isIllRead = false;
    // The hints are read through the mouse this time, so the control panel has to be open. Adding
    // 15 to the corner lands in the middle of a 30 by 30 button.
    t.SetControlGUIVisible(true);
    Refresh(t);
    ASSERT_TRUE(t.button_WarnIll->ObjectVisible());
    // The player's mouse over either disabled button reads when its spraying can be done.
    const std::map<TGUIeButton*, std::string> when{
        {t.button_Spray1,
         "[GUI TERRITORY SCREEN BUTTON SPRAYING 1] <br> [GUI TERRITORY SCREEN BUTTON SPRAYING 1 WHEN]"},
        {t.button_Spray2,
         "[GUI TERRITORY SCREEN BUTTON SPRAYING 2] <br> [GUI TERRITORY SCREEN BUTTON SPRAYING 2 WHEN]"}};
    for (const auto& [button, hint] : when) {
        EXPECT_FALSE(button->ButtonEnabled());
        TGUIObject* owner = nullptr;
        EXPECT_EQ(gui->MouseHint(static_cast<std::int32_t>(button->X()) + 15,
                                 static_cast<std::int32_t>(button->Y()) + 15, owner),
                  hint);
        EXPECT_EQ(owner, button);
    }
}

// The field has 10 x 4 = 40 cells and watering it costs 4. The store goes from 99.5 to 100 and no
// further, the cost is added to the field's sum, and the shortage is over.
TEST_F(TerritoryPanel, WateringPaysOnceADayAndFillsTheStoreTo100)
{
    TTerritory& t = Field(0, 0, 10, 4);
    t.properties.FAverageSoilRainValue = 99.5L;
    t.properties.isWaterShortage = true;
    GameState.money = 100;
    Refresh(t);
    ASSERT_TRUE(t.button_Watering->ButtonEnabled());
    EXPECT_EQ(t.button_Watering->HintText, "[GUI TERRITORY SCREEN BUTTON WATERING] <br> [COST] 4");
    const long double cost = t.properties.sumOfCost;
    Click(t.button_Watering);
    EXPECT_EQ(GameState.money, 96);
    EXPECT_EQ(t.properties.AverageSoilRainValue(), 100);
    EXPECT_EQ(t.properties.sumOfCost, cost + 4);
    EXPECT_FALSE(t.properties.isWaterShortage);
    Refresh(t);
    EXPECT_FALSE(t.button_Watering->ButtonEnabled());
    EXPECT_EQ(t.button_Watering->HintText, "[GUI TERRITORY SCREEN BUTTON WATERING NO NEED]");

    // The field is full and already watered after the first click, and the hint says no need, so
    // fullness is looked at before the daily limit. Lowering the store to 50 brings the daily
    // limit to light.
    t.properties.FAverageSoilRainValue = 50;
    Refresh(t);
    EXPECT_EQ(t.button_Watering->HintText, "[GUI TERRITORY SCREEN BUTTON WATERING NEXT DAY]");
    // With the daily limit lifted, the missing money is what stops the click: a message appears
    // and the store stays at 50.
    t.properties.isWateredToday = false;
    GameState.money = 0;
    Click(t.button_Watering);
    EXPECT_EQ(logView.textWindows, std::vector<std::string>{"[YOU DON'T HAVE ENOUGH MONEY FOR THAT]"});
    EXPECT_EQ(t.properties.AverageSoilRainValue(), 50);
}

// A mature crop gains with the days done, (10 - 4) / 10 = 60% of 8,0 t, which is 4,8 t; an
// overripe one loses with the days left, 3 / 10 = 30%, which is 2,4 t. Phases of 0 days must not
// be divided by: mature then counts as 100% and overripe as 0%. Seedling shows the full yield
// without a share.
TEST_F(TerritoryPanel, TheGainLabelShowsWhatAHarvestNowBringsAndThePhaseShare)
{
    Dictionary("[SHORT UNIT WEIGHT TONNE] t\n");
    FormatSettings.DecimalSeparator = ",";
    const tPlantData& wheat = Crop("WHEAT", {0, 0, 10, 10, 10, 10, 10, 10});
    struct tCase {
        tGrowState state;
        std::int32_t daysFor;
        std::int32_t daysLeft;
        const char* text;
    };
    const tCase cases[] = {
        {gs_Harvestable, 10, 4, "8,0 t (100%)"},
        // A harvest now brings the share of the phase's days, nothing on a mature crop's first.
        {gs_Mature, 10, 4, "4,8 t (60%)"},
        {gs_Mature, 10, 10, "0,0 t (0%)"},
        {gs_Overripe, 10, 3, "2,4 t (30%)"},
        {gs_Seedling, 10, 4, "8,0 t"},
        {gs_Mature, 0, 0, "8,0 t (100%)"},
        {gs_Overripe, 0, 0, "0,0 t (0%)"},
        {gs_None, 10, 4, ""},
    };
    for (const tCase& c : cases) {
        ClearFields();
        TTerritory& t = Growing(wheat, c.state);
        t.properties.daysForNextState = c.daysFor;
        t.properties.daysLeftForNextState = c.daysLeft;
        Refresh(t);
        EXPECT_EQ(t.labelTerritoryGain->OutText(), c.text) << int(c.state);
        EXPECT_TRUE(t.labelTerritoryGain->ObjectVisible());
    }
}

// Bar 0 stands for the rest and bars 1 to 5 for Sown to Mature, so Bloom is bar 3. With 4 of 10
// days left it is filled to 60. The bars before it are full with skin 17, and the one after it has
// skin 16.
TEST_F(TerritoryPanel, PhaseBarsMarkTheDoneTheCurrentAndTheRestPhase)
{
    const tPlantData& wheat = Crop("WHEAT", {30, 0, 10, 10, 10, 10, 10, 10});
    const tPlantData& radish = Crop("RADISH", {0, 0, 10, 10, 10, 10, 10, 10});
    TTerritory& t = Growing(wheat, gs_Bloom);
    t.properties.FTerritoryButtonState = tbsBloom;
    t.properties.daysForNextState = 10;
    t.properties.daysLeftForNextState = 4;
    t.RefreshStatusBar();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.statusBars[i]->currentValue, 100) << i;
        EXPECT_EQ(t.statusBars[i]->skinNum, 17) << i;
    }
    EXPECT_EQ(t.statusBars[3]->currentValue, 60);
    EXPECT_EQ(t.statusBars[3]->HintText, "[GUI TERRITORY SCREEN PHASE 3] <br> [GUI TERRITORY DAYS LEFT]4");
    EXPECT_EQ(t.statusBars[4]->skinNum, 16);

    // Without a rest phase bar 0 is never done: only shown active.
    t.properties.plantName = radish.plantName;
    t.RefreshStatusBar();
    EXPECT_EQ(t.statusBars[0]->currentValue, 0);
    EXPECT_EQ(t.statusBars[0]->skinNum, 17);
    EXPECT_EQ(t.statusBars[0]->HintText, "[GUI TERRITORY SCREEN PHASE 0C]");

    // The rest and winter states make bar 0 the current one; no days are shown once they ran out.
    const std::pair<tTerritoryButtonState, const char*> rests[] = {
        {tbsHibernateForDays, "0A"}, {tbsHibernateToMonth, "0B"}, {tbsWinter, "0D"}};
    t.properties.plantName = wheat.plantName;
    t.properties.daysLeftForNextState = -1;
    for (const auto& [state, key] : rests) {
        // The grow state stays at gs_Bloom throughout this loop, so it is the button state that
        // decides which bar is the current one.
        t.properties.FTerritoryButtonState = state;
        t.RefreshStatusBar();
        EXPECT_EQ(t.statusBars[0]->HintText, std::string("[GUI TERRITORY SCREEN PHASE ") + key + "]");
        EXPECT_EQ(t.statusBars[1]->skinNum, 16);
    }
}

// A computer's field has the same information panel, with warnings and phase bars, but pattern 1
// as its background and nothing inside its control window. Pressing it therefore must not open
// that window, while a player's field has ten elements there.
TEST_F(TerritoryPanel, TheComputerFarmersFieldShowsItsPanelWithoutButtons)
{
    TTerritory& farmer = Field(0, 0, 4, 4, otAIRented);
    farmer.properties.isFrost = true;
    Refresh(farmer);
    EXPECT_EQ(farmer.basePanelImage->Pattern(), 1);
    EXPECT_TRUE(farmer.baseGUI->ObjectVisible());
    EXPECT_TRUE(farmer.button_WarnFrost->ObjectVisible());
    EXPECT_NE(farmer.statusBars[7], nullptr);
    EXPECT_EQ(farmer.controlGUI->container->Count(), 0);
    TerritoryList->ShowControlPanel(farmer.properties.ID);
    EXPECT_FALSE(farmer.controlGUI->ObjectVisible());

    TTerritory& player = Field(5, 5, 4, 4);
    EXPECT_EQ(player.basePanelImage->Pattern(), 0);
    EXPECT_EQ(player.controlGUI->container->Count(), 10);
}

TEST_F(TerritoryPanel, ThePanelStandsCentredAboveItsField)
{
    struct tCase {
        std::int32_t w, h;
        double zoom;
        std::int32_t dx, dy;
    };
    // The panel keeps its 130 by 76 pixels at any zoom, so on the map it covers 130 / zoom by 76 /
    // zoom. Its bottom middle sits on the field's centre. For 4 by 4 at zoom 1 that gives dx = 32
    // - 65 = -33 and dy = 64 - 76 = -12. For 10 by 4 at zoom 0.5 the centre lies 96 further right,
    // so dx = 32 + 96 - 130 = -2 and dy = 112 - 152 = -40.
    const tCase cases[] = {{4, 4, 1.0, -33, -12}, {10, 4, 0.5, -2, -40}};
    MapScrollX = 10;
    MapScrollY = 6;
    for (const tCase& c : cases) {
        ClearFields();
        MapZoom = c.zoom;
        TTerritory& t = Field(2, 3, c.w, c.h);
        t.RefreshGUIPosition();
        const double px = MapToScreenX(2, 3) + c.dx;
        const double py = MapToScreenY(2, 3) + c.dy;
        // Scroll is taken off before the zoom is applied, as it is measured in map pixels.
        EXPECT_FLOAT_EQ(t.baseGUI->X(), float((px - 10) * c.zoom)) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t.baseGUI->Y(), float((py - 6) * c.zoom)) << c.w << "x" << c.h;
        EXPECT_EQ(t.controlGUI->X(), t.baseGUI->X());
        EXPECT_EQ(t.acquiredStars->Y(), t.baseGUI->Y());
    }
}

TEST_F(TerritoryPanel, APressedFieldComesToTheFrontAndTheHoveredPanelIsOpaque)
{
    TTerritory& a = Field(0, 0, 4, 4);
    TTerritory& b = Field(6, 6, 4, 4);
    TerritoryList->ShowControlPanel(a.properties.ID);
    EXPECT_EQ(a.baseGUI->Z(), 300);
    EXPECT_EQ(a.controlGUI->Z(), 300);
    EXPECT_EQ(b.baseGUI->Z(), 200);
    EXPECT_EQ(b.controlGUI->Z(), 200);
    EXPECT_TRUE(a.controlGUI->ObjectVisible());
    EXPECT_EQ(logView.tutorialEvents.back(), teClickTerritory);

    // FadePanels dims the panels, to 160 or, with the panels switched off, to 0; the hover then
    // lifts its own panel back to 255. Being pressed does not help: the first field stays dimmed
    // although it is in front.
    TerritoryList->FadePanels();
    TerritoryList->CreateTerritoryBorder(b.properties.ID, false);
    EXPECT_EQ(a.baseGUI->Alpha(), 160);
    EXPECT_EQ(b.baseGUI->Alpha(), 255);
    MissionData->showBuildingAndTerritoryGui = false;
    TerritoryList->FadePanels();
    TerritoryList->CreateTerritoryBorder(b.properties.ID, false);
    EXPECT_EQ(a.baseGUI->Alpha(), 0);
    EXPECT_EQ(b.baseGUI->Alpha(), 255);
    MissionData->showBuildingAndTerritoryGui = true;
}

TEST_F(TerritoryPanel, AClickPinsTheControlPanelUntilBareGroundIsPressed)
{
    TTerritory& t = Field(0, 0, 4, 4);
    TerritoryList->CreateTerritoryBorder(t.properties.ID, false);
    TerritoryList->ShowControlPanel(t.properties.ID);
    // PanelJustOpened is cleared by hand so that the pin alone can keep the panel open when the
    // mouse moves to bare ground.
    PanelJustOpened = false;
    PanelPinned = true;
    TerritoryList->CreateTerritoryBorder(-1, false);
    EXPECT_TRUE(t.controlGUI->ObjectVisible()) << "pinned after the click's move";
    PanelPinned = false;
    TerritoryList->CreateTerritoryBorder(t.properties.ID, false);
    TerritoryList->CreateTerritoryBorder(-1, false);
    EXPECT_FALSE(t.controlGUI->ObjectVisible()) << "unpinned, the next hover hides it";
}

// The quantity is the number of cells, 10 x 4 = 40. A greenhouse turns vehicle work into work by
// hand: ploughing goes to the farm workers, and wheat, otherwise harvested by machine, is treated
// like tomato, whose htManual asks for workers anywhere.
TEST_F(TerritoryPanel, WorkButtonsOpenTheFarmersCentreForTheNextJob)
{
    tPlantData& wheat = Crop("WHEAT", {0, 0, 10, 10, 10, 10, 10, 10});
    wheat.produces = "WHEAT";
    tPlantData& tomato = Crop("TOMATO", {0, 0, 10, 10, 10, 10, 10, 10});
    tomato.harvestableBy = htManual;
    struct tCase {
        const char* what;
        // A pointer to member, so that one loop can pick a different button from each newly made
        // field.
        TGUIeButton* TTerritory::*button;
        const tPlantData* plant;
        bool greenhouse;
        tFarmersCenterOpening opening;
    };
    const tCase cases[] = {
        {"plough",
         &TTerritory::button_TerritoryRest,
         nullptr,
         false,
         {mcVehicles, sbVehicles_Plough, true, true, 40, fccPlough}},
        {"plough greenhouse",
         &TTerritory::button_TerritoryRest,
         nullptr,
         true,
         {mcFarmWorkers, sbAll, true, true, 40, fccPlough}},
        {"fertilize",
         &TTerritory::button_Fertilization,
         nullptr,
         false,
         {mcFertilizers, sbAll, true, false, 40, fccFertilize_stage1}},
        {"sow", &TTerritory::button_Sowing, nullptr, false, {mcPlants, sbAll, true, false, 40, fccSow_stage1}},
        {"spray 1", &TTerritory::button_Spray1, nullptr, false, {mcSpray, sbAll, true, false, 40, fccSpray1_stage1}},
        {"spray 2", &TTerritory::button_Spray2, nullptr, false, {mcSpray, sbAll, true, false, 40, fccSpray2_stage1}},
        {"harvest wheat",
         &TTerritory::button_Harvest,
         &wheat,
         false,
         {mcVehicles, sbVehicles_HarvesterMechanical, true, true, 40, fccHarvestMechanical}},
        {"harvest tomato",
         &TTerritory::button_Harvest,
         &tomato,
         false,
         {mcFarmWorkers, sbAll, true, false, 40, fccHarvestManual}},
        {"harvest greenhouse",
         &TTerritory::button_Harvest,
         &wheat,
         true,
         {mcFarmWorkers, sbAll, true, false, 40, fccHarvestManual}},
    };
    for (const tCase& c : cases) {
        ClearFields();
        TTerritory& t = Field(0, 0, 10, 4);
        // Set after the panel was built and without a Refresh, so the click handler has to look at
        // the field as it is when clicked.
        t.properties.isGreenhouse = c.greenhouse;
        if (c.plant)
            t.properties.plantName = c.plant->plantName;
        logView.openedWith.clear();
        Click(t.*c.button);
        ASSERT_EQ(logView.openedWith.size(), 1u) << c.what;
        const tFarmersCenterOpening& o = logView.openedWith.back().farmersCentre;
        EXPECT_EQ(o.mainCategory, c.opening.mainCategory) << c.what;
        EXPECT_EQ(o.subCategory, c.opening.subCategory) << c.what;
        EXPECT_EQ(o.lockCategory, c.opening.lockCategory) << c.what;
        EXPECT_EQ(o.lockSubCategory, c.opening.lockSubCategory) << c.what;
        EXPECT_EQ(o.quantity, c.opening.quantity) << c.what;
        EXPECT_EQ(o.command, c.opening.command) << c.what;
        EXPECT_EQ(PlayerCommand.selectedTerritoryID, t.properties.ID) << c.what;
    }

    // The crop's button asks for the plant's card, the sell button for the field's sale.
    AddProduct("WHEAT");
    ClearFields();
    TTerritory& t = Growing(wheat, gs_Seedling);
    Refresh(t);
    ASSERT_TRUE(t.buttonPlant->ObjectVisible());
    logView.openedWith.clear();
    // The card is opened for one piece with no command attached, so looking at a plant does not
    // start a job for the field. The plant itself is passed on in PlayerCommand.itemName.
    Click(t.buttonPlant);
    ASSERT_EQ(logView.openedWith.size(), 1u);
    EXPECT_EQ(logView.openedWith.back().farmersCentre.quantity, 1);
    EXPECT_TRUE(logView.openedWith.back().farmersCentre.lockSubCategory);
    EXPECT_EQ(logView.openedWith.back().farmersCentre.command, fccNone);
    EXPECT_EQ(PlayerCommand.itemName.Str(), wheat.plantName.Str());
    Click(t.buttonTerritorySell);
    ASSERT_EQ(logView.opened.back(), mwRentBuySellTerritory);
    EXPECT_FALSE(logView.openedWith.back().territoryBuy);
    EXPECT_EQ(logView.openedWith.back().territoryID, t.properties.ID);
}

// Two flags work together: the problem flag decides whether a warning is visible, the read flag
// whether it flashes. A click sets the read flag and leaves the problem alone, so the water
// warning stays but stops flashing.
TEST_F(TerritoryPanel, WarningsShowWhileTheProblemLastsAndFlashUntilRead)
{
    TTerritory& t = Field(0, 0, 4, 4);
    t.properties.isWaterShortage = true;
    t.properties.isWaterShortageRead = false;
    t.properties.isHarvestable = true;
    t.properties.isHarvestableRead = true;
    Refresh(t);
    EXPECT_TRUE(t.button_WarnWater->ObjectVisible());
    EXPECT_TRUE(t.button_WarnWater->Flash());
    EXPECT_TRUE(t.button_WarnHarvestable->ObjectVisible());
    EXPECT_FALSE(t.button_WarnHarvestable->Flash());
    EXPECT_FALSE(t.button_WarnIll->ObjectVisible());
    Click(t.button_WarnWater);
    EXPECT_TRUE(t.properties.isWaterShortageRead);
    Refresh(t);
    EXPECT_FALSE(t.button_WarnWater->Flash());

    // The heater is a greenhouse's, the star shows while stars wait.
    EXPECT_FALSE(t.button_GreenhouseHeater->ObjectVisible());
    t.properties.isGreenhouse = true;
    t.properties.SetCollectedStars(2);
    Refresh(t);
    EXPECT_TRUE(t.button_GreenhouseHeater->ObjectVisible());
    EXPECT_TRUE(t.acquiredStars->ObjectVisible());
    EXPECT_EQ(t.animatedStar->X() - t.acquiredStars->X(), -40.0f);
    EXPECT_EQ(t.animatedStar->Y() - t.acquiredStars->Y(), 20.0f);
    t.properties.SetCollectedStars(0);
    Refresh(t);
    EXPECT_FALSE(t.acquiredStars->ObjectVisible());
}

TEST_F(TerritoryPanel, ARemovedFieldLeavesNothingBehindForTheMouse)
{
    TTerritory* t = &Field(0, 0, 4, 4);
    // Copied now, because the field must not be touched once it has been removed.
    const std::int32_t id = t->properties.ID;
    TerritoryList->CreateTerritoryBorder(id, false);
    TerritoryList->ShowControlPanel(id);
    // Keeps the sell handler beyond the life of its field. When it is called after the removal it
    // has to notice that the field is gone and open nothing.
    const TMouseClickEvent sell = t->buttonTerritorySell->FMouseUpEvent;
    TerritoryList->RemoveTerritory(t);
    EXPECT_EQ(TerritoryList->selectedTerritoryID, -1);
    EXPECT_EQ(TerritoryList->TerritoryBorderGUI->container->Count(), 0);
    // A hover, a click and the frame's refresh of the gone field touch nothing.
    TerritoryList->CreateTerritoryBorder(id, false);
    TerritoryList->ShowControlPanel(id);
    // Asks for a refresh, so that the next call really goes through the panels instead of finding
    // nothing to do.
    TerritoryList->doGUIRefresh = true;
    TerritoryList->RefreshGUIPositions();
    logView.opened.clear();
    logView.openedWith.clear();
    sell(nullptr, 0, 0, platform::mbLeft, 0);
    EXPECT_TRUE(logView.opened.empty());
}

// Building a panel must cope with values that fit nothing: a plant name without an entry, a phase
// of 0 days with -1 left, and a million in the water store. The phase bar then shows 0 and no
// days, the plant's picture is hidden, and the water bar stops at 100.
TEST_F(TerritoryPanel, AHostileFieldStillGetsItsPanel)
{
    TTerritory& t = Field(0, 0, 4, 4);
    t.properties.plantName = FixedString("[PLANT GONE]");
    t.properties.FTerritoryGrowState = gs_Mature;
    t.properties.FTerritoryButtonState = tbsMature;
    t.properties.daysForNextState = 0;
    t.properties.daysLeftForNextState = -1;
    t.properties.FAverageSoilRainValue = 1e6L;
    t.CreateGUI();
    EXPECT_EQ(t.statusBars[5]->currentValue, 0);
    EXPECT_EQ(t.statusBars[5]->HintText, "[GUI TERRITORY SCREEN PHASE 5]");
    EXPECT_FALSE(t.imagePlant->ObjectVisible());
    EXPECT_EQ(t.pbarWater->currentValue, 100);
}

TEST_F(TerritoryBorder, EdgeCellsTakeTheirSideAndCornerPatterns)
{
    // Builds a field at (2, 2), hovers it and returns the pattern found on each cell. The images
    // do not know their cell, so it is found by comparing their position with the screen position
    // of each cell; the same formula on both sides makes the exact comparison work.
    const auto patterns = [](std::int32_t w, std::int32_t h) {
        TTerritoryList& list = *TerritoryList;
        TTerritory& t = *list.AddNewTerritory({2, 2, 0}, w, h, 0, otOwnRented);
        EXPECT_TRUE(list.CreateTerritoryBorder(t.properties.ID, false));
        std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> byCell;
        for (std::int32_t i = 0; i < list.TerritoryBorderGUI->container->Count(); ++i) {
            auto* image = dynamic_cast<TGUIeImage*>(list.TerritoryBorderGUI->container->GetItem(i));
            for (std::int32_t c = 0; c < w; ++c)
                for (std::int32_t r = 0; r < h; ++r)
                    if (image->X() == float(MapToScreenX(2 + c, 2 + r) - MapScrollX) * float(MapZoom) &&
                        image->Y() == float(MapToScreenY(2 + c, 2 + r) - MapScrollY) * float(MapZoom))
                        byCell[{c, r}] = image->Pattern();
        }
        return byCell;
    };
    using tCells = std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>;
    // A single cell is all four corners at once, and the one of the first column and last row
    // wins: 4, the same as (0, 2) in the larger field.
    EXPECT_EQ(patterns(1, 1), (tCells{{{0, 0}, 4}}));
    ClearFields();
    EXPECT_EQ(
        patterns(3, 3),
        (tCells{
            {{0, 0}, 6}, {{2, 0}, 5}, {{0, 2}, 4}, {{2, 2}, 7}, {{0, 1}, 0}, {{1, 0}, 1}, {{2, 1}, 2}, {{1, 2}, 3}}));
    EXPECT_EQ(TerritoryList->TerritoryBorderGUI->container->Count(), 8) << "the centre has none";
}

// The whole window is moved by the scroll, 40 x 0.5 = 20 to the left and 20 x 0.5 = 10 up, while
// the cell images shrink from 64 by 32 to 32 by 16.
TEST_F(TerritoryBorder, TheBorderFollowsTheViewAndGoesWithTheHover)
{
    TTerritory& t = Field(2, 2, 2, 2);
    MapScrollX = 40;
    MapScrollY = 20;
    MapZoom = 0.5;
    EXPECT_TRUE(TerritoryList->CreateTerritoryBorder(t.properties.ID, false));
    // The same field in an unchanged view returns false, which saves building the images again on
    // each mouse move.
    EXPECT_FALSE(TerritoryList->CreateTerritoryBorder(t.properties.ID, false)) << "unchanged, not rebuilt";
    TGUIeWindow& border = *TerritoryList->TerritoryBorderGUI;
    EXPECT_EQ(border.X(), -20);
    EXPECT_EQ(border.Y(), -10);
    auto* cell = dynamic_cast<TGUIeImage*>(border.container->GetItem(0));
    EXPECT_EQ(cell->Width(), 32);
    EXPECT_EQ(cell->Height(), 16);
    EXPECT_LT(border.Z(), t.baseGUI->Z()) << "below every panel";
    TerritoryList->CreateTerritoryBorder(-1, false);
    // Leaving the field empties the window but does not destroy it, so the reference taken above
    // is still good here.
    EXPECT_EQ(border.container->Count(), 0);
    EXPECT_EQ(TerritoryList->selectedTerritoryID, -1);
}

} // namespace
} // namespace quorvane

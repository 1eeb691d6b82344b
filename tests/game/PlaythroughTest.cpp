// The real program played through as a player plays it: started twice on a display of the test's
// own at 1100 x 768 with a fixed seed and a fresh user folder, and driven by xdotool. Where to
// click comes from a twin, the same program in this process on the headless host with the same
// seed, given the same input: its GUI tree places every button, and its frames, drawn as the
// real program draws them, tell when the real screen has come to the same page. A picture of
// every step is kept in the build folder's screenshots/playthrough.

#include "core/UGameVariables.h"
#include "core/UTranslate.h"
#include "game/HostRunFixture.h"
#include "game/ProgramRunFixture.h"
#include "game/SaveGameFixture.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeMessageBox.h"
#include "platform/gfx/GfxScreenshot.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpFarmersCenterItem.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpRentBuySellTerritory.h"
#include "simulation/GameSpeed.h"
#include "simulation/TerritoryDeals.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMap.h"
#include "simulation/UMapElementClass.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"
#include "support/ProgramState.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint64_t kSeed = 7;
constexpr int kWidth = 1100;
constexpr int kHeight = 768;
// How long one step may take to show on the real screen: the sanitized program draws a frame in
// a good part of a second, and the suite runs beside the others.
constexpr auto kStepLimit = fixtures::kSanitized ? 120s : 60s;

struct tRect {
    int x0 = 0, y0 = 0, x1 = kWidth, y1 = kHeight;
};
// Where the mouse rests between clicks: over the map by the bottom-right corner, clear of the
// HUD and of every window the playthrough opens.
constexpr tRect kAside{1095, 700, 1096, 701};

// Where the element shows: its own rectangle, or for a window without a size of its own (the
// HUD's parts) the one round its children.
tRect RectOf(const TGUIObject& element)
{
    tRect r{static_cast<int>(element.X()), static_cast<int>(element.Y()),
            static_cast<int>(element.X()) + element.Width(), static_cast<int>(element.Y()) + element.Height()};
    if ((r.x1 > r.x0 && r.y1 > r.y0) || !element.container)
        return r;
    r = {kWidth, kHeight, 0, 0};
    for (std::int32_t i = 0; i < element.container->Count(); ++i) {
        const tRect c = RectOf(*element.container->GetItem(i));
        r = {std::min(r.x0, c.x0), std::min(r.y0, c.y0), std::max(r.x1, c.x1), std::max(r.y1, c.y1)};
    }
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, kWidth), std::min(r.y1, kHeight)};
}

// How many pixels of the rectangle differ between the pictures by more than a shade.
int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, const tRect& r)
{
    if (a.size() != b.size() || a.size() != static_cast<std::size_t>(kWidth) * kHeight)
        return (r.x1 - r.x0) * (r.y1 - r.y0);
    int differ = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const std::uint32_t p = a[static_cast<std::size_t>(y) * kWidth + x];
            const std::uint32_t q = b[static_cast<std::size_t>(y) * kWidth + x];
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
                if (d > 12 || d < -12) {
                    ++differ;
                    break;
                }
            }
        }
    return differ;
}

std::vector<std::uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The save loaded as the game's load page loads it, on an empty log, and written again.
tSaveBody BodyOf(const fs::path& save)
{
    tSaveBody body;
    KeepLogMessages(0);
    if (!LoadGameFromFile(save.string()))
        ADD_FAILURE() << save << " does not load: " << LastLoadGameError();
    else
        body = WriteSaveBody();
    return body;
}

// The sections in which two bodies differ, by name.
std::vector<std::string> SectionsThatDiffer(const tSaveBody& a, const tSaveBody& b)
{
    std::vector<std::string> differ;
    for (int s = 1; s <= kSaveSectionCount; ++s) {
        const auto x = a.Section(s), y = b.Section(s);
        if (!std::equal(x.begin(), x.end(), y.begin(), y.end()))
            differ.push_back(SaveSectionName(s));
    }
    return differ;
}

// The real program on the test's display, and the twin in this process that mirrors it.
class Playthrough : public fixtures::ProgramRunFixture {
protected:
    fixtures::TGlobalStateGuard guard;
    std::optional<fixtures::TVirtualDisplay> server;
    Display* display = nullptr;
    Window window = 0;
    pid_t pid = 0;
    std::unique_ptr<THeadlessGame> twin;
    int step = 0;
    std::string run;

    void SetUp() override
    {
        ProgramRunFixture::SetUp();
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no xdotool to drive the game with";
        server.emplace(fmt::format("{}x{}x24", kWidth, kHeight));
        if (server->Name().empty())
            GTEST_SKIP() << "no Xvfb to run the game on";
        display = XOpenDisplay(server->Name().c_str());
        ASSERT_NE(display, nullptr);
        fs::remove_all(ScreenshotFolder());
        fs::create_directories(ScreenshotFolder());
    }
    void TearDown() override
    {
        twin.reset();
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (display)
            XCloseDisplay(display);
        server.reset();
    }

    static fs::path ScreenshotFolder() { return fs::path(QV_BUILD_DIR) / "screenshots" / "playthrough"; }
    fs::path Saves() const { return userData / "Quorvane"; }
    platform::THeadlessHostWindow& Host() { return twin->Host(); }

    // The program and its twin on the main menu, the program's window shown.
    void StartBoth(const std::string& name)
    {
        run = name;
        twin = std::make_unique<THeadlessGame>();
        fixtures::LinkBuiltPack();
        tHeadlessGameSetup setup;
        setup.mainMenu = true;
        setup.pictures = true;
        setup.seed = kSeed;
        setup.screenWidth = kWidth;
        setup.screenHeight = kHeight;
        std::string error;
        ASSERT_TRUE(twin->Start(setup, error)) << error;
        // The twin's user folder holds what the program's does.
        fs::create_directories(Saves());
        for (const fs::directory_entry& file : fs::directory_iterator(Saves()))
            if (file.path().extension() == ".dat" && file.path().filename() != "settings.dat")
                fs::copy_file(file.path(), fs::path(UserDataFolder) / file.path().filename(),
                              fs::copy_options::overwrite_existing);
        AutosaveExists = fs::exists(fs::path(UserDataFolder) / "autosave.dat");
        if (auto* menu = dynamic_cast<TGUIpMainMenu*>(GUIMainMenu))
            menu->ResetData();
        fixtures::PlayFor(Host(), 300);

        pid = Start({{"DISPLAY", server->Name()}, {"LSAN_OPTIONS", fixtures::LeakSuppressions()}},
                    {"--seed", std::to_string(kSeed)});
        ASSERT_GT(pid, 0);
        const auto shown = fixtures::WaitForShownGameWindow(display, kStepLimit);
        ASSERT_TRUE(shown) << "the game never showed its window: " << Errors();
        window = *shown;
        ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMainMenu, "main menu"));
    }

    // The program's window as it is on the screen.
    std::vector<std::uint32_t> Grab() const
    {
        std::vector<std::uint32_t> pixels;
        XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[static_cast<std::size_t>(y) * kWidth + x] =
                    0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }
    std::vector<std::uint32_t> TwinFrame()
    {
        // The kept map is drawn anew within a few frames of a change.
        fixtures::PlayFor(Host(), 300);
        fixtures::PlayFrames(Host(), 1);
        std::vector<std::uint32_t> pixels;
        platform::TPoint2i size;
        auto* device = dynamic_cast<platform::TGLDevice*>(GameDevice.get());
        if (device)
            device->ReadPixels(nullptr, pixels, size);
        return pixels;
    }

    // The screen now, kept as the next step's picture.
    std::vector<std::uint32_t> Shot(const std::string& what)
    {
        std::vector<std::uint32_t> pixels = Grab();
        const std::string name = fmt::format("{}-{:02d}-{}.png", run, ++step, what);
        EXPECT_TRUE(platform::SavePngScreenshot((ScreenshotFolder() / name).string(), pixels, {kWidth, kHeight}))
            << name;
        return pixels;
    }

    // Waits until the element's place on the real screen shows what the twin shows there, then
    // keeps the picture.
    void WaitForTwinsLook(const TGUIObject& element, const std::string& what)
    {
        WaitForTwinsLook(RectOf(element), what);
    }
    void WaitForTwinsLook(const tRect& r, const std::string& what)
    {
        const std::vector<std::uint32_t> expected = TwinFrame();
        ASSERT_FALSE(expected.empty()) << "the twin draws no frames";
        ASSERT_TRUE(r.x1 - r.x0 >= 8 && r.y1 - r.y0 >= 8) << what << " has no place on the screen";
        const int allowed = (r.x1 - r.x0) * (r.y1 - r.y0) / 50;
        const auto end = std::chrono::steady_clock::now() + kStepLimit;
        int differ = 0;
        while (std::chrono::steady_clock::now() < end) {
            differ = Differing(Grab(), expected, r);
            if (differ <= allowed)
                break;
            ASSERT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the game ended at " << what << ": " << Errors();
            std::this_thread::sleep_for(100ms);
        }
        const std::vector<std::uint32_t> shown = Shot(what);
        if (differ > allowed) {
            platform::SavePngScreenshot(
                (ScreenshotFolder() / fmt::format("{}-{:02d}-{}-twin.png", run, step, what)).string(), expected,
                {kWidth, kHeight});
            FAIL() << what << " does not show: " << differ << " pixels of " << (r.x1 - r.x0) << " x " << (r.y1 - r.y0)
                   << " at " << r.x0 << "," << r.y0 << " differ from the twin's";
        }
    }

    void Xdotool(const std::string& arguments) const
    {
        const std::string command = "DISPLAY=" + server->Name() + " xdotool " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // A left click in the middle of the twin's element, given to both.
    void Click(const TGUIObject* element)
    {
        ASSERT_NE(element, nullptr);
        const int x = static_cast<int>(element->X()) + element->Width() / 2;
        const int y = static_cast<int>(element->Y()) + element->Height() / 2;
        ClickAt(x, y);
    }
    // The mouse then goes aside, so that no hint of what it was over covers the next look.
    void ClickAt(int x, int y, bool aside = true)
    {
        // The press and the release come in frames of their own, as a player's do.
        Xdotool(fmt::format("mousemove --sync {} {} mousedown 1 sleep 0.1 mouseup 1", x, y));
        Host().PostMouseMove(x, y);
        Host().PostMouseDown(platform::mbLeft, x, y);
        fixtures::PlayFor(Host(), 60);
        Host().PostMouseUp(platform::mbLeft, x, y);
        fixtures::PlayFor(Host(), 60);
        if (aside)
            MoveAside();
    }
    void MoveAside()
    {
        Xdotool(fmt::format("mousemove --sync {} {}", kAside.x0, kAside.y0));
        Host().PostMouseMove(kAside.x0, kAside.y0);
        fixtures::PlayFor(Host(), 60);
    }
    void Key(const std::string& name, platform::TVirtualKey key)
    {
        Xdotool("key " + name);
        Host().PostKeyDown(key);
        Host().PostKeyUp(key);
        fixtures::PlayFor(Host(), 60);
    }
    // A left drag on the map, the press and release seen in frames of their own.
    void Drag(int x0, int y0, int x1, int y1)
    {
        Xdotool(fmt::format("mousemove --sync {} {} mousedown 1", x0, y0));
        Host().PostMouseMove(x0, y0);
        Host().PostMouseDown(platform::mbLeft, x0, y0);
        fixtures::PlayFor(Host(), 60);
        std::this_thread::sleep_for(300ms);
        Xdotool(fmt::format("mousemove --sync {} {}", (x0 + x1) / 2, (y0 + y1) / 2));
        Xdotool(fmt::format("mousemove --sync {} {}", x1, y1));
        std::this_thread::sleep_for(300ms);
        Xdotool("mouseup 1");
        Host().PostMouseMove((x0 + x1) / 2, (y0 + y1) / 2);
        Host().PostMouseMove(x1, y1);
        Host().PostMouseUp(platform::mbLeft, x1, y1);
        fixtures::PlayFor(Host(), 60);
        MoveAside();
    }

    // The menu's button by its ID, on the twin.
    static const TGUIeButton* MenuButton(int32_t id) { return fixtures::MenuButton(id); }

    // Quit, Yes on the main menu; the program ends with status 0.
    void QuitFromTheMenu()
    {
        Click(MenuButton(6));
        ASSERT_NE(GUIMenuMessageBox, nullptr);
        ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMenuMessageBox, "quit-question"));
        Click(GUIMenuMessageBox->buttons[0]);
        EXPECT_EQ(WaitFor(pid, kStepLimit), 0) << Errors();
        pid = 0;
        const std::string errors = Errors();
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    }

    // The first save slot without a file (2, "save01.dat", when none has one).
    int FirstFreeSlot() const
    {
        int slot = 2;
        while (slot < 8 && fs::exists(Saves() / SaveSlotFileName(slot)))
            ++slot;
        return slot;
    }

    // Esc on the map, Save Game and the slot; waits for its file.
    void SaveIntoSlot(int slot)
    {
        Key("Escape", platform::VK_ESCAPE);
        ASSERT_NE(GUIMainMenu, nullptr);
        ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMainMenu, "menu-over-the-game"));
        Click(MenuButton(3));
        const TGUIeButton* slotButton = fixtures::MenuButton([slot](const TGUIeButton& b) { return b.ID == slot; });
        ASSERT_NE(slotButton, nullptr);
        ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMainMenu, "save-page"));
        const fs::path file = Saves() / SaveSlotFileName(slot);
        Click(slotButton);
        const auto end = std::chrono::steady_clock::now() + kStepLimit;
        while (!fs::exists(file) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(fs::exists(file)) << "the game was not saved into " << file;
        ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMainMenu, "saved"));
    }

    // The HUD's left column, which shows once a game is on the screen.
    static const TGUIObject* HudColumn() { return GUIMission ? GUIMission->MissionGUIWindow[kHUDMenuSlot] : nullptr; }
};

// The Buy of the card that shows the entry, without scrolling; nil when none shows it.
const TGUIeButton* CardButton(const TGUIpFarmersCenter& fc, const std::string& item)
{
    for (const TGUIpFarmersCenterItem* card : fc.items)
        if (card->ObjectVisible() && card->IDStr == item)
            return card->button_Buy;
    return nullptr;
}

// A window's close box: the rightmost of the buttons in its top band.
const TGUIObject* CloseBox(const TGUIObject& window)
{
    const TGUIObject* found = nullptr;
    for (std::int32_t i = 0; i < window.container->Count(); ++i) {
        const TGUIObject* element = window.container->GetItem(i);
        if (dynamic_cast<const TGUIeButton*>(element) && element->ObjectVisible() &&
            element->Y() < window.Y() + kDragBandHeight && (!found || element->X() > found->X()))
            found = element;
    }
    return found;
}

struct tScreenPoint {
    int x = 0, y = 0;
};
tScreenPoint CellOnScreen(int32_t x, int32_t y)
{
    return {static_cast<int>((MapToScreenX(x, y) + 32 - MapScrollX) * MapZoom),
            static_cast<int>((MapToScreenY(x, y) + 16 - MapScrollY) * MapZoom)};
}

// On the screen, off the HUD's bars, column and log, the day's dial and the territory window.
bool InTheClear(tScreenPoint p)
{
    static constexpr tRect kTaken[] = {
        {0, 0, 1000, 135}, {0, 0, 150, 768}, {200, 580, 900, 768}, {960, 0, 1100, 50}, {150, 130, 530, 375}};
    if (p.x < 10 || p.y < 10 || p.x > 1090 || p.y > 758)
        return false;
    return std::none_of(std::begin(kTaken), std::end(kTaken),
                        [p](const tRect& b) { return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1; });
}

// The map between the HUD's bars, column and log.
constexpr tRect kMapInTheClear{150, 135, 1100, 580};

struct tArea {
    int32_t x = 0, y = 0, w = 0, h = 0;
};
// The first area of the size in view that may be taken: free ground with a road along it.
std::optional<tArea> TakeableAreaInView(int32_t w, int32_t h)
{
    for (int32_t y = 1; y + h < MissionData->MapSizeY; ++y)
        for (int32_t x = 1; x + w < MissionData->MapSizeX; ++x)
            if (InTheClear(CellOnScreen(x, y)) && InTheClear(CellOnScreen(x + w - 1, y + h - 1)) &&
                TerritoryAreaTakeable({x, y, -1}, w, h))
                return tArea{x, y, w, h};
    return std::nullopt;
}

TEST_F(Playthrough, ACampaignPlayedSavedAndLoadedAgain)
{
    // The first run: a new campaign in the first country, colour 0, medium.
    ASSERT_NO_FATAL_FAILURE(StartBoth("first"));
    Click(MenuButton(1));
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMainMenu, "new-game"));
    Click(MenuButton(10));
    ASSERT_TRUE(!MenuFreePlayChoice && !MenuTutorialChoice) << "the campaign is not chosen";
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMainMenu, "campaign"));
    Click(fixtures::NextButton());
    ASSERT_EQ(static_cast<TGUIpMainMenu*>(GUIMainMenu)->actualPage, TGUIpMainMenu::pageNewGameCountry);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMainMenu, "country"));
    Click(fixtures::NextButton());
    ASSERT_EQ(static_cast<TGUIpMainMenu*>(GUIMainMenu)->actualPage, TGUIpMainMenu::pageNewGameColor);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMainMenu, "colour"));
    Click(fixtures::NextButton());
    ASSERT_EQ(static_cast<TGUIpMainMenu*>(GUIMainMenu)->actualPage, TGUIpMainMenu::pageNewGameDifficulty);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMainMenu, "difficulty"));
    Click(MenuButton(1));
    EXPECT_EQ(SelectedDifficulty, 1);
    Click(fixtures::NextButton());
    ASSERT_EQ(GUIMainMenu, nullptr) << "the twin's game did not start";
    fixtures::PlayFor(Host(), 1500);
    ASSERT_NE(HudColumn(), nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*HudColumn(), "map"));
    const std::int32_t startMoney = GameState.money;

    // The land button, a field dragged out beside a town road, Rent and Yes.
    auto* column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    ASSERT_NE(column, nullptr);
    Click(column->GUILeftButtonsRentBuySellTerritory);
    TGUIpRentBuySellTerritory* territoryWindow = OpenTerritoryWindow();
    ASSERT_NE(territoryWindow, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*territoryWindow, "territory-window"));
    // The view scrolled right with the arrow key until such ground is in sight.
    std::optional<tArea> area = TakeableAreaInView(10, 5);
    for (int i = 0; i < 20 && !area; ++i) {
        Key("Right", platform::VK_RIGHT);
        area = TakeableAreaInView(10, 5);
    }
    ASSERT_TRUE(area) << "no free ground beside a road in view";
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(kMapInTheClear, "scrolled"));
    const tScreenPoint from = CellOnScreen(area->x, area->y);
    const tScreenPoint to = CellOnScreen(area->x + area->w - 1, area->y + area->h - 1);
    // The field's left end on the screen, a cell's half width out.
    const int fieldLeft = std::min({from.x, to.x, CellOnScreen(area->x + area->w - 1, area->y).x,
                                    CellOnScreen(area->x, area->y + area->h - 1).x}) -
                          32;
    Drag(from.x, from.y, to.x, to.y);
    ASSERT_TRUE(territoryWindow->button_Rent->ButtonEnabled()) << "the twin cannot rent the area";
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*territoryWindow, "field-dragged"));
    const std::int32_t rent = territoryWindow->rentPrice;
    Click(territoryWindow->button_Rent);
    ASSERT_NE(GUIConfirm, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIConfirm, "rent-question"));
    Click(GUIConfirm->buttons[0]);
    ASSERT_EQ(GUIRentBuySellTerritory, nullptr);
    TTerritory& twinField = *TerritoryList->GetGround(TerritoryList->Count() - 1);

    // The field's panel, pinned by a click on the field: plough, and a small plough bought in
    // the farmers centre at the price its card shows.
    const tScreenPoint centre = CellOnScreen(area->x + area->w / 2, area->y + area->h / 2);
    // The mouse stays on the field, whose panel shows while it is over it.
    ClickAt(centre.x, centre.y, false);
    ASSERT_TRUE(twinField.controlGUI->ObjectVisible()) << "the twin's field panel does not show";
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*twinField.controlGUI, "field-panel"));
    Click(twinField.button_TerritoryRest);
    auto* farmersCentre = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    ASSERT_NE(farmersCentre, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*farmersCentre, "farmers-centre-ploughs"));
    const TGUIeButton* buyPlough = CardButton(*farmersCentre, "[VEHICLE PLOUGH SMALL]");
    ASSERT_NE(buyPlough, nullptr) << "the small plough's card does not show";
    const std::int32_t ploughPrice = buyPlough->ID2;
    Click(buyPlough);
    ASSERT_NE(GUIConfirm, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIConfirm, "buy-plough-question"));
    Click(GUIConfirm->buttons[0]);
    // Bought for the field's job, the plough is sent and the farmers centre closes.
    ASSERT_EQ(GUIFarmersCenter, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*HudColumn(), "plough-bought"));

    // The contracts, statistics, bank and forecast windows, each opened from its button and
    // closed by its close box.
    auto* control = dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]);
    ASSERT_NE(control, nullptr);
    const std::pair<const TGUIObject*, tMissionWindow> windows[] = {
        {column->GUILeftButtonsContracts, mwContracts},
        {column->GUILeftButtonsStatisticsAchivement, mwStatisticsAchievements},
        {column->GUILeftButtonsBank, mwBank},
        {control->GUIWeather, mwWeatherForecast},
    };
    for (const auto& [button, kind] : windows) {
        Click(button);
        const TGUIObject* opened = MissionWindows[kind];
        ASSERT_NE(opened, nullptr) << "window " << kind << " did not open";
        ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*opened, fmt::format("window-{}", static_cast<int>(kind))));
        Click(CloseBox(*opened));
        ASSERT_EQ(MissionWindows[kind], nullptr) << "window " << kind << " did not close";
    }
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*HudColumn(), "windows-closed"));

    // Paused, the view is kept to be met again after the load.
    Key("1", platform::VK_1);
    ASSERT_FALSE(GameState.clockRunning) << "the game is not paused";
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*HudColumn(), "rented-and-paused"));
    const std::vector<std::uint32_t> beforeSave = Shot("view-before-save");
    const int firstSlot = FirstFreeSlot();
    ASSERT_NO_FATAL_FAILURE(SaveIntoSlot(firstSlot));
    ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu());
    const fs::path first = Saves() / SaveSlotFileName(firstSlot);
    twin.reset();

    // The second run: Load Game, the slot, the game; Esc and Save into the next slot, Quit.
    ASSERT_NO_FATAL_FAILURE(StartBoth("second"));
    Click(MenuButton(2));
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*GUIMainMenu, "load-page"));
    Click(fixtures::MenuButton([firstSlot](const TGUIeButton& b) { return b.ID == firstSlot; }));
    fixtures::PlayFor(Host(), 1500);
    for (int i = 0; i < 50 && (GUIMainMenu || GUIFileProgress); ++i)
        fixtures::PlayFor(Host(), 100);
    ASSERT_EQ(GUIMainMenu, nullptr) << "the twin did not load the game";
    ASSERT_NE(HudColumn(), nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*HudColumn(), "loaded"));
    const std::vector<std::uint32_t> afterLoad = Shot("view-after-load");
    // The map as it was, seen from where it was: the clock runs again from the load on, so the
    // field, where the plough works on, and its panel, pinned before and not after, are left out.
    const tRect town{kMapInTheClear.x0, kMapInTheClear.y0, std::min(fieldLeft, 900), kMapInTheClear.y1};
    EXPECT_LE(Differing(beforeSave, afterLoad, town), (town.x1 - town.x0) * (town.y1 - town.y0) / 100)
        << "the view after the load is not the one before the save";
    const int secondSlot = FirstFreeSlot();
    ASSERT_EQ(secondSlot, firstSlot + 1);
    ASSERT_NO_FATAL_FAILURE(SaveIntoSlot(secondSlot));
    ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu());
    const fs::path second = Saves() / SaveSlotFileName(secondSlot);
    twin.reset();

    // What the saves hold, read back in a game of this process.
    {
        fixtures::LinkBuiltContent();
        THeadlessGame reader;
        std::string error;
        ASSERT_TRUE(reader.Start(tHeadlessGameSetup{}, error)) << error;
        const tSaveBody firstBody = BodyOf(first);
        EXPECT_EQ(GameState.money, startMoney - ploughPrice)
            << "the rent is booked at noon, not when the field is taken";
        ASSERT_GT(TerritoryList->Count(), 0);
        const TTerritory& field = *TerritoryList->GetGround(TerritoryList->Count() - 1);
        EXPECT_EQ(field.properties.territoryPos, (tMapCoordinate{area->x, area->y, -1}));
        EXPECT_EQ(field.properties.territoryOwner(), otOwnRented);
        EXPECT_EQ(field.properties.price, rent);
        ASSERT_GE(LogMessages.size(), 2u);
        EXPECT_EQ(LogMessages[LogMessages.size() - 2].logMessageStr.Str(), TranslatedName("[LOG TEXT TERRITORY RENT]"));
        EXPECT_EQ(LogMessages.back().logMessageStr.Str(),
                  TranslatedName("[LOG TEXT BUY VEHICLE]") + TranslatedName("[VEHICLE PLOUGH SMALL]"));
        const std::vector<tLogMessage> firstLog = LogMessages;
        const std::int32_t firstCounter = MapElementIDCounter;
        const tSaveBody secondBody = BodyOf(second);
        EXPECT_EQ(LogMessages.size(), firstLog.size()) << "the log of the second run is not the first's";
        EXPECT_GE(MapElementIDCounter, firstCounter);
        // The clock runs from the load to Esc: the date, the vehicles under way, growth and the
        // objects made on the way may move on; nothing else.
        const std::vector<std::string> mayMove{"game state",  "ground cells", "field plants",      "wild plants",
                                               "territories", "vehicles",     "map object counter"};
        for (const std::string& section : SectionsThatDiffer(firstBody, secondBody))
            EXPECT_NE(std::find(mayMove.begin(), mayMove.end(), section), mayMove.end())
                << "the second save differs from the first in " << section;
    }

    // The first slot loaded and saved again by the scenario tool, with no tick between.
    const fs::path again = root / "again.dat";
    const std::string command = fmt::format(
        "{}/scenario --seed {} --country AUSTRALIA --difficulty 1 --days 0 --quiet --load {} --save {} > {} 2>&1",
        QV_BUILD_DIR, kSeed, first.string(), again.string(), (root / "scenario.txt").string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(fixtures::FirstDifferenceOfFiles(first, again), "");
    EXPECT_EQ(fixtures::BodyOfFile(ReadAll(first)), fixtures::BodyOfFile(ReadAll(again)));
}

} // namespace
} // namespace quorvane

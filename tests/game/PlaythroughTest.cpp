// The real program played through as a player plays it: started twice on a display of the test's
// own at 1100 x 768 with a fixed seed and a fresh user folder, and driven by xdotool. Where to
// click comes from a twin, the same program in this process on the headless host with the same
// seed, given the same input: its GUI tree places every button, and its frames, drawn as the
// real program draws them, tell when the real screen has come to the same page. A picture of
// every step is kept in the build folder's screenshots/playthrough.

#include "core/UGameVariables.h"
#include "core/UTranslate.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "game/HostRunFixture.h"
#include "game/ProgramRunFixture.h"
#include "game/SaveGameFixture.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "gui/UGUIeScrollBar.h"
#include "platform/gfx/GfxScreenshot.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpFarmersCenterItem.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMarket.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpMonthlySummary.h"
#include "screens/UGUIpRentBuySellTerritory.h"
#include "simulation/GameSpeed.h"
#include "simulation/TerritoryDeals.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMap.h"
#include "simulation/UMapElementClass.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"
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
// How long the program may take for a month at the fastest speed, a tick a frame.
constexpr auto kMonthLimit = fixtures::kSanitized ? 300s : 120s;

struct tRect {
    int x0 = 0, y0 = 0, x1 = kWidth, y1 = kHeight;
};
// Where the mouse rests between clicks: over the map by the bottom-right corner, clear of the
// HUD and of every window the playthrough opens.
constexpr tRect kAside{1095, 700, 1096, 701};

// The crop of the field: the quickest there is, mature within a month.
const std::string kCrop = "[PLANT RADISH]";
const std::string kCropProduct = "[PRODUCT RADISH]";
// The statistics' lines of the bookings the field's year makes.
constexpr std::int32_t kMarketBookings = 3;
constexpr std::int32_t kVehicleBookings = 11;
constexpr std::int32_t kPlantBookings = 15;
enum tBookings { kIncome, kExpenses };

// What a list of the statistics holds on the line, summed over all its months.
std::int64_t BookedOverAllMonths(tBookings list, std::int32_t line)
{
    long double sum = 0;
    for (std::int32_t month = 0; month < Statistics->GetListCnt(); ++month)
        sum +=
            list == kIncome ? Statistics->GetFromIncomeList(line, month) : Statistics->GetFromExpenseList(line, month);
    return static_cast<std::int64_t>(Round(static_cast<double>(sum)));
}

// The field's harvest as it lies in storage, in sight of the market; nil when there is none.
const TStorageItem* HarvestInStorage()
{
    for (std::int32_t i = 0; i < StorageList->Count(); ++i) {
        const tStorageItemProperties& p = StorageList->GetItem(i)->properties;
        if (p.itemName.Str() == kCropProduct && !p.isHidden && p.quantity > 0)
            return StorageList->GetItem(i);
    }
    return nullptr;
}

// The texts of the log, oldest first.
std::vector<std::string> LogLines()
{
    std::vector<std::string> lines;
    for (const tLogMessage& message : LogMessages)
        lines.push_back(message.logMessageStr.Str());
    return lines;
}
bool HasLogLine(const std::string& text)
{
    const std::vector<std::string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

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

// The card that shows the entry, without scrolling; nil when none shows it.
const TGUIpFarmersCenterItem* CardOf(const TGUIpFarmersCenter& fc, const std::string& item)
{
    for (const TGUIpFarmersCenterItem* card : fc.items)
        if (card->ObjectVisible() && card->IDStr == item)
            return card;
    return nullptr;
}
// Its Buy.
const TGUIeButton* CardButton(const TGUIpFarmersCenter& fc, const std::string& item)
{
    const TGUIpFarmersCenterItem* card = CardOf(fc, item);
    return card ? card->button_Buy : nullptr;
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
        // Summaries and the bank wait for the test's clicks, as the program's wait for a player's.
        setup.closeSummaries = false;
        setup.acceptLoans = false;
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
    void WaitForTwinsLook(const TGUIObject& element, const std::string& what, std::chrono::seconds limit = kStepLimit,
                          int share = 50)
    {
        WaitForTwinsLook(RectOf(element), what, limit, share);
    }
    // One pixel in every share may differ by more than a shade.
    void WaitForTwinsLook(const tRect& r, const std::string& what, std::chrono::seconds limit = kStepLimit,
                          int share = 50)
    {
        const std::vector<std::uint32_t> expected = TwinFrame();
        ASSERT_FALSE(expected.empty()) << "the twin draws no frames";
        ASSERT_TRUE(r.x1 - r.x0 >= 8 && r.y1 - r.y0 >= 8) << what << " has no place on the screen";
        const int allowed = (r.x1 - r.x0) * (r.y1 - r.y0) / share;
        const auto end = std::chrono::steady_clock::now() + limit;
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
    // Keys and then a click, sent together: both games take them before their next tick. The
    // same key twice at once is not sent, so that no frame takes two of one key.
    void KeysThenClick(const std::string& names, const std::vector<platform::TVirtualKey>& keys,
                       const TGUIObject* element)
    {
        ASSERT_NE(element, nullptr);
        const int x = static_cast<int>(element->X()) + element->Width() / 2;
        const int y = static_cast<int>(element->Y()) + element->Height() / 2;
        Xdotool(fmt::format("key --delay 0 {} mousemove --sync {} {} click 1", names, x, y));
        for (const platform::TVirtualKey key : keys) {
            Host().PostKeyDown(key);
            Host().PostKeyUp(key);
        }
        Host().PostMouseMove(x, y);
        Host().PostMouseDown(platform::mbLeft, x, y);
        Host().PostMouseUp(platform::mbLeft, x, y);
        fixtures::PlayFor(Host(), 60);
        MoveAside();
    }
    // A click and then key 1, sent together: the clock that the click starts again stops before
    // the program's next tick, as it does before the twin's.
    void ClickThenPause(const TGUIObject* element)
    {
        ASSERT_NE(element, nullptr);
        const int x = static_cast<int>(element->X()) + element->Width() / 2;
        const int y = static_cast<int>(element->Y()) + element->Height() / 2;
        Xdotool(fmt::format("mousemove --sync {} {} mousedown 1 sleep 0.1 mouseup 1 key 1", x, y));
        Host().PostMouseMove(x, y);
        Host().PostMouseDown(platform::mbLeft, x, y);
        fixtures::PlayFor(Host(), 60);
        Host().PostMouseUp(platform::mbLeft, x, y);
        Host().PostKeyDown(platform::VK_1);
        Host().PostKeyUp(platform::VK_1);
        fixtures::PlayFor(Host(), 60);
        MoveAside();
    }
    // A bar's positioner dragged to the end of its track and beyond.
    void DragToTheEnd(const TGUIeScrollBar& bar)
    {
        const TGUIObject* positioner = bar.PositionerImage();
        ASSERT_NE(positioner, nullptr);
        const int x0 = static_cast<int>(positioner->X()) + positioner->Width() / 2;
        const int y = static_cast<int>(positioner->Y()) + positioner->Height() / 2;
        const int x1 = static_cast<int>(bar.X()) + bar.Width() + 20;
        Xdotool(fmt::format("mousemove --sync {} {} mousedown 1 sleep 0.1 mousemove --sync {} {} sleep 0.1 mouseup 1",
                            x0, y, x1, y));
        Host().PostMouseMove(x0, y);
        Host().PostMouseDown(platform::mbLeft, x0, y);
        fixtures::PlayFor(Host(), 60);
        Host().PostMouseMove(x1, y);
        fixtures::PlayFor(Host(), 60);
        Host().PostMouseUp(platform::mbLeft, x1, y);
        fixtures::PlayFor(Host(), 60);
        MoveAside();
    }
    // The twin's clock run on a tick at a time, as the program's frames run it, until the test
    // holds or the month's summary stops it; at most a month's ticks at the fastest speed.
    template <class Condition>
    void TickTwinUntil(Condition done)
    {
        for (int i = 0; i < 1000 && !done() && !OpenMonthlySummary(); ++i)
            twin->Tick();
        // The warning popups that the program's frames show and let fly off while its clock runs
        // pass in the twin's frames too.
        for (int i = 0; i < 2000 && !CounterDictionary.empty(); ++i)
            fixtures::PlayFor(Host(), 30);
    }
    // On to the month's summary; then the program is waited for to show it too.
    TGUIpMonthlySummary* RunToTheSummary(const std::string& what)
    {
        TickTwinUntil([] { return false; });
        TGUIpMonthlySummary* summary = OpenMonthlySummary();
        EXPECT_NE(summary, nullptr) << "no month's summary at " << what;
        if (summary)
            WaitForTwinsLook(*summary, what, kMonthLimit);
        return summary;
    }
    // The entry's card, the cards scrolled on a row at a time by the bar's plus until it shows;
    // nil when no row shows it.
    const TGUIpFarmersCenterItem* ScrollToCard(const TGUIpFarmersCenter& fc, const std::string& item)
    {
        for (std::int32_t row = 0; row <= fc.scrollBarForItems->MaxValue(); ++row) {
            if (const TGUIpFarmersCenterItem* card = CardOf(fc, item))
                return card;
            Click(fc.scrollBarForItems->IncrementButton());
        }
        return CardOf(fc, item);
    }
    // A button that asks first, answered Yes once the question shows.
    void ClickAndConfirm(const TGUIObject* button, const std::string& what)
    {
        Click(button);
        if (GUIConfirm) {
            WaitForTwinsLook(*GUIConfirm, what + "-question");
            Click(GUIConfirm->buttons[0]);
        }
    }
    // The entry's card bought at the price it shows, unlocked first where it is locked; the
    // price, or -1 when the card does not show.
    std::int32_t BuyOnCard(const TGUIpFarmersCenter& fc, const std::string& item, const std::string& what)
    {
        const TGUIpFarmersCenterItem* card = ScrollToCard(fc, item);
        EXPECT_NE(card, nullptr) << item << "'s card does not show";
        if (!card)
            return -1;
        if (card->button_Unlock->ObjectVisible()) {
            EXPECT_TRUE(card->button_Unlock->ButtonEnabled()) << item << " cannot be unlocked";
            const std::int32_t money = GameState.money;
            ClickAndConfirm(card->button_Unlock, what + "-unlock");
            EXPECT_EQ(GameState.money, money) << "unlocked for stars, not money";
            WaitForTwinsLook(*card, what + "-unlocked");
        }
        EXPECT_TRUE(card->button_Buy->ButtonEnabled()) << item;
        const std::int32_t price = card->button_Buy->ID2;
        ClickAndConfirm(card->button_Buy, what);
        return price;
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
    EXPECT_EQ(GameState.money, startMoney - ploughPrice);

    // 3x: the plough ends its work at once, and the clock runs on at that speed until the
    // month's summary stops it on the first of the month, the program's as the twin's. Answered,
    // the game is paused again at once: the two go on from the same hour.
    auto* control = dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]);
    ASSERT_NE(control, nullptr);
    Click(control->GUIFF3);
    ASSERT_EQ(GameState.gameSpeed, kSpeedFastest);
    EXPECT_EQ(twinField.properties.TerritoryButtonState(), tbsFertilizer) << "the field is not ploughed";
    ASSERT_TRUE(HasLogLine(TranslatedName("[LOG TEXT FINISHED PLOWING]")));
    TGUIpMonthlySummary* summary = RunToTheSummary("summary-after-ploughing");
    ASSERT_NE(summary, nullptr);
    ClickThenPause(summary->okButton);
    ASSERT_EQ(OpenMonthlySummary(), nullptr);
    ASSERT_FALSE(GameState.clockRunning) << "the game is not paused";

    // Sow: the seed picked, then a small planter; the seed is paid with the planter.
    if (!twinField.controlGUI->ObjectVisible())
        ClickAt(centre.x, centre.y, false);
    ASSERT_TRUE(twinField.button_Sowing->ButtonEnabled()) << "the field cannot be sown";
    Click(twinField.button_Sowing);
    farmersCentre = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    ASSERT_NE(farmersCentre, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*farmersCentre, "farmers-centre-seeds"));
    const std::int32_t beforeSowing = GameState.money;
    const std::int32_t seedPrice = BuyOnCard(*farmersCentre, kCrop, "seed");
    ASSERT_GT(seedPrice, 0);
    EXPECT_EQ(GameState.money, beforeSowing) << "the seed is paid with its planter, not when it is picked";
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*farmersCentre, "farmers-centre-planters"));
    const std::int32_t planterPrice = BuyOnCard(*farmersCentre, "[VEHICLE PLANTER GREEN SMALL]", "buy-planter");
    ASSERT_GT(planterPrice, 0);
    EXPECT_EQ(GameState.money, beforeSowing - seedPrice - planterPrice);
    ASSERT_EQ(GUIFarmersCenter, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*HudColumn(), "planter-bought"));

    // The clock started at 3x: the planter ends its work at once and the crop grows through the
    // month, its summary answered, until it is ripe: the game then drops to the normal speed.
    Key("1", platform::VK_1);
    ASSERT_TRUE(GameState.clockRunning);
    EXPECT_EQ(twinField.properties.plantName.Str(), kCrop);
    ASSERT_TRUE(HasLogLine(TranslatedName("[LOG TEXT FINISHED SOWING]")));
    const auto ripe = [&twinField] { return twinField.properties.TerritoryButtonState() == tbsHarvestable; };
    for (int month = 1; !ripe(); ++month) {
        ASSERT_LE(month, 2) << "the crop is not ripe after " << month
                            << " months: " << static_cast<int>(twinField.properties.TerritoryGrowState());
        TickTwinUntil(ripe);
        if (ripe())
            break;
        summary = RunToTheSummary(fmt::format("summary-growing-{}", month));
        ASSERT_NE(summary, nullptr);
        Click(summary->okButton);
    }
    EXPECT_EQ(GameState.gameSpeed, kSpeedNormal);
    ASSERT_TRUE(HasLogLine(TranslatedName("[LOG TEXT TERRITORY HARVESTABLE]")));
    // The crop's fortunes (an illness, the yield) are the program's own draws, which the twin's
    // ticks do not repeat draw for draw: the program is waited for where its speed buttons show
    // the normal speed, and paused there.
    tRect speeds{kWidth, kHeight, 0, 0};
    for (const TGUIObject* button : {control->GUIPause, control->GUIFF1, control->GUIFF2, control->GUIFF3}) {
        const tRect b = RectOf(*button);
        speeds = {std::min(speeds.x0, b.x0), std::min(speeds.y0, b.y0), std::max(speeds.x1, b.x1),
                  std::max(speeds.y1, b.y1)};
    }
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(speeds, "ripe", kMonthLimit));
    Key("1", platform::VK_1);
    ASSERT_FALSE(GameState.clockRunning);

    // Harvest: a small harvester bought at its card's price; 3x and the clock started bring the
    // harvest in at once, and the clock stopped again by the pause button, the lot lies in
    // storage.
    if (!twinField.controlGUI->ObjectVisible())
        ClickAt(centre.x, centre.y, false);
    ASSERT_TRUE(twinField.button_Harvest->ButtonEnabled());
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*HudColumn(), "field-ripe"));
    Click(twinField.button_Harvest);
    farmersCentre = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    ASSERT_NE(farmersCentre, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*farmersCentre, "farmers-centre-harvesters"));
    const std::int32_t beforeHarvest = GameState.money;
    const std::int32_t harvesterPrice = BuyOnCard(*farmersCentre, "[VEHICLE HARVESTER SMALL]", "buy-harvester");
    ASSERT_GT(harvesterPrice, 0);
    EXPECT_EQ(GameState.money, beforeHarvest - harvesterPrice);
    ASSERT_EQ(GUIFarmersCenter, nullptr);
    ASSERT_NO_FATAL_FAILURE(KeysThenClick("4 1", {platform::VK_4, platform::VK_1}, control->GUIPause));
    ASSERT_FALSE(GameState.clockRunning);
    ASSERT_TRUE(HasLogLine(TranslatedName("[LOG TEXT FINISHED HARVEST]")));
    ASSERT_NE(HarvestInStorage(), nullptr) << "the harvest is not in storage";
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*HudColumn(), "harvested"));

    // The market: the whole lot booked by its bar and sold; the money grows by the sale shown.
    Click(column->GUILeftButtonsMarket);
    auto* market = dynamic_cast<TGUIpMarket*>(GUIMarket);
    ASSERT_NE(market, nullptr);
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*market, "market"));
    const TStorageItem* lot = nullptr;
    const TGUIeScrollBar* bar = nullptr;
    for (std::int32_t i = 0; i < market->holderForItems->container->Count() && !bar; ++i)
        if (auto* b = dynamic_cast<const TGUIeScrollBar*>(market->holderForItems->container->GetItem(i));
            b && b->ID6Ext == -1) {
            TStorageItem* found = nullptr;
            StorageList->GetStorageItemByID(b->ID, found);
            if (found && found->properties.itemName.Str() == kCropProduct) {
                lot = found;
                bar = b;
            }
        }
    ASSERT_NE(bar, nullptr) << "the market shows no row of the harvest";
    EXPECT_EQ(lot, HarvestInStorage());
    // The lot's amount as its row shows it.
    const long double harvested = lot->properties.quantity;
    EXPECT_GT(harvested, 0);
    const std::string amount = FormatNumberPrecision(static_cast<double>(harvested), 6, 1);
    bool rowShowsIt = false;
    for (std::int32_t i = 0; i < market->FMarketPanelList->container->Count(); ++i)
        if (auto* row = dynamic_cast<const TGUIpMarketPanel*>(market->FMarketPanelList->container->GetItem(i)))
            rowShowsIt = rowShowsIt || (row->LabelQuantity && row->LabelQuantity->OutText() == amount);
    EXPECT_TRUE(rowShowsIt) << "no row shows the harvest's " << amount << " t";
    RecordProperty("harvest_t", amount);
    ASSERT_NO_FATAL_FAILURE(DragToTheEnd(*bar));
    EXPECT_EQ(bar->Position(), static_cast<std::int32_t>(Round(static_cast<double>(harvested * 1000))))
        << "not the whole lot is booked";
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*market, "market-booked"));
    const std::int32_t sale = static_cast<std::int32_t>(Round(market->sumMarketValue));
    EXPECT_EQ(market->labelSumMarketValue->OutText(), FormatThousands(sale) + GetCurrencyName());
    ASSERT_GT(sale, 0);
    const std::int32_t beforeSale = GameState.money;
    Click(market->button_Buy_Sell_Contracting);
    EXPECT_EQ(GameState.money, beforeSale + sale);
    RecordProperty("sale", sale);
    EXPECT_EQ(HarvestInStorage(), nullptr) << "the lot is not sold whole";
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*market, "sold"));
    Click(CloseBox(*market));
    ASSERT_EQ(GUIMarket, nullptr);
    ASSERT_FALSE(GameState.clockRunning);

    // The contracts, statistics, bank and forecast windows, each opened from its button and
    // closed by its close box.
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

    // Paused at the normal speed, at which a load goes on, the view is kept to be met again
    // after the load.
    Key("2", platform::VK_2);
    ASSERT_EQ(GameState.gameSpeed, kSpeedNormal);
    ASSERT_FALSE(GameState.clockRunning) << "the game is not paused";
    ASSERT_NO_FATAL_FAILURE(WaitForTwinsLook(*HudColumn(), "sold-and-paused"));
    const std::int32_t moneyAtSave = GameState.money;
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
        // The program paid the prices its cards showed, the seed with its planter, and sold its
        // harvest: its own, whose amount and sale are its own draws. Apart from the sale its
        // money went the twin's way, rent for rent.
        EXPECT_EQ(BookedOverAllMonths(kExpenses, kVehicleBookings),
                  ploughPrice + seedPrice + planterPrice + harvesterPrice)
            << "the vehicles and the seed are not paid at the prices shown";
        EXPECT_EQ(BookedOverAllMonths(kExpenses, kPlantBookings), 0) << "the seed is paid apart from its planter";
        const std::int64_t sold = BookedOverAllMonths(kIncome, kMarketBookings);
        EXPECT_GT(sold, 0) << "no sale is booked";
        EXPECT_EQ(GameState.money - sold, moneyAtSave - sale);
        EXPECT_EQ(HarvestInStorage(), nullptr) << "the harvest is not sold whole";
        // The computer farmer takes fields of its own meanwhile: the player's is found by its place.
        const TTerritory* rented = nullptr;
        for (std::int32_t i = 0; i < TerritoryList->Count(); ++i)
            if (TerritoryList->GetGround(i)->properties.territoryPos == tMapCoordinate{area->x, area->y, -1})
                rented = TerritoryList->GetGround(i);
        ASSERT_NE(rented, nullptr) << "the field is not in the save";
        const TTerritory& field = *rented;
        EXPECT_EQ(field.properties.territoryOwner(), otOwnRented);
        EXPECT_EQ(field.properties.price, rent);
        // The field's year in the log, in its order.
        const std::string buy = TranslatedName("[LOG TEXT BUY VEHICLE]");
        const std::vector<std::string> year{
            TranslatedName("[LOG TEXT TERRITORY RENT]"),   buy + TranslatedName("[VEHICLE PLOUGH SMALL]"),
            TranslatedName("[LOG TEXT FINISHED PLOWING]"), buy + TranslatedName("[VEHICLE PLANTER GREEN SMALL]"),
            TranslatedName("[LOG TEXT FINISHED SOWING]"),  buy + TranslatedName("[VEHICLE HARVESTER SMALL]"),
            TranslatedName("[LOG TEXT FINISHED HARVEST]")};
        const std::vector<std::string> lines = LogLines();
        auto at = lines.begin();
        for (const std::string& line : year) {
            at = std::find(at, lines.end(), line);
            if (at == lines.end()) {
                ADD_FAILURE() << "the log has no line \"" << line << "\" after the one before";
                break;
            }
        }
        const std::vector<tLogMessage> firstLog = LogMessages;
        const std::int32_t firstCounter = MapElementIDCounter;
        const tSaveBody secondBody = BodyOf(second);
        EXPECT_EQ(LogMessages.size(), firstLog.size()) << "the log of the second run is not the first's";
        EXPECT_GE(MapElementIDCounter, firstCounter);
        // The clock runs from the load to Esc: the date, the vehicles under way, growth and the
        // objects made on the way may move on; nothing else.
        // The computer farmer's buildings, which it builds and runs in its campaign, move on too.
        const std::vector<std::string> mayMove{"game state",  "ground cells", "field plants", "wild plants",
                                               "territories", "vehicles",     "buildings",    "map object counter"};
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

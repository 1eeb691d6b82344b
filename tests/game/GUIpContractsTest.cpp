/*
 * Runs the contracts window against the live contract, achievement, storage and market lists and
 * checks what it shows, pays and logs. Tests fill those lists first, open the window, and read its
 * rows back from the container that holds them. Refreshing, scrolling, changing tabs or pressing a
 * row's button builds the rows anew, so elements fetched earlier have to be fetched again. A row's
 * button carries the index of its entry in ID, and its handler checks the entry again before it
 * changes money, goods or status.
 */
#include "screens/UGUIpContracts.h"

#include "core/rtl/DateUtils.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/UGUIpMission.h"
#include "simulation/GameClock.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"

#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

// The contracts window over a game of 10 March 2015 with the 24 achievements, apples in the
// catalogue and a HUD whose log keeps the window's lines.
class GUIpContracts : public WindowWorld {
protected:
    void SetUp() override
    {
        WindowWorld::SetUp();
        screen->AddImage("gui_panel_Contracts", 790, 580, 790, 580, 1);
        // One size and 16 patterns serve for all of these images, whatever size their names give;
        // the layout checks below do not measure them.
        for (const char* name :
             {"scrollbar_buttons_26x26", "scrollbar_pos_26x10", "scrollbar_bg_vertical_26x200", "button_close_16x16",
              "button_gui_Contracts_subcategory_30x30", "button_gui_Contracts_accept_60x40"})
            screen->AddImage(name, 26, 26, 26, 26, 16);
        // The product has to exist before the market is generated from the products, since Lot
        // looks up the market entry for apples and writes its price there.
        AddProduct("APPLE", 2, 0);
        Market->GenerateMarketItemsFromProducts();
        // 06:00 on 10 March. The time of day matters where tests tell a whole date from a moment.
        GameState.gameDate = EncodeDate(2015, 3, 10) + 0.25;
        GameState.money = 10000;
        GameState.stars = 0;
        ResetContractsForNewGame();
        CreateGUIMission();
        // A fixed seed makes the drawn rewards repeat from run to run.
        RandSeed(7);
    }

    void TearDown() override
    {
        // Closes the window while the fixture's world still stands. Tests that have already closed
        // it come through here as well.
        CloseGameWindow(mwContracts);
        WindowWorld::TearDown();
    }

    // Adds a contract straight to the list, past the game's own generator. The achievements come
    // first in that list, so the first contract added here has the index kAchievementCount.
    static TContract& Contract(tContractStatus status, const std::string& description, float tonnes = 10,
                               bool organic = true)
    {
        auto contract = Contracts->CreateContract();
        tContractProperties& p = contract->properties;
        p.status = status;
        p.description = description;
        p.contractedType = "[PRODUCT APPLE]";
        p.contractedQuantity = tonnes;
        p.isContractedOrganic = organic;
        p.contractAccepted = EncodeDate(2015, 3, 2);
        // This and the finishing date are 30 and 180 days after noon on 1 March.
        p.contractWillExpire = EncodeDate(2015, 3, 31) + 0.5;
        p.contractShouldFinish = EncodeDate(2015, 8, 28) + 0.5;
        // Taken before the pointer is moved away: the list owns the contract afterwards, and tests
        // change it through this reference.
        TContract& added = *contract;
        Contracts->Add(std::move(contract));
        return added;
    }

    // A lot of first-class apples whose market entry pays the price.
    static TStorageItem& Lot(long double tonnes, bool organic, std::int32_t price = 50)
    {
        auto lot = std::make_unique<TStorageItem>();
        // Counting up the list's own counter gives each lot an ID of its own.
        lot->properties.FID = ++StorageList->IDcounter;
        lot->properties.itemName = "[PRODUCT APPLE]";
        lot->properties.quantity = tonnes;
        lot->properties.quality = qFirstClass;
        lot->properties.isOrganic = organic;
        lot->properties.storageType = 2;
        TStorageItem& added = *lot;
        StorageList->Add(std::move(lot));
        // The price belongs to the market entry and not to the lot, so it is set once the lot's
        // name, quality and organic flag are filled in. A later lot that maps to the same entry
        // would replace it.
        Market->GetMarketItemFromStorageItem(&added)->properties.sellPrice = price;
        return added;
    }

    TGUIpContracts& OpenTheWindow()
    {
        MissionData->CreateGUIContracts();
        TGUIpContracts* window = OpenContracts();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Collects the elements of one type from the rows' container, in the order in which they were
    // added. The pointers are good until the rows are next built.
    template <class T>
    static std::vector<T*> Shown(const TGUIpContracts& window)
    {
        std::vector<T*> found;
        TGUIObjectList& holder = *window.messageWindowForContracts->container;
        for (std::int32_t i = 0; i < holder.Count(); ++i)
            if (auto* element = dynamic_cast<T*>(holder.GetItem(i)))
                found.push_back(element);
        return found;
    }
    // Plain labels come first and fragmented ones after them, so the order is not that on the
    // screen; tests search or count in it.
    static std::vector<std::string> Texts(const TGUIpContracts& window)
    {
        std::vector<std::string> texts;
        for (const TGUIeLabel* label : Shown<TGUIeLabel>(window))
            texts.push_back(label->OutText());
        for (const TGUIeFragmentedLabel* label : Shown<TGUIeFragmentedLabel>(window))
            texts.push_back(label->OutText());
        return texts;
    }
    static bool Shows(const TGUIpContracts& window, const std::string& text)
    {
        const std::vector<std::string> texts = Texts(window);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static std::vector<TGUIeButton*> Buttons(const TGUIpContracts& window) { return Shown<TGUIeButton>(window); }
    static std::size_t LogLines() { return LogMessages.size(); }
};

TEST_F(GUIpContracts, ThreeRowsAtATimeAndScrollingByOneShowsTheNextThree)
{
    // Five contracts are two more than the window shows at once, so there is something to scroll
    // to.
    for (int i = 1; i <= 5; ++i)
        Contract(csActive, "C" + std::to_string(i));
    TGUIpContracts& window = OpenTheWindow();
    EXPECT_FALSE(GameState.clockRunning) << "the window stops the clock";
    EXPECT_TRUE(window.button_Active->Down());
    // The maximum is the number of rows in the current tab, not the number of steps left to
    // scroll.
    EXPECT_EQ(window.ScrollBarContracts->MaxValue(), 5);
    std::vector<TGUIeFragmentedLabel*> rows = Shown<TGUIeFragmentedLabel>(window);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->OutText(), "C1");
    EXPECT_EQ(rows[2]->OutText(), "C3");

    window.ScrollBarContracts->SetPosition(1);
    rows = Shown<TGUIeFragmentedLabel>(window);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->OutText(), "C2");
    EXPECT_EQ(rows[2]->OutText(), "C4");
    // The second row has index 1: 110 + 1 * 164 - 10 = 264 pixels below the window's top edge.
    EXPECT_EQ(rows[1]->Y(), window.Y() + 110 + 164 - 10) << "rows stand 164 pixels apart";

    // Another tab counts its own rows; the position is kept as far as the count allows.
    Click(window.button_Achievement);
    EXPECT_TRUE(window.show_Achievement && !window.show_Active);
    EXPECT_TRUE(window.button_Achievement->Down() && !window.button_Active->Down());
    EXPECT_EQ(window.ScrollBarContracts->MaxValue(), kAchievementCount);
    EXPECT_EQ(window.ScrollBarContracts->Position(), 1);
    Click(window.button_Available);
    // The offers tab has no rows, so the position of 1 falls back to 0.
    EXPECT_EQ(window.ScrollBarContracts->Position(), 0);
    EXPECT_TRUE(Shown<TGUIeFragmentedLabel>(window).empty());

    Click(window.closeButton);
    EXPECT_EQ(GUIContracts, nullptr);
    EXPECT_TRUE(GameState.clockRunning);
}

TEST_F(GUIpContracts, TheRewardIsDrawnAtEachRefreshAndFinishingPaysTheLastShown)
{
    TContract& contract = Contract(csActive, "Apples");
    // The contract asks for 10 tonnes from a single lot: the 6 here are passed over and not added
    // to the next lot's 12.
    TStorageItem& small = Lot(6, true);
    TStorageItem& large = Lot(12, true);
    Lot(20, false); // not organic: the contract does not take it
    // Set by hand in place of the daily check; it is what enables the finish button.
    contract.properties.isCanFinish = true;
    TGUIpContracts& window = OpenTheWindow();
    std::vector<std::int32_t> seen;
    for (int i = 0; i < 40; ++i) {
        window.RefreshData();
        const std::int32_t reward = contract.properties.rewardOriginal;
        // 10 tonnes at 50 are worth 500, and the mark-up of 15 to 30 percent gives 575 to 650.
        ASSERT_GE(reward, 575);
        ASSERT_LE(reward, 650);
        EXPECT_TRUE(Shows(window, std::to_string(reward) + GetCurrencyName()));
        seen.push_back(reward);
    }
    // Sorted first because std::unique only drops equal neighbours.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 5) << "drawn anew each time";

    std::vector<TGUIeButton*> buttons = Buttons(window);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(buttons[0]->ButtonEnabled());
    EXPECT_TRUE(buttons[0]->Flash());
    // Read before the click, because the refresh after it may draw another reward, while the
    // payment has to match what the player saw.
    const std::int32_t shown = contract.properties.rewardOriginal;
    const std::size_t lines = LogLines();
    Click(buttons[0]);
    EXPECT_EQ(contract.properties.status, csSuccess);
    EXPECT_EQ(contract.properties.rewardGot, shown);
    EXPECT_EQ(contract.properties.contractFinished, GameState.gameDate);
    EXPECT_EQ(GameState.money, 10000 + shown);
    EXPECT_EQ(Statistics->GetFromIncomeList(9, 0), shown);
    EXPECT_EQ(small.properties.quantity, 6) << "the first lot does not hold enough";
    // 12 - 10 = 2 tonnes stay in the lot that supplied the contract.
    EXPECT_NEAR(static_cast<double>(large.properties.quantity), 2.0, 1e-9);
    ASSERT_EQ(LogLines(), lines + 1);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), "[LOG TEXT CONTRACT FINISHED]");
    EXPECT_TRUE(Buttons(window).empty()) << "no active contract is left";

    // The done tab shows what was paid beside a reward drawn anew from today's price.
    Click(window.button_Done);
    EXPECT_TRUE(Shows(window, std::to_string(shown) + GetCurrencyName()));
    EXPECT_TRUE(Shows(window, std::to_string(contract.properties.rewardOriginal) + GetCurrencyName()));
}

TEST_F(GUIpContracts, WithoutSuchGoodsTheRewardReadsAsTheMarkUp)
{
    Contract(csActive, "Apples");
    Lot(30, false);
    // A save may name goods the catalogue no longer has: no goods are shown and none is priced.
    TContract& unknown = Contract(csActive, "Gone");
    unknown.properties.contractedType = "[PRODUCT GONE]";
    const TGUIpContracts& window = OpenTheWindow();
    const std::vector<std::string> texts = Texts(window);
    // Both rows fall back to the bare mark-up: the first because the 30 tonnes in stock are not
    // organic, the second because its goods have no product.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "+15% - +30%"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "[PRODUCT APPLE]"), 1);
    EXPECT_EQ(unknown.properties.rewardOriginal, 0);
}

// A lot the contract empties goes, unless market sales are still contracted from it.
TEST_F(GUIpContracts, ALotLeftEmptyGoesUnlessItHasContractedSales)
{
    for (const bool contractedSale : {false, true}) {
        SCOPED_TRACE(contractedSale ? "with a contracted sale" : "without");
        // Each round starts with an empty store, so the count at the end speaks only of this
        // round's lot.
        StorageList->Clear();
        TContract& contract = Contract(csActive, "Apples");
        contract.properties.isCanFinish = true;
        // Exactly the 10 tonnes that the contract takes, which leaves the lot at zero.
        TStorageItem& lot = Lot(10, true);
        if (contractedSale) {
            auto item = std::make_unique<TContractedItem>();
            lot.contractedItems.Add(std::move(item));
        }
        TGUIpContracts& window = OpenTheWindow();
        ASSERT_FALSE(Buttons(window).empty());
        // The contract of the round before is finished by now, so the first button belongs to this
        // round's contract.
        Click(Buttons(window)[0]);
        EXPECT_EQ(contract.properties.status, csSuccess);
        EXPECT_EQ(StorageList->Count(), contractedSale ? 1 : 0);
        // Closed here so that the next round opens a new window on its own lot.
        CloseGameWindow(mwContracts);
    }
}

// Goods sold since the daily check: the contract stays active and nothing is paid.
TEST_F(GUIpContracts, GoodsSoldSinceTheCheckLeaveTheContractActive)
{
    TContract& contract = Contract(csActive, "Apples");
    TStorageItem& lot = Lot(12, true);
    contract.properties.isCanFinish = true;
    TGUIpContracts& window = OpenTheWindow();
    // Changed without a refresh: the button is still enabled from before, but 4 tonnes no longer
    // cover the 10.
    lot.properties.quantity = 4;
    const std::size_t lines = LogLines();
    Click(Buttons(window)[0]);
    EXPECT_EQ(contract.properties.status, csActive);
    // The failed attempt also takes back the flag, which is why the rebuilt button is disabled and
    // no longer flashes.
    EXPECT_FALSE(contract.properties.isCanFinish);
    EXPECT_EQ(GameState.money, 10000);
    EXPECT_EQ(lot.properties.quantity, 4);
    EXPECT_EQ(LogLines(), lines) << "nothing happened, nothing is reported";
    ASSERT_EQ(Buttons(window).size(), 1u);
    EXPECT_FALSE(Buttons(window)[0]->ButtonEnabled());
    EXPECT_FALSE(Buttons(window)[0]->Flash());
}

// A button whose contract is gone changes nothing and reports nothing; the list is shown again.
TEST_F(GUIpContracts, AButtonOutsideTheListIsSilent)
{
    Contract(csAvailable, "Offer");
    TGUIpContracts& window = OpenTheWindow();
    Click(window.button_Available);
    std::vector<TGUIeButton*> buttons = Buttons(window);
    ASSERT_EQ(buttons.size(), 1u);
    const std::size_t lines = LogLines();
    // One index below the list, one just past its end and one far beyond it.
    for (const std::int32_t id : {-1, Contracts->Count(), 1000}) {
        // Fetched again in each round, since the click before it replaced the rows.
        buttons = Buttons(window);
        ASSERT_EQ(buttons.size(), 1u);
        buttons[0]->ID = id;
        Click(buttons[0]);
        EXPECT_EQ(LogLines(), lines) << id;
        EXPECT_NE(Buttons(window)[0], buttons[0]) << "the rows are built again";
    }

    // The rebuilt button carries its proper index again, so this click accepts the offer.
    Click(Buttons(window)[0]);
    EXPECT_EQ(Contracts->GetItem(kAchievementCount)->properties.status, csActive);
    // Acceptance is stored as the whole day, without the 06:00 of the game date, whereas finishing
    // a contract stores the exact moment.
    EXPECT_EQ(Contracts->GetItem(kAchievementCount)->properties.contractAccepted, EncodeDate(2015, 3, 10));
    ASSERT_EQ(LogLines(), lines + 1);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), "[LOG TEXT CONTRACT ACCEPTED]");
    EXPECT_TRUE(Buttons(window).empty()) << "the offer left the offers tab";
}

TEST_F(GUIpContracts, DaysCountWholeDaysAndDatesOffTheCalendarShowADash)
{
    // An offer of 1 March 12:00 seen on 10 March: 30 and 180 days from the offer.
    TContract& offer = Contract(csAvailable, "Offer");
    offer.properties.contractWillExpire = EncodeDate(2015, 3, 1) + 0.5 + 30;
    offer.properties.contractShouldFinish = EncodeDate(2015, 3, 1) + 0.5 + 180;
    TGUIpContracts& window = OpenTheWindow();
    Click(window.button_Available);
    // From 06:00 on 10 March to noon on 31 March is 21.25 days, and to noon on 28 August 171.25;
    // the fractions are dropped.
    EXPECT_TRUE(Shows(window, "21 [DAYS]"));
    EXPECT_TRUE(Shows(window, "171 [DAYS]"));

    struct Case {
        double from, to;
        const char* shown;
    };
    // The first two rows give 21.5 days in either direction: the order of the dates does not
    // matter and the half day is cut off. The others show that a missing date or a huge value of
    // either sign gives a dash and not a number.
    for (const Case& c : {Case{EncodeDate(2015, 3, 31) + 0.5, EncodeDate(2015, 3, 10), "21"},
                          Case{EncodeDate(2015, 3, 10), EncodeDate(2015, 3, 31) + 0.5, "21"},
                          Case{kNoContractDate, EncodeDate(2015, 3, 10), "-"}, Case{1e15, 0, "-"}, Case{-1e300, 0, "-"},
                          Case{0, 4e6, "-"}})
        EXPECT_EQ(ContractDays(c.from, c.to), c.shown) << c.from << " " << c.to;

    offer.properties.contractShouldFinish = 1e15;
    offer.properties.contractWillExpire = -1e300;
    window.RefreshData();
    // One dash for each of the two dates that were put off the calendar.
    const std::vector<std::string> texts = Texts(window);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "-"), 2);
}

TEST_F(GUIpContracts, TheDoneTabShowsTheDaysTakenAndGiven)
{
    TContract& failed = Contract(csFailed, "Failed");
    failed.properties.contractAccepted = EncodeDate(2015, 3, 1);
    failed.properties.contractShouldFinish = EncodeDate(2015, 8, 28) + 0.5;
    TContract& done = Contract(csSuccess, "Done");
    done.properties.contractAccepted = EncodeDate(2015, 3, 1);
    done.properties.contractFinished = EncodeDate(2015, 3, 9) + 0.75;
    done.properties.contractShouldFinish = EncodeDate(2015, 8, 28) + 0.5;
    done.properties.rewardGot = 612;
    TGUIpContracts& window = OpenTheWindow();
    Click(window.button_Done);
    // A failed contract has no finishing date, hence the dash. The days given run from 1 March to
    // noon on 28 August, 180.5 days cut to 180.
    EXPECT_TRUE(Shows(window, "- (180) [DAYS]"));
    // From 1 March to 18:00 on 9 March is 8.75 days, shown as 8.
    EXPECT_TRUE(Shows(window, "8 (180) [DAYS]"));
    EXPECT_TRUE(Shows(window, "612" + GetCurrencyName()));
}

TEST_F(GUIpContracts, AchievementsShowTheirProgressAndAReachedOneIsCollected)
{
    // This achievement needs 10, so 6 reads as 60 percent and stays open, while the 3 given to the
    // first one is enough to reach it.
    AchievementList->GetItem(2)->properties.rewardData = 6;
    AchievementList->GetItem(0)->properties.rewardData = 3;
    TGUIpContracts& window = OpenTheWindow();
    EXPECT_EQ(AchievementList->GetItem(0)->properties.status, csAchievementSuccess) << "checked as the window opens";
    Click(window.button_Achievement);
    const std::vector<TGUIeFragmentedLabel*> texts = Shown<TGUIeFragmentedLabel>(window);
    // Achievements share the three rows of the contract tabs, so rows 0 to 2 are the list's items
    // 0 to 2.
    ASSERT_EQ(texts.size(), 3u);
    const std::string progress = " <br> [GUI CONTRACTS ACHIEVEMENT CURRENT STATUS]";
    EXPECT_NE(texts[0]->OutText().find(progress), std::string::npos);
    EXPECT_EQ(AchievementProgressPercent(*AchievementList->GetItem(2)), 60);
    EXPECT_EQ(AchievementProgressPercent(*AchievementList->GetItem(0)), 100);

    std::vector<TGUIeButton*> collect = Buttons(window);
    ASSERT_EQ(collect.size(), 3u);
    EXPECT_TRUE(collect[0]->ButtonEnabled() && collect[0]->Flash());
    // The third row stands at 60 percent, so there is nothing to collect yet.
    EXPECT_FALSE(collect[2]->ButtonEnabled() || collect[2]->Flash());
    Click(collect[0]);
    EXPECT_EQ(AchievementList->GetItem(0)->properties.status, csAchievementClosed);
    EXPECT_EQ(GameState.money, 10000 + 1000);
    EXPECT_EQ(GameState.stars, 3);
    EXPECT_EQ(Statistics->GetFromIncomeList(9, 0), 1000);
    EXPECT_EQ(LogMessages.back().logMessageStr.Str(), "[LOG TEXT ACHIEVEMENT FINISHED]");
    EXPECT_FALSE(Buttons(window)[0]->ObjectVisible()) << "a collected achievement has no button";

    const std::size_t lines = LogLines();
    // The hidden button is still among the row's elements; a click at it must pay nothing and log
    // nothing.
    Click(Buttons(window)[0]);
    EXPECT_EQ(GameState.money, 11000) << "collected once";
    EXPECT_EQ(LogLines(), lines);
}

TEST_F(GUIpContracts, TheProgressIsAPercentageWithinZeroAndAHundred)
{
    // Its goal is 10, so the percentage is ten times the progress until the limits apply.
    TContract& ten = *AchievementList->GetItem(2);
    struct Case {
        long double progress;
        tContractStatus status;
        std::int32_t percent;
    };
    // -4 would be -40 and is raised to 0, and 25 would be 250 and is cut to 100. 1e30 does not fit
    // into 32 bits, so the limit has to be applied before the conversion to an integer. A reached
    // or closed achievement reads 100 whatever its progress says, even at 0 or 2.
    for (const Case& c :
         {Case{6, csAchievement, 60}, Case{-4, csAchievement, 0}, Case{25, csAchievement, 100},
          Case{1e30L, csAchievement, 100}, Case{0, csAchievementSuccess, 100}, Case{2, csAchievementClosed, 100}}) {
        ten.properties.rewardData = c.progress;
        ten.properties.status = c.status;
        EXPECT_EQ(AchievementProgressPercent(ten), c.percent) << static_cast<double>(c.progress);
    }
}

// The template is the language file's: only its integer placeholder is filled.
TEST_F(GUIpContracts, TheStatusTemplateFillsOnlyItsIntegerPlaceholder)
{
    struct Case {
        const char* pattern;
        std::int32_t percent;
        const char* shown;
    };
    // The first integer placeholder takes the figure, with its precision respected, so %.3d turns
    // 7 into 007. A second %d and foreign placeholders such as %s or %f stay as text, %% becomes a
    // single sign, and a percent sign is added at the end even where no figure was placed.
    for (const Case& c :
         {Case{"Progress: %d", 60, "Progress: 60%"}, Case{"%s %n %d", 60, "%s %n 60%"},
          Case{"%d and %d", 5, "5 and %d%"}, Case{"%.3d done", 7, "007 done%"}, Case{"100%% of %d", 40, "100% of 40%"},
          Case{"no figure", 5, "no figure%"}, Case{"trailing %", 1, "trailing %%"}, Case{"%f %x %d", 9, "%f %x 9%"}})
        EXPECT_EQ(AchievementStatusText(c.pattern, c.percent), c.shown) << c.pattern;
}

// The day's checks and then the day's refresh of an open window, as the clock runs them.
TEST_F(GUIpContracts, TheDailyRefreshShowsTheChecksOutcome)
{
    TContract& offer = Contract(csAvailable, "Old offer");
    // Ran out the day before the game's date, so the daily check has to drop it.
    offer.properties.contractWillExpire = EncodeDate(2015, 3, 9);
    TContract& active = Contract(csActive, "Apples");
    Lot(12, true);
    TGUIpContracts& window = OpenTheWindow();
    ASSERT_EQ(Buttons(window).size(), 1u);
    // The goods are in store, but the button waits for the daily check to set isCanFinish.
    EXPECT_FALSE(Buttons(window)[0]->ButtonEnabled());

    tClockWork work{*MissionData};
    // Walks the table in its own order and takes just these two steps. The enabled button
    // afterwards shows that the check comes before the refresh there; the other way round, the
    // window would still show the old state.
    for (const tClockStep& step : kDailyWork)
        if (step.name == "contracts" || step.name == "refresh")
            step.run(work);
    EXPECT_TRUE(active.properties.isCanFinish);
    ASSERT_EQ(Buttons(window).size(), 1u);
    EXPECT_TRUE(Buttons(window)[0]->ButtonEnabled());
    EXPECT_TRUE(Buttons(window)[0]->Flash());
    // The refresh ran on the active tab, so the offers are counted when their tab is opened.
    Click(window.button_Available);
    EXPECT_EQ(window.ScrollBarContracts->MaxValue(), 0) << "the expired offer is gone";
}

} // namespace
} // namespace quorvane::fixtures

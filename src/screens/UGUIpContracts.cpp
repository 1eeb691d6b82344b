/*
 * Draws the contract window: four tabs, up to three rows at a time and a scroll bar. The show
 * flags pick a set of statuses; SetVisibleItemsForScrollbar counts the matching entries of
 * Contracts for the scroll bar and calls RefreshData, which empties the inner window and builds
 * the visible rows again. A row's button carries the entry's index in its ID, and its click
 * handler passes that to Contracts and acts on the answer. After a change of tab or list, go
 * through SetVisibleItemsForScrollbar, because RefreshData alone does not count the entries again.
 */
#include "screens/UGUIpContracts.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/USoundMusic.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/SafeFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpTutorial.h"
#include "screens/VerticalScrollBar.h"
#include "screens/WindowText.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULogMessages.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quorvane {

namespace {

constexpr std::int32_t kRowsShown = 3;
// Three rows start at 110, 274 and 438 below the window's top.
constexpr float kRowHeight = 164;
// The calendar the dates are shown in: 1 January 1 to 31 December 9999.
constexpr double kFirstCalendarDay = -693593;
// Day numbers count from 30 December 1899, so dates before that are negative.
constexpr double kLastCalendarDay = 2958465;

// Each set holds one bit per status, tested with 1u << status. Failed and successful contracts
// share the done tab.
const tSetOfContractStatus kActiveTab = StatusSet({csActive});
const tSetOfContractStatus kAvailableTab = StatusSet({csAvailable});
const tSetOfContractStatus kDoneTab = StatusSet({csFailed, csSuccess});

bool OnCalendar(double date)
{
    // The finite test refuses infinities and values that are not numbers, which have no day to
    // print. The no-date mark is refused by its own comparison, whether or not it lies within the
    // range.
    return std::isfinite(date) && date != kNoContractDate && date >= kFirstCalendarDay && date <= kLastCalendarDay;
}

// The reward with its unit: money carries the currency, stars nothing.
std::string Reward(std::int32_t amount, tRewardType type)
{
    return FormatThousands(amount) + (type == rtMoney ? GetCurrencyName() : "");
}

void AddContractIcon(TGUIObjectList& holder, float x, float y, std::int32_t pattern, const std::string& hint)
{
    holder.AddNew<TGUIeImage>(
        {.x = x, .y = y, .image = GuiImage("icon_gui_Contracts_18x18"), .pattern = pattern, .hint = hint});
}

void AddRowLabel(TGUIObjectList& holder, float x, float y, const std::string& text)
{
    holder.AddNew<TGUIeLabel>({.x = x, .y = y, .skin = 8, .text = text});
}

// A count of days with its unit; the no-date mark stands alone.
std::string WithDays(const std::string& count)
{
    // The dash has to match the one that ContractDays returns; a change there without one here
    // would print a unit after the mark.
    return count == "-" ? count : count + " " + Tr("[DAYS]");
}

// A row's finish or accept button, carrying the row's index; its release is the caller's.
TGUIeButton* AddRowButton(TGUIObjectList& holder, float x, float y0, std::int32_t index, const char* hintKey)
{
    auto* button = holder.AddNew<TGUIeButton>(
        {.x = x + 680, .y = y0 + 72, .image = GuiImage("button_gui_Contracts_accept_60x40"), .hint = Tr(hintKey)});
    // The index is the one GetTypedItem reported for the entry, not the row's place on the screen,
    // so the click handler can pass it straight to Contracts.
    button->ID = index;
    button->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
    return button;
}

void LogInfo(const std::string& key)
{
    AddLogMessage(lmtInfo, Tr(key), otNone, -1);
}

// The length of an integer conversion ("%d", "%-3d", "%.2d") at the start of the text, 0 when
// there is none.
std::size_t IntegerPlaceholder(std::string_view text)
{
    // Starts behind the '%' that the caller has already found. For "%-3d" it passes '-' and '3',
    // meets 'd' at 3 and returns 4; for "% s" or a text that ends too early it returns 0.
    std::size_t at = 1;
    if (at < text.size() && text[at] == '-')
        ++at;
    // The cast is needed because isdigit is undefined for a negative char, which a byte of an
    // accented letter can be.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            ++at;
    }
    return at < text.size() && text[at] == 'd' ? at + 1 : 0;
}

} // namespace

// Finished and closed achievements give 100 before the counters are looked at. Otherwise the share
// is the data over the threshold: 45 of 60 gives 75, 90 of 60 is held at 100 and a negative count
// at 0.
std::int32_t AchievementProgressPercent(const TContract& achievement)
{
    const tContractProperties& p = achievement.properties;
    if (p.status == csAchievementSuccess || p.status == csAchievementClosed)
        return 100;
    // The index is checked before it reaches the table; one outside it counts as no progress.
    if (p.achievementIndex < 0 || p.achievementIndex >= kAchievementCount)
        return 0;
    const std::int32_t threshold = AchievementTable[static_cast<std::size_t>(p.achievementIndex)].threshold;
    const double share = static_cast<double>(p.rewardData) / threshold * 100.0;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(Round(share), 0, 100));
}

// Turns the translation into a format for one number. The text "100% sure: %d" with 75 becomes the
// pattern "100%% sure: %d%%" and shows as "100% sure: 75%"; the last percent sign is added here
// and need not be in the translation.
std::string AchievementStatusText(const std::string& translatedTemplate, std::int32_t percent)
{
    // Only the first integer placeholder is filled; any other '%' is escaped so that it shows.
    std::string pattern;
    // One number is passed to SafeFormat, so a second placeholder would have no value; it is
    // escaped and shows as written.
    bool filled = false;
    const std::string_view text = translatedTemplate;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            pattern += text[i];
            continue;
        }
        // An escaped pair is copied whole and its second '%' skipped, so that "%%d" is not taken
        // for a placeholder.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            pattern += "%%";
            ++i;
            continue;
        }
        const std::size_t length = filled ? 0 : IntegerPlaceholder(text.substr(i));
        if (length > 0) {
            pattern += text.substr(i, length);
            // The loop's own step adds the last one: a placeholder of 4 characters moves the index
            // by 3 here.
            i += length - 1;
            filled = true;
        } else {
            pattern += "%%";
        }
    }
    return SafeFormat(pattern + "%%", percent);
}

// One missing or impossible date is enough for the dash, so callers need not check the dates
// themselves.
std::string ContractDays(double from, double to)
{
    if (!OnCalendar(from) || !OnCalendar(to))
        return "-";
    return IntToStr(DaysBetween(from, to));
}

TGUIpContracts* OpenContracts()
{
    return dynamic_cast<TGUIpContracts*>(GUIContracts);
}

TGUIpContracts::TGUIpContracts() : TGUIpGameWindow(mwContracts)
{
    CreateGUI();
}

void TGUIpContracts::CreateGUI()
{
    show_Active = true;
    show_Available = show_Done = show_Achievement = false;
    doGUIRefresh = false;
    bgImage = CreatePanel("Contracts");
    const float x = X(), y = Y();
    const float width = static_cast<float>(Width());

    auto* title = container->AddNew<TGUIeLabel>(
        {.x = x + static_cast<float>(Round(width / 2)), .y = y + 8, .skin = 8, .text = Tr("[GUI MENU CONTRACTS]")});
    title->SetTextAlign(aCenter);

    using THandler = void (TGUIpContracts::*)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState);
    // The tabs are made sticky and the close button is not. The press gives the look and the
    // sound, and the handler runs on the release.
    const auto button = [this](TGUIObjectList& owner, float bx, float by, TGfxImage* image, std::int32_t pattern,
                               bool sticky, const std::string& hint, THandler handler) {
        auto* b = owner.AddNew<TGUIeButton>(
            {.x = bx, .y = by, .image = image, .patternNormal = pattern, .sticky = sticky, .hint = hint});
        b->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
        b->FMouseUpEvent = MemberClick(*this, handler);
        return b;
    };
    TGfxImage* tabs = GuiImage("button_gui_Contracts_subcategory_30x30");
    button_Active = button(*container, x + 327, y + 40, tabs, 0, true, Tr("[GUI CONTRACTS ACTIVE]"),
                           &TGUIpContracts::ActiveButtonClickEvent);
    button_Active->SetDown(true);
    button_Available = button(*container, x + 387, y + 40, tabs, 4, true, Tr("[GUI CONTRACTS AVAILABLE]"),
                              &TGUIpContracts::AvailableButtonClickEvent);
    button_Done = button(*container, x + 447, y + 40, tabs, 8, true, Tr("[GUI CONTRACTS DONE]"),
                         &TGUIpContracts::DoneButtonClickEvent);
    button_Achievement = button(*container, x + 507, y + 40, tabs, 12, true, Tr("[GUI CONTRACTS ACHIEVEMENT]"),
                                &TGUIpContracts::AchievementButtonClickEvent);

    ScrollBarContracts =
        AddVerticalScrollBar(*container, {.x = x + 758, .y = y + 76, .height = 480, .trackOffsetY = -1});
    ScrollBarContracts->SetMaxValue(0);
    ScrollBarContracts->SetShowedItemsCount(kRowsShown);
    ScrollBarContracts->SetPosition(0);
    // Attached after the starting position is set, so that setting it cannot lead to RefreshData
    // before messageWindowForContracts exists.
    ScrollBarContracts->SetOnPositionChange([this](TGUIObject* Sender, std::int32_t Position, tValueDirection d) {
        ContractsScrollPositionChange(Sender, Position, d);
    });

    // The rows live in a window of their own, so that RefreshData can clear them and leave the
    // title, the tabs and the scroll bar in place.
    messageWindowForContracts = container->AddNew<TGUIeWindow>({.x = x + 30, .y = y + 75});
    closeButton = button(*container, x + width - 28, y + 11, GuiImage("button_close_16x16"), 0, false,
                         Tr("[GUI CLOSE]"), &TGUIpContracts::CloseButtonClickEvent);

    SetVisibleItemsForScrollbar();
    if (AchievementList)
        AchievementList->CheckAchievementStatus();
}

void TGUIpContracts::SetVisibleItemsForScrollbar()
{
    ScrollBarContracts->SetShowedItemsCount(kRowsShown);
    // The flags are tested in a fixed order, and achievements are what is left when the first
    // three are false. RefreshData repeats this choice, and both must agree or the scroll bar
    // would count other entries than the rows show.
    const tSetOfContractStatus statuses = show_Active      ? kActiveTab
                                          : show_Available ? kAvailableTab
                                          : show_Done      ? kDoneTab
                                                           : kAchievementStatuses;
    std::int32_t rows = 0;
    if (Contracts)
        for (std::int32_t i = 0; i < Contracts->Count(); ++i)
            if (statuses & (1u << Contracts->GetItem(i)->properties.status))
                ++rows;
    // With 12 entries of which 5 match, the maximum becomes 5. Without a list it is 0 and the
    // window shows no rows.
    ScrollBarContracts->SetMaxValue(rows);
    RefreshData();
}

// Replaces the rows entirely instead of updating them. A row button whose click led here is
// cleared as well, so its handler must not use Sender afterwards.
void TGUIpContracts::RefreshData()
{
    TutorialUpdateArrowPos(tdwtContract, X(), Y(), true);
    button_Active->SetDown(show_Active);
    button_Available->SetDown(show_Available);
    button_Done->SetDown(show_Done);
    button_Achievement->SetDown(show_Achievement);
    // Cleared before the test of Contracts, so a missing list leaves an empty window and no old
    // rows.
    messageWindowForContracts->container->Clear();
    if (!Contracts)
        return;
    const tSetOfContractStatus statuses = show_Active      ? kActiveTab
                                          : show_Available ? kAvailableTab
                                          : show_Done      ? kDoneTab
                                                           : kAchievementStatuses;
    // Outside the active tab the lines that add this move up by 24 pixels, which frees the place
    // at 96 for one more. An available contract has its reward at 72 - 24 = 48, the time left at
    // 96 - 24 = 72 and the offer's end at 96.
    const float e = show_Active ? 0.0f : -24.0f;
    const std::int32_t first = ScrollBarContracts->Position();
    std::int32_t k = 0;
    // Here n counts the matching entries from the scroll position, and k the rows drawn. At
    // position 2 n runs over 2, 3 and 4; if the last finds no entry, two rows are drawn, at 110
    // and 274.
    for (std::int32_t n = first; n < first + kRowsShown; ++n) {
        std::int32_t index = -1;
        TContract* contract = Contracts->GetTypedItem(statuses, n, index);
        if (!contract)
            continue;
        const float y0 = Y() + 110 + kRowHeight * static_cast<float>(k++);
        if (show_Achievement)
            AchievementRow(*contract, index, y0, e);
        else
            ContractRow(*contract, index, y0, e);
    }
}

void TGUIpContracts::AchievementRow(const TContract& achievement, std::int32_t index, float y0, float e)
{
    const tContractProperties& p = achievement.properties;
    TGUIObjectList& holder = *messageWindowForContracts->container;
    const float x = X();
    TGfxImage* icons = GuiImage("icon_gui_Contracts_18x18");
    const auto icon = [&](float ix, float iy, std::int32_t pattern, const std::string& hint) {
        holder.AddNew<TGUIeImage>({.x = ix, .y = iy, .image = icons, .pattern = pattern, .hint = hint});
    };
    const auto label = [&](float lx, float ly, const std::string& text) {
        holder.AddNew<TGUIeLabel>({.x = lx, .y = ly, .skin = 8, .text = text});
    };

    icon(x + 124, y0 - 8, 0, Tr("[GUI CONTRACTS ACHIEVEMENT DESCRIPTION]"));
    holder.AddNew<TGUIeImage>({.x = x + 27,
                               .y = y0 + 6,
                               .image = GuiImage("icon_gui_contracts_80x80"),
                               .pattern = p.status == csAchievementClosed ? 4 : 3});
    const std::string status = AchievementStatusText(Tr("[GUI CONTRACTS ACHIEVEMENT CURRENT STATUS]"),
                                                     AchievementProgressPercent(achievement));
    auto* text = holder.AddNew<TGUIeFragmentedLabel>({.x = x + 152,
                                                      .y = y0 - 10,
                                                      .width = 600,
                                                      .height = 76,
                                                      .skin = 8,
                                                      .text = p.description.Str() + " <br> " + status});
    // Each line beyond the first raises the text by 8 pixels: three lines start at y0 - 26 instead
    // of y0 - 10.
    if (text->printedLines > 1)
        text->SetY(y0 - 10 - static_cast<float>(8 * (text->printedLines - 1)));

    icon(x + 124, y0 + 82 + e, p.rewardType == rtStar ? 1 : 6, Tr("[GUI CONTRACTS REWARD]"));
    label(x + 152, y0 + 80 + e, Reward(p.rewardOriginal, p.rewardType));
    icon(x + 124, y0 + 112 + e, 1, Tr("[GUI CONTRACTS REWARD STAR]"));
    label(x + 152, y0 + 110 + e, IntToStr(p.rewardStar));

    auto* collect = holder.AddNew<TGUIeButton>({.x = x + 680,
                                                .y = y0 + 72,
                                                .image = GuiImage("button_gui_Contracts_accept_60x40"),
                                                .hint = Tr("[GUI CONTRACTS ACHIEVEMENT CAN COMPLETE]")});
    collect->ID = index;
    // One flag decides both whether the button can be pressed and whether it flashes; a closed
    // achievement has no visible button at all.
    collect->SetButtonEnabled(p.isCanFinish);
    collect->SetFlash(p.isCanFinish);
    collect->SetObjectVisible(p.status != csAchievementClosed);
    collect->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonClickWithSound);
    collect->FMouseUpEvent = MemberClick(*this, &TGUIpContracts::CollectAchievementButtonClickEvent);
}

void TGUIpContracts::ContractRow(TContract& contract, std::int32_t index, float y0, float e)
{
    // A reference and not a copy: SetContractReward works on the contract, and the amount printed
    // further down has to be the new one.
    tContractProperties& p = contract.properties;
    ContractDescription(p, y0);
    // The reward follows today's price of the goods; what is shown last is what finishing pays.
    if (p.rewardType == rtMoney && Contracts)
        Contracts->SetContractReward(contract);
    const std::int32_t rewardPattern = p.rewardType == rtStar ? 1 : 6;
    TGUIObjectList& holder = *messageWindowForContracts->container;
    const float x = X();
    AddContractIcon(holder, x + 124, y0 + 72 + e, rewardPattern,
                    Tr(show_Done ? "[GUI CONTRACTS ORIGINAL REWARD]" : "[GUI CONTRACTS REWARD]"));
    // An amount of 0 is shown as a range in percent, whatever the reward type.
    AddRowLabel(holder, x + 152, y0 + 70 + e,
                p.rewardOriginal == 0 ? "+15% - +30%" : Reward(p.rewardOriginal, p.rewardType));
    ContractGoods(p, y0);
    ContractDates(p, index, y0, e, rewardPattern);
}

// The status picture, the description icon and the description, raised to fit its lines.
void TGUIpContracts::ContractDescription(const tContractProperties& p, float y0)
{
    TGUIObjectList& holder = *messageWindowForContracts->container;
    const float x = X();
    // Failed and successful contracts share the third picture; the small icon from ContractDates
    // tells them apart.
    const std::int32_t picture = p.status == csAvailable ? 0 : p.status == csActive ? 1 : 2;
    holder.AddNew<TGUIeImage>(
        {.x = x + 36, .y = y0 + 12, .image = GuiImage("icon_gui_contracts_80x80"), .pattern = picture});
    AddContractIcon(holder, x + 124, y0 - 8, 0, Tr("[GUI CONTRACTS DESCRIPTION]"));
    auto* text = holder.AddNew<TGUIeFragmentedLabel>(
        {.x = x + 152, .y = y0 - 10, .width = 600, .height = 76, .skin = 8, .text = p.description.Str()});
    if (text->printedLines > 1)
        text->SetY(y0 - 10 - static_cast<float>(8 * (text->printedLines - 1)));
}

// The contracted goods: their picture and name, the quality, organic or not, and the quantity;
// nothing for goods the definitions do not know.
void TGUIpContracts::ContractGoods(const tContractProperties& p, float y0)
{
    tProductData product;
    if (FindProductData(p.contractedType.Str(), product) < 0)
        return;
    TGUIObjectList& holder = *messageWindowForContracts->container;
    const float x = X();
    const std::string name = Tr(product.productName);
    auto* goods = holder.AddNew<TGUIeImage>({.x = x + 330,
                                             .y = y0 + 72,
                                             .image = GuiImage("icon_cropOnSign"),
                                             .hint = name,
                                             .fixWidth = 32,
                                             .fixHeight = 32});
    goods->SetImage(GuiImage(ArchiveName(product.mediaFileID) + product.iconFile));
    goods->SetPattern(product.iconPattern);
    AddRowLabel(holder, x + 374, y0 + 72, name);
    // The quality's number is used directly as the pattern, so the order of the pictures in the
    // image has to follow it.
    holder.AddNew<TGUIeImage>({.x = x + 404,
                               .y = y0 + 97,
                               .image = GuiImage("icon_soilQualityStars_70x14"),
                               .pattern = static_cast<std::int32_t>(p.contractedQuality)});
    if (p.isContractedOrganic)
        holder.AddNew<TGUIeImage>({.x = x + 494,
                                   .y = y0 + 94,
                                   .image = GuiImage("icon_gui_Organic_16x16"),
                                   .hint = Tr("[PRODUCT GUI HINT ORGANIC]")});
    AddRowLabel(holder, x + 334, y0 + 94,
                FormatNumber(static_cast<double>(p.contractedQuantity), 2) + " " +
                    GetUnitName(GameSettings.weightUnit, true));
}

// The tab's dates and days (what was rewarded, the time left, the offer's end, how long it
// took), the futures mark and the finish or accept button.
void TGUIpContracts::ContractDates(const tContractProperties& p, std::int32_t index, float y0, float e,
                                   std::int32_t rewardPattern)
{
    TGUIObjectList& holder = *messageWindowForContracts->container;
    const float x = X();
    // The time of day is cut off, so the day counts below do not depend on the hour.
    const double today = DateOf(GameState.gameDate);
    if (show_Done) {
        AddContractIcon(holder, x + 124, y0 + 72, rewardPattern, Tr("[GUI CONTRACTS REWARDED]"));
        AddRowLabel(holder, x + 152, y0 + 70, Reward(p.rewardGot, p.rewardType));
    } else {
        AddContractIcon(
            holder, x + 124, y0 + 96 + e, 2,
            Tr(show_Active ? "[GUI CONTRACTS REMAINING TIME (ACTIVE)]" : "[GUI CONTRACTS REMAINING TIME (AVAILABLE)]"));
        AddRowLabel(holder, x + 152, y0 + 94 + e, WithDays(ContractDays(p.contractShouldFinish, today)));
    }
    if (show_Active) {
        TGUIeButton* finish = AddRowButton(holder, x, y0, index, "[GUI CONTRACTS CAN COMPLETE]");
        finish->SetButtonEnabled(p.isCanFinish);
        finish->SetFlash(p.isCanFinish);
        finish->FMouseUpEvent = MemberClick(*this, &TGUIpContracts::FinishContractButtonClickEvent);
    }
    if (show_Available) {
        AddContractIcon(holder, x + 124, y0 + 96, 3, Tr("[GUI CONTRACTS CONTRACT AVAILABILITY TIME OUT]"));
        AddRowLabel(holder, x + 152, y0 + 94, WithDays(ContractDays(p.contractWillExpire, today)));
    }
    if (show_Done) {
        const bool failed = p.status == csFailed;
        // The pattern is the status number plus one, so a change in the order of the statuses
        // changes the icon.
        AddContractIcon(holder, x + 98, y0, p.status + 1,
                        Tr(failed ? "[GUI CONTRACTS FAILED]" : "[GUI CONTRACTS COMPLETED]"));
        AddContractIcon(holder, x + 124, y0 + 96, 3, Tr("[GUI CONTRACTS COMPLETED IN]"));
        // First come the days the contract took, or a dash for a failed one, and then in brackets
        // the days it was given; both are measured against the day it was accepted.
        const std::string taken = failed ? std::string("-") : ContractDays(p.contractFinished, p.contractAccepted);
        AddRowLabel(holder, x + 152, y0 + 94,
                    taken + " (" + ContractDays(p.contractShouldFinish, p.contractAccepted) + ") " + Tr("[DAYS]"));
    }
    // A finish date is what marks a row as a futures contract, on the active, available and done
    // tabs alike.
    if (p.contractShouldFinish != kNoContractDate)
        AddContractIcon(holder, x + 22, y0, 2, Tr("[GUI CONTRACTS FUTURES CONTRACT]"));
    if (show_Available) {
        TGUIeButton* accept = AddRowButton(holder, x, y0, index, "[GUI CONTRACTS ACCEPT CONTRACT]");
        accept->FMouseUpEvent = MemberClick(*this, &TGUIpContracts::AcceptButtonClickEvent);
    }
}

// ChooseTab passes exactly one true flag. The rows are drawn before this returns, which is why the
// active tab, whose tutorial step comes first, does not use it.
void TGUIpContracts::ShowTab(bool active, bool available, bool done, bool achievement)
{
    show_Active = active;
    show_Available = available;
    show_Done = done;
    show_Achievement = achievement;
    SetVisibleItemsForScrollbar();
}

void TGUIpContracts::ChooseTab(tTab tab)
{
    switch (tab) {
    case tabActive:
        // The active tab's step is taken before its rows are drawn.
        show_Active = true;
        show_Available = show_Done = show_Achievement = false;
        TutorialEvent(teBtnContractActive);
        SetVisibleItemsForScrollbar();
        break;
    case tabAvailable:
        ShowTab(false, true, false, false);
        TutorialEvent(teBtnContractAvailable);
        break;
    case tabDone:
        ShowTab(false, false, true, false);
        TutorialEvent(teBtnContractClosed);
        break;
    case tabAchievements:
        ShowTab(false, false, false, true);
        TutorialEvent(teBtnContractAchievement);
        break;
    }
}

void TGUIpContracts::ActiveButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    ChooseTab(tabActive);
}

void TGUIpContracts::AvailableButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    ChooseTab(tabAvailable);
}

void TGUIpContracts::DoneButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    ChooseTab(tabDone);
}

void TGUIpContracts::AchievementButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    ChooseTab(tabAchievements);
}

// A button whose contract is gone or changed state meanwhile changes nothing: the window shows
// the list again without a sound or a log line.
void TGUIpContracts::AcceptButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // The ID is read before SetVisibleItemsForScrollbar clears the rows, the pressed button among
    // them. The list is shown again even when the contract was refused, so an outdated row goes
    // away.
    const bool accepted = Contracts && Contracts->AcceptContract(Sender->ID);
    SetVisibleItemsForScrollbar();
    if (!accepted)
        return;
    PlaySoundEffect("general/contract_accepted.wav", 0.0f, 1.0f);
    TutorialEvent(teBtnContractAccept);
    LogInfo("[LOG TEXT CONTRACT ACCEPTED]");
}

void TGUIpContracts::FinishContractButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                                    TShiftState)
{
    // Goods sold since the daily check leave the contract active and unpaid.
    const bool finished = Contracts && Contracts->FinishContract(Sender->ID);
    if (finished)
        TutorialEvent(teBtnContractFinish);
    SetVisibleItemsForScrollbar();
    if (!finished)
        return;
    PlaySoundEffect("general/contract_fininshed_successfully.wav", 0.0f, 1.0f);
    LogInfo("[LOG TEXT CONTRACT FINISHED]");
}

void TGUIpContracts::CollectAchievementButtonClickEvent(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton,
                                                        TShiftState)
{
    // Takes the same course as accepting a contract: ask the list, rebuild the rows, and give the
    // sound and the log line just for a success.
    const bool collected = Contracts && Contracts->CollectAchievement(Sender->ID);
    SetVisibleItemsForScrollbar();
    if (!collected)
        return;
    PlaySoundEffect("general/contract_fininshed_successfully.wav", 0.0f, 1.0f);
    LogInfo("[LOG TEXT ACHIEVEMENT FINISHED]");
}

void TGUIpContracts::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // Nothing that reads the window may follow this call, since closing frees it.
    CloseGameWindow(mwContracts);
}

void TGUIpContracts::ContractsScrollPositionChange(TGUIObject*, std::int32_t, tValueDirection)
{
    // The number of entries has not changed, so the rows are drawn again without a new count;
    // counting would also set the bar's maximum from within its own change event.
    RefreshData();
}

} // namespace quorvane

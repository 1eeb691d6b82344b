#pragma once

// The contracts window: the delivery contracts and the achievements on four tabs (active,
// offers, done, achievements), three rows at a time. Offers are accepted here, active contracts
// finished (the goods leave the storage, the reward is paid) and reached achievements
// collected. Every money contract it shows gets its reward anew from today's price of the goods.

#include "gui/UGUIeScrollBar.h"
#include "screens/GameWindows.h"

#include <cstdint>
#include <string>

namespace quorvane {

class TContract;
class TGUIeButton;
class TGUIeImage;
class TGUIeScrollBar;
struct tContractProperties;

// The achievement's progress in per cent: rewardData against the threshold of its row, at
// most 100, 100 once reached, 0 for a negative progress.
std::int32_t AchievementProgressPercent(const TContract& achievement);
// The status text of an achievement: the template's first integer placeholder takes the
// percentage and a percent sign follows; every other '%' of the template is shown as it stands.
std::string AchievementStatusText(const std::string& translatedTemplate, std::int32_t percent);
// The whole days between two dates; "-" for the no-date value or a date off the calendar.
std::string ContractDays(double from, double to);

class TGUIpContracts : public TGUIpGameWindow {
public:
    TGUIpContracts();

    void CreateGUI();
    // The scroll bar counts the rows of the shown tab, then the rows are drawn again.
    void SetVisibleItemsForScrollbar();
    void RefreshData();
    // The daily work asks an open window to show the checks' outcome.
    void RefreshWindow() override { SetVisibleItemsForScrollbar(); }

    enum tTab : std::uint8_t { tabActive, tabAvailable, tabDone, tabAchievements };
    // The tab as its button shows it: the rows drawn anew and the tutorial told.
    void ChooseTab(tTab tab);

    void ActiveButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void AvailableButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                   TShiftState Shift);
    void DoneButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                              TShiftState Shift);
    void AchievementButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                     TShiftState Shift);
    void AcceptButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void FinishContractButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                        TShiftState Shift);
    void CollectAchievementButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                            TShiftState Shift);
    // Frees the window: nothing of it may be touched after the call.
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
    void ContractsScrollPositionChange(TGUIObject* Sender, std::int32_t Position, tValueDirection valueDirection);

    TGUIeImage* bgImage = nullptr;
    TGUIeButton* button_Active = nullptr;
    TGUIeButton* button_Available = nullptr;
    TGUIeButton* button_Done = nullptr;
    TGUIeButton* button_Achievement = nullptr;
    bool show_Active = true;
    bool show_Available = false;
    bool show_Done = false;
    bool show_Achievement = false;
    TGUIeWindow* messageWindowForContracts = nullptr;
    TGUIeScrollBar* ScrollBarContracts = nullptr;
    bool doGUIRefresh = false;
    TGUIeButton* closeButton = nullptr;

private:
    void ShowTab(bool active, bool available, bool done, bool achievement);
    void AchievementRow(const TContract& achievement, std::int32_t index, float y0, float e);
    void ContractRow(TContract& contract, std::int32_t index, float y0, float e);
    void ContractDescription(const tContractProperties& p, float y0);
    void ContractGoods(const tContractProperties& p, float y0);
    void ContractDates(const tContractProperties& p, std::int32_t index, float y0, float e, std::int32_t rewardPattern);
};

// The open contracts window; nil when closed.
TGUIpContracts* OpenContracts();

} // namespace quorvane

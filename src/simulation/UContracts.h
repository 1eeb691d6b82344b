#pragma once

// The delivery contracts and the achievements, kept in one kind of record and one list.
//
// The saved contracts (section 14), little-endian: Int32 n; n records of 583 bytes
// (tContractProperties, offsets below); Int32 ID, the id the next contract takes.
//
// tContractProperties: 0 ID Int32, 4 description (length byte + 255), 260 contractWillExpire,
// 268 contractShouldFinish (Double), 276 status, 277 isCanFinish, 278 contractAccepted (Double),
// 286 contractedType (length byte + 255), 542 contractedQuantity Single, 546 contractedQuality,
// 547 isContractedOrganic, 548 rewardType, 549 rewardOriginal Int32, 553 contractFinished
// (Double), 561 rewardStar Int32, 565 rewardData (10-byte real), 575 achievementIndex,
// 579 rewardGot (Int32).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"
#include "simulation/GameWorld.h"

namespace quorvane {

class TStorageItem;

enum tContractStatus : std::uint8_t {
    csNone,
    csAvailable,
    csActive,
    csFailed,
    csSuccess,
    csAchievement,
    csAchievementSuccess,
    csAchievementClosed
};
enum tRewardType : std::uint8_t { rtMoney, rtStar };

// Bit n stands for status n.
using tSetOfContractStatus = std::uint8_t;
constexpr tSetOfContractStatus StatusSet(std::initializer_list<tContractStatus> statuses)
{
    tSetOfContractStatus set = 0;
    for (const tContractStatus s : statuses)
        set = static_cast<tSetOfContractStatus>(set | (1u << s));
    return set;
}
inline constexpr tSetOfContractStatus kAchievementStatuses =
    StatusSet({csAchievement, csAchievementSuccess, csAchievementClosed});

// The date fields' value for "no date": 1 January of the year 100.
inline constexpr TDate kNoContractDate = -657434.0;

// A contract or an achievement as it is saved (583 bytes).
struct tContractProperties {
    std::int32_t ID = 0;
    FixedString description;                      // translated text
    TDate contractWillExpire = kNoContractDate;   // last day on which an offer can be accepted
    TDate contractShouldFinish = kNoContractDate; // last day for delivering
    tContractStatus status = csNone;
    bool isCanFinish = false;
    TDate contractAccepted = 0; // the whole day
    FixedString contractedType; // product name key
    float contractedQuantity = 0;
    tQuality contractedQuality = qFirstClass;
    bool isContractedOrganic = false;
    tRewardType rewardType = rtMoney;
    std::int32_t rewardOriginal = 0; // a contract's reward; an achievement's money
    TDateTime contractFinished = 0;
    std::int32_t rewardStar = 0;
    long double rewardData = 0; // an achievement's progress
    std::int32_t achievementIndex = 0;
    std::int32_t rewardGot = 0; // what finishing paid
};

inline constexpr std::int64_t kContractPropertiesSize = 583;

void Transfer(TRecordIO& io, tContractProperties& p);

class TContract {
public:
    explicit TContract(std::int32_t id) { properties.ID = id; }

    void ToStream(TStream& stream) const;
    void FromStream(TStream& stream);

    tContractProperties properties;
};

// One row of the achievement tables.
struct tAchievementRow {
    tAchievementType kind;
    std::int32_t threshold;
    std::int32_t money;
    std::int32_t stars;
};
inline constexpr std::int32_t kAchievementCount = 24;
extern const std::array<tAchievementRow, kAchievementCount> AchievementTable;

// No offers are made while the list holds this many records, done ones included.
inline constexpr std::int32_t kMaxContractRecords = 44;

// A list of contracts. The owning list destroys what it drops; a view only refers to the
// contracts of another list.
class TContracts {
public:
    explicit TContracts(bool ownsContracts);
    ~TContracts();
    TContracts(const TContracts&) = delete;
    TContracts& operator=(const TContracts&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    TContract* GetItem(std::int32_t index) const { return FItems.at(static_cast<std::size_t>(index)); }
    // A new contract with the next id, not yet in any list.
    std::unique_ptr<TContract> CreateContract();
    // The owning list takes the contract; its index.
    std::int32_t Add(std::unique_ptr<TContract> contract);
    // A view refers to a contract another list owns; its index.
    std::int32_t AddReference(TContract* contract);
    void Clear();
    // Takes the contract out of the list (an owning list destroys it).
    void Remove(TContract* item);
    // The first contract with the id, or nil.
    TContract* GetContractFromID(std::int32_t contractID) const;
    // The number-th (from 0) contract whose status is in the set, with its list index; nil
    // and -1 when there is none.
    TContract* GetTypedItem(tSetOfContractStatus requiredStatus, std::int32_t number, std::int32_t& realItemPos) const;

    // destList := the achievements of srcList in list order.
    static void RefreshAchievementList(const TContracts& srcList, TContracts& destList);
    // On the achievement view: the money kind takes the value, the others add it.
    void SetRewardData(tAchievementType aType, long double plusCnt);
    // On the achievement view: every achievement past its threshold can be collected.
    void CheckAchievementStatus();
    // Daily: expired offers go, overdue contracts fail, and the storage decides which active
    // ones can be finished.
    void CheckContractStatus();
    void GenerateAchievementContracts();
    // Daily: up to three offers, one each of a crop, an animal and a processed product.
    void GenerateNewContracts();
    void GenerateContractForTutorial();
    // The processed products that no plant and no animal gives.
    static void MakePostProductList(std::vector<std::string>& nameList);
    // Deletes the last entry equal to the text, if any.
    static void RemoveStrFromList(const std::string& srcText, std::vector<std::string>& destList);

    // The window's buttons; an index outside the list or a contract in another state changes
    // nothing and answers false.
    bool AcceptContract(std::int32_t index);
    // The reward of a money contract from today's price of the goods in storage, plus 15..30 %.
    void SetContractReward(TContract& contract) const;
    // Takes the goods from the first lot whose deliverable quantity covers them and pays the
    // reward. Without such a lot the contract stays active and cannot be finished until the next
    // check.
    bool FinishContract(std::int32_t index);
    bool CollectAchievement(std::int32_t index);

    void ToStream(TStream& stream) const;
    // Replaces the list by the stream's, then rebuilds AchievementList. A count the bytes left
    // cannot hold, a value out of range or achievements that are not the 24 rows in order
    // throw EStreamError and leave the list empty.
    void FromStream(TStream& stream);

    std::int32_t ID = 1; // the id the next new contract takes

private:
    void AddOffer(const std::string& contractedType, float quantity, std::int32_t fallbackReward);
    // The lot an active contract can be finished from, or nil.
    static TStorageItem* LotCovering(const tContractProperties& p);

    bool FOwnsContracts;
    std::vector<std::unique_ptr<TContract>> FOwned; // the owning list's contracts, in list order
    std::vector<TContract*> FItems;                 // every contract of the list, in list order
};

// Contracts and AchievementList: owned by the world (simulation/GameWorld.h).

// A new game: no contracts, the 24 achievements.
void ResetContractsForNewGame();
// Progress of the kind: plusCnt more (the money kind: the money).
void AddAchievementProgress(tAchievementType aType, long double plusCnt);

} // namespace quorvane

#pragma once

// The monthly figures of income, expenses and the player's stars, newest month first.
//
// The saved statistics (section 15), little-endian: Int32 8 (the size of what follows),
// LastTime (Double), then the income, expense and other lists, each Int32 n and n month
// entries of 518 bytes: Date (Double) and 51 values (10-byte reals). The three counts must
// be equal.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/rtl/DateUtils.h"
#include "core/rtl/Streams.h"
#include "simulation/GameWorld.h"

namespace quorvane {

// One month of figures, by statistics type index; index 0 holds the totals.
class TStatData {
public:
    static constexpr std::int32_t kMaxIndex = 50;
    static constexpr std::int64_t kByteSize = 8 + (kMaxIndex + 1) * 10;

    TDateTime Date = 0; // the day its month entry was opened
    std::array<long double, kMaxIndex + 1> Data{};

    // 0 for an index outside 0..50.
    long double GetData(std::int32_t index) const;
    void ToStream(TStream& stream) const;
    // Throws EStreamError on a short stream or a value that is not a finite number.
    void FromStream(TStream& stream);
};

// Month entries, newest first.
class TStatisticsList {
public:
    void Clear() { FItems.clear(); }
    // Inserts an entry dated newDate at the front; its index, 0.
    std::int32_t Put(TDateTime newDate);
    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    TStatData* GetItem(std::int32_t index) const { return FItems.at(static_cast<std::size_t>(index)).get(); }
    void SetItem(std::int32_t index, std::unique_ptr<TStatData> item);
    // The first entry of the same year and month; 0 when there is none.
    std::int32_t GetIndexByDate(TDateTime srcDate) const;
    void ToStream(TStream& stream) const;
    // Replaces the entries by those of the stream, in stored order. A count that the bytes
    // left cannot hold, a short stream or a bad value throws EStreamError and leaves it empty.
    void FromStream(TStream& stream);

private:
    std::vector<std::unique_ptr<TStatData>> FItems;
};

struct TStatisticsProperties {
    TDateTime LastTime = 0; // the game date when the newest month entries were opened
};

// The monthly income, expense and other figures. The three lists always have equal length;
// the other list keeps only the player's stars (index 0).
class TStatistics {
public:
    // LastTime the first day of year 100, then the first month entries, dated with the game date.
    TStatistics();

    // Empties the three lists; LastTime stays.
    void Clear();
    void AddToIncomeList(std::int32_t typeIndex, long double newData);
    void AddToExpenseList(std::int32_t typeIndex, long double newData);
    void AddToOtherList(std::int32_t typeIndex, long double newData);
    void SetToOtherList(std::int32_t typeIndex, long double newData);
    // Entry listIndex (0 the current month) at typeIndex; 0 past the last entry.
    long double GetFromIncomeList(std::int32_t typeIndex, std::int32_t listIndex) const;
    long double GetFromExpenseList(std::int32_t typeIndex, std::int32_t listIndex) const;
    long double GetFromOtherList(std::int32_t typeIndex, std::int32_t listIndex) const;
    std::int32_t GetListCnt() const { return FStatListIncome.Count(); }
    // Daily: the player's stars into the current month.
    void UpdateOtherStatisticData();

    const TStatisticsList& StatListIncome() const { return FStatListIncome; }
    const TStatisticsList& StatListExpense() const { return FStatListExpense; }
    const TStatisticsList& StatListOther() const { return FStatListOther; }

    void ToStream(TStream& stream) const;
    // Throws EStreamError on a size prefix other than 8, a short or corrupt list, or lists of
    // unequal length; the three lists are then empty.
    void FromStream(TStream& stream);

    TStatisticsProperties Properties;

private:
    // Opens the current month's entries when the month number differs from LastTime's or
    // nothing is open yet. Only the month is compared, as the statistics window expects.
    void CheckMonth();
    static void AddTo(TStatisticsList& list, std::int32_t typeIndex, long double newData);

    TStatisticsList FStatListIncome;
    TStatisticsList FStatListExpense;
    TStatisticsList FStatListOther;
};

// Statistics: owned by the world (simulation/GameWorld.h).

} // namespace quorvane

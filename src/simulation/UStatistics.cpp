/*
 * Collects monthly figures in three parallel lists and saves and restores them. Each Add or Set
 * call first runs CheckMonth, which opens a new entry at the front of all three lists when the
 * month has changed, and then writes to entry 0. The getters only read and open nothing. Loading
 * checks the values and the equal length of the lists, because CheckMonth looks at the income list
 * alone to tell whether entries exist.
 */
#include "simulation/UStatistics.h"

#include "core/UGameVariables.h"
#include "core/rtl/RecordIO.h"
#include "simulation/RecordChecks.h"

namespace quorvane {

namespace {

// The size of LastTime as a Double. It is written ahead of the properties, and FromStream refuses
// another value.
constexpr std::int32_t kPropertiesSize = 8;

} // namespace

void Transfer(TRecordIO& io, TStatData& d)
{
    io.At(0);
    Transfer(io, d.Date);
    io.At(8);
    Transfer(io, d.Data);
    io.At(TStatData::kByteSize);
}

long double TStatData::GetData(std::int32_t index) const
{
    if (index < 0 || index > kMaxIndex) {
        return 0;
    }
    return Data[static_cast<std::size_t>(index)];
}

void TStatData::ToStream(TStream& stream) const
{
    WriteRecord(stream, *this);
}

void TStatData::FromStream(TStream& stream)
{
    // Reading into a local record leaves this entry unchanged when a check throws.
    TStatData read = ReadRecord<TStatData>(stream);
    RequireFinite(read.Date, "statistics date");
    for (long double v : read.Data) {
        RequireFinite(v, "statistics value");
    }
    *this = read;
}

std::int32_t TStatisticsList::Put(TDateTime newDate)
{
    auto item = std::make_unique<TStatData>();
    item->Date = newDate;
    // Older entries move back by one, so last month goes from index 0 to 1. The list holds
    // pointers, so the records themselves stay where they are.
    FItems.insert(FItems.begin(), std::move(item));
    return 0;
}

void TStatisticsList::SetItem(std::int32_t index, std::unique_ptr<TStatData> item)
{
    FItems.at(static_cast<std::size_t>(index)) = std::move(item);
}

std::int32_t TStatisticsList::GetIndexByDate(TDateTime srcDate) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (YearOf(FItems[i]->Date) == YearOf(srcDate) && MonthOf(FItems[i]->Date) == MonthOf(srcDate)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

void TStatisticsList::ToStream(TStream& stream) const
{
    stream.WriteInt32(Count());
    for (const auto& item : FItems) {
        item->ToStream(stream);
    }
}

void TStatisticsList::FromStream(TStream& stream)
{
    // The old entries go first and the new ones are gathered in a local vector, so a throw on the
    // way leaves the list empty, not half filled.
    FItems.clear();
    const std::int32_t n = ReadRecordCount(stream, TStatData::kByteSize, "statistics list");
    std::vector<std::unique_ptr<TStatData>> read;
    read.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto item = std::make_unique<TStatData>();
        item->FromStream(stream);
        read.push_back(std::move(item));
    }
    FItems = std::move(read);
}

TStatistics::TStatistics()
{
    Properties.LastTime = EncodeDate(100, 1, 1);
    CheckMonth();
}

void TStatistics::Clear()
{
    FStatListIncome.Clear();
    FStatListExpense.Clear();
    FStatListOther.Clear();
}

void TStatistics::CheckMonth()
{
    const TDateTime today = GameState.gameDate;
    // The empty test opens entries after construction or Clear even if the month matches LastTime.
    // Going from 31 March to 1 April adds one entry to each list.
    if (MonthOf(today) != MonthOf(Properties.LastTime) || FStatListIncome.Count() == 0) {
        Properties.LastTime = today;
        FStatListIncome.Put(today);
        FStatListExpense.Put(today);
        FStatListOther.Put(today);
    }
}

void TStatistics::AddTo(TStatisticsList& list, std::int32_t typeIndex, long double newData)
{
    if (typeIndex >= 0 && typeIndex <= TStatData::kMaxIndex) {
        // Entry 0 must exist, which the callers ensure through CheckMonth. A type index outside
        // 0..50 is ignored.
        list.GetItem(0)->Data[static_cast<std::size_t>(typeIndex)] += newData;
    }
}

void TStatistics::AddToIncomeList(std::int32_t typeIndex, long double newData)
{
    CheckMonth();
    AddTo(FStatListIncome, typeIndex, newData);
}

void TStatistics::AddToExpenseList(std::int32_t typeIndex, long double newData)
{
    CheckMonth();
    AddTo(FStatListExpense, typeIndex, newData);
}

void TStatistics::AddToOtherList(std::int32_t typeIndex, long double newData)
{
    CheckMonth();
    AddTo(FStatListOther, typeIndex, newData);
}

void TStatistics::SetToOtherList(std::int32_t typeIndex, long double newData)
{
    CheckMonth();
    if (typeIndex >= 0 && typeIndex <= TStatData::kMaxIndex) {
        // Replaces the value where AddToOtherList adds to it, so the daily stars update does not
        // pile up.
        FStatListOther.GetItem(0)->Data[static_cast<std::size_t>(typeIndex)] = newData;
    }
}

namespace {

long double GetFrom(const TStatisticsList& list, std::int32_t typeIndex, std::int32_t listIndex)
{
    // Index 0 is the newest entry opened, which remains last month's until an Add or Set call runs
    // in the new month. The type index is checked separately by GetData.
    if (listIndex < 0 || listIndex >= list.Count()) {
        return 0;
    }
    return list.GetItem(listIndex)->GetData(typeIndex);
}

} // namespace

long double TStatistics::GetFromIncomeList(std::int32_t typeIndex, std::int32_t listIndex) const
{
    return GetFrom(FStatListIncome, typeIndex, listIndex);
}

long double TStatistics::GetFromExpenseList(std::int32_t typeIndex, std::int32_t listIndex) const
{
    return GetFrom(FStatListExpense, typeIndex, listIndex);
}

long double TStatistics::GetFromOtherList(std::int32_t typeIndex, std::int32_t listIndex) const
{
    return GetFrom(FStatListOther, typeIndex, listIndex);
}

void TStatistics::UpdateOtherStatisticData()
{
    SetToOtherList(0, GameState.stars);
}

void TStatistics::ToStream(TStream& stream) const
{
    stream.WriteInt32(kPropertiesSize);
    stream.WriteDouble(Properties.LastTime);
    FStatListIncome.ToStream(stream);
    FStatListExpense.ToStream(stream);
    FStatListOther.ToStream(stream);
}

void TStatistics::FromStream(TStream& stream)
{
    Clear();
    const std::int32_t size = stream.ReadInt32();
    if (size != kPropertiesSize) {
        throw EStreamError("saved statistics: properties of " + std::to_string(size) + " bytes, expected 8");
    }
    const double lastTime = stream.ReadDouble();
    RequireFinite(lastTime, "statistics date");
    try {
        FStatListIncome.FromStream(stream);
        FStatListExpense.FromStream(stream);
        FStatListOther.FromStream(stream);
        if (FStatListExpense.Count() != FStatListIncome.Count() || FStatListOther.Count() != FStatListIncome.Count()) {
            throw EStreamError("saved statistics: the income, expense and other lists differ in length");
        }
    } catch (...) {
        // The income list may already be filled when a later one fails, so all three are emptied
        // together to keep their lengths equal.
        Clear();
        throw;
    }
    // Set only once everything has been read, so a failed load keeps the former LastTime.
    Properties.LastTime = lastTime;
}

} // namespace quorvane

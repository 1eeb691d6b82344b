#include "simulation/UGroundCellReader.h"

#include <algorithm>
#include <system_error>

namespace quorvane {

namespace {

constexpr auto kCellBytes = static_cast<std::size_t>(kGroundCellSize);
// The records read ahead at the most, and how many cells go between two words of either side.
constexpr std::size_t kRooms = 2048;
constexpr std::size_t kStep = 128;

} // namespace

TGroundCellReader::TGroundCellReader(TMemoryStream& stream, std::span<const std::uint8_t> cells)
    : stream_(stream), cells_(cells), count_(cells.size() / kCellBytes),
      rooms_(std::clamp<std::size_t>(count_, 1, kRooms))
{
    if (count_ == 0)
        return;
    try {
        worker_ = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
        // No thread to be had: each cell is read as it is taken.
    }
}

TGroundCellReader::~TGroundCellReader()
{
    if (!worker_.joinable())
        return;
    stop_.store(true, std::memory_order_relaxed);
    done_.store(count_, std::memory_order_release);
    done_.notify_one();
    worker_.join();
}

const tGroundCellRecords& TGroundCellReader::Take(std::size_t index)
{
    if (!worker_.joinable()) {
        if (!Read(index))
            std::rethrow_exception(failure_);
        return Room(index);
    }
    if (index % kStep == 0) {
        done_.store(index, std::memory_order_release);
        done_.notify_one();
    }
    while (readSeen_ <= index) {
        read_.wait(readSeen_, std::memory_order_acquire);
        readSeen_ = read_.load(std::memory_order_acquire);
    }
    // Only the count that takes in a failed cell is given out after it, so its failure is there.
    if (failedAt_.load(std::memory_order_relaxed) == index)
        std::rethrow_exception(failure_);
    return Room(index);
}

void TGroundCellReader::Work()
{
    std::size_t doneSeen = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        while (i >= doneSeen + rooms_.size()) {
            read_.store(i, std::memory_order_release);
            read_.notify_one();
            done_.wait(doneSeen, std::memory_order_acquire);
            doneSeen = done_.load(std::memory_order_acquire);
        }
        if (stop_.load(std::memory_order_relaxed))
            return;
        if (!Read(i)) {
            read_.store(i + 1, std::memory_order_release);
            read_.notify_one();
            return;
        }
        if ((i + 1) % kStep == 0) {
            read_.store(i + 1, std::memory_order_release);
            read_.notify_one();
        }
    }
    read_.store(count_, std::memory_order_release);
    read_.notify_one();
}

bool TGroundCellReader::Read(std::size_t index)
{
    try {
        ReadGroundCellRecords(stream_, cells_.subspan(index * kCellBytes, kCellBytes), Room(index));
        return true;
    } catch (...) {
        failure_ = std::current_exception();
        failedAt_.store(index, std::memory_order_relaxed);
        return false;
    }
}

} // namespace quorvane

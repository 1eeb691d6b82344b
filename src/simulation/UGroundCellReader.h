#pragma once

#include "simulation/UGround.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <thread>
#include <vector>

namespace quorvane {

// Reads and checks a ground section's saved cells on a worker, a little ahead of the game
// thread, which makes each cell from its records as they come: reading the records then costs
// the load no time of its own beside making the cells. The cells are taken in their order, and
// a cell's fault comes out where reading that cell alone would have thrown it.
class TGroundCellReader {
public:
    // cells: the section's records, kGroundCellSize bytes a cell, one after another; they and
    // the stream stay while the reader lives.
    TGroundCellReader(TMemoryStream& stream, std::span<const std::uint8_t> cells);
    ~TGroundCellReader();
    TGroundCellReader(const TGroundCellReader&) = delete;
    TGroundCellReader& operator=(const TGroundCellReader&) = delete;

    // The records of cell index, the one after the last taken; throws what reading it threw.
    // They stay until the next cell is taken.
    const tGroundCellRecords& Take(std::size_t index);

private:
    void Work();
    // Reads cell index into its room; false when it threw, the failure kept.
    bool Read(std::size_t index);
    tGroundCellRecords& Room(std::size_t index) { return rooms_[index % rooms_.size()]; }

    TMemoryStream& stream_;
    std::span<const std::uint8_t> cells_;
    std::size_t count_;
    std::vector<tGroundCellRecords> rooms_;
    // Set by the worker before it gives out the count that takes in the failed cell.
    std::exception_ptr failure_;
    std::atomic<std::size_t> failedAt_{static_cast<std::size_t>(-1)};
    // Cells read, and cells the game thread is done with, each given out a step at a time.
    std::atomic<std::size_t> read_{0};
    std::atomic<std::size_t> done_{0};
    std::size_t readSeen_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

} // namespace quorvane

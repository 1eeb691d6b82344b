#pragma once

#include "core/rtl/UsableCpus.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace quorvane {

// Runs work(first, last) over the items [0, count) cut into one slice a thread, on as many
// threads as the process may use (the caller's own among them), no slice smaller than
// minSlice. Each item is in exactly one slice; the slices may run at once, so the work must
// only read what they share. Returns when every slice is done; the first failure is thrown
// again then.
template <typename Work>
void ParallelSlices(std::size_t count, std::size_t minSlice, const Work& work)
{
    const std::size_t most = std::max<std::size_t>(1, count / std::max<std::size_t>(minSlice, 1));
    const std::size_t slices = std::clamp<std::size_t>(UsableCpuCount(), 1, most);
    std::vector<std::exception_ptr> errors(slices);
    const auto run = [&](std::size_t slice) {
        try {
            work(count * slice / slices, count * (slice + 1) / slices);
        } catch (...) {
            errors[slice] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(slices - 1);
    try {
        for (std::size_t slice = 1; slice < slices; ++slice)
            workers.emplace_back(run, slice);
    } catch (const std::system_error&) {
        // No thread to be had: the slices left run here.
        for (std::size_t slice = workers.size() + 1; slice < slices; ++slice)
            run(slice);
    }
    run(0);
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace quorvane

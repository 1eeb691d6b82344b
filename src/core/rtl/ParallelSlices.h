#pragma once

#include <cstddef>
#include <functional>

namespace quorvane {

// Runs work(first, last) over the items [0, count) cut into one slice a thread, on as many
// threads as the process may use (the caller's own among them), no slice smaller than
// minSlice. Each item is in exactly one slice; the slices may run at once, so the work must
// only read what they share. Returns when every slice is done; the first failure is thrown
// again then.
void ParallelSlices(std::size_t count, std::size_t minSlice,
                    const std::function<void(std::size_t first, std::size_t last)>& work);

} // namespace quorvane

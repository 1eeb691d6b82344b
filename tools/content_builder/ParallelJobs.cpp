/*
 * The calling thread and its helpers draw indices from one atomic counter, and failures wait in
 * per-index slots until the helpers have joined.
 */
#include "ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace quorvane::content {

void RunInParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& job)
{
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (...) {
                // Each index is claimed once, so threads write separate slots without a lock.
                errors[i] = std::current_exception();
            }
        }
    };
    // The caller works too: 8 jobs on 4 threads start 3 helpers, and zero jobs start none.
    const std::size_t helpers = std::min(count, std::size_t(std::max(threads, 1))) - (count > 0 ? 1 : 0);
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < helpers; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

} // namespace quorvane::content

#pragma once

#include <cstddef>
#include <functional>

namespace quorvane::content {

// Runs job(0) .. job(count - 1) on up to `threads` threads, taking the indices in order. Every
// job runs even when another fails; afterwards the exception of the lowest failed index is
// rethrown, so a broken pack reports the same error however the jobs were scheduled.
void RunInParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& job);

} // namespace quorvane::content

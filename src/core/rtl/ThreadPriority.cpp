#include "core/rtl/ThreadPriority.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace quorvane {

void RunThisThreadBelowTheGame()
{
    // On Linux a nice value belongs to the thread: the game's own threads keep theirs.
    const auto thread = static_cast<id_t>(gettid());
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, thread);
    if (errno != 0)
        return;
    setpriority(PRIO_PROCESS, thread, std::min(19, now + 10));
}

} // namespace quorvane

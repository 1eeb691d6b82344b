/*
 * Gives the two log calls empty bodies, so callers link unchanged.
 */
#include "core/ULog.h"

namespace quorvane {

void LogStart(std::string_view) {}

void LogEnd() {}

} // namespace quorvane

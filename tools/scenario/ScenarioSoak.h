#pragma once

// The scenario tool's soak: the games of the soak played for the years asked for, a line per
// game year and the summary, judged by what must hold of a long run.

#include "ScenarioOptions.h"

namespace quorvane::scenario {

// The soak's lines, then "soak years=… games=… peak_first_kb=… peak_max_kb=… growth_pct=…" and
// the wall time. Status 1 when a game does not start or what must hold does not: a later game's
// peak within 5 % of the first's, and within a game the memory at its 40th year within 10 % of
// that at its 10th.
int RunSoak(const tOptions& options);

} // namespace quorvane::scenario

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::content {

struct PendingArchives;

struct BuildContext {
    std::filesystem::path contentDir; // content/ of the source tree
    std::filesystem::path dataDir;    // DATA/ being written
    PendingArchives* archives;        // where the step's archive records wait to be written
};

using BuildStepFn = std::function<void(const BuildContext&)>;

// Each recipe file registers its steps with a static StepRegistrar, so recipes never need a
// central list. The steps run side by side; their archive records are written afterwards by
// order, then by name. A step writes only files of its own besides its archive records.
struct StepRegistrar {
    StepRegistrar(std::string name, int order, BuildStepFn fn);
};

struct RegisteredStep {
    std::string name;
    int order;
    BuildStepFn fn;
};

std::vector<RegisteredStep>& RegisteredSteps();

} // namespace quorvane::content

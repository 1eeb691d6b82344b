#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::content {

struct BuildContext {
    std::filesystem::path contentDir; // content/ of the source tree
    std::filesystem::path dataDir;    // DATA/ being written
};

using BuildStepFn = std::function<void(const BuildContext&)>;

// Each recipe file registers its steps with a static StepRegistrar; the builder runs them
// by order, then by name, so recipes never need a central list.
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

#include "BuildStep.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace quorvane::content {

std::vector<RegisteredStep>& RegisteredSteps()
{
    static std::vector<RegisteredStep> steps;
    return steps;
}

StepRegistrar::StepRegistrar(std::string name, int order, BuildStepFn fn)
{
    RegisteredSteps().push_back({std::move(name), order, std::move(fn)});
}

} // namespace quorvane::content

// Writes the whole DATA/ folder from the sources in content/.
int main(int argc, char** argv)
{
    using namespace quorvane::content;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR DATA_DIR\n", argv[0]);
        return 2;
    }
    const BuildContext ctx{argv[1], argv[2]};
    auto steps = RegisteredSteps();
    std::sort(steps.begin(), steps.end(), [](const RegisteredStep& a, const RegisteredStep& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    try {
        std::filesystem::create_directories(ctx.dataDir);
        for (const auto& step : steps)
            step.fn(ctx);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content builder: %s\n", e.what());
        return 1;
    }
    return 0;
}

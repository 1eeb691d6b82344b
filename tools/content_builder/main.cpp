#include "BuildStep.h"
#include "ContentPack.h"
#include "ParallelJobs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <thread>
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

namespace {

// Runs every step side by side, then writes their archive records in the steps' order.
void BuildPack(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir)
{
    auto steps = RegisteredSteps();
    std::sort(steps.begin(), steps.end(), [](const RegisteredStep& a, const RegisteredStep& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<PendingArchives> pending(steps.size());
    std::filesystem::create_directories(dataDir);
    RunInParallel(steps.size(), threads, [&](size_t i) {
        steps[i].fn(BuildContext{contentDir, dataDir, &pending[i]});
    });
    std::vector<const PendingArchives*> inOrder;
    for (const PendingArchives& p : pending)
        inOrder.push_back(&p);
    WritePendingArchives(inOrder, threads);
}

} // namespace

} // namespace quorvane::content

// Writes the whole DATA/ folder from the sources in content/, or with --contact-sheets the
// contact sheets of a DATA/ folder already written.
int main(int argc, char** argv)
{
    using namespace quorvane::content;
    const bool contactSheets = argc == 3 && std::strcmp(argv[1], "--contact-sheets") == 0;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR DATA_DIR\n       %s --contact-sheets DATA_DIR\n", argv[0], argv[0]);
        return 2;
    }
    try {
        if (contactSheets)
            WriteContactSheets(argv[2]);
        else
            BuildPack(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content builder: %s\n", e.what());
        return 1;
    }
    return 0;
}

/*
 * Sets the software rasterizer's thread count through the environment, unless LP_NUM_THREADS
 * exists already, even empty, or a GPU render node is present and software was not asked for.
 */
#include "platform/gfx/SoftwareRasterizer.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace quorvane::platform {

namespace {

bool HasGpuRenderNode()
{
    std::error_code error;
    // With the error code, a missing directory yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
}

bool SoftwareAsked()
{
    const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // The comparison is case-sensitive, so "False" counts as asking.
    return value && *value && std::string(value) != "0" && std::string(value) != "false";
}

} // namespace

void ChooseSoftwareRasterizerThreads()
{
    if (std::getenv("LP_NUM_THREADS"))
        return;
    if (HasGpuRenderNode() && !SoftwareAsked())
        return;
    ::setenv("LP_NUM_THREADS", std::to_string(kSoftwareRasterizerThreads).c_str(), 0);
}

} // namespace quorvane::platform

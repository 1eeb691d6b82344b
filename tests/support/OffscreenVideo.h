#pragma once

// Tests of the real SDL host on SDL's offscreen video driver, which needs no display server.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvane::fixtures {

struct OffscreenVideoTest : ::testing::Test {
    // Mesa loses a few bytes each time the GL library is unloaded, which SDL does when its last
    // GL window goes. Holding one extra load for the whole program keeps the leak checker quiet
    // without changing what the hosts do.
    static void SetUpTestSuite()
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        static const bool loaded = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        ASSERT_TRUE(loaded) << SDL_GetError();
    }
    static void TearDownTestSuite() { ::unsetenv("SDL_VIDEODRIVER"); }
};

} // namespace quorvane::fixtures

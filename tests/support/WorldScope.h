#pragma once

// A fresh world for one test: the program's lists are put aside while it lives, the test gets
// every list made anew and empty (the map part is its own to make), and at its end the test's
// lists are freed before the program's come back untouched.

#include "simulation/GameWorld.h"

namespace quorvane::fixtures {

class TWorldScope {
public:
    TWorldScope()
    {
        GameWorld.Swap(saved_);
        GameWorld.Create();
    }
    ~TWorldScope()
    {
        GameWorld.Release();
        GameWorld.Swap(saved_);
    }
    TWorldScope(const TWorldScope&) = delete;
    TWorldScope& operator=(const TWorldScope&) = delete;

private:
    TGameWorld saved_;
};

} // namespace quorvane::fixtures

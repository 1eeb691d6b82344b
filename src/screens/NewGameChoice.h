#pragma once

#include <cstdint>
#include <string>

namespace quorvane {

// What the new-game pages choose.
struct tNewGameChoice {
    std::string country = "AUSTRALIA";
    std::uint8_t difficulty = 1;
    std::uint8_t colour = 0;
    bool freePlay = false;
    bool tutorial = false;
};

} // namespace quorvane

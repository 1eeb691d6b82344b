#include "core/UGameProcedures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"

namespace quorvane {

void GetColourLetter(bool playerSide, std::string& letter)
{
    static constexpr const char* kLetters[4] = {"g", "r", "b", "y"};
    const std::uint8_t colour = playerSide ? GameState.playerColour : GameState.aiColour;
    if (colour < 4) {
        letter = kLetters[colour];
    }
}

float PointDistance(float x1, float y1, float x2, float y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}

std::int32_t CellDistance(const tMapCoordinate& a, const tMapCoordinate& b)
{
    const double dx = static_cast<double>(a.X) - b.X;
    const double dy = static_cast<double>(a.Y) - b.Y;
    // Cells far apart (only from corrupt data) give the largest distance rather than a wrapped one.
    return static_cast<std::int32_t>(std::min<std::int64_t>(Round(std::sqrt(dx * dx + dy * dy)), INT32_MAX));
}

bool HasEnoughMoney(std::int32_t amount) { return GameState.money >= amount; }
bool AIHasEnoughMoney(std::int32_t amount) { return GameState.aiMoney >= amount; }
bool HasEnoughStars(std::int32_t amount) { return GameState.stars >= amount; }

long double GetDifficultyFactor()
{
    switch (GameState.difficulty) {
        case 0: return 0.8f;
        case 2: return 1.2f;
        default: return 1.0L;
    }
}

std::uint8_t PickOtherColour(std::uint8_t colour)
{
    std::uint8_t others[4];
    int count = 0;
    for (std::uint8_t c = 0; c < 4; ++c) {
        if (c != colour) {
            others[count++] = c;
        }
    }
    return others[Random(3)];
}

std::int32_t ParseSizeType(std::string_view text)
{
    if (text == "SMALL") {
        return 0;
    }
    if (text == "MEDIUM") {
        return 1;
    }
    if (text == "LARGE") {
        return 2;
    }
    return -1;
}

}  // namespace quorvane

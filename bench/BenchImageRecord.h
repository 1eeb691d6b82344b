#pragma once

// A content image record for benchmarks that need real textures without the content pack: one
// A8R8G8B8 texture of white pixels cut into patterns of one size.

#include "platform/gfx/GfxPixelFormats.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane::bench {

inline std::vector<uint8_t> WhiteImageRecord(int PatternWidth, int PatternHeight, int Patterns, int TextureWidth,
                                             int TextureHeight)
{
    std::vector<uint8_t> out;
    const auto put = [&out](uint32_t Value, int Bytes) {
        for (int i = 0; i < Bytes; ++i)
            out.push_back(static_cast<uint8_t>(Value >> (8 * i)));
    };
    put(platform::apf_A8R8G8B8, 1);
    put(PatternWidth, 2), put(PatternHeight, 2), put(Patterns, 4);
    put(PatternWidth, 2), put(PatternHeight, 2);
    put(TextureWidth, 2), put(TextureHeight, 2), put(1, 2);
    out.resize(out.size() + static_cast<std::size_t>(TextureWidth) * TextureHeight * 4, 0xFF);
    return out;
}

} // namespace quorvane::bench

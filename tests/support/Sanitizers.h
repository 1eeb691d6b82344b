#pragma once

namespace quorvane::fixtures {

// Whether the build runs under the address sanitizer, whose games run some ten times slower:
// the longest games are played shorter there. GCC names it in a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

} // namespace quorvane::fixtures

#pragma once
// Whether the test programs (and the program they start) are built with the address
// sanitizer, whose instrumentation makes the code several times slower and larger.

namespace vantplex::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool KSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool KSanitizedBuild = true;
#else
inline constexpr bool KSanitizedBuild = false;
#endif
#else
inline constexpr bool KSanitizedBuild = false;
#endif

} // namespace vantplex::test

#pragma once

// Whether this build runs under AddressSanitizer or ThreadSanitizer (GCC says so by a macro of
// its own, clang through __has_feature): its code runs a few times slower, the sanitizer's
// allocator serves malloc, and it reserves terabytes of address space for itself.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PARLIVO_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PARLIVO_SANITIZED_BUILD 1
#endif
#endif
#ifndef PARLIVO_SANITIZED_BUILD
#define PARLIVO_SANITIZED_BUILD 0
#endif

namespace parlivo {

inline constexpr bool kSanitizedBuild = PARLIVO_SANITIZED_BUILD == 1;

}  // namespace parlivo

#pragma once

// LUMESCA_ADDRESS_SANITIZER is 1 in builds under AddressSanitizer: GCC says so with a macro, clang only
// through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define LUMESCA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMESCA_ADDRESS_SANITIZER 1
#endif
#endif

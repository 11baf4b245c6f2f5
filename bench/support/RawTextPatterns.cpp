/*
 * Compiles UTF-8 patterns with ICU and walks their matches one by one, so a benchmark can time the
 * library alone.
 */
#include "support/RawTextPatterns.h"

#include <benchmark/benchmark.h>

namespace lumesca::bench {

std::unique_ptr<icu::RegexPattern> compileRaw(const char* pattern, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    // The status is dropped here, so a null pointer is the caller's only sign that compiling
    // failed.
    return std::unique_ptr<icu::RegexPattern>(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), flags, where, status));
}

int countMatches(const icu::RegexPattern& pattern, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    int found = 0;
    while (matcher->find(status) && U_SUCCESS(status)) {
        // Keeps the otherwise unused start offset from being optimised away.
        benchmark::DoNotOptimize(matcher->start(status));
        ++found;
    }
    return found;
}

}  // namespace lumesca::bench

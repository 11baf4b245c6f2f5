#pragma once

#include <cstdint>
#include <memory>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace lumesca::bench {

// The regular expressions the rich-text labels find emoji codes and web addresses with, for raw baselines
// that run the same passes with ICU directly.
inline constexpr const char* kPatternEmojiCodes = R"(\(#\w*\)|\[#\w*\])";
inline constexpr const char* kPatternWebAddress =
    R"(\bhttps?://[a-zA-Z0-9\-.]+(?::(\d+))?(?:(?:/[a-zA-Z0-9\-._?,'+\&%$=~*!():@\\]*)+)?)";

std::unique_ptr<icu::RegexPattern> compileRaw(const char* pattern, uint32_t flags);
// Every match of `pattern` in `text`, each one's start read as a caller of the matches would.
int countMatches(const icu::RegexPattern& pattern, const icu::UnicodeString& text);

}  // namespace lumesca::bench

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/regex.h>

namespace lumesca {

// A compiled ICU regular expression. Compiled once and immutable, so one instance serves every thread.
// For foundation's sources only.
class IcuRegex {
  public:
    // Nothing when the pattern does not compile (the error is logged at debug level).
    static std::optional<IcuRegex> compile(std::string_view pattern, uint32_t flags = 0);

    // Whether the whole text matches, as a MATCHES predicate does.
    bool matchesWhole(std::string_view text) const;
    bool matchesWhole(const icu::UnicodeString& text) const;

    // The text without its matches.
    icu::UnicodeString removeAll(const icu::UnicodeString& text) const;

    // The matched texts, in order.
    std::vector<std::string> findAll(std::string_view text) const;

    // A matcher over `text`, which must outlive it; null when ICU cannot make one.
    std::unique_ptr<icu::RegexMatcher> matcherFor(const icu::UnicodeString& text) const;

  private:
    explicit IcuRegex(std::shared_ptr<const icu::RegexPattern> pattern) : pattern_(std::move(pattern)) {}

    std::shared_ptr<const icu::RegexPattern> pattern_;
};

}  // namespace lumesca

/*
 * Runs searches with a pattern that is compiled once and then shared. Each search gets a fresh ICU
 * matcher from matcherFor, so its changing state lives in that call and not in the pattern. ICU
 * reports errors through a status code, and a failed search ends in a plain result: false, the
 * unchanged text or the matches found up to then.
 */
#include "foundation/IcuRegex.h"

#include "foundation/IcuString.h"
#include "foundation/TextLog.h"

namespace lumesca {

std::optional<IcuRegex> IcuRegex::compile(std::string_view pattern, uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(IcuString::fromUtf8(pattern), flags, where, status));
    if (U_FAILURE(status) || !compiled) {
        LUMESCA_TEXT_LOG_DEBUG("regular expression {} does not compile at offset {}: {}", pattern,
                               where.offset, u_errorName(status));
        return std::nullopt;
    }
    return IcuRegex(std::move(compiled));
}

std::unique_ptr<icu::RegexMatcher> IcuRegex::matcherFor(const icu::UnicodeString& text) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(text, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return matcher;
}

bool IcuRegex::matchesWhole(std::string_view text) const {
    // The temporary lives until the call returns, long enough for the matcher that is made over it
    // there.
    return matchesWhole(IcuString::fromUtf8(text));
}

bool IcuRegex::matchesWhole(const icu::UnicodeString& text) const {
    const auto matcher = matcherFor(text);
    if (!matcher) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

icu::UnicodeString IcuRegex::removeAll(const icu::UnicodeString& text) const {
    const auto matcher = matcherFor(text);
    if (!matcher) {
        return text;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = matcher->replaceAll(icu::UnicodeString(), status);
    return U_SUCCESS(status) ? result : text;
}

std::vector<std::string> IcuRegex::findAll(std::string_view text) const {
    // Kept in a named variable because the matcher reads from it until the loop has ended.
    const icu::UnicodeString units = IcuString::fromUtf8(text);
    std::vector<std::string> found;
    const auto matcher = matcherFor(units);
    if (!matcher) {
        return found;
    }
    UErrorCode status = U_ZERO_ERROR;
    // A match of no characters counts as well and is added as an empty string.
    while (matcher->find(status) && U_SUCCESS(status)) {
        found.push_back(IcuString::toUtf8(matcher->group(status)));
    }
    return found;
}

}  // namespace lumesca

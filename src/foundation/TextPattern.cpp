/*
 * Wraps a compiled ICU expression and collects its matches. UTF-8 input is converted to UTF-16 and
 * passed to the other overload, so ranges count UTF-16 units for both kinds of input.
 */
#include "foundation/TextPattern.h"

#include "foundation/IcuRegex.h"
#include "foundation/IcuString.h"

namespace lumesca {

std::optional<TextPattern> TextPattern::compile(std::string_view pattern, unsigned options) {
    const uint32_t flags = (options & CaseInsensitive) != 0 ? UREGEX_CASE_INSENSITIVE : 0;
    auto regex = IcuRegex::compile(pattern, flags);
    if (!regex) {
        return std::nullopt;
    }
    return TextPattern(std::make_shared<const IcuRegex>(std::move(*regex)));
}

std::vector<TextPattern::Match> TextPattern::matches(std::string_view text) const {
    const icu::UnicodeString units = IcuString::fromUtf8(text);
    return matches(std::u16string_view(units.getBuffer(), static_cast<std::size_t>(units.length())));
}

std::vector<TextPattern::Match> TextPattern::matches(std::u16string_view units) const {
    std::vector<Match> found;
    // Read-only alias of the caller's units: nothing is copied before matching.
    static constexpr char16_t kEmpty[] = u"";
    // The false says the units need not end in a NUL. An empty view may hold a null pointer, so a
    // real empty array takes its place.
    const icu::UnicodeString text(false, units.empty() ? kEmpty : units.data(),
                                  static_cast<int32_t>(units.size()));
    const std::unique_ptr<icu::RegexMatcher> matcher = regex_->matcherFor(text);
    if (!matcher) {
        return found;
    }
    UErrorCode status = U_ZERO_ERROR;
    // An ICU error during the search ends the loop, and the matches found so far are still
    // returned.
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status)) {
            break;
        }
        // A range is a start and a length: a match from 3 to 5 is stored as 3 and 2.
        found.push_back({{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)},
                         IcuString::toUtf8(text.tempSubStringBetween(start, end))});
    }
    return found;
}

}  // namespace lumesca

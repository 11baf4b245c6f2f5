/*
 * Turns moments into text and back through ICU formatters held in a per-thread cache. Both
 * directions ask one helper for a formatter and convert between seconds on the outside and ICU's
 * milliseconds on the inside. A formatter that cannot be built ends as the empty text when
 * formatting and as nothing when parsing.
 */
#include "foundation/DateFormatting.h"

#include <memory>
#include <unordered_map>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "foundation/IcuString.h"
#include "platform/os/Device.h"

namespace lumesca::DateFormatting {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
// Patterns come from a handful of call sites; the bound only guards against a caller that makes them up.
constexpr std::size_t kMostFormattersPerThread = 64;

icu::SimpleDateFormat* threadFormatter(std::string_view pattern, std::string_view localeId) {
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formatters;

    const os::Device& device = os::Device::current();
    const std::string locale = localeId.empty() ? device.locale() : std::string(localeId);
    const std::string zone = device.timeZone();
    std::string key;
    // The separator keeps the parts apart, so pattern "a" with locale "bc" cannot share a key with
    // "ab" and "c". The zone belongs to the key so that a changed device zone gets a new
    // formatter.
    key.append(pattern).append(1, '\x1f').append(locale).append(1, '\x1f').append(zone);
    if (const auto found = formatters.find(key); found != formatters.end()) {
        return found->second.get();
    }

    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(
        IcuString::fromUtf8(pattern), icu::Locale::createCanonical(locale.c_str()), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(IcuString::fromUtf8(zone)));
    formatter->setLenient(false);
    // Clearing destroys the formatters handed out earlier on this thread, so a returned pointer
    // must be used before the next call.
    if (formatters.size() >= kMostFormattersPerThread) {
        formatters.clear();
    }
    return formatters.emplace(std::move(key), std::move(formatter)).first->second.get();
}

}  // namespace

std::string format(os::Seconds moment, std::string_view pattern, std::string_view localeId) {
    icu::SimpleDateFormat* formatter = threadFormatter(pattern, localeId);
    if (!formatter) {
        return {};
    }
    icu::UnicodeString text;
    formatter->format(moment * kMillisecondsPerSecond, text);
    return IcuString::toUtf8(text);
}

std::optional<os::Seconds> parse(std::string_view text, std::string_view pattern, std::string_view localeId) {
    icu::SimpleDateFormat* formatter = threadFormatter(pattern, localeId);
    if (!formatter || text.empty()) {
        return std::nullopt;
    }
    const icu::UnicodeString units = IcuString::fromUtf8(text);
    icu::ParsePosition position(0);
    const UDate parsed = formatter->parse(units, position);
    // Lengths are compared in UTF-16 units, as ICU counts them. With "yyyy-MM-dd", "2024-01-01x"
    // stops at 10 of 11 and gives nothing.
    if (position.getErrorIndex() >= 0 || position.getIndex() != units.length()) {
        return std::nullopt;
    }
    return parsed / kMillisecondsPerSecond;
}

}  // namespace lumesca::DateFormatting

/*
 * Gathers what an event says about the device, the application and the moment, and holds the
 * blank-text test. Each device fact is read from the platform layer at the call and turned into
 * text, with a fallback where a value may be missing. The blank test runs in steps: markup is
 * removed, the ends are trimmed, and what is left is checked for emptiness. No state is kept
 * between calls.
 */
#include "vtrexpress/VTREUtils.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/net/Reachability.h"
#include "platform/os/Bundle.h"
#include "platform/os/Clock.h"
#include "platform/os/Device.h"
#include "vtrexpress/VTREDeviceModels.h"

namespace vtre {
namespace {

// The order counts: line breaks go first, so "&nb\nsp;" closes up to "&nbsp;" and is then removed
// by the later pass.
constexpr std::array<std::string_view, 4> kRemovedMarkup{"\r", "\n", "&nbsp;", "<br />"};

// White space and line breaks as the phone's text trimming knows them: the Unicode space separators, the
// tab, and the line and paragraph breaks.
bool isSpaceOrLineBreak(UChar32 c) {
    return c == u'\t' || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029 ||
           u_charType(c) == U_SPACE_SEPARATOR;
}

// Walks inwards from both ends by whole code points, since a space such as U+3000 takes three
// bytes. Ill-formed bytes decode to a negative value and stop the walk, so they stay in the text.
// The result is a view into `text` and must not outlive it; text of nothing but spaces gives an
// empty view.
std::string_view trimmed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isSpaceOrLineBreak(c)) {
            break;
        }
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isSpaceOrLineBreak(c)) {
            break;
        }
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void removeAll(std::string& text, std::string_view fragment) {
    // The search goes on from the cut itself, not past it, so adjacent copies are all found.
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at)) {
        text.erase(at, fragment.size());
    }
}

}  // namespace

std::string VTREUtils::stringDislodgeBlack(std::string_view text) {
    std::string cleaned(text);
    for (const std::string_view markup : kRemovedMarkup) {
        removeAll(cleaned, markup);
    }
    // The view points into the local `cleaned`, so it is copied before that string goes away.
    return std::string(trimmed(cleaned));
}

bool VTREUtils::isBlankString(std::string_view text) {
    return stringDislodgeBlack(text).empty();
}

bool VTREUtils::isBlankString(const nlohmann::json* value) {
    if (value == nullptr || value->is_null()) {
        return true;
    }
    // Only a text can be blank: testing a number or a container as a text is a fault, not a blank.
    return value->is_string() && isBlankString(value->get_ref<const std::string&>());
}

std::string VTREUtils::getTimestampForSecond() {
    // The integer cast keeps decimals out of the text: 1500000000.9 becomes "1500000000", where
    // to_string of a double would add ".000000".
    return std::to_string(static_cast<long long>(std::trunc(os::now())));
}

bool VTREUtils::isConnectionAvailable() {
    return net::Reachability::shared().isReachable();
}

std::string VTREUtils::getTimeFormatter() {
    const os::Device& device = os::Device::current();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(device.locale().c_str());
    icu::SimpleDateFormat formatter(icu::UnicodeString(u"yyyy-MM-dd HH-mm-ss"), locale, status);
    if (U_FAILURE(status)) {
        return {};
    }
    // The formatter takes ownership of the new time zone, so it is not deleted here.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(device.timeZone())));
    icu::UnicodeString formatted;
    // ICU dates count milliseconds, while the clock gives seconds.
    formatter.format(static_cast<UDate>(os::now() * 1000.0), formatted);
    std::string text;
    formatted.toUTF8String(text);
    return text;
}

std::string VTREUtils::getCurrentDeviceModel() {
    const std::string machine = os::Device::current().machine();
    const auto name = deviceModelName(machine);
    return name ? std::string(*name) : machine;
}

std::string VTREUtils::getCurrentDeviceSystem() {
    return "iOS" + os::Device::current().systemVersion();
}

std::string VTREUtils::getCurrentDeviceSim() {
    const os::SimCarrier carrier = os::Device::current().carrier();
    // With all three fields missing the text is
    // "mobileCountryCode:-mobileNetworkCode:-carrierName:", so the labels stay in place.
    return "mobileCountryCode:" + carrier.mobileCountryCode.value_or("") +
           "-mobileNetworkCode:" + carrier.mobileNetworkCode.value_or("") +
           "-carrierName:" + carrier.carrierName.value_or("");
}

std::string VTREUtils::getCurrentDeviceIPAddress() {
    return os::Device::current().ipv4Address().value_or("error");
}

std::string VTREUtils::getAppVersion() {
    return os::Bundle::main().shortVersion();
}

}  // namespace vtre

#include <locale.h>
#include <ctime>

#include <array>
#include <cmath>

#include "foundation/DateExtensions.h"

namespace lumesca::DateExtensions {
namespace {

// HTTP dates are read and written in the C locale whatever the process's locale: the C library's time
// functions follow the calling thread's locale, so the thread switches to C for the call and back.
class CLocaleOnThisThread {
  public:
    CLocaleOnThisThread() : cLocale_(newlocale(LC_ALL_MASK, "C", locale_t{})) {
        if (cLocale_ != locale_t{}) {
            previous_ = uselocale(cLocale_);
        }
    }
    ~CLocaleOnThisThread() {
        if (cLocale_ != locale_t{}) {
            uselocale(previous_);
            freelocale(cLocale_);
        }
    }
    CLocaleOnThisThread(const CLocaleOnThisThread&) = delete;
    CLocaleOnThisThread& operator=(const CLocaleOnThisThread&) = delete;

  private:
    locale_t cLocale_;
    locale_t previous_ = locale_t{};
};

constexpr std::array<const char*, 3> kHttpDatePatterns = {
    "%a, %d %b %Y %H:%M:%S %Z",  // RFC 1123
    "%A, %d-%b-%y %H:%M:%S %Z",  // RFC 850
    "%a %b %e %H:%M:%S %Y",      // asctime
};

}  // namespace

std::optional<os::Seconds> dateFromRFC1123(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::string terminated(text);
    const CLocaleOnThisThread cLocale;
    for (const char* pattern : kHttpDatePatterns) {
        std::tm fields{};
        if (strptime(terminated.c_str(), pattern, &fields) != nullptr) {
            return static_cast<os::Seconds>(timegm(&fields));
        }
    }
    return std::nullopt;
}

std::optional<std::string> rfc1123String(os::Seconds date) {
    const auto seconds = static_cast<std::time_t>(std::trunc(date));
    std::tm fields{};
    if (gmtime_r(&seconds, &fields) == nullptr) {
        return std::nullopt;
    }
    const CLocaleOnThisThread cLocale;
    std::array<char, 32> buffer{};
    const std::size_t length =
        std::strftime(buffer.data(), buffer.size(), "%a, %d %b %Y %H:%M:%S GMT", &fields);
    if (length == 0) {
        return std::nullopt;
    }
    return std::string(buffer.data(), length);
}

}  // namespace lumesca::DateExtensions

/*
 * Writes and reads a URL that carries one unsigned number. The reader strips the scheme,
 * separator, host and query name in turn and gives up at the first mismatch, so a URL from
 * makeReturnURL() yields the number it was made with.
 */
#include "platform/sdk/ReturnURL.h"

#include <charconv>
#include <system_error>

#include "platform/net/HttpHeaders.h"
#include "platform/os/URLOpener.h"

namespace sdk {
namespace {
constexpr std::string_view kAnswerQuery = "?answer=";
}  // namespace

std::string makeReturnURL(std::string_view scheme, std::string_view host, std::uint64_t answer) {
    return std::string(scheme) + "://" + std::string(host) + std::string(kAnswerQuery) +
           std::to_string(answer);
}

std::optional<std::uint64_t> returnURLAnswer(std::string_view url, std::string_view scheme,
                                             std::string_view host) {
    // An empty scheme never matches, not even a URL that has none.
    if (scheme.empty() || !net::equalsIgnoringCase(os::URLOpener::schemeOf(url), scheme)) {
        return std::nullopt;
    }
    // The schemes are equal but for case, so they have the same length and the cut is within the
    // URL.
    std::string_view rest = url.substr(scheme.size());
    if (!rest.starts_with("://")) {
        return std::nullopt;
    }
    rest.remove_prefix(3);
    // The host is compared with case. A longer host that merely begins with this one passes here
    // and fails at the query.
    if (!rest.starts_with(host)) {
        return std::nullopt;
    }
    rest.remove_prefix(host.size());
    if (!rest.starts_with(kAnswerQuery)) {
        return std::nullopt;
    }
    rest.remove_prefix(kAnswerQuery.size());
    std::uint64_t answer = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), answer);
    // The number has to fill the rest of the URL: an empty rest, "12x", "-1" or a value beyond 64
    // bits gives nothing.
    if (error != std::errc() || end != rest.data() + rest.size()) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace sdk

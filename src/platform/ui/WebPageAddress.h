#pragma once

#include <string>

namespace ui {

// Where a page's addresses resolve from, and the character set its queries and forms go out in.
struct WebPageAddressing {
    std::string baseURL;
    std::string charset;
};

// `reference`, as a page writes it, resolved against the page's `baseURL` into an address the HTTP client
// accepts: percent-encoded where an address may not hold what was written, its query in the page's
// `charset` (see net::resolvedAddress). A base that is no web address ("about:blank", a file's) resolves as
// the markup engine resolves it.
std::string webPageResolvedAddress(const std::string& baseURL, const std::string& reference,
                                   const std::string& charset = {});

// Whether `address` is the page `shownURL` itself, a place within it perhaps: they differ at most in their
// fragments, and `address` names one.
bool webPageIsPlaceInPage(const std::string& address, const std::string& shownURL);

}  // namespace ui

/*
 * Resolves a page's links into addresses, falling back on litehtml's resolver when the network one
 * gives nothing, and tells a jump within the shown page from a move elsewhere.
 */
#include "platform/ui/WebPageAddress.h"

#include <litehtml/url.h>

#include "platform/net/URLResolution.h"

namespace ui {

std::string webPageResolvedAddress(const std::string& baseURL, const std::string& reference,
                                   const std::string& charset) {
    if (auto resolved = net::resolvedAddress(baseURL, reference, charset)) {
        return std::move(*resolved);
    }
    return litehtml::resolve(litehtml::url(baseURL), litehtml::url(net::percentEncodedAddress(reference, charset)))
        .string();
}

bool webPageIsPlaceInPage(const std::string& address, const std::string& shownURL) {
    const std::size_t fragment = address.find('#');
    if (fragment == std::string::npos) {
        return false;
    }
    // When `shownURL` has no '#', find gives npos and substr keeps it whole. So "/a?x=1#end"
    // matches "/a?x=1" and "/a?x=1#top", but not "/a?x=2".
    return std::string_view(address).substr(0, fragment) ==
           std::string_view(shownURL).substr(0, shownURL.find('#'));
}

}  // namespace ui

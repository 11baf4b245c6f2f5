/*
 * Derives the media type and the UTF-8 text of a reply from its Content-Type field, names error
 * kinds and builds responses for exchanges that failed.
 */
#include "platform/net/HttpResponse.h"

#include <algorithm>

#include "platform/net/TextCharset.h"

namespace net {

std::string_view toString(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::Timeout:
            return "timeout";
        case HttpErrorKind::Cancelled:
            return "cancelled";
        case HttpErrorKind::Connection:
            return "connection";
        case HttpErrorKind::Tls:
            return "TLS";
        // Leaves the switch for the shared return below, which also covers a value outside the
        // enumeration.
        case HttpErrorKind::Other:
            break;
    }
    return "other";
}

std::string HttpResponse::contentType() const {
    return headers.get("Content-Type").value_or("");
}

std::string HttpResponse::mimeType() const {
    std::string type = contentType();
    // Without a ';' find() gives npos, which min() turns into the length, so nothing is erased.
    // "Text/HTML ; charset=x" becomes "Text/HTML " here, then loses its blank and its capitals
    // below.
    type.erase(std::min(type.find(';'), type.size()));
    const auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t'; };
    while (!type.empty() && isSpace(type.back())) {
        type.pop_back();
    }
    type.erase(0, std::min(type.find_first_not_of(" \t"), type.size()));
    std::ranges::transform(type, type.begin(),
                           [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return type;
}

// Status stays 0, the value for no reply.
HttpResponse HttpResponse::failure(HttpErrorKind kind, std::string message) {
    HttpResponse response;
    response.error = HttpError{kind, std::move(message)};
    return response;
}

std::optional<std::string> HttpResponse::utf8Body() const {
    // No character set found means the body goes back unchecked; otherwise a failed conversion
    // comes back as no value.
    const auto charset = charsetOfContentType(contentType());
    if (!charset) {
        return body;
    }
    return utf8FromCharset(body, *charset);
}

}  // namespace net

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HttpHeaders.h"

namespace net {

enum class HttpErrorKind { Timeout, Cancelled, Connection, Tls, Other };

// Why an exchange did not complete. A reply with any status, 404 or 500 included, is not an error.
struct HttpError {
    HttpErrorKind kind = HttpErrorKind::Other;
    std::string message;

    bool operator==(const HttpError&) const = default;
};

std::string_view toString(HttpErrorKind kind);

struct HttpResponse {
    int status = 0;  // 0 when no reply arrived
    HttpHeaders headers;
    std::string body;  // empty for downloads: their body went to the file
    std::optional<HttpError> error;
    std::filesystem::path downloadedFile;  // the target path, once a download has been saved there
    std::string url;  // the address the reply came from: the request's, or where its redirects led

    std::optional<std::string> header(std::string_view name) const { return headers.get(name); }
    // The Content-Type field as sent, or empty.
    std::string contentType() const;
    // The media type alone, lower case, without parameters: "text/html" for "Text/HTML; charset=UTF-8".
    std::string mimeType() const;
    // The body as UTF-8 text, read in the character set the Content-Type declares. A reply that declares
    // none, or one ICU does not know, is taken as UTF-8 as it is. Nothing when the bytes are not text of the
    // declared set.
    std::optional<std::string> utf8Body() const;
    // A reply arrived with a 2xx status and nothing failed.
    bool succeeded() const { return !error && status >= 200 && status <= 299; }

    static HttpResponse failure(HttpErrorKind kind, std::string message);
};

}  // namespace net

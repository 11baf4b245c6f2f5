#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/FormEncoding.h"
#include "platform/net/HttpHeaders.h"

namespace net {

enum class HttpMethod { Get, Post };

// One part of a multipart/form-data body. A file part carries a file name and a content type, both sent
// exactly as given (an empty content type goes out as "application/octet-stream"); a text part carries
// neither.
struct MultipartPart {
    std::string name;
    std::string data;
    std::optional<std::string> fileName;
    std::string contentType;

    static MultipartPart text(std::string name, std::string value);
    static MultipartPart file(std::string name, std::string fileName, std::string contentType,
                              std::string bytes);

    bool isFile() const { return fileName.has_value(); }
    bool operator==(const MultipartPart&) const = default;
};

enum class BodyKind { None, Bytes, Multipart };

// What to send. Build one with the factories below, then add headers or change the time-out.
struct HttpRequest {
    static constexpr double kDefaultTimeoutSeconds = 60.0;

    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    BodyKind bodyKind = BodyKind::None;
    std::string body;                  // sent byte for byte when bodyKind is Bytes
    std::vector<MultipartPart> parts;  // sent in order when bodyKind is Multipart
    // The whole exchange, connecting included, must end within this many seconds of real time.
    double timeoutSeconds = kDefaultTimeoutSeconds;
    // When set, the body is streamed to a temporary file beside this path, which takes its place only when
    // the status is 2xx and nothing failed; otherwise no file is left behind.
    std::filesystem::path downloadPath;
    // When set, a reply body held in memory that grows past this many bytes stops the exchange with an error.
    std::size_t maxBodyBytes = 0;

    static HttpRequest get(std::string url);
    // A form-encoded POST (see formEncode) with "Content-Type: application/x-www-form-urlencoded;
    // charset=utf-8".
    static HttpRequest postForm(std::string url, const FormFields& fields);
    // A POST of `body` exactly as given. Without a content type the request carries no Content-Type field.
    static HttpRequest postRaw(std::string url, std::string body,
                               std::optional<std::string> contentType = std::nullopt);
    static HttpRequest postMultipart(std::string url, std::vector<MultipartPart> parts);
    static HttpRequest download(std::string url, std::filesystem::path target);

    bool isDownload() const { return !downloadPath.empty(); }
    bool operator==(const HttpRequest&) const = default;
};

}  // namespace net

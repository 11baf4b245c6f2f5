/*
 * Builds requests by filling in a default HttpRequest, which is a GET without a body, and keeping
 * bodyKind in step with the member that holds the payload.
 */
#include "platform/net/HttpRequest.h"

namespace net {

// Leaves fileName unset, which is what makes isFile() false; file() sets it even when the name is
// an empty string.
MultipartPart MultipartPart::text(std::string name, std::string value) {
    return MultipartPart{.name = std::move(name), .data = std::move(value)};
}

MultipartPart MultipartPart::file(std::string name, std::string fileName, std::string contentType,
                                  std::string bytes) {
    return MultipartPart{.name = std::move(name),
                         .data = std::move(bytes),
                         .fileName = std::move(fileName),
                         .contentType = std::move(contentType)};
}

HttpRequest HttpRequest::get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::postForm(std::string url, const FormFields& fields) {
    return postRaw(std::move(url), formEncode(fields), "application/x-www-form-urlencoded; charset=utf-8");
}

HttpRequest HttpRequest::postRaw(std::string url, std::string body, std::optional<std::string> contentType) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.bodyKind = BodyKind::Bytes;
    request.body = std::move(body);
    // No value leaves the field out, whereas an empty string still adds a Content-Type field with
    // an empty value.
    if (contentType) {
        request.headers.set("Content-Type", std::move(*contentType));
    }
    return request;
}

// Sets no Content-Type, since the boundary that field has to name is not chosen here.
HttpRequest HttpRequest::postMultipart(std::string url, std::vector<MultipartPart> parts) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.bodyKind = BodyKind::Multipart;
    request.parts = std::move(parts);
    return request;
}

// The path alone marks a download: with an empty target isDownload() is false and this is a plain
// GET.
HttpRequest HttpRequest::download(std::string url, std::filesystem::path target) {
    auto request = get(std::move(url));
    request.downloadPath = std::move(target);
    return request;
}

}  // namespace net

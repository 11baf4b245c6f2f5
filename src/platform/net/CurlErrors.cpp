/*
 * Maps a libcurl result code to an HttpErrorKind and pairs it with a readable message.
 */
#include "platform/net/CurlErrors.h"

#include <string>

namespace net {
namespace {

HttpErrorKind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpErrorKind::Timeout;
        // libcurl gives this code when a progress callback asks it to stop.
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpErrorKind::Cancelled;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_QUIC_CONNECT_ERROR:
        case CURLE_PROXY:
            return HttpErrorKind::Connection;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED:
            return HttpErrorKind::Tls;
        // Includes CURLE_WRITE_ERROR, which libcurl gives when the body callback takes less than
        // it was handed, so a consumer that stops a transfer by refusing data counts as Other, not
        // as Cancelled.
        default:
            return HttpErrorKind::Other;
    }
}

}  // namespace

// An empty `detail` falls back to libcurl's general text for the code. The text is copied, so the
// buffer behind `detail` may go away afterwards.
HttpError classifyCurlError(CURLcode code, std::string_view detail) {
    std::string message = detail.empty() ? std::string(curl_easy_strerror(code)) : std::string(detail);
    return HttpError{kindOf(code), std::move(message)};
}

}  // namespace net

#pragma once

#include <curl/curl.h>

namespace net {

// libcurl's SSL context hook: adds the certificate authorities of the PEM file that `path` (a
// std::filesystem::path) names to the trust store libcurl has already filled with the system's, so both are
// trusted. Fails the handshake when the file holds no certificate.
CURLcode trustExtraAuthorities(CURL* easy, void* sslContext, void* path);

}  // namespace net

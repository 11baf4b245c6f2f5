#pragma once

#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <string>

namespace net {

// libcurl's SSL context hook: adds the certificate authorities of the PEM file that `path` (a
// std::filesystem::path) names to the trust store libcurl has already filled with the system's, so both are
// trusted. Fails the handshake when the file holds no certificate.
CURLcode trustExtraAuthorities(CURL* easy, void* sslContext, void* path);

// The system's certificate authorities (libcurl's default file and folder) and those of an extra PEM file,
// read once: reading and decoding the system's bundle of a hundred and more certificates for every
// connection cost more than the rest of a short exchange.
class TrustedAuthorities {
  public:
    // Empty when the system's file or the extra one cannot be read, or the extra one holds no certificate.
    static std::shared_ptr<const TrustedAuthorities> read(const std::string& systemFile,
                                                          const std::string& systemFolder,
                                                          const std::filesystem::path& extraFile);
    ~TrustedAuthorities();
    TrustedAuthorities(const TrustedAuthorities&) = delete;
    TrustedAuthorities& operator=(const TrustedAuthorities&) = delete;

    // Adds every authority to the store of `sslContext` (an SSL_CTX) and looks further ones up in the
    // system's folder, as libcurl does with its default locations.
    bool addTo(void* sslContext) const;

    struct Certificates;
    // Made by read().
    TrustedAuthorities(std::unique_ptr<Certificates> certificates, std::string systemFolder);

  private:
    std::unique_ptr<Certificates> certificates_;
    std::string systemFolder_;
};

// libcurl's SSL context hook for a transfer that loads no default locations of its own: `authorities` is a
// TrustedAuthorities.
CURLcode trustAuthorities(CURL* easy, void* sslContext, void* authorities);

// The authorities of the last extra file asked for, read again when the file changes. One per transport,
// used on its worker thread only.
class TrustedAuthoritiesCache {
  public:
    std::shared_ptr<const TrustedAuthorities> authorities(const std::string& systemFile,
                                                          const std::string& systemFolder,
                                                          const std::filesystem::path& extraFile);

  private:
    std::filesystem::path file_;
    std::filesystem::file_time_type written_{};
    std::uintmax_t size_ = 0;
    std::shared_ptr<const TrustedAuthorities> authorities_;
};

}  // namespace net

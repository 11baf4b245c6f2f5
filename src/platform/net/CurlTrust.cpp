/*
 * Adds certificate authorities from PEM files to the trust store of an OpenSSL context, through
 * functions shaped as libcurl's SSL context callbacks. trustExtraAuthorities() reads its file
 * again for each context. TrustedAuthorities instead decodes the system's file and the extra one
 * once and adds the result to as many contexts as needed, while the cache keeps that set until the
 * extra file's path, write time or size changes. Both routes share the PEM reader and the store
 * helper, and both callbacks report failure as CURLE_SSL_CACERT_BADFILE.
 */
#include "platform/net/CurlTrust.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>

namespace net {
namespace {

struct BioCloser {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct CertificateInfoFreer {
    void operator()(STACK_OF(X509_INFO) * infos) const { sk_X509_INFO_pop_free(infos, X509_INFO_free); }
};

// Appends the certificates of a PEM file; false when it cannot be read or holds none.
bool readPemCertificates(const char* file, STACK_OF(X509) * into) {
    const std::unique_ptr<BIO, BioCloser> bio(BIO_new_file(file, "r"));
    if (!bio) {
        return false;
    }
    const std::unique_ptr<STACK_OF(X509_INFO), CertificateInfoFreer> infos(
        PEM_X509_INFO_read_bio(bio.get(), nullptr, nullptr, nullptr));
    if (!infos) {
        return false;
    }
    int added = 0;
    for (int index = 0; index < sk_X509_INFO_num(infos.get()); ++index) {
        X509* certificate = sk_X509_INFO_value(infos.get(), index)->x509;
        // Entries that hold only a key or a revocation list have no certificate and are passed
        // over. The extra reference is needed because the info list releases its own when this
        // function returns.
        if (certificate && X509_up_ref(certificate) == 1) {
            if (sk_X509_push(into, certificate) > 0) {
                ++added;
            } else {
                // The stack did not take the certificate, so the reference just added is given
                // back.
                X509_free(certificate);
            }
        }
    }
    // Counts this file's certificates alone: `into` may already hold those of an earlier file,
    // which must not hide that this one had none.
    return added > 0;
}

// How many of `certificates` the store took: adding a certificate it already holds succeeds as well.
int addToStore(X509_STORE* store, STACK_OF(X509) * certificates) {
    int added = 0;
    for (int index = 0; index < sk_X509_num(certificates); ++index) {
        // The store takes its own reference, so the caller's stack can be freed or reused for
        // another store afterwards.
        if (X509_STORE_add_cert(store, sk_X509_value(certificates, index)) == 1) {
            ++added;
        }
    }
    return added;
}

}  // namespace

// Its deleter is its own, not the file's anonymous one: a type with internal linkage may not be a member's
// type of a class that has external linkage.
struct TrustedAuthorities::Certificates {
    struct Freer {
        void operator()(STACK_OF(X509) * certificates) const { sk_X509_pop_free(certificates, X509_free); }
    };
    std::unique_ptr<STACK_OF(X509), Freer> all{sk_X509_new_null()};
};

CURLcode trustExtraAuthorities(CURL* /*easy*/, void* sslContext, void* path) {
    const auto& file = *static_cast<const std::filesystem::path*>(path);
    const TrustedAuthorities::Certificates certificates;
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (!certificates.all || !store || !readPemCertificates(file.c_str(), certificates.all.get())) {
        return CURLE_SSL_CACERT_BADFILE;
    }
    // One accepted certificate is enough here, whereas addTo() insists on all of them.
    return addToStore(store, certificates.all.get()) > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

TrustedAuthorities::TrustedAuthorities(std::unique_ptr<Certificates> certificates, std::string systemFolder)
    : certificates_(std::move(certificates)), systemFolder_(std::move(systemFolder)) {}

// Defined here because Certificates is a complete type only in this file.
TrustedAuthorities::~TrustedAuthorities() = default;

std::shared_ptr<const TrustedAuthorities> TrustedAuthorities::read(const std::string& systemFile,
                                                                   const std::string& systemFolder,
                                                                   const std::filesystem::path& extraFile) {
    auto certificates = std::make_unique<Certificates>();
    if (!certificates->all) {
        return nullptr;
    }
    // An empty system path means there is no bundle to read and is not a failure; a path that is
    // given must yield at least one certificate.
    if (!systemFile.empty() && !readPemCertificates(systemFile.c_str(), certificates->all.get())) {
        return nullptr;
    }
    if (!readPemCertificates(extraFile.c_str(), certificates->all.get())) {
        return nullptr;
    }
    return std::make_shared<const TrustedAuthorities>(std::move(certificates), systemFolder);
}

bool TrustedAuthorities::addTo(void* sslContext) const {
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (!store) {
        return false;
    }
    // Compares counts, so one refused certificate fails the whole call. Duplicates do no harm:
    // three entries with one repeated still count as 3 of 3.
    if (addToStore(store, certificates_->all.get()) != sk_X509_num(certificates_->all.get())) {
        return false;
    }
    // The folder is registered for lookups during verification rather than read in here; an empty
    // name skips it.
    return systemFolder_.empty() || X509_STORE_load_path(store, systemFolder_.c_str()) == 1;
}

CURLcode trustAuthorities(CURL* /*easy*/, void* sslContext, void* authorities) {
    return static_cast<const TrustedAuthorities*>(authorities)->addTo(sslContext) ? CURLE_OK
                                                                                  : CURLE_SSL_CACERT_BADFILE;
}

std::shared_ptr<const TrustedAuthorities> TrustedAuthoritiesCache::authorities(
    const std::string& systemFile, const std::string& systemFolder, const std::filesystem::path& extraFile) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(extraFile, error);
    // The size is asked for only if the time could be read, since a successful call would clear
    // the earlier error. One check below then covers both.
    const auto size = error ? 0 : std::filesystem::file_size(extraFile, error);
    if (error) {
        return nullptr;
    }
    // A null set also leads here, so a read that failed is tried again on the next call even if
    // the file has not changed.
    if (!authorities_ || file_ != extraFile || written_ != written || size_ != size) {
        authorities_ = TrustedAuthorities::read(systemFile, systemFolder, extraFile);
        file_ = extraFile;
        written_ = written;
        size_ = size;
    }
    // Callers share ownership, so a set handed out earlier stays valid after a newer one replaces
    // it here.
    return authorities_;
}

}  // namespace net

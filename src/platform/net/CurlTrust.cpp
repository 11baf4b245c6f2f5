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

}  // namespace

CURLcode trustExtraAuthorities(CURL* /*easy*/, void* sslContext, void* path) {
    const auto& file = *static_cast<const std::filesystem::path*>(path);
    const std::unique_ptr<BIO, BioCloser> bio(BIO_new_file(file.c_str(), "r"));
    if (!bio) {
        return CURLE_SSL_CACERT_BADFILE;
    }
    const std::unique_ptr<STACK_OF(X509_INFO), CertificateInfoFreer> infos(
        PEM_X509_INFO_read_bio(bio.get(), nullptr, nullptr, nullptr));
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (!infos || !store) {
        return CURLE_SSL_CACERT_BADFILE;
    }
    int added = 0;
    for (int index = 0; index < sk_X509_INFO_num(infos.get()); ++index) {
        const X509_INFO* info = sk_X509_INFO_value(infos.get(), index);
        // Adding a certificate the store already holds succeeds as well.
        if (info->x509 && X509_STORE_add_cert(store, info->x509) == 1) {
            ++added;
        }
    }
    return added > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

}  // namespace net

/*
 * Makes a self-signed authority with OpenSSL and uses its key to sign server certificates, writing
 * them as PEM files into one scratch directory. Both kinds go through makeCertificate(), which
 * differs only in whether an issuer is passed. Owning pointers free the OpenSSL objects on every
 * path, and a failed step surfaces as a null or false result that the public methods turn into an
 * exception. The mutex covers the serial counter and the cached loopback identity, while key
 * generation and signing run outside it.
 */
#include "support/TestCertificateAuthority.h"

#include <arpa/inet.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace ownership {

// Named (not anonymous) because the authority's private state holds these types.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FileClose {
    void operator()(BIO* bio) const { BIO_free_all(bio); }
};

using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

}  // namespace ownership

namespace {

using ownership::Certificate;
using ownership::FileClose;
using ownership::Key;

constexpr long kValiditySeconds = 30L * 24 * 3600;

Key generateKey() {
    return Key(EVP_EC_gen("P-256"));
}

// Builds the extension from OpenSSL's configuration text, such as "critical,CA:TRUE". The context
// supplies both certificates, because key identifiers are derived from the subject's or the
// issuer's key.
bool addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    // Marks the context as having no configuration database, since the values here refer to no
    // other sections.
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension) {
        return false;
    }
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not adding it worked.
    X509_EXTENSION_free(extension);
    return added;
}

// Signs a certificate for `key` named `commonName`; without an issuer it signs itself.
Certificate makeCertificate(EVP_PKEY* key, const std::string& commonName, long serial, X509* issuer,
                            EVP_PKEY* issuerKey, const std::vector<std::pair<int, std::string>>& extensions) {
    Certificate certificate(X509_new());
    if (!certificate) {
        return nullptr;
    }
    X509* raw = certificate.get();
    // Points into the certificate, which keeps ownership; entries added to it below change the
    // certificate's own subject.
    X509_NAME* subject = X509_get_subject_name(raw);
    // Version numbers are stored from zero, so 2 means X.509 v3, which extensions require. The
    // chain stops at the first failure. The public key goes in before the extensions because the
    // "hash" subject key identifier is computed from it, and the common name goes in before a
    // self-signed certificate copies its subject as issuer.
    bool built = X509_set_version(raw, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(raw), serial) == 1 &&
                 X509_gmtime_adj(X509_getm_notBefore(raw), -3600) != nullptr &&
                 X509_gmtime_adj(X509_getm_notAfter(raw), kValiditySeconds) != nullptr &&
                 X509_set_pubkey(raw, key) == 1 &&
                 X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                            reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                                            -1, 0) == 1 &&
                 X509_set_issuer_name(raw, issuer ? X509_get_subject_name(issuer) : subject) == 1;
    for (const auto& [nid, value] : extensions) {
        // Once a step has failed, the remaining extensions are skipped.
        built = built && addExtension(raw, issuer ? issuer : raw, nid, value);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    built = built && X509_sign(raw, issuerKey ? issuerKey : key, EVP_sha256()) > 0;
    return built ? std::move(certificate) : nullptr;
}

bool writeCertificate(const std::filesystem::path& path, X509* certificate) {
    const std::unique_ptr<BIO, FileClose> file(BIO_new_file(path.c_str(), "w"));
    return file && PEM_write_bio_X509(file.get(), certificate) == 1;
}

bool writeKey(const std::filesystem::path& path, EVP_PKEY* key) {
    const std::unique_ptr<BIO, FileClose> file(BIO_new_file(path.c_str(), "w"));
    // No cipher or passphrase is given, so the key is written unencrypted and a server can load it
    // without a prompt.
    return file && PEM_write_bio_PrivateKey(file.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
}

std::string subjectAlternativeNames(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        // Sixteen bytes fit an IPv6 address, the larger of the two; the parsed bytes are discarded
        // and only the success of parsing counts.
        unsigned char address[16];
        const bool isAddress =
            inet_pton(AF_INET, name.c_str(), address) == 1 || inet_pton(AF_INET6, name.c_str(), address) == 1;
        // Appended piece by piece: g++ 12 at -O3 warns falsely about a temporary concatenation here.
        if (!list.empty()) {
            list += ',';
        }
        list += isAddress ? "IP:" : "DNS:";
        list += name;
    }
    return list;
}

}  // namespace

struct TestCertificateAuthority::Keys {
    using Key = ownership::Key;
    using Certificate = ownership::Certificate;

    std::mutex mutex;  // guards nextSerial and loopback
    ScratchDirectory directory{"lumesca-test-ca"};
    Key key;
    Certificate certificate;
    std::filesystem::path certificateFile;
    // The authority's own certificate takes serial 1, and serials must be unique under one issuer.
    long nextSerial = 2;
    std::optional<TlsIdentity> loopback;
};

TestCertificateAuthority& TestCertificateAuthority::shared() {
    // Initialised once even when several threads arrive together; if the constructor throws, the
    // next call tries again.
    static TestCertificateAuthority authority;
    return authority;
}

TestCertificateAuthority::TestCertificateAuthority() : keys_(std::make_unique<Keys>()) {
    keys_->key = generateKey();
    if (keys_->key) {
        keys_->certificate = makeCertificate(keys_->key.get(), "Lumesca Test Authority", 1, nullptr, nullptr,
                                             {{NID_basic_constraints, "critical,CA:TRUE"},
                                              {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                              {NID_subject_key_identifier, "hash"}});
    }
    keys_->certificateFile = keys_->directory / "authority.pem";
    if (!keys_->certificate || !writeCertificate(keys_->certificateFile, keys_->certificate.get())) {
        throw std::runtime_error("cannot make the test certificate authority");
    }
}

TestCertificateAuthority::~TestCertificateAuthority() = default;

const std::filesystem::path& TestCertificateAuthority::certificateFile() const {
    return keys_->certificateFile;
}

TlsIdentity TestCertificateAuthority::issue(const std::vector<std::string>& names) {
    long serial = 0;
    {
        std::lock_guard lock(keys_->mutex);
        // Taking the number under the lock gives concurrent callers different serials, and so
        // different file names below.
        serial = keys_->nextSerial++;
    }
    const std::string stem = "server-" + std::to_string(serial);
    TlsIdentity identity{keys_->directory / (stem + ".pem"), keys_->directory / (stem + "-key.pem")};
    const Key key = generateKey();
    const Certificate certificate =
        key && keys_->certificate ? makeCertificate(key.get(), names.empty() ? "server" : names.front(),
                                                    serial, keys_->certificate.get(), keys_->key.get(),
                                                    {{NID_basic_constraints, "critical,CA:FALSE"},
                                                     {NID_key_usage, "critical,digitalSignature"},
                                                     {NID_ext_key_usage, "serverAuth"},
                                                     {NID_subject_key_identifier, "hash"},
                                                     {NID_authority_key_identifier, "keyid:always"},
                                                     {NID_subject_alt_name, subjectAlternativeNames(names)}})
                                  : nullptr;
    if (!certificate || !writeCertificate(identity.certificateFile, certificate.get()) ||
        !writeKey(identity.privateKeyFile, key.get())) {
        throw std::runtime_error("cannot issue a test server certificate");
    }
    return identity;
}

// The returned reference stays valid for the authority's lifetime, because the stored identity is
// never replaced once set.
const TlsIdentity& TestCertificateAuthority::loopbackIdentity() {
    {
        std::lock_guard lock(keys_->mutex);
        if (keys_->loopback) {
            return *keys_->loopback;
        }
    }
    // Issued with the mutex released, since issue() locks the same non-recursive mutex and would
    // deadlock.
    TlsIdentity identity = issue({"127.0.0.1", "localhost"});
    std::lock_guard lock(keys_->mutex);
    // Two threads can both get past the first check and issue; the first to store wins, and the
    // other returns that identity too.
    if (!keys_->loopback) {
        keys_->loopback = std::move(identity);
    }
    return *keys_->loopback;
}

}  // namespace lumesca::test

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumesca::test {

// A server's certificate and private key, as PEM files.
struct TlsIdentity {
    std::filesystem::path certificateFile;
    std::filesystem::path privateKeyFile;
};

// A certificate authority made afresh for the test process (ECDSA P-256 keys, certificates valid from an hour
// ago for 30 days), which issues server certificates for loopback servers. Trust certificateFile() to accept
// them; without it, TLS clients must refuse them. Everything lives in a scratch directory removed at exit.
class TestCertificateAuthority {
  public:
    // The process's authority, made on first use.
    static TestCertificateAuthority& shared();

    TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;
    ~TestCertificateAuthority();

    // The authority's own certificate, PEM.
    const std::filesystem::path& certificateFile() const;

    // A server certificate for `names`: each an IP address ("127.0.0.1") or a DNS name ("localhost").
    TlsIdentity issue(const std::vector<std::string>& names);
    // The identity for 127.0.0.1 and localhost, issued once.
    const TlsIdentity& loopbackIdentity();

  private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
};

}  // namespace lumesca::test

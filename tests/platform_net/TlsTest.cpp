/*
 * Checks which HTTPS servers a client accepts, using loopback servers with certificates from test
 * authorities. A test starts a server, registers /hello, sets up the client's trust and then
 * fetches, expecting either the reply or a Tls error. An extra authority comes from
 * setExtraCertificateAuthority or from the LUMESCA_CA_FILE variable, which the fixture clears
 * first. The fetch hands back its result directly, so the tests do not turn the main loop
 * themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "LoopbackClientFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"
#include "support/TestCertificateAuthority.h"

namespace net {
namespace {

using lumesca::test::LoopbackRequest;
using lumesca::test::LoopbackResponse;
using lumesca::test::LoopbackServer;
using lumesca::test::ScopedEnvironment;
using lumesca::test::TestCertificateAuthority;

class TlsTest : public ::testing::Test {
  protected:
    void SetUp() override { os::RunLoop::main().discardAll(); }

    // A developer's own setting must not decide what these tests trust.
    ScopedEnvironment noExtraAuthority_{"LUMESCA_CA_FILE", nullptr};

    static void answerHello(LoopbackServer& server) {
        server.on("GET", "/hello", [](const LoopbackRequest&) { return LoopbackResponse{.body = "hello"}; });
    }

    static HttpResponse get(HttpClient& client, const std::string& url) {
        return client.fetch(HttpRequest::get(url), 10.0);
    }

    const std::filesystem::path& authority() const {
        return TestCertificateAuthority::shared().certificateFile();
    }
};

TEST_F(TlsTest, ServerSignedByAnUntrustedAuthorityIsRefused) {
    LoopbackServer server(LoopbackServer::Scheme::Https);
    answerHello(server);
    HttpClient client;

    const HttpResponse response = get(client, server.url("/hello"));

    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->kind, HttpErrorKind::Tls) << response.error->message;
    // The handshake fails before any HTTP reply is read, so there is no status to report.
    EXPECT_EQ(response.status, 0);
}

TEST_F(TlsTest, AuthorityTrustedThroughTheClientIsAccepted) {
    LoopbackServer server(LoopbackServer::Scheme::Https);
    answerHello(server);
    HttpClient client;
    ASSERT_TRUE(client.setExtraCertificateAuthority(authority()));

    const HttpResponse response = get(client, server.url("/hello"));

    EXPECT_TRUE(response.succeeded()) << (response.error ? response.error->message : "");
    EXPECT_EQ(response.body, "hello");

    // An empty path clears the setting. The same client has just reached this server, so the
    // earlier success must not carry over to the next request.
    ASSERT_TRUE(client.setExtraCertificateAuthority({}));
    EXPECT_EQ(get(client, server.url("/hello")).error.value_or(HttpError{}).kind, HttpErrorKind::Tls)
        << "clearing the setting trusts the system's authorities alone again";
}

TEST_F(TlsTest, AuthorityTrustedThroughTheEnvironmentIsAccepted) {
    LoopbackServer server(LoopbackServer::Scheme::Https);
    answerHello(server);
    // Held in an optional so that it can end before the request is sent: the variable is read when
    // the client is constructed, and later changes to it do not matter to that client.
    std::optional<ScopedEnvironment> trusted(std::in_place, "LUMESCA_CA_FILE", authority().c_str());
    HttpClient client;
    trusted.reset();

    EXPECT_EQ(client.extraCertificateAuthority(), authority());
    EXPECT_TRUE(get(client, server.url("/hello")).succeeded());
}

TEST_F(TlsTest, TrustedCertificateForAnotherHostNameIsRefused) {
    // The authority is trusted here, but the certificate names only another host, so the refusal
    // comes from the host name check alone.
    LoopbackServer server(TestCertificateAuthority::shared().issue({"files.lumesca.test"}));
    answerHello(server);
    HttpClient client;
    ASSERT_TRUE(client.setExtraCertificateAuthority(authority()));

    const HttpResponse response = get(client, server.url("/hello"));

    ASSERT_TRUE(response.error);
    EXPECT_EQ(response.error->kind, HttpErrorKind::Tls) << response.error->message;
}

// Each client's transport reads the authorities once for all its connections; the file is read again when
// it changes, so an authority replaced in place is the one trusted.
TEST_F(TlsTest, AuthorityFileReplacedInPlaceIsReadAgain) {
    // Two authorities of the test's own, each signing for the same loopback names, so that trust
    // alone decides which server is accepted.
    TestCertificateAuthority first;
    TestCertificateAuthority second;
    LoopbackServer firstServer(first.issue({"127.0.0.1", "localhost"}));
    LoopbackServer secondServer(second.issue({"127.0.0.1", "localhost"}));
    answerHello(firstServer);
    answerHello(secondServer);
    const lumesca::test::ScratchDirectory scratch;
    const auto trusted = scratch / "authority.pem";
    std::filesystem::copy_file(first.certificateFile(), trusted);
    HttpClient client;
    // The client is given the path of the scratch copy and keeps it throughout; only the file's
    // contents change below.
    ASSERT_TRUE(client.setExtraCertificateAuthority(trusted));

    EXPECT_TRUE(get(client, firstServer.url("/hello")).succeeded());
    // Shows that the second authority is not trusted yet, so its later success can only come from
    // the new file. Using value_or avoids reading an empty error if the fetch succeeds after all.
    EXPECT_EQ(get(client, secondServer.url("/hello")).error.value_or(HttpError{}).kind, HttpErrorKind::Tls);

    // Without overwrite_existing, copy_file reports an error when the target is already there.
    std::filesystem::copy_file(second.certificateFile(), trusted,
                               std::filesystem::copy_options::overwrite_existing);
    // Both files may be the same size: a later write time tells the new one from the old.
    std::filesystem::last_write_time(trusted,
                                     std::filesystem::last_write_time(trusted) + std::chrono::seconds(1));
    EXPECT_TRUE(get(client, secondServer.url("/hello")).succeeded());
    // The new authority replaces the old one instead of joining it, even though this client
    // reached the first server before.
    EXPECT_EQ(get(client, firstServer.url("/hello")).error.value_or(HttpError{}).kind, HttpErrorKind::Tls);
}

TEST_F(TlsTest, MissingAuthorityFileIsNotAccepted) {
    HttpClient client;
    // A refused path is not stored. The fixture has cleared the environment variable, so the
    // client had no authority before the call and has none after it.
    EXPECT_FALSE(client.setExtraCertificateAuthority("/nonexistent/authority.pem"));
    EXPECT_TRUE(client.extraCertificateAuthority().empty());
}

}  // namespace
}  // namespace net

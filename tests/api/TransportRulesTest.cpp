/*
 * Drives the API client against the fixture's loopback servers and checks which callback runs,
 * with what reply or error, and what the server was sent. A test registers a canned reply, starts
 * a call with the two callbacks of an Outcome and waits before checking that outcome. The limit on
 * simultaneous requests is tested on a recording transport instead, which holds requests until
 * told to answer. The last test needs no server and exercises the static text scans.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ApiFixture.h"
#include "api/ApiEndpoints.h"
#include "platform/net/RecordingTransport.h"

namespace lumesca {
namespace {

using nlohmann::json;
using test::Outcome;
using test::ServerReply;

class TransportRulesTest : public test::ApiFixture {};

TEST_F(TransportRulesTest, EncryptedAndPlainRepliesReachTheCallerAlike) {
    const json body{{"ret", "0"}, {"data", {{"n", "王"}}}};
    for (const ServerReply& reply : {ServerReply::encrypted(body), ServerReply::plain(body)}) {
        servers.gateway.onCommand("getTopic", answer(reply));
        Outcome outcome;
        client().getTopic_failedBolck(outcome.success(), outcome.failure());
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(outcome.reply, body);
        EXPECT_EQ(outcome.calls, 1);
    }
}

TEST_F(TransportRulesTest, FailuresReachTheFailureCallbackWithTheOperation) {
    struct Case {
        const char* what;
        ServerReply reply;
        ApiError::Kind kind;
    };
    // The rows fail at three stages: status, content type, then parsing. "oops" is properly
    // encrypted, so it decrypts and it is the JSON parser that turns it down; its text/plain type
    // is accepted, or the row would end in ContentType.
    const Case cases[] = {
        {"server error", ServerReply::httpError(500), ApiError::Kind::Status},
        {"XML", ServerReply::rawText("<ok/>", "text/xml"), ApiError::Kind::ContentType},
        {"not JSON", ServerReply::rawText(test::encryptReply("oops"), "text/plain"), ApiError::Kind::Parse},
        // Anyone on the plain-HTTP road can answer so; handing such a tree on would overflow the stack.
        {"nested 100,000 levels",
         ServerReply::rawText(test::encryptReply(R"({"ret":"0","data":)" + std::string(100000, '[') +
                                                 std::string(100000, ']') + "}"),
                              "text/plain"),
         ApiError::Kind::Parse},
    };
    for (const Case& c : cases) {
        servers.gateway.onCommand("getTopic", answer(c.reply));
        Outcome outcome;
        const ApiOperationPtr started = client().startNormalPostWith_paragram_successedBlock_failedBolck(
            ApiEndpoints::terminalGateway(), {{"commandtype", "getTopic"}}, outcome.success(),
            outcome.failure());
        ASSERT_TRUE(waitFor(outcome)) << c.what;
        ASSERT_TRUE(outcome.error) << c.what;
        EXPECT_EQ(outcome.error->kind, c.kind) << c.what;
        EXPECT_EQ(outcome.operation, started) << c.what;
        EXPECT_FALSE(outcome.reply) << c.what;
    }
}

TEST_F(TransportRulesTest, SlowServerEndsInATimeOut) {
    // The server holds its reply until the gate opens, which happens only after the outcome is in,
    // so the 0.3 second limit runs out first however fast the loopback connection is.
    auto gate = std::make_shared<test::ReplyGate>();
    ServerReply late = ServerReply::encrypted(okReply());
    late.gate = gate;
    servers.gateway.onCommand("getTopic", answer(late));
    client().setTimeoutInterval(0.3);

    Outcome outcome;
    client().getTopic_failedBolck(outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    gate->open();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, ApiError::Kind::Transport);
    EXPECT_EQ(outcome.error->transport, net::HttpErrorKind::Timeout);
}

TEST_F(TransportRulesTest, HostWithAnUntrustedCertificateIsRefused) {
    test::ScopedEnvironment trustNothingExtra("LUMESCA_CA_FILE", nullptr);
    // The manager is reset after the variable is changed and before client() is called, so the
    // request runs under the trust settings of the new environment and not under those in force
    // before.
    HttpConnctionManager::resetForTesting();
    servers.classSpace.onCommand("getdiscusslist", answer(ServerReply::encrypted(okReply())));

    Outcome outcome;
    client().getCVClassSpaceList_msgId_successBlock_failedBolck("c1", "5", outcome.success(),
                                                                outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->transport, net::HttpErrorKind::Tls) << outcome.error->message;
    EXPECT_EQ(servers.classSpace.callCount(), 0u);
}

TEST_F(TransportRulesTest, EveryRequestCarriesItsOwnAbsoluteUrl) {
    // Both servers answer the same path, so a request sent to the wrong one would still succeed;
    // the call counts at the end are what tell them apart.
    servers.apiServer.onPath("/Tarnwellapi/api/user/classes", answer(ServerReply::encrypted(okReply())));
    servers.gateway.onPath("/Tarnwellapi/api/user/classes", answer(ServerReply::encrypted(okReply())));
    servers.gateway.onPath("/Tarnwell/api/terminal/relative", answer(ServerReply::encrypted(okReply())));

    Outcome onApiServer;
    client().startNormalPostWith_paragram_successedBlock_failedBolck(
        ApiEndpoints::apiServer("Tarnwellapi/api/user/classes"), {{"a", "1"}}, onApiServer.success(),
        onApiServer.failure());
    ASSERT_TRUE(waitFor(onApiServer));
    // A request to one server changes nothing for the next: relative texts still resolve on the gateway.
    Outcome relative;
    client().startNormalPostWith_paragram_successedBlock_failedBolck("relative", {{"a", "1"}},
                                                                     relative.success(), relative.failure());
    Outcome rooted;
    // A leading slash replaces the whole base path but keeps the gateway as host, so this is the
    // gateway's copy of the path and not the API server's.
    client().startNormalPostWith_paragram_successedBlock_failedBolck(
        "/Tarnwellapi/api/user/classes", {{"a", "1"}}, rooted.success(), rooted.failure());
    ASSERT_TRUE(waitFor(relative) && waitFor(rooted));

    EXPECT_EQ(onApiServer.reply, okReply());
    EXPECT_EQ(relative.reply, okReply());
    EXPECT_EQ(rooted.reply, okReply());
    EXPECT_EQ(servers.apiServer.callCount(), 1u);
    EXPECT_EQ(servers.gateway.callCount(), 2u);
}

TEST_F(TransportRulesTest, PlainGetsEscapeTheFirstFormAndSkipDecryptionAndExpiry) {
    // The ret of -500 must come back as ordinary data and not as a sign that the session has
    // ended.
    servers.downloads.onPath("/info", answer(ServerReply::plain({{"ret", -500}, {"q", "ok"}})));
    Outcome outcome;
    // The address holds a raw space and a Chinese character, neither legal in a URL. They must be
    // percent-encoded on the way out for the server to decode them to the same text again.
    client().startNormalGetWith_paragram_successedBlock_failedBolck(
        servers.downloads.url("/info?q=a b&n=王"), nullptr, outcome.success(), outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome.reply, json({{"ret", -500}, {"q", "ok"}})) << "a GET never ends the session";
    const auto call = servers.downloads.calls().front();
    EXPECT_EQ(call.request.field("q"), "a b");
    EXPECT_EQ(call.request.field("n"), "王");
    EXPECT_FALSE(call.request.header("Content-Type"));
}

TEST_F(TransportRulesTest, PlainGetsReadTheCharacterSetTheReplyDeclares) {
    struct Case {
        const char* body;
        const char* contentType;
        json expected;
    };
    // In GBK each character of the name is two bytes: CD F5, C0 CF, CA A6. The second row also
    // capitalises the parameter name and quotes its value. In the last two rows 0x20 cannot follow
    // the lead byte 0x81 in GBK, and 0xF5 cannot continue the UTF-8 sequence that 0xCD begins.
    const Case cases[] = {
        // "王老师" in GBK.
        {"{\"n\":\"\xCD\xF5\xC0\xCF\xCA\xA6\"}", "application/json;charset=GBK", {{"n", "王老师"}}},
        {"{\"n\":\"\xCD\xF5\xC0\xCF\xCA\xA6\"}", "text/html; Charset=\"gb2312\"", {{"n", "王老师"}}},
        {"{\"n\":\"caf\xE9\"}", "text/plain; charset=ISO-8859-1", {{"n", "café"}}},
        {"{\"n\":\"王老师\"}", "application/json; charset=utf-8", {{"n", "王老师"}}},
        // Nothing declared, or a set no one knows: UTF-8.
        {"{\"n\":\"王老师\"}", "application/json", {{"n", "王老师"}}},
        {"{\"n\":\"王老师\"}", "text/javascript; charset=x-no-such-set", {{"n", "王老师"}}},
        // Bytes that are not text of the declared set are no reply.
        {"{\"n\":\"\x81\x20\"}", "application/json;charset=GBK", nullptr},
        {"{\"n\":\"\xCD\xF5\"}", "application/json;charset=utf-8", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        servers.downloads.onPath("/info", answer(ServerReply::rawText(c.body, c.contentType)));
        Outcome outcome;
        client().startGetWith_paragram_successedBlock_failedBolck(servers.downloads.url("/info"), nullptr,
                                                                  outcome.success(), outcome.failure());
        ASSERT_TRUE(waitFor(outcome));
        // Undecodable text is not an error here: the last two rows also end without one, with a
        // JSON null as the reply.
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(outcome.reply, c.expected);
    }
}

TEST_F(TransportRulesTest, PostWithoutFieldsKeepsTheJsonContentTypeAndSendsNoBody) {
    servers.gateway.onPath("/Tarnwell/api/terminal/empty", answer(ServerReply::encrypted(okReply())));
    Outcome outcome;
    client().startNormalPostWithNoSig_paragram_successedBlock_failedBolck("empty", {}, outcome.success(),
                                                                          outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    const auto call = servers.gateway.calls().front();
    EXPECT_EQ(call.request.header("Content-Type"), "application/json");
    EXPECT_EQ(call.request.body, "");
}

TEST_F(TransportRulesTest, AtMostTenQueuedRequestsRunAtOnceAndACancelledOneIsSilent) {
    auto transport = std::make_shared<net::RecordingTransport>();
    // An empty optional means no answer yet: the transport holds the request, which keeps its slot
    // taken until answerHeld is called.
    transport->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
    HttpConnctionManager::useTransportForTesting(transport);

    // Sized once up front, since the callbacks write into these elements and growing the vector
    // would move them.
    std::vector<Outcome> outcomes(12);
    std::vector<ApiOperationPtr> operations;
    for (auto& outcome : outcomes) {
        operations.push_back(client().startNormalPostWith_paragram_successedBlock_failedBolck(
            "x", {{"a", "1"}}, outcome.success(), outcome.failure()));
    }
    EXPECT_EQ(transport->requestCount(), 10u);
    // Requests 0 to 9 hold the ten slots while 10 and 11 wait in the queue, so this cancels one
    // that has not started.
    client().cancelAllReq(operations[11]);

    net::HttpResponse ok;
    ok.status = 200;
    ok.headers.set("Content-Type", "application/json");
    ok.body = test::encryptReply(okReply().dump());
    // Runs until nothing is held. Request 10 is answered here too, so a freed slot has to start
    // the next queued request before the loop runs dry.
    while (transport->answerHeld(ok)) {
    }
    ASSERT_TRUE(waitUntil([&] { return outcomes[10].calls == 1; }));
    EXPECT_EQ(transport->requestCount(), 11u) << "the cancelled one never started";
    EXPECT_EQ(outcomes[11].calls, 0);
    for (std::size_t i = 0; i <= 10; ++i) {
        EXPECT_EQ(outcomes[i].reply, okReply()) << i;
    }
}

TEST(RawTextScans, ValuesAreReadByPosition) {
    const std::string text = R"({"result":"1","msg":"ok"})";
    EXPECT_EQ(HttpConnctionManager::valueForKey_Response("result", text), "1");
    EXPECT_EQ(HttpConnctionManager::valueForKey_Response("msg", text), "ok");
    EXPECT_FALSE(HttpConnctionManager::valueForKey_Response("absent", text));
    // Text cut off inside the key, and then inside the value before its closing quote, gives no
    // value instead of a partial one.
    EXPECT_FALSE(HttpConnctionManager::valueForKey_Response("result", R"({"result)"));
    EXPECT_FALSE(HttpConnctionManager::valueForKey_Response("result", R"({"result":"1)"));
    // This form takes a fixed number of characters right after the colon, quotes included. The
    // text is 25 characters long, so a length of 99 runs past its end and gives nothing.
    EXPECT_EQ(HttpConnctionManager::valueForKey_Valuelen_Response("result", 3, text), "\"1\"");
    EXPECT_FALSE(HttpConnctionManager::valueForKey_Valuelen_Response("result", 99, text));
}

}  // namespace
}  // namespace lumesca

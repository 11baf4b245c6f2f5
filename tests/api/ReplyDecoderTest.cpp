/*
 * Builds HTTP responses in memory and checks what ReplyDecoder makes of them, with no server
 * running. Bodies pass through test::encryptReply where a case needs ciphertext, then into one of
 * three entry points: one that also accepts plain JSON, one that insists on ciphertext, and one
 * that doesn't decrypt. A decoded result carries an optional error beside a JSON value, so null
 * with no error is a legitimate outcome, distinct from failure.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/ReplyDecoder.h"
#include "platform/os/BoundedJson.h"
#include "support/LoopbackApiServer.h"

namespace lumesca {
namespace {

using nlohmann::json;
using ReplyDecoder::TopLevel;

// An empty contentType leaves the header out altogether instead of sending a blank one, which is
// how the table below gets its untyped replies.
net::HttpResponse reply(std::string body, std::string contentType = "application/json", int status = 200) {
    net::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    if (!contentType.empty()) {
        response.headers.set("Content-Type", std::move(contentType));
    }
    return response;
}

TEST(ReplyDecoderTest, EncryptedAndPlainRepliesDecodeAlike) {
    // The JSON library reads a braced list as an object only if its elements are pairs starting
    // with a string, so the outer braces give an object while {1, 2} stays an array.
    const json body{{"result", "1"}, {"list", {1, 2}}};
    const auto encrypted =
        ReplyDecoder::decodeEncrypted(reply(test::encryptReply(body.dump())), TopLevel::AnyValue);
    const auto plain = ReplyDecoder::decodeEncrypted(reply(body.dump()), TopLevel::AnyValue);
    EXPECT_FALSE(encrypted.error);
    EXPECT_FALSE(plain.error);
    EXPECT_EQ(encrypted.value, body);
    EXPECT_EQ(plain.value, body);
}

TEST(ReplyDecoderTest, RepliesThatGiveNothingOrFail) {
    // An empty error means decoding must succeed, even where the expected value is null.
    struct Case {
        const char* what;
        net::HttpResponse response;
        TopLevel topLevel;
        std::optional<ApiError::Kind> error;
        json value;
    };
    // The same input can differ by TopLevel: "12" decodes to 12 under AnyValue but is a Parse
    // error under ContainersOnly. The nesting row goes exactly one bracket past
    // os::kMaxValueNesting.
    const Case cases[] = {
        {"a single space", reply(" "), TopLevel::AnyValue, std::nullopt, nullptr},
        {"an empty body without type", reply("", ""), TopLevel::AnyValue, std::nullopt, nullptr},
        {"an encrypted space", reply(test::encryptReply(" ")), TopLevel::AnyValue, std::nullopt, nullptr},
        {"XML", reply("<a/>", "text/xml"), TopLevel::AnyValue, ApiError::Kind::ContentType, nullptr},
        {"a body without type", reply("{}", ""), TopLevel::AnyValue, ApiError::Kind::ContentType, nullptr},
        {"text/html with charset", reply("{\"a\":1}", "Text/HTML; charset=GBK"), TopLevel::AnyValue,
         std::nullopt, json{{"a", 1}}},
        {"not JSON", reply("hello"), TopLevel::AnyValue, ApiError::Kind::Parse, nullptr},
        {"nested beyond the value limit",
         reply(test::encryptReply(std::string(os::kMaxValueNesting + 1, '[') +
                                  std::string(os::kMaxValueNesting + 1, ']'))),
         TopLevel::AnyValue, ApiError::Kind::Parse, nullptr},
        {"a top-level number", reply("12"), TopLevel::AnyValue, std::nullopt, 12},
        {"a number without fragments", reply("12"), TopLevel::ContainersOnly, ApiError::Kind::Parse, nullptr},
        {"not UTF-8", reply("\xff\xfe"), TopLevel::AnyValue, std::nullopt, nullptr},
        {"a server error", reply("{}", "application/json", 500), TopLevel::AnyValue, ApiError::Kind::Status,
         nullptr},
        {"a redirect", reply("", "", 302), TopLevel::AnyValue, ApiError::Kind::Status, nullptr},
    };
    for (const Case& c : cases) {
        const auto decoded = ReplyDecoder::decodeEncrypted(c.response, c.topLevel);
        EXPECT_EQ(decoded.error.has_value(), c.error.has_value()) << c.what;
        // Both optionals must be filled before they are dereferenced; a mismatch was already
        // reported above.
        if (decoded.error && c.error) {
            EXPECT_EQ(decoded.error->kind, *c.error) << c.what;
        }
        // Compared on failures too, so a failed decode must leave the value null.
        EXPECT_EQ(decoded.value, c.value) << c.what;
    }
}

TEST(ReplyDecoderTest, TransportFailureKeepsItsKind) {
    const auto decoded = ReplyDecoder::decodeEncrypted(
        net::HttpResponse::failure(net::HttpErrorKind::Timeout, "late"), TopLevel::AnyValue);
    // ASSERT stops the test here, since the next lines dereference the error.
    ASSERT_TRUE(decoded.error);
    EXPECT_EQ(decoded.error->kind, ApiError::Kind::Transport);
    EXPECT_EQ(decoded.error->transport, net::HttpErrorKind::Timeout);
}

TEST(ReplyDecoderTest, StrictDecryptionHasNoPlainFallback) {
    EXPECT_EQ(ReplyDecoder::decryptStrictly(test::encryptReply(R"({"path":"/a.jpg"})")),
              json({{"path", "/a.jpg"}}));
    EXPECT_EQ(ReplyDecoder::decryptStrictly(R"({"path":"/a.jpg"})"), nullptr);
    EXPECT_EQ(ReplyDecoder::decryptStrictly(test::encryptReply("not json")), nullptr);
}

// The text/xml type that decodeEncrypted rejects is accepted here, and ciphertext yields null.
TEST(ReplyDecoderTest, PlainGetsParseAnyTypeAndNeverDecrypt) {
    EXPECT_EQ(ReplyDecoder::decodePlain(reply(R"({"a":1})", "text/xml")).value, json({{"a", 1}}));
    EXPECT_EQ(ReplyDecoder::decodePlain(reply(test::encryptReply(R"({"a":1})"))).value, nullptr);
    EXPECT_TRUE(ReplyDecoder::decodePlain(reply("{}", "application/json", 404)).error);
}

}  // namespace
}  // namespace lumesca

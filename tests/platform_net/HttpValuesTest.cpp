// The value types requests and replies are made of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/FormEncoding.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpResponse.h"

namespace net {
namespace {

TEST(FormEncodingTest, EncodesLikeAStandardFormSerializer) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // In these cases letters, digits and the marks *-._ pass through, a space becomes a plus, and
    // other bytes become a percent sign with two upper-case hex digits. Text beyond ASCII is
    // escaped byte by byte, so each Chinese character yields three escapes. The last case gives
    // its length, because a string built from the literal alone would stop at the zero byte.
    const std::vector<Case> cases{
        {"", ""},
        {"AZaz09*-._", "AZaz09*-._"},
        {"a b", "a+b"},
        {"&=+%", "%26%3D%2B%25"},
        {"/?:@#[]!$'(),;~", "%2F%3F%3A%40%23%5B%5D%21%24%27%28%29%2C%3B%7E"},
        {"\r\n\t\"", "%0D%0A%09%22"},
        {"中文", "%E4%B8%AD%E6%96%87"},
        {"😀", "%F0%9F%98%80"},
        {std::string("\0\xff", 2), "%00%FF"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(formEncodeComponent(each.text), each.encoded) << each.text;
    }
}

TEST(FormEncodingTest, JoinsPairsInTheGivenOrderKeepingRepeatsAndEmptyValues) {
    EXPECT_EQ(formEncode({}), "");
    EXPECT_EQ(formEncode({{"z", "1"}, {"a", ""}, {"z", "2"}, {"", "x"}}), "z=1&a=&z=2&=x");
}

TEST(HttpHeadersTest, LooksUpNamesWithoutRegardToCase) {
    HttpHeaders headers{{"Content-Type", "text/html"}, {"Set-Cookie", "a=1"}};
    // Adding under another spelling keeps the older entry, so the headers now hold three entries.
    headers.add("set-cookie", "b=2");
    EXPECT_EQ(headers.get("CONTENT-TYPE"), "text/html");
    EXPECT_EQ(headers.get("Set-Cookie"), "a=1") << "the first of several";
    // A name must match as a whole; the beginning of Content-Type is not enough.
    EXPECT_FALSE(headers.get("Content").has_value());

    // Setting replaces both cookie entries with one, which takes the size from three to two.
    headers.set("SET-COOKIE", "c=3");
    EXPECT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.get("set-cookie"), "c=3");
    EXPECT_TRUE(headers.remove("content-type"));
    EXPECT_FALSE(headers.contains("Content-Type"));
}

TEST(HttpResponseTest, MimeTypeIsTheBareLowerCaseMediaType) {
    struct Case {
        std::string contentType;
        std::string mimeType;
    };
    const std::vector<Case> cases{
        {"application/json", "application/json"},
        {"Text/HTML; charset=UTF-8", "text/html"},
        {"  text/plain ;charset=gbk", "text/plain"},
        {"", ""},
    };
    for (const Case& each : cases) {
        HttpResponse response;
        // The empty case stands for a reply without the header, not for a header with an empty
        // value.
        if (!each.contentType.empty()) {
            response.headers.add("content-type", each.contentType);
        }
        EXPECT_EQ(response.mimeType(), each.mimeType) << each.contentType;
    }
}

TEST(HttpResponseTest, SucceededMeansA2xxReplyWithoutError) {
    HttpResponse response;
    for (const int status : {0, 199, 300, 404, 500}) {
        response.status = status;
        EXPECT_FALSE(response.succeeded()) << status;
    }
    // 200 and 299 are the edges of the accepted range; 199 and 300 above lie just outside it.
    for (const int status : {200, 204, 299}) {
        response.status = status;
        EXPECT_TRUE(response.succeeded()) << status;
    }
    // The status is still 299 from the loop, so the error alone turns the result.
    response.error = HttpError{HttpErrorKind::Timeout, "late"};
    EXPECT_FALSE(response.succeeded());
}

}  // namespace
}  // namespace net

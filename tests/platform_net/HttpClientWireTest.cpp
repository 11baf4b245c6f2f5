// What the client puts on the wire and reads back, checked against a real server.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>

#include "LoopbackClientFixture.h"
#include "platform/net/HttpClient.h"

namespace net {
namespace {

using lumesca::test::LoopbackRequest;
using lumesca::test::LoopbackResponse;

// Lets a test look at a request as the server received it. The handler stores it on the server's
// side and the test reads it afterwards, so both go through the mutex.
class HttpClientWireTest : public lumesca::test::LoopbackClientFixture {
  protected:
    // Answers `path` with 200 and keeps what arrived.
    void capture(const std::string& method, const std::string& path) {
        server.on(method, path, [this](const LoopbackRequest& request) {
            std::lock_guard lock(mutex_);
            // Each request replaces the one before, so a test that sends two must check the first
            // before sending the second.
            received_ = request;
            return LoopbackResponse{.body = "ok"};
        });
    }

    LoopbackRequest received() {
        std::lock_guard lock(mutex_);
        // Returns a copy, or a blank request if nothing has arrived, in which case the checks that
        // follow fail on their values.
        return received_.value_or(LoopbackRequest{});
    }

  private:
    std::mutex mutex_;
    std::optional<LoopbackRequest> received_;
};

TEST_F(HttpClientWireTest, FormPostSendsFieldsInOrderWithStandardFormEncoding) {
    capture("POST", "/Tarnwell/api/terminal");
    // A repeated name, an empty value and text outside ASCII are included because a map, or a
    // filter for blanks, would lose or reorder some of them.
    const FormFields fields{{"commandtype", "getRollAds"},
                            {"text", "a b&c=d+e/f?g%h~"},
                            {"name", "张老师"},
                            {"empty", ""},
                            {"commandtype", "again"}};

    const HttpResponse response =
        exchange(HttpRequest::postForm(server.url("/Tarnwell/api/terminal"), fields));

    ASSERT_TRUE(response.succeeded()) << (response.error ? response.error->message : "");
    const LoopbackRequest request = received();
    // A space becomes "+", so a real plus sign has to become %2B. The tilde is escaped too, as
    // form encoding asks, unlike ordinary URL escaping. Other characters go out as their UTF-8
    // bytes: 张 is E5 BC A0.
    EXPECT_EQ(request.body,
              "commandtype=getRollAds&text=a+b%26c%3Dd%2Be%2Ff%3Fg%25h%7E&name=%E5%BC%A0%E8%80%81%E5%B8%88"
              "&empty=&commandtype=again");
    EXPECT_EQ(request.header("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    // A standard form decoder gets the fields back unchanged.
    EXPECT_EQ(request.field("text"), "a b&c=d+e/f?g%h~");
    EXPECT_EQ(request.field("name"), "张老师");
}

TEST_F(HttpClientWireTest, RawPostArrivesByteForByteWithOnlyTheContentTypeGiven) {
    capture("POST", "/statistic/log/userBehaviorBatch");
    // The text holds "&", "=", "+" and a space, which form encoding would change; here they must
    // arrive as written.
    const std::string body = R"(operArray=[{"objectUrl":"a.html?x=1&y=2","note":"1+1=2 中文"}])";

    ASSERT_TRUE(
        exchange(HttpRequest::postRaw(server.url("/statistic/log/userBehaviorBatch"), body)).succeeded());
    EXPECT_EQ(received().body, body);
    // libcurl adds a form content type to a POST by default, so the client has to suppress it. The
    // value after << is evaluated only when the check fails, which is when the header exists.
    EXPECT_FALSE(received().header("Content-Type").has_value()) << *received().header("Content-Type");

    // An empty body must still go out as a POST with the type it was given.
    ASSERT_TRUE(
        exchange(HttpRequest::postRaw(server.url("/statistic/log/userBehaviorBatch"), "", "text/plain"))
            .succeeded());
    EXPECT_EQ(received().body, "");
    EXPECT_EQ(received().header("Content-Type"), "text/plain");
}

TEST_F(HttpClientWireTest, MultipartPartsKeepNamesFileNamesAndContentTypesAsGiven) {
    capture("POST", "/upload");
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end after "Speex". The line break followed by dashes resembles the start of a part boundary
    // and must not split the content.
    const std::string voice("Speex\0\r\n--binary\xff", 17);
    const std::vector<MultipartPart> parts{
        MultipartPart::text("commandtype", "sendMessageAttachment"),
        MultipartPart::text("origin", "ios,3.2.0"),
        MultipartPart::file("fileupload", "voice.spx", "image/jpg", voice),
        MultipartPart::file("file", "作业.jpg", "image/jpg", "jpeg bytes"),
    };

    ASSERT_TRUE(exchange(HttpRequest::postMultipart(server.url("/upload"), parts)).succeeded());

    const LoopbackRequest request = received();
    // The boundary itself is chosen for each request, so only the text before it can be compared.
    EXPECT_TRUE(request.header("Content-Type").value_or("").starts_with("multipart/form-data; boundary="));
    ASSERT_EQ(request.parts.size(), 4u);
    const auto* text = request.part("commandtype");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->content, "sendMessageAttachment");
    // An ordinary field carries no file name, which is how a server tells it from an upload.
    EXPECT_EQ(text->fileName, "");
    const auto* upload = request.part("fileupload");
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->fileName, "voice.spx");
    // The type is the caller's, not one derived from the .spx ending.
    EXPECT_EQ(upload->contentType, "image/jpg");
    EXPECT_EQ(upload->content, voice);
    const auto* picture = request.part("file");
    ASSERT_NE(picture, nullptr);
    // The name arrives as plain UTF-8, neither escaped nor replaced.
    EXPECT_EQ(picture->fileName, "作业.jpg");
}

TEST_F(HttpClientWireTest, GetSendsHeadersAndReadsStatusHeadersAndBody) {
    // The reply repeats what the server understood; a "?" in the body would mean that the query or
    // the header got lost.
    server.on("GET", "/lookup", [](const LoopbackRequest& request) {
        return LoopbackResponse{.status = 202,
                                .body = "id=" + request.field("id").value_or("?") +
                                        " session=" + request.header("sessionid").value_or("?"),
                                .contentType = "Application/JSON; charset=UTF-8",
                                .headers = {{"X-Reply", "yes"}}};
    });
    HttpRequest request = HttpRequest::get(server.url("/lookup?id=42"));
    request.headers.set("sessionid", "s-1");

    const HttpResponse response = exchange(request);

    EXPECT_FALSE(response.error);
    EXPECT_EQ(response.status, 202);
    EXPECT_EQ(response.body, "id=42 session=s-1");
    // Asked for in other letter case than the server sent, since header names ignore case.
    EXPECT_EQ(response.header("x-reply"), "yes");
    EXPECT_EQ(response.contentType(), "Application/JSON; charset=UTF-8");
    // mimeType() drops the parameters and lowers the case, while contentType() keeps the text as
    // sent.
    EXPECT_EQ(response.mimeType(), "application/json");
}

TEST_F(HttpClientWireTest, ErrorStatusIsAReplyNotAFailure) {
    server.on("GET", "/broken",
              [](const LoopbackRequest&) { return LoopbackResponse{.status = 500, .body = "boom"}; });
    const HttpResponse response = exchange(HttpRequest::get(server.url("/broken")));
    // An error means that no proper reply came. Here one did, so the status and body stay readable
    // and only succeeded() is false.
    EXPECT_FALSE(response.error);
    EXPECT_FALSE(response.succeeded());
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "boom");
}

TEST_F(HttpClientWireTest, RefusedRequestsFailWithTheirKind) {
    struct Case {
        std::string name;
        HttpRequest request;
        HttpErrorKind kind;
    };
    int closedPort = 0;
    {
        // The server lives just long enough to be given a port. Once the block ends nothing
        // listens there, so a connection is refused.
        lumesca::test::LoopbackServer gone;
        closedPort = gone.port();
    }
    HttpRequest injected = HttpRequest::get(server.url("/"));
    // Sent as it stands, this value would end its line and add a second header, so the client has
    // to refuse the request.
    injected.headers.set("X-Name", "a\r\nX-Injected: yes");
    const std::vector<Case> cases{
        {"nothing listens", HttpRequest::get("http://127.0.0.1:" + std::to_string(closedPort) + "/"),
         HttpErrorKind::Connection},
        {"not a web URL", HttpRequest::get("file:///etc/hostname"), HttpErrorKind::Other},
        {"header with a line break", injected, HttpErrorKind::Other},
    };
    for (const Case& each : cases) {
        const HttpResponse response = exchange(each.request);
        ASSERT_TRUE(response.error) << each.name;
        EXPECT_EQ(response.error->kind, each.kind) << each.name << ": " << response.error->message;
        // No reply was read, so there is no status to report.
        EXPECT_EQ(response.status, 0) << each.name;
    }
}

TEST_F(HttpClientWireTest, RedirectsAreFollowed) {
    server.on("GET", "/old", [](const LoopbackRequest&) {
        return LoopbackResponse{.status = 302, .headers = {{"Location", "/new"}}};
    });
    server.on("GET", "/new", [](const LoopbackRequest&) { return LoopbackResponse{.body = "moved here"}; });
    const HttpResponse response = exchange(HttpRequest::get(server.url("/old")));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "moved here");
    // The headers belong to the last reply only; those of the redirect must not remain among them.
    EXPECT_FALSE(response.header("Location").has_value());
}

}  // namespace
}  // namespace net

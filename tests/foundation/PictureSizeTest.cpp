/*
 * Measures remote pictures through StringSize, both by the call that returns the size and by the
 * one that hands it to a callback, with a recording transport in place of the network. SetUp puts
 * an HttpClient over that transport into the shared ImageDownloader, so a test sets the
 * transport's handler first, then asks for a size and reads the request count. Bodies are real PNG
 * bytes encoded here, so the sizes come from decoding. A picture that arrived once is expected to
 * cost no second request, which makes the order of calls within a test matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "foundation/StringSize.h"
#include "platform/img/PngCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "platform/sdk/ImageCache.h"
#include "platform/sdk/ImageDownloader.h"
#include "support/SandboxFixture.h"
#include "support/SdkState.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

constexpr const char* kPictureAddress = "http://files.test/photos/81.png";

class PictureSizeTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(transport));
    }

    static net::HttpResponse reply(int status, std::string body) {
        net::HttpResponse response;
        response.status = status;
        response.body = std::move(body);
        return response;
    }
    static std::string png(int width, int height) {
        const auto bytes = img::encodePng(test::pictures::solid(width, height, test::pictures::kGreen));
        // If encoding fails the body is empty, and the case then fails on its expected size
        // instead of reading a missing result.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    // The server answers every request at once with `response`.
    void serve(net::HttpResponse response) {
        // The handler keeps its own copy of the response, because it runs after this function has
        // returned.
        transport->setHandler([response](const net::HttpRequest&) { return std::optional(response); });
    }

    test::ScopedSandbox sandbox_;
    test::ScopedSdkState sdk_;
    // Built with the fixture, so it already exists when SetUp hands it to the client; the test and
    // the client then share it.
    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();
};

TEST_F(PictureSizeTest, TheCallerWaitsForThePicturesSizeOrZeroWhenNothingUsableArrives) {
    struct Case {
        const char* name;
        std::string address;
        net::HttpResponse response;
        ui::Size size;
        std::size_t requests;
    };
    // Addresses differ so that no case is answered by an earlier one's kept picture. The 404
    // carries a good PNG, so its zero size must come from the status, and the last case has a good
    // reply ready to show that it isn't even requested.
    const Case cases[] = {
        {"a picture", kPictureAddress, reply(200, png(30, 20)), {30, 20}, 1},
        {"a page instead", "http://files.test/photos/82.png", reply(200, "<html>gone</html>"), {}, 1},
        {"not found", "http://files.test/photos/83.png", reply(404, png(30, 20)), {}, 1},
        {"offline",
         "http://files.test/photos/84.png",
         net::HttpResponse::failure(net::HttpErrorKind::Connection, "offline"),
         {},
         1},
        {"no web address", "photos/85.png", reply(200, png(30, 20)), {}, 0},
    };
    for (const auto& picture : cases) {
        SCOPED_TRACE(picture.name);
        // The transport counts over the whole test, so each case compares against the count before
        // it.
        const std::size_t before = transport->requestCount();
        serve(picture.response);
        EXPECT_EQ(StringSize::pictureSizeWithSelf(picture.address), picture.size);
        EXPECT_EQ(transport->requestCount() - before, picture.requests);
    }
    // The picture that came is kept: asked again, it is measured without a request.
    serve(reply(500, ""));
    EXPECT_EQ(StringSize::pictureSizeWithSelf(kPictureAddress), (ui::Size{30, 20}));
    // Four web addresses made one request each; the address without a host and the repeated one
    // added none.
    EXPECT_EQ(transport->requestCount(), 4u);
}

TEST_F(PictureSizeTest, TheCallbackHearsOnTheMainLoopOrAtOnceForAKeptPicture) {
    // An empty answer leaves the request held until answerHeld supplies the reply.
    transport->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
    std::vector<ui::Size> sizes;
    StringSize::pictureSizeWithBlock(kPictureAddress, [&sizes](ui::Size size) { sizes.push_back(size); });
    EXPECT_TRUE(sizes.empty());
    ASSERT_TRUE(transport->answerHeld(reply(200, png(12, 34))));
    runPending();
    EXPECT_EQ(sizes, std::vector<ui::Size>{(ui::Size{12, 34})});

    StringSize::pictureSizeWithBlock(kPictureAddress, [&sizes](ui::Size size) { sizes.push_back(size); });
    // The main loop has not been run since the call, so a second entry shows that the callback ran
    // inside it.
    EXPECT_EQ(sizes.size(), 2u) << "a kept picture is answered within the call";
    EXPECT_EQ(sizes.back(), (ui::Size{12, 34}));
    EXPECT_EQ(transport->requestCount(), 1u);

    StringSize::pictureSizeWithBlock("", [&sizes](ui::Size size) { sizes.push_back(size); });
    // Without a third callback the last entry would still be 12 by 34.
    EXPECT_EQ(sizes.back(), (ui::Size{})) << "no address: zero";
}

}  // namespace
}  // namespace lumesca

/*
 * Builds sample pictures and sets up the held-request network that the image tests use. A request
 * sent through the recording transport stays unanswered until a test calls answer, which also runs
 * the main loop so that the results can be read straight away.
 */
#include "SdkFixture.h"

#include <utility>

#include "platform/img/PngCodec.h"
#include "platform/sdk/ImageDownloader.h"

namespace sdk::test {

ui::ImagePtr SdkFixture::picture(int width, int height, img::Pixel colour) {
    auto bitmap = std::make_shared<img::Bitmap>(width, height);
    bitmap->fill(colour);
    return ui::Image::withBitmap(std::move(bitmap));
}

std::string SdkFixture::pngBytes(int width, int height, img::Pixel colour) {
    img::Bitmap bitmap(width, height);
    bitmap.fill(colour);
    const auto encoded = img::encodePng(bitmap);
    // A failed encoding gives an empty string rather than an error.
    return encoded ? std::string(encoded->begin(), encoded->end()) : std::string();
}

void WebImageFixture::SetUp() {
    SdkFixture::SetUp();
    // Requests wait until the test answers them.
    transport->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
    ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(transport));
    // Without hooks, a test starts with no added headers and no check on whether a caller still
    // wants its picture.
    ImageDownloader::shared().setHeadersHook(nullptr);
    ImageDownloader::shared().setStillWantedHook(nullptr);
}

net::HttpResponse WebImageFixture::reply(int status, std::string body) {
    net::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

bool WebImageFixture::answer(int status, std::string body) {
    if (!transport->answerHeld(reply(status, std::move(body)))) {
        return false;
    }
    // Work the answer queued on the main loop is finished before this returns; with nothing held,
    // the loop is not run.
    runPending();
    return true;
}

}  // namespace sdk::test

/*
 * Routes the shared image downloader through a recording transport, so picture requests wait until
 * a test answers them, and makes solid pictures to answer with.
 */
#include "WidgetFixture.h"

#include <optional>

#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/ImageDownloader.h"

namespace lumesca::test {

void WidgetFixture::SetUp() {
    UiFixture::SetUp();
    // An empty optional means no immediate response, which leaves the request held for answer().
    transport->setHandler([](const net::HttpRequest&) { return std::optional<net::HttpResponse>(); });
    sdk::ImageDownloader::shared().setHttpClient(std::make_shared<net::HttpClient>(transport));
}

ui::ImagePtr WidgetFixture::picture(int width, int height) {
    auto bitmap = std::make_shared<img::Bitmap>(width, height);
    bitmap->fill({90, 140, 200, 255});
    return ui::Image::withBitmap(std::move(bitmap));
}

std::string WidgetFixture::pngBytes(int width, int height) {
    img::Bitmap bitmap(width, height);
    bitmap.fill({90, 140, 200, 255});
    const auto encoded = img::encodePng(bitmap);
    // A failed encoding yields an empty string, not an error.
    return encoded ? std::string(encoded->begin(), encoded->end()) : std::string();
}

bool WidgetFixture::answer(int status, std::string body) {
    net::HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    if (!transport->answerHeld(std::move(response))) {
        return false;
    }
    // Runs the posted work before returning, so the caller can check the result of the answer at
    // once.
    runPending();
    return true;
}

}  // namespace lumesca::test

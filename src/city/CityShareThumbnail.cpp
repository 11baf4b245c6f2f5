/*
 * Supplies the picture and the encoded bytes of a share, from a web address or from the app's
 * bundle. fetch encodes a downloaded picture under the size limit and turns to resourceThumbnail
 * when that yields nothing usable. Both paths hand the caller's callback a complete Thumbnail.
 */
#include "city/CityShareThumbnail.h"

#include <utility>

#include "foundation/ImageData.h"
#include "foundation/Log.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"
#include "platform/os/RunLoop.h"
#include "platform/os/URLOpener.h"
#include "platform/sdk/ImageDownloader.h"
#include "profile/MyViewComtroller.h"

namespace lumesca::CityShareThumbnail {
namespace {

bool cityThumbnailIsWebAddress(const std::string& url) {
    const std::string scheme = os::URLOpener::schemeOf(url);
    return scheme == "http" || scheme == "https";
}

std::string cityThumbnailData(const ui::ImagePtr& image) {
    // The string serves as a byte container and may hold zero bytes, so use its size and never
    // treat it as C text.
    const Bytes data = ImageData::dataRepresentation(image, kMaxBytes);
    return std::string(data.begin(), data.end());
}

}  // namespace

Thumbnail resourceThumbnail() {
    const auto path = os::Bundle::main().resourcePath("headPic", "jpg");
    const auto bytes = path ? os::readFile(*path) : std::nullopt;
    if (!bytes) {
        LOG_ERROR("the resource headPic.jpg is missing");
    }
    Thumbnail thumbnail;
    // A missing file is logged but does not stop the work: an empty string is passed on in its
    // place.
    thumbnail.image = MyViewComtroller::shareThumbnailFrom(bytes.value_or(std::string()));
    thumbnail.data = cityThumbnailData(thumbnail.image);
    return thumbnail;
}

void fetch(const std::string& url, std::function<void(Thumbnail thumbnail)> then) {
    if (!cityThumbnailIsWebAddress(url)) {
        LOG_DEBUG("the share thumbnail address {} is not a web address; the app's own is used", url);
        // Posted and not called directly, so the caller can finish its own setup first, just as
        // with a download.
        os::dispatch_main([then = std::move(then)] { then(resourceThumbnail()); });
        return;
    }
    // The address is captured by value, because the caller's string may be gone when the download
    // ends.
    sdk::ImageDownloader::shared().download(url, [url, then = std::move(then)](
                                                     const sdk::ImageDownloader::Result& result) {
        Thumbnail thumbnail;
        if (result.image) {
            thumbnail.image = result.image;
            thumbnail.data = cityThumbnailData(result.image);
        }
        // A failed download leaves the data empty, so this one test covers it together with failed
        // encoding and oversize: 30,000 bytes pass, 30,001 do not.
        if (thumbnail.data.empty() || thumbnail.data.size() > kMaxBytes) {
            LOG_DEBUG("the share thumbnail {} is unusable; the app's own is used", url);
            thumbnail = resourceThumbnail();
        }
        then(std::move(thumbnail));
    });
}

}  // namespace lumesca::CityShareThumbnail

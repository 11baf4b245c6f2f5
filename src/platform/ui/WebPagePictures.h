#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace ui {

// Pictures fetched for one page, by their whole web address: they go with the page.
using WebPagePictureSet = std::map<std::string, ImagePtr>;

// The pictures of one web page, found among those fetched for it or where the app already has them: never
// fetched here. A picture's address
// is its source resolved against the page's base address; a file among the app's bundled resources is the
// catalogue's picture of that name, any other address (a picture the app downloaded, or one a test gives)
// is the catalogue's picture under the whole address. Files outside the resources are not read. Each
// address is looked up once a page, so a page lays out and draws with the same pictures.
class WebPagePictures {
  public:
    // `own` holds the pictures fetched for this page, looked at before the catalogue; `charset` is the page's,
    // which the queries of its pictures' addresses are written in.
    explicit WebPagePictures(std::string baseURL, std::shared_ptr<const WebPagePictureSet> own = nullptr,
                             std::string charset = {})
        : baseURL_(std::move(baseURL)), own_(std::move(own)), charset_(std::move(charset)) {}

    // A <base> element of the page moves the base address.
    void setBaseURL(std::string baseURL) { baseURL_ = std::move(baseURL); }
    const std::string& baseURL() const { return baseURL_; }
    const std::string& charset() const { return charset_; }

    // The picture of `source`, or nothing when the app has none (an empty source has none).
    ImagePtr picture(const std::string& source);

    // The web addresses (http or https) of the pictures looked up so far that the app has none of, each once:
    // what a caller that fetches pages fetches and adds to the catalogue before it shows the page again.
    std::vector<std::string> missingWebAddresses() const;

    // The catalogue name of `source` seen from `baseURL` on a page of `charset`; empty when it names nothing
    // the app may show. A web address is the one its server is asked at, percent-encoded.
    static std::string catalogueName(const std::string& source, const std::string& baseURL,
                                     const std::string& charset = {});

  private:
    std::string baseURL_;
    std::shared_ptr<const WebPagePictureSet> own_;
    std::string charset_;
    std::map<std::string, ImagePtr> found_;
};

}  // namespace ui

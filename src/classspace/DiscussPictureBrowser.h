#pragma once

#include <memory>
#include <string>

#include "platform/sdk/PhotoBrowser.h"

namespace ui {
class ViewController;
}

namespace lumesca {

// One discussion picture full screen, as the discussion list and the detail show it: the browser's own
// flags set, its controls free to hide. The screen keeps one and hands it the address.
class DiscussPictureBrowser : public sdk::PhotoBrowserDelegate,
                              public std::enable_shared_from_this<DiscussPictureBrowser> {
  public:
    void present(ui::ViewController& host, const std::string& url);

    std::size_t numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser& browser) override;
    std::shared_ptr<sdk::BrowserPhoto> photoBrowser_photoAtIndex(sdk::PhotoBrowser& browser,
                                                                 std::size_t index) override;

    const std::shared_ptr<sdk::BrowserPhoto>& m_expandPhoto() const { return expandPhoto_; }

  private:
    std::shared_ptr<sdk::BrowserPhoto> expandPhoto_;
};

}  // namespace lumesca

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/ADTAlbumItemInfo.h"
#include "platform/sdk/PhotoBrowser.h"
#include "platform/ui/Alert.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// The app's photo browser: the platform browser under the app's own navigation bar, with a modal look
// (`isPresent`) and an album mode whose bottom bar lets the album's owner make the photo in view the
// album's cover. Flags and album items are set by the opening screen before the browser shows.
class AlbumPhotoBrowser : public sdk::PhotoBrowser, public ui::AlertDelegate {
  public:
    static constexpr const char* kCoverSetNotification = "NotiAlbumCoverImageSetSucess";
    static constexpr double kAlbumBarHeight = 44;

    explicit AlbumPhotoBrowser(std::weak_ptr<sdk::PhotoBrowserDelegate> delegate);

    void viewDidLoad() override;

    bool isPresent = false;
    bool isFromAlbum = true;
    bool isMyself = false;
    bool isQXPhoto = false;
    bool defaultView = false;
    // One item per photo, in photo order; a photo without an item has no cover to set.
    std::vector<std::shared_ptr<ADTAlbumItemInfo>> m_arrItemData;
    std::shared_ptr<ADTAlbumItemInfo> m_currentData;

    void setCoverBtnClicked();
    void alertClickedButtonAtIndex(ui::Alert& alert, int index) override;
    void seeInfoBtnClicked() {}

    const std::shared_ptr<ui::ImageView>& navigationBG() const { return navigationBG_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& bottom() const { return bottom_; }
    const std::shared_ptr<ui::ImageView>& uploadIcon() const { return uploadIcon_; }
    const std::shared_ptr<ui::Button>& setCoverBtn() const { return setCoverBtn_; }
    const std::shared_ptr<ui::Button>& infoBtn() const { return infoBtn_; }

  protected:
    void didShowPhotoAtIndex(std::size_t index) override;

  private:
    std::shared_ptr<ADTAlbumItemInfo> itemAt(std::size_t index) const;
    void buildAlbumBar();
    void sendCoverCommand(const ADTAlbumItemInfo& item);
    void showTip(const std::string& text);

    std::shared_ptr<ui::ImageView> navigationBG_;
    std::shared_ptr<ui::Button> backBtn_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> bottom_;
    std::shared_ptr<ui::ImageView> uploadIcon_;
    std::shared_ptr<ui::Button> setCoverBtn_;
    std::shared_ptr<ui::Button> infoBtn_;
};

}  // namespace lumesca

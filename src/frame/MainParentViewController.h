#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/MainCollectionView.h"
#include "frame/MainViewControllerBase.h"

namespace os {
struct Notification;
}

namespace ui {
class Label;
}

namespace lumesca {

class HeadIcon;
class LoginUserChildrenInfoDTO;
class MainParentViewControllerPhotoChange;
struct MainCollectionManager;

// The parent's first tab ("首页"), made once per login by the tab root. A parent acts for one child at a
// time: between the carousel and the grid a bar shows one avatar per child and the selected child's name,
// school and class, and the grid's entries (home-school messages, the class timetable, the city channel,
// the prize centre, the second-parent offer, partner apps) open their screens for that child. The
// children are read once, when the tab is made. Registered by name.
class MainParentViewController : public MainViewControllerBase,
                                 public MainCollectionViewDataSource,
                                 public MainCollectionViewDelegate {
  public:
    static constexpr int kChildBarTag = 1001;
    static constexpr double kChildBarHeight = 40;
    static constexpr double kGridHeight = 219;
    static constexpr double kAvatarSize = 30;
    static constexpr double kAvatarSpacing = 50;
    static constexpr double kFirstAvatarCentre = 45;
    static constexpr double kAvatarBorderWidth = 1.5;
    // How long an avatar is pressed to change the child's photo.
    static constexpr double kAvatarPressSeconds = 1.0;
    // Columns of the children table.
    static constexpr const char* kChildNameColumn = "childrenName";
    static constexpr const char* kChildPhotoColumn = "cavatar";
    static constexpr int kNumberOfPerRow = 5;
    static constexpr const char* kEmotionName = "表情0";
    static constexpr const char* kAvatarPlaceholder = "headPic.jpg";
    static constexpr const char* kUpdateChildNameNotification = "UpdateChildName";
    static constexpr const char* kUpdateUseImageNotification = "UpdateUseImage";
    static constexpr const char* kUserHeadImageUrlKey = "userHeadImageUrl";
    // The user operation counted each time the home-school messages are opened.
    static constexpr const char* kHomeSchoolOperation = "3";

    void init() override;

    const std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>>& arrChildren() const { return arrChildren_; }
    std::size_t nChildIndex() const { return nChildIndex_; }
    // The selected child; null for a parent without children.
    std::shared_ptr<LoginUserChildrenInfoDTO> selectedChild() const;
    const std::vector<std::shared_ptr<HeadIcon>>& childIconList() const { return childIconList_; }
    const std::shared_ptr<ui::Label>& childNameLabel() const { return childNameLabel_; }
    const std::shared_ptr<MainCollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<MainCollectionManager>& collectionViewManager() const {
        return collectionViewManager_;
    }

    // Selects the child of that avatar; the selected one's avatar does nothing.
    void headClicked(const HeadIcon& avatar);
    // Selects the child of that avatar and offers to change the child's photo.
    void headLongPress(const HeadIcon& avatar);
    // Shows the selected child: name line, zoomed avatar, and the grid built for that child.
    void changeChildInfo();

    std::shared_ptr<MainCollectionManager> emotionManagerForView(MainCollectionView& view) override;
    std::optional<int> numberOfPerRow() override { return kNumberOfPerRow; }
    void didSelecteEmotion_atIndexPath(const std::shared_ptr<CollectionItem>& item,
                                       const ui::IndexPath& indexPath) override;

  protected:
    void buildGridArea(ui::View& page, double top) override;
    double gridAreaBottom() const override;
    double pageHeightMargin() const override { return 50; }
    bool tellsBannerFailures() const override { return true; }
    bool scrollsToTopOnLayout() const override { return false; }
    bool asksNewsBeforeHotApps() const override { return true; }
    double contentBottomMargin() const override { return 0; }
    double noticeGap() const override { return 10; }

  private:
    void createChildInfoView(ui::View& page, double top);
    std::shared_ptr<HeadIcon> makeAvatar(const LoginUserChildrenInfoDTO& child);
    std::optional<std::size_t> indexOfAvatar(const HeadIcon& avatar) const;
    void childPhotoChanged(const std::shared_ptr<LoginUserChildrenInfoDTO>& child, const std::string& url);
    void openEntry(const CollectionItem& item);
    void openLimitedEntry(const CollectionItem& item);
    void UpdateChildName(const os::Notification& notification);
    void updateUserImageMethod(const os::Notification& notification);
    void showSelectedChildName();

    std::vector<std::shared_ptr<LoginUserChildrenInfoDTO>> arrChildren_;
    std::size_t nChildIndex_ = 0;
    bool limitedAccount_ = false;
    std::vector<std::shared_ptr<HeadIcon>> childIconList_;
    std::shared_ptr<ui::Label> childNameLabel_;
    std::shared_ptr<MainCollectionView> collectionView_;
    std::shared_ptr<MainCollectionManager> collectionViewManager_;
    std::shared_ptr<MainParentViewControllerPhotoChange> photoChange_;
};

}  // namespace lumesca

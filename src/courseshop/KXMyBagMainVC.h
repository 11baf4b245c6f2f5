/*
 * Declares a screen that is its own data source and delegate for the history grid, so the grid
 * asks it for counts and items and reports taps back to it. The public methods are the entry
 * points for notifications, buttons and grid callbacks; the private ones build the view in steps.
 * Views are created in viewDidLoad, while the history list can exist earlier.
 */
#pragma once

#include <memory>
#include <string>

#include "courseshop/CourseShopScreenEntry.h"
#include "screens/BaseViewController.h"
#include "screens/InfoCollectionView.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace ui

namespace lumesca {

// The user's own corner of the course shop: a header with the user's name (and a parent's phone), four
// buttons to the bought courses, the cart, the notes and the favourites (refused to visitors), and the
// four most recently watched videos with a way to the whole history. Main thread only.
class KXMyBagMainVC : public BaseViewController,
                      public CourseShopScreenEntry,
                      public InfoCollectionViewDataSource,
                      public InfoCollectionViewDelegate {
  public:
    static constexpr const char* kTitle = "我的书包";
    static constexpr const char* kHistoryTitle = "最近观看的视频";
    static constexpr const char* kHistoryMore = "更多>";
    // An upper limit, not a fixed count: a shorter history is shown as it is.
    static constexpr std::size_t kHistoryShown = 4;
    // The tags tell the buttons apart within the panel; what a tap does is decided by the member
    // pointer given to addPanelButton, not by the tag.
    enum ButtonTag { kBoughtTag = 1000, kNoBuyTag = 1001, kNoteTag = 1002, kFavoriteTag = 1003 };

    ~KXMyBagMainVC() override;
    void init() override;
    void viewDidLoad() override;
    void setFromSide(bool side) override { fromSide = side; }

    void updateHistoryList();
    void updateUseName(const os::Notification& notification);
    void btnBought();
    void btnNoBuy();
    void btnNote();
    void btnFavorite();

    // Must agree with infoCollectionView_numberOfItemsInSection, which has items for section 0
    // only.
    std::optional<int> numberOfSectionsInInfoCollectionView(InfoCollectionView&) override { return 1; }
    int infoCollectionView_numberOfItemsInSection(InfoCollectionView&, int section) override;
    std::shared_ptr<const InfoCollectionManager> managerForInfoCollectionView_atSection(InfoCollectionView&,
                                                                                        int) override;
    void infoCollectionView_didSelectInfoItem_AtIndexPath(InfoCollectionView&,
                                                          const ui::IndexPath& indexPath) override;
    void infoCollectionView_didSelectSectionRightBtnAtSection(InfoCollectionView&, int) override;

    // The view accessors return null until viewDidLoad has run.
    const std::shared_ptr<ui::ScrollView>& scrbk() const { return scrbk_; }
    const std::shared_ptr<ui::Label>& labName() const { return labName_; }
    // Stays null for a teacher even after loading, because the phone line is built only for other
    // users; check it before use.
    const std::shared_ptr<ui::Label>& labPhone() const { return labPhone_; }
    // Set by the first updateHistoryList, which a notification can trigger before the view is
    // loaded, so it may be non-null while infoView() is still null.
    const std::shared_ptr<InfoCollectionManager>& infoListManager() const { return infoListManager_; }
    const std::shared_ptr<InfoCollectionView>& infoView() const { return infoView_; }

  private:
    void buildHeader();
    void buildButtonPanel();
    void addPanelButton(const char* picture, const char* spokenName, int tag, ui::Rect frame,
                        void (KXMyBagMainVC::*action)());
    void openForUser(const std::shared_ptr<ui::ViewController>& screen);

    // Parent of imgView_, viewChoose_ and infoView_; the two labels sit on imgView_ and so scroll
    // with the picture.
    std::shared_ptr<ui::ScrollView> scrbk_;
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::Label> labName_;
    std::shared_ptr<ui::Label> labPhone_;
    std::shared_ptr<ui::View> viewChoose_;
    std::shared_ptr<InfoCollectionManager> infoListManager_;
    std::shared_ptr<InfoCollectionView> infoView_;
};

}  // namespace lumesca

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "classspace/CSCommentItem.h"
#include "classspace/ClassFeedTakenComments.h"
#include "classspace/ClassSpaceRowLayout.h"
#include "classspace/ClassSpaceScreenEntry.h"
#include "classspace/CommentViewDelegate.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "classspace/RectViewForMessage.h"
#include "foundation/LatestRequest.h"
#include "foundation/OnePress.h"
#include "foundation/PagedList.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/sdk/PhotoBrowser.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace img {
class Bitmap;
}

namespace lumesca {

class ADTIMGroup;
class CommentView;
class RemoteImageView;
struct CSDynamicItem;

// The space of one class: its feed (tab 0), album posts (tab 1) or notices (tab 2), paged 25 posts at a
// time, with praise, comments and replies, the photo browser, the post menu and, for teachers, the class's
// header picture. The first page loads every time the screen shows.
class MainClassSpaceViewController : public SpeRefreshAndLoadViewController,
                                     public ClassSpaceScreenEntry,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public CommentViewDelegate,
                                     public RectViewForMessageDelegate,
                                     public MainClassSpaceTableViewCellDeledate,
                                     public sdk::PhotoBrowserDelegate,
                                     public sdk::ImagePickerControllerDelegate {
  public:
    static constexpr const char* kPageSize = "25";
    static constexpr double kHeaderHeight = 195;
    static constexpr double kHeaderPictureHeight = 150;
    static constexpr const char* kDefaultHeaderPicture = "logo_about_us_image@2x";
    static constexpr double kMenuHeight = 75;
    static constexpr double kMenuSlideSeconds = 0.3;

    MainClassSpaceViewController();
    ~MainClassSpaceViewController() override;

    void initWithGroup_withSelected(std::shared_ptr<ADTIMGroup> group, int tab) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- Pages ----
    void requestData(bool isHeader) override;
    // The first page again after the server took a change of the person's (a comment, a praise): a failure
    // of it is not that change's, so it shows no failure tip; the change shows from what the server took.
    void reloadAfterTakenChange();
    using Feed = PagedList<std::shared_ptr<CSDynamicItem>>;
    // The entries of a good reply's "list" to `page`, one post each, landed through the feed: a first page's
    // replace the posts shown, a next page's follow them, only those not shown yet. False, and nothing
    // changes, when the page is no longer current.
    bool parseGetDiscussListResponse(const nlohmann::json& list, const Feed::Page& page);
    const std::vector<std::shared_ptr<CSDynamicItem>>& posts() const { return posts_; }

    // ---- Header tabs and the post menu ----
    void OnSwitchButtonPress(int tag);
    void showMenu();
    // The dimming layer's touch, and the close after a menu choice: toggles the menu.
    void Touch();
    void showMenuWithBool_complete(bool show, std::function<void()> completion);
    // A menu column: 0 text, 1 picture, 2 voice; any other only closes the menu.
    void press_index(int index);
    void press_index(RectViewForMessage& /*menu*/, int index) override { press_index(index); }
    bool isMenuOpen() const { return menuOpen_; }
    // The bar's right button, which opens the menu or the photo composer.
    const std::shared_ptr<ui::Button>& menuButton() const { return m_rightBtn; }
    const std::shared_ptr<ui::View>& maskV() const { return maskV_; }
    const std::shared_ptr<RectViewForMessage>& menuV() const { return menuV_; }

    // ---- Row actions ----
    void praiseTalkWith_andisLove(std::int64_t row, bool praise);
    void openCommentBar(std::int64_t row, bool isComment, std::optional<CSCommentItem> repliedComment);
    void EndComment_withText(CommentView& bar, const std::string& text) override;
    void hideMoreComments(const std::shared_ptr<CSDynamicItem>& post);
    // Deletes the row's post on the server and reads nothing back. The rows keep their delete button hidden
    // and the feed does not listen to them, so no tap reaches it.
    void clickDeleteDelegate(std::int64_t row) override;
    void onSeeCurrentImageIdBigPic_withIndex(const std::vector<std::string>& paths, std::size_t index,
                                             const CSDynamicItem& post);
    const std::vector<std::string>& arrBigImage() const { return arrBigImage_; }
    std::size_t numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser& browser) override;
    std::shared_ptr<sdk::BrowserPhoto> photoBrowser_photoAtIndex(sdk::PhotoBrowser& browser,
                                                                 std::size_t index) override;

    // ---- The class header picture (teachers) ----
    // Offers the photo library and the camera for a new header picture.
    void magnifyImage();
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;
    // The picture the teacher chose, uploaded as the class's header.
    void uploadHeaderPicture(const img::Bitmap& picture);

    // ---- Table ----
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::string& classId() const;
    int tab() const { return tab_; }
    const std::string& strType() const { return strType_; }
    const std::shared_ptr<RemoteImageView>& picAds() const { return picAds_; }
    const std::shared_ptr<CommentView>& commentV() const { return commentV_; }
    // How many row layouts were worked out to learn the rows' heights, for the layout cache's users.
    std::size_t rowsMeasured() const { return rowsMeasured_; }

  private:
    bool hasMenuButton() const;
    void configureRightButton();
    void loadHeaderPicture();
    // The class's header picture as the server holds it, into the header.
    void askHeaderPicture();
    void loadTheme();
    // A page of the feed; `tipOnFailure`: a transport failure says "请求失败".
    void askPage(bool isHeader, bool tipOnFailure);
    void showTip(const std::string& text);
    // What the server took from the comment bar, on its post in the rows shown.
    void showTakenComments();
    // The server deleted a post, or a comment: it leaves the rows shown.
    void postDeleted(const std::string& postId);
    void commentDeleted(const std::string& commentId);
    void configureCell(MainClassSpaceTableViewCell& cell, int row);
    void pushDetail(const std::shared_ptr<CSDynamicItem>& post);
    void pushComposer(const std::string& className, int index);
    void buildMenu();
    void toggleMenu();
    // Shows the rows again from their posts; a post whose rows change drops its layout first.
    void redrawRows();
    // The row's layout at the screen's width, worked out once per post and kept until the post changes.
    const ClassSpaceRowLayout& rowLayout(int row);

    std::shared_ptr<ADTIMGroup> group_;
    int tab_ = 0;
    std::string strType_ = "0";
    // Paged by the last post's id; the tab is the screen's own, so the feed has no key to switch.
    Feed feed_;
    const std::vector<std::shared_ptr<CSDynamicItem>>& posts_ = feed_.rows();
    bool menuOpen_ = false;
    std::shared_ptr<ui::View> maskV_;
    std::shared_ptr<RectViewForMessage> menuV_;
    std::shared_ptr<RemoteImageView> picAds_;
    // Header pictures this feed sent and has not heard of: it shows each itself once taken, so the owner's
    // announcement is for the other feeds of the class.
    std::size_t headerPicturesOut_ = 0;
    LatestRequest headerRequests_;
    std::shared_ptr<CommentView> commentV_;
    // The post the comment bar was opened for. Reloads replace the rows under the open bar, so its comment
    // goes by the post, not by the row.
    std::shared_ptr<const CSDynamicItem> commentedPost_;
    bool bIsComment_ = true;
    // The bar's send button: one comment at a time, the button disabled while it is out.
    OnePress commenting_;
    std::optional<CSCommentItem> beReplyItem_;
    ClassFeedTakenComments takenComments_;
    std::vector<std::string> arrBigImage_;
    // Each shown post's row layout at the width it was worked out for. Entries go with their posts: a first
    // page replaces them all.
    std::unordered_map<const CSDynamicItem*, ClassSpaceRowLayout> rowLayouts_;
    // Today and yesterday for the posts' times, told when the first page arrives.
    LocalTimeUtil::RecentDays postDays_;
    std::size_t rowsMeasured_ = 0;
};

}  // namespace lumesca

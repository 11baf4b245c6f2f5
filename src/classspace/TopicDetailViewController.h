#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "classspace/CSCommentItem.h"
#include "classspace/ClassSpacePostScreenEntry.h"
#include "classspace/ClassSpacePraiseLineHighlight.h"
#include "classspace/CommentViewDelegate.h"
#include "foundation/OnePress.h"
#include "platform/sdk/PhotoBrowser.h"
#include "platform/ui/TableViewProtocols.h"
#include "platform/ui/WebView.h"
#include "screens/BaseViewController.h"
#include "widgets/CommonAlertViewDelegate.h"
#include "widgets/TQRichTextView.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TableView;
}  // namespace ui

namespace lumesca {

class AudioButton;
class CommentView;
class RemoteImageView;
struct CSDynamicItem;

// "详情": one class-space post on a page of its own, working on the feed's own record so that what changes
// here shows in the feed. The author, the body as a safe HTML page, the photos or the voice, praise and
// comment buttons, the praisers and the comments, paged 10 at a time as the page is scrolled to its bottom.
// The user praises, comments, deletes own comments and own posts (each after a confirmation) and opens the
// photos full-screen. Every reply is judged: a refusal tips its "desc" and changes nothing.
class TopicDetailViewController : public BaseViewController,
                                  public ClassSpacePostScreenEntry,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::WebViewDelegate,
                                  public CommentViewDelegate,
                                  public CommonAlertViewDelegate,
                                  public sdk::PhotoBrowserDelegate,
                                  public TQRichTextViewDelegate,
                                  public ClassSpacePraiseLineHighlight {
  public:
    static constexpr std::int64_t kCommentStep = 20;
    static constexpr const char* kCommentPageSize = "10";
    static constexpr std::size_t kPraiseNamesShown = 50;
    static constexpr int kDeletePostTag = 101;
    static constexpr int kDeleteCommentTag = 102;

    TopicDetailViewController();
    ~TopicDetailViewController() override;

    void initWithDynamic_withClassId(std::shared_ptr<CSDynamicItem> post, const std::string& classId) override;

    // ---- Comments ----
    void GetCommentListAndRefresh();
    double heightForRow(std::size_t row) const;
    void refreshCommentList();
    void HideMoreComment();
    void ExpandMoreComment();
    // Reply mode: the comment bar answers `comment` (none: back to commenting on the post). Nothing on the
    // page switches it on; replies are made from the feed.
    void setBeReplyItem(std::optional<CSCommentItem> comment);

    // ---- Actions ----
    void clickLove();
    void clickComment();
    void ClickDelete();
    // A tap on a comment row: asks to delete it when it is the user's own.
    void TapGesture(std::size_t row);
    void magnifyImage(std::size_t index);
    void pushUserDetail() {}

    // ---- Answers ----
    void EndComment_withText(CommentView& bar, const std::string& text) override;
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    bool shouldStartLoad(ui::WebView& webView, const ui::URLRequest& request, ui::WebNavigationType type) override;
    void didFinishLoad(ui::WebView& webView) override;
    // A touch ending on a web address in a rich-text view opens the address outside the app; nothing on the
    // page is such a view today.
    void richTextView_touchEndRun(TQRichTextView& view, const std::shared_ptr<TQRichTextBaseRun>& run) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::optional<double> heightForFooter(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;
    std::size_t numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser& browser) override;
    std::shared_ptr<sdk::BrowserPhoto> photoBrowser_photoAtIndex(sdk::PhotoBrowser& browser,
                                                                 std::size_t index) override;

    // ---- What the page shows ----
    const std::shared_ptr<CSDynamicItem>& dynamic() const { return dynamic_; }
    const std::string& strClassId() const { return strClassId_; }
    std::int64_t iShowComments() const { return iShowComments_; }
    bool isFetchingComments() const { return fetchingComments_.isOut(); }
    double scrollViewHeight() const { return scrollViewHeight_; }
    const std::vector<std::string>& arrBigImage() const { return arrBigImage_; }
    const std::shared_ptr<ui::ScrollView>& bgScrollView() const { return bgScrollView_; }
    const std::shared_ptr<RemoteImageView>& headView() const { return headView_; }
    const std::shared_ptr<ui::Label>& labelUsrName() const { return labelUsrName_; }
    const std::shared_ptr<ui::ImageView>& userIcon() const { return userIcon_; }
    const std::shared_ptr<ui::ImageView>& userIconName() const { return userIconName_; }
    const std::shared_ptr<ui::Label>& labelTime() const { return labelTime_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
    // Null for a voice post or an empty text.
    const std::shared_ptr<ui::WebView>& content() const { return content_; }
    const std::shared_ptr<ui::View>& imageBK() const { return imageBK_; }
    const std::vector<std::shared_ptr<RemoteImageView>>& photoViews() const { return photoViews_; }
    const std::shared_ptr<AudioButton>& audioBtn() const { return audioBtn_; }
    const std::shared_ptr<ui::Button>& loveButton() const { return loveButton_; }
    const std::shared_ptr<ui::Button>& commentButton() const { return commentButton_; }
    const std::shared_ptr<ui::ImageView>& praisedIcon() const { return praisedIcon_; }
    const std::shared_ptr<ui::Label>& praiseList() const { return praiseList_; }
    // Null until the post has a comment.
    const std::shared_ptr<ui::TableView>& tableCommentList() const { return tableCommentList_; }
    const std::shared_ptr<CommentView>& commentV() const { return commentV_; }

    // The base address the body loads with: the resource folder, as a file address.
    static std::string bodyBaseURL();

  private:
    void buildPage();
    void buildHeader();
    void buildBody();
    void buildPhotos();
    void buildVoice();
    void buildButtons();
    void buildPraiseLine();
    void makeCommentTable(double height);
    void createStaticHtml();
    // Stacks every block under the body again and sizes the scroll content.
    void layoutBelowBody();
    void refreshButtons();
    // Puts the praise line, unhighlighted, on its label and sizes the label to it.
    void showPlainPraiseLine() override;
    ui::Label* praiseLineLabel() const override { return praiseList_.get(); }
    double commentRowsHeight() const;
    // Whether the page wants fewer comments than it has loaded.
    bool hidesLoadedComments() const;
    // The table's height when the page is built, and after each re-sizing.
    double builtCommentTableHeight() const;
    double refreshedCommentTableHeight() const;
    std::size_t loadedComments() const;
    void mergeCommentPage(const nlohmann::json& reply);
    // Follows what the server took of the post, whichever page asked.
    void followPost();
    // A comment the server took (ClassFeedChanges::kCommentTaken's user info) onto the post and the page.
    void showTakenComment(const nlohmann::json& comment);
    void removeComment(const std::string& commentId);
    void confirmDelete(int tag, const std::string& itemId, const std::string& text);
    void showTip(const std::string& text);
    // Takes the waiting view away and tips a refusal's "desc"; whether the reply was taken. The page's server
    // answers its praise and comments without a code: a reply is taken unless a code in it says refused.
    bool acceptReply(const nlohmann::json& reply);
    std::string thumbnailURL(const std::string& path) const;

    std::shared_ptr<CSDynamicItem> dynamic_;
    std::string strClassId_;
    std::int64_t iShowComments_ = 0;
    std::string strDelId_;
    std::vector<std::string> arrBigImage_;
    bool bIsComment_ = true;
    std::optional<CSCommentItem> beReplyItem_;
    OnePress fetchingComments_;
    // The last comment the server sent, after which the next page starts; the user's own comments are
    // listed after it without moving it, so the older ones still to load are asked for all the same.
    std::optional<std::string> commentCursor_;
    double scrollViewHeight_ = 0;

    std::shared_ptr<ui::ScrollView> bgScrollView_;
    std::shared_ptr<RemoteImageView> headView_;
    std::shared_ptr<ui::Label> labelUsrName_;
    std::shared_ptr<ui::ImageView> userIcon_;
    std::shared_ptr<ui::ImageView> userIconName_;
    std::shared_ptr<ui::Label> labelTime_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<ui::WebView> content_;
    std::shared_ptr<ui::View> imageBK_;
    std::vector<std::shared_ptr<RemoteImageView>> photoViews_;
    std::shared_ptr<AudioButton> audioBtn_;
    std::shared_ptr<ui::Button> loveButton_;
    std::shared_ptr<ui::Button> commentButton_;
    std::shared_ptr<ui::ImageView> praisedIcon_;
    std::shared_ptr<ui::Label> praiseList_;
    std::shared_ptr<ui::TableView> tableCommentList_;
    std::shared_ptr<CommentView> commentV_;
};

}  // namespace lumesca

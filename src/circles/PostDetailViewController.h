#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "circles/CirclePageList.h"
#include "circles/CommentModel.h"
#include "circles/ScreenViewController.h"
#include "circles/TopicCommentViewDelegate.h"
#include "foundation/LatestRequest.h"
#include "platform/sdk/PhotoBrowser.h"
#include "platform/sdk/QQMessages.h"
#include "platform/sdk/TencentAuthorization.h"
#include "platform/sdk/WeChatMessages.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace os {
class Timer;
}
namespace ui {
class Button;
class Control;
class GestureRecognizer;
class ImageView;
class Label;
class ScrollView;
class WebView;
}  // namespace ui

namespace lumesca {

struct CSDynamicItem;
class TopicCommentView;

// One topic post ("详情"): its title block, the body with emoji and a picture strip that moves on every
// 5 s, praise and share, its tags, and its comments ten a page with the comment bar below. Every page
// request while the flag is set asks for the post again and rebuilds the header. A praise answer and an
// accepted comment run the opener's refreshBlock. The strip keeps each picture at its place, so a tap
// opens the pager on the picture tapped; its one timer stops at every rebuild and with the screen.
//
// The share sheet (WeChat chat, moments, QQ) and the class-space body, picture and browser operations
// the class also carries live in their own files. Main thread only.
class PostDetailViewController : public SpeRefreshAndLoadViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public TopicCommentViewDelegate,
                                 public ScreenScreenViewControllerDelegate,
                                 public sdk::WeChatDelegate,
                                 public sdk::TencentSessionDelegate,
                                 public sdk::PhotoBrowserDelegate {
  public:
    static constexpr const char* kTitle = "详情";
    static constexpr const char* kPageSize = "10";
    static constexpr const char* kMissingText = "null";
    static constexpr const char* kBlankBody = "   ";
    static constexpr const char* kStripPlaceholder = "app_one.jpg";
    static constexpr const char* kCommentsTitle = "大家都在说";
    static constexpr const char* kEmptyComment = "内容不能为空";
    static constexpr const char* kNetworkFailure = "网络异常";
    static constexpr const char* kRequestFailed = "请求失败";
    static constexpr int kDetailFailureTipSeconds = 2;
    static constexpr const char* kShareFailed = "分享失败";
    static constexpr const char* kQQAppId = "1100739846";
    static constexpr double kCommentBarHeight = 55;
    static constexpr double kStripHeight = 193;
    static constexpr double kStripSeconds = 5.0;
    static constexpr int kFirstStripTag = 900;
    static constexpr int kFirstShareTag = 201;

    PostDetailViewController();
    ~PostDetailViewController() override;

    // Pushes the post on the opener's navigation stack with a refreshBlock that reloads the opener's page
    // 1, holding the opener weakly.
    static void openFrom(SpeRefreshAndLoadViewController& opener, const std::string& cardId);
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willMoveToParentViewController(ui::ViewController* parent) override;

    // ---- Comments and the post ----
    void requestData(bool isRefresh) override;
    using Comments = CirclePageList<std::shared_ptr<CommentModel>>;
    // The comments of a good reply's "data" to `page`, one CommentModel an element, landed through the list:
    // a first page's replace the comments shown, a next page's follow them, only those not shown yet; false
    // when the page is no longer current.
    bool parseCommentGroup(const nlohmann::json& data, const Comments::Page& page);
    void requestDetail();
    // A detail that did not come: says so while no post is shown, and marks it to be asked again.
    void detailLoadFailed(const std::string& tip);
    void createDetailViewWithDic(const nlohmann::json& reply);
    void refreshPreView() override { bNeedRefresh = true; }

    // ---- Actions ----
    void likeButtonClicked(ui::Button& button);
    void shareButtonClicked();
    void imgTap(int tag);
    void scrollTimer();
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void topicCommentViewCommit(const std::string& text) override;
    void refreshDetail() override { needRefreshDetail = false; }
    const std::shared_ptr<TopicCommentView>& commentView();

    // ---- Sharing ----
    void createShareView();
    void shareBtnClicked(ui::Control& sender);
    void cancelBtnClicked();
    void shareToWechat();
    void shareToWechatCircle();
    void shareToQQ();
    void handleSendResult(sdk::QQSendResult code);
    void onReq(const sdk::WeChatRequest& request) override;
    void onResp(const sdk::WeChatResponse& response) override;

    // ---- Class-space operations ----
    void createStaticHtml();
    void magnifyImage(int tag);
    void onSeeCurrentImageIdBigPic_withIndex(const std::string& url, std::size_t index);
    std::size_t numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser& browser) override;
    std::shared_ptr<sdk::BrowserPhoto> photoBrowser_photoAtIndex(sdk::PhotoBrowser& browser,
                                                                 std::size_t index) override;
    void photoBrowser_didDisplayPhotoAtIndex(sdk::PhotoBrowser& browser, std::size_t index) override;
    void photoBrowserDidFinishModalPresentation(sdk::PhotoBrowser& browser) override;
    // Cut to the strip's proportions, centred.
    static ui::ImagePtr cutImage(const ui::ImagePtr& image);

    // ---- Table ----
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::string card_id;
    std::function<void()> refreshBlock;
    bool needRefreshDetail = false;
    bool bNeedRefresh = false;
    std::shared_ptr<CSDynamicItem> dynamic;
    std::shared_ptr<ui::WebView> content;

    const std::optional<nlohmann::json>& detailDict() const { return detailDict_; }
    std::int64_t zan_num() const { return zan_num_; }
    bool is_Zan() const { return is_Zan_; }
    const std::vector<std::string>& imageArray() const { return imageArray_; }
    // The strip's pictures by place; null where none has arrived.
    const std::vector<ui::ImagePtr>& stripImages() const { return stripImages_; }
    std::int64_t timeCount() const { return timeCount_; }
    const std::shared_ptr<os::Timer>& stripTimer() const { return stripTimer_; }
    const std::vector<std::shared_ptr<CommentModel>>& comments() const { return comments_.rows(); }
    // The last comment page that landed, from 1; 0 before the first. It moves only when a page lands, so a
    // page that failed or was refused is asked again by the next pull-up.
    int nPage() const { return comments_.nextPageNumber() - 1; }
    const std::vector<std::string>& arrBigImage() const { return arrBigImage_; }

    const std::shared_ptr<ui::View>& titleView() const { return titleView_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Label>& zanLabel() const { return zanLabel_; }
    const std::shared_ptr<ui::View>& shareView() const { return shareView_; }
    const std::shared_ptr<ui::View>& tipView() const { return tipView_; }
    const std::shared_ptr<ui::Label>& tagsLabel() const { return tagsLabel_; }
    const std::shared_ptr<ui::ImageView>& shareMaskView() const { return shareMaskView_; }
    const std::shared_ptr<ui::ImageView>& shareBtnView() const { return shareBtnView_; }
    const std::shared_ptr<sdk::TencentAuthorization>& QQauth() const { return QQauth_; }

  private:
    void buildTitleBlock(const nlohmann::json& reply);
    void buildBody(const nlohmann::json& reply);
    void buildStrip();
    void buildShareBar(const nlohmann::json& reply);
    void buildTags(const nlohmann::json& reply);
    void stopStripTimer();
    void praiseAnswered(bool accepted, const std::shared_ptr<ui::Button>& button);
    void commentAnswered(const nlohmann::json& reply);
    void requestComments(bool isRefresh);
    void commentPraiseAccepted();
    void showTip(const std::string& text, int seconds);
    void shareToWechatScene(sdk::WeChatScene scene);
    std::string detailText(const char* key) const;

    LatestRequest detailRequests_;
    std::optional<nlohmann::json> detailDict_;
    // The last detail asked for did not come: the next appearance asks again.
    bool detailFailed_ = false;
    std::int64_t zan_num_ = 0;
    bool is_Zan_ = false;
    std::vector<std::string> imageArray_;
    std::vector<ui::ImagePtr> stripImages_;
    std::int64_t timeCount_ = 0;
    std::shared_ptr<os::Timer> stripTimer_;
    Comments comments_;
    std::vector<std::string> arrBigImage_;
    std::shared_ptr<sdk::BrowserPhoto> expandPhoto_;

    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::View> titleView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Label> zanLabel_;
    std::shared_ptr<ui::View> shareView_;
    std::shared_ptr<ui::View> tipView_;
    std::shared_ptr<ui::Label> tagsLabel_;
    std::shared_ptr<TopicCommentView> commentView_;
    std::shared_ptr<ui::ImageView> shareMaskView_;
    std::shared_ptr<ui::ImageView> shareBtnView_;
    std::shared_ptr<sdk::TencentAuthorization> QQauth_;
};

}  // namespace lumesca

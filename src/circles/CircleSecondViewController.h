#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "circles/CirclePageList.h"
#include "circles/CircleSecondModel.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Button;
class Control;
class ImageView;
class ScrollView;
class View;
}  // namespace ui

namespace lumesca {

// The posts of one topic circle, ten a page: a strip of label tabs ("全部" and the circle's labels), the
// sort menu ("最新发布", "最新回复"), the posts, and the publish bar. The top bar opens the user's own posts
// and the search. Whatever filter and order are in force, the strip and the menu mark them, also after the
// strip is rebuilt on a later appearance. Main thread only.
class CircleSecondViewController : public SpeRefreshAndLoadViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
  public:
    static constexpr const char* kAllLabels = "全部";
    static constexpr const char* kSortTitle = "排序";
    static constexpr const char* kNewestPosts = "最新发布";
    static constexpr const char* kNewestReplies = "最新回复";
    static constexpr const char* kPublishTitle = "分享您的想法，与大家说说吧";
    static constexpr const char* kPageSize = "10";
    static constexpr const char* kRequestFailed = "请求失败";
    static constexpr int kFirstTabTag = 200;
    static constexpr int kFirstOptionTag = 300;
    static constexpr double kTabHeight = 37;

    CircleSecondViewController();
    void init() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // ---- Posts ----
    void requestData(bool isRefresh) override;
    using Posts = CirclePageList<std::shared_ptr<CircleSecondModel>>;
    // The posts of a good reply's "data" to `page`, landed through the list: a first page's replace the
    // posts shown, a next page's follow them, only those not shown yet; false when the page is no longer
    // current.
    bool parsetopicGroup(const nlohmann::json& data, const Posts::Page& page);
    void refreshPreView() override { bNeedRefresh = true; }
    // Whether a change the server took (CircleCardChanges) is of this circle or of a post it lists.
    bool showsChange(const nlohmann::json& change) const;

    // ---- Labels, strip and sort menu ----
    void requestTip();
    void setUI();
    void tipButtonClicked(ui::Button& sender);
    void moreBtnSelected();
    void createMoreView();
    void moreButtonClicked(ui::Button& sender);

    // ---- Other screens ----
    void publicButtonClicked();
    void moreClicked();
    void searchButtonClicked();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::string topicTitle;
    std::string topicID;
    bool bNeedRefresh = false;

    const std::string& selecteName() const { return selecteName_; }
    const std::string& orderState() const { return orderState_; }
    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::shared_ptr<CircleSecondModel>>& posts() const { return posts_.rows(); }
    // The last page that landed, from 1; 0 before the first. It moves only when a page lands, so a page that
    // failed or was refused is asked again by the next pull-up.
    int nPage() const { return posts_.nextPageNumber() - 1; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    const std::shared_ptr<ui::Button>& moreBtn() const { return moreBtn_; }
    const std::shared_ptr<ui::View>& moreView() const { return moreView_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<ui::Button>& publicButton() const { return publicButton_; }
    bool isMenuOpen() const { return isClick_ % 2 == 1; }

  private:
    void buildPublishBar();
    void closeMoreView();
    // The index of the tab that stands for the filter in force, if the strip holds one.
    std::optional<std::size_t> tabOfFilter() const;

    std::string selecteName_;
    std::string orderState_ = "1";
    std::vector<std::string> titles_;
    std::vector<std::string> titleArray_{kNewestPosts, kNewestReplies};
    std::int64_t isClick_ = 0;
    std::int64_t scrollIndex_ = 0;
    std::int64_t contentSizeWidth_ = 0;
    std::int64_t titleWidth_ = 0;
    Posts posts_;

    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::ScrollView> titleScrollView_;
    std::shared_ptr<ui::Button> moreBtn_;
    std::shared_ptr<ui::ImageView> btnImage_;
    std::shared_ptr<ui::View> moreView_;
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<ui::Button> searchButton_;
    std::shared_ptr<ui::Button> publicButton_;
};

}  // namespace lumesca

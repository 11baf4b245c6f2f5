#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "circles/CirclePageList.h"
#include "circles/MyPostModel.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Button;
}

namespace lumesca {

// "我的帖子": the posts the user published ("我发布的") and the replies the user wrote ("我回复的"), one list
// at a time, ten a page. A tab switch starts the other list at page 1 and drops what the previous tab
// still had on its way. Rows open the post detail; the search button opens the circle search of the
// circle it was opened from. Main thread only.
class MyPostViewController : public SpeRefreshAndLoadViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "我的帖子";
    static constexpr const char* kPostsTab = "我发布的";
    static constexpr const char* kRepliesTab = "我回复的";
    static constexpr const char* kRequestFailed = "请求失败";
    static constexpr const char* kPageSize = "10";
    static constexpr int kPostsTag = 201;
    static constexpr int kRepliesTag = 202;

    MyPostViewController();
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void requestData(bool isRefresh) override;
    void refreshPreView() override { bNeedRefresh = true; }
    // Whether a change the server took (CircleCardChanges) is a post of hers or of a post she lists.
    bool showsChange(const nlohmann::json& change) const;
    void TopButtonClicked(ui::Button& sender);
    void searchButtonClicked();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::string topicID;
    bool bNeedRefresh = false;

    std::int64_t index() const { return index_; }
    const std::vector<std::shared_ptr<MyPostModel>>& myPostArray() const { return myPostArray_.rows(); }
    const std::vector<std::shared_ptr<MyReplyModel>>& myReplyArray() const { return myReplyArray_.rows(); }

  private:
    void buildTabs();

    std::int64_t index_ = 0;
    const std::string searchText_;
    CirclePageList<std::shared_ptr<MyPostModel>> myPostArray_;
    CirclePageList<std::shared_ptr<MyReplyModel>> myReplyArray_;
    std::shared_ptr<ui::Button> postsButton_;
    std::shared_ptr<ui::Button> repliesButton_;
};

}  // namespace lumesca

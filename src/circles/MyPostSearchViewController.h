#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "circles/CirclePageList.h"
#include "circles/MyPostModel.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Label;
}

namespace lumesca {

class CircleSearchField;

// A keyword search in the user's own posts (`type` "1") or replies ("2"), ten a page. Only the "搜索"
// button searches, and only for a keyword. The keyword and its results stay across appearances, so a
// later load-more continues the same search. Main thread only.
class MyPostSearchViewController : public SpeRefreshAndLoadViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
  public:
    static constexpr const char* kNoResult = "未搜索到相关结果";
    static constexpr const char* kRequestFailed = "请求失败";

    MyPostSearchViewController();
    void init() override;

    void searchButtonClicked();
    void requestData(bool isRefresh) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::string type;

    const std::string& searchText() const { return searchText_; }
    const std::vector<std::shared_ptr<MyPostModel>>& myPostArray() const { return myPostArray_.rows(); }
    const std::vector<std::shared_ptr<MyReplyModel>>& myReplyArray() const { return myReplyArray_.rows(); }
    const std::shared_ptr<CircleSearchField>& searchField() const { return searchField_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }

  private:
    bool searchesPosts() const { return type == "1"; }

    std::string searchText_;
    CirclePageList<std::shared_ptr<MyPostModel>> myPostArray_;
    CirclePageList<std::shared_ptr<MyReplyModel>> myReplyArray_;
    std::shared_ptr<CircleSearchField> searchField_;
    std::shared_ptr<ui::Label> tipLabel_;
};

}  // namespace lumesca

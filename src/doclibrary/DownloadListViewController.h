#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "doclibrary/DocModel.h"
#include "platform/sdk/TencentAuthorization.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"
#include "widgets/ActiveSearchBar.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace lumesca {

// "我的下载": the documents recorded in the downloads table, filtered by title while the search bar is
// active; a row opens its local copy in the reader, and its actions delete the download (row and file,
// after a confirmation) or send the file to the user's own computer through QQ. Leaving after a deletion
// runs `deletedBlock`, so the search page shows its rows' download state again.
//
// The screen also has a multi-select edit mode ("编辑" in the bar, with "全选" and "删除"), which initView
// puts in the navigation bar; the screen does not run initView itself. Main thread only.
class DownloadListViewController : public SpeRefreshAndLoadViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ActiveSearchResultsUpdating,
                                   public CommonAlertViewDelegate,
                                   public sdk::TencentSessionDelegate {
  public:
    static constexpr const char* kTitle = "我的下载";
    static constexpr const char* kSearchPlaceholder = "搜索已下载的文档";
    static constexpr const char* kDeleteQuestion = "确认删除该文档吗?";
    static constexpr const char* kDeleteAction = "删除";
    static constexpr const char* kSendAction = "发送至电脑";
    static constexpr const char* kShareFailedTip = "分享失败";
    static constexpr const char* kEditTitle = "编辑";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kSelectAllTitle = "全选";
    static constexpr const char* kQQAppId = "1100739846";
    static constexpr int kDeleteAlertTag = 2000;
    static constexpr std::size_t kPreviewImageBytes = 30000;

    DownloadListViewController();
    void init() override;
    void viewDidLoad() override;

    void initData() override;
    // The edit mode's buttons in the navigation bar: the right button "编辑", and "全选" and "删除", hidden
    // until editing.
    void initView() override;
    void editClicked();
    void selectAllClicked();
    void setDeletedBlock(std::function<void()> block) { deletedBlock_ = std::move(block); }

    void updateSearchResultsForActiveSearchText(const std::string& text) override;
    void deleteClicked();
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    void shareToQQ(int row);
    void backBtnClicked() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didDeselectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRow(ui::TableView&, const ui::IndexPath&) override;
    std::vector<ui::TableViewRowAction> editActionsForRow(ui::TableView&, const ui::IndexPath&) override;

    const std::vector<DocModel::Ptr>& dataList() const { return dataList_; }
    // searchResults while the search bar is active, else dataList.
    const std::vector<DocModel::Ptr>& listInUse() const;
    const std::vector<int>& selectedList() const { return selectedList_; }
    bool isDeleted() const { return isDeleted_; }
    const std::shared_ptr<ActiveSearchBar>& activeSearchBar() const { return activeSearchBar_; }
    const std::shared_ptr<ui::Button>& editButton() const { return m_rightBtn; }
    const std::shared_ptr<ui::Button>& backButton() const { return backBtn; }
    const std::shared_ptr<ui::Button>& selectAllBtn() const { return selectAllBtn_; }
    const std::shared_ptr<ui::Button>& deleteBtn() const { return deleteBtn_; }

  private:
    void selectOnly(int row);
    // Empties selectedList and takes the marks off the table's rows with it.
    void clearSelection();
    std::shared_ptr<ui::Button> makeBarButton(const std::string& title, ui::Rect frame,
                                              void (DownloadListViewController::*action)());

    std::vector<DocModel::Ptr> dataList_;
    std::vector<DocModel::Ptr> searchResults_;
    std::vector<int> selectedList_;
    bool isDeleted_ = false;
    std::function<void()> deletedBlock_;
    std::shared_ptr<ActiveSearchBar> activeSearchBar_;
    std::shared_ptr<ui::Button> selectAllBtn_;
    std::shared_ptr<ui::Button> deleteBtn_;
};

}  // namespace lumesca

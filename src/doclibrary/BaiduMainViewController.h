#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doclibrary/CategorySearchDelegate.h"
#include "doclibrary/DocLibraryScreenEntry.h"
#include "doclibrary/DocModel.h"
#include "doclibrary/HeadCell.h"
#include "doclibrary/ListCellDelegates.h"
#include "foundation/PagedList.h"
#include "platform/ui/TableViewProtocols.h"
#include "screens/SpeRefreshAndLoadViewController.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

namespace lumesca {

class CategoryViewController;
class ListCell;

// The document library's search page, "百度文库": the default list of the grade word, a keyword search
// (pages from 0) or the applied category filter (pages from 1), page by page. Row 0 names the current
// search; each document is a ListCell whose reuse identifier is "listId_<doc_id>", so a row keeps its
// transfer while the list scrolls. A page number counts only once a good reply brought that page, so a
// failed load-more asks for the same page again. Only the last request's page is shown, a next page only
// after the rows it was asked after; a new search empties the list at once, so one whose first page does
// not come shows nothing of the search it replaced. Main thread only.
class BaiduMainViewController : public SpeRefreshAndLoadViewController,
                                public DocLibraryScreenEntry,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public HeadCellDelegate,
                                public ListCellMainDelegate,
                                public CategorySearchDelegate {
  public:
    static constexpr const char* kTitle = "百度文库";
    static constexpr const char* kFailedTip = "请求失败";
    static constexpr const char* kNothingFoundTip = "暂未查询到包含该关键词的文档";
    static constexpr const char* kNoKeywordTip = "请先输入文档关键字";

    BaiduMainViewController();
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setSchoolType(const std::string& schoolType) override { schoolType_ = schoolType; }
    const std::string& schoolType() const { return schoolType_; }

    void requestData(bool refresh) override;
    void startSearch(bool refresh);
    void searchClickd();
    void configSearchWithSearchWord_isCategory(const std::optional<std::string>& word, bool isCategory);
    // The filter page's answer: search its description in category mode; a filter page given up on is
    // dropped, so the next visit loads the tree again.
    void categorySearchWithSearchWord_isSuccess(const std::optional<std::string>& word, bool success) override;
    // The reader: linked with a result row, or on a downloaded copy.
    void readWithObject(const std::shared_ptr<ListCell>& row);
    void readWithObject(const DocModel::Ptr& model);
    void categoryClicked();
    void downloadListClicked();
    void backBtnClicked() override;
    void headReloadData() override;
    void listCellOpenLocalDoc(const DocModel::Ptr& model) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::vector<DocModel::Ptr>& documents() const { return documents_.rows(); }
    const std::optional<std::string>& searchWord() const { return searchWord_; }
    bool isCategory() const { return isCategory_; }
    // The last page that arrived; nothing before the first.
    std::optional<std::int64_t> page() const;
    const std::shared_ptr<ui::TextField>& searchTextField() const { return searchTextField_; }
    const std::shared_ptr<CategoryViewController>& categoryVC() const { return categoryVC_; }
    const std::shared_ptr<ui::Button>& categotyButton() const { return categotyButton_; }
    const std::shared_ptr<ui::Button>& downloadListButton() const { return downloadListButton_; }

  private:
    // The list needs a page size, but every page lands with the number of the next: this one is never read.
    static constexpr std::size_t kNominalPageSize = 10;

    void buildHeadView();
    void buildBarButtons();
    void closeKeyboard();
    // The search asked for now: its word and whether it is a category's.
    std::string searchKey() const;
    void askForPage(bool refresh);
    using DocumentPages = PagedList<DocModel::Ptr>;
    // The number the server counts a page by: a search's first page is 0 for a keyword, 1 for a category.
    std::int64_t serverNumberOf(const DocumentPages::Page& page) const;
    void showPage(const std::optional<nlohmann::json>& reply, bool success, const DocumentPages::Page& page);

    std::string schoolType_;
    std::optional<std::string> searchWord_;
    bool isCategory_ = false;
    // Keyed by the search: a page of another search never lands under its documents. The server's pages
    // have no known size: each page names the one after it.
    DocumentPages documents_{kNominalPageSize,
                             [](const DocModel::Ptr& document) { return document ? document->doc_id : std::string(); },
                             searchKey()};
    std::shared_ptr<ui::TextField> searchTextField_;
    std::shared_ptr<CategoryViewController> categoryVC_;
    std::shared_ptr<ui::Button> categotyButton_;
    std::shared_ptr<ui::Button> downloadListButton_;
};

}  // namespace lumesca

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "homework/TemplateRowsViewController.h"
#include "homework/TemplateSearchViewControllerDelegate.h"
#include "platform/ui/SearchBar.h"

namespace lumesca {

// Finds the templates of one kind by a keyword the server matches. Nothing is searched until the search
// key; a pull-up asks for the next page of the search shown, whatever the field holds since. In pick mode
// (`enterType` "0") a tap pops the page and hands the text to the delegate; otherwise it opens the
// deletion page. After a deletion ("delete") the keyword is searched again, unless it is longer than 100
// UTF-16 units.
class TemplateSearchViewController : public TemplateRowsViewController, public ui::SearchBarDelegate {
  public:
    static constexpr double kRowHeight = 70;
    static constexpr std::size_t kKeywordLimit = 100;
    static constexpr const char* kPickEnterType = "0";
    static constexpr const char* kManageEnterType = "1";
    static constexpr const char* kTitle = "查找结果";
    static constexpr const char* kKeywordTooLong = "搜索内容不能大于100个字符";

    TemplateSearchViewController();

    void viewDidLoad() override;

    void setTemplateType(std::string type) { templateType = std::move(type); }
    void setEnterType(std::string type) { enterType = std::move(type); }
    void setDelegate(std::weak_ptr<TemplateSearchViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TemplateSearchViewControllerDelegate> delegate() const { return delegate_.lock(); }

    // The keyboard's search key: page 1 of the field's text, whatever its length.
    void searchButtonClicked(ui::SearchBar& bar) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) { searchButtonClicked(bar); }
    // true: the refresh after a deletion; false: the next page.
    void requestData(bool isHeader) override;

    std::string templateType;
    std::string enterType;
    std::shared_ptr<ui::SearchBar> searchBar;

  protected:
    double rowHeight() const override { return kRowHeight; }
    std::string shownTemplateType() const override { return templateType; }
    void didSelectTemplate(const TemplateListDTO& row) override;

  private:
    // Empties the results and asks for page 1 of the field's text.
    void searchFirstPage();
    void sendPage(bool isHeader, const std::string& keyword);

    std::weak_ptr<TemplateSearchViewControllerDelegate> delegate_;
    // The keyword whose results are shown; none before the first search.
    std::optional<std::string> shownKeyword_;
};

}  // namespace lumesca

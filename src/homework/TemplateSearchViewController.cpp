/*
 * Runs a keyword search page by page, keeping the keyword of the shown results apart from the text
 * in the field. The search key and requestData(true) both lead to searchFirstPage, which stores
 * the keyword, drops the old rows and sends the first request; requestData(false) sends the stored
 * keyword again. Requests go through the base class's loadPage.
 */
#include "homework/TemplateSearchViewController.h"

#include "api/HttpConnctionManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Utf16Text.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

TemplateSearchViewController::TemplateSearchViewController()
    : TemplateRowsViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Grouped, false, true, false)) {}

void TemplateSearchViewController::viewDidLoad() {
    TemplateRowsViewController::viewDidLoad();
    setTitle(kTitle);
    searchBar = ui::make<ui::SearchBar>(ui::Rect{0, 0, ui::Screen::main().width(), ui::SearchBar::kHeight});
    searchBar->setPlaceholder("搜索");
    searchBar->searchField()->setKeyboardType(ui::KeyboardType::Default);
    searchBar->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(selfAs(this)));
    tableView()->setTableHeaderView(searchBar);
    observeTemplateChanges();
}

void TemplateSearchViewController::searchButtonClicked(ui::SearchBar&) {
    searchBar->resignFirstResponder();
    searchFirstPage();
}

void TemplateSearchViewController::requestData(bool isHeader) {
    if (searchBar) {
        searchBar->resignFirstResponder();
    }
    if (!isHeader) {
        // Before the first search there is no keyword to page through, so the table is reloaded
        // and nothing is sent.
        if (!shownKeyword_) {
            reloadDeals();
            return;
        }
        sendPage(false, *shownKeyword_);
        return;
    }
    const std::string keyword = searchBar ? searchBar->text() : std::string();
    // Exactly 100 units still pass. An emoji stored as a surrogate pair counts as two, so 51 of
    // them make 102 and are refused, leaving the shown keyword and rows as they were.
    if (ui::utf16::length(keyword) > kKeywordLimit) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kKeywordTooLong, view(), kTipSeconds);
        reloadDeals();
        return;
    }
    searchFirstPage();
}

void TemplateSearchViewController::searchFirstPage() {
    // An empty field stores an empty string, which still counts as a search, so a later pull-up
    // sends it.
    shownKeyword_ = searchBar ? searchBar->text() : std::string();
    forgetShownRows(*shownKeyword_);
    sendPage(true, *shownKeyword_);
}

void TemplateSearchViewController::sendPage(bool isHeader, const std::string& keyword) {
    // The lambda takes copies because `keyword` refers to shownKeyword_, which the next search
    // overwrites.
    const std::string type = templateType;
    loadPage(isHeader, [keyword, type](const std::string& page, SuccessBlock success, FailedBlock failure) {
        HttpConnctionManager::sharedInstance().userTemplateSearch_searchPage_templateType_successBlock_failedBolck(
            keyword, page, type, std::move(success), std::move(failure));
    });
}

void TemplateSearchViewController::didSelectTemplate(const TemplateListDTO& row) {
    // Any value but "0", an unset one included, takes this branch.
    if (enterType != kPickEnterType) {
        presentDeletePage(row);
        return;
    }
    // Held across the pop, which may let this page go.
    const auto self = selfAs(this);
    if (const auto navigation = navigationController()) {
        navigation->popViewController(false);
    }
    if (const auto listener = delegate()) {
        listener->tableViewdidSelectRowAtIndexPathDelegate(row.templateText);
    }
}

}  // namespace lumesca

/*
 * Carries template rows from a page request to the table and back to page 1 when templates change.
 * loadPage takes a page from `templates_` and hands the subclass's sender two callbacks; a good
 * reply passes through applyPage and one of the parse methods to landTemplates, which changes the
 * rows and reloads the table. The table callbacks read those rows through `templateListArr`, a
 * reference into `templates_`, so rows must be changed through `templates_` alone. Saves and
 * deletions elsewhere are heard only after observeTemplateChanges has been called.
 */
#include "homework/TemplateRowsViewController.h"

#include <algorithm>

#include "api/ReplyStatus.h"
#include "foundation/DataGetters.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homework/DeleteJump.h"
#include "homework/TemplateChanges.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/ProgressHUD.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The toolkit's tables give an absent header its default height; a sliver stands for "none".
constexpr double kTemplateRowsNoSectionGap = 1e-7;

}  // namespace

// The id getter tells the paged list which templates are the same, so that a load-more can leave
// out those already shown.
TemplateRowsViewController::TemplateRowsViewController(Options options)
    : SpeRefreshAndLoadViewController(options),
      templates_(kPageSize, [](const TemplateListDTO& row) { return row.templateId; }) {}

TemplateRowsViewController::~TemplateRowsViewController() {
    // The table may outlive this screen if something else holds it, so it is detached here. There
    // may also be no table yet, hence the check.
    if (const auto& table = tableView()) {
        table->setDataSource({});
        table->setTableDelegate({});
    }
}

void TemplateRowsViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
}

// ---- Pages ----

void TemplateRowsViewController::loadPage(bool isHeader, const PageSender& send) {
    const auto asked = templates_.ask(isHeader);
    if (!asked) {
        return;  // the footer waits for the first page on its way, whose landing ends it
    }
    // Refers into the local `asked`. The callbacks below capture `page` by value, so each keeps
    // its own copy after this method has returned.
    const auto& page = *asked;
    showWaitingView();
    // The reply takes away this spinner and no other overlay: the tip a deletion shows right after the
    // request ("模板删除成功") lies above it and must stay its 2 s.
    const std::weak_ptr<ui::ProgressHUD> spinner = ui::ProgressHUD::forView(view());
    // Whatever the reply, late or not, it ends the spinner and the refresh controls it was asked with.
    const auto endWait = [spinner](TemplateRowsViewController& screen) {
        if (const auto hud = spinner.lock()) {
            hud->setRemoveFromSuperViewOnHide(true);
            hud->hide(true);
        }
        screen.reloadDeals();
    };
    const std::weak_ptr<TemplateRowsViewController> weak = selfAs(this);
    // Each callback is bound with two handlers: the first does its work and then ends the wait,
    // the second only ends the wait, for a reply that came too late to count.
    send(
        page.numberText(),
        page.bind(
            weak,
            [page, endWait](TemplateRowsViewController& screen, const nlohmann::json& reply) {
                screen.applyPage(reply, page);
                endWait(screen);
            },
            endWait),
        page.bind(
            weak,
            [isHeader, endWait](TemplateRowsViewController& screen, const ApiOperationPtr&, const ApiError&) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                    kRequestFailed, screen.tipParentForPage(isHeader), kTipSeconds);
                endWait(screen);
            },
            endWait));
}

void TemplateRowsViewController::applyPage(const nlohmann::json& reply, const Templates::Page& page) {
    // A refused reply returns before the list is touched, so the page count stays too. With pages
    // 1 and 2 landed, a refused page 3 leaves requestPage() at 2, and the next load-more asks for
    // 3 again.
    if (!isReplySuccess(reply)) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
            replyRefusalText(reply), tipParentForPage(page.isFirst()), kTipSeconds);
        return;
    }
    if (page.isFirst()) {
        parseTemplateList(reply, page);
    } else {
        parseReloadTemplateList(reply, page);
    }
}

bool TemplateRowsViewController::parseTemplateList(const nlohmann::json& reply, const Templates::Page& page) {
    // The kind of page is checked first, so a next page passed here by mistake returns false
    // without reaching the list.
    return page.isFirst() && landTemplates(reply, page);
}

bool TemplateRowsViewController::parseReloadTemplateList(const nlohmann::json& reply,
                                                         const Templates::Page& page) {
    return !page.isFirst() && landTemplates(reply, page);
}

bool TemplateRowsViewController::landTemplates(const nlohmann::json& reply, const Templates::Page& page) {
    // The parsing is passed as a callable, so the list can turn a stale page away before the reply
    // is read. The table reloads only if the rows landed.
    if (!templates_.land(page, [&reply] { return TemplateListDTO::rowsOfReply(reply); })) {
        return false;
    }
    tableView()->reloadData();
    return true;
}

void TemplateRowsViewController::forgetShownRows(const std::string& key) {
    // When switchTo returns false, startOver clears the list instead, so it begins anew either
    // way.
    if (!templates_.switchTo(key)) {
        templates_.startOver();
    }
    showSwitchedList();
}

// Finds the row before removing it, because the removal shifts the later rows and would invalidate
// the iterator. With ids "7", "8", "9" shown, removing "8" returns 1, and removing "5" returns
// nothing. The table is not reloaded here: the caller has to bring it in line, using the returned
// row.
std::optional<std::size_t> TemplateRowsViewController::removeTemplateWithId(const std::string& templateId) {
    const auto found =
        std::find_if(templateListArr.begin(), templateListArr.end(),
                     [&templateId](const TemplateListDTO& row) { return row.templateId == templateId; });
    const auto row =
        found == templateListArr.end()
            ? std::nullopt
            : std::optional<std::size_t>(static_cast<std::size_t>(found - templateListArr.begin()));
    // Called even when the template is not shown, since a page still on its way may hold it.
    templates_.remove(templateId);
    return row;
}

std::shared_ptr<ui::View> TemplateRowsViewController::tipParentForPage(bool) {
    // Ignores which page failed and puts the tip on the table; a subclass can override this to
    // tell the two apart.
    return tableView();
}

// ---- Deletion ----

void TemplateRowsViewController::observeTemplateChanges() {
    const std::weak_ptr<TemplateRowsViewController> weak = selfAs(this);
    // No filter is given: a deletion is announced without a template kind, so a list cannot tell
    // whether it is concerned and reloads in any case.
    followOwner(TemplateChanges::kTemplateDeleted, nullptr, [weak](const nlohmann::json& change) {
        if (const auto screen = weak.lock()) {
            screen->reloadself(os::Notification{kDeleteNotification, {}, change, nullptr});
        }
    });
    // A template saved from a composer (beneath this list or not) shows from page 1 in the lists of its kind.
    followOwner(
        TemplateChanges::kTemplateSaved,
        [weak](const nlohmann::json& saved) {
            const auto screen = weak.lock();
            // The kind is asked for when the save is checked, not when following starts, so it
            // matches the tab shown by then. A save of "2" leaves a list showing "14" alone.
            return screen && dtoStringForKey(saved, "templateType") == screen->shownTemplateType();
        },
        [weak](const nlohmann::json&) {
            if (const auto screen = weak.lock()) {
                screen->requestData(true);
            }
        });
}

void TemplateRowsViewController::reloadself(const os::Notification&) {
    // Asked first, so that the tip is added after the request's spinner and lies above it.
    requestData(true);
    // `kTemplateDeleted` is here the tip text of this class, not the notification name that
    // TemplateChanges keeps under the same identifier.
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kTemplateDeleted, view(),
                                                                    kDeletedTipSeconds);
}

void TemplateRowsViewController::presentDeletePage(const TemplateListDTO& row) {
    auto page = ui::make<DeleteJump>();
    page->setInputid(row.templateId);
    page->setInputtitle(row.templateTitle);
    page->setInputmessage(row.templateText);
    presentViewController(page, false);
}

// ---- Table ----

int TemplateRowsViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(templateListArr.size());
}

std::shared_ptr<ui::TableViewCell> TemplateRowsViewController::cellForRow(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    // A reused cell of another type casts to null and is replaced by a new one below.
    auto cell =
        std::dynamic_pointer_cast<HomeworkListTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = ui::make<HomeworkListTableViewCell>(kCellIdentifier);
    }
    // Set on each pass, not only for new cells, because a reused cell keeps what it was last
    // given.
    cell->setAccessoryType(showsDisclosureIndicator() ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                                      : ui::TableViewCellAccessoryType::None);
    cell->contentView()->setBackgroundColor(ui::Color::white());
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The table needs a cell in return whatever the row, so a row past the end skips only the
    // filling.
    if (row < templateListArr.size()) {
        const auto& item = templateListArr[row];
        cell->creatTemplateItem_content(indexPath, item.templateTitle, item.templateText);
    }
    return cell;
}

// Editing is off by default. A subclass that wants swiping has to override this together with
// editingStyleForRow.
bool TemplateRowsViewController::canEditRow(ui::TableView&, const ui::IndexPath&) {
    return false;
}

ui::TableViewCellEditingStyle TemplateRowsViewController::editingStyleForRow(ui::TableView&,
                                                                             const ui::IndexPath&) {
    return ui::TableViewCellEditingStyle::None;
}

std::optional<double> TemplateRowsViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return rowHeight();
}

std::optional<double> TemplateRowsViewController::heightForHeader(ui::TableView&, int) {
    return kTemplateRowsNoSectionGap;
}

std::optional<double> TemplateRowsViewController::heightForFooter(ui::TableView&, int) {
    return kTemplateRowsNoSectionGap;
}

void TemplateRowsViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A tap on a row that has since left the list is ignored.
    if (row < templateListArr.size()) {
        // A copy: the handler may pop this screen or change the rows.
        const TemplateListDTO picked = templateListArr[row];
        didSelectTemplate(picked);
    }
}

}  // namespace lumesca

/*
 * Supplies the table callbacks that turn a swipe on a template row into a deletion on the server.
 * Committing the swipe looks up the row's template id, sends the request and returns at once, with
 * the row still in place. The reply handlers run later: both show a tip on the screen's view, and
 * an accepted reply also looks the id up again to delete its row.
 */
#include "homework/ManageModeViewController.h"

#include <algorithm>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DataGetters.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

void ManageModeViewController::viewDidLoad() {
    HomeworkModeViewController::viewDidLoad();
    setTitle(kTitle);
}

bool ManageModeViewController::canEditRow(ui::TableView&, const ui::IndexPath&) {
    return true;
}

ui::TableViewCellEditingStyle ManageModeViewController::editingStyleForRow(ui::TableView&, const ui::IndexPath&) {
    return ui::TableViewCellEditingStyle::Delete;
}

std::optional<std::string> ManageModeViewController::titleForDeleteConfirmationButton(ui::TableView&,
                                                                                      const ui::IndexPath&) {
    return kDeleteButtonTitle;
}

void ManageModeViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                  const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // With three templates, rows 0 to 2 pass; row 3 or -1 returns before the array is indexed.
    if (style != ui::TableViewCellEditingStyle::Delete || indexPath.row < 0 || row >= templateListArr.size()) {
        return;
    }
    // Copied out as a string because the reply handler runs after this call, when the row number
    // may point at another template.
    const std::string templateId = templateListArr[row].templateId;
    // The handlers hold the screen weakly, so a pending request does not keep it alive; once it is
    // gone, the reply is dropped without a tip.
    const std::weak_ptr<ManageModeViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().userTemplateDelete_successBlock_failedBolck(
        templateId,
        [weak, templateId](const nlohmann::json& reply) {
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                isReplySuccess(reply) ? dtoStringForKey(reply, "msg").value_or(std::string()) : replyRefusalText(reply),
                screen->view(), kTipSeconds);
            if (isReplySuccess(reply)) {
                screen->removeTemplate(templateId);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto screen = weak.lock()) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kRequestFailed, screen->view(),
                                                                                kTipSeconds);
            }
        });
}

void ManageModeViewController::removeTemplate(const std::string& templateId) {
    // The row is the one the id has now, not the one swiped; an empty result leaves the table
    // untouched.
    if (const auto row = removeTemplateWithId(templateId)) {
        tableView()->deleteRows({{0, static_cast<int>(*row)}});
    }
}

}  // namespace lumesca

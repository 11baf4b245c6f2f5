/*
 * Fetches the subjects whenever the screen is about to appear and shows them as a plain table.
 * viewWillAppear starts requestSubjects, whose good reply goes to parseSubjectListData; that
 * rebuilds `subjectArr` and reloads the table, and the table callbacks read the array by row. A
 * refused or failed request only shows a tip and leaves the array alone, so before the first good
 * reply the table is empty, without even the "不限" row.
 */
#include "homework/SubjectSelectViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DataGetters.h"
#include "homeschool/SubjectListDTO.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(SubjectSelectViewController)

namespace {

constexpr double kSubjectTipSeconds = 1.0;

}  // namespace

// The three false flags turn off pull-down, load-more and the bottom bar: the subjects are asked
// for in one request without a page number.
SubjectSelectViewController::SubjectSelectViewController()
    : SpeRefreshAndLoadViewController(
          initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
              ui::TableViewStyle::Plain, false, false, false)) {}

void SubjectSelectViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto self = selfAs(this);
    // The table gets weak pointers, so that the screen and the table it holds do not keep each
    // other alive.
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setShowsVerticalScrollIndicator(false);
}

void SubjectSelectViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    requestSubjects();
}

void SubjectSelectViewController::requestSubjects() {
    // The reply may arrive after the screen was popped. A weak pointer lets the screen go
    // meanwhile, and both callbacks then do nothing.
    const std::weak_ptr weak(selfAs(this));
    HttpConnctionManager::sharedInstance().getSubjectList_failedBolck(
        [weak](const nlohmann::json& reply) {
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            // A request that was answered can still be refused. The tip then carries the text
            // drawn from the reply, while a transport failure below has a fixed text.
            if (!isReplySuccess(reply)) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                    replyRefusalText(reply), screen->view(), kSubjectTipSeconds);
                return;
            }
            screen->parseSubjectListData(reply);
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto screen = weak.lock()) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("请求失败", screen->view(),
                                                                                kSubjectTipSeconds);
            }
        });
}

void SubjectSelectViewController::parseSubjectListData(const nlohmann::json& reply) {
    // Built aside and swapped in as a whole, so a second appearance replaces the rows instead of
    // adding to them. Three subjects in the reply make four rows, with "不限" at row 0.
    std::vector<std::shared_ptr<SubjectListDTO>> subjects;
    auto any = std::make_shared<SubjectListDTO>();
    any->subjectId = SubjectListDTO::kAnySubjectId;
    any->subjectName = SubjectListDTO::kAnySubjectName;
    subjects.push_back(std::move(any));
    // A reply without a "data" list is no error here: the table then offers "不限" alone.
    if (const auto data = dtoArrayForKey(reply, "data")) {
        for (const auto& element : *data) {
            auto subject = std::make_shared<SubjectListDTO>();
            subject->encodeFromDictionary(element);
            subjects.push_back(std::move(subject));
        }
    }
    // Must come before the reload, because the row count and the cells are read from this array.
    subjectArr = std::move(subjects);
    tableView()->reloadData();
}

std::shared_ptr<ui::TableViewCell> SubjectSelectViewController::cellForRow(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    }
    cell->textLabel()->setText(subjectArr.at(static_cast<std::size_t>(indexPath.row))->subjectName);
    return cell;
}

void SubjectSelectViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The delegate hears the pick before the screen pops. Without a delegate, or for a row past
    // the end, nothing is reported but the screen still pops.
    if (row < subjectArr.size() && delegate) {
        delegate->setSubjectCall(*subjectArr[row]);
    }
    if (navigationController()) {
        navigationController()->popViewController(true);
    }
}

}  // namespace lumesca

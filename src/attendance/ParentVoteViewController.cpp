/*
 * Lets a parent choose one vote option and submit it. The options handed in become table rows; a
 * tap comes back from the cell as a letter, which is remembered for sending and also written as a
 * mark on the option records, from which the reloaded rows draw themselves. Submitting needs a
 * remembered letter, shows a waiting view and sends the vote; each of the two answer callbacks
 * takes the waiting view down. Only a successful reply moves on to the result page.
 */
#include "attendance/ParentVoteViewController.h"

#include <nlohmann/json.hpp>

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "attendance/ParentVoteResultViewController.h"
#include "foundation/DictionaryValueCheck.h"
#include "homeschool/MessageDetailVoteJsonHomeAndSchoolDTO.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ParentVoteViewController)

namespace {

constexpr double kParentVoteSubmitHeight = 44;
constexpr double kParentVoteSubmitMargin = 15;

}  // namespace

// The screen loads nothing of its own: pulling up has nothing to fetch.
ParentVoteViewController::ParentVoteViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Grouped, false, true, false)) {}

void ParentVoteViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
    const auto& screen = ui::Screen::main();
    // Laid out from the bottom up: on a screen 568 high the button starts at 568 - 44 - 15 = 509,
    // and the table ends 15 above it, at 494.
    const double submitTop = screen.height() - kParentVoteSubmitHeight - kParentVoteSubmitMargin;
    const auto& table = tableView();
    table->setFrame({0, kNavigationBarHeight, screen.width(), submitTop - kParentVoteSubmitMargin - kNavigationBarHeight});
    table->setBackgroundColor(ui::Color::white());
    table->setShowsVerticalScrollIndicator(false);
    // cellForRow casts the dequeued cell to this type and uses it unchecked, so this identifier
    // has to keep producing ParentVoteTableViewCell.
    table->registerCell(ParentVoteTableViewCell::kReuseIdentifier,
                        [](const std::string&) { return ui::make<ParentVoteTableViewCell>(); });
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(submitBrn());
}

const std::shared_ptr<ui::Button>& ParentVoteViewController::submitBrn() {
    // Later calls return the same button, so its tap target is added only once. The button is not
    // in any view until viewDidLoad adds it.
    if (!submitBrn_) {
        const auto& screen = ui::Screen::main();
        submitBrn_ = ui::make<ui::Button>(
            ui::Rect{kParentVoteSubmitMargin, screen.height() - kParentVoteSubmitHeight - kParentVoteSubmitMargin,
                     screen.width() - 2 * kParentVoteSubmitMargin, kParentVoteSubmitHeight});
        submitBrn_->setTitle("提交");
        submitBrn_->setTitleColor(ui::Color::white());
        submitBrn_->setBackgroundColor(ui::Color::hex("#3bafda"));
        submitBrn_->addTarget(selfAs(this), &ParentVoteViewController::submitBrnAction,
                              ui::ControlEvent::TouchUpInside);
    }
    return submitBrn_;
}

void ParentVoteViewController::setVoteOptionArr(
    std::vector<std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO>> options) {
    // Null records are dropped here because the marking loop and cellForRow dereference every
    // entry without a check.
    std::erase(options, nullptr);
    voteOptionArr_ = std::move(options);
    tableView()->reloadData();
}

void ParentVoteViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// The letter is kept for submitting and the marks are rewritten to match it. With options A, B and
// C, a tap on B sets only B's record, clearing an earlier A; records sharing a letter would be
// marked together.
void ParentVoteViewController::joinBtnActionParentVoteTableViewCellDelegate(const std::string& voteOption) {
    voteOptionStr_ = voteOption;
    for (const auto& option : voteOptionArr_) {
        option->isSelected = option->voteOption == voteOption;
    }
    // Binding the rows again replaces the state the tapped button gave itself with the one on its
    // record, so tapping the chosen option a second time leaves it chosen.
    tableView()->reloadData();
}

void ParentVoteViewController::submitBrnAction(ui::Control& /*sender*/) {
    // The letter is unset until a row is tapped, and may be empty if the tapped record had none;
    // neither is sent.
    if (!voteOptionStr_ || voteOptionStr_->empty()) {
        showTip(kNoChoiceTip);
        return;
    }
    showWaitingView();
    // A child set on this screen wins, then the current child from the user defaults, then an
    // empty string. An id set as an empty string still counts as set and does not fall back.
    const std::string childId = childrenId_.value_or(
        os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID).value_or(std::string()));
    // The callbacks hold the screen weakly, so a pending request does not keep it alive, and an
    // answer that comes after it is gone does nothing here.
    const std::weak_ptr<ParentVoteViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().sendVote_voteOption_childrenId_successBlock_failedBolck(
        messageId_, *voteOptionStr_, childId,
        [weak](const nlohmann::json& reply) {
            if (const auto screen = weak.lock()) {
                screen->voteAnswered(reply);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto screen = weak.lock()) {
                screen->removeWaitingView();
                screen->showTip(kTransportFailureTip);
            }
        });
}

// Runs for any reply that arrived, good or bad: the waiting view goes first, then the tip drawn
// from the reply is shown either way. A refused vote stops there, leaving the choice in place for
// another try.
void ParentVoteViewController::voteAnswered(const nlohmann::json& reply) {
    removeWaitingView();
    showTip(replyTipText(reply));
    if (!isReplySuccess(reply)) {
        return;
    }
    // Outside a navigation controller there is nowhere to push the result page, so the tip is the
    // only sign of success.
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(ui::make<ParentVoteResultViewController>(), true);
    }
}

int ParentVoteViewController::numberOfRows(ui::TableView&, int /*section*/) {
    return static_cast<int>(voteOptionArr_.size());
}

std::shared_ptr<ui::TableViewCell> ParentVoteViewController::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ParentVoteTableViewCell>(
        tableView.dequeueReusableCell(ParentVoteTableViewCell::kReuseIdentifier, indexPath));
    // Set at every binding because the table decides which cell it hands back. The weak pointer
    // keeps the cell from owning the screen that shows it.
    cell->delegate = std::weak_ptr<ParentVoteTableViewCellDelegate>(selfAs(this));
    cell->parentVoteItem(voteOptionArr_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::optional<double> ParentVoteViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return ParentVoteTableViewCell::kRowHeight;
}

}  // namespace lumesca

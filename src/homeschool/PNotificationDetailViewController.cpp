/*
 * Shows a parent one received notice or remark, with a reply and call bar at the bottom and, while
 * a vote is open, a second bar above it. Whether the vote bar shows is decided in didParseDetail,
 * from the parsed detail and the votes recorded in ParentVotes, and layOutForVote applies the
 * result to both the bar and the table. The same check runs again when a vote is counted, so the
 * bar goes away without a new load.
 */
#include "homeschool/PNotificationDetailViewController.h"

#include "attendance/ParentVotes.h"
#include "attendance/VoteViewControllerEntry.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageKinds.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(PNotificationDetailViewController)

PNotificationDetailViewController::PNotificationDetailViewController()
    : ReceivedMessageDetailViewController(Loading::EveryAppearance) {}

PNotificationDetailViewController::~PNotificationDetailViewController() = default;

void PNotificationDetailViewController::viewDidLoad() {
    ReceivedMessageDetailViewController::viewDidLoad();
    setTitle("通知评语");
    const auto& screen = ui::Screen::main();
    // The getter builds the bar on its first call; the lines after it use the field directly and
    // depend on that. The vote bar below works the same way.
    bottomView()->setFrame({0, screen.height() - kBarHeight, screen.width(), kBarHeight});
    bottomView_->creatParentDetailBottomViewItem();
    view()->addSubview(bottomView_);
    joinVoteView()->setFrame({0, screen.height() - 2 * kBarHeight, screen.width(), kBarHeight});
    joinVoteView_->creatParentBottomVoteItem();
    view()->addSubview(joinVoteView_);
    // No detail has been parsed at this point, so the screen starts without the vote bar.
    layOutForVote(false);
    // A vote the server counted is answered, whenever its answer comes: the detail loaded as the notice
    // reappeared may have been read before the server counted it.
    followOwner(
        ParentVotes::kVoteCounted, nullptr,
        [weak = std::weak_ptr<PNotificationDetailViewController>(selfAs(this))](const nlohmann::json&) {
            if (const auto detail = weak.lock()) {
                // The notice's content is not looked at: a vote on another message only repeats
                // the check and leaves this screen as it was.
                detail->didParseDetail();
            }
        });
}

void PNotificationDetailViewController::viewWillAppear(bool animated) {
    // A screen opened without a kind counts as a notice. This is settled before the base handles
    // the appearance, so the base finds the kind filled in.
    if (smsMEssageType.empty()) {
        smsMEssageType = std::string(MessageKinds::kNotice);
    }
    ReceivedMessageDetailViewController::viewWillAppear(animated);
}

const std::shared_ptr<ParentDetailBottomView>& PNotificationDetailViewController::bottomView() {
    if (!bottomView_) {
        bottomView_ = ui::make<ParentDetailBottomView>();
        bottomView_->setDelegate(std::static_pointer_cast<ParentDetailBottomViewDelegate>(selfAs(this)));
    }
    return bottomView_;
}

const std::shared_ptr<ParentDetailBottomView>& PNotificationDetailViewController::joinVoteView() {
    if (!joinVoteView_) {
        joinVoteView_ = ui::make<ParentDetailBottomView>();
        joinVoteView_->setDelegate(std::static_pointer_cast<ParentDetailBottomViewDelegate>(selfAs(this)));
        // Hidden from the start, so the bar cannot show before layOutForVote has opened it.
        joinVoteView_->setHidden(true);
    }
    return joinVoteView_;
}

void PNotificationDetailViewController::didParseDetail() {
    // The bar needs a parsed detail, a vote offered in it and no vote recorded yet for this
    // message and child. The child id is obtained just as for the vote screen, so the check and
    // the vote concern the same child.
    layOutForVote(messageDetailHomeAndSchoolDto && messageDetailHomeAndSchoolDto->offersVote() &&
                  !ParentVotes::shared().hasVoted(dataMarkId, childIdForRequests(false)));
}

void PNotificationDetailViewController::layOutForVote(bool voteOpen) {
    joinVoteView()->setHidden(!voteOpen);
    const auto& screen = ui::Screen::main();
    const double top = kNavigationBarHeight;
    // The table gives up one bar height more while the vote is open, ending where the vote bar
    // starts; otherwise that bar would cover the last rows.
    const double bars = voteOpen ? 2 * kBarHeight : kBarHeight;
    tableView()->setFrame({0, top, screen.width(), screen.height() - top - bars});
}

void PNotificationDetailViewController::joinVoteBtnActionDelegate(ui::Control&) {
    const auto navigation = navigationController();
    // The vote screen is found by name; if none is registered, or there is no navigation, the tap
    // does nothing.
    const auto vote = ui::ClassRegistry::shared().createController("ParentVoteViewController");
    if (!navigation || !vote) {
        return;
    }
    // Options, message and child are handed over before the push, so the vote screen has them when
    // it appears.
    if (auto* entry = dynamic_cast<VoteViewControllerEntry*>(vote.get())) {
        entry->setVoteOptionArr(shownDetail().voteJson);
        entry->setMessageId(dataMarkId);
        entry->setChildrenId(childIdForRequests(false));
    }
    navigation->pushViewController(vote, true);
}

}  // namespace lumesca

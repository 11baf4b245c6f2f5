/*
 * Adapts the sent-message detail screen to notices: it supplies the title, a default message kind,
 * the order of the sections, a captioned header above the votes and the step from a vote option to
 * its voters. The base class gets the order through sections() and the kind through detailKind(),
 * and both header methods turn the table's section number into a Section with sectionAt() before
 * they decide.
 */
#include "homeschool/NotificationDetailViewController.h"

#include "attendance/VoteViewControllerEntry.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageKinds.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(NotificationDetailViewController)

void NotificationDetailViewController::viewDidLoad() {
    SentMessageDetailViewController::viewDidLoad();
    setTitle("通知详情");
}

void NotificationDetailViewController::viewWillAppear(bool animated) {
    // Done before the base call, so whatever the base reads through detailKind() while appearing
    // is a real kind and not an empty string. A kind set by the opener is kept.
    if (smsMessageType.empty()) {
        smsMessageType = std::string(MessageKinds::kNotice);
    }
    SentMessageDetailViewController::viewWillAppear(animated);
}

const std::vector<SentMessageDetailViewController::Section>& NotificationDetailViewController::sections() const {
    static const std::vector<Section> kSections{Section::Sender, Section::Counts, Section::Votes,
                                                Section::Text,   Section::Voice,  Section::Photos};
    return kSections;
}

std::optional<double> NotificationDetailViewController::heightForHeader(ui::TableView&, int section) {
    return sectionAt(section) == Section::Votes ? kVoteHeaderHeight : 0;
}

std::shared_ptr<ui::View> NotificationDetailViewController::viewForHeader(ui::TableView&, int section) {
    if (sectionAt(section) != Section::Votes || shownDetail().voteJson.empty()) {
        return nullptr;
    }
    const double width = ui::Screen::main().width();
    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, kVoteHeaderHeight});
    header->setBackgroundColor(ui::Color::clear());
    auto caption = ui::make<ui::Label>(ui::Rect{20, 0, width - 40, kVoteHeaderHeight});
    caption->setText("投票详情");
    caption->setTextColor(ui::Color::hex("#7D7D7D"));
    caption->setBackgroundColor(ui::Color::clear());
    header->addSubview(caption);
    return header;
}

void NotificationDetailViewController::didSelectVote(int row) {
    const auto& options = shownDetail().voteJson;
    const auto navigation = navigationController();
    // The order of the tests matters: a negative row is refused before the cast, which would turn
    // -1 into a huge index, and the slot is read only once the row is known to be in range. With
    // two options, rows 0 and 1 go on and row 2 stops here, as does a null option.
    if (row < 0 || static_cast<std::size_t>(row) >= options.size() || !options[static_cast<std::size_t>(row)] ||
        !navigation) {
        return;
    }
    const auto voters = ui::ClassRegistry::shared().createController("VoteDetailViewController");
    if (!voters) {
        return;
    }
    const auto& option = options[static_cast<std::size_t>(row)];
    // The voters screen is created by its class name, so its data goes in through an interface. A
    // screen without that interface is still pushed, just without the option.
    if (auto* entry = dynamic_cast<VoteViewControllerEntry*>(voters.get())) {
        entry->setMessageDetailVoteJsonHomeAndSchoolDto(option);
        entry->setVoteForAgree(option->userList);
    }
    navigation->pushViewController(voters, true);
}

}  // namespace lumesca

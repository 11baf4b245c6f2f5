/*
 * Lists the voters of one option under a two-line title. Two inputs work together: the voter list
 * decides how many rows there are, while the option record supplies the subtitle and, as far as
 * its own voters reach, the rows' content. Either may be set before or after the view is built;
 * later changes refresh the label or table directly. When no list was set, a built-in one is made
 * on first request and kept.
 */
#include "attendance/VoteDetailViewController.h"

#include <array>

#include "attendance/VoteDetailTableViewCell.h"
#include "homeschool/MessageDetailVoteJsonHomeAndSchoolDTO.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(VoteDetailViewController)

namespace {

constexpr std::array<const char*, 5> kVoteDetailSampleNames = {"张小明", "李小红", "王小刚", "赵小丽", "陈小华"};
constexpr double kVoteDetailTitleY = 20;
constexpr double kVoteDetailTitleHeight = 26;
constexpr double kVoteDetailSubtitleHeight = 16;

// Makes fresh records with only the name filled in.
std::vector<std::shared_ptr<MessageDetailVoteJsonPersonHomeAndSchoolDTO>> voteDetailSampleVoters() {
    std::vector<std::shared_ptr<MessageDetailVoteJsonPersonHomeAndSchoolDTO>> voters;
    for (const char* name : kVoteDetailSampleNames) {
        auto voter = std::make_shared<MessageDetailVoteJsonPersonHomeAndSchoolDTO>();
        voter->userName = name;
        voters.push_back(std::move(voter));
    }
    return voters;
}

}  // namespace

VoteDetailViewController::VoteDetailViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, false, false, false)) {}

const std::vector<std::shared_ptr<MessageDetailVoteJsonPersonHomeAndSchoolDTO>>&
VoteDetailViewController::voteForAgree() {
    // Unset and empty differ: a list set as empty stays empty and gives no rows, while one that
    // was never set is replaced by the five sample entries.
    if (!voteForAgree_) {
        voteForAgree_ = voteDetailSampleVoters();
    }
    return *voteForAgree_;
}

void VoteDetailViewController::setMessageDetailVoteJsonHomeAndSchoolDto(
    std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO> option) {
    messageDetailVoteJsonHomeAndSchoolDto_ = std::move(option);
    // Before viewDidLoad the label and the table are still null. The option is then only stored,
    // and viewDidLoad reads it when it builds them.
    if (titleLittle_) {
        titleLittle_->setText(subtitle());
    }
    if (voteDetailTableView_) {
        voteDetailTableView_->reloadData();
    }
}

void VoteDetailViewController::setVoteForAgree(
    std::vector<std::shared_ptr<MessageDetailVoteJsonPersonHomeAndSchoolDTO>> voters) {
    voteForAgree_ = std::move(voters);
    // Reloading matters here because the list's size is the row count; without it the table would
    // go on showing the old number of rows.
    if (voteDetailTableView_) {
        voteDetailTableView_->reloadData();
    }
}

void VoteDetailViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
    // The title moves up to make room for the option's text under it.
    auto titleFrame = titleLabel->frame();
    // The title now spans 20 to 46, and the subtitle starts at its lower edge and runs to 62.
    titleFrame.origin.y = kVoteDetailTitleY;
    titleFrame.size.height = kVoteDetailTitleHeight;
    titleLabel->setFrame(titleFrame);
    titleLittle_ = ui::make<ui::Label>(
        ui::Rect{titleFrame.minX(), titleFrame.maxY(), titleFrame.width(), kVoteDetailSubtitleHeight});
    titleLittle_->setTextColor(ui::Color::white());
    titleLittle_->setTextAlignment(ui::TextAlignment::Center);
    titleLittle_->setFont(ui::Font::system(12));
    titleLittle_->setBackgroundColor(ui::Color::clear());
    // subtitle is virtual, so a subclass can put its own text here without touching the layout.
    titleLittle_->setText(subtitle());
    navigationBG->addSubview(titleLittle_);

    // The list's own table, not the base's.
    tableView()->setHidden(true);
    const auto& screen = ui::Screen::main();
    voteDetailTableView_ = ui::make<ui::TableView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    // cellForRow relies on this registration: it casts the dequeued cell to
    // VoteDetailTableViewCell and uses the result unchecked.
    voteDetailTableView_->registerCell(VoteDetailTableViewCell::kReuseIdentifier,
                                       [](const std::string&) { return ui::make<VoteDetailTableViewCell>(); });
    voteDetailTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    voteDetailTableView_->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    voteDetailTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(voteDetailTableView_);
}

// Without an option the line is empty, which lets viewDidLoad run before one is set.
std::string VoteDetailViewController::subtitle() const {
    return messageDetailVoteJsonHomeAndSchoolDto_ ? messageDetailVoteJsonHomeAndSchoolDto_->voteContent : std::string();
}

// Counts the voter list, not the option's own voters. With the five sample entries and an option
// that has two voters there are 5 rows: rows 0 and 1 show the voters, rows 2 to 4 the names of
// entries 2 to 4.
int VoteDetailViewController::numberOfRows(ui::TableView&, int /*section*/) {
    return static_cast<int>(voteForAgree().size());
}

// Rows come from the option's own voters; a row past them (the sample list is longer than an option's list)
// shows the list entry it counts, never a voter that is not there.
std::shared_ptr<ui::TableViewCell> VoteDetailViewController::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<VoteDetailTableViewCell>(
        tableView.dequeueReusableCell(VoteDetailTableViewCell::kReuseIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto& option = messageDetailVoteJsonHomeAndSchoolDto_;
    // The order of the tests matters: the option must exist before its list is measured, and the
    // row must be inside the list before the entry is read. A null voter falls through to the list
    // entry as well.
    if (option && row < option->userList.size() && option->userList[row]) {
        cell->voteItem(*option->userList[row]);
    } else {
        const auto& entries = voteForAgree();
        // The same guard on the second list: a row outside it or a null entry gives a blank name.
        cell->sampleItem(row < entries.size() && entries[row] ? entries[row]->userName : std::string());
    }
    return cell;
}

std::optional<double> VoteDetailViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return VoteDetailTableViewCell::kRowHeight;
}

}  // namespace lumesca

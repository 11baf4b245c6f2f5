/*
 * Shows one vote option as a wide button and reports a tap on it to a weakly held listener. The
 * button is built once in init, refilled from an option record at each binding, and on a tap it
 * sends the letter kept from that binding. The chosen mark is only read from the record here, so
 * the listener has to update the records and bind the cells again for a choice to last.
 */
#include "attendance/ParentVoteTableViewCell.h"

#include "homeschool/MessageDetailVoteJsonHomeAndSchoolDTO.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

namespace {

constexpr double kParentVoteCellMargin = 15;
constexpr double kParentVoteCellGap = 5;
constexpr double kParentVoteTitleInset = 10;

}  // namespace

ParentVoteTableViewCell::ParentVoteTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void ParentVoteTableViewCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    // With the 50-high row and gaps of 5, the button is 40 high; on a screen 320 wide it spans
    // 290.
    joinBtn = ui::make<ui::Button>(ui::Rect{kParentVoteCellMargin, kParentVoteCellGap,
                                            ui::Screen::main().width() - 2 * kParentVoteCellMargin,
                                            kRowHeight - 2 * kParentVoteCellGap});
    joinBtn->setBackgroundColor(ui::Color::hex("#e2e2e2"));
    joinBtn->setBackgroundImage(ui::Image::named("custom_dialog_content_panel"), ui::ControlState::Normal);
    joinBtn->setBackgroundImage(ui::Image::named("contact_item_press"), ui::ControlState::Selected);
    joinBtn->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    joinBtn->setTitleColor(ui::Color::black(), ui::ControlState::Selected);
    joinBtn->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    joinBtn->setTitleEdgeInsets({0, kParentVoteTitleInset, 0, 0});
    joinBtn->addTarget(selfAs(this), &ParentVoteTableViewCell::joinBtnAction, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(joinBtn);
}

// Needs init to have run, since the button is used unchecked. A null option leaves an empty
// letter, no mark and a blank title, so nothing stays from the row shown before.
void ParentVoteTableViewCell::parentVoteItem(std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO> option) {
    voteDto = std::move(option);
    voteOption = voteDto ? voteDto->voteOption : std::string();
    joinBtn->setSelected(voteDto && voteDto->isSelected);
    const std::string content = voteDto ? voteDto->voteContent : std::string();
    joinBtn->setTitle(content, ui::ControlState::Normal);
    joinBtn->setTitle(content, ui::ControlState::Selected);
}

void ParentVoteTableViewCell::joinBtnAction(ui::Control& sender) {
    // The button flips at once, but the listener gets only the letter, not the new state. Tapping
    // an already chosen option therefore sends the same letter again.
    sender.setSelected(!sender.isSelected());
    if (const auto listener = delegate.lock()) {
        listener->joinBtnActionParentVoteTableViewCellDelegate(voteOption);
    }
}

}  // namespace lumesca

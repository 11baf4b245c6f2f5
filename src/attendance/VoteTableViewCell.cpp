/*
 * Builds an editable vote option row: a numbered badge with a line above and below it, a text
 * field, and a delete button revealed by swiping. init makes the views once, and binding then
 * gives them a row's number, text and lines. The cell changes no option list itself: edits and
 * delete taps go to a weakly held listener, which has to store the text and bind the rows again.
 * The index path kept at binding tells that listener which row an edit belongs to.
 */
#include "attendance/VoteTableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {

namespace {

constexpr double kVoteCellBadgeX = 15;
constexpr double kVoteCellBadgeSize = 30;
// The field starts at 15 + 30 + 10 = 55, right of the badge.
constexpr double kVoteCellFieldX = kVoteCellBadgeX + kVoteCellBadgeSize + 10;
constexpr double kVoteCellFieldHeight = 36;
constexpr double kVoteCellMargin = 15;
constexpr double kVoteCellDeleteWidth = 40;
constexpr double kVoteCellLineWidth = 1;

// Field width while the delete button is hidden: on a screen 320 wide, 320 - 55 - 15 = 250.
double voteCellFullFieldWidth() {
    return ui::Screen::main().width() - kVoteCellFieldX - kVoteCellMargin;
}

}  // namespace

VoteTableViewCell::VoteTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void VoteTableViewCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    const double badgeY = (kRowHeight - kVoteCellBadgeSize) / 2;
    // Centres the line on the badge: 15 + (30 - 1) / 2 = 29.5, so the line covers 29.5 to 30.5
    // around the badge's middle at 30.
    const double lineX = kVoteCellBadgeX + (kVoteCellBadgeSize - kVoteCellLineWidth) / 2;
    const ui::Color lineColor = ui::Color::rgb(188, 188, 188);

    // The upper line runs from the row's top to the badge and the lower one from the badge to the
    // row's bottom, so the lines of neighbouring rows meet and link the badges.
    lineOne = ui::make<ui::View>(ui::Rect{lineX, 0, kVoteCellLineWidth, badgeY});
    lineOne->setBackgroundColor(lineColor);
    contentView()->addSubview(lineOne);
    lineTwo = ui::make<ui::View>(ui::Rect{lineX, badgeY + kVoteCellBadgeSize, kVoteCellLineWidth, badgeY});
    lineTwo->setBackgroundColor(lineColor);
    contentView()->addSubview(lineTwo);

    voteOptionNumberImage =
        ui::make<ui::ImageView>(ui::Rect{kVoteCellBadgeX, badgeY, kVoteCellBadgeSize, kVoteCellBadgeSize});
    voteOptionNumberImage->setImage(ui::Image::named("Vote_Number_Imge"));
    contentView()->addSubview(voteOptionNumberImage);
    voteOptionNumberLabel = ui::make<ui::Label>(ui::Rect{0, 0, kVoteCellBadgeSize, kVoteCellBadgeSize});
    voteOptionNumberLabel->setTextAlignment(ui::TextAlignment::Center);
    voteOptionNumberLabel->setFont(ui::Font::system(14));
    // The label is a child of the badge image, which is why its frame starts at 0, 0 rather than
    // at the badge's place in the row.
    voteOptionNumberImage->addSubview(voteOptionNumberLabel);

    optionContent = ui::make<ui::TextField>(ui::Rect{kVoteCellFieldX, (kRowHeight - kVoteCellFieldHeight) / 2,
                                                     voteCellFullFieldWidth(), kVoteCellFieldHeight});
    optionContent->setBorderStyle(ui::TextFieldBorderStyle::RoundedRect);
    optionContent->setTextColor(ui::Color::black());
    optionContent->setFont(ui::Font::named("Hiragino Sans GB W3", 20));
    optionContent->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(selfAs(this)));
    contentView()->addSubview(optionContent);

    deleteOptionBtn = ui::make<ui::Button>(ui::Rect{ui::Screen::main().width() - kVoteCellMargin - kVoteCellDeleteWidth,
                                                    (kRowHeight - kVoteCellFieldHeight) / 2, kVoteCellDeleteWidth,
                                                    kVoteCellFieldHeight});
    deleteOptionBtn->setImage(ui::Image::named("Vote_Delete_Option"));
    deleteOptionBtn->setAccessibilityLabel("删除选项");
    // Hidden at first because the full-width field covers the same space; showDeleteButton makes
    // room before revealing it.
    deleteOptionBtn->setHidden(true);
    deleteOptionBtn->addTarget(selfAs(this), &VoteTableViewCell::deleteTapped, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(deleteOptionBtn);

    // The cell holds the recognizers and they hold these handlers, so a strong capture would keep
    // the cell alive for good.
    const std::weak_ptr<VoteTableViewCell> weak = selfAs(this);
    // One recognizer for each direction, so that the handler knows which way the swipe went: left
    // reveals the delete button, right hides it.
    for (const auto direction : {ui::SwipeDirection::Left, ui::SwipeDirection::Right}) {
        auto swipe = ui::make<ui::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(this, [weak, direction](ui::GestureRecognizer&) {
            if (const auto cell = weak.lock()) {
                cell->showDeleteButton(direction == ui::SwipeDirection::Left);
            }
        });
        addGestureRecognizer(swipe);
    }
}

void VoteTableViewCell::creatVoteOptionItem_voteOptions(const ui::IndexPath& path,
                                                        const std::vector<std::string>& voteOptions) {
    indexPath = path;
    // A reused cell may still have its delete button open from another row, so each binding closes
    // it and restores the field's width.
    showDeleteButton(false);
    // The tag is the zero-based row, by which a listener handed only the button can tell the rows
    // apart; the badge shows one more, so row 0 reads "1".
    deleteOptionBtn->setTag(path.row);
    voteOptionNumberLabel->setText(std::to_string(path.row + 1));
    optionContent->setAccessibilityLabel("选项" + std::to_string(path.row + 1));
    const auto row = static_cast<std::size_t>(path.row);
    // A row past the end of the list gets an empty field, which also clears text left from an
    // earlier binding.
    optionContent->setText(row < voteOptions.size() ? voteOptions[row] : std::string());
    // The first row has nothing above to link to, and the row that reaches kMaxOptions can have
    // none below. The last row of a shorter list keeps its lower line.
    lineOne->setHidden(path.row == 0);
    lineTwo->setHidden(row + 1 >= kMaxOptions);
}

void VoteTableViewCell::showDeleteButton(bool shown) {
    auto frame = optionContent->frame();
    // Worked out from the full width each time, so repeated swipes do not shrink the field
    // further. On a screen 320 wide, 250 becomes 250 - 55 = 195: the field ends at 250 and the
    // button starts at 265.
    frame.size.width = voteCellFullFieldWidth() - (shown ? kVoteCellDeleteWidth + kVoteCellMargin : 0);
    optionContent->setFrame(frame);
    deleteOptionBtn->setHidden(!shown);
}

void VoteTableViewCell::deleteTapped(ui::Control& /*sender*/) {
    if (const auto listener = delegate.lock()) {
        // Passes the button rather than a row; its tag, set at the last binding, carries the row.
        listener->deleteOptionBtnActionDelegate(*deleteOptionBtn);
    }
}

void VoteTableViewCell::textFieldDidBeginEditing(ui::TextField& textField) {
    if (const auto listener = delegate.lock()) {
        listener->textFieldDidBeginEditingVoteTableViewCellDelegate(textField);
    }
}

void VoteTableViewCell::textFieldDidEndEditing(ui::TextField& textField) {
    if (const auto listener = delegate.lock()) {
        // Sends the path from the last binding, so after rows are added or removed the cells must
        // be bound again before this path names the right one.
        listener->textFieldDidEndEditingVoteTableViewCellDelegate_indexPath(textField, indexPath);
    }
}

bool VoteTableViewCell::textFieldShouldReturn(ui::TextField& textField) {
    const auto listener = delegate.lock();
    // The listener decides what the return key does; with none left, the answer is true.
    return listener ? listener->textFieldShouldReturnVoteTableViewCellDelegate(textField) : true;
}

}  // namespace lumesca

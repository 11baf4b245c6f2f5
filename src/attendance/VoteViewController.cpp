/*
 * Edits a list of option texts, with voteOptionsArr_ as the state that the rows, the footer and
 * the result are drawn from. Typed text reaches that vector when a field's edit ends; adding or
 * deleting a row changes the vector first and then reloads the table. The done button checks the
 * texts, pairs each with the letter of its position, hands the records to the opener and leaves
 * the screen. While the keyboard is up, a button as large as the view takes the touches and the
 * table gets extra room at the bottom; both are undone when it hides.
 */
#include "attendance/VoteViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/StringOperations.h"
#include "foundation/Utf16.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

// Openers make this screen by its class name, so the name registered here has to stay the one they
// ask for.
LUMESCA_REGISTER_CLASS(VoteViewController)

namespace {

// Room kept under the last row above the keyboard.
constexpr double kVoteKeyboardExtraInset = 40;
constexpr double kVoteAddButtonSize = 30;
constexpr double kVoteAddButtonX = 15;
// Also used for the header, and for the footer once the list is full and needs no add button.
constexpr double kVoteNoFooterHeight = 0.01;

}  // namespace

// May be called before the view is loaded: there is no table yet then, and the first load reads
// the vector. An empty list replaces the initial blank row, which leaves no rows, just the add
// button.
void VoteViewController::setVoteOptionsArr(std::vector<std::string> options) {
    // The cap keeps the letter lookup in doneBtnAction within its nine entries; twelve texts, for
    // example, become the first nine.
    if (options.size() > VoteTableViewCell::kMaxOptions) {
        options.resize(VoteTableViewCell::kMaxOptions);
    }
    voteOptionsArr_ = std::move(options);
    if (voteTableView_) {
        voteTableView_->reloadData();
    }
}

void VoteViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
    m_rightBtn->setTitle("完成");
    m_rightBtn->titleLabel()->setFont(ui::Font::system(16));
    m_rightBtn->setBackgroundImage(nullptr);
    // Leaves a 10-point margin on the right: on a 375-point screen the button runs from 315 to
    // 365.
    m_rightBtn->setFrame({ui::Screen::main().width() - 60, 27, 50, 30});
    m_rightBtn->addTarget(selfAs(this), &VoteViewController::doneBtnAction, ui::ControlEvent::TouchUpInside);

    const auto& screen = ui::Screen::main();
    voteTableView_ = ui::make<ui::TableView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight},
        ui::TableViewStyle::Grouped);
    voteTableView_->setBackgroundColor(ui::Color::white());
    voteTableView_->setShowsVerticalScrollIndicator(false);
    voteTableView_->registerCell(VoteTableViewCell::kReuseIdentifier,
                                 [](const std::string&) { return ui::make<VoteTableViewCell>(); });
    // Both links back are weak because this controller owns the table; strong ones would keep the
    // two alive through each other.
    voteTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    voteTableView_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    voteTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(voteTableView_);

    // Lies over everything, the bar included, so that any touch while typing only puts the keyboard away.
    hiddenKeyboardBtn()->setFrame(view()->bounds());
    view()->bringSubviewToFront(hiddenKeyboardBtn());

    // The callbacks hold the editor weakly, so they do not prolong its life, and a notification
    // that comes after it is gone does nothing. They are set up after the table exists, since both
    // handlers change its inset without a null check.
    const std::weak_ptr<VoteViewController> weak = selfAs(this);
    observeNotification(ui::kKeyboardDidShowNotification, [weak](const os::Notification& notification) {
        if (const auto editor = weak.lock()) {
            editor->keyboardWasShown(notification);
        }
    });
    observeNotification(ui::kKeyboardWillHideNotification, [weak](const os::Notification& notification) {
        if (const auto editor = weak.lock()) {
            editor->keyboardWillBeHidden(notification);
        }
    });
}

void VoteViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// Goes through the rows in order and stops at the first bad one, then checks the count, so a
// single blank row gets the empty-option tip and not the too-few tip. It reads voteOptionsArr_
// alone: text still being typed counts once its field's edit has ended.
void VoteViewController::doneBtnAction(ui::Control& sender) {
    for (const auto& option : voteOptionsArr_) {
        // Blanks are removed just for this test, so a text of spaces counts as empty while the
        // record keeps the text as typed.
        if (StringOperations::removeBlankSpace(option).empty()) {
            showTip(kEmptyOptionTip);
            return;
        }
        // Measures the text in UTF-16 units, not UTF-8 bytes: four Chinese characters count as 4,
        // not 12. Nine still passes.
        if (Utf16::length(option) > kMaxOptionLength) {
            showTip(kTooLongTip);
            return;
        }
    }
    auto records = nlohmann::json::array();
    for (std::size_t position = 0; position < voteOptionsArr_.size(); ++position) {
        // The letter comes from the position and is not stored with the text: once B is deleted
        // from A, B, C, the former C is sent as "B".
        records.push_back({{"content", voteOptionsArr_[position]}, {"id", kVoteOptionIds[position]}});
    }
    if (records.size() < kMinOptions) {
        showTip(kTooFewTip);
        return;
    }
    // If the opener is gone the result is dropped, but the screen still closes. The hand-over
    // comes before the pop, while the editor is still in place.
    if (const auto opener = delegate_.lock()) {
        opener->doneBtnActionVoteViewControllerDelegate_voteOptionArr_initialvoteOptionArr(&sender, records,
                                                                                           voteOptionsArr_);
    }
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void VoteViewController::addVoteOptionBtnAction(ui::Control& /*sender*/) {
    // The footer offers no button at nine rows; this check holds the limit for a tap that arrives
    // anyway.
    if (voteOptionsArr_.size() >= VoteTableViewCell::kMaxOptions) {
        return;
    }
    voteOptionsArr_.emplace_back();
    // A full reload also asks for the footer again, which drops the add button when the ninth row
    // appears.
    voteTableView_->reloadData();
}

// A field still being edited keeps its text at its own row: its edit ends, and is stored, before the rows
// shift under it.
void VoteViewController::deleteOptionBtnActionDelegate(ui::Button& sender) {
    if (const auto editing = optionTextField_.lock(); editing && editing->isEditing()) {
        editing->resignFirstResponder();
    }
    const auto row = static_cast<std::size_t>(sender.tag());
    // The sign is tested on the tag itself, because the cast turns a negative number into a huge
    // row. A tag beyond the list is ignored.
    if (sender.tag() < 0 || row >= voteOptionsArr_.size()) {
        return;
    }
    voteOptionsArr_.erase(voteOptionsArr_.begin() + static_cast<std::ptrdiff_t>(row));
    // Rows behind the deleted one move up by one, so they have to be filled again with their new
    // row numbers.
    voteTableView_->reloadData();
}

void VoteViewController::textFieldDidBeginEditingVoteTableViewCellDelegate(ui::TextField& textField) {
    // Kept weakly, so a field that has since been destroyed locks to null and is skipped by the
    // code that wants to end its edit.
    optionTextField_ = std::dynamic_pointer_cast<ui::TextField>(textField.shared_from_this());
}

void VoteViewController::textFieldDidEndEditingVoteTableViewCellDelegate_indexPath(ui::TextField& textField,
                                                                                   const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The list may have become shorter since the cell got its row; text for a row that no longer
    // exists is dropped.
    if (indexPath.row >= 0 && row < voteOptionsArr_.size()) {
        voteOptionsArr_[row] = textField.text();
    }
}

bool VoteViewController::textFieldShouldReturnVoteTableViewCellDelegate(ui::TextField& textField) {
    // Giving up the focus ends the edit, and that is what stores the text.
    textField.resignFirstResponder();
    return true;
}

void VoteViewController::hiddenKeyboardBtnAction(ui::Control& /*sender*/) {
    if (const auto editing = optionTextField_.lock()) {
        // Ending the edit stores the text and puts the keyboard away; the will-hide notification
        // then hides this button and resets the inset.
        editing->resignFirstResponder();
    }
}

void VoteViewController::keyboardWasShown(const os::Notification& notification) {
    // value() returns a temporary whose life the const reference extends to the end of the
    // function. Without a frame the height counts as 0 and the inset is just the extra 40; a
    // height of 260 gives 300.
    const auto& frame = notification.userInfo.value(ui::kKeyboardFrameBeginKey, nlohmann::json::object());
    hiddenKeyboardBtn()->setHidden(false);
    // Raised again because views added since viewDidLoad lie above it and would take touches meant
    // for it.
    view()->bringSubviewToFront(hiddenKeyboardBtn());
    setBottomInset(frame.value("height", 0.0) + kVoteKeyboardExtraInset);
}

void VoteViewController::keyboardWillBeHidden(const os::Notification& /*notification*/) {
    hiddenKeyboardBtn()->setHidden(true);
    setBottomInset(0);
}

void VoteViewController::setBottomInset(double bottom) {
    // Starts from the current insets so that the other three sides keep their values.
    auto insets = voteTableView_->contentInset();
    insets.bottom = bottom;
    voteTableView_->setContentInset(insets);
}

int VoteViewController::numberOfRows(ui::TableView&, int /*section*/) {
    return static_cast<int>(voteOptionsArr_.size());
}

std::shared_ptr<ui::TableViewCell> VoteViewController::cellForRow(ui::TableView& tableView,
                                                                  const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<VoteTableViewCell>(
        tableView.dequeueReusableCell(VoteTableViewCell::kReuseIdentifier, indexPath));
    // Set on each request, because a dequeued cell may be a reused one.
    cell->delegate = std::weak_ptr<VoteTableViewCellDelegate>(selfAs(this));
    cell->creatVoteOptionItem_voteOptions(indexPath, voteOptionsArr_);
    return cell;
}

std::optional<double> VoteViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return VoteTableViewCell::kRowHeight;
}

std::optional<double> VoteViewController::heightForHeader(ui::TableView&, int /*section*/) {
    return kVoteNoFooterHeight;
}

std::optional<double> VoteViewController::heightForFooter(ui::TableView&, int /*section*/) {
    // Has to use the same limit as viewForFooter: eight rows give 50 points for the add button,
    // nine give almost none and no view.
    return voteOptionsArr_.size() < VoteTableViewCell::kMaxOptions ? VoteTableViewCell::kRowHeight
                                                                  : kVoteNoFooterHeight;
}

std::shared_ptr<ui::View> VoteViewController::viewForFooter(ui::TableView& tableView, int /*section*/) {
    if (voteOptionsArr_.size() >= VoteTableViewCell::kMaxOptions) {
        return nullptr;
    }
    const double height = VoteTableViewCell::kRowHeight;
    auto footer = ui::make<ui::View>(ui::Rect{0, 0, tableView.bounds().width(), height});
    // (50 - 30) / 2 puts the button 10 points down, which is also the length of the line above it.
    const double buttonY = (height - kVoteAddButtonSize) / 2;
    if (!voteOptionsArr_.empty()) {
        // Continues the rows' thread down to the button: x is 15 + 29 / 2 = 29.5, so the 1-point
        // line is centred on 30, the middle of the button. The constants are doubles; integer
        // division would lose the half point. With no rows there is nothing to connect.
        auto line = ui::make<ui::View>(ui::Rect{kVoteAddButtonX + (kVoteAddButtonSize - 1) / 2, 0, 1, buttonY});
        line->setBackgroundColor(ui::Color::rgb(188, 188, 188));
        footer->addSubview(line);
    }
    auto add = ui::make<ui::Button>(ui::Rect{kVoteAddButtonX, buttonY, kVoteAddButtonSize, kVoteAddButtonSize});
    add->setImage(ui::Image::named("HomePage_ToolBar_AddSend_Normal"));
    // The button shows just an image, so this text is what a screen reader has to go by.
    add->setAccessibilityLabel("添加选项");
    add->addTarget(selfAs(this), &VoteViewController::addVoteOptionBtnAction, ui::ControlEvent::TouchUpInside);
    footer->addSubview(add);
    return footer;
}

}  // namespace lumesca

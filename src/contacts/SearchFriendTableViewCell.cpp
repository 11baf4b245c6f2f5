/*
 * Shows one person with either action buttons or a short status label. Rows come in through
 * `setCurrentdata`, which offers both adding and ignoring, or through `setSearchData`, which
 * offers adding only and also recognises the user's own entry. Each keeps the row in
 * `currentdata`, which the button handlers hand to the delegate with 1 for add and 0 for ignore.
 * Both setters use the subviews unchecked, so `init` has to run first.
 */
#include "contacts/SearchFriendTableViewCell.h"

#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/ClassIconImageView.h"

namespace lumesca {

SearchFriendTableViewCell::SearchFriendTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void SearchFriendTableViewCell::init() {
    ui::TableViewCell::init();
    const double width = ui::Screen::main().width();
    setBackgroundColor(ui::Color::clear());
    head_ = ui::make<ClassIconImageView>(ui::Rect{10, 5, 40, 40});
    addSubview(head_);
    nameLab_ = ui::make<ui::Label>(ui::Rect{60, 15, 200, 20});
    nameLab_->setTextColor(ui::Color::black());
    nameLab_->setFont(ui::Font::system(18));
    nameLab_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(nameLab_);
    // On a screen 320 wide the two buttons take 200 to 240 and 250 to 290, leaving a gap of 10.
    rejectBtn_ = actionButton(width - 120, "忽略");
    rejectBtn_->addTarget(selfAs(this), &SearchFriendTableViewCell::rejectBtnClicked, ui::ControlEvent::TouchUpInside);
    addBtn_ = actionButton(width - 70, "添加");
    addBtn_->addTarget(selfAs(this), &SearchFriendTableViewCell::addBtnClicked, ui::ControlEvent::TouchUpInside);
    // The label sits at the same x as the add button, so the two must not show together; both
    // setters hide exactly one of them.
    tipLab_ = ui::make<ui::Label>(ui::Rect{width - 70, 15, 40, 20});
    tipLab_->setText("好友");
    tipLab_->setFont(ui::Font::system(16));
    tipLab_->setTextColor(ui::Color::rgb(120, 120, 120));
    addSubview(tipLab_);
    auto line = ui::make<ui::View>(ui::Rect{60, 49.5, width - 60, 0.5});
    line->setBackgroundColor(ui::Color::rgb(225, 223, 223));
    addSubview(line);
}

// Adds the button to the cell as well as returning it; the caller only attaches the tap handler.
std::shared_ptr<ui::Button> SearchFriendTableViewCell::actionButton(double x, const char* title) {
    auto button = ui::make<ui::Button>(ui::Rect{x, 15, 40, 20});
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::system(14));
    button->setBackgroundImage(ui::Image::named("check_friend@2x"));
    button->setTitleColor(ui::Color::rgb(53, 195, 169));
    addSubview(button);
    return button;
}

void SearchFriendTableViewCell::setCurrentdata(const nlohmann::json& row) {
    currentdata = row;
    // Only the value 1 counts as a friend; with any other number both buttons stay visible.
    const bool isFriend = integerForKey(row, "isFriend") == 1;
    addBtn_->setHidden(isFriend);
    rejectBtn_->setHidden(isFriend);
    // The text is set again because `setSearchData` may have left "自己" on a reused cell.
    tipLab_->setText("好友");
    tipLab_->setHidden(!isFriend);
    head_->setNewImage_WithSpeWith_withDefaultImg(LoginUserUtil::imageOfUserWith(stringForKey(row, "id")), 1,
                                                  std::nullopt);
    nameLab_->setText(stringForKey(row, "name"));
}

void SearchFriendTableViewCell::setSearchData(const nlohmann::json& data) {
    // Takes a single row or a list of them. Of a list only the first entry is shown, and an empty
    // list becomes an empty object, so the lines below have a row to read from.
    const nlohmann::json row = data.is_array() ? (data.empty() ? nlohmann::json::object() : data.front()) : data;
    currentdata = row;
    rejectBtn_->setHidden(true);
    const std::string userId = LoginUserUtil::userId();
    // The test for an empty user id keeps a row without an id from matching when there is no
    // current user id, as two empty strings would compare equal.
    const bool own = row.is_object() && !userId.empty() && stringForKey(row, "id") == userId;
    const bool isFriend = integerForKey(row, "isFriend") == 1;
    addBtn_->setHidden(own || isFriend);
    // The user's own entry wins over friendship: with user id "12" and a row of id "12", the add
    // button is hidden and the label reads "自己", whatever "isFriend" says.
    tipLab_->setText(own ? "自己" : "好友");
    tipLab_->setHidden(!own && !isFriend);
    head_->setNewImage_WithSpeWith_withDefaultImg(
        LoginUserUtil::imageOfUserWith(std::to_string(integerForKey(row, "id"))), 1, std::nullopt);
    nameLab_->setText(stringForKey(row, "name"));
}

// The cell does not change its own look after a tap; the buttons stay until a setter is given a
// row with the new state.
void SearchFriendTableViewCell::addBtnClicked(ui::Control&) {
    if (const auto delegate = m_delegate.lock()) {
        delegate->onDealWithFriendReq_WithStatus(currentdata, 1);
    }
}

// Hands over the same `currentdata` as adding does, so the delegate tells the two apart by the
// status alone.
void SearchFriendTableViewCell::rejectBtnClicked(ui::Control&) {
    if (const auto delegate = m_delegate.lock()) {
        delegate->onDealWithFriendReq_WithStatus(currentdata, 0);
    }
}

}  // namespace lumesca

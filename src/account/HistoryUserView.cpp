/*
 * Builds a full-screen overlay that lists saved accounts from the local database and reports
 * picks, deletions and closing to a weakly held delegate. init() puts a screen-sized button
 * beneath the table, so a touch that misses the rows lands on the button and closes the list.
 * Rows, picks and deletions address m_arrData_ by index, so fitTable() has to run whenever that
 * array is replaced. A pick ends in removeself(); a deletion reads the accounts again and leaves
 * the list open.
 */
#include "account/HistoryUserView.h"

#include "foundation/DictionaryValueCheck.h"
#include "foundation/sqliteADO.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace lumesca {

namespace {

constexpr const char* kHistoryUserCellIdentifier = "HistoryUserCell";
constexpr int kHistoryUserNameTag = 501;

}  // namespace

std::shared_ptr<HistoryUserView> HistoryUserView::initWithMaxY(double maxY) {
    return initWithFrame_withArr_isTeacher(maxY, nlohmann::json::array(), true);
}

std::shared_ptr<HistoryUserView> HistoryUserView::initWithFrame_withArr_isTeacher(double maxY,
                                                                                  nlohmann::json accounts,
                                                                                  bool isTeacher) {
    return ui::make<HistoryUserView>(maxY, std::move(accounts), isTeacher);
}

// Copies the query's rows back to front: a stored order of A, B, C comes out as C, B, A. A query
// without a result, or one that is not an array, gives an empty array, so callers can use size()
// without checking.
nlohmann::json HistoryUserView::getArrHistoryUsers() {
    const auto saved = sqliteADO::queryAllUser();
    if (!saved || !saved->is_array()) {
        return nlohmann::json::array();
    }
    nlohmann::json mostRecentFirst = nlohmann::json::array();
    for (auto account = saved->rbegin(); account != saved->rend(); ++account) {
        mostRecentFirst.push_back(*account);
    }
    return mostRecentFirst;
}

// The view covers the screen whatever maxY is; only the table starts there. An `accounts` value
// that is empty or not an array is dropped in favour of the database, and it is moved from only
// after both checks have passed.
HistoryUserView::HistoryUserView(double maxY, nlohmann::json accounts, bool isTeacher)
    : ui::View(ui::Screen::main().bounds()),
      maxY_(maxY),
      m_arrData_(accounts.is_array() && !accounts.empty() ? std::move(accounts) : getArrHistoryUsers()),
      m_isTeacher_(isTeacher) {}

void HistoryUserView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::clear());
    const auto self = selfAs(this);

    // Everything outside the rows: a touch there closes the list.
    outsideButton_ = ui::make<ui::Button>(bounds());
    outsideButton_->setAccessibilityLabel("关闭");
    // The button belongs to this view, so a strong capture would make a cycle that keeps the list
    // alive after it is closed.
    outsideButton_->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self)](ui::Control&) {
        if (const auto list = weak.lock()) {
            list->removeself();
        }
    });
    addSubview(outsideButton_);

    // Starts with no height; fitTable() sets the real one once the data source is connected. The
    // table is added after the button and so lies above it, which keeps row touches away from the
    // closing action.
    m_table_ = ui::make<ui::TableView>(ui::Rect{0, maxY_, bounds().width(), 0}, ui::TableViewStyle::Plain);
    m_table_->setScrollEnabled(false);
    m_table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    m_table_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    m_table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    addSubview(m_table_);
    fitTable();
}

// Makes the table exactly as tall as its rows, since it does not scroll: three accounts give 3 *
// 40 = 120 points. Space below the last row stays free for the closing button.
void HistoryUserView::fitTable() {
    auto frame = m_table_->frame();
    frame.size.height = kRowHeight * static_cast<double>(m_arrData_.size());
    m_table_->setFrame(frame);
    m_table_->reloadData();
}

// A row past the end gives empty text, because indexing a constant JSON array out of range is
// undefined behaviour.
std::string HistoryUserView::fieldOfRow(std::size_t row, const char* key) const {
    return row < m_arrData_.size() ? stringForKey(m_arrData_[row], key) : std::string();
}

int HistoryUserView::numberOfRows(ui::TableView& /*tableView*/, int /*section*/) {
    return static_cast<int>(m_arrData_.size());
}

std::shared_ptr<ui::TableViewCell> HistoryUserView::cellForRow(ui::TableView& tableView,
                                                               const ui::IndexPath& indexPath) {
    const double width = ui::Screen::main().width();
    auto cell = tableView.dequeueReusableCell(kHistoryUserCellIdentifier);
    // Subviews and the delete action are set up only for a new cell; a reused one already has
    // them, and wiring it again here would be redundant.
    if (!cell) {
        cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, kHistoryUserCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::rgb(243, 244, 246));
        auto name = ui::make<ui::Label>(ui::Rect{40, 10, width - 120, 20});
        name->setTag(kHistoryUserNameTag);
        name->setTextAlignment(ui::TextAlignment::Left);
        name->setFont(ui::Font::system(14));
        name->setTextColor(ui::Color::rgb(130, 130, 130));
        cell->contentView()->addSubview(name);
        auto remove = ui::make<ui::Button>(ui::Rect{width - 40, 5, 30, 30});
        remove->setImage(ui::Image::named("login_delete@2x"));
        remove->setAccessibilityLabel("删除");
        remove->addTarget(selfAs(this), &HistoryUserView::deleteBtnClicked, ui::ControlEvent::TouchUpInside);
        cell->contentView()->addSubview(remove);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (const auto name =
            std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kHistoryUserNameTag))) {
        name->setText(fieldOfRow(row, "userName"));
    }
    // A reused cell still carries the tag of the row it showed before. deleteBtnClicked() takes
    // the tag as the row index, so it must be refreshed each time or the cross would delete
    // another account.
    for (const auto& subview : cell->contentView()->subviews()) {
        if (const auto remove = std::dynamic_pointer_cast<ui::Button>(subview)) {
            remove->setTag(indexPath.row);
        }
    }
    return cell;
}

std::optional<double> HistoryUserView::heightForRow(ui::TableView& /*tableView*/,
                                                    const ui::IndexPath& /*indexPath*/) {
    return kRowHeight;
}

void HistoryUserView::didSelectRow(ui::TableView& /*tableView*/, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= m_arrData_.size()) {
        return;
    }
    if (const auto delegate = m_delegate_.lock()) {
        delegate->onSelectContactWith_withPwd_withUrl(
            fieldOfRow(row, "userName"), fieldOfRow(row, "passWord"), fieldOfRow(row, "headUrl"));
    }
    removeself();
}

void HistoryUserView::deleteBtnClicked(ui::Control& sender) {
    if (sender.tag() < 0 || static_cast<std::size_t>(sender.tag()) >= m_arrData_.size()) {
        return;
    }
    // The name is copied out before m_arrData_ is replaced below. The list is then read from the
    // database again, so the row disappears only if the delegate has removed the saved account by
    // the time onDeleteContact() returns.
    const std::string userName = fieldOfRow(static_cast<std::size_t>(sender.tag()), "userName");
    if (const auto delegate = m_delegate_.lock()) {
        delegate->onDeleteContact(userName);
    }
    m_arrData_ = getArrHistoryUsers();
    fitTable();
}

void HistoryUserView::removeself() {
    // The delegate may drop its last reference to the list; keep it alive until it is out of the tree.
    const auto keepAlive = selfAs(this);
    if (const auto delegate = m_delegate_.lock()) {
        delegate->onRemoveSelf();
    }
    removeFromSuperview();
}

}  // namespace lumesca

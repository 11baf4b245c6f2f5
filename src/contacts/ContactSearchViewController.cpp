/*
 * Runs a keyword search on the server and shows the people it answers with. The search button
 * leads through settingBtnClicked to searchClicked, which empties the list, sends the request and
 * leaves showResults to fill searchResults from the reply. The table callbacks read that vector by
 * row, so each change to it is followed by a reload. Taps in a cell come back through the cell
 * delegate methods, which open the person's detail or place a call.
 */
#include "contacts/ContactSearchViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "contacts/ClassContactStore.h"
#include "contacts/ContactCall.h"
#include "contacts/ContactDetailOpening.h"
#include "contacts/SearchContactModel.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

// ContactViewController opens this screen by the text "ContactSearchViewController", so a new
// class name has to be changed there too.
LUMESCA_REGISTER_CLASS(ContactSearchViewController)

ContactSearchViewController::ContactSearchViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, false, false, false)) {}

void ContactSearchViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(false);
}

void ContactSearchViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::main().bounds();
    // The label is 40 high, so taking off 20 puts its middle at half of the height left without
    // the navigation bar. It has no text until a search sets one.
    tipLabel_ = ui::make<ui::Label>(
        ui::Rect{0, (screen.height() - kNavigationBarHeight) / 2 - 20, screen.width(), 40});
    tipLabel_->setTextColor(ui::Color::darkGray());
    tipLabel_->setFont(ui::Font::system(14));
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(tipLabel_);
    searchResults.clear();
    searchFieldCreate();
}

void ContactSearchViewController::searchFieldCreate() {
    // The field, its underline and the button's look are set up once; a second call would
    // otherwise stack another field on the bar.
    if (searchField_) {
        return;
    }
    const ui::Rect frame = titleLabel->frame();
    searchField_ = ui::make<ui::TextField>(frame);
    searchField_->setPlaceholder(kPlaceholder);
    searchField_->setTextColor(ui::Color::white());
    searchField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    auto magnifier = ui::make<ui::ImageView>(ui::Image::named("search.png"));
    magnifier->setFrame({0, 0, 20, 20});
    searchField_->setLeftView(magnifier, ui::TextFieldViewMode::Always);
    searchField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(selfAs(this)));
    // The screen owns the field and the field owns this action, so the action holds the screen
    // weakly to avoid a cycle.
    const std::weak_ptr<ContactSearchViewController> weak = selfAs(this);
    searchField_->addAction(ui::ControlEvent::EditingChanged, [weak](ui::Control&) {
        if (const auto screen = weak.lock()) {
            screen->textFieldChanged();
        }
    });
    navigationBG->addSubview(searchField_);
    auto underline = ui::make<ui::View>(ui::Rect{frame.x(), frame.maxY(), frame.width(), 0.5});
    underline->setBackgroundColor(ui::Color::white());
    navigationBG->addSubview(underline);

    m_rightBtn->setTitle("搜索");
    // A titled button: the base's picture would show under its word.
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->titleLabel()->setFont(ui::Font::system(17));
    // Ends 10 points from the right edge: width - 50 plus 40.
    m_rightBtn->setFrame({ui::Screen::main().width() - 50, 27, 40, 30});
    m_rightBtn->setHidden(false);
}

void ContactSearchViewController::settingBtnClicked() {
    searchClicked();
}

// Starts a new search. The old rows and the old message go before the request is sent, so nothing
// from the previous keyword stays on the screen while the reply is awaited.
void ContactSearchViewController::searchClicked() {
    view()->endEditing(true);
    searchResults.clear();
    tableView()->reloadData();
    tipLabel_->setText(" ");
    searchText = searchField_->text();
    if (searchText.empty()) {
        // An empty keyword sends no request, but an earlier one may still be running; dropping it
        // keeps its reply from filling the list just cleared.
        searches_.dropAll();
        return;
    }
    const std::weak_ptr<ContactSearchViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().SearchContactWithKey_successBlock_failedBlock(
        searchText,
        searches_.ask().bind(weak, [](ContactSearchViewController& screen,
                                      const nlohmann::json& reply) { screen.showResults(reply); }),
        [](const ApiOperationPtr&, const ApiError&) { LOG_INFO("搜索失败"); });
}

// Appends to searchResults and counts on searchClicked having emptied it. When the reply is not an
// object, find answers end(), so the rows are skipped and the tip is shown.
void ContactSearchViewController::showResults(const nlohmann::json& reply) {
    // The search's reply is read whole, whatever code it carries or lacks: its "list" is the rows, and a
    // reply that lists no one, a refusal among them, says that nothing matches.
    const auto list = reply.find("list");
    if (reply.is_object() && list != reply.end() && list->is_array()) {
        for (const auto& element : *list) {
            searchResults.push_back(SearchContactModel::modelWithDictionary(element));
        }
    }
    if (searchResults.empty()) {
        tipLabel_->setText(kNoResultTip);
    }
    tableView()->reloadData();
}

// Return closes the keyboard without searching; the search waits for the button.
bool ContactSearchViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// The prompt is blanked while typing. Once editing ends the shorter kEndedPlaceholder takes its
// place, and kPlaceholder does not come back.
void ContactSearchViewController::textFieldDidBeginEditing(ui::TextField& field) {
    field.setPlaceholder(" ");
}

void ContactSearchViewController::textFieldDidEndEditing(ui::TextField& field) {
    field.setPlaceholder(kEndedPlaceholder);
}

int ContactSearchViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(searchResults.size());
}

std::shared_ptr<ui::TableViewCell> ContactSearchViewController::cellForRow(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SearchContactCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = SearchContactCell::initWithStyle_reuseIdentifier_indexPath(ui::TableViewCellStyle::Default,
                                                                          kCellIdentifier, indexPath);
    }
    // A reused cell still carries the previous row's values, so the path, delegate and model are
    // set on each pass. The path is what avatarTapWithindex later receives.
    cell->indexPath = indexPath;
    cell->m_delegate = std::static_pointer_cast<SearchContactCellDelegate>(selfAs(this));
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->setModel(row < searchResults.size() ? searchResults[row] : nullptr);
    return cell;
}

std::optional<double> ContactSearchViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return SearchContactCell::kRowHeight;
}

void ContactSearchViewController::avatarTapWithindex(const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The path was stored in the cell when it was filled and the list may have been cleared since.
    // A negative row turns into a huge unsigned value and fails this check as well.
    if (row >= searchResults.size()) {
        return;
    }
    const auto contact = searchResults[row]->asContacter();
    ContactDetailOpening::push(*this, ContactDetailOpening::forContact(contact, sqliteADO::queryAllGroupFromDB(),
                                                                       std::nullopt));
}

void ContactSearchViewController::onTelBtnClicKed(const std::shared_ptr<SearchContactModel>& model) {
    if (model) {
        ContactCall::placeCall(*model->asContacter());
    }
}

}  // namespace lumesca

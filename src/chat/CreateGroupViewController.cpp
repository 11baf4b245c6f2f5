/*
 * Lets the user pick contacts and asks the server to make a group of them. A query fills data_,
 * from which sections_ is built to answer the table's questions; a tap sets the tick on the
 * contact record itself. Finish gathers the ticked ids into memberIds_ and opens the name dialog,
 * whose confirm button sends both to the server. The reply either shows a tip and leaves the
 * screen open, or closes it and informs the delegate.
 */
#include "chat/CreateGroupViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "chat/CreateGroupTableViewCell.h"
#include "chat/CreateGroupViewDelegate.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/DataGetters.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/StringOperations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr double kCreateGroupSearchTop = 64;
constexpr double kCreateGroupSearchHeight = 44;

}  // namespace

void CreateGroupViewController::init() {
    BaseViewController::init();
    const ui::Rect screen = ui::Screen::main().bounds();
    searchBar_ = ui::make<ui::SearchBar>(ui::Rect{0, kCreateGroupSearchTop, screen.width(), kCreateGroupSearchHeight});
    searchBar_->setPlaceholder(kSearchPlaceholder);
    searchBar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(selfAs(this)));
    view()->addSubview(searchBar_);

    // The table takes what is left below the search bar, so it begins at 64 + 44 = 108 points.
    const double tableTop = kCreateGroupSearchTop + kCreateGroupSearchHeight;
    table_ = ui::make<ui::TableView>(ui::Rect{0, tableTop, screen.width(), screen.height() - tableTop},
                                     ui::TableViewStyle::Grouped);
    table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table_->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setSectionIndexColor(ui::Color::rgb(134, 134, 134));
    table_->setSectionIndexBackgroundColor(ui::Color::clear());
    view()->addSubview(table_);

    // The contacts are loaded and grouped before the reload, because the table takes its counts
    // and rows from sections_.
    data_ = SqliteDataManager::sharedInstance().queryAllContact();
    processContacts(data_);
    table_->reloadData();
}

void CreateGroupViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    const double width = ui::Screen::main().width();
    m_rightBtn->setFrame({width - 40, 31, 30, 30});
    // The images are removed so that the button shows just its title.
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setImage(nullptr);
    m_rightBtn->setTitle(kFinishTitle);
    m_rightBtn->titleLabel()->setFont(ui::Font::system(15));
    m_rightBtn->setHidden(false);
    m_rightBtn->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<CreateGroupViewController>(selfAs(this))](ui::Control&) {
                              if (const auto screen = weak.lock()) {
                                  screen->Finish();
                              }
                          });
}

void CreateGroupViewController::processContacts(const Contacters& members) {
    // Taps reach a contact through sections_, while Finish looks for ticks through data_. Both
    // must therefore refer to the same records, and whoever replaces data_ has to call this again
    // before reloading the table.
    sections_ = ChatMemberSections::of(members);
}

// ---- Table ----

int CreateGroupViewController::numberOfSections(ui::TableView&) {
    return sections_.sectionCount();
}

int CreateGroupViewController::numberOfRows(ui::TableView&, int section) {
    return sections_.rowCount(section);
}

std::shared_ptr<ui::TableViewCell> CreateGroupViewController::cellForRow(ui::TableView& table,
                                                                         const ui::IndexPath& indexPath) {
    // The cast gives null when no row is waiting for reuse, and a new one is then made under the
    // same identifier.
    auto cell = std::dynamic_pointer_cast<CreateGroupTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = ui::make<CreateGroupTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    }
    if (const auto contact = sections_.memberAt(indexPath.section, indexPath.row)) {
        cell->setValueData(*contact);
        // A reused row shows the tick of the contact it shows now, not of the one it showed before.
        cell->m_cbxSelect()->setSelected(contact->m_isSearch);
    }
    return cell;
}

std::optional<double> CreateGroupViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> CreateGroupViewController::heightForHeader(ui::TableView&, int section) {
    return sections_.headerHeight(section);
}

std::optional<double> CreateGroupViewController::heightForFooter(ui::TableView&, int section) {
    return sections_.footerHeight(section);
}

std::shared_ptr<ui::View> CreateGroupViewController::viewForHeader(ui::TableView&, int section) {
    return sections_.headerView(section);
}

std::shared_ptr<ui::View> CreateGroupViewController::viewForFooter(ui::TableView&, int section) {
    return sections_.footerView(section);
}

std::vector<std::string> CreateGroupViewController::sectionIndexTitles(ui::TableView&) {
    return sections_.letters;
}

void CreateGroupViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The highlight is removed at once, so that the same row can be tapped again to take its tick
    // back.
    table.deselectRow(indexPath, false);
    if (const auto contact = sections_.memberAt(indexPath.section, indexPath.row)) {
        // The record is flipped first and the box is then set from it, which overrides the flip
        // the cell makes on its own when selected. A row that has no cell at the moment gets its
        // tick from cellForRow later.
        contact->m_isSearch = !contact->m_isSearch;
        if (const auto cell = std::dynamic_pointer_cast<CreateGroupTableViewCell>(table.cellForRow(indexPath))) {
            cell->m_cbxSelect()->setSelected(contact->m_isSearch);
        }
    }
}

// ---- Search ----

void CreateGroupViewController::search(const std::string& text, bool endEditing) {
    // While the user types, the bar keeps the focus; the other three callers end the input.
    if (endEditing) {
        searchBar_->resignFirstResponder();
    }
    // Finish looks only at data_, so after a search just the contacts found by it can become
    // members.
    data_ = SqliteDataManager::sharedInstance().queryAllContact_(text);
    processContacts(data_);
    table_->reloadData();
}

void CreateGroupViewController::textDidChange(ui::SearchBar&, const std::string& text) {
    search(text, false);
}

void CreateGroupViewController::searchBarTextDidEndEditing(ui::SearchBar& searchBar) {
    search(searchBar.text(), true);
}

void CreateGroupViewController::searchButtonClicked(ui::SearchBar& searchBar) {
    search(searchBar.text(), true);
}

void CreateGroupViewController::cancelButtonClicked(ui::SearchBar& searchBar) {
    // Cancelling does not clear the filter: the list is searched for the text the bar still holds.
    search(searchBar.text(), true);
}

// ---- Naming and creating ----

const std::shared_ptr<ApplyReasonView>& CreateGroupViewController::saveModelView() {
    // The dialog is made on first use and starts hidden, so calling this just to hide it never
    // makes it flash up. Later calls return the same dialog.
    if (!saveModelView_) {
        saveModelView_ = ui::make<ApplyReasonView>();
        saveModelView_->setDelegate(std::static_pointer_cast<ApplyReasonViewDelegate>(selfAs(this)));
        saveModelView_->setHidden(true);
        view()->addSubview(saveModelView_);
    }
    return saveModelView_;
}

void CreateGroupViewController::Finish() {
    // The ids are gathered anew on each call, or a second tap after a cancelled dialog would
    // append them again. Ticked contacts with the ids "7" and "9" give "7,9", in the order of
    // data_.
    memberIds_.clear();
    for (const auto& contact : data_) {
        if (contact && contact->m_isSearch) {
            memberIds_ += (memberIds_.empty() ? "" : ",") + contact->m_strId;
        }
    }
    // With nothing ticked there is no group to name, so the dialog stays closed.
    if (memberIds_.empty()) {
        return;
    }
    const auto& dialog = saveModelView();
    dialog->setFrame(view()->frame());
    dialog->setHidden(false);
    // The dialog shares its parent with the search bar and the table and has to lie above both.
    view()->bringSubviewToFront(dialog);
    dialog->creatSaveModelViewItem(kNamePrompt);
}

void CreateGroupViewController::sureBtnActionApplyReasonViewDelegate_textViewContent(const std::shared_ptr<ui::Button>&,
                                                                                     ui::TextView& textView) {
    // The dialog goes away before the request starts. If that fails, the ticks are still on the
    // records, so Finish can open it again with the same members.
    saveModelView()->setHidden(true);
    const std::string groupName = StringOperations::removeBlankSpace(textView.text());
    // A reply that comes after the screen is gone is dropped, and the delegate is then not told of
    // the group either.
    const std::weak_ptr<CreateGroupViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().tempGroupCreate_withGroupIds_successedBlock_failedBolck(
        groupName, memberIds_,
        [weak](const nlohmann::json& reply) {
            if (const auto screen = weak.lock()) {
                screen->replied(reply);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError& error) {
            if (const auto screen = weak.lock()) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(requestFailureTip(error), screen->view(),
                                                                                kTipSeconds);
            }
        });
}

void CreateGroupViewController::cancelBtnActionApplyReasonViewDelegate(const std::shared_ptr<ui::Button>&) {
    saveModelView()->setHidden(true);
}

void CreateGroupViewController::replied(const nlohmann::json& reply) {
    // A reply can arrive and still be a refusal; its reason is shown and the screen stays open
    // with its ticks.
    if (!isReplySuccess(reply)) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(replyRefusalText(reply), view(), kTipSeconds);
        return;
    }
    if (const auto navigation = navigationController()) {
        // Popping may release the navigation controller's hold on this screen. The shared pointer
        // locked by the reply handler keeps it alive until the delegate has been told.
        navigation->popViewController(true);
    }
    if (const auto listener = delegate.lock()) {
        // A field absent from the reply reaches the delegate as an empty string.
        listener->CreateGroupSucceed_GroupName(dtoStringForKey(reply, "groupid").value_or(""),
                                               dtoStringForKey(reply, "groupname").value_or(""));
    }
}

}  // namespace lumesca

/*
 * Drives one table in two modes, chosen at construction by m_isConfirmFriends. Lists reach the
 * table by one path: requestData picks the server call for the mode, the reply fills rows, and a
 * reload makes cellForRow hand the row's dictionary to a cell. A tapped cell button comes back
 * through onDealWithFriendReq_WithStatus with a dictionary, which goes to the server, after which
 * the list may be asked for again. The two list calls share rowRequests_, while the calls that act
 * on one row hold only a weak pointer to the screen.
 */
#include "contacts/SearchFriendViewController.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "foundation/AccountScope.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/os/Dispatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

// addFriendsBtnClicked creates this class from its name as a string, so renaming the class means
// changing that string too.
LUMESCA_REGISTER_CLASS(SearchFriendViewController)

namespace {

const ui::Color kSearchFriendBackground = ui::Color::rgb(241, 240, 240);

}  // namespace

SearchFriendViewController::SearchFriendViewController() : SearchFriendViewController(false) {}

// confirmFriends is also the base class's pull-down flag: the request list can be pulled to
// refresh, the search list cannot. Loading more and the bottom bar are off in both modes.
SearchFriendViewController::SearchFriendViewController(bool confirmFriends)
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, confirmFriends, false, false)),
      m_isConfirmFriends(confirmFriends) {}

std::shared_ptr<SearchFriendViewController> SearchFriendViewController::initWithConfirmFriend() {
    return ui::make<SearchFriendViewController>(true);
}

// The mode must be known by now, since it decides the title and which controls exist. In request
// mode input_ stays null, and in search mode addButton_ stays null, so code shared by both modes
// has to check them.
void SearchFriendViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    if (m_isConfirmFriends) {
        setTitle(kRequestTitle);
        view()->setBackgroundColor(kSearchFriendBackground);
        table->setBackgroundColor(ui::Color::clear());
        // On a screen 320 points wide the button starts at 280 and ends at 310, which leaves 10
        // points to the right edge.
        addButton_ = ui::make<ui::Button>(ui::Rect{ui::Screen::main().width() - 40, 27, 30, 30});
        addButton_->setImage(ui::Image::named("nav_add_normal"));
        addButton_->setAccessibilityLabel("添加");
        // The screen owns the button and the button owns this handler, so a strong pointer here
        // would keep the screen alive for good.
        const std::weak_ptr<SearchFriendViewController> weak = selfAs(this);
        addButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (const auto screen = weak.lock()) {
                screen->addFriendsBtnClicked();
            }
        });
        navigationBG->addSubview(addButton_);
    } else {
        setTitle(kSearchTitle);
        buildSearchField();
    }
}

void SearchFriendViewController::buildSearchField() {
    const double width = ui::Screen::main().width();
    auto band = ui::make<ui::View>(ui::Rect{0, 0, width, 50});
    band->setBackgroundColor(ui::Color::clear());
    input_ = ui::make<ui::TextField>(ui::Rect{10, 10, width - 20, 30});
    input_->setBackgroundColor(ui::Color::white());
    input_->setBorderWidth(1);
    input_->setBorderColor(kSearchFriendBackground);
    input_->setCornerRadius(5);
    input_->setReturnKeyType(ui::ReturnKeyType::Search);
    input_->setPlaceholder(kSearchPlaceholder);
    input_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(selfAs(this)));
    auto magnifier = ui::make<ui::ImageView>(ui::Image::named("navi_search@2x"));
    // The frame is in the field's own coordinates. With a screen width of 320 the field is 300
    // wide, so the icon runs from 280 to 295, 5 points short of the field's right edge.
    magnifier->setFrame({input_->frame().width() - 20, 8, 15, 15});
    input_->addSubview(magnifier);
    band->addSubview(input_);
    // As the table's header the band scrolls with the rows and takes no row index, so index 0 is
    // still the first user.
    tableView()->setTableHeaderView(band);
    tableView()->setBackgroundColor(kSearchFriendBackground);
}

void SearchFriendViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    // Opening the requests clears the icon's badge.
    ui::Application::shared().setApplicationIconBadgeNumber(1);
    // There is no mode check here, so opening the search screen resets the badge as well.
    ui::Application::shared().setApplicationIconBadgeNumber(0);
}

// A presented screen is dismissed, a pushed one is popped. With neither a presenter nor a
// navigation controller the tap does nothing.
void SearchFriendViewController::backBtnClicked() {
    if (presentingViewController()) {
        dismissViewController(true);
    } else if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void SearchFriendViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

void SearchFriendViewController::requestData(bool) {
    if (m_isConfirmFriends) {
        requestFriendRequests();
    } else {
        queryFriend();
    }
}

// A refusal and a failed call end differently: a refusal empties the list, while a failure keeps
// the rows already shown and only stops the indicator.
void SearchFriendViewController::requestFriendRequests() {
    const std::weak_ptr<SearchFriendViewController> weak = selfAs(this);
    // Both handlers are bound to this one ticket. A new ask() belongs before each list call,
    // because rows must come from the latest one.
    const auto reload = rowRequests_.ask();
    HttpConnctionManager::sharedInstance().getUnCheckedFriends_failedBolck(
        reload.bind(weak,
                    [](SearchFriendViewController& screen, const nlohmann::json& reply) {
                        if (integerForKey(reply, "result") == 1) {
                            const auto list = reply.find("new_friend_list");
                            // An empty list may come as a message text: no rows.
                            screen.rows =
                                list != reply.end() && list->is_array() ? *list : nlohmann::json::array();
                            screen.reloadDataAndStopIndicator();
                            return;
                        }
                        screen.rows = nlohmann::json::array();
                        screen.reloadDataAndStopIndicator();
                        screen.showTip(replyRefusalText(reply));
                    }),
        reload.bind(weak,
                    [](SearchFriendViewController& screen, const ApiOperationPtr&, const ApiError& error) {
                        screen.endRefreshing();
                        screen.showTip(requestFailureTip(error));
                    }));
}

// Reached from the keyboard's search key, from requestData and from the refresh after a friend
// request. It always searches for the text in the field at that moment, not for the text of the
// previous search.
void SearchFriendViewController::queryFriend() {
    const std::string text = input_ ? input_->text() : std::string();
    // The spinner is shown only when a call will follow, because only the reply handlers below
    // take it away again.
    if (!text.empty()) {
        showWaitingView();
    }
    if (input_) {
        input_->resignFirstResponder();
    }
    // Comes before the empty check so that a refresh indicator is stopped even when nothing is
    // searched.
    endRefreshing();
    if (text.empty()) {
        return;
    }
    const std::weak_ptr<SearchFriendViewController> weak = selfAs(this);
    const auto search = rowRequests_.ask();
    HttpConnctionManager::sharedInstance().findFriend_successedBlock_failedBolck(
        text,
        search.bind(weak,
                    [](SearchFriendViewController& screen, const nlohmann::json& reply) {
                        screen.removeWaitingView();
                        screen.showFoundUsers(reply);
                    }),
        search.bind(weak,
                    [](SearchFriendViewController& screen, const ApiOperationPtr&, const ApiError& error) {
                        screen.removeWaitingView();
                        screen.showTip(requestFailureTip(error));
                    }));
}

// Rows are emptied first, so a refusal, a missing "data" or a "data" that is neither list nor
// dictionary all end with no rows. A "data" of two users gives two rows, a single dictionary gives
// one.
void SearchFriendViewController::showFoundUsers(const nlohmann::json& reply) {
    rows = nlohmann::json::array();
    if (isReplySuccess(reply)) {
        m_dicInfo = reply.contains("data") ? reply.at("data") : nlohmann::json();
        // Several users come as a list, a single match as the user's own dictionary.
        if (m_dicInfo.is_array()) {
            rows = m_dicInfo;
        } else if (m_dicInfo.is_object()) {
            rows.push_back(m_dicInfo);
        }
    } else {
        // The server's own "desc" text wins; the general refusal text is used only when it is
        // empty.
        const std::string desc = stringForKey(reply, "desc");
        showTip(desc.empty() ? replyRefusalText(reply) : desc);
    }
    tableView()->reloadData();
}

// Status 1 means accept in request mode and send a request in search mode. Status 0 refuses in
// request mode and is ignored in search mode.
void SearchFriendViewController::onDealWithFriendReq_WithStatus(const nlohmann::json& row, int status) {
    if (m_isConfirmFriends) {
        confirmRequest(row, status == 1);
    } else if (status == 1) {
        addFriend(row);
    }
}

void SearchFriendViewController::confirmRequest(const nlohmann::json& row, bool accept) {
    const std::weak_ptr<SearchFriendViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().confirmAddReq_isAdd_successedBlock_failedBolck(
        row, accept,
        [weak](const nlohmann::json& reply) {
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            screen->showTip(replyTipText(reply, "desc"));
            // Any result but 0 reloads the list, so the server decides whether the handled request
            // is still there; the row is not removed locally. On 0 the list stays as it is.
            if (integerForKey(reply, "result") != 0) {
                screen->requestData(true);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError& error) {
            if (const auto screen = weak.lock()) {
                screen->showTip(requestFailureTip(error));
            }
        });
}

// Only search mode gets here, so the later refresh runs the search again. It follows every reply,
// a refusal included, since the reply is only shown as a tip and not checked.
void SearchFriendViewController::addFriend(const nlohmann::json& row) {
    const std::weak_ptr<SearchFriendViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().addFriend_successedBlock_failedBolck(
        stringForKey(row, "id"),
        [weak](const nlohmann::json& reply) {
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            screen->showTip(replyTipText(reply, "desc"));
            // The account scope is taken when the reply arrives, not when the delay ends. The weak
            // pointer is locked a second time because the screen may be closed during the delay.
            os::dispatch_after(kAddFriendRefreshDelay, AccountScope::current().bind([weak] {
                if (const auto later = weak.lock()) {
                    later->addFriendSuccessRequestData();
                }
            }));
        },
        [weak](const ApiOperationPtr&, const ApiError& error) {
            if (const auto screen = weak.lock()) {
                screen->showTip(requestFailureTip(error));
            }
        });
}

void SearchFriendViewController::addFriendSuccessRequestData() {
    requestData(true);
}

void SearchFriendViewController::addFriendsBtnClicked() {
    // Creation by name gives the default constructor's mode, the search. The new screen is pushed,
    // so without a navigation controller it is dropped.
    const auto search = ui::ClassRegistry::shared().createController("SearchFriendViewController");
    if (search && navigationController()) {
        navigationController()->pushViewController(search, true);
    }
}

bool SearchFriendViewController::textFieldShouldReturn(ui::TextField&) {
    queryFriend();
    return true;
}

// rows is left alone and the cells are drawn from it, so the users already found stay listed after
// the keyboard closes.
void SearchFriendViewController::textFieldDidEndEditing(ui::TextField&) {
    m_dicInfo = nullptr;
    tableView()->reloadData();
}

void SearchFriendViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    view()->endEditing(true);
}

int SearchFriendViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(rows.size());
}

std::shared_ptr<ui::TableViewCell> SearchFriendViewController::cellForRow(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SearchFriendTableViewCell>(
        table.dequeueReusableCell(SearchFriendTableViewCell::kReuseIdentifier));
    // Nothing could be reused under the identifier, or the cell was of another type and the cast
    // gave null.
    if (!cell) {
        cell = ui::make<SearchFriendTableViewCell>();
    }
    // Set on every pass, for new and reused cells alike, as the cell needs it to report its
    // buttons.
    cell->m_delegate = std::static_pointer_cast<SearchFriendTableViewCellDelegate>(selfAs(this));
    const auto row = static_cast<std::size_t>(indexPath.row);
    // An index past the end gives an empty dictionary instead of reading outside the array.
    const nlohmann::json data = row < rows.size() ? rows[row] : nlohmann::json::object();
    if (m_isConfirmFriends) {
        cell->setCurrentdata(data);
    } else {
        cell->setSearchData(data);
    }
    return cell;
}

std::optional<double> SearchFriendViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

}  // namespace lumesca

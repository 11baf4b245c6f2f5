/*
 * Runs a paged list of messages chosen by column, month and a further detail text, which together
 * form the key of `messages_`. A tap on a column or month sets the new key and then asks for the
 * first page; the reply is decoded, landed in `messages_` and only then shown by a table reload.
 * Subclasses supply the request, the filter, the cells and the detail screens. Changes announced
 * by HomeSchoolMessageChanges also reach the rows, either as a new request or as a removal.
 */
#include "homeschool/HomeSchoolMessageListViewController.h"

#include <algorithm>

#include "api/ReplyStatus.h"
#include "foundation/DataGetters.h"
#include "foundation/DateExtensions.h"
#include "homeschool/HomeSchoolMessageChanges.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr const char* kHomeSchoolListMonthPattern = "yyyyMM";
constexpr const char* kHomeSchoolListMonthLocale = "zh_CN";

ui::Color homeSchoolListBackground() {
    return ui::Color::rgb(243, 244, 246);
}

}  // namespace

// The function given to `messages_` tells it the id of a record; a record that is null or has no
// id counts as the empty text.
HomeSchoolMessageListViewController::HomeSchoolMessageListViewController()
    : SpeRefreshAndLoadViewController(
          initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
              ui::TableViewStyle::Plain, true, true, false)),
      messages_(kRowsPerPage, [](const std::shared_ptr<HomeworkListOutboxListDTO>& record) {
          return record ? record->dataMarkId.value_or(std::string()) : std::string();
      }) {}

HomeSchoolMessageListViewController::~HomeSchoolMessageListViewController() = default;

// Year and month as six digits, so a moment in March ends in "03". The same text serves as the
// request's month and as part of the list's key. The fixed locale keeps it from following the
// device's language.
std::string HomeSchoolMessageListViewController::monthText(os::Seconds moment) {
    return DateExtensions::stringWithFormat_locale(moment, kHomeSchoolListMonthPattern,
                                                   kHomeSchoolListMonthLocale);
}

// Work that needs a finished object is done here and not in the constructor: `selfAs` needs an
// owned object, and `filterOfColumn` called from the base constructor would not reach a subclass's
// override.
void HomeSchoolMessageListViewController::init() {
    SpeRefreshAndLoadViewController::init();
    // The block holds the list weakly, so following the notification does not keep a closed page
    // alive.
    followOwner(kUpdateUseImage, nullptr, [weak = std::weak_ptr(selfAs(this))](const nlohmann::json&) {
        if (const auto list = weak.lock()) {
            list->updateUserImageMethod();
        }
    });
    // What the server took of a message changes the rows, whichever page sent it and whether or not it
    // still shows: a message sent, or a timed send's cancel answered, shows from the list's first page, a
    // deleted one leaves the rows.
    const std::weak_ptr<HomeSchoolMessageListViewController> weak = selfAs(this);
    followOwners({HomeSchoolMessageChanges::kMessageSent, HomeSchoolMessageChanges::kTimedSendCancelAnswered},
                 nullptr, [weak](const nlohmann::json&) {
                     if (const auto list = weak.lock()) {
                         list->requestData(true);
                     }
                 });
    // One deletion cannot stand in for another, as a refresh can: each names its own message and
    // takes out just that row.
    followOwner(
        HomeSchoolMessageChanges::kMessageDeleted, nullptr,
        [weak](const nlohmann::json& deleted) {
            const auto list = weak.lock();
            const auto id = dtoStringForKey(deleted, "id");
            if (list && id) {
                list->messageDeleted(*id);
            }
        },
        ChangeFollower::Replay::EachChange);
    tableView()->setShowsVerticalScrollIndicator(false);
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The month must be set before the key is built from it. The third part of the key, the
    // detail, starts empty.
    currentSelectDate = monthText(os::now());
    showKey({btnTagNumber, currentSelectDate, std::string()});
    smsMessageTypeStr = filterOfColumn(kFirstColumnTag);
    keyValueStr.clear();
}

void HomeSchoolMessageListViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    // Matches the column that `layOutBars` underlines, so the strip and the first request agree.
    btnTagNumber = kFirstColumnTag;
    view()->setBackgroundColor(ui::Color::white());
    // One sheet serves all rows. It exists only from here on, so sharing must not be asked for
    // before the view has loaded.
    shareSheet_ = MessageShareSheet::create(shareTextForm(), std::weak_ptr(selfAs(this)));
    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setBackgroundColor(homeSchoolListBackground());
    layOutBars();
}

// Stacks the bars by the lower edge of the one above: the column strip, then the month bar, then
// the table over the rest of the screen. The strip takes its names from `btnNameArr`, so a
// subclass must have filled that by now.
void HomeSchoolMessageListViewController::layOutBars() {
    const double width = ui::Screen::main().width();
    const double barTop = ui::Screen::main().systemVersionNumber() >= 7 ? kNavigationBarHeight : 44;
    selectionColumsView = HomeAndSchoolSelectionColumns::initWithFrame_btnNums_selectedBtn_btnNameArr(
        {0, barTop, width, kBarHeight}, 2, kFirstColumnTag, btnNameArr);
    selectionColumsView->setDelegate(
        std::static_pointer_cast<HomeAndSchoolSelectionColumnsDelegate>(selfAs(this)));
    selectionColumsView->setBackgroundColor(ui::Color::white());
    view()->addSubview(selectionColumsView);

    changeMonthView =
        ui::make<SelectMonthView>(ui::Rect{0, selectionColumsView->frame().maxY(), width, kBarHeight});
    changeMonthView->creatSelectMonthViewItem();
    changeMonthView->setDelegate(std::static_pointer_cast<SelectMonthViewDelegate>(selfAs(this)));
    view()->addSubview(changeMonthView);

    const double tableTop = changeMonthView->frame().maxY();
    tableView()->setFrame({0, tableTop, width, ui::Screen::main().height() - tableTop});
}

// ---- Pages ----

void HomeSchoolMessageListViewController::requestData(bool isHeader) {
    // The answer is empty when no request should go out now. Otherwise the page carries its number
    // and ties the reply to this very request, which is how a late reply is told apart.
    const auto asked = messages_.ask(isHeader);
    if (!asked) {
        return;  // the footer waits for the first page on its way, whose landing ends it
    }
    const auto& page = *asked;
    showWaitingView();
    // Read again for each request, since a tap on a column changes only the tag and
    // `sendPageRequest` may use the stored filter.
    smsMessageTypeStr = filterOfColumn(btnTagNumber);
    const std::weak_ptr<HomeSchoolMessageListViewController> weak = selfAs(this);
    // A reply that came too late still ends the waiting view and the indicators it was shown with.
    const auto endWait = [](HomeSchoolMessageListViewController& list) {
        list.removeWaitingView();
        list.reloadDeals();
    };
    // Each `bind` takes the handler for a reply that is still wanted and, last, `endWait` for one
    // that came too late. A late reply thus lands no rows and a late failure shows no tip, but the
    // waiting view goes in both cases.
    sendPageRequest(
        page.numberText(),
        page.bind(
            weak,
            [page](HomeSchoolMessageListViewController& list, const nlohmann::json& reply) {
                list.removeWaitingView();
                list.handlePage(reply, page);
                list.reloadDeals();
            },
            endWait),
        page.bind(
            weak,
            [endWait](HomeSchoolMessageListViewController& list, const ApiOperationPtr&, const ApiError&) {
                // A failed request leaves the rows already shown in place and only adds a tip.
                endWait(list);
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kRequestFailed, list.view(),
                                                                                kTipSeconds);
            },
            endWait));
}

// Does nothing when the key is the one already shown: a tap on the current column keeps its rows
// on screen while the request that follows is out.
void HomeSchoolMessageListViewController::showKey(ListKey key) {
    if (messages_.switchTo(std::move(key))) {
        showSwitchedList();
    }
}

// Unlike `showKey`, this clears the list even for an equal key. With the same column, the same
// month and the same detail text, `switchTo` reports no change, so `startOver` drops the pages
// instead, and the switched list is shown either way.
void HomeSchoolMessageListViewController::switchListTo(std::string detail) {
    // The caller saw what it shows change, even when its words read as before (a search for a tab's name).
    if (!messages_.switchTo({btnTagNumber, currentSelectDate, std::move(detail)})) {
        messages_.startOver();
    }
    showSwitchedList();
}

// A reply the server refused shows its own text as a tip and stops there, so neither the rows nor
// the page count of the list is touched here. A good one goes to the parser for a first or a later
// page.
void HomeSchoolMessageListViewController::handlePage(const nlohmann::json& reply,
                                                     const Messages::Page& page) {
    if (!isReplySuccess(reply)) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(replyRefusalText(reply), view(),
                                                                        kTipSeconds);
        return;
    }
    if (page.isFirst()) {
        parseHomeworkListData(reply, page);
    } else {
        parseHomeworkListLoadData(reply, page);
    }
}

// Returns whether rows were landed. The check on the page keeps a later page from being taken for
// a first one when this is called directly; `parseHomeworkListLoadData` has the opposite check.
bool HomeSchoolMessageListViewController::parseHomeworkListData(const nlohmann::json& reply,
                                                                const Messages::Page& page) {
    return page.isFirst() && landRows(reply, page);
}

bool HomeSchoolMessageListViewController::parseHomeworkListLoadData(const nlohmann::json& reply,
                                                                    const Messages::Page& page) {
    return !page.isFirst() && landRows(reply, page);
}

// The decoder refers to `reply` by reference, so it must run before this method returns. The table
// reloads only after a landing, because its section count is read straight from `messages_`.
bool HomeSchoolMessageListViewController::landRows(const nlohmann::json& reply, const Messages::Page& page) {
    if (reply.is_null() || !messages_.land(page, [this, &reply] { return decodeRows(reply); })) {
        return false;
    }
    tableView()->reloadData();
    return true;
}

// Returns the row the message had before its removal: taking "b" from "a", "b", "c" gives 1. The
// index has to be worked out first, since the removal changes the rows that `found` points into.
// `remove` is called even when no row shown has the id.
std::optional<std::size_t> HomeSchoolMessageListViewController::removeMessageWithId(
    const std::string& messageId) {
    const auto& rows = messages_.rows();
    const auto found = std::find_if(rows.begin(), rows.end(), [&messageId](const auto& record) {
        return record->dataMarkId.value_or(std::string()) == messageId;
    });
    const auto row = found == rows.end()
                         ? std::nullopt
                         : std::optional<std::size_t>(static_cast<std::size_t>(found - rows.begin()));
    messages_.remove(messageId);
    return row;
}

void HomeSchoolMessageListViewController::messageDeleted(const std::string& messageId) {
    // Tests whether there was a row, not its number: an optional holding 0 is still true, so
    // removing the first row also reloads the table.
    if (removeMessageWithId(messageId)) {
        tableView()->reloadData();
    }
}

// Keeps the order of the reply. Without a "data" list the result is empty, which is a page with no
// rows and not a failure.
std::vector<std::shared_ptr<HomeworkListOutboxListDTO>> HomeSchoolMessageListViewController::decodeRows(
    const nlohmann::json& reply) {
    std::vector<std::shared_ptr<HomeworkListOutboxListDTO>> records;
    if (const nlohmann::json* rows = dtoArrayInPlaceForKey(reply, "data")) {
        records.reserve(rows->size());
        for (const auto& row : *rows) {
            // An entry that is not an object is left out instead of becoming a blank card, so four
            // objects and a null give four records.
            if (!row.is_object()) {
                continue;
            }
            auto record = std::make_shared<HomeworkListOutboxListDTO>();
            record->encodeFromDictionary(row);
            // The subclass's touch-ups come after decoding, which would otherwise overwrite them,
            // and before the record is visible to the table.
            prepareRecord(*record);
            records.push_back(std::move(record));
        }
    }
    return records;
}

// ---- Columns and months ----

void HomeSchoolMessageListViewController::btnActionHomeAndSchoolSelectionColumnsDelegate_btnTag(ui::Control&,
                                                                                                int btnTag) {
    // The tag goes first, as both the key and the request read it. The detail is carried over from
    // the current key, so only the column changes. The request goes out even for the column
    // already chosen, which makes a second tap a refresh.
    btnTagNumber = btnTag;
    showKey({btnTagNumber, currentSelectDate, messages_.key().detail});
    changeMonthView->setHidden(false);
    tableView()->setHidden(false);
    requestData(true);
}

void HomeSchoolMessageListViewController::previousMonthBtnActionSelectMonthViewDelegate(os::Seconds date) {
    showMonth(date);
}

void HomeSchoolMessageListViewController::nextMonthBtnActionSelectMonthViewDelegate(os::Seconds date) {
    showMonth(date);
}

// Both month arrows end here. The column and detail stay, and the month is stored before the key
// and the request use it.
void HomeSchoolMessageListViewController::showMonth(os::Seconds date) {
    currentSelectDate = monthText(date);
    showKey({btnTagNumber, currentSelectDate, messages_.key().detail});
    requestData(true);
}

// ---- Table ----

std::shared_ptr<HomeworkListOutboxListDTO> HomeSchoolMessageListViewController::recordAt(int section) const {
    // A section number is the index of a record, as each record has a section of its own. A number
    // outside the rows gives null, which leaves a cell unfilled and makes a tap do nothing.
    if (section < 0 || static_cast<std::size_t>(section) >= messages_.rows().size()) {
        return nullptr;
    }
    return messages_.rows()[static_cast<std::size_t>(section)];
}

// One section per message, each with a single row, so that the section header can serve as the gap
// above its card.
int HomeSchoolMessageListViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(messages_.rows().size());
}

int HomeSchoolMessageListViewController::numberOfRows(ui::TableView&, int) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> HomeSchoolMessageListViewController::cellForRow(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    // The subclass picks the identifier by the chosen column, so the pool asked is the one for
    // this kind of cell.
    auto cell =
        std::dynamic_pointer_cast<HomeworkListTableViewCell>(table.dequeueReusableCell(cellIdentifier()));
    if (!cell) {
        cell = ui::make<HomeworkListTableViewCell>(cellIdentifier());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clear());
        // Set only when a cell is made: a reused one comes from this table and already reports to
        // this list.
        cell->delegate = std::static_pointer_cast<HomeworkListTableViewCellDelegate>(selfAs(this));
    }
    if (auto record = recordAt(indexPath.section)) {
        fillCell(*cell, indexPath, std::move(record));
    }
    return cell;
}

bool HomeSchoolMessageListViewController::canEditRow(ui::TableView&, const ui::IndexPath&) {
    return false;
}

ui::TableViewCellEditingStyle HomeSchoolMessageListViewController::editingStyleForRow(ui::TableView&,
                                                                                      const ui::IndexPath&) {
    return ui::TableViewCellEditingStyle::None;
}

std::optional<double> HomeSchoolMessageListViewController::heightForRow(ui::TableView&,
                                                                        const ui::IndexPath& indexPath) {
    // Asked of every row at each reload: the record is read where the list holds it.
    const auto& rows = messages_.rows();
    // A negative section would wrap to a huge index here, so the sign is tested below before the
    // index is used.
    const auto section = static_cast<std::size_t>(indexPath.section);
    const HomeworkListOutboxListDTO* record =
        indexPath.section >= 0 && section < rows.size() ? rows[section].get() : nullptr;
    // Without a record the height is that of a card with no content, so the table still gets a
    // usable value.
    return record ? HomeworkListTableViewCell::cardHeightForRecord(*record)
                  : HomeworkListTableViewCell::cardHeightForContent(std::nullopt);
}

std::optional<double> HomeSchoolMessageListViewController::heightForHeader(ui::TableView&, int) {
    return kSectionGap;
}

std::shared_ptr<ui::View> HomeSchoolMessageListViewController::viewForHeader(ui::TableView&, int) {
    // The table lets go of a gap that scrolled out, so one no table holds is handed out again: a scrolled
    // list shows a gap for every row it passes, and a handful serve them all.
    const auto idle = std::find_if(sectionGaps_.begin(), sectionGaps_.end(),
                                   [](const std::shared_ptr<ui::View>& gap) { return !gap->superview(); });
    // The frame is set again because the screen's width may differ from when the gap was made.
    if (idle != sectionGaps_.end()) {
        (*idle)->setFrame({0, 0, ui::Screen::main().width(), kSectionGap});
        return *idle;
    }
    auto gap = ui::make<ui::View>(ui::Rect{0, 0, ui::Screen::main().width(), kSectionGap});
    gap->setBackgroundColor(homeSchoolListBackground());
    // The pool holds every gap it ever made, so it grows to the largest number in use at once.
    // With five on screen and none idle, a sixth is made and kept.
    sectionGaps_.push_back(gap);
    return gap;
}

void HomeSchoolMessageListViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (const auto record = recordAt(indexPath.section)) {
        openRecord(*record);
    }
}

// Returns false, with `configure` not called, when the name gives no controller or the list is in
// no navigation stack. `configure` runs before the push, so the screen has its values when it goes
// on the stack.
bool HomeSchoolMessageListViewController::pushScreen(
    std::string_view className, const std::function<void(ui::ViewController&)>& configure) {
    const auto screen = ui::ClassRegistry::shared().createController(className);
    const auto navigation = navigationController();
    if (!screen || !navigation) {
        return false;
    }
    if (configure) {
        configure(*screen);
    }
    navigation->pushViewController(screen, true);
    return true;
}

// ---- Rows' reports ----

void HomeSchoolMessageListViewController::needRefreshWithMessageID(const std::string&) {
    // The id is not used: what changed is read from the server by asking for the first page again.
    requestData(true);
}

void HomeSchoolMessageListViewController::shareBtnClickWithMessageID(const std::string& messageId) {
    createShareViewWithMessageID(messageId);
}

// Looks the record up by id at the time of the tap, since the rows may have changed after the cell
// was filled. A record without an id matches no text, not even an empty one. With no match the
// sheet is handed null, and with several the last one counts.
void HomeSchoolMessageListViewController::createShareViewWithMessageID(const std::string& messageId) {
    std::shared_ptr<HomeworkListOutboxListDTO> shared;
    for (const auto& record : messages_.rows()) {
        if (record->dataMarkId == messageId) {
            shared = record;
        }
    }
    shareSheet_->createShareViewWithMessageID(shared, currentSelectDate);
}

// Takes the picture's address from the user defaults, not from the notification; an unset one is
// passed on as the empty text.
void HomeSchoolMessageListViewController::updateUserImageMethod() {
    updateUserImage(os::UserDefaults::standard()->stringForKey("userHeadImageUrl").value_or(std::string()));
}

void HomeSchoolMessageListViewController::showAlert(const std::string& title,
                                                    const std::string& message) const {
    // The empty list means no further buttons, so the alert has only the one that closes it.
    ui::make<ui::AlertView>(title, message, "确定", std::vector<std::string>{})->show();
}

}  // namespace lumesca

#include "homeschool/HomeSchoolMessageListViewController.h"

#include <algorithm>

#include "api/ReplyStatus.h"
#include "foundation/DataGetters.h"
#include "foundation/DateExtensions.h"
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

HomeSchoolMessageListViewController::HomeSchoolMessageListViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, true, false)) {}

HomeSchoolMessageListViewController::~HomeSchoolMessageListViewController() = default;

std::string HomeSchoolMessageListViewController::monthText(os::Seconds moment) {
    return DateExtensions::stringWithFormat_locale(moment, kHomeSchoolListMonthPattern, kHomeSchoolListMonthLocale);
}

void HomeSchoolMessageListViewController::init() {
    SpeRefreshAndLoadViewController::init();
    observeNotification(kUpdateUseImage, [weak = std::weak_ptr(selfAs(this))](const os::Notification&) {
        if (const auto list = weak.lock()) {
            list->updateUserImageMethod();
        }
    });
    tableView()->setShowsVerticalScrollIndicator(false);
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    currentSelectDate = monthText(os::now());
    homeworkListArr.clear();
    smsMessageTypeStr = filterOfColumn(kFirstColumnTag);
    keyValueStr.clear();
}

void HomeSchoolMessageListViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    btnTagNumber = kFirstColumnTag;
    view()->setBackgroundColor(ui::Color::white());
    shareSheet_ = MessageShareSheet::create(shareTextForm(), std::weak_ptr(selfAs(this)));
    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setBackgroundColor(homeSchoolListBackground());
    layOutBars();
}

void HomeSchoolMessageListViewController::layOutBars() {
    const double width = ui::Screen::main().width();
    const double barTop = ui::Screen::main().systemVersionNumber() >= 7 ? kNavigationBarHeight : 44;
    selectionColumsView = HomeAndSchoolSelectionColumns::initWithFrame_btnNums_selectedBtn_btnNameArr(
        {0, barTop, width, kBarHeight}, 2, kFirstColumnTag, btnNameArr);
    selectionColumsView->setDelegate(
        std::static_pointer_cast<HomeAndSchoolSelectionColumnsDelegate>(selfAs(this)));
    selectionColumsView->setBackgroundColor(ui::Color::white());
    view()->addSubview(selectionColumsView);

    changeMonthView = ui::make<SelectMonthView>(ui::Rect{0, selectionColumsView->frame().maxY(), width, kBarHeight});
    changeMonthView->creatSelectMonthViewItem();
    changeMonthView->setDelegate(std::static_pointer_cast<SelectMonthViewDelegate>(selfAs(this)));
    view()->addSubview(changeMonthView);

    const double tableTop = changeMonthView->frame().maxY();
    tableView()->setFrame({0, tableTop, width, ui::Screen::main().height() - tableTop});
}

// ---- Pages ----

void HomeSchoolMessageListViewController::requestData(bool isHeader) {
    const std::size_t shown = homeworkListArr.size();
    const auto asked = pages_.askPage(isHeader, shown);
    if (!asked) {
        return;  // the footer waits for the first page on its way, whose landing ends it
    }
    const auto& ticket = *asked;
    showWaitingView();
    // A next page goes on where the shown rows end on the server, not at the page after the last: each
    // deletion moved the server's list up by one, so the page holding the next row may begin with rows
    // the list shows already.
    const std::size_t pagesRows = static_cast<std::size_t>(std::max(currentPage, 0)) * kRowsPerPage;
    const std::size_t nextRow = pagesRows - std::min(rowsRemoved_, pagesRows);
    const int page = isHeader ? 1 : static_cast<int>(nextRow / kRowsPerPage) + 1;
    const std::size_t alreadyShown = isHeader ? 0 : nextRow % kRowsPerPage;
    smsMessageTypeStr = filterOfColumn(btnTagNumber);
    const std::weak_ptr<HomeSchoolMessageListViewController> weak = selfAs(this);
    sendPageRequest(
        std::to_string(page),
        [weak, ticket, isHeader, page, alreadyShown](const nlohmann::json& reply) {
            const auto list = weak.lock();
            if (!list) {
                return;
            }
            list->removeWaitingView();
            if (ticket.continues(list->homeworkListArr.size())) {
                list->handlePage(reply, isHeader, page, alreadyShown);
            }
            list->reloadDeals();
        },
        [weak, ticket](const ApiOperationPtr&, const ApiError&) {
            const auto list = weak.lock();
            if (!list) {
                return;
            }
            list->removeWaitingView();
            list->reloadDeals();
            if (ticket.continues(list->homeworkListArr.size())) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(kRequestFailed, list->view(),
                                                                                kTipSeconds);
            }
        });
}

void HomeSchoolMessageListViewController::forgetShownRows() {
    pages_.dropAll();
    homeworkListArr.clear();
    currentPage = 0;
    rowsRemoved_ = 0;
    tableView()->reloadData();
}

void HomeSchoolMessageListViewController::handlePage(const nlohmann::json& reply, bool isHeader, int page,
                                                     std::size_t alreadyShown) {
    if (!isReplySuccess(reply)) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
            replyRefusalText(reply), view(), kTipSeconds);
        return;
    }
    if (isHeader) {
        parseHomeworkListData(reply);
    } else {
        appendRows(reply, alreadyShown);
    }
    currentPage = page;
    rowsRemoved_ = 0;
}

void HomeSchoolMessageListViewController::removeRecordAt(std::size_t index) {
    if (index >= homeworkListArr.size()) {
        return;
    }
    homeworkListArr.erase(homeworkListArr.begin() + static_cast<std::ptrdiff_t>(index));
    ++rowsRemoved_;  // a next page on its way no longer continues the rows: it is dropped when it comes
}

void HomeSchoolMessageListViewController::parseHomeworkListData(const nlohmann::json& reply) {
    if (reply.is_null()) {
        return;
    }
    homeworkListArr.clear();
    parseHomeworkListLoadData(reply);
}

void HomeSchoolMessageListViewController::parseHomeworkListLoadData(const nlohmann::json& reply) {
    appendRows(reply, 0);
}

void HomeSchoolMessageListViewController::appendRows(const nlohmann::json& reply, std::size_t alreadyShown) {
    if (const nlohmann::json* rows = dtoArrayInPlaceForKey(reply, "data")) {
        for (std::size_t at = alreadyShown; at < rows->size(); ++at) {
            const auto& row = (*rows)[at];
            if (!row.is_object()) {
                continue;
            }
            auto record = std::make_shared<HomeworkListOutboxListDTO>();
            record->encodeFromDictionary(row);
            prepareRecord(*record);
            homeworkListArr.push_back(std::move(record));
        }
    }
    tableView()->reloadData();
}

// ---- Columns and months ----

void HomeSchoolMessageListViewController::btnActionHomeAndSchoolSelectionColumnsDelegate_btnTag(ui::Control&,
                                                                                                int btnTag) {
    if (btnTag != btnTagNumber) {
        forgetShownRows();
    }
    btnTagNumber = btnTag;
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

void HomeSchoolMessageListViewController::showMonth(os::Seconds date) {
    const std::string month = monthText(date);
    if (month != currentSelectDate) {
        forgetShownRows();
    }
    currentSelectDate = month;
    requestData(true);
}

// ---- Table ----

std::shared_ptr<HomeworkListOutboxListDTO> HomeSchoolMessageListViewController::recordAt(int section) const {
    if (section < 0 || static_cast<std::size_t>(section) >= homeworkListArr.size()) {
        return nullptr;
    }
    return homeworkListArr[static_cast<std::size_t>(section)];
}

int HomeSchoolMessageListViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(homeworkListArr.size());
}

int HomeSchoolMessageListViewController::numberOfRows(ui::TableView&, int) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> HomeSchoolMessageListViewController::cellForRow(ui::TableView& table,
                                                                                 const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<HomeworkListTableViewCell>(table.dequeueReusableCell(cellIdentifier()));
    if (!cell) {
        cell = ui::make<HomeworkListTableViewCell>(cellIdentifier());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clear());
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
    const auto record = recordAt(indexPath.section);
    return record ? HomeworkListTableViewCell::cardHeightForRecord(*record)
                  : HomeworkListTableViewCell::cardHeightForContent(std::nullopt);
}

std::optional<double> HomeSchoolMessageListViewController::heightForHeader(ui::TableView&, int) {
    return kSectionGap;
}

std::shared_ptr<ui::View> HomeSchoolMessageListViewController::viewForHeader(ui::TableView&, int) {
    auto gap = ui::make<ui::View>(ui::Rect{0, 0, ui::Screen::main().width(), kSectionGap});
    gap->setBackgroundColor(homeSchoolListBackground());
    return gap;
}

void HomeSchoolMessageListViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (const auto record = recordAt(indexPath.section)) {
        openRecord(*record);
    }
}

bool HomeSchoolMessageListViewController::pushScreen(std::string_view className,
                                                     const std::function<void(ui::ViewController&)>& configure) {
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
    requestData(true);
}

void HomeSchoolMessageListViewController::shareBtnClickWithMessageID(const std::string& messageId) {
    createShareViewWithMessageID(messageId);
}

void HomeSchoolMessageListViewController::createShareViewWithMessageID(const std::string& messageId) {
    std::shared_ptr<HomeworkListOutboxListDTO> shared;
    for (const auto& record : homeworkListArr) {
        if (record->dataMarkId == messageId) {
            shared = record;
        }
    }
    shareSheet_->createShareViewWithMessageID(shared, currentSelectDate);
}

void HomeSchoolMessageListViewController::updateUserImageMethod() {
    updateUserImage(os::UserDefaults::standard()->stringForKey("userHeadImageUrl").value_or(std::string()));
}

void HomeSchoolMessageListViewController::showAlert(const std::string& title, const std::string& message) const {
    ui::make<ui::AlertView>(title, message, "确定", std::vector<std::string>{})->show();
}

}  // namespace lumesca

/*
 * Shows a paged feed of articles in sections of four, with an optional link above them taken from
 * a stored push. requestData asks articles_ for a page, and the reply passes through showPage and
 * articleOf into articles_ before the table reloads. The sections are only a view of that flat
 * list, so section count, row count and article index must keep using the same group size. Tapping
 * a row opens the article and reports the tap.
 */
#include "city/NewTopicInfoListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/ApiEndpoints.h"
#include "api/HttpConnctionManager.h"
#include "api/RequestFailureTip.h"
#include "city/NewsDetailViewController.h"
#include "city/NewsTopicListTableViewCell.h"
#include "foundation/DataGetters.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/LocalTimeUtil.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/WebViewViewController.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(NewTopicInfoListViewController)

namespace {

// Names the stored dictionary that gives buildHeader its "title" and headBtnAction its "url", so
// both must read the same key.
constexpr const char* kNewTopicPushKey = "newconsult";

std::string newTopicText(const nlohmann::json& element, std::string_view key) {
    return dtoStringForKey(element, key).value_or(std::string());
}

}  // namespace

NewTopicInfoListViewController::NewTopicInfoListViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, true, false)) {}

void NewTopicInfoListViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->registerCell(NewsTopicListTableViewCell::kReuseId, [](const std::string& identifier) {
        return ui::make<NewsTopicListTableViewCell>(ui::TableViewCellStyle::Default, identifier);
    });
    buildHeader();
}

void NewTopicInfoListViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
}

// itemId is the key by which articles_ recognises an article it already shows, and itemDesc
// carries the time that viewForHeader prints above a group.
InfoItem NewTopicInfoListViewController::articleOf(const nlohmann::json& element) {
    InfoItem item;
    item.iconName = "app_one.jpg";
    item.iconUrl = ApiEndpoints::gatewayHost(newTopicText(element, "topic_img"));
    item.itemId = newTopicText(element, "topic_id");
    item.itemTitle = newTopicText(element, "topic_title");
    item.itemDesc = newTopicText(element, "time");
    return item;
}

// Called from init, so a push stored later adds no header to a list already made. Without a push
// no header view is set and headButton_ stays null.
void NewTopicInfoListViewController::buildHeader() {
    const auto push = os::UserDefaults::standard()->dictionaryForKey(kNewTopicPushKey);
    if (!push) {
        return;
    }
    const double width = ui::Screen::main().width();
    const std::string text = "最新资讯:" + stringForKey(*push, "title");
    const ui::Font font = ui::Font::system(15);
    // Measures the text in the button's own font and width, which leaves a margin of 10 on either
    // side. Text 36 high gives a header of 56 and a dividing line from 55.5 to 56, flush with the
    // bottom edge.
    const ui::Size size = FontSizeUtil::sizeOfString_withFont_withWidth(text, font, static_cast<std::int32_t>(width - 20));
    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, size.height + 20});
    headButton_ = ui::make<ui::Button>(ui::Rect{10, 10, width - 20, size.height});
    headButton_->setTitle(text);
    headButton_->setTitleColor(ui::Color::black());
    headButton_->titleLabel()->setFont(font);
    headButton_->titleLabel()->setNumberOfLines(0);
    // This controller holds the button in headButton_, so a strong pointer in the action would
    // form a cycle and neither would be freed.
    headButton_->addAction(ui::ControlEvent::TouchUpInside,
                           [weak = std::weak_ptr<NewTopicInfoListViewController>(selfAs(this))](ui::Control&) {
                               if (const auto list = weak.lock()) {
                                   list->headBtnAction();
                               }
                           });
    header->addSubview(headButton_);
    auto line = ui::make<ui::View>(ui::Rect{0, size.height + 19.5, width, 0.5});
    line->setBackgroundColor(ui::Color::black().withAlpha(0.4));
    header->addSubview(line);
    tableView()->setTableHeaderView(header);
}

// Reads the store again at the tap, so it opens the push stored now, which may be newer than the
// title on the button; with none stored, nothing opens.
void NewTopicInfoListViewController::headBtnAction() {
    const auto push = os::UserDefaults::standard()->dictionaryForKey(kNewTopicPushKey);
    if (!push) {
        return;
    }
    presentViewController(WebViewViewController::initWithUrl(stringForKey(*push, "url")), true);
}

// ---- Pages ----

void NewTopicInfoListViewController::requestData(bool refresh) {
    const auto page = articles_.ask(refresh);
    if (!page) {
        return;  // the footer waits for the first page on its way, whose landing ends it
    }
    const std::weak_ptr<NewTopicInfoListViewController> weak = selfAs(this);
    // The success handler keeps its own copy of the page, because the reply can come after this
    // method has returned and showPage must land that same page. The failure handler lands nothing
    // and only reloads and shows the tip.
    HttpConnctionManager::sharedInstance().gettopicinfolist_withPages_successedBlock_failedBolck(
        kPageSize, page->number(),
        page->bind(weak, [page = *page](NewTopicInfoListViewController& list,
                                        const nlohmann::json& reply) { list.showPage(reply, page); }),
        page->bind(weak,
                   [](NewTopicInfoListViewController& list, const ApiOperationPtr&, const ApiError& error) {
                       list.reloadDeals();
                       PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                           requestFailureTip(error), list.view(), 1);
                   }));
}

// A reply without a "msglist" array lands as an empty page, not as a failure. The reload comes
// after the landing, since the table's counts and cells are read from articles_.
void NewTopicInfoListViewController::showPage(const nlohmann::json& reply, const ArticlePages::Page& page) {
    std::vector<InfoItem> articles;
    if (const auto list = dtoArrayForKey(reply, "msglist")) {
        for (const auto& element : *list) {
            articles.push_back(articleOf(element));
        }
    }
    articles_.land(page, std::move(articles));
    reloadDeals();
}

// ---- Table ----

std::size_t NewTopicInfoListViewController::articleIndex(const ui::IndexPath& indexPath) const {
    // Section 2, row 1 is article 4 * 2 + 1 = 9, counted from 0.
    return static_cast<std::size_t>(kGroupSize * indexPath.section + indexPath.row);
}

int NewTopicInfoListViewController::numberOfSections(ui::TableView&) {
    // Rounds up so that a part-filled last group gets its section: 25 articles give (25 + 3) / 4 =
    // 7 sections, and an empty list gives 3 / 4 = 0.
    return static_cast<int>((articles().size() + kGroupSize - 1) / kGroupSize);
}

int NewTopicInfoListViewController::numberOfRows(ui::TableView&, int section) {
    const std::size_t first = static_cast<std::size_t>(kGroupSize * section);
    // The start is tested before the subtraction, because the sizes are unsigned and the
    // difference would wrap for a section past the end. Of 25 articles, section 6 starts at 24 and
    // has min(4, 1) = 1 row.
    return first < articles().size()
               ? static_cast<int>(std::min<std::size_t>(kGroupSize, articles().size() - first))
               : 0;
}

std::shared_ptr<ui::TableViewCell> NewTopicInfoListViewController::cellForRow(ui::TableView& table,
                                                                              const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<NewsTopicListTableViewCell>(
        table.dequeueReusableCell(NewsTopicListTableViewCell::kReuseId, indexPath));
    const std::size_t index = articleIndex(indexPath);
    if (index < articles().size()) {
        // The cell gets the row within its group, not the index in the list; heightForRow passes
        // the same number, so content and height follow the same position.
        cell->topicview_index(articles()[index], indexPath.row);
    }
    return cell;
}

std::optional<double> NewTopicInfoListViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return NewsTopicListTableViewCell::heightOfRow(indexPath.row);
}

std::optional<double> NewTopicInfoListViewController::heightForHeader(ui::TableView&, int) {
    return 30;
}

std::optional<double> NewTopicInfoListViewController::heightForFooter(ui::TableView&, int) {
    return 10;
}

std::shared_ptr<ui::View> NewTopicInfoListViewController::viewForHeader(ui::TableView&, int section) {
    const double width = ui::Screen::main().width();
    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, 30});
    auto label = ui::make<ui::Label>(ui::Rect{(width - 140) / 2, 5, 140, 20});
    label->setBackgroundColor(ui::Color::hex("#d4d4d4").withAlpha(0.8));
    label->setTextColor(ui::Color::white());
    label->setFont(ui::Font::system(12));
    label->setTextAlignment(ui::TextAlignment::Center);
    const std::size_t first = static_cast<std::size_t>(kGroupSize * section);
    if (first < articles().size()) {
        label->setText(articles()[first].itemDesc);
    }
    header->addSubview(label);
    return header;
}

void NewTopicInfoListViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRow(indexPath, false);
    const std::size_t index = articleIndex(indexPath);
    if (index >= articles().size()) {
        return;
    }
    const InfoItem item = articles()[index];
    auto page = ui::make<NewsDetailViewController>();
    page->initWithInfo(item);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
    // Sent whether or not there was a navigation controller to push on, and both outcomes are
    // ignored, so a failed report does not disturb the reader.
    HttpConnctionManager::sharedInstance().statisticsData_Time_Desid_successBlock_failedBolck(
        kRowStatisticType, LocalTimeUtil::getCurrentTime(), item.itemId, [](const nlohmann::json&) {},
        [](const ApiOperationPtr&, const ApiError&) {});
}

}  // namespace lumesca

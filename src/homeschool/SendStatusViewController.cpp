/*
 * Loads the delivery states of one message and shows them under a header row. The first
 * viewWillAppear starts requestList; a successful reply passes through parseMessageStutasListData
 * into arrStatuData and rowHeights_, two vectors matched by index, and the table is reloaded from
 * them. messageId must be set before that first appearance. Table row n shows entry n - 1, because
 * row 0 is the header. A resend is a separate request and leaves the list as it is.
 */
#include "homeschool/SendStatusViewController.h"

#include <algorithm>
#include <cmath>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/FontSizeUtil.h"
#include "homeschool/SendMsgStatusCell.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr int kSendStatusTipSeconds = 1;
constexpr const char* kSendStatusNoteSending =
    "1.显示“发送中”的短信，一般是由于接受手机关系或不在服务区引起，运营商的短信中心会在24小时内自动重发，超过24小时不在发送。";
constexpr const char* kSendStatusNoteFailed = "2.显示为“发送失败”的短信，表示接收手机在24小时内未接收。";

// Accepts the flag as a boolean, as a number other than 0, or as the text "true" or "YES". A row
// without the flag counts as unread.
bool sendStatusIsRead(const nlohmann::json& row) {
    const auto flag = row.find("flag");
    if (flag == row.end()) {
        return false;
    }
    // Booleans are answered here, so the key helpers below only see other JSON types.
    if (flag->is_boolean()) {
        return flag->get<bool>();
    }
    const std::string text = stringForKey(row, "flag");
    return integerForKey(row, "flag") != 0 || text == "true" || text == "YES";
}

}  // namespace

LUMESCA_REGISTER_CLASS(SendStatusViewController)

SendStatusViewController::SendStatusViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Grouped, false, false, false)) {}

SendStatusViewController::~SendStatusViewController() = default;

void SendStatusViewController::initWithMessage(const std::string& message) {
    messageId = message;
}

void SendStatusViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle("发送详情");
    view()->setBackgroundColor(ui::Color::white());
    const auto& table = tableView();
    // This object is both data source and delegate; the notes footer depends on the delegate,
    // since willDisplayCell installs it.
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->setBackgroundColor(ui::Color::white());
}

void SendStatusViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    // The flag is cleared before the request starts, so coming back from another screen does not
    // load again, even when the first request failed.
    if (isRequest) {
        isRequest = false;
        requestList();
    }
}

void SendStatusViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kSendStatusTipSeconds);
}

void SendStatusViewController::requestList() {
    showWaitingView();
    const std::weak_ptr<SendStatusViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getMessageStutasList_successBlock_failedBolck(
        messageId,
        [weak](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            page->removeWaitingView();
            // A refusal leaves arrStatuData untouched, and the reload below draws the same rows
            // again. At first load that is the header alone.
            if (isReplySuccess(reply)) {
                page->parseMessageStutasListData(reply);
            } else {
                page->showTip(replyRefusalText(reply));
            }
            page->tableView()->reloadData();
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto page = weak.lock()) {
                page->removeWaitingView();
                page->showTip("请求失败");
            }
        });
}

// ---- Rows ----

std::int64_t SendStatusViewController::deliveryStateOf(const nlohmann::json& row) {
    // An entry that is not an object counts as 0 and is therefore sorted and shown with those
    // still sending.
    return row.is_object() ? integerForKey(row, "stutas") : 0;
}

std::vector<nlohmann::json> SendStatusViewController::orderedRows(const nlohmann::json& rows) {
    std::vector<nlohmann::json> ordered;
    // A "data" value that is null or not an array gives an empty list and not an error.
    if (!rows.is_array()) {
        return ordered;
    }
    ordered.assign(rows.begin(), rows.end());
    // Failed first (every value but 0 and 1, negative ones included), then sending, then delivered: two stable
    // passes read each row's state once per pass.
    const auto sending = std::stable_partition(ordered.begin(), ordered.end(), [](const nlohmann::json& row) {
        const std::int64_t state = deliveryStateOf(row);
        return state != 0 && state != 1;
    });
    std::stable_partition(sending, ordered.end(),
                          [](const nlohmann::json& row) { return deliveryStateOf(row) == 0; });
    return ordered;
}

void SendStatusViewController::parseMessageStutasListData(const nlohmann::json& reply) {
    // A reply that is not an object and one without "data" both yield reply.end(), so the single
    // comparison below covers both and ends in an empty list.
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    // The shown list goes before the new one is built, so the new rows take the old rows' memory instead of
    // fresh pages: a list of a whole grade is megabytes.
    arrStatuData.clear();
    arrStatuData.shrink_to_fit();
    rowHeights_.clear();
    arrStatuData = data != reply.end() ? orderedRows(*data) : std::vector<nlohmann::json>{};
    // The table asks for every row's height on each reload and again for the rows it shows: measure each name
    // once.
    rowHeights_.reserve(arrStatuData.size());
    for (const auto& row : arrStatuData) {
        // Heights are added in list order, so rowHeights_[i] belongs to arrStatuData[i]. Code that
        // reorders or replaces the rows must measure them again.
        rowHeights_.push_back(rowHeightForName(stringForKey(row, "userName")));
    }
    // The notes make no sense without recipients, so an empty list drops them. Otherwise a footer
    // already in place is kept.
    if (arrStatuData.empty()) {
        tableView()->setTableFooterView(nullptr);
    }
}

double SendStatusViewController::rowHeightForName(const std::string& name) {
    // The name column is a third of what the index column leaves. Its width is cut to whole points
    // for measuring, so 106.67 is measured as 106. A wrapped height of 35.8 gives a row of 35 + 20
    // = 55.
    const double column = (ui::Screen::main().width() - SendMsgStatusCell::kIndexWidth) / 3;
    const auto wrapped =
        FontSizeUtil::sizeOfString_withFont_withWidth(name, ui::Font::system(15), static_cast<std::int32_t>(column));
    return std::floor(wrapped.height) + 20;
}

int SendStatusViewController::numberOfRows(ui::TableView&, int) {
    // The extra row is the header, so an empty list still has one row.
    return static_cast<int>(arrStatuData.size()) + 1;
}

std::optional<double> SendStatusViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // With 3 recipients, rows 1 to 3 map to entries 0 to 2; row 0 and anything above 3 get the
    // header height. cellForRow makes the same test, and the two must agree or a cell would get
    // the wrong height.
    if (indexPath.row == 0 || static_cast<std::size_t>(indexPath.row) > arrStatuData.size()) {
        return kHeaderRowHeight;
    }
    const auto index = static_cast<std::size_t>(indexPath.row) - 1;
    // arrStatuData is public and can be filled without the parser; a row that has no stored height
    // is then measured on demand.
    return index < rowHeights_.size() ? rowHeights_[index]
                                      : rowHeightForName(stringForKey(arrStatuData[index], "userName"));
}

std::optional<double> SendStatusViewController::heightForHeader(ui::TableView&, int) {
    // A tiny positive height leaves no visible gap above the rows of this grouped table.
    return 0.000001;
}

std::shared_ptr<ui::TableViewCell> SendStatusViewController::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SendMsgStatusCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = ui::make<SendMsgStatusCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    }
    const double width = ui::Screen::main().width();
    // heightForRow returns a value on each of its paths, which is what allows the dereference. A
    // path that returned nullopt would break this line.
    cell->setFrame({0, 0, width, *heightForRow(table, indexPath)});
    if (indexPath.row == 0 || static_cast<std::size_t>(indexPath.row) > arrStatuData.size()) {
        cell->setHeader();
        // A reused cell may have served a recipient before; without this the header would keep
        // that row's resend action.
        cell->resendMsg = nullptr;
        return cell;
    }
    const auto& row = arrStatuData[static_cast<std::size_t>(indexPath.row) - 1];
    cell->checknum = static_cast<long>(arrStatuData.size());
    // The table row doubles as the running number, so the first recipient is 1.
    cell->setReceiver_ReceiverName_SendStatu_ReadStatu_IndexStatu(stringForKey(row, "userId"),
                                                                  stringForKey(row, "userName"),
                                                                  deliveryStateOf(row), sendStatusIsRead(row),
                                                                  indexPath.row);
    // The cell belongs to the table and the table to this screen, so a strong capture would form a
    // cycle and neither would be freed.
    cell->resendMsg = [weak = std::weak_ptr<SendStatusViewController>(selfAs(this))](const std::string& receiver) {
        if (const auto page = weak.lock()) {
            page->resendMessageTo(receiver);
        }
    };
    return cell;
}

void SendStatusViewController::willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath& indexPath) {
    // The footer test keeps scrolling from rebuilding the notes each time the row comes back into
    // view.
    if (!arrStatuData.empty() && indexPath.row == static_cast<int>(arrStatuData.size()) - 1 &&
        !tableView()->tableFooterView()) {
        setNotesFooter();
    }
}

void SendStatusViewController::setNotesFooter() {
    const double width = ui::Screen::main().width();
    auto footer = ui::make<ui::View>();
    // y is the running bottom edge. Notes 54 and 36 high are placed at 0 and 54, and the footer
    // becomes 54 + 36 + 10 = 100 high, so its own frame can only be set after the loop.
    double y = 0;
    for (const char* note : {kSendStatusNoteSending, kSendStatusNoteFailed}) {
        auto label = ui::make<ui::Label>();
        label->setFont(ui::Font::system(15));
        label->setNumberOfLines(0);
        label->setText(note);
        const double height = FontSizeUtil::sizeOfString_withFont_withWidth(note, ui::Font::system(15), static_cast<std::int32_t>(width)).height;
        label->setFrame({0, y, width, height});
        footer->addSubview(label);
        y += height;
    }
    footer->setFrame({0, 0, width, y + 10});
    tableView()->setTableFooterView(footer);
}

// ---- Resending ----

void SendStatusViewController::resendMessageTo(const std::string& receiverId) {
    const std::weak_ptr<SendStatusViewController> weak = selfAs(this);
    // A resend the server turns down, or one that never reaches it, is reported; any other reply, with a code
    // or without, stays quiet.
    HttpConnctionManager::sharedInstance().resendmessage_ReceiverId_successBlock_failedBolck(
        messageId, receiverId,
        [weak](const nlohmann::json& reply) {
            // requestList tests isReplySuccess, but this tests isReplyRefused: a reply that is
            // neither counts as a failure there and is ignored here. The lock in the condition
            // also keeps the screen alive while the tip is shown.
            if (const auto page = weak.lock(); page && isReplyRefused(reply)) {
                page->showTip(replyRefusalText(reply));
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto page = weak.lock()) {
                page->showTip("请求失败");
            }
        });
}

}  // namespace lumesca

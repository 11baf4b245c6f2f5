/*
 * Shows one sent message as a grouped table of two sections: five rows of message content, then
 * one row of delivery totals. `initWithMessage_Type_Cancel` stores the id and kind that the detail
 * request is sent with, so it has to run before that request. A parsed reply updates the three
 * counters, and `measureLines` then turns the detail into the texts and heights that the row
 * callbacks read without measuring again. Whoever changes the detail must therefore call
 * `measureLines` before the table asks for its rows.
 */
#include "homeschool/SendDetailViewController.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/StringOperations.h"
#include "homeschool/CommentDetailTableViewCell.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageKinds.h"
#include "homeschool/SendStatusCell.h"
#include "homeschool/SendStatusViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// Marks the one label of a plain cell, so that `plainCell` can find it again when the cell is
// reused.
constexpr int kSendDetailLabelTag = 100;
constexpr double kSendDetailStatusRowHeight = 150;
constexpr double kSendDetailHeaderHeight = 40;
constexpr double kSendDetailFooterHeight = 10;

ui::Color sendDetailGrey() {
    return ui::Color::rgb(208, 208, 208);
}

double sendDetailWidth() {
    return ui::Screen::main().width();
}

}  // namespace

LUMESCA_REGISTER_CLASS(SendDetailViewController)

SendDetailViewController::SendDetailViewController()
    : MessageDetailViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
                                      ui::TableViewStyle::Grouped, false, false, false),
                                  Loading::EveryAppearance) {}

SendDetailViewController::~SendDetailViewController() = default;

// `applyKind` runs here and again at the end of `viewDidLoad`, so title and share state follow
// these values whether they arrive before or after the view has loaded.
void SendDetailViewController::initWithMessage_Type_Cancel(const std::string& messageId, const std::string& kind,
                                                           const std::string& isCancle) {
    dataMarkId = messageId;
    msgType_ = kind;
    isCancel_ = isCancle;
    applyKind();
}

void SendDetailViewController::viewDidLoad() {
    MessageDetailViewController::viewDidLoad();
    tableView()->setBackgroundColor(ui::Color::white());
    enableShare(MessageShareSheet::TextForm::Teacher);
    // Gives the rows their texts and heights from whatever detail exists by now; with none, the
    // first two lines hold just their captions and the content is empty.
    measureLines();
    applyKind();
}

// A kind without a title of its own leaves the current title standing. Sharing is hidden for
// exactly "1"; an empty or different value shows it.
void SendDetailViewController::applyKind() {
    if (const auto title = MessageKinds::detailTitle(msgType_); !title.empty()) {
        setTitle(std::string(title));
    }
    setShareHidden(isCancel_ == "1");
}

// The list type is fixed to the sent messages, while `msgType_` goes along as the message kind.
// Both blocks are moved on, so neither can be used here after the call.
void SendDetailViewController::sendDetailRequest(SuccessBlock success, FailedBlock failure) {
    HttpConnctionManager::sharedInstance().getMessageNewDetail_type_smsMessageType_successBlock_failedBolck(
        dataMarkId, std::string(MessageKinds::kListSent), msgType_, std::move(success), std::move(failure));
}

// ---- Page data ----

std::string SendDetailViewController::receiverLine(const std::string* recvName) {
    if (!recvName) {
        return "收件人:";
    }
    const auto names = StringOperations::seperateByCharacter(*recvName, u';');
    switch (names.size()) {
        case 0:
            return "收件人:";
        case 1:
            return fmt::format("收件人: {}", *recvName);
        case 2:
            return fmt::format("收件人: {};{}", names[0], names[1]);
        default:
            // Two recipients are named and the number counts everybody, those two included: the
            // names A, B and C give "收件人: A;B等3人".
            return fmt::format("收件人: {};{}等{}人", names[0], names[1], names.size());
    }
}

// Tolerates a missing detail, which is the state before the first reply. The receiver and time
// lines are measured without a width because their cells show one line each; the content alone is
// measured as wrapped text.
void SendDetailViewController::measureLines() {
    const auto& detail = messageDetailHomeAndSchoolDto;
    strReceiver = receiverLine(detail ? &detail->recvName : nullptr);
    ReceiverHeight = FontSizeUtil::sizeOfString_withFont(strReceiver, ui::Font::system(16)).height;
    strSendTime = fmt::format("发送时间: {}", detail ? detail->sendTime : std::string());
    SendTimeHeight = FontSizeUtil::sizeOfString_withFont(strSendTime, ui::Font::system(15)).height;
    strSendContent = detail ? detail->msgContent : std::string();
    // The wrapping width is the screen less 50, while the label is laid out at the screen less 20,
    // so the measured height errs towards too tall. A measured 35.8 becomes 35 + 10 = 45, and the
    // content row adds another 10 to reach 55.
    SendContentHeight = std::floor(FontSizeUtil::sizeOfString_withFont_withWidth(
                                       strSendContent, ui::Font::system(15),
                                       static_cast<std::int32_t>(sendDetailWidth() - 50))
                                       .height) +
                        10;
}

void SendDetailViewController::parseHomeworkDetailData(const nlohmann::json& reply) {
    // The base class parses first, so that `measureLines` below works from the detail as that
    // parse left it.
    MessageDetailViewController::parseHomeworkDetailData(reply);
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    // A reply that is no object, or one whose "data" is absent or not an object, is replaced by an
    // empty object, so the three lookups below have an object to read in every case.
    const nlohmann::json totals = data != reply.end() && data->is_object() ? *data : nlohmann::json::object();
    iTotal = static_cast<long>(integerForKey(totals, "totalNum"));
    iSend = static_cast<long>(integerForKey(totals, "successNum"));
    iFail = static_cast<long>(integerForKey(totals, "failNum"));
    measureLines();
}

// Does nothing when the page is not inside a navigation controller. The list gets its message id
// before it is pushed, so it already knows its message when it comes on screen.
void SendDetailViewController::pushSendStatus() {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    auto list = ui::make<SendStatusViewController>();
    list->initWithMessage(dataMarkId);
    navigation->pushViewController(list, true);
}

// ---- Table ----

int SendDetailViewController::numberOfSections(ui::TableView&) {
    return 2;
}

int SendDetailViewController::numberOfRows(ui::TableView&, int section) {
    // The five content rows are there even without photos or voice; an absent one gets height 0 in
    // `heightForRow`. This keeps the row numbers fixed, and the switches there and in `cellForRow`
    // must agree on them.
    return section == 0 ? 5 : 1;
}

std::optional<double> SendDetailViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 1) {
        return kSendDetailStatusRowHeight;
    }
    const auto& detail = shownDetail();
    switch (indexPath.row) {
        case 0:
            return ReceiverHeight + 10;
        case 1:
            return SendTimeHeight + 10;
        case 2:
            return SendContentHeight + 10;
        case 3:
            return detail.msgAttachmentPicture.empty() ? 0 : CommentDetailTableViewCell::photoRowHeight(&detail);
        default:
            return detail.msgAttachmentVoice.empty() ? 0 : 44;
    }
}

// The label is created once per cell, but its colour, font, line count, frame and text are set on
// every call, so a reused cell keeps nothing from its last row. `lines` of 0 means no limit, which
// the message content needs in order to wrap.
std::shared_ptr<ui::TableViewCell> SendDetailViewController::plainCell(
    ui::TableView& table, const std::string& identifier, const std::string& text, const ui::Color& textColor,
    double fontSize, double labelHeight, int lines) {
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, identifier);
        auto label = ui::make<ui::Label>();
        label->setTag(kSendDetailLabelTag);
        cell->contentView()->addSubview(label);
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Relies on cells under this identifier having been made above: one created elsewhere without
    // the tagged label would give a null pointer here.
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kSendDetailLabelTag));
    label->setTextColor(textColor);
    label->setFont(ui::Font::system(fontSize));
    label->setNumberOfLines(lines);
    label->setFrame({10, 0, sendDetailWidth() - 20, labelHeight});
    label->setText(text);
    return cell;
}

std::shared_ptr<ui::TableViewCell> SendDetailViewController::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath) {
    if (indexPath.section == 1) {
        auto cell = std::dynamic_pointer_cast<SendStatusCell>(table.dequeueReusableCell("sendStatuCell"));
        if (!cell) {
            cell = ui::make<SendStatusCell>(ui::TableViewCellStyle::Default, "sendStatuCell");
        }
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setData_Send_Failed(iTotal, iSend, iFail);
        // The table can keep this cell, and the cell keeps the callback, so a strong capture could
        // hold the page alive through its own table. If the page is gone, the tap does nothing.
        cell->showDetail = [weak = std::weak_ptr<SendDetailViewController>(selfAs(this))] {
            if (const auto page = weak.lock()) {
                page->pushSendStatus();
            }
        };
        return cell;
    }
    switch (indexPath.row) {
        case 0:
            return plainCell(table, "sendPersonCell", strReceiver, sendDetailGrey(), 16, ReceiverHeight + 10,
                             1);
        case 1:
            return plainCell(table, "sendTimeCell", strSendTime, sendDetailGrey(), 15, SendTimeHeight + 10,
                             1);
        case 2: {
            // The message itself in the label's own black: only the lines about it are pale.
            auto cell = plainCell(table, "contentCell", strSendContent, ui::Color::black(), 15,
                                  SendContentHeight + 20, 0);
            attachCopyPress(*cell);
            return cell;
        }
        case 3: {
            auto cell = std::dynamic_pointer_cast<CommentDetailTableViewCell>(table.dequeueReusableCell("imageCell"));
            if (!cell) {
                cell = ui::make<CommentDetailTableViewCell>(ui::TableViewCellStyle::Default, "imageCell");
                cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            }
            cell->setDelegate(std::static_pointer_cast<CommentDetailTableViewCellDelegate>(selfAs(this)));
            // Without pictures the cell is returned as it is, and a reused one may still hold
            // earlier photos; they stay out of sight because the row's height is then 0.
            if (!shownDetail().msgAttachmentPicture.empty()) {
                cell->creatDetailImageCell_imageArr_MessageDetail(indexPath, {}, shownDetail());
            }
            return cell;
        }
        default: {
            auto cell = std::dynamic_pointer_cast<HomeworkTableViewCell>(table.dequeueReusableCell("voiceCell"));
            if (!cell) {
                cell = ui::make<HomeworkTableViewCell>(ui::TableViewCellStyle::Default, "voiceCell");
                cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            }
            // The same pairing with `heightForRow` as for the photos: no voice means an unfilled
            // cell in a row of height 0.
            if (!shownDetail().msgAttachmentVoice.empty()) {
                cell->creatDetailVoiceCellItemNow_indexPath(messageDetailHomeAndSchoolDto);
            }
            return cell;
        }
    }
}

std::optional<double> SendDetailViewController::heightForHeader(ui::TableView&, int) {
    return kSendDetailHeaderHeight;
}

// Builds a new header on every call. The section number picks the icon, "send_detail_0@2x" or
// "send_detail_1@2x", so a further section would need an image of that pattern and a caption of
// its own.
std::shared_ptr<ui::View> SendDetailViewController::viewForHeader(ui::TableView&, int section) {
    const double width = sendDetailWidth();
    auto header = ui::make<ui::View>(ui::Rect{0, 0, width, kSendDetailHeaderHeight});
    header->setBackgroundColor(ui::Color::white());
    auto icon = ui::make<ui::ImageView>(ui::Image::named(fmt::format("send_detail_{}@2x", section)));
    icon->setFrame({10, 10, 20, 20});
    header->addSubview(icon);
    auto caption = ui::make<ui::Label>(ui::Rect{40, 10, width - 60, 20});
    caption->setTextColor(sendDetailGrey());
    caption->setText(section == 0 ? "发送详情" : "发送状态");
    header->addSubview(caption);
    // The line takes up the last half point of the header, from 39.5 to 40.
    auto rule = ui::make<ui::ImageView>(ui::Rect{10, kSendDetailHeaderHeight - 0.5, width - 20, 0.5});
    rule->setBackgroundColor(ui::Color::lightGray());
    header->addSubview(rule);
    // Only the delivery totals offer a refresh, though the tap requests the whole detail again and
    // so renews the message rows too.
    if (section == 1) {
        auto refresh = ui::make<ui::Button>(ui::Rect{width - 60, 10, 40, 20});
        refresh->setTitle(std::string("刷新"));
        refresh->titleLabel()->setFont(ui::Font::system(15));
        refresh->setTitleColor(ui::Color::rgb(24, 172, 239));
        refresh->addAction(ui::ControlEvent::TouchUpInside,
                           [weak = std::weak_ptr<SendDetailViewController>(selfAs(this))](ui::Control&) {
                               if (const auto page = weak.lock()) {
                                   page->btnRefresh();
                               }
                           });
        header->addSubview(refresh);
    }
    return header;
}

std::optional<double> SendDetailViewController::heightForFooter(ui::TableView&, int section) {
    // The second section gets a positive height too small to see, in effect no footer, which
    // matches the missing view in `viewForFooter`.
    return section == 0 ? kSendDetailFooterHeight : 0.000001;
}

std::shared_ptr<ui::View> SendDetailViewController::viewForFooter(ui::TableView&, int section) {
    if (section != 0) {
        return nullptr;
    }
    auto band = ui::make<ui::View>(ui::Rect{0, 0, sendDetailWidth(), kSendDetailFooterHeight});
    band->setBackgroundColor(sendDetailGrey());
    return band;
}

}  // namespace lumesca

/*
 * Runs the common life of a detail page: request, decode, table reload, and the photo, copy and
 * share actions on the decoded record. A reply goes through parseHomeworkDetailData, which swaps
 * in a new record and calls didParseDetail before the table reloads. Photos, sharing and the
 * default copy text read the record through shownDetail, so they meet blank fields until a reply
 * has been decoded. A refused or failed load leaves the last record in place.
 */
#include "homeschool/MessageDetailViewController.h"

#include <nlohmann/json.hpp>

#include "api/ReplyStatus.h"
#include "foundation/LoginKeys.h"
#include "foundation/LoginUserUtil.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "platform/os/Pasteboard.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "screens/DetailImageViewController.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// A row's margin between the copy mask's white box and its left-aligned title.
constexpr double kMessageDetailCopyTitleMargin = 15;

}  // namespace

// The empty record is made once here, so shownDetail can return a reference that stays valid
// before the first reply.
MessageDetailViewController::MessageDetailViewController(Options options, Loading loading)
    : SpeRefreshAndLoadViewController(options),
      loading_(loading),
      emptyDetail_(std::make_shared<MessageDetailHomeAndSchoolDTO>()) {}

MessageDetailViewController::~MessageDetailViewController() = default;

void MessageDetailViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    adoptTable();
}

void MessageDetailViewController::adoptTable() {
    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->setBackgroundColor(ui::Color::clear());
}

void MessageDetailViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    // Clearing isRequest before the load means a FirstAppearance page that comes back keeps its
    // record, unless something sets the flag again.
    if (loading_ == Loading::EveryAppearance || isRequest) {
        isRequest = false;
        requestDetail();
    }
}

// ---- Loading ----

void MessageDetailViewController::requestDetail() {
    showWaitingView();
    const std::weak_ptr<MessageDetailViewController> weak = selfAs(this);
    const LatestRequest::Ticket ticket = detailRequest_.ask();
    sendDetailRequest(
        [weak, ticket](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            page->removeWaitingView();
            if (!ticket.isLatest()) {
                // An outdated reply still reloads the table, but from the record already held; its
                // own content is dropped.
                page->reloadDeals();
                return;
            }
            if (isReplySuccess(reply)) {
                page->parseHomeworkDetailData(reply);
            } else {
                page->showTip(replyRefusalText(reply));
            }
            page->reloadDeals();
        },
        [weak, ticket](const ApiOperationPtr&, const ApiError&) {
            if (const auto page = weak.lock()) {
                page->removeWaitingView();
                page->reloadDeals();
                if (ticket.isLatest()) {
                    page->showTip(kRequestFailed);
                }
            }
        });
}

void MessageDetailViewController::parseHomeworkDetailData(const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return;
    }
    // Decoding into a new object keeps fields of two replies from mixing, and a holder of the old
    // record sees no change.
    auto record = std::make_shared<MessageDetailHomeAndSchoolDTO>();
    const auto data = reply.find("data");
    // A missing or unsuitable "data" becomes an empty map. Decoding then still runs, and the page
    // shows blank fields instead of the previous message.
    record->encodeFromDictionary(data != reply.end() && data->is_object() ? *data : nlohmann::json::object());
    messageDetailHomeAndSchoolDto = std::move(record);
    didParseDetail();
}

const MessageDetailHomeAndSchoolDTO& MessageDetailViewController::shownDetail() const {
    return messageDetailHomeAndSchoolDto ? *messageDetailHomeAndSchoolDto : *emptyDetail_;
}

std::string MessageDetailViewController::currentChildId(bool teacherAsZero) {
    if (teacherAsZero && LoginUserUtil::isTeacher()) {
        return "0";
    }
    return os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID).value_or(std::string());
}

void MessageDetailViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

// ---- Photos ----

void MessageDetailViewController::bgBtnActionCommentDetailTableViewCellDelegate(ui::Control& button) {
    std::vector<std::string> urls;
    for (const auto& picture : shownDetail().msgAttachmentPicture) {
        // A missing picture still adds an empty entry, so positions in the list stay equal to
        // those in the record, and the button's tag is passed on as the position to open.
        urls.push_back(picture ? picture->attachmentUrl : std::string());
    }
    const auto navigation = navigationController();
    if (urls.empty() || !navigation) {
        return;
    }
    navigation->presentViewController(ui::make<DetailImageViewController>(std::move(urls), button.tag()), true);
}

// ---- Copying ----

void MessageDetailViewController::attachCopyPress(ui::TableViewCell& cell) {
    // A reused cell already has its recognizer, and a second would call longPressGr twice for one
    // press. Any recognizer counts, so one attached earlier for another purpose keeps this one
    // from being added.
    if (!cell.gestureRecognizers().empty()) {
        return;
    }
    auto press = ui::make<ui::LongPressGestureRecognizer>();
    press->addTarget(selfAs(this), &MessageDetailViewController::longPressGr);
    cell.addGestureRecognizer(press);
}

void MessageDetailViewController::longPressGr(ui::GestureRecognizer& recognizer) {
    // One press reports several states; reacting to Began alone opens a single overlay. A mask
    // still on screen also blocks a new one, while a hidden one does not.
    if (recognizer.state() != ui::GestureState::Began || (maskView_ && !maskView_->isHidden())) {
        return;
    }
    const ui::Rect bounds = view()->bounds();
    maskView_ = ui::make<ui::View>(bounds);
    maskView_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    maskView_->setUserInteractionEnabled(true);
    // Centred, with 20 points free on each side: in a view 600 points high the box runs from 270
    // to 330.
    auto copy = ui::make<ui::Button>(ui::Rect{20, bounds.height() / 2 - 30, bounds.width() - 40, 60});
    copy->setBackgroundColor(ui::Color::white());
    copy->setTitle(std::string("复制"));
    copy->setTitleColor(ui::Color::black());
    copy->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    // Left-aligned, but not pressed against the white box's edge.
    copy->setContentEdgeInsets({0, kMessageDetailCopyTitleMargin, 0, 0});
    copy->addTarget(selfAs(this), &MessageDetailViewController::copyBtnClicked, ui::ControlEvent::TouchUpInside);
    maskView_->addSubview(copy);
    view()->addSubview(maskView_);
}

void MessageDetailViewController::copyBtnClicked(ui::Control&) {
    if (maskView_) {
        maskView_->setHidden(true);
    }
    os::Pasteboard::general().setString(copiedText());
    showTip("已复制");
}

std::string MessageDetailViewController::copiedText() const {
    return shownDetail().msgContent;
}

// ---- Sharing ----

void MessageDetailViewController::enableShare(MessageShareSheet::TextForm form) {
    shareSheet_ = MessageShareSheet::create(form, std::weak_ptr<ui::ViewController>(selfAs(this)));
    const double width = ui::Screen::main().width();
    // Ends 10 points from the right edge: at width 375 it spans 325 to 365. The button has to
    // exist by now, since it is used without a check.
    m_rightBtn->setFrame({width - 50, 27, 40, 30});
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setTitle(std::string("分享"));
    m_rightBtn->titleLabel()->setFont(ui::Font::system(17));
}

void MessageDetailViewController::setShareHidden(bool hidden) {
    m_rightBtn->setHidden(hidden);
}

void MessageDetailViewController::shareBtnClick() {
    // Null until enableShare has run, so a page that never offers sharing ignores the tap.
    if (!shareSheet_) {
        return;
    }
    // The sheet shares a message the way a list row carries it.
    auto shared = std::make_shared<HomeworkListOutboxListDTO>();
    const auto& detail = shownDetail();
    // The id comes from the page and the other values from the record, so it is available even
    // before a reply has been decoded.
    shared->dataMarkId = dataMarkId;
    shared->sendUserName = detail.sendName;
    shared->recvTime = detail.sendTime;
    shared->messageContent = detail.msgContent;
    // A send time that does not begin "yyyy-MM" (none yet, before the detail came) names no month: the
    // message is shared without asking for its link.
    shareSheet_->createShareViewWithMessageID(std::move(shared), std::string());
}

}  // namespace lumesca

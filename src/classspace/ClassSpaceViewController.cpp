/*
 * Lists a class's discussions page by page and keeps the list in step with changes made anywhere
 * in the app. requestData asks discussions_ for a page, sends the request, and lands the parsed
 * records, whose row heights are measured once on arrival. Praises, deletions and new posts come
 * back as announcements followed from viewDidLoad, so the rows change there and not where the
 * request was sent. The records are shared with the cells and the detail page, and discussions are
 * matched by id, since rows can move.
 */
#include "classspace/ClassSpaceViewController.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "classspace/AddDiscussViewController.h"
#include "classspace/ClassCommentListViewController.h"
#include "classspace/ClassDiscussionChanges.h"
#include "classspace/ClassSpaceDetailViewController.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/DataGetters.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

constexpr double kDiscussListPressSeconds = 1.0;
constexpr double kDiscussListHeaderHeight = 0.01;
// Given to the paging list alone; the request itself names no page size.
constexpr std::size_t kDiscussListPageSize = 25;

}  // namespace

// Does nothing when the host is not in a navigation controller.
void pushNewDiscussComposer(ui::ViewController& host, const std::string& classId,
                            std::weak_ptr<BaseViewControllerDelegate> opener) {
    const auto navigation = host.navigationController();
    if (!navigation) {
        return;
    }
    // A new discussion starts as a record holding just its class id, and the null passed below
    // means there are no row heights for it yet.
    ADTDiscussMsg fresh;
    fresh.m_ClassId = classId;
    auto composer = ui::make<AddDiscussViewController>();
    composer->initWithDiscussMsg_withHeight_withType(fresh, nullptr, AddDiscussViewController::kNewDiscussion);
    composer->m_delegate = std::move(opener);
    navigation->pushViewController(composer, true);
}

ClassSpaceViewController::ClassSpaceViewController()
    : SpeRefreshAndLoadViewController(
          initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
              ui::TableViewStyle::Plain, true, true, false)),
      discussions_(kDiscussListPageSize, [](const std::shared_ptr<ADTDiscussMsg>& message) {
          // The key has the same form as the discussionId in the announcements, so remove can find
          // a row by it: message 42 is "42". A null record gets an empty key.
          return message ? std::to_string(message->m_MsgId) : std::string();
      }) {}

// Without a group the title stays as it is, requests go out with an empty class id, and announced
// discussion changes are ignored.
void ClassSpaceViewController::initWithGroup(std::shared_ptr<ADTIMGroup> group) {
    group_ = std::move(group);
    if (group_) {
        setTitle(group_->m_strSchoolName + group_->m_strGroupName);
    }
}

void ClassSpaceViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    tableView()->setDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    const double width = ui::Screen::main().width();
    m_rightBtn->setFrame({width - 40, 31, 21, 21});
    m_rightBtn->setTitle(std::nullopt);
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setImage(ui::Image::named("add_btn.png"));
    m_rightBtn->setAccessibilityLabel("发表");
    m_rightBtn->setHidden(false);
    // The button's action and the followers below hold the page weakly, so none of them keeps it
    // alive after it is closed.
    const std::weak_ptr<ClassSpaceViewController> weak = selfAs(this);
    m_rightBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto list = weak.lock()) {
            list->AddDiscussBtnClicked();
        }
    });
    auto press = ui::make<ui::LongPressGestureRecognizer>();
    press->setMinimumPressDuration(kDiscussListPressSeconds);
    press->addTarget(selfAs(this), &ClassSpaceViewController::longPressed);
    tableView()->addGestureRecognizer(press);
    // A discussion or comment the server took, whichever page sent it: shown now, or when the list shows.
    followOwner(
        ClassDiscussionChanges::kDiscussionsChanged,
        [weak](const nlohmann::json& changed) {
            // Changes to other classes are passed over, since they would cost a request that
            // brings nothing new.
            const auto list = weak.lock();
            return list && list->group_ && changed.value("classId", std::string()) == list->group_->m_strId;
        },
        [weak](const nlohmann::json&) {
            if (const auto list = weak.lock()) {
                // The refresh a page above asked for is this one.
                list->needFresh_ = false;
                // Asks for the first page again, because the announcement says that something
                // changed but brings no record to insert.
                list->requestData(true);
            }
        });
    // A praise or a deletion the server took, sent from this list, a detail or a list left before the answer.
    followOwner(
        ClassDiscussionChanges::kDiscussionPraised, nullptr,
        [weak](const nlohmann::json& praised) {
            // No class is checked here: discussionPraised looks the id up among the rows and does
            // nothing when it is not there.
            if (const auto list = weak.lock()) {
                list->discussionPraised(praised.value("discussionId", std::string()),
                                        praised.value("praised", false));
            }
        },
        ChangeFollower::Replay::EachChange);
    // Each deletion names its own discussion, so a later one cannot stand in for an earlier one,
    // unlike the refresh above, where one request covers several changes.
    followOwner(
        ClassDiscussionChanges::kDiscussionDeleted, nullptr,
        [weak](const nlohmann::json& deleted) {
            if (const auto list = weak.lock()) {
                list->discussionDeleted(deleted.value("discussionId", std::string()));
            }
        },
        ChangeFollower::Replay::EachChange);
}

// One press can reach the same record twice, here and in toggleDiscussPraise. That is why the
// wanted state is passed on, and not a step up or down.
void ClassSpaceViewController::discussionPraised(const std::string& discussionId, bool praised) {
    // The record may be a detail's too, which may have taken the praise first: the rows show it either way.
    bool shown = false;
    for (const auto& message : discussions_.rows()) {
        if (message && std::to_string(message->m_MsgId) == discussionId) {
            ClassDiscussionChanges::takePraise(*message, praised);
            shown = true;
        }
    }
    if (shown) {
        tableView()->reloadData();
    }
}

// Reached from the announcement and, for a discussion without a positive id, directly from
// deleteDiscussion. An id not in the list causes no reload.
void ClassSpaceViewController::discussionDeleted(const std::string& discussionId) {
    if (discussions_.remove(discussionId)) {
        tableView()->reloadData();
    }
}

void ClassSpaceViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    // Set by refreshPreView while another page was on top. If an announcement already started the
    // refresh, the flag is down again and no second request goes out.
    if (needFresh_) {
        needFresh_ = false;
        requestData(true);
    }
}

// The row number plays no part; the heights depend on the message alone.
std::shared_ptr<FloatCellHeight> ClassSpaceViewController::hightOfCell_withData(std::size_t,
                                                                              const ADTDiscussMsg& message) {
    return discussRowHeights(message);
}

// True asks for the first page, false for the one after the rows already held. The page object
// returned by ask goes along with the request, so that the answer can be checked against newer
// requests and deletions before it touches the rows.
void ClassSpaceViewController::requestData(bool isHeader) {
    const auto asked = discussions_.ask(isHeader);
    if (!asked) {
        return;  // the footer waits for the refresh on its way: the discussions the person pulled down for
    }
    const auto& page = *asked;
    // The cursor is the id the page follows. It stays unset for the first page, and also when
    // there is no id to follow, so an empty id is never sent as a cursor.
    std::optional<std::string> cursor;
    if (!page.isFirst() && !page.afterId().empty()) {
        cursor = page.afterId();
    }
    const std::weak_ptr<ClassSpaceViewController> weak = selfAs(this);
    // A page a deletion made stale still ends its indicators; one a newer request replaced leaves them to it.
    const auto endIndicators = [page](ClassSpaceViewController& list) {
        // With two refreshes on their way, the older answer must not stop the indicator the newer
        // one still needs.
        if (page.isLatest()) {
            list.reloadDeals();
        }
    };
    // Each bind takes the weak page, the handler for an answer that still counts, and
    // endIndicators for one that no longer does.
    HttpConnctionManager::sharedInstance().getCVClassSpaceList_msgId_successBlock_failedBolck(
        group_ ? group_->m_strId : std::string(), cursor,
        page.bind(
            weak,
            [page](ClassSpaceViewController& list, const nlohmann::json& reply) {
                if (isReplySuccess(reply)) {
                    // The parsing is handed over as a function holding references to the list and
                    // the reply, so land must call it before it returns.
                    list.discussions_.land(
                        page, [&list, &reply] { return list.parseGetDiscussListResponse(reply); });
                }
                // Runs for a refused reply too: the rows stay as they were, but the indicators
                // have to end.
                list.reloadDeals();
            },
            endIndicators),
        page.bind(
            weak,
            [](ClassSpaceViewController& list, const ApiOperationPtr&, const ApiError&) {
                list.reloadDeals();
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("请求失败", list.view(), 1);
            },
            endIndicators));
}

// A reply without "msglist" gives an empty page, not an error.
std::vector<std::shared_ptr<ADTDiscussMsg>> ClassSpaceViewController::parseGetDiscussListResponse(
    const nlohmann::json& reply) const {
    std::vector<std::shared_ptr<ADTDiscussMsg>> page;
    if (const auto entries = dtoArrayForKey(reply, "msglist")) {
        for (const auto& entry : *entries) {
            // The class id is set from the group after reading the entry, so the record carries
            // the id of the list it was asked for.
            auto message = std::make_shared<ADTDiscussMsg>(ADTDiscussMsg::initWithDic(entry));
            message->m_ClassId = group_ ? group_->m_strId : std::string();
            // Measured after the record is filled, because the heights come from its content.
            // heightForRow and the cell both read this one object, which keeps the height asked
            // for and the row drawn the same.
            message->m_highInfo = hightOfCell_withData(page.size(), *message);
            page.push_back(std::move(message));
        }
    }
    return page;
}

void ClassSpaceViewController::refreshPreView() {
    // The request waits for viewWillAppear, so several calls while the list is covered lead to one
    // refresh.
    needFresh_ = true;
}

void ClassSpaceViewController::AddDiscussBtnClicked() {
    pushNewDiscussComposer(*this, group_ ? group_->m_strId : std::string(),
                           std::weak_ptr<BaseViewControllerDelegate>(selfAs(this)));
}

// ---- Deleting ----

void ClassSpaceViewController::longPressed(ui::GestureRecognizer& recognizer) {
    // A long press reports further states as the finger moves and lifts; acting on the first keeps
    // it to one question per press.
    if (recognizer.state() != ui::GestureState::Began) {
        return;
    }
    // The place is taken in the table's own coordinates, which include its scrolling. A press
    // outside the rows finds no row and asks nothing.
    if (const auto row = tableView()->indexPathForRowAt(recognizer.locationInView(tableView().get()))) {
        askToDeleteRow(static_cast<std::size_t>(row->row));
    }
}

void ClassSpaceViewController::askToDeleteRow(std::size_t row) {
    // Only the author may delete; the question names the discussion, not the row, because a refresh can
    // move rows while it is open.
    if (row >= discussions_.rows().size() || discussions_.rows()[row]->m_UserId == 0 ||
        std::to_string(discussions_.rows()[row]->m_UserId) != LoginUserUtil::userId()) {
        return;
    }
    // If message 57 is pressed in row 3 and a refresh moves it to row 4 before the answer, it is
    // still 57 that gets deleted.
    deleteId_ = discussions_.rows()[row]->m_MsgId;
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        "提示", kDeleteQuestion, "取消", "确认");
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void ClassSpaceViewController::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    // Copied before the reset, so any answer uses up the question and a second one finds nothing
    // to delete. Index 1 is the confirm button.
    const auto discussId = deleteId_;
    deleteId_.reset();
    if (index != 1 || !discussId) {
        return;
    }
    deleteDiscussion(*discussId);
}

void ClassSpaceViewController::deleteDiscussion(std::int64_t discussId) {
    // An id that is not positive is never sent to the server; its row is just taken out here.
    if (discussId <= 0) {
        discussionDeleted(std::to_string(discussId));
        return;
    }
    // A deletion the server took leaves this list and every other through its owner's announcement; the
    // list says only why one was refused.
    const std::weak_ptr<ClassSpaceViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().DeleteCVDiscuss_successBlock_failedBolck(
        std::to_string(discussId),
        [weak](const nlohmann::json& reply) {
            // The page may have been closed before the answer, and then there is no view to show
            // the tip in.
            const auto list = weak.lock();
            // The host answers a deletion without a code: only a code saying refused is tipped.
            if (list && isReplyRefused(reply)) {
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                    replyRefusalText(reply, "desc"), list->view(), 1);
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
}

// ---- Rows ----

int ClassSpaceViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(discussions_.rows().size());
}

std::shared_ptr<ui::TableViewCell> ClassSpaceViewController::cellForRow(ui::TableView&,
                                                                        const ui::IndexPath& indexPath) {
    // at throws for a row outside the list, so the table must have been reloaded after every
    // change to the rows.
    const auto& message = discussions_.rows().at(static_cast<std::size_t>(indexPath.row));
    // A new cell is made on every call and not taken from a reuse queue, because its heights are
    // fixed when it is made.
    auto cell = ui::make<ClassSpaceTableViewCell>(kCellIdentifier, message->m_highInfo);
    cell->setValueData(message);
    cell->m_delegate = std::weak_ptr<ClassSpaceTableViewCellDelegate>(selfAs(this));
    return cell;
}

std::optional<double> ClassSpaceViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& message = discussions_.rows().at(static_cast<std::size_t>(indexPath.row));
    // The same m_GHeight the cell lays itself out with; a record without heights gets a row of
    // height 0.
    return message->m_highInfo ? message->m_highInfo->m_GHeight : 0;
}

std::optional<double> ClassSpaceViewController::heightForHeader(ui::TableView&, int) {
    return kDiscussListHeaderHeight;
}

void ClassSpaceViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // A row that is no longer in the list is ignored here, where the two methods above would
    // throw.
    if (static_cast<std::size_t>(indexPath.row) < discussions_.rows().size()) {
        openDetail(discussions_.rows()[static_cast<std::size_t>(indexPath.row)]);
    }
}

// A touch on the text comes in this way and opens the same page as a tap elsewhere on the row.
void ClassSpaceViewController::MessageCenterTableviewCellSelectedCallback(ClassSpaceTableViewCell& cell) {
    if (cell.m_currentMsg()) {
        openDetail(cell.m_currentMsg());
    }
}

void ClassSpaceViewController::openDetail(const std::shared_ptr<ADTDiscussMsg>& message) {
    if (const auto navigation = navigationController()) {
        auto detail = ui::make<ClassSpaceDetailViewController>();
        // The detail gets the list's own record and heights, not copies, so a praise taken there
        // is already in the row's record when the list shows again.
        detail->initWithDiscussMsg_withHeight(message, message->m_highInfo);
        detail->m_delegate = std::weak_ptr<BaseViewControllerDelegate>(selfAs(this));
        navigation->pushViewController(detail, true);
    }
}

void ClassSpaceViewController::onGetCommentListClicked(const std::shared_ptr<ADTDiscussMsg>& message) {
    if (const auto navigation = navigationController()) {
        auto comments = ui::make<ClassCommentListViewController>();
        comments->initWithDiscussMsg(message);
        // Makes this list the comment page's delegate, as openDetail does for the detail, so that
        // either can ask for a refresh through refreshPreView.
        comments->m_delegate = std::weak_ptr<BaseViewControllerDelegate>(selfAs(this));
        navigation->pushViewController(comments, true);
    }
}

// The text is either the server's reason or the network message from toggleDiscussPraise, shown
// over the list while the rows stay unchanged.
void ClassSpaceViewController::OnPraiseFail(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

void ClassSpaceViewController::onSeeCurrentImageIdBigPic(const std::string& url) {
    pictures_->present(*this, url);
}

}  // namespace lumesca

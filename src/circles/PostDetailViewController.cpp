/*
 * Shows one post and its comments, loaded by two independent kinds of request that both read
 * card_id, which must therefore be set before the page is pushed. Each detail request carries a
 * ticket from detailRequests_ and each comment request a page from comments_, and an answer that
 * is no longer current changes nothing shown, though it still takes down its waiting view or stops
 * the indicator where its handler runs. An accepted praise is applied to the count at once. An
 * accepted comment is not inserted by hand: the announced change makes the page ask for the first
 * comments again. Both also run refreshBlock, so that the opener can reload its list.
 */
#include "circles/PostDetailViewController.h"

#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "circles/CircleCardChanges.h"
#include "circles/DisscussCell.h"
#include "circles/TopicCommentView.h"
#include "classspace/CSDynamicItem.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/os/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

PostDetailViewController::PostDetailViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Grouped, true, true, false)) {}

// Covers a page released without having been moved off a parent. On the usual way out the timer
// was already stopped in willMoveToParentViewController, so stopStripTimer has to bear a second
// call.
PostDetailViewController::~PostDetailViewController() {
    stopStripTimer();
}

void PostDetailViewController::openFrom(SpeRefreshAndLoadViewController& opener, const std::string& cardId) {
    auto detail = ui::make<PostDetailViewController>();
    // Set before the push, because the requests the page makes once it is shown read it. If the
    // opener has no navigation controller, the page is released when this function returns.
    detail->card_id = cardId;
    if (const auto navigation = opener.navigationController()) {
        navigation->pushViewController(detail, true);
    }
    // The opener must be owned by a shared_ptr, or shared_from_this throws. Setting refreshBlock
    // after the push is early enough, as it runs on the answer to a praise or a comment, which
    // needs a press first.
    const std::weak_ptr<SpeRefreshAndLoadViewController> weak =
        std::static_pointer_cast<SpeRefreshAndLoadViewController>(opener.shared_from_this());
    detail->refreshBlock = [weak] {
        if (const auto list = weak.lock()) {
            list->requestData(true);
        }
    };
}

void PostDetailViewController::init() {
    SpeRefreshAndLoadViewController::init();
    const auto& screen = ui::Screen::main();
    // The table stops 55 above the screen's bottom, where commentView() places the comment bar: at
    // 612 on a 667-high screen.
    tableView()->setFrame(
        {0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight - kCommentBarHeight});
    const auto self = selfAs(this);
    tableView()->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView()->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // cellForRow uses the dequeued cell without testing it, so this registration has to be in
    // place before the table first asks for a row.
    tableView()->registerCell(DisscussCell::kReuseId, [](const std::string& identifier) {
        return ui::make<DisscussCell>(ui::TableViewCellStyle::Default, identifier);
    });
    view()->setBackgroundColor(ui::Color::white());
}

void PostDetailViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    setTitle(kTitle);
    // Called for its effect: the first call builds the comment bar and adds it to the view.
    commentView();
    QQauth_ = std::make_shared<sdk::TencentAuthorization>(
        kQQAppId, std::weak_ptr<sdk::TencentSessionDelegate>(selfAs(this)));
    // A comment or praise of this post the server took, sent from here or from a page of the post left
    // before the answer, now or as the page next appears: a comment asks for the first comments again, a
    // praise for the post.
    const std::weak_ptr<PostDetailViewController> weak = selfAs(this);
    // Only changes to this very post pass the filter. Each missed change is replayed on its own,
    // because a praise and a comment lead to different requests and one could not stand in for the
    // other.
    followOwner(
        CircleCardChanges::kCardsChanged,
        [weak](const nlohmann::json& change) {
            const auto detail = weak.lock();
            return detail && change.value("cardId", std::string()) == detail->card_id;
        },
        [weak](const nlohmann::json& change) {
            const auto detail = weak.lock();
            if (!detail) {
                return;
            }
            // A praise leaves the comments as they are, so only the post is asked for.
            if (change.value("change", std::string()) == CircleCardChanges::kPraiseChange) {
                detail->requestDetail();
                return;
            }
            // Both flags are cleared before requestData. The first would make the next
            // viewWillAppear repeat this reload; the second would make requestData fetch the post
            // too, which now happens only if it never loaded.
            detail->bNeedRefresh = false;
            detail->needRefreshDetail = false;
            detail->requestData(true);
        },
        ChangeFollower::Replay::EachChange);
}

void PostDetailViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    // Set at every appearance and before requestData below, so a reload from here brings the post
    // along with the comments. The failed case is an else branch for that reason: otherwise the
    // post would be asked for twice.
    needRefreshDetail = true;
    if (bNeedRefresh) {
        bNeedRefresh = false;
        requestData(true);
    } else if (detailFailed_) {
        // The post did not load last time: coming back to it tries again.
        requestDetail();
    }
}

void PostDetailViewController::willMoveToParentViewController(ui::ViewController* parent) {
    SpeRefreshAndLoadViewController::willMoveToParentViewController(parent);
    // The parent is null only when the page is being removed, not when it is added. Stopping the
    // timer here ends the strip at once, without waiting for the last owner to let the page go.
    if (parent == nullptr) {
        // Leaving the post: an unsent comment's emoji must not reach the next editor.
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        stopStripTimer();
    }
}

const std::shared_ptr<TopicCommentView>& PostDetailViewController::commentView() {
    // Built once and then reused, so callers such as commentAnswered and didSelectRow need no null
    // check.
    if (!commentView_) {
        const auto& screen = ui::Screen::main();
        commentView_ = ui::make<TopicCommentView>(
            ui::Rect{0, screen.height() - kCommentBarHeight, screen.width(), kCommentBarHeight});
        commentView_->delegate = std::weak_ptr<TopicCommentViewDelegate>(selfAs(this));
        view()->addSubview(commentView_);
    }
    return commentView_;
}

void PostDetailViewController::showTip(const std::string& text, int seconds) {
    // Over the navigation stack: the waiting view of the reload that follows an accepted comment clears
    // every overlay of the screen's own view, and the server's words must stay their 3 s.
    const auto navigation = navigationController();
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, navigation ? navigation->view() : view(),
                                                                    seconds);
}

// ---- Requests ----

void PostDetailViewController::requestData(bool isRefresh) {
    // A post that never loaded is asked for with every reload, so that a pull-down brings it.
    if (needRefreshDetail || !detailDict_) {
        // Asking does not clear needRefreshDetail, so while it stays set a pull-up fetches the
        // post as well as the next comments.
        requestDetail();
    }
    requestComments(isRefresh);
}

void PostDetailViewController::requestComments(bool isRefresh) {
    // The list picks the page number. With page 2 the last one landed, a pull-up asks for "3"; if
    // that fails, nothing lands and the next pull-up asks for "3" again.
    const auto asked = comments_.ask(isRefresh);
    if (!asked) {
        return;  // the footer waits for the refresh on its way
    }
    // This refers into the local asked. The success handler captures it by copy, since the answer
    // arrives after this function has returned.
    const auto& page = *asked;
    showWaitingView();
    const std::weak_ptr<PostDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance()
        .getTopicCardCommentListWithCardID_PageSize_Page_successBlock_failedBlock(
            card_id, kPageSize, page.numberText(),
            page.bind(weak,
                      [page](PostDetailViewController& detail, const nlohmann::json& reply) {
                          detail.removeWaitingView();
                          if (isReplySuccess(reply)) {
                              // A good reply without "data" passes a null JSON value on. The
                              // result is not needed: a page that is no longer current leaves the
                              // rows alone, and the table is reloaded either way.
                              detail.parseCommentGroup(reply.value("data", nlohmann::json()), page);
                          }
                          // Also runs for a refused reply: the rows stay, but the refresh or
                          // load-more indicator has to stop.
                          detail.reloadDataAndStopIndicator();
                      }),
            page.bind(weak, [](PostDetailViewController& detail, const ApiOperationPtr&, const ApiError&) {
                detail.removeWaitingView();
                detail.reloadDataAndStopIndicator();
            }));
}

bool PostDetailViewController::parseCommentGroup(const nlohmann::json& data, const Comments::Page& page) {
    // Parsing is handed over as a function, which lets the list judge the page before any model is
    // built. The function refers to data, so it must not be kept beyond this call.
    return comments_.land(page, [&data] { return CommentModel::listFrom(data); });
}

void PostDetailViewController::requestDetail() {
    showWaitingView();
    // Cleared on asking and set again only by a failure that is still the latest, so coming back
    // while a request is on its way does not start another on account of the old failure.
    detailFailed_ = false;
    // If request A is followed by B, A's ticket is no longer the latest and its late answer cannot
    // overwrite B's post.
    const auto ticket = detailRequests_.ask();
    const std::weak_ptr<PostDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getTopicCardDetailWithCardID_successBlock_failedBlock(
        card_id,
        [weak, ticket](const nlohmann::json& reply) {
            if (const auto detail = weak.lock()) {
                // Done for outdated answers too, because every asking showed a waiting view.
                detail->removeWaitingView();
                // Only the latest asking shows, and none asked before an accepted praise: it would bring
                // back the count and state the praise changed.
                if (isReplySuccess(reply) && ticket.isLatest()) {
                    // The whole reply is kept, not just a part of it. Its presence is also the
                    // sign that a post is on show, which requestData and detailLoadFailed test.
                    detail->detailDict_ = reply;
                    detail->createDetailViewWithDic(reply);
                } else if (!isReplySuccess(reply) && ticket.isLatest()) {
                    detail->detailLoadFailed(replyRefusalText(reply));
                }
                detail->reloadDataAndStopIndicator();
            }
        },
        [weak, ticket](const ApiOperationPtr&, const ApiError& error) {
            if (const auto detail = weak.lock()) {
                detail->removeWaitingView();
                if (ticket.isLatest()) {
                    detail->detailLoadFailed(requestFailureTip(error, kNetworkFailure));
                }
                detail->reloadDataAndStopIndicator();
            }
        });
}

void PostDetailViewController::detailLoadFailed(const std::string& tip) {
    // Set even when an earlier post stays on screen, so the next appearance tries again although
    // no tip was shown.
    detailFailed_ = true;
    // A post already on the screen stays; only one that never came needs saying.
    if (!detailDict_) {
        showTip(tip, kDetailFailureTipSeconds);
    }
}

// ---- Praise ----

void PostDetailViewController::likeButtonClicked(ui::Button& button) {
    const std::weak_ptr<PostDetailViewController> weak = selfAs(this);
    // Held weakly because the header can be rebuilt before the answer comes. The count is then
    // still updated and only the old button's title is skipped.
    const std::weak_ptr<ui::Button> pressed = std::static_pointer_cast<ui::Button>(button.shared_from_this());
    // The same "1" goes out whether the press adds a praise or takes one back; praiseAnswered
    // works out the direction from is_Zan_.
    HttpConnctionManager::sharedInstance().PushZanWith_State_successBlock_failedBlock(
        card_id, "1",
        [weak, pressed](const nlohmann::json& reply) {
            if (const auto detail = weak.lock()) {
                detail->praiseAnswered(isReplySuccess(reply), pressed.lock());
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto detail = weak.lock()) {
                // The count and is_Zan_ stay as they were, and the opener is not reloaded, since
                // no answer came.
                detail->reloadDataAndStopIndicator();
                detail->showTip(kRequestFailed, 1);
            }
        });
}

void PostDetailViewController::praiseAnswered(bool accepted, const std::shared_ptr<ui::Button>& button) {
    if (accepted) {
        detailRequests_.dropAll();
        // The sign depends on the state before the press, so the count changes before the flag.
        // From 12 and not praised it goes to 13 and praised; a second accepted press brings back
        // 12 and not praised.
        zan_num_ += is_Zan_ ? -1 : 1;
        is_Zan_ = !is_Zan_;
        if (button) {
            button->setTitle(fmt::format("喜欢({})", zan_num_));
        }
        if (zanLabel_) {
            zanLabel_->setText(std::to_string(zan_num_));
        }
    }
    reloadDataAndStopIndicator();
    // Outside the accepted branch, so a refused praise reloads the opener's list too. The test is
    // needed because calling an empty std::function throws.
    if (refreshBlock) {
        refreshBlock();
    }
}

// ---- Comments ----

void PostDetailViewController::commentPraiseAccepted() {
    // The comments asked for before the praise would show it undone, and the next press would take it back
    // on the server while the row shows one added: ask anew, which makes their answer stale.
    if (comments_.firstPageOut()) {
        requestComments(true);
    }
}

void PostDetailViewController::topicCommentViewCommit(const std::string& text) {
    if (text.empty()) {
        showTip(kEmptyComment, 3);
        return;
    }
    showWaitingView();
    const std::weak_ptr<PostDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().pushConmmentWithCardID_Comment_successBlock_failedBlock(
        card_id, text,
        [weak](const nlohmann::json& reply) {
            if (const auto detail = weak.lock()) {
                detail->commentAnswered(reply);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto detail = weak.lock()) {
                // The bar's text is left alone, so she can send the same comment again.
                detail->removeWaitingView();
                detail->showTip(kNetworkFailure, 3);
            }
        });
}

void PostDetailViewController::commentAnswered(const nlohmann::json& reply) {
    removeWaitingView();
    // Shown before the outcome is tested, so the reply's words appear for an accepted comment as
    // well as for a refused one.
    showTip(replyRefusalText(reply), 3);
    if (!isReplySuccess(reply)) {
        return;
    }
    // The post and its comments are asked again through the circles' announcement.
    commentView()->cleanText();
    // Unlike after a praise, the opener is reloaded only when the server accepted.
    if (refreshBlock) {
        refreshBlock();
    }
}

// ---- Table ----

int PostDetailViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(comments_.rows().size());
}

std::shared_ptr<ui::TableViewCell> PostDetailViewController::cellForRow(ui::TableView& table,
                                                                         const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<DisscussCell>(table.dequeueReusableCell(DisscussCell::kReuseId, indexPath));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setModel(comments_.rows()[static_cast<std::size_t>(indexPath.row)]);
    // Cells are recycled, so whatever an earlier use left in the delegate and the callback is
    // replaced for this row. The callback holds the page weakly: page, table, cell and callback
    // would otherwise keep each other alive.
    cell->delegate.reset();
    cell->onPraiseAccepted = [weak = std::weak_ptr<PostDetailViewController>(selfAs(this))] {
        if (const auto detail = weak.lock()) {
            detail->commentPraiseAccepted();
        }
    };
    return cell;
}

std::optional<double> PostDetailViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // A table may still ask about a row from before a reload. If 20 comments were replaced by a
    // first page of 10, row 15 gets height 0 instead of a read past the end.
    if (indexPath.row >= static_cast<int>(comments_.rows().size())) {
        return 0.0;
    }
    return DisscussCell::heightFor(*comments_.rows()[static_cast<std::size_t>(indexPath.row)]);
}

std::optional<double> PostDetailViewController::heightForHeader(ui::TableView&, int) {
    // Nearly zero and not zero, to keep a grouped table from putting in its default header height.
    return 0.0001;
}

void PostDetailViewController::didSelectRow(ui::TableView&, const ui::IndexPath&) {
    // Tapping a comment opens nothing; it only takes the focus from the comment bar.
    commentView()->resignFirstResponder();
}

}  // namespace lumesca

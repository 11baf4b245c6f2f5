// The post page's comments: paging as the page reaches its bottom, the table, writing a comment, and the
// deletions of comments and of the post behind their confirmations.

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassFeedChanges.h"
#include "classspace/ClassSpaceOwnComment.h"
#include "classspace/ClassSpacePostPublishing.h"
#include "classspace/CommentTableViewCell.h"
#include "classspace/CommentView.h"
#include "classspace/TopicDetailViewController.h"
#include "foundation/DataGetters.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/StringCleaning.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

// Keeps the comment half of a post page in step with the post record it shares with the feed. Two
// numbers drive it: how many comments the post holds, and how many the page wants, which rises by
// 20 as the page reaches its bottom and is capped by the post's own count. When the first falls
// short of the second, a page is requested after the stored cursor and merged into the record.
// Changes to the list end in one refresh that re-sizes the table, restacks the page and reloads
// the rows. Sending and deleting only talk to the server here; separate methods then put the
// result on the page.
constexpr const char* kTopicCommentCellId = "TopicDetailCommentCell";
constexpr double kTopicCommentFontSize = 15;
constexpr double kTopicCommentBarHeight = 20;
// Returned for a header or footer that has no bar: practically no space, yet not zero.
constexpr double kTopicCommentNoBar = 0.01;
// Compared with the post's iShowCommentNum, the feed's number, and not with the page's own
// iShowComments_.
constexpr std::int64_t kTopicCommentsShownInFeed = 5;

// Leaves 10 on each side, matching the table's x of 10. Rows are measured and drawn with this same
// width, so changing only one of the two would make text and row height disagree.
double topicCommentWidth() {
    return ui::Screen::main().width() - 20;
}

// The width is cut to a whole number before measuring, and 10 is added to each measured text. A
// text measured 18 high therefore takes 28.
double topicCommentLineHeight(const std::string& line) {
    return FontSizeUtil::sizeOfString_withFont_withWidth(line, ui::Font::system(kTopicCommentFontSize),
                                                         static_cast<std::int32_t>(topicCommentWidth()))
               .height +
           10;
}

}  // namespace

// Counts top-level comments only; replies nested inside a comment belong to its row.
std::size_t TopicDetailViewController::loadedComments() const {
    return dynamic_->arrCommentList.size();
}

// ---- Paging ----

void TopicDetailViewController::GetCommentListAndRefresh() {
    // With 10 loaded and 20 wanted a page is requested; once it brings 10 more, nothing is asked
    // until the wanted number rises again. Without a cursor there is no place to continue from, so
    // no request goes out.
    if (static_cast<std::int64_t>(loadedComments()) >= iShowComments_ || !commentCursor_) {
        return;
    }
    // Bottom-reach fires on every scroll event; one page at a time, and a dropped page never stops the next.
    const auto press = fetchingComments_.press();
    if (!press) {
        return;
    }
    const std::weak_ptr<TopicDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().getCommentList_classId_CommentId_PageSize_successBlock_failedBolck(
        dynamic_->strId, strClassId_, *commentCursor_, kCommentPageSize,
        press->bind(weak,
                    [](TopicDetailViewController& page, const nlohmann::json& reply) {
                        // A page comes without a code: only one whose code says refused adds nothing.
                        if (!isReplyRefused(reply)) {
                            page.mergeCommentPage(reply);
                        }
                    }),
        press->bind(weak, [](TopicDetailViewController&, const ApiOperationPtr&, const ApiError&) {}));
}

// A reply whose "commentlist" is missing or is not an array leaves the list, the cursor and the
// table as they were.
void TopicDetailViewController::mergeCommentPage(const nlohmann::json& reply) {
    const auto found = reply.find("commentlist");
    if (found == reply.end() || !found->is_array()) {
        return;
    }
    // The merge works on a copy, and the post gets the finished list in one assignment.
    auto comments = dynamic_->arrCommentList;
    std::unordered_set<std::string> loaded;
    for (const auto& comment : comments) {
        loaded.insert(comment.strCommentId);
    }
    for (const auto& entry : *found) {
        auto comment = CSCommentItem::initWithDic(entry);
        // The cursor moves even for an entry that is then skipped as a duplicate. If a, b and c
        // are listed and the page brings c and d, only d is added and the next request starts
        // after d; without this, a page made up of known comments would be asked for again.
        commentCursor_ = comment.strCommentId;
        // A comment already listed (a page asked twice, or one written here meanwhile) is not listed again.
        if (!comment.strCommentId.empty() && !loaded.insert(comment.strCommentId).second) {
            continue;
        }
        // Moved last, because the cursor and the duplicate check read the id first. An entry
        // without an id skips that check and is listed as it comes.
        comments.push_back(std::move(comment));
    }
    // Must come before the refresh, which reads row count and heights from the post.
    dynamic_->arrCommentList = std::move(comments);
    refreshCommentList();
}

void TopicDetailViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != bgScrollView_.get()) {
        return;
    }
    // The lowest visible point in content coordinates, less the bottom inset. With a frame 500
    // high, an inset of 50 and an offset of 650 it is 1100, which counts as the bottom of content
    // 1100 high.
    const double reach =
        scrollView.contentOffset().y + scrollView.frame().height() - scrollView.contentInset().bottom;
    if (reach < scrollView.contentSize().height) {
        return;
    }
    // Raised on each event at the bottom, even while a page is still out. With 27 comments on the
    // post, 20 becomes 27, not 40.
    iShowComments_ = std::min(iShowComments_ + kCommentStep, dynamic_->iCommentNum);
    GetCommentListAndRefresh();
}

// Lowers only the wanted number, to 20 or to the post's count if smaller. The loaded comments stay
// in the post, so scrolling to the bottom again need not fetch them anew.
void TopicDetailViewController::HideMoreComment() {
    iShowComments_ = std::min(dynamic_->iCommentNum, kCommentStep);
    refreshCommentList();
}

// Raises the wanted number as scrolling does, but redraws without asking the server for more.
void TopicDetailViewController::ExpandMoreComment() {
    iShowComments_ = std::min(iShowComments_ + kCommentStep, dynamic_->iCommentNum);
    refreshCommentList();
}

// ---- The table ----

double TopicDetailViewController::heightForRow(std::size_t row) const {
    if (row >= loadedComments()) {
        return 0;
    }
    const auto& comment = dynamic_->arrCommentList[row];
    // One text for the comment and one for each nested reply, each with its own padding. A comment
    // with two replies, all measured 18 high, gives 3 * 28 = 84.
    double height = topicCommentLineHeight(classSpaceCommentLine(comment));
    for (const auto& reply : comment.arrOCommentList) {
        height += topicCommentLineHeight(reply.strReplyUserName + "回复" + reply.strOUserName + ":" +
                                         reply.strReplyContent);
    }
    return height;
}

double TopicDetailViewController::commentRowsHeight() const {
    double height = 0;
    for (std::size_t row = 0; row < loadedComments(); ++row) {
        height += heightForRow(row);
    }
    return height;
}

// True after a collapse, for example, when 40 are loaded and 20 wanted. It decides the footer's
// height and the extra room in the table's first height.
bool TopicDetailViewController::hidesLoadedComments() const {
    return iShowComments_ < static_cast<std::int64_t>(loadedComments());
}

double TopicDetailViewController::builtCommentTableHeight() const {
    // The table does not scroll: it is as tall as its rows, the collapse bar and room below them.
    double height = commentRowsHeight();
    // Both additions can apply: with 40 loaded and 30 wanted, the table gets 20 for the collapse
    // bar and 40 below the rows, of which the footer takes 20.
    if (iShowComments_ > kCommentStep) {
        height += kTopicCommentBarHeight;
    }
    if (hidesLoadedComments()) {
        height += 2 * kTopicCommentBarHeight;
    }
    return height;
}

double TopicDetailViewController::refreshedCommentTableHeight() const {
    // Re-sized after a change, the room follows what the feed shows of the post.
    double height = commentRowsHeight();
    // With the feed showing 6 of 10 loaded comments both conditions hold and 40 is added; with 5
    // of 5, neither does.
    if (dynamic_->iShowCommentNum > kTopicCommentsShownInFeed) {
        height += kTopicCommentBarHeight;
    }
    if (dynamic_->iShowCommentNum < static_cast<std::int64_t>(loadedComments())) {
        height += kTopicCommentBarHeight;
    }
    return height;
}

void TopicDetailViewController::makeCommentTable(double height) {
    // The y of 0 is provisional: refreshCommentList lays the page out again after creating the
    // table.
    tableCommentList_ = ui::make<ui::TableView>(ui::Rect{10, 0, topicCommentWidth(), height});
    tableCommentList_->setScrollEnabled(false);
    tableCommentList_->setShowsVerticalScrollIndicator(false);
    tableCommentList_->setShowsHorizontalScrollIndicator(false);
    tableCommentList_->setBackgroundColor(ui::Color::clear());
    // The page owns the table, so the table gets only weak references back; strong ones would keep
    // both alive.
    tableCommentList_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
    tableCommentList_->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
    tableCommentList_->setSeparatorColor(ui::Color::clear());
    bgScrollView_->addSubview(tableCommentList_);
}

// The order matters: the new height must be on the frame before the blocks are stacked, since the
// scroll content is sized from them. Without a table and without comments nothing happens, but an
// existing table is still refreshed when its list has become empty.
void TopicDetailViewController::refreshCommentList() {
    if (!tableCommentList_) {
        if (dynamic_->arrCommentList.empty()) {
            return;
        }
        makeCommentTable(0);
    }
    auto frame = tableCommentList_->frame();
    frame.size.height = refreshedCommentTableHeight();
    tableCommentList_->setFrame(frame);
    layoutBelowBody();
    tableCommentList_->reloadData();
}

// Counts what is loaded, not what is wanted, so the height sums must cover the same rows.
int TopicDetailViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(loadedComments());
}

std::shared_ptr<ui::TableViewCell> TopicDetailViewController::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CommentTableViewCell>(table.dequeueReusableCell(kTopicCommentCellId));
    if (!cell) {
        cell = ui::make<CommentTableViewCell>(kTopicCommentCellId);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // One recogniser per cell; it asks which comment the cell shows when it fires.
        auto tap = ui::make<ui::TapGestureRecognizer>();
        const std::weak_ptr<TopicDetailViewController> weak = selfAs(this);
        const std::weak_ptr<CommentTableViewCell> weakCell = cell;
        // The cell owns the recogniser and the recogniser owns this closure, so a strong cell
        // pointer here would be a cycle that never frees the cell.
        tap->addTarget(this, [weak, weakCell](ui::GestureRecognizer&) {
            const auto page = weak.lock();
            const auto tapped = weakCell.lock();
            if (!page || !tapped || !tapped->comment() || !page->tableCommentList_) {
                return;
            }
            const auto& comments = page->dynamic_->arrCommentList;
            const auto& shown = *tapped->comment();
            // Searched by id because the list may have changed since the cell was drawn; a comment
            // no longer listed makes the tap do nothing.
            const auto found = std::find_if(comments.begin(), comments.end(), [&shown](const CSCommentItem& comment) {
                return comment.strCommentId == shown.strCommentId;
            });
            if (found != comments.end()) {
                page->TapGesture(static_cast<std::size_t>(found - comments.begin()));
            }
        });
        cell->addGestureRecognizer(tap);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < loadedComments()) {
        cell->drawUIWithData_withWidth(dynamic_->arrCommentList[row], topicCommentWidth());
    }
    return cell;
}

std::optional<double> TopicDetailViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return heightForRow(static_cast<std::size_t>(indexPath.row));
}

// Uses the same limit as viewForHeader, and the two must change together: 20 wanted gives no bar,
// 21 gives one.
std::optional<double> TopicDetailViewController::heightForHeader(ui::TableView&, int) {
    return iShowComments_ > kCommentStep ? kTopicCommentBarHeight : kTopicCommentNoBar;
}

std::shared_ptr<ui::View> TopicDetailViewController::viewForHeader(ui::TableView&, int) {
    if (iShowComments_ <= kCommentStep) {
        return nullptr;
    }
    auto collapse = ui::make<ui::Button>(ui::Rect{0, 0, topicCommentWidth(), kTopicCommentBarHeight});
    collapse->setTitle("收起评论");
    collapse->setImage(ui::Image::named("selector_press_up@2x"));
    collapse->setTitleColor(ui::Color::rgb(13, 146, 221));
    collapse->titleLabel()->setFont(ui::Font::system(15));
    const std::weak_ptr<TopicDetailViewController> weak = selfAs(this);
    collapse->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto page = weak.lock()) {
            page->HideMoreComment();
        }
    });
    return collapse;
}

std::optional<double> TopicDetailViewController::heightForFooter(ui::TableView&, int) {
    return hidesLoadedComments() ? kTopicCommentBarHeight : kTopicCommentNoBar;
}

// The footer is blank; it only fills the height given by heightForFooter.
std::shared_ptr<ui::View> TopicDetailViewController::viewForFooter(ui::TableView&, int) {
    return ui::make<ui::View>();
}

// ---- Writing a comment ----

void TopicDetailViewController::clickComment() {
    // A stored reply target may remain, but this flag takes precedence when the text is sent.
    bIsComment_ = true;
    commentV_->setShowisComment_WithReplyTips(true, std::string());
    commentV_->showMenuWithBool_complete(true, [] {});
}

// The flag is derived from the stored item, so reply mode never starts without a comment to
// answer.
void TopicDetailViewController::setBeReplyItem(std::optional<CSCommentItem> comment) {
    beReplyItem_ = std::move(comment);
    bIsComment_ = !beReplyItem_;
    commentV_->setShowisComment_WithReplyTips(bIsComment_,
                                              bIsComment_ ? std::string() : "回复" + beReplyItem_->strUserName + ":");
}

void TopicDetailViewController::EndComment_withText(CommentView& bar, const std::string& text) {
    const std::string content = StringCleaning::stringByTrimmingBlank(text);
    if (content.empty()) {
        showTip("输入不能为空");
        return;
    }
    // Falling back to a plain comment when no target is stored keeps the dereferences of
    // beReplyItem_ below valid.
    const bool isComment = bIsComment_ || !beReplyItem_;
    showWaitingView();
    const std::weak_ptr<TopicDetailViewController> weak = selfAs(this);
    const std::weak_ptr<CommentView> weakBar = std::static_pointer_cast<CommentView>(bar.shared_from_this());
    // A comment is sent with the post's id, no user id and type "4"; a reply with the answered
    // comment's id, its author's id and type "5".
    HttpConnctionManager::sharedInstance()
        .sendDynamicMsg_classId_userId_type_role_content_uploadImage_photoSync_noticSync_successBlock_failedBolck(
            isComment ? dynamic_->strId : beReplyItem_->strCommentId, strClassId_,
            isComment ? std::string() : beReplyItem_->strUserId, isComment ? "4" : "5", classSpacePostRole(),
            content, std::nullopt, "-1", "-1",
            [weak, weakBar](const nlohmann::json& reply) {
                const auto page = weak.lock();
                // The comment reaches the post through the feed's announcement.
                if (!page || !page->acceptReply(reply)) {
                    return;
                }
                // Cleared and closed only once the server has taken the text, so after a refusal
                // or a failure it is not wiped from the bar.
                if (const auto sent = weakBar.lock()) {
                    sent->clearInput();
                    sent->showMenuWithBool_complete(false, [] {});
                }
            },
            [weak, isComment](const ApiOperationPtr&, const ApiError&) {
                if (const auto page = weak.lock()) {
                    // acceptReply does not run on this path, so the waiting view has to be taken
                    // down here.
                    page->removeWaitingView();
                    page->showTip(isComment ? "评论失败，请稍后再试。" : "回复失败，请稍后再试。");
                }
            });
}

void TopicDetailViewController::showTakenComment(const nlohmann::json& comment) {
    // The feed may have taken it onto the post they share first: the page shows it either way.
    ClassFeedChanges::takeComment(*dynamic_, comment);
    // Counted after the comment was taken. With 20 wanted and now 21 loaded of 21, the wanted
    // number becomes 21; a wanted 40 stays 40.
    const auto loaded = static_cast<std::int64_t>(loadedComments());
    // The new comment is listed, so the page wants it shown.
    iShowComments_ = std::max(iShowComments_, std::min(loaded, dynamic_->iCommentNum));
    refreshButtons();
    refreshCommentList();
}

// ---- Deleting ----

void TopicDetailViewController::confirmDelete(int tag, const std::string& itemId, const std::string& text) {
    // The alert carries only a tag, so the id waits here for the answer. There is one slot: a
    // later question overwrites it.
    strDelId_ = itemId;
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("温馨提示", text, "返回",
                                                                                       std::string("确认"));
    alert->setTag(tag);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void TopicDetailViewController::ClickDelete() {
    confirmDelete(kDeletePostTag, dynamic_->strId, "你确定删除吗？");
}

void TopicDetailViewController::TapGesture(std::size_t row) {
    if (row >= loadedComments()) {
        return;
    }
    const auto& comment = dynamic_->arrCommentList[row];
    // Only one's own comments, and only those the server gave an id, can be deleted.
    if (comment.strUserId.empty() || comment.strUserId != LoginUserUtil::userId() || comment.strCommentId.empty()) {
        return;
    }
    // Remembers the id rather than the row, since rows can shift while the question is open.
    confirmDelete(kDeleteCommentTag, comment.strCommentId, "你确定删除该评论吗？");
}

void TopicDetailViewController::alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) {
    const int tag = alertView.tag();
    // Only button 1 of this page's two kinds of question goes on; other buttons and tags delete
    // nothing.
    if (index != 1 || (tag != kDeletePostTag && tag != kDeleteCommentTag)) {
        return;
    }
    const std::string itemId = strDelId_;
    const std::weak_ptr<TopicDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().delDynamics_type_successBlock_failedBolck(
        itemId, tag == kDeletePostTag ? ClassFeedChanges::kPostType : ClassFeedChanges::kCommentType,
        [weak, tag](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            // The deletion is answered without a code: only a code saying refused keeps the item.
            if (isReplyRefused(reply)) {
                page->showTip(replyRefusalText(reply, "desc"));
                return;
            }
            // The comment leaves the post through the feed's deletions (ClassFeedChanges); the page
            // leaves with its post.
            if (tag == kDeletePostTag) {
                // The page may no longer sit in a navigation stack when the answer arrives.
                if (const auto navigation = page->navigationController()) {
                    navigation->popViewController(true);
                }
            }
        },
        [](const ApiOperationPtr&, const ApiError&) {});
}

void TopicDetailViewController::removeComment(const std::string& commentId) {
    // The feed may have taken it off the shared post already: the page is redrawn either way.
    dynamic_->removeComment(commentId);
    // Keeps the wanted number within the post's count: if that drops from 21 to 20, a wanted 21
    // becomes 20 and the collapse bar goes.
    iShowComments_ = std::min(iShowComments_, dynamic_->iCommentNum);
    refreshButtons();
    refreshCommentList();
}

}  // namespace lumesca

/*
 * Shows one post in full: author, body, photos or voice, praise and comments.
 * initWithDynamic_withClassId stores the post, builds the views, follows the feed's announcements
 * and then starts the comment request. The post record dynamic_ is the shared state: a praise goes
 * to the server, returns as an announcement that changes the record, and the views are refreshed
 * from it. The parts under the body are stacked by layoutBelowBody, which must run again after the
 * body or the praise line changes height.
 */
#include "classspace/TopicDetailViewController.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassFeedChanges.h"
#include "classspace/ClassSpaceImageURL.h"
#include "classspace/ClassSpacePostPublishing.h"
#include "classspace/ClassSpacePostTime.h"
#include "classspace/ClassSpaceRichBody.h"
#include "classspace/CommentView.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "classspace/PostButtonName.h"
#include "foundation/DataGetters.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/LoginUserUtil.h"
#include "media/AudioButton.h"
#include "platform/net/URL.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/URLOpener.h"
#include "platform/sdk/BrowserPhoto.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "screens/ModalPhotoBrowser.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/RemoteImageView.h"
#include "widgets/TQRichTextURLRun.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(TopicDetailViewController)

namespace {

constexpr double kTopicDetailMargin = 10;
constexpr double kTopicDetailPhotoRatio = 0.76;
constexpr double kTopicDetailButtonWidth = 50;
constexpr double kTopicDetailButtonHeight = 18;
// A value of iContentType, while the constant below is a value of iType. The two fields number
// different things, so the constants cannot stand in for each other.
constexpr std::int64_t kTopicDetailPhotoContent = 2;
constexpr std::int64_t kTopicDetailMediaPostType = 4;

double topicDetailWidth() {
    return ui::Screen::main().width();
}

// The cast drops the width's fraction: a width of 355.5 is measured as 355, so the text may be
// taken to wrap slightly earlier than it does on screen.
double topicDetailTextHeight(std::string_view text, double size, double width) {
    return FontSizeUtil::sizeOfString_withFont_withWidth(text, ui::Font::system(size),
                                                         static_cast<std::int32_t>(width))
        .height;
}

}  // namespace

TopicDetailViewController::TopicDetailViewController() = default;
TopicDetailViewController::~TopicDetailViewController() = default;

std::string TopicDetailViewController::bodyBaseURL() {
    std::string folder = classSpaceBodyResourceFolder().string();
    if (folder.empty()) {
        return "about:blank";
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    return "file://" + folder;
}

// Has to run with a post before the other methods, which use dynamic_ and the views without
// checking them. A null post returns with nothing built, followed or requested.
void TopicDetailViewController::initWithDynamic_withClassId(std::shared_ptr<CSDynamicItem> post,
                                                            const std::string& classId) {
    if (!post) {
        return;
    }
    dynamic_ = std::move(post);
    strClassId_ = classId;
    // The first view shows one step of comments at most, or the post's whole count when that is
    // smaller.
    iShowComments_ = std::min(dynamic_->iCommentNum, kCommentStep);
    // The cursor is the id of the last comment already held. With no comments it keeps its initial
    // value, since back() on an empty vector is undefined.
    if (!dynamic_->arrCommentList.empty()) {
        commentCursor_ = dynamic_->arrCommentList.back().strCommentId;
    }
    setTitle("详情");
    buildPage();
    // Comes after buildPage because the handlers it registers write to the buttons and the praise
    // line.
    followPost();
    // The view of such a post is reported to the server. Both callbacks are empty, so neither
    // outcome changes the page.
    if (dynamic_->iType == kTopicDetailMediaPostType) {
        HttpConnctionManager::sharedInstance().addHxxRecord_successBlock_failedBolck(
            dynamic_->strId, [](const nlohmann::json&) {}, [](const ApiOperationPtr&, const ApiError&) {});
    }
    GetCommentListAndRefresh();
}

void TopicDetailViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// Takes the waiting view down before looking at the reply, so an accepted and a refused request
// both end the wait. A refusal is shown as a tip and gives false, which tells the caller not to go
// on.
bool TopicDetailViewController::acceptReply(const nlohmann::json& reply) {
    removeWaitingView();
    if (!isReplyRefused(reply)) {
        return true;
    }
    showTip(replyRefusalText(reply, "desc"));
    return false;
}

void TopicDetailViewController::followPost() {
    // What the server took of the post, sent from this page, the feed's comment bar or a page left before
    // the answer: the post's record takes it, and the page shows it now, or as it next appears.
    const std::weak_ptr<TopicDetailViewController> weak = selfAs(this);
    // Builds a filter that lets through only announcements about this post. The key is a parameter
    // because a praise names the post under "id" and a comment under "postId". Once the page is
    // gone the filter matches nothing.
    const auto concerns = [weak](const char* key) {
        return [weak, key](const nlohmann::json& change) {
            const auto page = weak.lock();
            return page && change.value(key, std::string()) == page->dynamic_->strId;
        };
    };
    followOwner(
        ClassFeedChanges::kPostPraised, concerns("id"),
        [weak](const nlohmann::json& praised) {
            if (const auto page = weak.lock()) {
                ClassFeedChanges::takePraise(*page->dynamic_, praised.value("praised", false),
                                             praised.value("name", std::string()));
                // The record has just been changed, and these calls redraw from it. The layout
                // comes last because a name added to or taken off the praise line can change its
                // height and so move the comments.
                page->refreshButtons();
                page->showPlainPraiseLine();
                page->layoutBelowBody();
            }
        },
        ChangeFollower::Replay::EachChange);
    followOwner(
        ClassFeedChanges::kCommentTaken, concerns("postId"),
        [weak](const nlohmann::json& comment) {
            if (const auto page = weak.lock()) {
                page->showTakenComment(comment);
            }
        },
        ChangeFollower::Replay::EachChange);
    // A comment deleted, whoever asked: it leaves the post (the feed may have taken it off first).
    followOwner(
        ClassFeedChanges::kCommentDeleted, nullptr,
        [weak](const nlohmann::json& deleted) {
            // This subscription has no post filter, as the announcement is read for the comment's
            // id alone. Telling whether that comment is on this page is left to removeComment.
            if (const auto page = weak.lock()) {
                page->removeComment(deleted.value("id", std::string()));
            }
        },
        ChangeFollower::Replay::EachChange);
}

// ---- Building the page ----

void TopicDetailViewController::buildPage() {
    const auto& screen = ui::Screen::main();
    bgScrollView_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    bgScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs(this)));
    view()->addSubview(bgScrollView_);

    // The header comes first because the body and the voice button are placed under labelTime_.
    // The buttons and the praise line must exist before layoutBelowBody, which uses them without a
    // check, while body, photos, voice and comment table may each be absent.
    buildHeader();
    buildBody();
    buildPhotos();
    buildVoice();
    buildButtons();
    buildPraiseLine();
    if (!dynamic_->arrCommentList.empty()) {
        makeCommentTable(builtCommentTableHeight());
    }
    layoutBelowBody();

    // The page is pushed over the tab root, so no tab bar stands below it: the bar's area reaches the screen's
    // bottom, where its input row rests, and nothing of the page shows undimmed beneath it.
    commentV_ = ui::make<CommentView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    commentV_->setClipsToBounds(true);
    commentV_->bgColor = ui::Color::black();
    commentV_->delegate = std::weak_ptr<CommentViewDelegate>(selfAs(this));
    // Built once and kept hidden until it is needed. It is added after the scroll view so that it
    // lies over the page when shown.
    commentV_->setHidden(true);
    view()->addSubview(commentV_);
}

void TopicDetailViewController::buildHeader() {
    const double width = topicDetailWidth();
    headView_ = ui::make<RemoteImageView>(ui::Rect{kTopicDetailMargin, 10, 40, 40});
    headView_->setCornerRadius(20);
    headView_->setClipsToBounds(true);
    headView_->setBorderWidth(1);
    headView_->setBorderColor(ui::Color::white());
    headView_->setPlaceholderImage(ui::Image::named("avatar_default@2x.png"));
    headView_->setImageURL(net::URL::withString(classSpaceSharedFileURL(dynamic_->strAvatar)));
    bgScrollView_->addSubview(headView_);

    labelUsrName_ = ui::make<ui::Label>();
    labelUsrName_->setFont(ui::Font::system(18));
    labelUsrName_->setTextColor(ui::Color::hex("#7081C4"));
    labelUsrName_->setText(dynamic_->strName);
    // The label is made exactly as wide as the name so that the role marks can follow it. A name
    // 54 points wide ends at 114, which puts the first mark at 118 and the second at 136.
    const double nameWidth = FontSizeUtil::sizeOfString_withFont(dynamic_->strName, labelUsrName_->font()).width;
    labelUsrName_->setFrame({60, 10, nameWidth, 20});
    bgScrollView_->addSubview(labelUsrName_);

    // Both marks are built for every post and merely hidden when they do not apply, so the frame
    // of the second can still be derived from the first.
    const bool roleMarks = dynamic_->iRole == 1 && dynamic_->iType != kTopicDetailMediaPostType;
    userIcon_ = ui::make<ui::ImageView>(ui::Rect{labelUsrName_->frame().maxX() + 4, 13, 14, 14});
    userIcon_->setImage(ui::Image::named("avatar_role0"));
    userIcon_->setHidden(!roleMarks);
    bgScrollView_->addSubview(userIcon_);
    userIconName_ = ui::make<ui::ImageView>(ui::Rect{userIcon_->frame().maxX() + 4, 13, 30, 14});
    userIconName_->setImage(ui::Image::named("role_name"));
    userIconName_->setHidden(!roleMarks);
    bgScrollView_->addSubview(userIconName_);

    labelTime_ = ui::make<ui::Label>(ui::Rect{60, 34, width - 70, 16});
    labelTime_->setFont(ui::Font::system(14));
    labelTime_->setTextColor(ui::Color::hex("#acacac"));
    labelTime_->setText(classSpacePostTimeText(dynamic_->strTime));
    bgScrollView_->addSubview(labelTime_);

    deleteButton_ = ui::make<ui::Button>(ui::Rect{width - 55, 10, 20, 20});
    deleteButton_->setImage(ui::Image::named("delete_normal_ios@2x"));
    deleteButton_->setAccessibilityLabel("删除");
    // Only the post's own author sees the button. The test for an empty id keeps a post without an
    // author from matching a login that has no id either.
    deleteButton_->setHidden(dynamic_->strUserId.empty() || dynamic_->strUserId != LoginUserUtil::userId());
    const std::weak_ptr<TopicDetailViewController> weak = selfAs(this);
    deleteButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto page = weak.lock()) {
            page->ClickDelete();
        }
    });
    bgScrollView_->addSubview(deleteButton_);
}

// A voice post keeps the path of its recording in strContent, so that text must not be shown as a
// body. With nothing to show, content_ stays null, and the methods that use it later test for
// that.
void TopicDetailViewController::buildBody() {
    const std::string text = dynamic_->iContentType == CSDynamicItem::kVoiceContent ? std::string()
                                                                                    : dynamic_->strContent;
    if (text.empty()) {
        return;
    }
    const double width = topicDetailWidth() - 2 * kTopicDetailMargin;
    // This height is an estimate from the plain text at size 16. didFinishLoad enlarges it once
    // the rendered page can be measured.
    content_ = ui::make<ui::WebView>(ui::Rect{kTopicDetailMargin, labelTime_->frame().maxY() + 10, width,
                                              topicDetailTextHeight(text, 16, width) + 10});
    // The page's own scroll view does the scrolling, so the body is shown at full height and must
    // not scroll inside it.
    content_->scrollView()->setScrollEnabled(false);
    content_->scrollView()->setBounces(false);
    content_->scrollView()->setShowsHorizontalScrollIndicator(false);
    // Set before the page is loaded, so that the first request already passes through
    // shouldStartLoad.
    content_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs(this)));
    bgScrollView_->addSubview(content_);
    createStaticHtml();
}

void TopicDetailViewController::createStaticHtml() {
    if (content_) {
        // The base address lets relative picture names in the body resolve to the resource folder,
        // and shouldStartLoad accepts the same base.
        content_->loadHTMLString(classSpaceBodyHtml(dynamic_->strContent), bodyBaseURL());
    }
}

std::string TopicDetailViewController::thumbnailURL(const std::string& path) const {
    // This page shows the larger picture of an address the server gives whole.
    if (path.starts_with("http://")) {
        return classSpaceFullSizePath(path);
    }
    return resolveClassSpaceImageURL(path, dynamic_->iType, ClassSpaceImageSize::Thumbnail);
}

void TopicDetailViewController::buildPhotos() {
    const std::size_t count = dynamic_->arrImageList.size();
    if (dynamic_->iContentType != kTopicDetailPhotoContent || count == 0) {
        return;
    }
    const double width = topicDetailWidth() - 2 * kTopicDetailMargin;
    // The 30 is two margins of 10 and two gaps of 5. On a screen 375 wide a cell is 115 and a row
    // 87.4 high, and three cells with their gaps fill the box's 355 exactly.
    const double cell = (topicDetailWidth() - 30) / 3;
    const double rowHeight = kTopicDetailPhotoRatio * cell;
    double boxHeight = kTopicDetailPhotoRatio * width;
    if (count > 1) {
        // One row for up to 3 photos, two for up to 6, otherwise three, with 5 points between
        // rows. Five photos with rows of 87.4 need 179.8. A single photo keeps the height set
        // above, 0.76 of the full width.
        boxHeight = count <= 3 ? rowHeight : count <= 6 ? 2 * rowHeight + 5 : 3 * rowHeight + 10;
    }
    // The top is left at 0 here; layoutBelowBody moves the box under the body.
    imageBK_ = ui::make<ui::View>(ui::Rect{kTopicDetailMargin, 0, width, boxHeight});
    bgScrollView_->addSubview(imageBK_);
    const std::weak_ptr<TopicDetailViewController> weak = selfAs(this);
    for (std::size_t index = 0; index < count; ++index) {
        const bool single = count == 1;
        // The remainder gives the column and the quotient the row. With cells of 115 by 87.4,
        // index 4 is column 1 of row 1, at 120 across and 92.4 down.
        const ui::Rect frame = single ? ui::Rect{0, 0, width, boxHeight}
                                      : ui::Rect{static_cast<double>(index % 3) * (cell + 5),
                                                 static_cast<double>(index / 3) * (rowHeight + 5), cell, rowHeight};
        auto photo = ui::make<RemoteImageView>(frame);
        photo->setTag(static_cast<int>(index));
        const auto& path = dynamic_->arrImageList[index];
        const auto address = net::URL::withString(
            single ? resolveClassSpaceImageURL(path, dynamic_->iType, ClassSpaceImageSize::Full) : thumbnailURL(path));
        if (single) {
            photo->setImageForAllSDK_withDefaultImage_WithAdjustType(address, ui::Image::named("chat_pic.png"), true);
        } else {
            photo->setPlaceholderImage(ui::Image::named("chat_pic.png"));
            photo->setImageURL(address);
        }
        auto tap = ui::make<ui::TapGestureRecognizer>();
        // The index is captured by value for each photo. It stays valid for the browser because
        // magnifyImage builds its list from arrImageList in the same order.
        tap->addTarget(this, [weak, index](ui::GestureRecognizer&) {
            if (const auto page = weak.lock()) {
                page->magnifyImage(index);
            }
        });
        photo->setUserInteractionEnabled(true);
        photo->addGestureRecognizer(tap);
        imageBK_->addSubview(photo);
        photoViews_.push_back(photo);
    }
}

void TopicDetailViewController::buildVoice() {
    if (dynamic_->iContentType != CSDynamicItem::kVoiceContent) {
        return;
    }
    // Takes the place the text body would have, 10 points under the time. layoutBelowBody does not
    // move this button; it only reads its bottom edge.
    const ui::Rect frame{kTopicDetailMargin, labelTime_->frame().maxY() + 10, 60, 30};
    audioBtn_ = ui::make<AudioButton>(frame);
    audioBtn_->setDelegate(std::weak_ptr<ui::Object>(selfAs(this)));
    audioBtn_->setDirection_WithFilePath(frame, classSpaceSharedFileURL(dynamic_->strContent));
    bgScrollView_->addSubview(audioBtn_);
}

void TopicDetailViewController::buildButtons() {
    const auto grey = ui::Color::rgb(184, 184, 184);
    const std::weak_ptr<TopicDetailViewController> weak = selfAs(this);
    // The position is a placeholder, since layoutBelowBody sets the real frame of both buttons.
    loveButton_ = ui::make<ui::Button>(ui::Rect{0, 0, kTopicDetailButtonWidth, kTopicDetailButtonHeight});
    loveButton_->setImage(ui::Image::named("praise_normal"));
    loveButton_->setImage(ui::Image::named("praise_press"), ui::ControlState::Selected);
    loveButton_->setTitleColor(grey);
    loveButton_->titleLabel()->setFont(ui::Font::system(14));
    loveButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto page = weak.lock()) {
            page->clickLove();
        }
    });
    bgScrollView_->addSubview(loveButton_);
    commentButton_ = ui::make<ui::Button>(ui::Rect{0, 0, kTopicDetailButtonWidth, kTopicDetailButtonHeight});
    commentButton_->setImage(ui::Image::named("reply_normal"));
    commentButton_->setImage(ui::Image::named("reply_press"), ui::ControlState::Highlighted);
    commentButton_->setTitleColor(grey);
    commentButton_->titleLabel()->setFont(ui::Font::system(14));
    commentButton_->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto page = weak.lock()) {
            page->clickComment();
        }
    });
    bgScrollView_->addSubview(commentButton_);
    refreshButtons();
}

void TopicDetailViewController::refreshButtons() {
    // A value of 0 in iIsPraised means the user has praised the post. The selected state set here
    // is what clickLove reads to choose between praising and withdrawing.
    loveButton_->setSelected(dynamic_->iIsPraised == 0);
    // The visible title is the count alone, or the word when there is none. Three praises show "3"
    // but are announced as "赞 3".
    loveButton_->setTitle(dynamic_->iPraisedNum >= 1 ? std::to_string(dynamic_->iPraisedNum) : "赞");
    loveButton_->setAccessibilityLabel(postButtonName("赞", dynamic_->iPraisedNum));
    commentButton_->setTitle(dynamic_->iCommentNum >= 1 ? std::to_string(dynamic_->iCommentNum) : "评论");
    commentButton_->setAccessibilityLabel(postButtonName("评论", dynamic_->iCommentNum));
}

void TopicDetailViewController::buildPraiseLine() {
    praisedIcon_ = ui::make<ui::ImageView>(ui::Rect{kTopicDetailMargin, 0, 17, 17});
    bgScrollView_->addSubview(praisedIcon_);
    // Created with no height; showPlainPraiseLine below fills in the text and measures it.
    praiseList_ = ui::make<ui::Label>(ui::Rect{kTopicDetailMargin + 20, 0, topicDetailWidth() - 37, 0});
    praiseList_->setFont(ui::Font::system(14));
    praiseList_->setTextColor(ui::Color::hex("#acacac"));
    praiseList_->setNumberOfLines(0);
    praiseList_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    bgScrollView_->addSubview(praiseList_);
    showPlainPraiseLine();
}

// Rebuilds the praise line from the record and sets only its height. The callers run
// layoutBelowBody afterwards to place it and to move whatever stands under it.
void TopicDetailViewController::showPlainPraiseLine() {
    forgetPraiseLineHighlight();
    const bool nobody = dynamic_->arrPraisedList.empty();
    // The pressed icon needs both a name in the list and the user's own praise, so an empty list
    // shows the normal icon whatever iIsPraised says.
    praisedIcon_->setImage(
        ui::Image::named(!nobody && dynamic_->iIsPraised == 0 ? "praise_press" : "praise_normal"));
    const auto line = classSpacePraiseLine(*dynamic_, kPraiseNamesShown);
    praiseList_->setAttributedText(line);
    auto frame = praiseList_->frame();
    frame.size.height = topicDetailTextHeight(line.string(), nobody ? 15 : 14, frame.width()) + 10;
    praiseList_->setFrame(frame);
}

// Works down the page, with y holding the bottom of the last part present. For a post with neither
// body, photos nor voice, the time ends at 50, the buttons run from 63 to 81, and the praise line
// starts at 86 with its icon at 88. It reads the current frames, so heights must be settled before
// the call.
void TopicDetailViewController::layoutBelowBody() {
    const double width = topicDetailWidth();
    double y = content_ ? content_->frame().maxY() : labelTime_->frame().maxY();
    if (imageBK_) {
        auto frame = imageBK_->frame();
        frame.origin.y = y + 5;
        imageBK_->setFrame(frame);
        y = frame.maxY();
    }
    if (audioBtn_) {
        y = audioBtn_->frame().maxY();
    }
    loveButton_->setFrame({width - 130, y + 13, kTopicDetailButtonWidth, kTopicDetailButtonHeight});
    commentButton_->setFrame(
        {loveButton_->frame().maxX(), y + 13, kTopicDetailButtonWidth, kTopicDetailButtonHeight});
    const double buttonsBottom = loveButton_->frame().maxY();
    praisedIcon_->setFrame({kTopicDetailMargin, buttonsBottom + 7, 17, 17});
    auto praise = praiseList_->frame();
    praise.origin.y = buttonsBottom + 5;
    praiseList_->setFrame(praise);
    // The table keeps the height it was given and is only moved. Without a table the scrolled
    // height ends a little below the praise line.
    if (tableCommentList_) {
        tableCommentList_->setFrame({kTopicDetailMargin, praise.maxY() + 1, width - 2 * kTopicDetailMargin,
                                     tableCommentList_->frame().height()});
        scrollViewHeight_ = tableCommentList_->frame().maxY() + 34;
    } else {
        scrollViewHeight_ = praise.maxY() + 44;
    }
    bgScrollView_->setContentSize({width, scrollViewHeight_});
}

// ---- The body's page ----

bool TopicDetailViewController::shouldStartLoad(ui::WebView&, const ui::URLRequest& request, ui::WebNavigationType) {
    // Links in the body are tested first. A hooked link is never loaded into the page: its target,
    // if it has one, is opened through the system, and without a target the touch does nothing.
    const auto hook = classSpaceBodyLinkHook(request.url);
    if (hook.hooked) {
        if (hook.target) {
            os::URLOpener::shared().openURL(*hook.target);
        }
        return false;
    }
    // The page is the body and the pictures beside it; nothing else is loaded into it.
    if (request.url == "about:blank") {
        return true;
    }
    // The same base the body was loaded with, so the body and files beneath its folder pass, and
    // an address outside it is refused.
    const std::string base = bodyBaseURL();
    if (!request.url.starts_with(base)) {
        return false;
    }
    const std::string_view rest = std::string_view(request.url).substr(base.size());
    // Looks for the step in the part after the base without regard to case, so "%2E" is found as
    // well as "%2e". The casts are needed because tolower is undefined for negative char values.
    const auto climbs = [rest](std::string_view step) {
        return std::search(rest.begin(), rest.end(), step.begin(), step.end(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               }) != rest.end();
    };
    // An address can begin with the base and still lead out of the folder through "..", plain or
    // percent-encoded. "pic.png" passes and "../pic.png" does not; a name that merely contains two
    // dots in a row is refused too.
    return !climbs("..") && !climbs("%2e");
}

// Replaces the estimated body height with the one the loaded page reports, then moves everything
// beneath it.
void TopicDetailViewController::didFinishLoad(ui::WebView& webView) {
    const std::string measured = webView.stringByEvaluatingJavaScript("document.body.offsetHeight");
    long pageHeight = 0;
    const auto [end, error] = std::from_chars(measured.data(), measured.data() + measured.size(), pageHeight);
    // An answer that does not start with a number, an empty one included, leaves the estimate from
    // buildBody in place.
    if (error != std::errc() || end == measured.data()) {
        return;
    }
    const double height = static_cast<double>(pageHeight) + 20;
    // The body only grows. A page of 300 asks for 320: a frame of 250 is enlarged and the rest
    // moved down, while a frame of 330 stays and nothing is laid out again.
    if (!content_ || height <= content_->frame().height()) {
        return;
    }
    auto frame = content_->frame();
    frame.size.height = height;
    content_->setFrame(frame);
    layoutBelowBody();
}

void TopicDetailViewController::richTextView_touchEndRun(TQRichTextView&,
                                                         const std::shared_ptr<TQRichTextBaseRun>& run) {
    TQRichTextURLRun::openTouchedLink(run);
}

// ---- Praise ----

void TopicDetailViewController::clickLove() {
    showWaitingView();
    // The button's state decides the request: "-1" withdraws a praise and "0" gives one. Nothing
    // on the button or in the record changes here, so a refused or failed request leaves the page
    // showing what it showed before.
    const bool withdraw = loveButton_->isSelected();
    const std::weak_ptr<TopicDetailViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().praisedDynamicMsg_praised_classId_successBlock_failedBolck(
        dynamic_->strId, withdraw ? "-1" : "0", strClassId_,
        [weak](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                return;
            }
            // The praise reaches the post through the feed's announcement.
            page->acceptReply(reply);
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            // A failed request only ends the wait. A refusal by the server takes the other path,
            // where acceptReply also shows the reason.
            if (const auto page = weak.lock()) {
                page->removeWaitingView();
            }
        });
}

// ---- Photos ----

void TopicDetailViewController::magnifyImage(std::size_t index) {
    // The list is rebuilt at each tap, in the post's order, and must be complete before the
    // browser is presented, because the delegate methods below answer from it. Full-size addresses
    // are used even where the page shows thumbnails.
    arrBigImage_.clear();
    for (const auto& path : dynamic_->arrImageList) {
        arrBigImage_.push_back(resolveClassSpaceImageURL(path, dynamic_->iType, ClassSpaceImageSize::Full));
    }
    presentModalPhotoBrowser(*this, std::weak_ptr<sdk::PhotoBrowserDelegate>(selfAs(this)), index,
                             arrBigImage_.size(), {.alwaysShowControls = true, .albumMarks = false});
}

std::size_t TopicDetailViewController::numberOfPhotosInPhotoBrowser(sdk::PhotoBrowser&) {
    return arrBigImage_.size();
}

std::shared_ptr<sdk::BrowserPhoto> TopicDetailViewController::photoBrowser_photoAtIndex(sdk::PhotoBrowser&,
                                                                                      std::size_t index) {
    // An index past the list gives null instead of reading beyond the end.
    return index < arrBigImage_.size() ? sdk::BrowserPhoto::withURL(arrBigImage_[index]) : nullptr;
}

}  // namespace lumesca

/*
 * Builds the header that sits above a topic post's comments from the post's JSON, and runs the
 * picture strip inside it. createDetailViewWithDic calls the block builders from top to bottom,
 * and the later ones read the frame of the block before them, so the call order is also the layout
 * order. The strip matches three things by place: the addresses in imageArray_, the pages in
 * scrollView_ and the arrived pictures in stripImages_. Image replies fill the last of these over
 * time, a timer moves the strip along, and a tap hands the arrived pictures to a pager screen.
 */
#include <algorithm>

#include <fmt/format.h>

#include "circles/CircleReplyFields.h"
#include "circles/CircleViews.h"
#include "circles/PostDetailViewController.h"
#include "circles/ScreenViewController.h"
#include "circles/TopicCommentView.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/ImageCSExtensions.h"
#include "foundation/StringOperations.h"
#include "platform/os/Timer.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/SpeCommonTableView.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

// Used twice, as the height of the title block and as the top of the body below it. The block's
// closing rule sits at 64 and is 1 high, which gives the 65.
constexpr double kPostHeaderTitleBlockHeight = 65;

// "name", "nick" and "publish_time" show "null" when the post lacks them.
std::string postHeaderText(const nlohmann::json& reply, std::string_view key) {
    const std::string text = CircleReplyFields::text(reply, key);
    return text.empty() ? PostDetailViewController::kMissingText : text;
}

}  // namespace

// Reads the stored post, not the reply the builders are given. With no post stored it returns an
// empty string, which shareToQQ treats as a failed share.
std::string PostDetailViewController::detailText(const char* key) const {
    return detailDict_ ? CircleReplyFields::text(*detailDict_, key) : std::string{};
}

// Does nothing when no timer is held, so buildBody can call it on every build. The timer repeats,
// so it is invalidated before the handle is dropped; afterwards nothing here could reach it.
void PostDetailViewController::stopStripTimer() {
    if (stripTimer_) {
        stripTimer_->invalidate();
        stripTimer_.reset();
    }
}

// The header starts with no height and gets its real one after the last block is placed.
// buildTitleBlock must run first because the closed-comments branch below changes titleView_ and
// titleLabel_.
void PostDetailViewController::createDetailViewWithDic(const nlohmann::json& reply) {
    const double width = ui::Screen::main().width();
    headerView_ = ui::make<ui::View>(ui::Rect{0, 0, width, 0});
    headerView_->setBackgroundColor(ui::Color::white());
    buildTitleBlock(reply);
    buildBody(reply);
    buildShareBar(reply);
    buildTags(reply);

    // tipView_ exists here even for a post without tags, because buildTags then leaves a view 1
    // point high in its place.
    auto gap = CircleViews::rule({0, tipView_->frame().maxY(), width, 10}, "F3F4F6");
    headerView_->addSubview(gap);
    auto section = ui::make<ui::View>(ui::Rect{0, gap->frame().maxY(), width, 38});
    section->setBackgroundColor(ui::Color::white());
    auto sectionTitle = CircleViews::label({10, 12, 85, 13}, 13, "00A67E");
    sectionTitle->setText(kCommentsTitle);
    section->addSubview(sectionTitle);
    section->addSubview(CircleViews::rule({0, 35, width, 1}, "E9E9E9"));
    headerView_->addSubview(section);
    // The full height must be set before the table is given this view as its header.
    headerView_->setFrame({0, 0, width, section->frame().maxY()});

    // A tap anywhere on the header puts the keyboard away. Touches are not cancelled, so the
    // buttons and strip pages under the finger still get theirs. The weak pointer keeps the
    // header, which the controller owns, from owning the controller in turn.
    auto tap = ui::make<ui::TapGestureRecognizer>();
    const std::weak_ptr<PostDetailViewController> weak = selfAs(this);
    tap->setCancelsTouchesInView(false);
    tap->addTarget(this, [weak](ui::GestureRecognizer&) {
        if (const auto detail = weak.lock()) {
            detail->commentView()->resignFirstResponder();
        }
    });
    headerView_->addGestureRecognizer(tap);
    tableView()->setTableHeaderView(headerView_);

    const auto& screen = ui::Screen::main();
    // Any value but 1 closes the comments: the input bar is hidden, the table takes all the height
    // below the navigation bar, and the title moves right for an icon. The icon covers 10 to 34,
    // so the title starts at 44.
    if (integerForKey(reply, "permit_comment") == 1) {
        commentView()->setHidden(false);
        view()->bringSubviewToFront(commentView());
    } else {
        commentView()->setHidden(true);
        tableView()->setFrame({0, kNavigationBarHeight, width, screen.height() - kNavigationBarHeight});
        titleView_->addSubview(CircleViews::picture({10, 14.5, 24, 24}, "uncomment1.png"));
        titleLabel_->setFrame({44, 20, width - 60, 13});
    }
}

void PostDetailViewController::buildTitleBlock(const nlohmann::json& reply) {
    const double width = ui::Screen::main().width();
    titleView_ = ui::make<ui::View>(ui::Rect{0, 0, width, kPostHeaderTitleBlockHeight});
    titleLabel_ = CircleViews::label({10, 20, width - 20, 13}, 13, "02152C");
    titleLabel_->setText(postHeaderText(reply, "name"));
    titleView_->addSubview(titleLabel_);
    auto author = CircleViews::label({10, 36, 70, 11}, 11, "00A67E");
    author->setText(postHeaderText(reply, "nick"));
    // The author must be fitted first, since the time is placed 3 points after its right edge: a
    // name 42 wide ends at 52 and the time starts at 55.
    author->sizeToFit();
    titleView_->addSubview(author);
    auto time = CircleViews::label({author->frame().maxX() + 3, 36, 60, 11}, 11, "C2C2C2");
    time->setText(postHeaderText(reply, "publish_time"));
    time->sizeToFit();
    titleView_->addSubview(time);
    titleView_->addSubview(CircleViews::picture({width - 75, 35, 15, 13}, "like.png"));
    zanLabel_ = CircleViews::label({width - 57, 35, 40, 13}, 12, "C2C2C2");
    zanLabel_->setText(stringForKey(reply, "zan_num"));
    titleView_->addSubview(zanLabel_);
    titleView_->addSubview(CircleViews::picture({width - 37, 35, 15, 13}, "read_num.png"));
    auto reads = CircleViews::label({width - 22, 35, 40, 13}, 12, "C2C2C2");
    reads->setText(stringForKey(reply, "read_num"));
    titleView_->addSubview(reads);
    titleView_->addSubview(CircleViews::rule({0, 64, width, 1}, "E9E9E9"));
    headerView_->addSubview(titleView_);

    // The count is kept as a number beside the text shown in zanLabel_, both from the same field.
    // Any nonzero "is_zan" counts as liked.
    zan_num_ = integerForKey(reply, "zan_num");
    is_Zan_ = integerForKey(reply, "is_zan") != 0;
}

// Lays out the optional strip and then the text below it, and sets the height that buildShareBar
// reads from contentView_.
void PostDetailViewController::buildBody(const nlohmann::json& reply) {
    const double width = ui::Screen::main().width();
    contentView_ = ui::make<ui::View>(ui::Rect{0, kPostHeaderTitleBlockHeight, width, 0});
    contentView_->setUserInteractionEnabled(true);
    const std::string body = CircleReplyFields::hasText(reply, "content") ? CircleReplyFields::text(reply, "content")
                                                                          : std::string(kBlankBody);
    // Measured with the font size and width given to the label below, so the two must change
    // together. The cast drops any fraction of the width, and the label gets 50 points more than
    // the measured height.
    const double h = FontSizeUtil::sizeOfString_withFont_withWidth(body, ui::Font::system(11),
                                                                   static_cast<std::int32_t>(width - 20))
                         .height;
    // The old strip is cleared whether or not the new post has pictures. Without this, a post with
    // no pictures would keep the previous timer and pictures.
    stopStripTimer();
    imageArray_.clear();
    stripImages_.clear();
    scrollView_.reset();
    const bool hasImages = CircleReplyFields::hasText(reply, "img");
    if (hasImages) {
        // Every address between separators is a place in the strip, an empty one after a closing ";" too.
        imageArray_ = StringOperations::seperateByCharacter(CircleReplyFields::text(reply, "img"), u';');
        if (CircleReplyFields::text(reply, "img").back() == ';') {
            imageArray_.emplace_back();
        }
        buildStrip();
    }
    // With pictures the text starts at 233, below the strip; without them it starts at 20, where
    // the strip would have been. A text measured at 100 with pictures gives a body of 100 + 50 +
    // 233 = 383.
    const double top = hasImages ? 233 : 20;
    auto bodyLabel = CircleViews::richLabel({10, top, width - 20, h + 50}, 11, "02152C", 1.5);
    bodyLabel->analyze_showComment(body, false);
    contentView_->addSubview(bodyLabel);
    contentView_->setFrame({0, kPostHeaderTitleBlockHeight, width, h + 50 + top});
    headerView_->addSubview(contentView_);
}

// Pages start one screen width apart but are 20 points narrower, which leaves a gap between
// neighbours; the content size leaves out the gap after the last. On a 375-point screen three
// pages start at 0, 375 and 750, and the content is 1105 wide, exactly where the last page ends.
void PostDetailViewController::buildStrip() {
    const double width = ui::Screen::main().width();
    const std::size_t count = imageArray_.size();
    scrollView_ = ui::make<ui::ScrollView>(ui::Rect{10, 20, width - 20, kStripHeight});
    scrollView_->setContentMode(ui::ContentMode::Center);
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setContentSize({width * static_cast<double>(count) - 20, kStripHeight});
    scrollView_->setTag(501);
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs(this)));
    // A slot stays null until its picture arrives, which is how imgTap knows what can be shown.
    // The slots must exist before the requests start, because a reply writes only to a place
    // within the array.
    stripImages_.assign(count, nullptr);
    const std::weak_ptr<PostDetailViewController> weak = selfAs(this);
    for (std::size_t i = 0; i < count; ++i) {
        auto page = ui::make<ui::ImageView>(ui::Rect{static_cast<double>(i) * width, 0, width - 20, kStripHeight});
        // The tag carries the page's place, and imgTap subtracts kFirstStripTag to get it back.
        page->setTag(kFirstStripTag + static_cast<int>(i));
        page->setAccessibilityLabel("图片");
        page->setContentMode(ui::ContentMode::ScaleToFill);
        // Taps are off until the request for this page has answered.
        page->setUserInteractionEnabled(false);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        const int tag = page->tag();
        tap->addTarget(this, [weak, tag](ui::GestureRecognizer&) {
            if (const auto detail = weak.lock()) {
                detail->imgTap(tag);
            }
        });
        page->addGestureRecognizer(tap);
        const std::weak_ptr<ui::ImageView> shown = page;
        // The reply compares this copy with the current scrollView_. Because the copy keeps the
        // old strip alive, a new strip can't take the same address and pass for it. The page
        // itself is held weakly, so a pending request doesn't keep it.
        const auto strip = scrollView_;
        sdk::setImageWithURL(page, imageArray_[i], ui::Image::named(kStripPlaceholder),
                             [weak, shown, strip, i](const sdk::WebImageOutcome& outcome) {
                                 const auto detail = weak.lock();
                                 const auto pageView = shown.lock();
                                 if (!detail || !pageView) {
                                     return;
                                 }
                                 // This happens even when the reply brings no picture; imgTap then
                                 // finds a null slot and opens nothing.
                                 pageView->setUserInteractionEnabled(true);
                                 // A reply for a strip a later build replaced has no place any more.
                                 if (outcome.image && detail->scrollView_ == strip && i < detail->stripImages_.size()) {
                                     detail->stripImages_[i] = ImageCSExtensions::fixOrientation(outcome.image);
                                 }
                             });
        scrollView_->addSubview(page);
    }
    contentView_->addSubview(scrollView_);
    // Page 0 is already showing when the timer starts, so the first tick raises the count to 1 and
    // moves to the second page.
    timeCount_ = 0;
    stripTimer_ = os::Timer::scheduled(kStripSeconds, true, [weak](os::Timer&) {
        if (const auto detail = weak.lock()) {
            detail->scrollTimer();
        }
    });
}

// The two buttons are 115 wide and leave 4 points between them. On a 375-point screen they cover
// 70.5 to 185.5 and 189.5 to 304.5. The "or" label covers 181.5 to 193.5, so it overlaps both and
// is added after them to lie on top.
void PostDetailViewController::buildShareBar(const nlohmann::json& reply) {
    const double width = ui::Screen::main().width();
    shareView_ = ui::make<ui::View>(ui::Rect{0, contentView_->frame().maxY() + 10, width, 64});
    shareView_->setBackgroundColor(ui::Color::white());
    shareView_->setUserInteractionEnabled(true);
    const std::weak_ptr<PostDetailViewController> weak = selfAs(this);

    auto like = ui::make<ui::Button>(ui::Rect{width / 2 - 117, 5, 115, 32});
    like->setBackgroundImage(ui::Image::named("left.png"));
    like->setTitle(fmt::format("喜欢({})", stringForKey(reply, "zan_num")));
    like->setTitleColor(ui::Color::hex("006A7E"));
    like->titleLabel()->setFont(ui::Font::system(12));
    like->addSubview(CircleViews::picture({18.5, 9.5, 15, 13}, "like.png"));
    // The cast to Button holds because this handler is attached to the like button alone.
    like->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
        if (const auto detail = weak.lock()) {
            detail->likeButtonClicked(static_cast<ui::Button&>(sender));
        }
    });
    shareView_->addSubview(like);

    auto share = ui::make<ui::Button>(ui::Rect{width / 2 + 2, 5, 115, 32});
    share->setBackgroundImage(ui::Image::named("right.png"));
    share->setTitle("分享");
    share->setTitleColor(ui::Color::white());
    share->titleLabel()->setFont(ui::Font::system(12));
    share->addSubview(CircleViews::picture({28.5, 8, 10, 16}, "share.png"));
    share->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto detail = weak.lock()) {
            detail->shareButtonClicked();
        }
    });
    shareView_->addSubview(share);

    auto orWord = CircleViews::label({width / 2 - 6, 13, 12, 12}, 12, "02152C");
    orWord->setText("or");
    shareView_->addSubview(orWord);
    shareView_->addSubview(CircleViews::rule({0, 64, width, 1}, "E9E9E9"));
    headerView_->addSubview(shareView_);
}

// Sets tipView_ on both paths, because createDetailViewWithDic places the comments heading by its
// lower edge.
void PostDetailViewController::buildTags(const nlohmann::json& reply) {
    const double width = ui::Screen::main().width();
    const double top = shareView_->frame().maxY();
    tagsLabel_.reset();
    if (!CircleReplyFields::hasText(reply, "label")) {
        tipView_ = ui::make<ui::View>(ui::Rect{0, top, width, 1});
        tipView_->setBackgroundColor(ui::Color::clear());
        headerView_->addSubview(tipView_);
        return;
    }
    tipView_ = ui::make<ui::View>(ui::Rect{0, top, width, 0});
    tipView_->setBackgroundColor(ui::Color::white());
    tipView_->addSubview(CircleViews::picture({10, 10, 16, 13}, "tag.png"));
    ui::AttributedString tags;
    ui::TextAttributes tagLook;
    tagLook.backgroundColor = ui::Color::hex("808080");
    // Empty tags are skipped, so "a,,b" gives two. The two spaces on each side of a tag carry its
    // grey background, while the two appended after it have none and separate it from the next.
    for (const auto& tag : StringOperations::seperateByCharacter(CircleReplyFields::text(reply, "label"), u',')) {
        if (tag.empty()) {
            continue;
        }
        tags.append("  " + tag + "  ", tagLook);
        tags.append("  ");
    }
    tagsLabel_ = CircleViews::label({31, 10, width - 41, 20}, 11, "FFFFFF");
    tagsLabel_->setAttributedText(tags);
    // Fitting comes before the frame of tipView_, whose height follows from the label: 10 points
    // above and 10 below, so a label 30 high gives a view of 50.
    tagsLabel_->sizeToFit();
    tipView_->addSubview(tagsLabel_);
    tipView_->setFrame({0, top, width, tagsLabel_->frame().height() + 20});
    headerView_->addSubview(tipView_);
}

// ---- The strip at work ----

void PostDetailViewController::scrollTimer() {
    if (!scrollView_ || imageArray_.empty()) {
        return;
    }
    const double width = ui::Screen::main().width();
    ++timeCount_;
    // Wraps to the first page after the last: with three pictures the ticks go to 1, 2, 0. The
    // count follows the timer alone, and dragging the strip doesn't change it.
    if (timeCount_ >= static_cast<std::int64_t>(imageArray_.size())) {
        timeCount_ = 0;
    }
    scrollView_->scrollRectToVisible({static_cast<double>(timeCount_) * width, 20, width - 20, kStripHeight}, true);
}

// Paging stops at multiples of the strip's own width, which is 20 less than the distance between
// pages, so the offset is moved to the page's real start. On a 375-point screen the strip is 355
// wide: a stop at 355 is page 1 and moves to 375, and one at 710 is page 2 and moves to 750. The
// width check also prevents a division by zero.
void PostDetailViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != scrollView_.get() || scrollView.frame().width() <= 0) {
        return;
    }
    const double width = ui::Screen::main().width();
    const auto page = static_cast<std::int64_t>(scrollView.contentOffset().x / scrollView.frame().width());
    scrollView.setContentOffset({static_cast<double>(page) * width, 0});
}

void PostDetailViewController::imgTap(int tag) {
    // A tag below kFirstStripTag turns into a huge unsigned number, so the single upper-bound test
    // rejects it as well.
    const auto place = static_cast<std::size_t>(tag - kFirstStripTag);
    if (place >= stripImages_.size() || !stripImages_[place]) {
        return;
    }
    // The pager shows the pictures that arrived, in strip order, and opens on the one tapped.
    std::vector<ui::ImagePtr> arrived;
    // The opening index counts arrived pictures, not strip places. If places 0 and 2 have arrived
    // and 2 is tapped, one picture is already in the list, so the pager opens at 1.
    std::int64_t opening = 0;
    for (std::size_t i = 0; i < stripImages_.size(); ++i) {
        if (!stripImages_[i]) {
            continue;
        }
        if (i == place) {
            opening = static_cast<std::int64_t>(arrived.size());
        }
        arrived.push_back(stripImages_[i]);
    }
    // The pager gets its pictures, index and delegate before it is pushed. With no navigation
    // controller it is simply dropped.
    auto pager = ui::make<ScreenViewController>();
    pager->index = opening;
    pager->delegate = std::static_pointer_cast<ScreenScreenViewControllerDelegate>(selfAs(this));
    pager->imageArray = std::move(arrived);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(pager, true);
    }
}

}  // namespace lumesca

/*
 * Draws one post of the feed together with its comments. CreateCellUI builds the fixed views once,
 * and drawRectWithDynamic stores a post with its ClassSpaceRowLayout and then has the layout
 * helpers fill the views from those two. The layout supplies most of the geometry, so little is
 * measured here beyond the comment lines. The cell is also data source and delegate of the inner
 * comment table, whose rows, heights and footer are answered from the stored post. Since cells are
 * reused, a draw has to overwrite or hide what the previous post left.
 */
#include "classspace/MainClassSpaceTableViewCell.h"

#include <fmt/format.h>

#include "classspace/CSDynamicItem.h"
#include "classspace/ClassSpaceImageURL.h"
#include "classspace/ClassSpacePostTime.h"
#include "classspace/CommentTableViewCell.h"
#include "classspace/PostButtonName.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/StringReplace.h"
#include "media/AudioButton.h"
#include "platform/net/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf16Text.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kClassCellButtonWidth = ClassSpaceRowLayout::kButtonWidth;
constexpr double kClassCellButtonHeight = ClassSpaceRowLayout::kButtonHeight;
constexpr std::int64_t kClassCellAlbumPostType = 2;

double classCellScreenWidth() {
    return ui::Screen::main().width();
}

// The width loses its fraction before measuring, so 250.7 is measured as 250.
double classCellTextHeight(const std::string& text, double size, double width) {
    return FontSizeUtil::sizeOfString_withFont_withWidth(text, ui::Font::system(size), static_cast<std::int32_t>(width))
        .height;
}

const ui::Color kClassCellGrey = ui::Color::hex("#acacac");

}  // namespace

namespace {

// The praise line's text and, in UTF-16 units, where each name lies in it.
struct ClassCellPraiseLine {
    std::string text;
    std::vector<ui::TextRange> names;
};

// Builds the text and the name ranges in one pass. Offsets count UTF-16 units, not the bytes of
// the UTF-8 string. With two of five names shown, "老师" and "ab", the text is "老师,ab等5人觉得赞" and the
// ranges are {0, 2} and {3, 2}.
ClassCellPraiseLine classCellPraiseLine(const CSDynamicItem& post, std::size_t namesShown) {
    // The list decides this case, not iPraisedNum, and there are no names to colour.
    if (post.arrPraisedList.empty()) {
        return {"0人觉得赞", {}};
    }
    const std::size_t shown = std::min(post.arrPraisedList.size(), namesShown);
    ClassCellPraiseLine line;
    line.names.reserve(shown);
    std::size_t length = 0;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) {
            line.text += ',';
            ++length;
        }
        const std::string& name = post.arrPraisedList[i].strUserName;
        const std::size_t nameLength = ui::utf16::length(name);
        line.names.push_back({length, nameLength});
        line.text += name;
        length += nameLength;
    }
    // The number is the length of the whole list, not of the names left out, and it appears only
    // when some names were cut.
    line.text += shown == post.arrPraisedList.size() ? std::string("觉得赞")
                                                     : fmt::format("等{}人觉得赞", post.arrPraisedList.size());
    return line;
}

}  // namespace

ui::AttributedString classSpacePraiseLine(const CSDynamicItem& post, std::size_t namesShown) {
    // The whole line is put together first and the names coloured after: appending piece by piece would
    // rebuild the line once per name.
    auto parts = classCellPraiseLine(post, namesShown);
    ui::AttributedString line(std::move(parts.text));
    const ui::Color nameColor = ui::Color::rgb(13, 146, 221);
    for (const ui::TextRange& name : parts.names) {
        line.addForegroundColor(name, nameColor);
    }
    return line;
}

// Uses the same builder as the coloured line, so text measured from this result matches what is
// drawn for an equal namesShown.
std::string classSpacePraiseLineText(const CSDynamicItem& post, std::size_t namesShown) {
    return classCellPraiseLine(post, namesShown).text;
}

// Three photos give "上传了3张照片", followed by "到《班级相册》" for post type 2. The number covers the whole
// list, even where the grid stops at nine.
std::string classSpacePhotoCaption(const CSDynamicItem& post) {
    return fmt::format("上传了{}张照片{}", post.arrImageList.size(),
                       post.iType == kClassCellAlbumPostType ? "到《班级相册》" : "");
}

MainClassSpaceTableViewCell::MainClassSpaceTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void MainClassSpaceTableViewCell::init() {
    ui::TableViewCell::init();
    CreateCellUI();
}

// Meant to run once per cell, since each call adds a full set of subviews. Frames left empty or at
// 0 here are provisional and get their place when a post is drawn.
void MainClassSpaceTableViewCell::CreateCellUI() {
    const double width = classCellScreenWidth();
    const auto& content = contentView();
    setBackgroundColor(ui::Color::white(1));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    userHeaderImageView = ui::make<RemoteImageView>(ui::Rect{10, 5, 40, 40});
    userHeaderImageView->setCornerRadius(20);
    userHeaderImageView->setClipsToBounds(true);
    userHeaderImageView->setBorderWidth(1);
    userHeaderImageView->setBorderColor(ui::Color::white());
    userHeaderImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    content->addSubview(userHeaderImageView);
    // The cell owns the views that hold these closures, so a strong pointer in them would form a
    // cycle and the cell would not be freed.
    const std::weak_ptr<MainClassSpaceTableViewCell> weak = selfAs(this);
    // Each call makes a new recogniser, so the avatar and the name get one each while sharing the
    // same action.
    const auto userDetailTap = [this, weak] {
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(this, [weak](ui::GestureRecognizer&) {
            if (const auto cell = weak.lock()) {
                cell->pushUserDetail();
            }
        });
        return tap;
    };
    userHeaderImageView->setUserInteractionEnabled(true);
    userHeaderImageView->addGestureRecognizer(userDetailTap());
    userIcon = ui::make<ui::ImageView>(ui::Rect{0, 4, 14, 14});
    userIcon->setImage(ui::Image::named("avatar_role0"));
    userIconName = ui::make<ui::ImageView>(ui::Rect{0, 4, 30, 14});
    userIconName->setImage(ui::Image::named("role_name"));
    content->addSubview(userIcon);
    content->addSubview(userIconName);

    nameLabel = ui::make<ui::Label>(ui::Rect{58, 4, 0, 18});
    nameLabel->setFont(ui::Font::system(16));
    nameLabel->setTextColor(ui::Color::hex("#7081C4"));
    nameLabel->setUserInteractionEnabled(true);
    nameLabel->addGestureRecognizer(userDetailTap());
    content->addSubview(nameLabel);

    deleteBtn = ui::make<ui::Button>(ui::Rect{width - 55, -2, 40, 20});
    deleteBtn->setTitle("删除");
    deleteBtn->titleLabel()->setFont(ui::Font::system(14));
    deleteBtn->setTitleColor(ui::Color::rgb(68, 200, 243));
    // Starts hidden, and drawing a post does not touch this state. A reused cell therefore keeps
    // whatever visibility was last set on the button.
    deleteBtn->setHidden(true);
    content->addSubview(deleteBtn);

    publishTimeLabel = ui::make<ui::Label>(ui::Rect{58, 32, width - 20, 14});
    publishTimeLabel->setFont(ui::Font::system(14));
    publishTimeLabel->setTextColor(kClassCellGrey);
    content->addSubview(publishTimeLabel);

    contentLabel = ui::make<labelInHomeworkCell>();
    contentLabel->setFont(ui::Font::system(16));
    contentLabel->setTextColor(ui::Color::black());
    contentLabel->setLineSpacing(0);
    contentLabel->setBackgroundColor(ui::Color::clear());
    contentLabel->setM_delegate(std::weak_ptr<labelInHomeworkCellDelegate>(selfAs(this)));
    // The touch on the text opens the post, so a web address keeps its touch to itself.
    contentLabel->setLinksTakeTheirTouches(true);
    content->addSubview(contentLabel);

    infoView = ui::make<ui::View>();
    content->addSubview(infoView);
    audioBtn = ui::make<AudioButton>();
    content->addSubview(audioBtn);

    deleteBtn->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto cell = weak.lock()) {
            cell->ClickDelete();
        }
    });
    const auto buttonGrey = ui::Color::rgb(184, 184, 184);
    loveButton = ui::make<ui::Button>(ui::Rect{0, 0, kClassCellButtonWidth, kClassCellButtonHeight});
    loveButton->setImage(ui::Image::named("praise_normal"));
    // The selected image follows post->isPraised() at each draw, whereas the comment button's
    // second image belongs to the highlighted state of a touch.
    loveButton->setImage(ui::Image::named("praise_press"), ui::ControlState::Selected);
    loveButton->setTitleColor(buttonGrey);
    loveButton->titleLabel()->setFont(ui::Font::system(15));
    loveButton->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    loveButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto cell = weak.lock()) {
            cell->clickLove();
        }
    });
    content->addSubview(loveButton);
    commentButton = ui::make<ui::Button>(ui::Rect{0, 0, kClassCellButtonWidth, kClassCellButtonHeight});
    commentButton->setImage(ui::Image::named("reply_normal"));
    commentButton->setImage(ui::Image::named("reply_press"), ui::ControlState::Highlighted);
    commentButton->setTitle("评论");
    commentButton->setTitleColor(buttonGrey);
    commentButton->titleLabel()->setFont(ui::Font::system(15));
    commentButton->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    commentButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto cell = weak.lock()) {
            cell->clickComment();
        }
    });
    content->addSubview(commentButton);

    lineView = ui::make<ui::View>(ui::Rect{10, 0, width - 20, 0.5});
    lineView->setBackgroundColor(ui::Color::hex("E9E9E9"));
    content->addSubview(lineView);
    praisedIcon = ui::make<ui::ImageView>(ui::Rect{0, 0, 17, 17});
    praisedIcon->setImage(ui::Image::named("praise_normal"));
    content->addSubview(praisedIcon);
    praiseList = ui::make<ui::Label>();
    praiseList->setFont(ui::Font::system(14));
    praiseList->setTextColor(kClassCellGrey);
    praiseList->setNumberOfLines(0);
    praiseList->setLineBreakMode(ui::LineBreakMode::CharWrap);
    praiseList->setUserInteractionEnabled(true);
    content->addSubview(praiseList);
    bottomLineView = ui::make<ui::View>();
    bottomLineView->setBackgroundColor(ui::Color::rgb(239, 239, 239));
    content->addSubview(bottomLineView);
}

// Computes the layout for the current screen width and recent days before drawing. A caller that
// already holds a layout for the post can use the other overload and spare that work.
void MainClassSpaceTableViewCell::drawRectWithDynamic(const std::shared_ptr<CSDynamicItem>& post) {
    if (post) {
        const double width = classCellScreenWidth();
        drawRectWithDynamic(post, ClassSpaceRowLayout::of(*post, width, LocalTimeUtil::recentDays()));
    }
}

// Fills the whole cell from one post. A null post returns early and leaves the cell as it was.
void MainClassSpaceTableViewCell::drawRectWithDynamic(const std::shared_ptr<CSDynamicItem>& post,
                                                      ClassSpaceRowLayout layout) {
    if (!post) {
        return;
    }
    // Both are stored before the helpers run, because layoutText, layoutPhotos, layoutVoice,
    // layoutPraiseLine and layoutComments read them instead of taking arguments.
    post_ = post;
    layout_ = std::move(layout);
    const double width = layout_.width;

    userHeaderImageView->setPlaceholderImage(ui::Image::named("avatar_default@2x.png"));
    userHeaderImageView->setImageURL(net::URL::withString(classSpaceSharedFileURL(post->strAvatar)));
    nameLabel->setNumberOfLines(0);
    nameLabel->setLineBreakMode(ui::LineBreakMode::CharWrap);
    nameLabel->setText(post->strName);
    // Every post has an avatar and the same two buttons: a reader says whose post each belongs to.
    userHeaderImageView->setAccessibilityLabel(ui::spokenInRow(post->strName, kAvatarName));
    auto nameFrame = nameLabel->frame();
    // Only the width changes, and the role marks are then placed from the new right edge. A name
    // 60 wide ends at 118, the icon covers 122 to 136 and the role name 140 to 170.
    nameFrame.size.width = layout_.nameWidth;
    nameLabel->setFrame(nameFrame);
    if (layout_.timeText) {
        publishTimeLabel->setText(*layout_.timeText);
    }
    // Both conditions count: a post of type 4 shows no mark even when its author has role 1. The
    // marks are placed either way and merely hidden.
    const bool teacherMark = post->iRole == 1 && post->iType != 4;
    userIcon->setFrame({nameFrame.maxX() + 4, 4, 14, 14});
    userIconName->setFrame({userIcon->frame().maxX() + 4, 4, 30, 14});
    userIcon->setHidden(!teacherMark);
    userIconName->setHidden(!teacherMark);

    layoutText();
    layoutPhotos();
    layoutVoice();

    const double buttonsY = layout_.buttonsY;
    loveButton->setFrame({width - 130, buttonsY, kClassCellButtonWidth, kClassCellButtonHeight});
    loveButton->setSelected(post->isPraised());
    // A count of 0 shows the word in place of a number; from 1 upwards the number stands alone.
    // The comment button follows the same rule.
    loveButton->setTitle(post->iPraisedNum >= 1 ? std::to_string(post->iPraisedNum) : "赞");
    loveButton->setAccessibilityLabel(ui::spokenInRow(post->strName, postButtonName("赞", post->iPraisedNum)));
    commentButton->setFrame(
        {loveButton->frame().maxX(), buttonsY, kClassCellButtonWidth, kClassCellButtonHeight});
    commentButton->setTitle(post->iCommentNum >= 1 ? std::to_string(post->iCommentNum) : "评论");
    commentButton->setAccessibilityLabel(
        ui::spokenInRow(post->strName, postButtonName("评论", post->iCommentNum)));

    lineView->setFrame({10, layout_.lineY, width - 20, 0.5});
    layoutPraiseLine();
    layoutComments();
    bottomLineView->setFrame({0, layout_.bottomLineY, width, 10});
    // The height comes from the layout the views were placed with, so it agrees with the bottom
    // line and needs no measuring of subviews.
    ClassCellHeight = layout_.height;
}

void MainClassSpaceTableViewCell::layoutText() {
    // The label is emptied and its delegate removed so that a reused cell shows no text from the
    // previous post and reports no touches on it.
    if (!layout_.hasText) {
        contentLabel->setDelegage({});
        contentLabel->analyze("");
        contentLabel->setFrame(userHeaderImageView->frame());
        return;
    }
    contentLabel->setFrame(layout_.textFrame);
    contentLabel->setDelegage(std::weak_ptr<TQRichTextViewDelegate>(selfAs(this)));
    contentLabel->analyze(post_->strContent);
}

void MainClassSpaceTableViewCell::layoutPhotos() {
    // Loops over a copy because each removal changes the subview list of infoView itself. Photos
    // and caption are rebuilt on every draw.
    for (const auto& old : std::vector<std::shared_ptr<ui::View>>(infoView->subviews())) {
        old->removeFromSuperview();
    }
    if (!layout_.photoArea) {
        infoView->setHidden(true);
        return;
    }
    infoView->setHidden(false);
    infoView->setFrame(*layout_.photoArea);
    const std::size_t count = post_->arrImageList.size();
    const double width = layout_.photoArea->width();
    // Three columns share the width with two gaps of 5. A width of 310 gives columns of 100 at 0,
    // 105 and 210, and index 4 lands in the second column of the second row.
    const double column = (width - 10) / 3;
    const double rowHeight = ClassSpaceRowLayout::kPhotoRatio * column;
    const auto placeholder = ui::Image::named("chat_pic.png");
    // At most nine photos are drawn, three rows of three; a longer list shows its full number just
    // in the caption.
    for (std::size_t index = 0; index < count && index < 9; ++index) {
        const ui::Rect frame = count == 1 ? ui::Rect{0, 0, width, ClassSpaceRowLayout::kPhotoRatio * width}
                                          : ui::Rect{static_cast<double>(index % 3) * (column + 5),
                                                     static_cast<double>(index / 3) * (rowHeight + 5), column,
                                                     rowHeight};
        auto photo = ui::make<RemoteImageView>(frame);
        const auto address = net::URL::withString(
            resolveClassSpaceImageURL(post_->arrImageList[index], post_->iType, ClassSpaceImageSize::Thumbnail));
        if (count == 1) {
            // A lone photo is fitted into its box, proportions kept, once it arrives.
            photo->setImageForAllSDK_withDefaultImage_WithAdjustType(address, placeholder, true);
        } else {
            photo->setImageForAllSDK_withDefaultImage(address, placeholder);
        }
        addPhotoTap(*photo, index);
        infoView->addSubview(photo);
    }
    auto caption = ui::make<ui::Label>(
        ui::Rect{0, layout_.photoGridHeight, width, ClassSpaceRowLayout::kPhotoCaptionHeight});
    caption->setFont(ui::Font::system(14));
    caption->setTextColor(kClassCellGrey);
    caption->setText(classSpacePhotoCaption(*post_));
    infoView->addSubview(caption);
}

// The closure captures the index, so a tap opens the picture it was made for. The spoken number
// starts at 1, so index 0 is read as 1. The post may be null here, in which case the spoken name
// gets an empty author.
void MainClassSpaceTableViewCell::addPhotoTap(ui::View& view, std::size_t index) {
    const std::weak_ptr<MainClassSpaceTableViewCell> weak = selfAs(this);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(this, [weak, index](ui::GestureRecognizer&) {
        if (const auto cell = weak.lock()) {
            cell->magnifyImage(index);
        }
    });
    view.setTag(static_cast<int>(index));
    // Every post may show pictures: a reader says whose post each is in, and which of them it is.
    view.setAccessibilityLabel(
        ui::spokenInRow(post_ ? post_->strName : std::string(), fmt::format("{} {}", kPictureName, index + 1)));
    view.setUserInteractionEnabled(true);
    view.addGestureRecognizer(tap);
}

// Handles kind 1 only and draws the first address, ignoring the rest. The picture is added to
// whatever infoView holds, and the next layoutPhotos clears it away.
void MainClassSpaceTableViewCell::createImageViewWithArray_withType(const std::vector<std::string>& addresses,
                                                                    int kind) {
    if (kind != 1 || addresses.empty()) {
        return;
    }
    auto picture = ui::make<RemoteImageView>(ui::Rect{0, 0, 120, 120});
    picture->setImageForAllSDK_withDefaultImage_WithAdjustType(net::URL::withString(addresses.front()), nullptr,
                                                               false);
    addPhotoTap(*picture, 0);
    // Centres the 30 mark in the 120 picture: (120 - 30) / 2 = 45. The corner radius of 15 makes
    // it a circle.
    auto play = ui::make<ui::ImageView>(ui::Rect{45, 45, 30, 30});
    play->setImage(ui::Image::named("classroom_plus_play_image.png"));
    play->setCornerRadius(15);
    play->setClipsToBounds(true);
    play->setBorderWidth(0.5);
    play->setBorderColor(ui::Color::white());
    picture->addSubview(play);
    infoView->addSubview(picture);
}

std::string MainClassSpaceTableViewCell::returnAnalyzedString(std::string_view text) {
    return labelInHomeworkCell::convertEmojiCodes(text);
}

void MainClassSpaceTableViewCell::analyze_withContent(std::string_view text, TQRichTextView& label) {
    label.setText(returnAnalyzedString(text));
}

// Returns one address for each input, in the same order. The loop edits a copy of each path, so
// "a_small.jpg" becomes "a.jpg" while the input stays as it was. Every "_small" in a path is
// removed, including one in a folder name.
std::vector<std::string> MainClassSpaceTableViewCell::getBigImageArrayWithSmallArray(
    const std::vector<std::string>& paths) {
    std::vector<std::string> big;
    big.reserve(paths.size());
    for (auto path : paths) {
        StringReplace::replaceEverywhere(path, "_small", "");
        big.push_back(std::move(path));
    }
    return big;
}

void MainClassSpaceTableViewCell::layoutVoice() {
    // The layout alone decides whether a post has voice. In that case strContent holds the address
    // of the recording, not text to display.
    if (!layout_.voiceFrame) {
        audioBtn->setHidden(true);
        return;
    }
    audioBtn->setHidden(false);
    audioBtn->setDelegate(std::weak_ptr<ui::Object>(selfAs(this)));
    // The button keeps the post's address and downloads it when tapped: the feed draws each row for every
    // height request and every visit, far more often than anyone listens.
    audioBtn->setDirection_withFrame_WithFilePath(false, *layout_.voiceFrame,
                                                  classSpaceSharedFileURL(post_->strContent));
}

// Drops the highlight state first and then rebuilds the line from the post, so it serves both for
// a new post and for restoring the line. Without a post just the highlight state is dropped.
void MainClassSpaceTableViewCell::showPlainPraiseLine() {
    forgetPraiseLineHighlight();
    if (!post_) {
        return;
    }
    auto line = classSpacePraiseLine(*post_);
    if (post_->arrPraisedList.empty()) {
        praiseList->setText(line.string());
    } else {
        praiseList->setAttributedText(std::move(line));
    }
}

void MainClassSpaceTableViewCell::layoutPraiseLine() {
    if (!post_->arrPraisedList.empty()) {
        praisedIcon->setImage(ui::Image::named(post_->isPraised() ? "praise_press" : "praise_normal"));
    }
    showPlainPraiseLine();
    praisedIcon->setFrame({10, layout_.praiseLineFrame.y() + 2, 17, 17});
    praiseList->setFrame(layout_.praiseLineFrame);
}

void MainClassSpaceTableViewCell::layoutComments() {
    // Cleared before the early return as well, so heights measured for the previous post cannot be
    // used for this one.
    commentLineHeights_.clear();
    if (!layout_.commentTableFrame) {
        // Without comments the table is dropped altogether, and the next post that has some builds
        // a new one.
        if (replyTable) {
            replyTable->removeFromSuperview();
            replyTable.reset();
        }
        return;
    }
    const std::size_t shown = post_->shownCommentCount();
    commentLineHeights_.reserve(shown);
    // Each visible line is measured once per draw. This has to come before reloadData, since the
    // table's questions about height are answered from this list.
    for (std::size_t index = 0; index < shown; ++index) {
        commentLineHeights_.push_back(classCellTextHeight(classSpaceCommentLine(post_->arrCommentList[index]),
                                                          ClassSpaceRowLayout::kCommentFontSize,
                                                          commentLabelWidth()));
    }
    // One comment table serves post after post, its rows reused as the feed reuses its own.
    const ui::Rect& frame = *layout_.commentTableFrame;
    if (!replyTable) {
        replyTable = ui::make<ui::TableView>(frame);
        replyTable->setScrollEnabled(false);
        replyTable->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
        replyTable->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
        replyTable->setSeparatorColor(ui::Color::clear());
        contentView()->addSubview(replyTable);
    }
    // Needed for a kept table too, because its frame still belongs to the previous post.
    replyTable->setFrame(frame);
    replyTable->reloadData();
}

// Adds 10 to the text height, so a line of 18 gives a row of 28. An index past the shown comments,
// or no post, gives 0.
double MainClassSpaceTableViewCell::heightForCommentRow(std::size_t index) const {
    if (!post_ || index >= post_->shownCommentCount()) {
        return 0;
    }
    return commentLineHeight(index) + 10;
}

// Answers from the heights cached by layoutComments and measures afresh when the index lies beyond
// them. It does not check the post or the comment list, so callers must do that first, as
// heightForCommentRow and cellForRow do.
double MainClassSpaceTableViewCell::commentLineHeight(std::size_t index) const {
    if (index < commentLineHeights_.size()) {
        return commentLineHeights_[index];
    }
    return classCellTextHeight(classSpaceCommentLine(post_->arrCommentList[index]), 15, commentLabelWidth());
}

double MainClassSpaceTableViewCell::commentLabelWidth() const {
    return layout_.commentTextWidth();
}

// ---- The inner comment table ----

int MainClassSpaceTableViewCell::numberOfRows(ui::TableView&, int) {
    // The row count, the cached heights and the bounds checks all rest on shownCommentCount, so a
    // change to the limit has to be made there to keep them in step.
    return post_ ? static_cast<int>(post_->shownCommentCount()) : 0;
}

std::shared_ptr<ui::TableViewCell> MainClassSpaceTableViewCell::cellForRow(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    // The cast gives null both when no cell is waiting and when the waiting one has another type,
    // and either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<CommentTableViewCell>(table.dequeueReusableCell(kCommentReuseIdentifier));
    if (!cell) {
        cell = ui::make<CommentTableViewCell>(kCommentReuseIdentifier);
    }
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (post_ && index < post_->shownCommentCount()) {
        cell->drawUIWithData_withWidth(post_->arrCommentList[index], commentLabelWidth(),
                                       commentLineHeight(index));
    }
    return cell;
}

std::optional<double> MainClassSpaceTableViewCell::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return heightForCommentRow(static_cast<std::size_t>(indexPath.row));
}

std::optional<double> MainClassSpaceTableViewCell::heightForHeader(ui::TableView&, int) {
    // The header takes 20 once iShowCommentNum reaches 6, and otherwise 0.01, which is practically
    // no room.
    return post_ && post_->iShowCommentNum >= 6 ? 20 : 0.01;
}

std::optional<double> MainClassSpaceTableViewCell::heightForFooter(ui::TableView&, int) {
    // Reserves room while some loaded comments are not shown: 5 shown of 8 loaded gives 20, and 8
    // of 8 gives 0.01. The button placed in that room is decided separately in viewForFooter.
    return post_ && post_->shownCommentCount() < post_->arrCommentList.size() ? 20 : 0.01;
}

std::shared_ptr<ui::View> MainClassSpaceTableViewCell::viewForFooter(ui::TableView&, int) {
    const double width = classCellScreenWidth();
    auto footer = ui::make<ui::View>(ui::Rect{0, 0, width, 20});
    // The button is added only while iShowCommentNum is below iCommentNum. With 5 against 8 it
    // appears; with 8 against 8, or without a post, the footer stays an empty view.
    if (!post_ || post_->iShowCommentNum >= post_->iCommentNum) {
        return footer;
    }
    auto more = ui::make<ui::Button>(ui::Rect{0, 0, width, 18});
    more->setImage(ui::Image::named("login_arrow_down@2x"));
    more->setTitle("查看全部评论");
    more->setTitleColor(ui::Color::rgb(13, 146, 221));
    more->titleLabel()->setFont(ui::Font::system(15));
    const std::weak_ptr<MainClassSpaceTableViewCell> weak = selfAs(this);
    // The footer is built anew at each request, so the action is attached here and not in
    // CreateCellUI. The weak pointer makes a tap harmless once the cell is gone.
    more->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto cell = weak.lock()) {
            cell->ExpandMoreComment();
        }
    });
    footer->addSubview(more);
    return footer;
}

}  // namespace lumesca

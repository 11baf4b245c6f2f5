#include "classspace/MainClassSpaceTableViewCell.h"

#include <fmt/format.h>

#include "classspace/CSDynamicItem.h"
#include "classspace/ClassSpaceImageURL.h"
#include "classspace/ClassSpacePostTime.h"
#include "classspace/CommentTableViewCell.h"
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
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf16Text.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

constexpr double kClassCellAvatarBottom = 45;
constexpr double kClassCellPhotoRatio = 0.76;
constexpr double kClassCellCaptionHeight = 18;
constexpr double kClassCellButtonWidth = 50;
constexpr double kClassCellButtonHeight = 16;
constexpr std::int64_t kClassCellPhotoContent = 2;
constexpr std::int64_t kClassCellAlbumPostType = 2;

double classCellScreenWidth() {
    return ui::Screen::main().width();
}

double classCellTextHeight(const std::string& text, double size, double width) {
    return FontSizeUtil::sizeOfString_withFont_withWidth(text, ui::Font::system(size), static_cast<std::int32_t>(width))
        .height;
}

const ui::Color kClassCellGrey = ui::Color::hex("#acacac");

}  // namespace

ui::AttributedString classSpacePraiseLine(const CSDynamicItem& post, std::size_t namesShown) {
    if (post.arrPraisedList.empty()) {
        return ui::AttributedString("0人觉得赞");
    }
    // The whole line is put together first and the names coloured after: appending piece by piece would
    // rebuild the line once per name.
    const std::size_t shown = std::min(post.arrPraisedList.size(), namesShown);
    std::string text;
    std::vector<ui::TextRange> names;
    std::size_t length = 0;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) {
            text += ',';
            ++length;
        }
        const std::string& name = post.arrPraisedList[i].strUserName;
        const std::size_t nameLength = ui::utf16::length(name);
        names.push_back({length, nameLength});
        text += name;
        length += nameLength;
    }
    text += shown == post.arrPraisedList.size() ? std::string("觉得赞")
                                                : fmt::format("等{}人觉得赞", post.arrPraisedList.size());
    ui::AttributedString line(std::move(text));
    const ui::Color nameColor = ui::Color::rgb(13, 146, 221);
    for (const ui::TextRange& name : names) {
        line.addForegroundColor(name, nameColor);
    }
    return line;
}

std::string classSpacePraiseLineText(const CSDynamicItem& post, std::size_t namesShown) {
    return classSpacePraiseLine(post, namesShown).string();
}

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
    const std::weak_ptr<MainClassSpaceTableViewCell> weak = selfAs(this);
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

void MainClassSpaceTableViewCell::drawRectWithDynamic(const std::shared_ptr<CSDynamicItem>& post) {
    if (!post) {
        return;
    }
    post_ = post;
    const double width = classCellScreenWidth();

    userHeaderImageView->setPlaceholderImage(ui::Image::named("avatar_default@2x.png"));
    userHeaderImageView->setImageURL(net::URL::withString(classSpaceSharedFileURL(post->strAvatar)));
    nameLabel->setNumberOfLines(0);
    nameLabel->setLineBreakMode(ui::LineBreakMode::CharWrap);
    nameLabel->setText(post->strName);
    auto nameFrame = nameLabel->frame();
    nameFrame.size.width = FontSizeUtil::sizeOfString_withFont(post->strName, nameLabel->font()).width;
    nameLabel->setFrame(nameFrame);
    if (!post->strTime.empty()) {
        publishTimeLabel->setText(classSpacePostTimeText(post->strTime));
    }
    const bool teacherMark = post->iRole == 1 && post->iType != 4;
    userIcon->setFrame({nameFrame.maxX() + 4, 4, 14, 14});
    userIconName->setFrame({userIcon->frame().maxX() + 4, 4, 30, 14});
    userIcon->setHidden(!teacherMark);
    userIconName->setHidden(!teacherMark);

    double y = layoutText(kClassCellAvatarBottom);
    y = layoutPhotos(y);
    y = layoutVoice(y);

    loveButton->setFrame({width - 130, y + 5, kClassCellButtonWidth, kClassCellButtonHeight});
    loveButton->setSelected(post->isPraised());
    loveButton->setTitle(post->iPraisedNum >= 1 ? std::to_string(post->iPraisedNum) : "赞");
    commentButton->setFrame({loveButton->frame().maxX(), y + 5, kClassCellButtonWidth, kClassCellButtonHeight});
    commentButton->setTitle(post->iCommentNum >= 1 ? std::to_string(post->iCommentNum) : "评论");

    lineView->setFrame({10, loveButton->frame().maxY() + 15, width - 20, 0.5});
    const double praiseBottom = layoutPraiseLine(lineView->frame().maxY() + 10);
    const double bottom = layoutComments(praiseBottom);
    bottomLineView->setFrame({0, bottom + 10, width, 10});
    ClassCellHeight = bottomLineView->frame().maxY();
}

double MainClassSpaceTableViewCell::layoutText(double avatarBottom) {
    const double width = classCellScreenWidth();
    const bool hasText = post_->iContentType != CSDynamicItem::kVoiceContent && !post_->strContent.empty();
    if (!hasText) {
        contentLabel->setDelegage({});
        contentLabel->analyze("");
        contentLabel->setFrame(userHeaderImageView->frame());
        return contentLabel->frame().maxY();
    }
    const double height = ui::TextMetrics::measure(post_->strContent, ui::Font::system(16), width - 20).height;
    contentLabel->setFrame({10, avatarBottom + 15, width - 20, height});
    contentLabel->setDelegage(std::weak_ptr<TQRichTextViewDelegate>(selfAs(this)));
    contentLabel->analyze(post_->strContent);
    return contentLabel->frame().maxY();
}

double MainClassSpaceTableViewCell::layoutPhotos(double y) {
    for (const auto& old : std::vector<std::shared_ptr<ui::View>>(infoView->subviews())) {
        old->removeFromSuperview();
    }
    const std::size_t count = post_->arrImageList.size();
    if (post_->iContentType != kClassCellPhotoContent || count == 0) {
        infoView->setHidden(true);
        return y;
    }
    infoView->setHidden(false);
    const double width = classCellScreenWidth() - 20;
    const double column = (width - 10) / 3;
    const double rowHeight = kClassCellPhotoRatio * column;
    double photosHeight = 0;
    if (count == 1) {
        photosHeight = kClassCellPhotoRatio * width;
    } else if (count <= 3) {
        photosHeight = rowHeight;
    } else if (count <= 6) {
        photosHeight = 2 * rowHeight + 5;
    } else {
        photosHeight = 3 * rowHeight + 10;
    }
    // A 10-point gap, then the caption in the area's last 18 points.
    const double gridHeight = photosHeight + 10;
    infoView->setFrame({10, y + 5, width, gridHeight + kClassCellCaptionHeight});
    for (std::size_t index = 0; index < count && index < 9; ++index) {
        const ui::Rect frame = count == 1 ? ui::Rect{0, 0, width, kClassCellPhotoRatio * width}
                                          : ui::Rect{static_cast<double>(index % 3) * (column + 5),
                                                     static_cast<double>(index / 3) * (rowHeight + 5), column,
                                                     rowHeight};
        auto photo = ui::make<RemoteImageView>(frame);
        const auto placeholder = ui::Image::named("chat_pic.png");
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
    auto caption = ui::make<ui::Label>(ui::Rect{0, gridHeight, width, kClassCellCaptionHeight});
    caption->setFont(ui::Font::system(14));
    caption->setTextColor(kClassCellGrey);
    caption->setText(classSpacePhotoCaption(*post_));
    infoView->addSubview(caption);
    return infoView->frame().maxY();
}

void MainClassSpaceTableViewCell::addPhotoTap(ui::View& view, std::size_t index) {
    const std::weak_ptr<MainClassSpaceTableViewCell> weak = selfAs(this);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(this, [weak, index](ui::GestureRecognizer&) {
        if (const auto cell = weak.lock()) {
            cell->magnifyImage(index);
        }
    });
    view.setTag(static_cast<int>(index));
    view.setUserInteractionEnabled(true);
    view.addGestureRecognizer(tap);
}

void MainClassSpaceTableViewCell::createImageViewWithArray_withType(const std::vector<std::string>& addresses,
                                                                    int kind) {
    if (kind != 1 || addresses.empty()) {
        return;
    }
    auto picture = ui::make<RemoteImageView>(ui::Rect{0, 0, 120, 120});
    picture->setImageForAllSDK_withDefaultImage_WithAdjustType(net::URL::withString(addresses.front()), nullptr,
                                                               false);
    addPhotoTap(*picture, 0);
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

double MainClassSpaceTableViewCell::layoutVoice(double y) {
    if (post_->iContentType != CSDynamicItem::kVoiceContent) {
        audioBtn->setHidden(true);
        return y;
    }
    audioBtn->setHidden(false);
    audioBtn->setDelegate(std::weak_ptr<ui::Object>(selfAs(this)));
    audioBtn->setDirection_withFrame_WithUrl(false, {30, y + 10, 60, 30}, classSpaceSharedFileURL(post_->strContent));
    audioBtn->setFrame({30, y + 10, 60, 30});
    return audioBtn->frame().maxY();
}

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

double MainClassSpaceTableViewCell::layoutPraiseLine(double top) {
    const double width = classCellScreenWidth();
    if (!post_->arrPraisedList.empty()) {
        praisedIcon->setImage(ui::Image::named(post_->isPraised() ? "praise_press" : "praise_normal"));
    }
    showPlainPraiseLine();
    const double height = classCellTextHeight(praiseList->text(), 15, width - 37) + 10;
    praisedIcon->setFrame({10, top + 2, 17, 17});
    praiseList->setFrame({27, top, width - 37, height});
    return praiseList->frame().maxY();
}

double MainClassSpaceTableViewCell::layoutComments(double top) {
    commentLineHeights_.clear();
    const auto& comments = post_->arrCommentList;
    if (comments.empty()) {
        if (replyTable) {
            replyTable->removeFromSuperview();
            replyTable.reset();
        }
        return top + 10;
    }
    const double width = classCellScreenWidth();
    const double rowTextWidth = commentLabelWidth();
    const std::size_t shown = post_->shownCommentCount();
    double height = 0;
    for (std::size_t index = 0; index < shown; ++index) {
        // The table's own height takes the lines at the cell's inner width, wider than its rows' text.
        const auto sizes = FontSizeUtil::sizesOfString_withFont_withWidths(
            classSpaceCommentLine(comments[index]), ui::Font::system(15),
            {static_cast<std::int32_t>(width - 20), static_cast<std::int32_t>(rowTextWidth)});
        height += sizes[0].height + (index + 1 == comments.size() ? 12 : 10);
        commentLineHeights_.push_back(sizes[1].height);
    }
    if (shown > static_cast<std::size_t>(CSDynamicItem::kInlineCommentLimit)) {
        height += 20;
    }
    if (shown < comments.size()) {
        height += 40;
    }
    // One comment table serves post after post, its rows reused as the feed reuses its own.
    const ui::Rect frame{10, top + 0.5, width - 20, height};
    if (!replyTable) {
        replyTable = ui::make<ui::TableView>(frame);
        replyTable->setScrollEnabled(false);
        replyTable->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs(this)));
        replyTable->setTableDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs(this)));
        replyTable->setSeparatorColor(ui::Color::clear());
        contentView()->addSubview(replyTable);
    }
    replyTable->setFrame(frame);
    replyTable->reloadData();
    return top + height;
}

double MainClassSpaceTableViewCell::heightForCommentRow(std::size_t index) const {
    if (!post_ || index >= post_->shownCommentCount()) {
        return 0;
    }
    return commentLineHeight(index) + 10;
}

double MainClassSpaceTableViewCell::commentLineHeight(std::size_t index) const {
    if (index < commentLineHeights_.size()) {
        return commentLineHeights_[index];
    }
    return classCellTextHeight(classSpaceCommentLine(post_->arrCommentList[index]), 15, commentLabelWidth());
}

double MainClassSpaceTableViewCell::commentLabelWidth() const {
    return classCellScreenWidth() - 20 - contentLabel->frame().x();
}

// ---- The inner comment table ----

int MainClassSpaceTableViewCell::numberOfRows(ui::TableView&, int) {
    return post_ ? static_cast<int>(post_->shownCommentCount()) : 0;
}

std::shared_ptr<ui::TableViewCell> MainClassSpaceTableViewCell::cellForRow(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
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
    return post_ && post_->iShowCommentNum >= 6 ? 20 : 0.01;
}

std::optional<double> MainClassSpaceTableViewCell::heightForFooter(ui::TableView&, int) {
    return post_ && post_->shownCommentCount() < post_->arrCommentList.size() ? 20 : 0.01;
}

std::shared_ptr<ui::View> MainClassSpaceTableViewCell::viewForFooter(ui::TableView&, int) {
    const double width = classCellScreenWidth();
    auto footer = ui::make<ui::View>(ui::Rect{0, 0, width, 20});
    if (!post_ || post_->iShowCommentNum >= post_->iCommentNum) {
        return footer;
    }
    auto more = ui::make<ui::Button>(ui::Rect{0, 0, width, 18});
    more->setImage(ui::Image::named("login_arrow_down@2x"));
    more->setTitle("查看全部评论");
    more->setTitleColor(ui::Color::rgb(13, 146, 221));
    more->titleLabel()->setFont(ui::Font::system(15));
    const std::weak_ptr<MainClassSpaceTableViewCell> weak = selfAs(this);
    more->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto cell = weak.lock()) {
            cell->ExpandMoreComment();
        }
    });
    footer->addSubview(more);
    return footer;
}

}  // namespace lumesca

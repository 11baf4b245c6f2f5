/*
 * Places the parts of a feed row from top to bottom in one pass. A running y starts at the bottom
 * of the avatar or the text and moves past the photos or the voice button; the buttons, praise
 * line and comment table follow from it. Every step builds on the numbers of the steps above it,
 * so their order cannot change. The result is plain numbers in the row's own coordinates, ending
 * in the height the table asks for.
 */
#include "classspace/ClassSpaceRowLayout.h"

#include <cstddef>
#include <cstdint>

#include "classspace/CSDynamicItem.h"
#include "classspace/ClassSpacePostTime.h"
#include "classspace/CommentTableViewCell.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "foundation/FontSizeUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

namespace lumesca {
namespace {

constexpr std::int64_t kRowLayoutPhotoContent = 2;
const ui::Rect kRowLayoutAvatarFrame{10, 5, 40, 40};

// A photo grid's height for `count` photos in an area `width` wide: a lone photo fills the width, more go
// three to a row.
double rowLayoutPhotosHeight(std::size_t count, double width) {
    // The 10 is two 5-point gaps between three columns. With a width of 310 a column is 100 wide
    // and a row 76 high, so one photo gives 235.6, two or three give 76, four to six give 157, and
    // seven or more give 238 however many there are.
    const double column = (width - 10) / 3;
    const double rowHeight = ClassSpaceRowLayout::kPhotoRatio * column;
    if (count == 1) {
        return ClassSpaceRowLayout::kPhotoRatio * width;
    }
    if (count <= 3) {
        return rowHeight;
    }
    if (count <= 6) {
        return 2 * rowHeight + 5;
    }
    return 3 * rowHeight + 10;
}

}  // namespace

ClassSpaceRowLayout ClassSpaceRowLayout::of(const CSDynamicItem& post, double width,
                                            const LocalTimeUtil::RecentDays& days) {
    ClassSpaceRowLayout layout;
    layout.width = width;
    layout.nameWidth = ui::TextMetrics::measure(post.strName, ui::Font::system(16), width).width;
    if (!post.strTime.empty()) {
        layout.timeText = classSpacePostTimeText(post.strTime, days);
    }

    layout.hasText = post.iContentType != CSDynamicItem::kVoiceContent && !post.strContent.empty();
    // Without text, y starts at the avatar's bottom, 5 + 40 = 45; with text, the text itself
    // starts 15 lower, at 60.
    layout.textFrame = kRowLayoutAvatarFrame;
    if (layout.hasText) {
        const double height =
            ui::TextMetrics::measure(post.strContent, ui::Font::system(16), width - 20).height;
        layout.textFrame = {10, kAvatarBottom + 15, width - 20, height};
    }
    double y = layout.textFrame.maxY();

    if (post.iContentType == kRowLayoutPhotoContent && !post.arrImageList.empty()) {
        const double areaWidth = width - 20;
        // A 10-point gap under the photos, then the caption.
        layout.photoGridHeight = rowLayoutPhotosHeight(post.arrImageList.size(), areaWidth) + 10;
        layout.photoArea = ui::Rect{10, y + 5, areaWidth, layout.photoGridHeight + kPhotoCaptionHeight};
        y = layout.photoArea->maxY();
    }
    if (post.iContentType == CSDynamicItem::kVoiceContent) {
        layout.voiceFrame = ui::Rect{30, y + 10, 60, 30};
        y = layout.voiceFrame->maxY();
    }

    layout.buttonsY = y + 5;
    // The rectangles here serve to add up heights: the line lies 16 + 15 = 31 below the buttons'
    // top, and the praise text starts 10.5 below the line's top.
    layout.lineY = ui::Rect{0, layout.buttonsY, kButtonWidth, kButtonHeight}.maxY() + 15;
    const double praiseTop = ui::Rect{10, layout.lineY, width - 20, 0.5}.maxY() + 10;
    const double praiseHeight = FontSizeUtil::sizeOfString_withFont_withWidth(
                                    classSpacePraiseLineText(post), ui::Font::system(kPraiseFontSize),
                                    static_cast<std::int32_t>(width - 37))
                                    .height +
                                10;
    layout.praiseLineFrame = {27, praiseTop, width - 37, praiseHeight};
    const double commentsTop = layout.praiseLineFrame.maxY();

    // This value stands for a post without comments; with comments, the end of the table replaces
    // it below.
    double bottom = commentsTop + 10;
    const auto& comments = post.arrCommentList;
    if (!comments.empty()) {
        const std::size_t shown = post.shownCommentCount();
        double tableHeight = 0;
        // comments[index] is read unchecked, so shownCommentCount must not go past the list's
        // size.
        for (std::size_t index = 0; index < shown; ++index) {
            // The table's own height takes the lines at the row's inner width, wider than its rows' text.
            const double lineHeight =
                FontSizeUtil::sizeOfString_withFont_withWidth(classSpaceCommentLine(comments[index]),
                                                              ui::Font::system(kCommentFontSize),
                                                              static_cast<std::int32_t>(width - 20))
                    .height;
            // The 12 goes to the post's last comment, not to the last one shown: with 3 of 8
            // shown, all three rows get 10.
            tableHeight += lineHeight + (index + 1 == comments.size() ? 12 : 10);
        }
        if (shown > static_cast<std::size_t>(CSDynamicItem::kInlineCommentLimit)) {
            tableHeight += 20;
        }
        // When this and the condition above both hold, the table grows by 60.
        if (shown < comments.size()) {
            tableHeight += 40;
        }
        layout.commentTableFrame = ui::Rect{10, commentsTop + 0.5, width - 20, tableHeight};
        bottom = commentsTop + tableHeight;
    }
    layout.bottomLineY = bottom + 10;
    layout.height = ui::Rect{0, layout.bottomLineY, width, 10}.maxY();
    return layout;
}

}  // namespace lumesca

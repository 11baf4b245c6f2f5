#pragma once

#include <optional>
#include <string>

#include "foundation/LocalTimeUtil.h"
#include "platform/ui/Geometry.h"

namespace lumesca {

struct CSDynamicItem;

// Where the parts of a class-feed row go for one post at one screen width, worked out from the texts'
// measured sizes alone, without making a view. The feed's table asks the height of every row but shows only
// a few, so the feed keeps one of these per post until the post changes, and the row it shows lays its views
// out from the same numbers: the height asked and the row shown always agree.
struct ClassSpaceRowLayout {
    static constexpr double kAvatarBottom = 45;
    static constexpr double kButtonWidth = 50;
    static constexpr double kButtonHeight = 16;
    static constexpr double kPhotoRatio = 0.76;
    static constexpr double kPhotoCaptionHeight = 18;
    static constexpr double kPraiseFontSize = 15;
    static constexpr double kCommentFontSize = 15;

    // `days` tells the post's time today or yesterday, looked at once for a page of posts.
    static ClassSpaceRowLayout of(const CSDynamicItem& post, double width,
                                  const LocalTimeUtil::RecentDays& days);

    double width = 0;
    double nameWidth = 0;
    // The post's time as the row shows it; none for a post without a time.
    std::optional<std::string> timeText;
    // The text's frame; without text, the avatar's, which the photos and buttons then go below.
    bool hasText = false;
    ui::Rect textFrame;
    // The photo grid and its caption under it, for photo posts with photos.
    std::optional<ui::Rect> photoArea;
    double photoGridHeight = 0;
    std::optional<ui::Rect> voiceFrame;
    double buttonsY = 0;
    double lineY = 0;
    ui::Rect praiseLineFrame;
    // The inner comment table, for posts with comments. Its rows' own heights are measured at their narrower
    // text width only when the row is shown.
    std::optional<ui::Rect> commentTableFrame;
    double bottomLineY = 0;
    double height = 0;

    // The inner comment rows' text width: the row's width less its margins and the text's left edge.
    double commentTextWidth() const { return width - 20 - textFrame.x(); }
};

}  // namespace lumesca

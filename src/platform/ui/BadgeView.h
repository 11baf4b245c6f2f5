#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/View.h"

namespace ui {

class Label;

// A count badge: a rounded pill holding a short text, as wide as the text needs (never narrower than it is
// high), placed inside the view's bounds at the left, centre or right. The view itself is transparent and
// lets touches through; the pill and its text are subviews, so they can be found and drawn. The empty text
// hides the pill. Main thread only.
class BadgeView : public View {
  public:
    // Space on each side of the text inside the pill.
    static constexpr double kHorizontalPadding = 4;

    explicit BadgeView(Rect frame = {});
    void init() override;

    const std::string& badgeText() const;
    void setBadgeText(std::string text);
    void setBadgeFont(const Font& font);
    void setBadgeTextColor(const Color& color);
    void setBadgeColor(const Color& color);
    // Where the pill sits inside the bounds; Right keeps its right edge on the view's right edge.
    void setBadgeAlignment(TextAlignment alignment);

    // The pill, in the view's coordinates; empty while there is no text.
    Rect badgeFrame() const;
    const std::shared_ptr<View>& pill() const { return pill_; }
    const std::shared_ptr<Label>& textLabel() const { return label_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<View> pill_;
    std::shared_ptr<Label> label_;
    TextAlignment alignment_ = TextAlignment::Right;
};

}  // namespace ui

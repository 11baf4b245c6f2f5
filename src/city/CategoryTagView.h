#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace ui {
class GestureRecognizer;
class Label;
}  // namespace ui

namespace lumesca {

// Hears which section's full list a header's "更多 >" link asks for.
class CategoryTagViewDelegate {
  public:
    virtual ~CategoryTagViewDelegate() = default;
    virtual void moreTapWithIndex(std::int64_t index) = 0;
};

// The city channel's section header: a green bar, the title and, unless hidden, the "更多 >" link that
// reports the header's index to its delegate. The creator sets the frame and the delegate. Main thread only.
class CategoryTagView : public ui::ImageView {
  public:
    static constexpr const char* kMoreText = "更多 >";
    // What a screen reader says for the link: "更多" and the section's title ("更多本地资讯").
    static constexpr const char* kMoreName = "更多";
    static constexpr double kHeight = 30;

    CategoryTagView(std::string title, std::int64_t index, bool isHidden);
    void init() override;

    void moreLabelTap(ui::GestureRecognizer& gesture);

    std::int64_t index() const { return index_; }
    void setIndex(std::int64_t index) { index_ = index; }
    void setDelegate(std::weak_ptr<CategoryTagViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<CategoryTagViewDelegate> delegate() const { return delegate_.lock(); }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& moreLabel() const { return moreLabel_; }

  private:
    std::string title_;
    std::int64_t index_;
    bool isHidden_;
    std::weak_ptr<CategoryTagViewDelegate> delegate_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> moreLabel_;
};

}  // namespace lumesca

#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace lumesca {

// Told when the search placeholder's button is pressed.
class EmptyTipViewDelegate {
  public:
    virtual ~EmptyTipViewDelegate() = default;
    virtual void searchBtnClicked() {}
};

// What a list or a screen shows when it has nothing to show, on a light grey ground. Three kinds:
//   - the search placeholder: three tab icons, an invitation to search, and a "搜索" button;
//   - the side-by-side placeholder: the empty-box picture with the tip to its right;
//   - the stacked placeholder: the picture with the tip centred below it.
class EmptyTipView : public ui::View {
  public:
    static std::shared_ptr<EmptyTipView> initWithFrame(ui::Rect frame);
    static std::shared_ptr<EmptyTipView> initWithFrame_WithTip(ui::Rect frame, const std::string& tip);
    static std::shared_ptr<EmptyTipView> initWithOrderFrame_WithTip(ui::Rect frame, const std::string& tip);

    using ui::View::View;

    void setDelegate(std::weak_ptr<EmptyTipViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<EmptyTipViewDelegate> delegate() const { return delegate_.lock(); }

    void searchBtnClicked();

    // A copy is always a new search placeholder with an empty frame, whatever this view shows.
    std::shared_ptr<EmptyTipView> copyWithZone() const;

  private:
    static constexpr ui::Size kPictureSize{37, 38};
    static constexpr double kTipHeight = 30;

    static std::shared_ptr<EmptyTipView> makeBlank(ui::Rect frame);
    void addTipLabel(ui::Rect frame, const std::string& tip, bool centred);

    std::weak_ptr<EmptyTipViewDelegate> delegate_;
};

}  // namespace lumesca

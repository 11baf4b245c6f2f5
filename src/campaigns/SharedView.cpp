/*
 * Lays out a row with a caption and one picture button per share target, and passes each tap to
 * the delegate as a target number. The button's tag carries that number from initialization to
 * shareClicked.
 */
#include "campaigns/SharedView.h"

#include <array>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace lumesca {
namespace {

// The position in this array is the target number the delegate receives, so reordering the
// pictures changes what each button shares to.
constexpr std::array<const char*, SharedView::kTargetCount> kSharedViewTargetImages{"weixin", "weixin_friend",
                                                                                    "qq@2x", "qq_zone@2x"};
// What a screen reader says for each picture above, in the same order.
constexpr std::array<const char*, SharedView::kTargetCount> kSharedViewTargetNames{"微信好友", "朋友圈",
                                                                                   "QQ好友", "QQ空间"};

}  // namespace

std::shared_ptr<SharedView> SharedView::initWithFrame(ui::Rect frame) {
    return ui::make<SharedView>(frame);
}

void SharedView::init() {
    ui::View::init();
    initialization();
}

void SharedView::initialization() {
    setBackgroundPattern(ui::Image::named("sharebgview.png"));

    auto label = ui::make<ui::Label>(ui::Rect{20, 10, 50, 30});
    label->setText("分享: ");
    label->setFont(ui::Font::system(15));
    label->setTextColor(ui::Color::hex("#6D726E"));
    addSubview(label);

    // Held weakly so that the buttons, which the panel owns, do not keep the panel alive through
    // their handlers.
    const std::weak_ptr<SharedView> weak = selfAs(this);
    for (int index = 0; index < kTargetCount; ++index) {
        // The label ends at 20 + 50 = 70, so the buttons start at 90, 148, 206 and 264, each
        // leaving a gap of 20 after the 38-wide one before it.
        const double x = label->frame().maxX() + 20 + kButtonSpacing * index;
        auto button = ui::make<ui::Button>(ui::Rect{x, 5, kButtonSide, kButtonSide});
        button->setImage(ui::Image::named(kSharedViewTargetImages[static_cast<std::size_t>(index)]));
        button->setAccessibilityLabel(kSharedViewTargetNames[static_cast<std::size_t>(index)]);
        button->setTag(kFirstButtonTag + index);
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            if (const auto panel = weak.lock()) {
                panel->shareClicked(sender);
            }
        });
        addSubview(button);
    }
}

void SharedView::shareClicked(ui::Control& sender) {
    // Without a living delegate the tap does nothing.
    if (const auto listener = delegate.lock()) {
        listener->sharedClickedWithType(sender.tag() - kFirstButtonTag);
    }
}

}  // namespace lumesca

/*
 * Shows one of two emoji grids above a tab row and passes picks from either to a single delegate.
 * Both grids are made in init and stay owned here, so a tab switch only takes one out of the view
 * tree and adds the other. Layout queues placeParts on the main queue, which fits the grids and
 * tabs to the current size.
 */
#include "widgets/SelectEmojiSection.h"

#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "widgets/EmojiGridCells.h"

namespace lumesca {

void SelectEmojiSection::init() {
    View::init();
    const auto self = selfAs(this);
    const ui::Size size = bounds().size;
    const ui::Rect gridFrame{0, 0, size.width, size.height - kTabHeight};
    setBackgroundColor(EmojiGridCells::backgroundColor());

    faceView_ = ui::make<SelectEmojiScrollerView>(gridFrame);
    // Clear, so that the panel's own background shows behind the emoji.
    faceView_->setBackgroundColor(ui::Color::clear());
    faceView_->setM_delegate(std::weak_ptr<SelectEmojiScrollerViewDelegate>(self));
    addSubview(faceView_);

    // Made and connected but not added; EmojiClicked puts it into the view tree.
    jsFaceView_ = ui::make<SelectJSEmojiView>(gridFrame);
    jsFaceView_->setM_delegate(std::weak_ptr<SelectJSEmojiViewDelegate>(self));

    btnFace_ = ui::make<ui::Button>(ui::Rect{0, size.height - kTabHeight, kTabWidth, kTabHeight});
    btnFace_->setImage(ui::Image::named("[42]@2x"));
    btnFace_->setAccessibilityLabel("表情");
    btnFace_->setImageEdgeInsets({2, 17, 2, 17});
    // The panel owns this button, so a strong capture in its action would keep the panel alive for
    // good.
    btnFace_->addAction(ui::ControlEvent::TouchUpInside,
                        [weak = std::weak_ptr<SelectEmojiSection>(self)](ui::Control&) {
                            if (const auto section = weak.lock()) {
                                section->FaceClicked();
                            }
                        });
    // Matches the grid added above, because FaceClicked takes the selected state as proof that
    // this grid is showing.
    btnFace_->setSelected(true);
    addSubview(btnFace_);
}

void SelectEmojiSection::layoutSubviews() {
    View::layoutSubviews();
    os::dispatch_main([weak = std::weak_ptr<SelectEmojiSection>(selfAs(this))] {
        if (const auto section = weak.lock()) {
            section->placeParts();
        }
    });
}

void SelectEmojiSection::placeParts() {
    // Read when the queued task runs, so a size change since the layout pass is included. A panel
    // of 320 by 250 gives a grid 220 high with the tabs starting at y = 220.
    const ui::Size size = bounds().size;
    const ui::Rect gridFrame{0, 0, size.width, size.height - kTabHeight};
    faceView_->setFrame(gridFrame);
    // Sized even while it is out of the view tree, so it has the right frame when it is added.
    jsFaceView_->setFrame(gridFrame);
    btnFace_->setFrame({0, size.height - kTabHeight, kTabWidth, kTabHeight});
    if (btnEmoji_) {
        btnEmoji_->setFrame({btnFace_->frame().maxX(), size.height - kTabHeight, kTabWidth, kTabHeight});
    }
}

// Only switching the expansion off touches the views; switching it on just stores the flag.
void SelectEmojiSection::setIsNeedExpand(bool needExpand) {
    needExpand_ = needExpand;
    if (!needExpand) {
        jsFaceView_->removeFromSuperview();
        if (btnEmoji_) {
            btnEmoji_->removeFromSuperview();
        }
    }
}

void SelectEmojiSection::FaceClicked() {
    if (btnFace_->isSelected()) {
        return;
    }
    btnFace_->setSelected(true);
    if (btnEmoji_) {
        btnEmoji_->setSelected(false);
    }
    jsFaceView_->removeFromSuperview();
    addSubview(faceView_);
}

void SelectEmojiSection::EmojiClicked() {
    if (btnEmoji_ && btnEmoji_->isSelected()) {
        return;
    }
    if (btnEmoji_) {
        btnEmoji_->setSelected(true);
    }
    // Has to be cleared, or FaceClicked would return early and the emoji grid could not come back.
    btnFace_->setSelected(false);
    faceView_->removeFromSuperview();
    addSubview(jsFaceView_);
}

void SelectEmojiSection::selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName,
                                                                    const std::string& code,
                                                                    std::int32_t index) {
    if (const auto listener = delegate_.lock()) {
        listener->selectedOriEmoji_WithTransferStr_withIndex_isJsFace(imageName, code, index, false);
    }
}

void SelectEmojiSection::selectedJSEmoji_WithTransferStr_withIndex(const std::string& imageName,
                                                                   const std::string& code,
                                                                   std::int32_t index) {
    if (const auto listener = delegate_.lock()) {
        // Both grids count from 0, so the same index can come from either; the last argument tells
        // them apart.
        listener->selectedOriEmoji_WithTransferStr_withIndex_isJsFace(imageName, code, index, true);
    }
}

}  // namespace lumesca

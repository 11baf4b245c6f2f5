/*
 * Lays out a grid of picture emoticon buttons and reports the tapped one. The table and its two
 * lists are fetched in init, and the buttons are made once, in a task queued by the first layout.
 * Each button carries its position as its tag, from which the click handler finds the image name
 * and code.
 */
#include "widgets/SelectJSEmojiView.h"

#include "foundation/EmojiShifterUtil.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "widgets/EmojiGridCells.h"

namespace lumesca {

void SelectJSEmojiView::init() {
    View::init();
    table_ = EmojiShifterUtil::pictureEmoticonTable();
    imageNames_ = table_.imageNames();
    codes_ = table_.codes();
    setBackgroundColor(EmojiGridCells::backgroundColor());
}

void SelectJSEmojiView::layoutSubviews() {
    View::layoutSubviews();
    if (buttonsQueued_) {
        return;
    }
    // Marks the work as queued, not done, so layouts that come before the task runs do not queue
    // it again.
    buttonsQueued_ = true;
    // The task holds the view weakly, so a grid destroyed in the meantime is not kept alive and
    // nothing is made.
    os::dispatch_main([weak = std::weak_ptr<SelectJSEmojiView>(selfAs(this))] {
        if (const auto grid = weak.lock()) {
            grid->makeButtons();
        }
    });
}

void SelectJSEmojiView::makeButtons() {
    const EmojiGridCells cells(ui::Screen::main().width(), kColumns, kButtonSide);
    const auto self = selfAs(this);
    // The list of names sets the number of buttons, so an empty list makes none and the direct
    // index below stays in range.
    for (int index = 0; index < static_cast<int>(imageNames_.size()); ++index) {
        auto button = ui::make<ui::Button>(cells.buttonFrame(index));
        button->setTag(index);
        button->setBackgroundImage(ui::Image::named(imageNames_[static_cast<std::size_t>(index)]));
        button->setAccessibilityLabel(EmojiGridCells::spokenName(EmojiGridCells::entryAt(codes_, index)));
        button->addTarget(self, &SelectJSEmojiView::emojiBtnClicked, ui::ControlEvent::TouchUpInside);
        addSubview(button);
    }
}

void SelectJSEmojiView::emojiBtnClicked(ui::Control& button) {
    if (const auto listener = delegate_.lock()) {
        const int index = button.tag();
        listener->selectedJSEmoji_WithTransferStr_withIndex(EmojiGridCells::entryAt(imageNames_, index),
                                                            EmojiGridCells::entryAt(codes_, index), index);
    }
}

}  // namespace lumesca

// The feed row's touches: its buttons, photos and text, a web address in the text, and the hidden delete with
// its question.

#include "classspace/CSDynamicItem.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "platform/ui/Button.h"
#include "widgets/CommonAlertView.h"
#include "widgets/TQRichTextURLRun.h"

namespace lumesca {

// Flips the button before calling the block, so the block receives the state just chosen: a tap on
// an unselected button reports the row with true, a second tap reports it with false. The change
// shows at once, whatever later comes of the request.
void MainClassSpaceTableViewCell::clickLove() {
    loveButton->setSelected(!loveButton->isSelected());
    if (praisedClick) {
        praisedClick(row, loveButton->isSelected());
    }
}

void MainClassSpaceTableViewCell::clickComment() {
    if (commentClick) {
        // True with no replied comment means the post itself is being commented on, not somebody's
        // comment.
        commentClick(row, true, std::nullopt);
    }
}

void MainClassSpaceTableViewCell::magnifyImage(std::size_t index) {
    // The block takes the post by reference, so a cell that was given no post has nothing to pass
    // and ignores the tap.
    if (imageClick && post_) {
        imageClick(post_->arrImageList, index, *post_);
    }
}

void MainClassSpaceTableViewCell::ExpandMoreComment() {
    if (expandClick && post_) {
        expandClick(post_);
    }
}

void MainClassSpaceTableViewCell::HideMoreComment() {
    if (hideClick && post_) {
        hideClick(post_);
    }
}

void MainClassSpaceTableViewCell::labelInHomeworkCellTouchedCallback() {
    if (showDetailClick && post_) {
        showDetailClick(post_);
    }
}

void MainClassSpaceTableViewCell::ClickDelete() {
    const auto alert =
        CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("温馨提示", "你确定删除吗", "返回",
                                                                         std::string("确定"));
    alert->setDelegate(std::static_pointer_cast<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void MainClassSpaceTableViewCell::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    // Index 1 is the confirming button; another index ends here and nothing is deleted.
    if (index != 1) {
        return;
    }
    // The delegate is held weakly, so a confirmation that outlives it is dropped.
    if (const auto listener = delegate.lock()) {
        listener->clickDeleteDelegate(row);
    }
}

void MainClassSpaceTableViewCell::richTextView_touchEndRun(TQRichTextView&,
                                                           const std::shared_ptr<TQRichTextBaseRun>& run) {
    TQRichTextURLRun::openTouchedLink(run);
}

}  // namespace lumesca

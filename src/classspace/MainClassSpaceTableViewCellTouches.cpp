// The feed row's touches: its buttons, photos and text, a web address in the text, the hidden delete with its
// question, and the praise line's name highlight.

#include <string>

#include "classspace/CSDynamicItem.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "foundation/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "widgets/CommonAlertView.h"
#include "widgets/TQRichTextURLRun.h"

namespace lumesca {

ui::TextRange classSpacePraiserRangeAt(std::string_view line, std::size_t index) {
    const std::u16string units = Utf16::fromUtf8(line);
    if (index >= units.size()) {
        return ui::TextRange::notFound();
    }
    const std::size_t commaBefore = index == 0 ? std::u16string::npos : units.rfind(u',', index - 1);
    const std::size_t start = commaBefore == std::u16string::npos ? 0 : commaBefore + 1;
    const std::size_t commaAfter = units.find(u',', index);
    const std::size_t end = commaAfter == std::u16string::npos ? units.size() : commaAfter;
    return {start, end - start};
}

void MainClassSpaceTableViewCell::clickLove() {
    loveButton->setSelected(!loveButton->isSelected());
    if (praisedClick) {
        praisedClick(row, loveButton->isSelected());
    }
}

void MainClassSpaceTableViewCell::clickComment() {
    if (commentClick) {
        commentClick(row, true, std::nullopt);
    }
}

void MainClassSpaceTableViewCell::magnifyImage(std::size_t index) {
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
    if (index != 1) {
        return;
    }
    if (const auto listener = delegate.lock()) {
        listener->clickDeleteDelegate(row);
    }
}

void MainClassSpaceTableViewCell::richTextView_touchEndRun(TQRichTextView&,
                                                           const std::shared_ptr<TQRichTextBaseRun>& run) {
    TQRichTextURLRun::openTouchedLink(run);
}

// ---- The praise line's name highlight ----

void MainClassSpaceTableViewCell::highlightWordContainingCharacterAtIndex(std::size_t index) {
    const ui::TextRange stretch = classSpacePraiserRangeAt(praiseList->text(), index);
    if (stretch.isNotFound()) {
        removeHighlight();
        return;
    }
    if (stretch.location == highlightedRange_.location) {
        return;
    }
    removeHighlight();
    auto line = praiseList->attributedText().value_or(ui::AttributedString(praiseList->text()));
    line.addBackgroundColor(stretch, ui::Color::red());
    praiseList->setAttributedText(std::move(line));
    highlightedRange_ = stretch;
}

void MainClassSpaceTableViewCell::removeHighlight() {
    if (highlightedRange_.isNotFound()) {
        return;
    }
    showPraiseLine();
}

}  // namespace lumesca

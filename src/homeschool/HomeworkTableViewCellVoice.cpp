/*
 * Lays out the voice rows of the compose forms and of the message detail. The two composer
 * builders differ in the frame they choose for the save-template button; a shared routine then
 * places the bubble, its delete button and the duration, and stacks the timed-send texts upwards
 * from that frame. The detail builder uses the bubble part alone and plays from a URL instead of a
 * file. The bubble step comes first in each path, because it makes the views that later steps
 * reach directly through members.
 */
#include <fmt/format.h>

#include "foundation/IntegerText.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageDetailMsgAttachmentHomeAndSchoolDTO.h"
#include "media/PlayAudioButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr ui::Size kVoiceRowBubbleSize{140, 30};
constexpr double kVoiceRowDurationHeight = 12;
constexpr double kVoiceRowTimeHeight = 13;
constexpr double kVoiceRowTimingCaptionHeight = 11;

}  // namespace

// A length of zero or less counts as no recording. Hiding the container hides what lies inside it,
// but the duration label sits in the content view and has to be hidden separately.
void HomeworkTableViewCell::buildVoiceBubble(ui::Rect bubbleFrame, double captionX, int seconds) {
    auto& container = ensureVoiceView();
    container.setFrame(bubbleFrame);
    container.setHidden(seconds <= 0);
    // The bubble lies inside the container, so it takes the size but not the origin: a container
    // at {15, 14.5, 140, 30} gives {0, 0, 140, 30}.
    const ui::Rect bubble{0, 0, bubbleFrame.width(), bubbleFrame.height()};
    voiceBackgroundView->setFrame(bubble);
    auto& caption = ensureSubjectType();
    caption.setFrame({captionX, 0, 40, bubble.height()});
    caption.setText("语音");
    // The maker put the caption in the content view. Moving it into the container makes its frame
    // relative to the bubble and lets it hide along with it.
    container.addSubview(subjectType);
    auto& duration = ensureRecipientName();
    duration.setHidden(seconds <= 0);
}

void HomeworkTableViewCell::buildComposerVoiceRow(const std::optional<std::string>& timing,
                                                  const std::string& duration, const std::string& filePath,
                                                  ui::Rect templateFrame) {
    const ui::Rect bubbleFrame{{15, 14.5}, kVoiceRowBubbleSize};
    buildVoiceBubble(bubbleFrame, 20, saturatingInt32Value(duration));
    playAudioBtn->setDirection_withFrame_WithFilePath(false, voiceBackgroundView->frame(), filePath);
    auto& remove = ensureSelectSubjectBtn();
    // In the container's coordinates: x = 140 - 30 = 110 with a width of 20 leaves 10 on the
    // right, and y = 5 centres it in the height of 30.
    remove.setFrame({kVoiceRowBubbleSize.width - 30, 5, 20, 20});
    remove.setImage(ui::Image::named("Voice_Cancel_Image"));
    remove.setAccessibilityLabel("删除语音");
    attachReport(remove, &HomeworkTableViewCellDelegate::deleteRecordVoiceBtnActionDelegate);
    // Inside the container, the delete button disappears with the bubble when there is no
    // recording.
    voiceView->addSubview(selectSubjectBtn);
    // The caption sits over the play button and the delete button; a label takes no touches.
    voiceView->bringSubviewToFront(subjectType);
    // Beside the bubble and level with its middle: x = 15 + 140 + 12 = 167, y = 29.5 - 6 = 23.5.
    recipientName->setFrame({bubbleFrame.maxX() + 12, bubbleFrame.midY() - kVoiceRowDurationHeight / 2, 100,
                             kVoiceRowDurationHeight});
    // Shows the text as it was passed in; the parsed number only decides visibility.
    recipientName->setText(duration + "s");
    auto& save = ensureSaveModelBtn();
    save.setFrame(templateFrame);
    attachReport(save, &HomeworkTableViewCellDelegate::saveModelBtnActionDelegate);
    buildTimingOverTemplate(timing, templateFrame);
}

// Works upwards from the save button. With its top at 146, the caption starts at 146 - 17 - 11 =
// 118 and the time at 118 - 16 - 13 = 89. The cancel area runs from 89 to 129, exactly the bottom
// of the caption.
void HomeworkTableViewCell::buildTimingOverTemplate(const std::optional<std::string>& timing,
                                                    ui::Rect templateFrame) {
    // A missing time and an empty one both mean that no timed send is set.
    const bool timed = timing && !timing->empty();
    auto& caption = ensureRecipientPersonsName();
    const double captionY = templateFrame.y() - 17 - kVoiceRowTimingCaptionHeight;
    caption.setFrame({templateFrame.x(), captionY, templateFrame.width(), kVoiceRowTimingCaptionHeight});
    // The makers style these labels for other rows, so the look is set again here.
    caption.setFont(ui::Font::system(12));
    caption.setTextColor(ui::Color::hex("#A8A8A8"));
    caption.setTextAlignment(ui::TextAlignment::Center);
    caption.setText("定时发送");
    caption.setHidden(!timed);
    auto& time = ensureSelectedSubject();
    const double timeY = captionY - 16 - kVoiceRowTimeHeight;
    time.setFrame({templateFrame.x(), timeY, templateFrame.width(), kVoiceRowTimeHeight});
    time.setFont(ui::Font::system(15));
    time.setTextColor(ui::Color::hex("#454545"));
    time.setTextAlignment(ui::TextAlignment::Center);
    // Written even when untimed, so that a reused cell drops an earlier time.
    time.setText(timed ? *timing : "");
    // Over the time and its caption: a tap there asks whether to cancel the timed send.
    auto& cancel = ensureTimingCancelBtn();
    cancel.setFrame({templateFrame.x(), timeY, templateFrame.width(), 40});
    attachReport(cancel, &HomeworkTableViewCellDelegate::timingCancelBtnDelegate);
}

void HomeworkTableViewCell::creatVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(
    const std::optional<std::string>& timing, const std::string& duration, const std::string& filePath,
    double height) {
    const double width = ui::Screen::main().width();
    // Leaves 16 on the right and 10 below: in a 320 by 200 row the button is {172, 146, 132, 44}.
    buildComposerVoiceRow(timing, duration, filePath, {width - 148, height - 54, 132, 44});
}

void HomeworkTableViewCell::creatOfficeMessageVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(
    const std::optional<std::string>& timing, const std::string& duration, const std::string& filePath,
    double height) {
    const double width = ui::Screen::main().width();
    const ui::Rect templateFrame{width - 116, height - 54, 100, 30};
    buildComposerVoiceRow(timing, duration, filePath, templateFrame);
    auto& history = ensureViewHistoryBtn();
    // Same size as the save button, 10 to its left: on a width of 320 the save button is at x =
    // 204 and this one at 94.
    history.setFrame({templateFrame.x() - 10 - templateFrame.width(), templateFrame.y(), templateFrame.width(),
                      templateFrame.height()});
    attachReport(history, &HomeworkTableViewCellDelegate::viewHistoryBtnActionDelegate);
}

void HomeworkTableViewCell::creatDetailVoiceCellItemNow_indexPath(
    const std::shared_ptr<MessageDetailHomeAndSchoolDTO>& record) {
    // The order matters: `front()` may be called only once the list is known not to be empty. Just
    // the first voice attachment is used.
    if (!record || record->msgAttachmentVoice.empty() || !record->msgAttachmentVoice.front()) {
        return;
    }
    const auto& voice = *record->msgAttachmentVoice.front();
    const int seconds = saturatingInt32Value(voice.voiceTime);
    const ui::Rect bubbleFrame{{20, 5}, kVoiceRowBubbleSize};
    buildVoiceBubble(bubbleFrame, 10, seconds);
    playAudioBtn->setDirection_withFrame_WithUrl(false, voiceBackgroundView->frame(), voice.attachmentUrl);
    // The play button gets the bubble's whole frame, so the caption is raised above it.
    voiceView->bringSubviewToFront(subjectType);
    recipientName->setFrame({bubbleFrame.maxX() + 20, 0, 100, 40});
    recipientName->setText(fmt::format("{}s", seconds));
}

}  // namespace lumesca

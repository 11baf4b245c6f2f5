#include "homeschool/HomeworkTableViewCell.h"

#include <fmt/format.h>

#include "foundation/IntegerText.h"
#include "foundation/Utf16.h"
#include "frame/BaseViewController.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageDetailMsgAttachmentHomeAndSchoolDTO.h"
#include "homework/HomeworkTextView.h"
#include "media/PlayAudioButton.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kComposeCellRowHeight = 40;
constexpr double kComposeCellShowKeyboardDelay = 0.1;

double composeCellScreenWidth() { return ui::Screen::main().width(); }

}  // namespace

void HomeworkTableViewCell::report(Report operation, ui::Control& sender) {
    if (auto delegate = delegate_.lock()) {
        ((*delegate).*operation)(sender);
    }
}

std::shared_ptr<ui::Label> HomeworkTableViewCell::labelAt(std::shared_ptr<ui::Label>& label, ui::Rect frame) {
    if (!label) {
        label = ui::make<ui::Label>();
        label->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(label);
    }
    label->setFrame(frame);
    label->setHidden(false);
    return label;
}

void HomeworkTableViewCell::wireReport(ui::Button& button, Report operation) {
    button.addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(selfAs(this)), operation](ui::Control& sender) {
        if (auto cell = weak.lock()) {
            cell->report(operation, sender);
        }
    });
}

std::shared_ptr<ui::Button> HomeworkTableViewCell::buttonAt(std::shared_ptr<ui::Button>& button, ui::Rect frame,
                                                            Report operation) {
    if (!button) {
        // Made once and wired once: a rebuilt row still reports each tap exactly once.
        button = ui::make<ui::Button>();
        wireReport(*button, operation);
        contentView()->addSubview(button);
    }
    button->setFrame(frame);
    button->setHidden(false);
    return button;
}

void HomeworkTableViewCell::creatRecipientPersonCellItem_fromOfficeMessage(const std::optional<std::string>& names,
                                                                           bool isOffice) {
    const double width = composeCellScreenWidth();
    const std::string text = names.value_or("");
    const double measured = BaseViewController::getStringheight_stringContent(ui::Font::system(14), text).height;
    const bool wraps = measured > kComposeCellRowHeight;
    const double labelHeight = wraps ? measured : 30;
    if (!separator_) {
        separator_ = ui::make<ui::ImageView>();
        separator_->setBackgroundColor(ui::Color::hex("#E5E5E5"));
        contentView()->addSubview(separator_);
    }
    separator_->setFrame({0, wraps ? measured + 9.5 : 39.5, width, 0.5});
    labelAt(recipientName, {10, 5, 100, labelHeight})->setText(isOffice ? "选择收件人" : "选择联系人:");
    recipientName->setFont(ui::Font::system(14));
    const auto add = buttonAt(addRecipientBtn, {width - 70, 0, 70, kComposeCellRowHeight},
                              &HomeworkTableViewCellDelegate::addRecipientBtnActionDelegate);
    add->setImage(ui::Image::named("Add_Recipient_Image"));
    add->setImageEdgeInsets({10, 40, 10, 10});
    labelAt(recipientPersonsName, {100, 5, width - 70 - 100, labelHeight})->setText(text);
    recipientPersonsName->setFont(ui::Font::system(14));
    recipientPersonsName->setNumberOfLines(0);
}

void HomeworkTableViewCell::creatSubjectCellItem(const std::optional<std::string>& subjectName) {
    const double width = composeCellScreenWidth();
    labelAt(subjectType, {10, 0, 80, kComposeCellRowHeight})->setText("选择科目:");
    buttonAt(selectSubjectBtn, {100, 0, width - 100, kComposeCellRowHeight},
             &HomeworkTableViewCellDelegate::selectSubjectBtnActionDelegate);
    labelAt(selectedSubject, {width - 100, 0, 60, kComposeCellRowHeight})->setText(subjectName.value_or(""));
    contentView()->bringSubviewToFront(selectSubjectBtn);
}

void HomeworkTableViewCell::creatHomeworkContentCellItem_isReload_isNeedShowKeyboard(
    const std::optional<std::string>& content, bool /*isReload*/, bool isNeedShowKeyboard) {
    const double width = composeCellScreenWidth();
    if (!contentPanel_) {
        contentPanel_ = ui::make<ui::View>(ui::Rect{0, 0, width, 300});
        contentPanel_->setBackgroundColor(ui::Color::white());
        contentView()->addSubview(contentPanel_);
        homeworkContent = ui::make<HomeworkTextView>(ui::Rect{0, 0, width, 240});
        homeworkContent->setFont(ui::Font::system(15));
        homeworkContent->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs(this)));
        contentPanel_->addSubview(homeworkContent);
        wordCountLabel = ui::make<ui::Label>(ui::Rect{width - 160, 250, 150, 20});
        wordCountLabel->setText(fmt::format("还能输入{}个字", kMaxContentLength));
        wordCountLabel->setTextAlignment(ui::TextAlignment::Right);
        contentPanel_->addSubview(wordCountLabel);
    }
    const bool hasContent = content && !content->empty();
    if (hasContent) {
        homeworkContent->setText(*content);
    }
    if (!subjectType) {
        subjectType = ui::make<ui::Label>(ui::Rect{10, 20, 150, 40});
        subjectType->setFont(ui::Font::system(15));
        subjectType->setTextColor(ui::Color::hex("#A8A8A8"));
        subjectType->setBackgroundColor(ui::Color::clear());
        homeworkContent->addSubview(subjectType);
    }
    subjectType->setText(hasContent ? "" : kContentPlaceholder);
    if (isNeedShowKeyboard) {
        os::dispatch_after(kComposeCellShowKeyboardDelay, [weak = std::weak_ptr(homeworkContent)] {
            if (auto textView = weak.lock()) {
                textView->becomeFirstResponder();
            }
        });
    }
}

void HomeworkTableViewCell::creatSendCell(bool isSendSelf) {
    const double width = composeCellScreenWidth();
    labelAt(recipientName, {10, 0, width / 2, kComposeCellRowHeight})->setText("抄送给自己");
    const double boxX = width * 13 / 16;
    const double boxWidth = width / 8;
    if (!selectSubjectBtn) {
        selectSubjectBtn = ui::make<ui::Button>();
        // The box flips before the composer hears of the tap.
        selectSubjectBtn->addAction(ui::ControlEvent::TouchUpInside,
                                    [](ui::Control& sender) { sender.setSelected(!sender.isSelected()); });
        wireReport(*selectSubjectBtn, &HomeworkTableViewCellDelegate::issendselfDelegate);
        contentView()->addSubview(selectSubjectBtn);
    }
    const auto& box = selectSubjectBtn;
    box->setFrame({boxX + (boxWidth - 24) / 2, 8, 24, 24});
    box->setBackgroundImage(ui::Image::named("login_unchecked@2x.png"), ui::ControlState::Normal);
    box->setBackgroundImage(ui::Image::named("login_checked@2x.png"), ui::ControlState::Selected);
    box->setSelected(isSendSelf);
}

void HomeworkTableViewCell::creatPhotoCellItem() {}

void HomeworkTableViewCell::buildVoiceBubble(ui::Rect frame, double captionX, const std::string& duration) {
    const int seconds = saturatingInt32Value(duration);
    if (!voiceView) {
        voiceView = ui::make<ui::View>();
        contentView()->addSubview(voiceView);
        playButton = ui::make<PlayAudioButton>();
        voiceView->addSubview(playButton);
        voiceCaption_ = ui::make<ui::Label>();
        voiceCaption_->setText("语音");
        voiceView->addSubview(voiceCaption_);
    }
    voiceView->setFrame(frame);
    voiceView->setHidden(seconds <= 0);
    voiceCaption_->setFrame({captionX, 0, 40, frame.size.height});
    labelAt(voiceTimeLabel, {frame.origin.x + frame.size.width + 12, frame.origin.y + (frame.size.height - 12) / 2,
                             100, 12})
        ->setText(duration + "s");
    voiceTimeLabel->setHidden(seconds <= 0);
}

void HomeworkTableViewCell::buildTimingAndTemplate(const std::optional<std::string>& timing,
                                                   ui::Rect templateFrame) {
    const auto save = buttonAt(saveModelBtn, templateFrame, &HomeworkTableViewCellDelegate::saveModelBtnActionDelegate);
    save->setTitle("保存为模板");
    const bool timed = timing && !timing->empty();
    const double captionY = templateFrame.origin.y - 17 - 11;
    const double timeY = captionY - 16 - 13;
    labelAt(timingCaption, {templateFrame.origin.x, captionY, templateFrame.size.width, 11})->setText("定时发送");
    timingCaption->setHidden(!timed);
    labelAt(selectedSubject, {templateFrame.origin.x, timeY, templateFrame.size.width, 13})
        ->setText(timed ? *timing : "");
    selectedSubject->setTextAlignment(ui::TextAlignment::Center);
    buttonAt(timingCancelBtn, {templateFrame.origin.x, timeY, templateFrame.size.width, 40},
             &HomeworkTableViewCellDelegate::timingCancelBtnDelegate);
}

void HomeworkTableViewCell::creatVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(
    const std::optional<std::string>& timing, const std::string& duration, const std::string& filePath,
    double height) {
    const double width = composeCellScreenWidth();
    buildVoiceBubble({15, 14.5, 140, 30}, 20, duration);
    playButton->setDirection_withFrame_WithFilePath(false, {0, 0, 140, 30}, filePath);
    voiceView->bringSubviewToFront(voiceCaption_);
    if (!deleteVoiceBtn) {
        deleteVoiceBtn = ui::make<ui::Button>(ui::Rect{110, 5, 20, 20});
        deleteVoiceBtn->setImage(ui::Image::named("Voice_Cancel_Image"));
        wireReport(*deleteVoiceBtn, &HomeworkTableViewCellDelegate::deleteRecordVoiceBtnActionDelegate);
    }
    voiceView->addSubview(deleteVoiceBtn);
    buildTimingAndTemplate(timing, {width - 148, height - 54, 132, 44});
}

void HomeworkTableViewCell::creatOfficeMessageVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(
    const std::optional<std::string>& timing, const std::string& duration, const std::string& filePath,
    double height) {
    creatVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(timing, duration, filePath, height);
    const double width = composeCellScreenWidth();
    const ui::Rect templateFrame{width - 116, height - 54, 100, 30};
    buildTimingAndTemplate(timing, templateFrame);
    buttonAt(viewHistoryBtn, {templateFrame.origin.x - 110, templateFrame.origin.y, 100, 30},
             &HomeworkTableViewCellDelegate::viewHistoryBtnActionDelegate)
        ->setTitle("收发记录");
}

void HomeworkTableViewCell::creatDetailVoiceCellItemNow_indexPath(
    const std::shared_ptr<MessageDetailHomeAndSchoolDTO>& record) {
    if (!record || record->msgAttachmentVoice.empty() || !record->msgAttachmentVoice.front()) {
        return;
    }
    const auto& voice = *record->msgAttachmentVoice.front();
    buildVoiceBubble({20, 5, 140, 30}, 10, std::to_string(saturatingInt32Value(voice.voiceTime)));
    playButton->setDirection_withFrame_WithUrl(false, {0, 0, 140, 30}, voice.attachmentUrl);
    voiceView->bringSubviewToFront(voiceCaption_);
    voiceTimeLabel->setFrame({160 + 20, 0, 100, 40});
}

bool HomeworkTableViewCell::textViewShouldBeginEditing(ui::TextView&) {
    if (subjectType) {
        subjectType->setHidden(true);
    }
    return true;
}

void HomeworkTableViewCell::textViewDidBeginEditing(ui::TextView& textView) {
    if (auto delegate = delegate_.lock()) {
        delegate->textViewDidBeginEditingDelegate(textView);
    }
}

void HomeworkTableViewCell::textViewDidEndEditing(ui::TextView& textView) {
    if (subjectType && textView.text().empty()) {
        subjectType->setText(kContentPlaceholder);
        subjectType->setHidden(false);
    }
    // The composer judges the typed body, not the last template it filled in.
    if (auto delegate = delegate_.lock()) {
        delegate->textViewDidEndEditingDelegate(textView);
    }
}

void HomeworkTableViewCell::textViewDidChange(ui::TextView& textView) {
    const auto left = static_cast<long>(kMaxContentLength) - static_cast<long>(Utf16::length(textView.text()));
    if (wordCountLabel) {
        wordCountLabel->setText(fmt::format("您可以输入{}个字", left));
    }
}

bool HomeworkTableViewCell::shouldChangeText(ui::TextView& textView, ui::TextRange, const std::string& replacement) {
    if (replacement == "\n") {
        textView.resignFirstResponder();
        os::NotificationCenter::defaultCenter().post(kRestoreNotification);
        return false;
    }
    return true;
}

}  // namespace lumesca

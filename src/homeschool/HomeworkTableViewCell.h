#pragma once

#include <memory>
#include <optional>
#include <string>

#include "homeschool/HomeworkTableViewCellDelegate.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class HomeworkTextView;
class MessageDetailHomeAndSchoolDTO;
class PlayAudioButton;

// One row of a compose form (recipients, subject, body, copy to self, photos, voice) or the voice row of a
// message detail. A builder runs on every display of the row: it makes the row's views on first use and sets
// their frames, texts and visibility again each time, so a reused cell shows only its new row. Taps go to the
// delegate; the body's text view reports the end of editing so that the composer judges what was typed.
class HomeworkTableViewCell : public ui::TableViewCell, public ui::TextViewDelegate {
  public:
    static constexpr int kMaxContentLength = 500;
    static constexpr const char* kRestoreNotification = "RestoreHomeWorkView";
    static constexpr const char* kContentPlaceholder = "编辑文字内容";

    using ui::TableViewCell::TableViewCell;

    void setDelegate(std::weak_ptr<HomeworkTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    void creatRecipientPersonCellItem_fromOfficeMessage(const std::optional<std::string>& names, bool isOffice);
    void creatSubjectCellItem(const std::optional<std::string>& subjectName);
    void creatHomeworkContentCellItem_isReload_isNeedShowKeyboard(const std::optional<std::string>& content,
                                                                  bool isReload, bool isNeedShowKeyboard);
    // `isSendSelf` is the composer's own flag: the box shows what will be sent.
    void creatSendCell(bool isSendSelf);
    void creatPhotoCellItem();
    void creatVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(const std::optional<std::string>& timing,
                                                                        const std::string& duration,
                                                                        const std::string& filePath,
                                                                        double height);
    void creatOfficeMessageVoiceCellItem_timingDateStr_voiceTimeLength_audioFilePath(
        const std::optional<std::string>& timing, const std::string& duration, const std::string& filePath,
        double height);
    void creatDetailVoiceCellItemNow_indexPath(const std::shared_ptr<MessageDetailHomeAndSchoolDTO>& record);

    // The rows' views, made by the builders that use them.
    std::shared_ptr<ui::Label> recipientName;
    std::shared_ptr<ui::Label> recipientPersonsName;
    std::shared_ptr<ui::Button> addRecipientBtn;
    std::shared_ptr<ui::Label> subjectType;
    std::shared_ptr<ui::Label> selectedSubject;
    std::shared_ptr<ui::Button> selectSubjectBtn;
    std::shared_ptr<HomeworkTextView> homeworkContent;
    std::shared_ptr<ui::Label> wordCountLabel;
    std::shared_ptr<ui::View> voiceView;
    std::shared_ptr<PlayAudioButton> playButton;
    std::shared_ptr<ui::Button> deleteVoiceBtn;
    std::shared_ptr<ui::Label> voiceTimeLabel;
    std::shared_ptr<ui::Button> saveModelBtn;
    std::shared_ptr<ui::Button> viewHistoryBtn;
    std::shared_ptr<ui::Label> timingCaption;
    std::shared_ptr<ui::Button> timingCancelBtn;

    // The body's typing.
    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    void textViewDidChange(ui::TextView& textView) override;
    bool shouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& replacement) override;

  private:
    using Report = void (HomeworkTableViewCellDelegate::*)(ui::Control&);

    std::shared_ptr<ui::Label> labelAt(std::shared_ptr<ui::Label>& label, ui::Rect frame);
    void wireReport(ui::Button& button, Report operation);
    std::shared_ptr<ui::Button> buttonAt(std::shared_ptr<ui::Button>& button, ui::Rect frame, Report report);
    void buildVoiceBubble(ui::Rect frame, double captionX, const std::string& duration);
    void buildTimingAndTemplate(const std::optional<std::string>& timing, ui::Rect templateFrame);
    void report(Report operation, ui::Control& sender);

    std::weak_ptr<HomeworkTableViewCellDelegate> delegate_;
    std::shared_ptr<ui::View> contentPanel_;
    std::shared_ptr<ui::ImageView> separator_;
    std::shared_ptr<ui::Label> voiceCaption_;
};

}  // namespace lumesca

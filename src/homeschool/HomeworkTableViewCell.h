#pragma once

#include <functional>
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
// their frames, texts and visibility again each time, so a reused cell shows only its new row. The rows
// share a handful of views (the subject caption is also the body's placeholder and the voice caption), which
// is safe because each row kind has a reuse identifier of its own. Taps go to the delegate; the body's text
// view also reports the start and end of editing so that the composer judges what was typed.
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
    std::shared_ptr<ui::Label> recipientName;         // recipients caption; the voice rows' duration
    std::shared_ptr<ui::Label> subjectType;           // subject, copy-to-self and voice captions; body placeholder
    std::shared_ptr<ui::Label> selectedSubject;       // chosen subject; the timed-send time
    std::shared_ptr<ui::Label> recipientPersonsName;  // recipients' names; the "定时发送" caption
    std::shared_ptr<HomeworkTextView> homeworkContent;
    std::shared_ptr<ui::Button> addRecipientBtn;
    std::shared_ptr<ui::Button> selectSubjectBtn;  // subject button; copy-to-self box; delete-recording button
    std::shared_ptr<ui::Button> saveModelBtn;
    std::shared_ptr<ui::Button> viewHistoryBtn;
    std::shared_ptr<ui::Button> timingCancelBtn;
    std::shared_ptr<ui::ImageView> line;
    std::shared_ptr<ui::ImageView> rightImage;
    std::shared_ptr<ui::View> voiceView;
    std::shared_ptr<ui::ImageView> voiceBackgroundView;
    std::shared_ptr<PlayAudioButton> playAudioBtn;
    std::shared_ptr<ui::View> contentPanel;
    std::shared_ptr<ui::Label> remainLengthLabel;

    // The body's typing. The start of editing is not reported: a composer lays its tap-outside catcher over
    // the form only with its date picker; over a form being typed in, it would swallow the next tap.
    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    void textViewDidChange(ui::TextView& textView) override;
    bool shouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& replacement) override;

  private:
    using Report = void (HomeworkTableViewCellDelegate::*)(ui::Control&);
    using Tap = std::function<void(HomeworkTableViewCell&, ui::Control&)>;

    // Each view is made on first use with its look and added to the content view; later builds only place
    // and fill it.
    ui::Label& ensureRecipientName();
    ui::Label& ensureSubjectType();
    ui::Label& ensureSelectedSubject();
    ui::Label& ensureRecipientPersonsName();
    ui::Button& ensureAddRecipientBtn();
    ui::Button& ensureSelectSubjectBtn();
    ui::Button& ensureSaveModelBtn();
    ui::Button& ensureViewHistoryBtn();
    ui::Button& ensureTimingCancelBtn();
    ui::ImageView& ensureLine();
    ui::ImageView& ensureRightImage();
    ui::View& ensureVoiceView();
    void ensureContentPanel();

    // A build replaces the button's tap: however often a row is rebuilt, one tap gives one report.
    void attachTap(ui::Button& button, Tap tap);
    void attachReport(ui::Button& button, Report operation);
    void report(Report operation, ui::Control& sender);

    // The voice rows. `bubbleFrame` is the voice container's place in the row.
    void buildVoiceBubble(ui::Rect bubbleFrame, double captionX, int seconds);
    void buildComposerVoiceRow(const std::optional<std::string>& timing, const std::string& duration,
                               const std::string& filePath, ui::Rect templateFrame);
    void buildTimingOverTemplate(const std::optional<std::string>& timing, ui::Rect templateFrame);

    std::weak_ptr<HomeworkTableViewCellDelegate> delegate_;
};

}  // namespace lumesca

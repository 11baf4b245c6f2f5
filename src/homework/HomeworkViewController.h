#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/AccountLeftovers.h"
#include "foundation/HomeAndSchoolSendInfoDTO.h"
#include "homeschool/HomeworkTableViewCellDelegate.h"
#include "homeschool/RecipientListViewControllerDelegate.h"
#include "homeschool/toolBarView.h"
#include "homework/HomeworkTemplateEntry.h"
#include "homework/SubjectSelectViewControllerDelegate.h"
#include "media/RecordingDelegate.h"
#include "platform/sdk/AssetPickerController.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableViewProtocols.h"
#include "platform/ui/TextRange.h"
#include "screens/BaseViewController.h"
#include "widgets/ApplyReasonView.h"
#include "widgets/CommonAlertViewDelegate.h"
#include "widgets/ImageContentView.h"

namespace ui {
class DatePicker;
class TableView;
class View;
}  // namespace ui

namespace lumesca {

class HomeworkTableViewCell;
class HomeworkTextView;
class RecordTipView;

// The screen on which a teacher writes one homework message and sends it: recipients, a subject, a body of
// at most 500 characters, up to 8 photos, one voice note, an optional send time and a copy to self. It
// opens with the recipients and subject of the last message of its kind, and sends through the gateway:
// photos one at a time, then the voice, then "sendMessage". The notice and remark composers derive from it
// and change its kind codes and some rows (see the virtual operations). Main thread only.
class HomeworkViewController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public HomeworkTableViewCellDelegate,
                               public toolBarViewDelegate,
                               public InputAndUploadViewDelegate,
                               public RecipientListViewControllerDelegate,
                               public SubjectSelectViewControllerDelegate,
                               public HomeworkDelegate,
                               public ChooseModeViewControllerDelegate,
                               public ImageContentViewDelegate,
                               public CommonAlertViewDelegate,
                               public RecordingDelegate,
                               public sdk::ImagePickerControllerDelegate,
                               public sdk::AssetPickerControllerDelegate,
                               public ApplyReasonViewDelegate {
  public:
    static constexpr int kMaxContentLength = 500;
    static constexpr int kMaxPhotos = 8;
    static constexpr int kMaxVoiceSeconds = 30;
    static constexpr double kUploadSizeTarget = 204800.0;
    static constexpr double kLeaveDelay = 1.0;
    static constexpr int kSendAlertTag = 101;
    static constexpr int kLeaveAlertTag = 102;
    static constexpr int kCancelTimingAlertTag = 103;
    static constexpr const char* kRequestFailed = "请求失败";
    static constexpr const char* kTimedSendSet = "定时设置成功，系统将在该时间准时发送。";

    void init() override;
    ~HomeworkViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- Form table ----
    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 0.0000001; }
    void didSelectRow(ui::TableView&, const ui::IndexPath&) override {}
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    // Whether the logged-in user's own contact entry carries a number: the form then has the copy-to-self row.
    bool hasOwnNumber() const;

    // ---- Content cell ----
    void addRecipientBtnActionDelegate(ui::Control& sender) override;
    void selectSubjectBtnActionDelegate(ui::Control& sender) override;
    void issendselfDelegate(ui::Control& sender) override;
    void saveModelBtnActionDelegate(ui::Control& sender) override;
    void timingCancelBtnDelegate(ui::Control& sender) override;
    void deleteRecordVoiceBtnActionDelegate(ui::Control& sender) override;
    void textViewDidBeginEditingDelegate(ui::TextView& textView) override;
    void textViewDidEndEditingDelegate(ui::TextView& textView) override;
    void reloadTable_isPaste_range(bool isPaste, ui::TextRange range, double height) override;
    void reloadTable_range(ui::TextRange range, double height) override;
    void changetheheight(double height) override;

    // ---- Recipients, subject, templates ----
    void doneBtnActionDelegate_selectFriendData_friendsData_originalFriendsData(
        ui::Control* sender, const RecipientMembersByGroup& chosen, const RecipientMembersByGroup& all,
        const std::vector<std::shared_ptr<FriendGroup>>& groups) override;
    void setSubjectCall(const SubjectListDTO& subject) override;
    void onReturnSelectedHomeworkModel(const std::optional<std::string>& text) override;
    void tableViewdidSelectRowAtIndexPathChooseModeViewDelegate(const std::string& text) override;

    // ---- Alerts, bar buttons, tool bar ----
    void alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) override;
    void backBtnClicked() override;
    void settingBtnClicked() override;
    void sendBtnClicked() override;
    void toolBarBtnActionDelegate(std::int64_t tag) override;
    void restoreSelfViewFrame();
    void hiddenKeyboardBtnAction(ui::Control& sender) override;

    // ---- Send flow ----
    void sendHomeAndSchoolPhotoRequest_number(std::vector<ui::ImagePtr> photos, std::size_t index);
    void parseImageReturnData_imageArr(const nlohmann::json& reply, std::vector<ui::ImagePtr> remaining);
    void postSendMessageVoiceRequest();
    void parseVoiceReturnData(const nlohmann::json& reply);
    // The message command; the composers of other kinds send their own.
    virtual void postSendMessageRequest();
    void sendMessageSuccess();
    static std::string changNilData(const std::optional<std::string>& text) { return text.value_or(""); }
    // The JPEG sent for a photo: the quality that brings a full-quality encoding near 200 KB, at most 1.0.
    // Nothing when the photo cannot be encoded.
    static std::optional<std::string> uploadJpegOf(const ui::ImagePtr& photo);

    // ---- Photos and voice ----
    void addPhotoBtnActionImageContentViewDelegate(ui::Button& button) override;
    void selectedImage_imageArr(const ui::ImagePtr& image, const std::vector<ui::ImagePtr>& images) override;
    void changeImageByCamera();
    void selectPhotoFromAlbum();
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;
    void assetPickerController_didFinishPickingAssets(sdk::AssetPickerController& picker,
                                                      const std::vector<sdk::Asset>& assets) override;
    void assetPickerControllerDidCancel(sdk::AssetPickerController& picker) override;
    // The image drawn into a new one of the given size (in points, one pixel each); nothing for an image
    // without pixels or an empty size.
    static ui::ImagePtr scaleFromImage_toSize(const ui::ImagePtr& image, ui::Size size);
    // The photos in the grid, the add tile not counted.
    std::size_t photoCount() const;
    // A picked photo as the message keeps it: JPEG of quality 0.5, decoded again. Nothing when it cannot be.
    static ui::ImagePtr keptPhotoOf(const ui::ImagePtr& picked);
    void startRecord() override;
    void setAudioRecprdingTipViewStateIn(bool isOutside) override;
    void cancenRecord() override;
    // Ends the recording without keeping it: the overlay goes and the recorder stops.
    void endRecordAndSend(const std::string* unused) override;
    void recordingStopped() override {}
    void recordingFinishedWithFileName_time(const std::string& fileName, double time) override;
    void recordingTimeout(const std::string& fileName) override;
    void recordingFailed(const std::string& failureInfo) override;
    void levelMeterChanged(float levelMeter) override;
    void removeTipView();
    void addPhotoBtn();
    void openTemplates();
    void showTimingDatePicker();

    // ---- Send time and templates ----
    const std::shared_ptr<ui::DatePicker>& timingDatePickerView();
    void timingDatePickerAction(ui::Control& sender);
    // A bar "取消" | "完成" for the date picker; nothing shows it and its buttons do nothing.
    std::shared_ptr<ui::View> timingDatePickerToolBar();
    void cancelBarBtnAction(ui::Control&) {}
    void doneBarBtnAction(ui::Control&) {}
    void sureBtnActionApplyReasonViewDelegate_textViewContent(const std::shared_ptr<ui::Button>& button,
                                                              ui::TextView& nameField) override;
    void cancelBtnActionApplyReasonViewDelegate(const std::shared_ptr<ui::Button>& button) override;

    // ---- State ----
    std::string smsMessageTypeStr = "14";
    std::string sendTypeStr = "ZY";
    std::string classRoomIdsStr;
    std::string userIdsStr;
    std::optional<std::string> recipientPerson;
    std::string subjectId;
    std::optional<std::string> subjectName;
    std::string homeworkContentStr;
    std::shared_ptr<HomeworkTextView> homeworkContent;
    std::string imageStr;
    std::string voiceStr;
    std::optional<std::string> audioFilePath;
    std::int64_t m_duration = 0;
    std::string timingDateStr;
    std::string timingStr;
    std::string voteJsonStr;
    int issendself = 1;
    double homeworkContentHeight = 162.0;
    ui::Color bgColor = ui::Color::white(0.95);
    bool isReload = false;
    bool isNeedShowKeyboard = false;
    ui::TextRange textViewRange{0, 0};
    bool isRecordSuccess = false;

    std::shared_ptr<HomeworkTableViewCell> homeworkContentCell;
    std::shared_ptr<ImageContentView> imageContView;
    std::shared_ptr<toolBarView> toolBar;
    std::shared_ptr<ui::TableView> homeworkTableView;
    std::shared_ptr<RecordTipView> m_tipView;
    std::shared_ptr<ui::DatePicker> timingDatePicker;
    std::shared_ptr<ApplyReasonView> saveModelView;
    std::shared_ptr<HomeAndSchoolSendInfoDTO> homeAndSchoolSendInfoDto;

  protected:
    // The row a form index shows, whatever the form's length.
    enum class FormRow { Recipients, Subject, Content, SendSelf, Photos, Voice };
    virtual FormRow formRowAt(int row) const;
    // The subject row's height: the notice and remark forms have none.
    virtual double subjectRowHeight() const { return 40; }
    // What a wrapping recipients text adds to the row, and what the voice row gives up to the rows above.
    virtual double recipientRowMargin() const { return 10; }
    virtual double voiceRowMargin() const { return 100; }
    virtual const char* sendSelfCellIdentifier() const { return "selfsendCell"; }
    // Redraws the form after a change the user made elsewhere; the keyboard stays down.
    void reloadForm();
    // Ends a send that cannot go on: the tip, the right button back, no waiting view left.
    void failSend(const std::string& tip);
    void showTip(const std::string& text);
    void showAlert(int tag, const std::string& title, const std::string& text, const std::string& cancel,
                   const std::string& action);
    void startSendChecks();
    // The server took the message: "发送成功", or, for a timed one, that its time is set.
    void showAcceptedTip();
    // A picked or taken photo as the message keeps it, and the JPEG a kept photo is uploaded as.
    virtual ui::ImagePtr photoToAttach(const ui::ImagePtr& picked) const { return keptPhotoOf(picked); }
    virtual std::optional<std::string> uploadJpegFor(const ui::ImagePtr& photo) const { return uploadJpegOf(photo); }
    // Why an album pick of `picked` items is refused (the picker then stays open), or nothing.
    virtual std::optional<std::string> albumPickRefusal(std::size_t picked) const;
    // A photo was taken with the camera; it is about to be attached.
    virtual void prepareCameraPhotoStore() {}
    // The photo strip's frame once it shows two rows.
    virtual ui::Rect twoRowPhotoStripFrame(bool fromCamera) const;
    // A recording under 1 s was released on the button: its file is already deleted.
    virtual void recordingTooShort() {}
    // Fills the recipients and voice rows.
    virtual void buildRecipientRow(HomeworkTableViewCell& cell);
    virtual void buildVoiceRow(HomeworkTableViewCell& cell);
    // Whether the recipient picker lists the office groups rather than the classes.
    virtual bool picksOfficeRecipients() const { return false; }
    // Takes the recipients and the subject of the last message of this kind.
    virtual void prefillFromLastUsed();
    // The body a template is saved with, or nothing and the refusal's text.
    virtual std::optional<std::string> templateBodyToSave(std::string& refusal) const;
    virtual std::string templateTypeToSave() const { return smsMessageTypeStr; }
    void buildToolBar();
    double photoGridHeight() const;
    double voiceRowHeight() const;

  private:
    void beginRecording();
    // A release on the voice button, or the 30 s limit: the recording ends and is kept.
    void keepRecording();
    void takeFinishedRecording(const std::string& fileName, double time);

    // The account that wrote the message leaves: what it uploaded is forgotten and no later step sends
    // anything of it, whoever logs in next.
    void endSendOfLeavingAccount();

    // Counts presses of the voice button, so that a stop scheduled for one press never ends a later one.
    std::uint64_t recordingPress_ = 0;
    bool writerLeft_ = false;
    // Last, so that it goes first: the emptier reaches into the fields above.
    AccountLeftovers::Registration sendEndsWithAccount_;
};

}  // namespace lumesca

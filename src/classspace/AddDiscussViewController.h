#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "classspace/ADTDiscussMsg.h"
#include "classspace/DiscussMainView.h"
#include "media/RecordingDelegate.h"
#include "platform/sdk/ImagePickerController.h"
#include "screens/BaseViewController.h"

namespace img {
class Bitmap;
}

namespace lumesca {

// The composer of a class discussion around DiscussMainView: text, one picture uploaded ahead of the text,
// or a voice recording sent on its own. Mode 0 writes a new discussion in the record's class; modes 1 (a
// comment) and 2 (a forward) quote the record handed in. It pops once the server took the message, and tells
// its opener to refresh.
class AddDiscussViewController : public BaseViewController,
                                 public DiscussMainViewDelegate,
                                 public RecordingDelegate,
                                 public sdk::ImagePickerControllerDelegate {
  public:
    enum Mode { kNewDiscussion = 0, kComment = 1, kForward = 2 };
    static constexpr double kShortestRecording = 1.0;

    void initWithDiscussMsg_withHeight_withType(const ADTDiscussMsg& message, std::shared_ptr<FloatCellHeight> heights,
                                                int type);
    void viewDidLoad() override;

    // ---- The compose view ----
    void backBtnClicked() override;
    void sendMsgWith(const std::shared_ptr<ADTDiscussMsg>& message) override;
    void selectEmotionBtn() override;
    void selectTakePhotoBtn() override;
    void selectPhotoBtn() override;
    void startRecord() override;
    void cancenRecord() override;
    void endRecordAndSend() override;

    // ---- The picture ----
    void imagePickerController_didFinishPickingMediaWithInfo(sdk::ImagePickerController& picker,
                                                             const sdk::PickedMedia& media) override;
    void imagePickerControllerDidCancel(sdk::ImagePickerController& picker) override;
    void uploadPicture(const img::Bitmap& picture);

    // ---- The recorder ----
    void recordingStopped() override {}
    void recordingFinishedWithFileName_time(const std::string& fileName, double time) override;
    void recordingTimeout(const std::string& fileName) override;
    void levelMeterChanged(float levelMeter) override;
    void sendRecording(const std::string& fileName, double time);

    const std::shared_ptr<ADTDiscussMsg>& m_currentMsg() const { return message_; }
    const std::shared_ptr<DiscussMainView>& m_mainView() const { return mainView_; }
    int m_ViewType() const { return viewType_; }

  private:
    void showTip(const std::string& text);
    // The quoted discussion's id as sent: "0" for a new one.
    std::string quotedId() const;
    void finishSend(const nlohmann::json& reply, bool refreshBeforePop);

    std::shared_ptr<ADTDiscussMsg> message_;
    std::shared_ptr<FloatCellHeight> heights_;
    int viewType_ = kNewDiscussion;
    std::int64_t quotedId_ = 0;
    std::shared_ptr<DiscussMainView> mainView_;
};

}  // namespace lumesca

#pragma once

#include <memory>
#include <string>

#include "classspace/ClassSpacePostScreenEntry.h"
#include "classspace/ClassSpaceSyncRow.h"
#include "media/RecordingDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "screens/BaseViewController.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace lumesca {

// "声音": hold to talk, let go to post. The recording (Speex in Ogg, from the shared recorder) is uploaded with
// "senddynamicattachment" type "2", which publishes the voice post by itself; the screen closes once the
// server took it. Recordings under 1 s are thrown away. There is no longest: the recorder's one-minute report
// changes nothing, and a recording goes on until the finger lifts.
class AddVoiceViewController : public BaseViewController,
                               public ClassSpacePostScreenEntry,
                               public RecordingDelegate {
  public:
    static constexpr double kShortestRecording = 1.0;

    void initWithClassId_bSyncNotice(const std::string& classId, bool syncNotice) override;
    void viewDidLoad() override;

    // ---- The record button ----
    void startRecord();
    void endRecord();
    void cancelRecord();
    void showWhiteTipView();
    void showRedTipView();
    void CheckedNoticeSync();
    // Gestures the screen could offer besides the button (none is attached): an upward swipe cancels, a long
    // press records while it lasts.
    void handleSwipeUp();
    void longPressToDo(ui::GestureState state);
    // Publishing an uploaded recording as a post of its own ("senddynamicmsg" type "3"); the upload already
    // publishes it, so nothing calls this.
    void SendVoiceTopic(const std::string& uploadedPath);

    // ---- The recorder ----
    void recordingStopped() override {}
    void recordingFinishedWithFileName_time(const std::string& fileName, double time) override;
    void recordingTimeout(const std::string& /*fileName*/) override {}
    void recordingFailed(const std::string& /*failureInfo*/) override {}
    void levelMeterChanged(float levelMeter) override;

    // The "0"/"-1" notice value the upload carries.
    std::string noticeValue() const;

    const std::string& strClassId() const { return strClassId_; }
    bool bSyncNotice() const { return bSyncNotice_; }
    const std::shared_ptr<ui::View>& viewBK() const { return viewBK_; }
    const std::shared_ptr<ui::ImageView>& viewSpeaker() const { return viewSpeaker_; }
    const std::shared_ptr<ui::Button>& btnSpeaker() const { return btnSpeaker_; }
    const ClassSpaceSyncRow& noticeRow() const { return noticeRow_; }

  private:
    void sendRecording(const std::string& fileName, double time);
    void showTip(const std::string& text);

    std::string strClassId_;
    bool bSyncNotice_ = false;
    std::shared_ptr<ui::View> viewBK_;
    std::shared_ptr<ui::ImageView> viewSpeaker_;
    std::shared_ptr<ui::Button> btnSpeaker_;
    ClassSpaceSyncRow noticeRow_;
};

}  // namespace lumesca

#pragma once

#include <memory>
#include <string>

#include "chat/InputAndUploadView.h"
#include "chat/SelectFileView.h"
#include "media/RecordingOverlay.h"

namespace ui {
class View;
}

namespace lumesca {

// What a screen around the chat input bar passes on to its owner: the more panel's buttons and
// hold-to-talk; every report is optional.
class InputBarListener {
  public:
    virtual ~InputBarListener() = default;
    virtual void selectEmotionBtn() {}
    virtual void selectTakePhotoBtn() {}
    virtual void selectPhotoBtn() {}
    virtual void selectLocationBtn() {}
    virtual void startRecord() {}
    virtual void cancenRecord() {}
    virtual void endRecordAndSend() {}
};

// The part of the chat and discussion screens that answers the input bar and its more panel: it shows the
// recording tips over the screen and passes each press on to the screen's listener. Main thread only.
class InputBarHost : public InputAndUploadViewDelegate, public SelectFileViewDelegate {
  public:
    void startRecord() override;
    void cancenRecord() override;
    void endRecordAndSend(const std::string* unused) override;
    void setAudioRecprdingTipViewStateIn(bool outside) override;
    void selectEmotionBtn() override;
    void selectTakePhotoBtn() override;
    void selectPhotoBtn() override;
    void selectLocationBtn() override;

    void setVolumeIndex(int level);
    void showLackOfTimeTipView();
    void removeTipView();

  protected:
    virtual std::shared_ptr<InputBarListener> inputBarListener() const = 0;
    // The screen the recording tips sit in the middle of.
    virtual ui::View& recordingSurface() = 0;
    const RecordingOverlay& recording() const { return recording_; }

  private:
    RecordingOverlay recording_;
};

}  // namespace lumesca

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Hold-to-record on the tool bar's voice button reports to the chat input bar's delegate: one class of that
// name, whose startRecord, setAudioRecprdingTipViewStateIn and cancenRecord the bar calls.
#include "chat/InputAndUploadView.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

namespace lumesca {

// Taps on the compose tool bar. Both operations are optional.
class toolBarViewDelegate {
  public:
    virtual ~toolBarViewDelegate() = default;
    virtual void toolBarBtnActionDelegate(std::int64_t /*tag*/) {}
    virtual void sendBtnClicked() {}
};

// The strip of equal buttons along the bottom of the composers. The owner sets the count, images and titles,
// then builds it once; taps report the button's tag, and the button with tag 1 alone turns press, slide and
// release-outside into hold-to-record events.
class toolBarView : public ui::View {
  public:
    static constexpr int kVoiceButtonTag = 1;

    using ui::View::View;

    void creatToolBarViewItem();
    // After a recording time-out: stops hold-to-record when the last button built is the voice button.
    void disEnableTouchInAudioBtn();

    std::int64_t toolBarBtnNumber = 0;
    std::vector<ui::ImagePtr> toolBarBtnImageArr;
    std::vector<ui::ImagePtr> toolBarBtnSelectedImageArr;
    std::vector<std::string> toolBarBtnNames;
    std::weak_ptr<toolBarViewDelegate> delegate;
    std::weak_ptr<InputAndUploadViewDelegate> voiceDelegate;
    // The last button built.
    std::shared_ptr<ui::Button> toolBarBtn;

    const std::shared_ptr<ui::Button>& voiceButton() const { return voiceButton_; }

  private:
    void attachHoldToRecord(ui::Button& button);

    std::shared_ptr<ui::Button> voiceButton_;
};

}  // namespace lumesca

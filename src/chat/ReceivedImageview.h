#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"

namespace ui {
class Button;
}

namespace lumesca {

// What a chat picture reports. Every operation is optional (empty here).
class ReceivedImageviewDelegate {
  public:
    virtual ~ReceivedImageviewDelegate() = default;
    virtual void longPressedInReceivedImageview() {}
    virtual void hideKeyboard() {}
    virtual void onSeeCurrentImageIdBigPicArray_andIndex(const std::vector<std::string>& /*paths*/,
                                                         std::size_t /*index*/) {}
};

// The picture inside a chat picture bubble: shows the thumbnail, knows the picture's address and the list of
// every picture of the conversation, and turns a tap into a request to browse them from this one and a long
// press into a request for its menu. Main thread only.
class ReceivedImageview : public ui::ImageView, public ui::GestureRecognizerDelegate {
  public:
    using ui::ImageView::ImageView;
    void init() override;

    void setNewFrame(ui::Rect frame);
    void imageTouched();
    // A picture without an address opens full-window over the key window, from its file when there is one.
    void expandImage();
    void longPress(ui::GestureRecognizer& recognizer);
    bool gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer() const { return false; }

    std::weak_ptr<ReceivedImageviewDelegate> m_delegate;
    bool isLocationSnap = false;
    std::string m_origianPicturePath;
    std::string m_strImageUrl;
    std::vector<std::string> ImageArr;
    std::string m_strToidenti;
    const std::shared_ptr<ui::Button>& m_btn() const { return btn_; }

  private:
    std::shared_ptr<ui::Button> btn_;
};

}  // namespace lumesca

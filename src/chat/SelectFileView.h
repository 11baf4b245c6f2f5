#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace lumesca {

class SelectFileViewDelegate {
  public:
    virtual ~SelectFileViewDelegate() = default;
    virtual void selectEmotionBtn() = 0;
    virtual void selectTakePhotoBtn() = 0;
    virtual void selectPhotoBtn() = 0;
    virtual void selectLocationBtn() = 0;
};

class ButtonInSelectFileView;

class ButtonInSelectFileViewDelegate {
  public:
    virtual ~ButtonInSelectFileViewDelegate() = default;
    virtual void clickedBtn(ButtonInSelectFileView& button) = 0;
};

// One large button of the chat's more panel; a tap tells its delegate.
class ButtonInSelectFileView : public ui::Button {
  public:
    static std::shared_ptr<ButtonInSelectFileView> initWithFrame_WithImg(const char* imageName, ui::Rect frame);
    using ui::Button::Button;

    void clicked();

    std::weak_ptr<ButtonInSelectFileViewDelegate> m_delegate;
};

// The chat's more panel under the input bar: emoji, camera and photos. A tap flashes the button for 0.1 s
// and tells the delegate 0.3 s after the tap. Main thread only.
class SelectFileView : public ui::View, public ButtonInSelectFileViewDelegate {
  public:
    static constexpr double kFlashSeconds = 0.1;
    static constexpr double kReportSeconds = 0.3;

    using ui::View::View;
    void init() override;

    void btnClicked(ui::Control& sender);
    void clickedBtn(ButtonInSelectFileView& button) override;
    void carryOnInstrument(int tag);

    std::weak_ptr<SelectFileViewDelegate> m_delegate;
};

}  // namespace lumesca

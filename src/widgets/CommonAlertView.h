#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "widgets/CommonAlertViewDelegate.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

namespace lumesca {

// The app's own alert, laid over the whole screen with the screen dimmed beneath. Three forms, each a
// white 303-point panel under a title band:
//   - message: a block of text and one or two buttons;
//   - list: a scrolling pick-one list of rows (SelectItem), and no button;
//   - input: a one-line text view holding a given text, and one or two buttons.
// It reports the press to its delegate by index and takes itself away at once; touches on the dimmed area
// do nothing. Make one per question with an initialiser, configure it, then show() it. Main thread only.
class CommonAlertView : public ui::View, public ui::TextViewDelegate {
  public:
    static constexpr double kPanelWidth = 303;
    static constexpr int kCancelButtonTag = 1000;
    static constexpr int kActionButtonTag = 1001;
    static constexpr int kFirstRowTag = 100;

    // The message form: one button showing the cancel title when `buttonTitle` is none, otherwise the
    // cancel button on the left and the action button on the right.
    static std::shared_ptr<CommonAlertView> initWithTitle_Contents_CanCelButton_buttonTitle(
        const std::string& title, const std::string& contents, const std::string& cancelTitle,
        const std::optional<std::string>& buttonTitle);
    // The list form, one row per text. `imageNames`: none for rows without pictures, one name for every
    // row, or a name per row (rows past the end of the list get no picture).
    static std::shared_ptr<CommonAlertView> initWithTitle_Images_Contents(
        const std::string& title, const std::optional<std::vector<std::string>>& imageNames,
        const std::vector<std::string>& contents);
    // The input form: the text view starts out holding `text`, editable.
    static std::shared_ptr<CommonAlertView> initWithTitle_PlaceHolder_CanCelButton_buttonTitle(
        const std::string& title, const std::string& text, const std::string& cancelTitle,
        const std::optional<std::string>& buttonTitle);

    CommonAlertView();

    void setDelegate(std::weak_ptr<CommonAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<CommonAlertViewDelegate> delegate() const { return delegate_.lock(); }
    // List form: checks the row with this index (an index with no row checks nothing).
    void setSelectedIndex(int index);
    int selectedIndex() const { return selectedIndex_; }
    // False sets the message left-aligned; true leaves it centred.
    void setIsCenter(bool center);
    bool isCenter() const { return isCenter_; }
    bool isInputView() const { return isInputView_; }
    int contentsCount() const { return contentsCount_; }

    // Lays the alert over the view of the key window's root screen, the panel in the middle of the screen,
    // and pops it in. False when there is no key window with a root view to show it on.
    bool show();
    // Shows it over everything on the key window, and keeps it there until it is answered: for a question
    // nothing else on the window may cover (the end of a session).
    bool showInFront();

    const std::shared_ptr<ui::ImageView>& alertView() const { return alertView_; }
    const std::shared_ptr<ui::ImageView>& titleView() const { return titleView_; }
    const std::shared_ptr<ui::ImageView>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::TextView>& inputView() const { return inputView_; }
    const std::shared_ptr<ui::ImageView>& buttonView() const { return buttonView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

    // The return key ends editing instead of breaking the line.
    bool shouldChangeText(ui::TextView& textView, ui::TextRange range,
                          const std::string& replacement) override;

  private:
    // The panel's layout, in points.
    static constexpr double kTitleBandHeight = 130;
    static constexpr double kButtonBandHeight = 80;
    static constexpr double kMessageWidth = 213;
    static constexpr double kMinimumMessageHeight = 60;
    static constexpr double kInputButtonBandY = 185;
    static constexpr double kInputPanelHeight = 265;
    // What the list form leaves of the screen's height to other things than its list.
    static constexpr double kListReservedHeight = 317;
    static constexpr double kListBottomMargin = 10;
    static constexpr double kPopInScale = 0.9;

    // A band of the panel: an image view that lets touches through to what it holds.
    static std::shared_ptr<ui::ImageView> makeBand(ui::Rect frame);
    static std::shared_ptr<ui::Button> makeGreenButton(ui::Rect frame, const std::string& title, int tag);

    void buildPanel(const std::string& title);
    double buildMessage(const std::string& contents);
    void buildInput(const std::string& text);
    double buildList(const std::optional<std::vector<std::string>>& imageNames,
                     const std::vector<std::string>& contents);
    void buildButtons(double bandY, const std::string& cancelTitle,
                      const std::optional<std::string>& buttonTitle);
    void establishSelectItemWithImage_Title_Index(const std::optional<std::string>& imageName,
                                                  const std::string& title, int index);
    // The panel takes its final height, centred on the screen.
    void fitPanel(double height);

    void singleBtnClick(ui::Control& sender);
    void selectAction(ui::Control& sender);
    void creatShowAnimation();

    std::weak_ptr<CommonAlertViewDelegate> delegate_;
    int selectedIndex_ = -1;
    bool isCenter_ = true;
    bool isInputView_ = false;
    int contentsCount_ = 0;
    std::shared_ptr<ui::ImageView> alertView_;
    std::shared_ptr<ui::ImageView> titleView_;
    std::shared_ptr<ui::ImageView> contentView_;
    std::shared_ptr<ui::TextView> inputView_;
    std::shared_ptr<ui::ImageView> buttonView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Label> contentLabel_;
};

}  // namespace lumesca

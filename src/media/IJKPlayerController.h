#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/AccountLeftovers.h"
#include "platform/ui/ViewController.h"
#include "screens/VideoPlayerEntry.h"

namespace av {
class VideoPlayer;
}
namespace img {
class Bitmap;
}
namespace os {
class Timer;
}
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class Slider;
class View;
}  // namespace ui

namespace lumesca {

class IJKNotificationTool;

// "00:00" style minutes and seconds of a time, rounded to the nearest second; an unknown (0, negative or
// not a number) time reads "00:00".
std::string ijkTimeText(double seconds);

// The full-screen landscape video player: the video over black, a control layer with a top bar (back
// button, title) and a bottom row (play/pause, progress slider, time). The layer hides itself 5 s after it
// shows and a tap toggles it; the time and slider refresh every 0.5 s while the video plays and the layer is
// not hidden. Other screens open it by class name through VideoPlayerEntry. A video playing when its account
// ends shuts down.
class IJKPlayerController : public ui::ViewController, public VideoPlayerEntry {
  public:
    IJKPlayerController() = default;
    ~IJKPlayerController() override;

    void presentFromViewController_withTitle_url(const std::shared_ptr<ui::ViewController>& presenter,
                                                 const std::optional<std::string>& title,
                                                 const std::string& url) override;
    void initWithUrl(const std::string& url);
    void setTitle(std::string title) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;

    void backBtnClick(ui::Control& sender);
    void playClicked(ui::Control& sender);
    void sliderTouchDown(ui::Control& sender);
    // Let go of the thumb, on the slider or off it: seeks to where it was left.
    void sliderTouchUpInside(ui::Control& sender);
    void sliderTouchCancelled(ui::Control& sender);
    void touchesBegan_withEvent(ui::Control& sender);
    void hideBackView();
    void showBackView();
    void refreshPostion();

    const std::string& url() const { return url_; }
    const std::shared_ptr<av::VideoPlayer>& player() const { return player_; }
    const std::shared_ptr<ui::ImageView>& playerView() const { return playerView_; }
    IJKNotificationTool& notificationTool();
    const std::shared_ptr<ui::View>& backView();
    const std::shared_ptr<ui::View>& topView();
    const std::shared_ptr<ui::Button>& backButton();
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Button>& playButton();
    const std::shared_ptr<ui::Slider>& slider();
    const std::shared_ptr<ui::Label>& timeLabel();
    double duration() const { return duration_; }
    bool isSliderDragging() const { return isSliderDragging_; }

  private:
    void createIJKPlayer();
    void scheduleAutomaticHide();
    void shutDownForLeavingAccount();
    void showFrame(const std::shared_ptr<const img::Bitmap>& frame);
    double landscapeWidth() const { return notedHeight_; }
    double landscapeHeight() const { return notedWidth_; }

    std::string url_;
    double notedWidth_ = 0;
    double notedHeight_ = 0;
    std::shared_ptr<av::VideoPlayer> player_;
    std::shared_ptr<ui::ImageView> playerView_;
    std::unique_ptr<IJKNotificationTool> notificationTool_;
    std::shared_ptr<os::Timer> timer_;
    std::shared_ptr<os::Timer> hideTimer_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Slider> slider_;
    std::shared_ptr<ui::Label> timeLabel_;
    double duration_ = 0;
    bool isSliderDragging_ = false;
    bool fading_ = false;
    AccountLeftovers::Registration shutDownWithTheAccount_;
};

}  // namespace lumesca

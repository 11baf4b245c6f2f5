/*
 * Plays one URL full screen and lays touch controls over the picture. `initWithUrl` has to come
 * first, because it stores the URL that `createIJKPlayer` opens and the screen size from which the
 * controls take their frames. The control views are built on first use, and an accessor builds the
 * parents and neighbours it needs. Decoded frames hop to the main queue for display, while a
 * repeating timer copies the playing time into the label and slider. `fading_`, `hideTimer_` and
 * the layer's alpha together decide whether a tap or a timeout may show or hide the controls.
 */
#include "media/IJKPlayerController.h"

#include <cmath>

#include <fmt/format.h>

#include "media/IJKNotificationTool.h"
#include "platform/av/VideoPlayer.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(IJKPlayerController)

namespace {

constexpr double kIjkRefreshInterval = 0.5;
constexpr double kIjkFadeDuration = 0.5;
constexpr double kIjkAutomaticHideDelay = 5.0;
// The player layer's log level "info".
constexpr int kIjkLogLevelInfo = 4;

// The player's images live in its own bundle inside the application bundle.
ui::ImagePtr ijkBundleImage(std::string_view name) {
    return ui::Image::named(fmt::format("IJKPlayer.bundle/{}", name));
}

}  // namespace

std::string ijkTimeText(double seconds) {
    const double rounded = std::isfinite(seconds) && seconds > 0 ? std::floor(seconds + 0.5) : 0.0;
    const auto whole = static_cast<long long>(rounded);
    return fmt::format("{:02d}:{:02d}", whole / 60, whole % 60);
}

// The timer callbacks hold only weak pointers, so they don't keep the controller alive;
// invalidating here stops the timers themselves from running on after it.
IJKPlayerController::~IJKPlayerController() {
    if (timer_) {
        timer_->invalidate();
    }
    if (hideTimer_) {
        hideTimer_->invalidate();
    }
}

void IJKPlayerController::presentFromViewController_withTitle_url(
    const std::shared_ptr<ui::ViewController>& presenter, const std::optional<std::string>& title,
    const std::string& url) {
    // Goes before the title: `setTitle` creates the title label at once, and with sizes still 0
    // its left edge would come out at (0 - 400) / 2 = -200.
    initWithUrl(url);
    if (title) {
        setTitle(*title);
    }
    if (presenter) {
        presenter->presentViewController(selfAs(this), true);
    }
}

// The layout swaps the two sizes, so they must be noted while the screen is upright: 375 by 812
// here gives a control layer 812 wide and 375 high. Views already built keep their frames if this
// is called again.
void IJKPlayerController::initWithUrl(const std::string& url) {
    url_ = url;
    notedWidth_ = ui::Screen::main().width();
    notedHeight_ = ui::Screen::main().height();
}

void IJKPlayerController::setTitle(std::string title) {
    ui::ViewController::setTitle(title);
    titleLabel()->setText(std::move(title));
}

void IJKPlayerController::loadView() {
    // The whole screen takes taps, which show or hide the control layer.
    auto root = ui::make<ui::Control>(ui::Screen::main().bounds());
    root->addTarget(selfAs(this), &IJKPlayerController::touchesBegan_withEvent, ui::ControlEvent::TouchUpInside);
    setView(root);
}

void IJKPlayerController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::black());
    createIJKPlayer();
    // These two calls build the whole layer except the title. The back button brings the top bar
    // and the layer under it; the slider brings the play button and the time label, between which
    // it is fitted.
    backButton();
    slider();
    // The timer holds the controller weakly; a strong capture would form a cycle through `timer_`,
    // and the destructor that invalidates it would never run.
    timer_ = os::Timer::scheduled(kIjkRefreshInterval, true, [weak = weak_from_this()](os::Timer&) {
        if (const auto self = std::dynamic_pointer_cast<IJKPlayerController>(weak.lock())) {
            self->refreshPostion();
        }
    });
    timer_->fire();
    shutDownWithTheAccount_ = AccountLeftovers::shared().whenAccountEnds(
        AccountLeftover::VideoPlayback, selfAs(this), &IJKPlayerController::shutDownForLeavingAccount);
}

// `player_` stays set after the shutdown, so `viewDidDisappear` will call `shutdown` on the same
// player again when the screen closes.
void IJKPlayerController::shutDownForLeavingAccount() {
    if (player_) {
        player_->shutdown();
    }
}

// Needs `url_` and the view in place. The player is only created here; `viewWillAppear` prepares
// it, and with autoplay on no tap on the play button is needed to start.
void IJKPlayerController::createIJKPlayer() {
    av::VideoPlayer::setLogLevel(kIjkLogLevelInfo);
    av::VideoPlayer::librariesMatchBuild();
    player_ = std::make_shared<av::VideoPlayer>(url_);

    playerView_ = ui::make<ui::ImageView>(view()->bounds());
    playerView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    player_->setShouldAutoplay(true);
    player_->setFrameSink([weak = weak_from_this()](const img::Bitmap& frame, double /*seconds*/) {
        // The frame comes by reference and is used on the main queue after this callback has
        // returned, so it needs a copy of its own. The weak pointer lets a frame that arrives
        // after the controller is gone be dropped.
        auto copy = std::make_shared<const img::Bitmap>(frame);
        os::dispatch_main([weak, copy = std::move(copy)] {
            if (const auto self = std::dynamic_pointer_cast<IJKPlayerController>(weak.lock())) {
                self->showFrame(copy);
            }
        });
    });
    // Index 0 puts the video beneath everything else, even when the control layer was added
    // earlier.
    view()->insertSubview(playerView_, 0);
    notificationTool().setPlayer(player_);
}

void IJKPlayerController::showFrame(const std::shared_ptr<const img::Bitmap>& frame) {
    playerView_->setImage(ui::Image::withBitmap(frame));
}

IJKNotificationTool& IJKPlayerController::notificationTool() {
    if (!notificationTool_) {
        notificationTool_ = std::make_unique<IJKNotificationTool>();
    }
    return *notificationTool_;
}

void IJKPlayerController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (player_) {
        player_->prepareToPlay();
    }
}

void IJKPlayerController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    if (player_) {
        player_->shutdown();
    }
}

ui::InterfaceOrientationMask IJKPlayerController::supportedInterfaceOrientations() const {
    // The cast to unsigned is needed because a scoped enum has no built-in `|`; the result allows
    // both landscape directions and no portrait one.
    return static_cast<ui::InterfaceOrientationMask>(static_cast<unsigned>(ui::InterfaceOrientationMask::LandscapeLeft) |
                                                     static_cast<unsigned>(ui::InterfaceOrientationMask::LandscapeRight));
}

// The first call also starts the countdown to the automatic hide, so whichever accessor first
// needs the layer starts those 5 seconds. `backView_` is assigned before the countdown begins, so
// later calls return the same view.
const std::shared_ptr<ui::View>& IJKPlayerController::backView() {
    if (!backView_) {
        backView_ = ui::make<ui::View>(ui::Rect{0, 0, landscapeWidth(), landscapeHeight()});
        backView_->setBackgroundColor(ui::Color::clear());
        view()->addSubview(backView_);
        scheduleAutomaticHide();
    }
    return backView_;
}

const std::shared_ptr<ui::View>& IJKPlayerController::topView() {
    if (!topView_) {
        topView_ = ui::make<ui::View>(ui::Rect{0, 0, landscapeWidth(), 40});
        topView_->setBackgroundColor(ui::Color::rgb(0, 0, 0, 0.5));
        backView()->addSubview(topView_);
    }
    return topView_;
}

const std::shared_ptr<ui::Button>& IJKPlayerController::backButton() {
    if (!backButton_) {
        backButton_ = ui::make<ui::Button>(ui::Rect{15, 0, 40, 40});
        backButton_->setImage(ijkBundleImage("ba_back"));
        backButton_->setAccessibilityLabel("返回");
        backButton_->addTarget(selfAs(this), &IJKPlayerController::backBtnClick, ui::ControlEvent::TouchUpInside);
        topView()->addSubview(backButton_);
    }
    return backButton_;
}

const std::shared_ptr<ui::Label>& IJKPlayerController::titleLabel() {
    if (!titleLabel_) {
        // Centred in the 40-point top bar: on a layer 812 wide the label starts at x = (812 - 400)
        // / 2 = 206 and y = (40 - 20) / 2 = 10.
        titleLabel_ = ui::make<ui::Label>(ui::Rect{(landscapeWidth() - 400) / 2, (40 - 20) / 2.0, 400, 20});
        titleLabel_->setTextColor(ui::Color::white());
        titleLabel_->setFont(ui::Font::system(13));
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
        topView()->addSubview(titleLabel_);
    }
    return titleLabel_;
}

const std::shared_ptr<ui::Button>& IJKPlayerController::playButton() {
    if (!playButton_) {
        playButton_ = ui::make<ui::Button>(ui::Rect{15, landscapeHeight() - 40, 30, 30});
        // Starts with the pause image because autoplay is on, so the first tap is expected to
        // pause.
        playButton_->setBackgroundImage(ijkBundleImage("pauseBtn"));
        playButton_->setAccessibilityLabel("播放");
        playButton_->addTarget(selfAs(this), &IJKPlayerController::playClicked, ui::ControlEvent::TouchUpInside);
        backView()->addSubview(playButton_);
    }
    return playButton_;
}

const std::shared_ptr<ui::Label>& IJKPlayerController::timeLabel() {
    if (!timeLabel_) {
        // Lines the label up with the middle of the play button. On a layer 812 by 375 the button
        // spans y 335 to 365, its middle is 350, and the label sits at x 712, y 340.
        const double centreY = playButton()->frame().midY();
        timeLabel_ = ui::make<ui::Label>(ui::Rect{landscapeWidth() - 100, centreY - 10, 100, 20});
        timeLabel_->setTextColor(ui::Color::white());
        timeLabel_->setFont(ui::Font::system(12));
        timeLabel_->setTextAlignment(ui::TextAlignment::Center);
        timeLabel_->setText("00:00/00:00");
        backView()->addSubview(timeLabel_);
    }
    return timeLabel_;
}

const std::shared_ptr<ui::Slider>& IJKPlayerController::slider() {
    if (!slider_) {
        const auto play = playButton()->frame();
        const auto time = timeLabel()->frame();
        // The slider fills what the play button and the time label leave free. With a layer 812
        // wide it starts at 15 + 30 + 20 = 65 and is 712 - 65 = 647 wide, so its right end touches
        // the label.
        const double left = play.maxX() + 20;
        slider_ = ui::make<ui::Slider>(ui::Rect{left, play.midY() - 7.5, time.minX() - left, 15});
        slider_->setThumbImage(ijkBundleImage("dot"));
        slider_->setMinimumTrackTintColor(ui::Color::white());
        slider_->setMaximumTrackTintColor(ui::Color::gray());
        slider_->setContinuous(true);
        slider_->addTarget(selfAs(this), &IJKPlayerController::sliderTouchDown, ui::ControlEvent::TouchDown);
        // A finger let go off the thin slider still lets go of the thumb where it left it; a touch the
        // system takes only ends the drag, and the refresh brings the thumb back to the playing time.
        slider_->addTarget(selfAs(this), &IJKPlayerController::sliderTouchUpInside,
                           ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside);
        slider_->addTarget(selfAs(this), &IJKPlayerController::sliderTouchCancelled,
                           ui::ControlEvent::TouchCancel);
        backView()->addSubview(slider_);
    }
    return slider_;
}

void IJKPlayerController::backBtnClick(ui::Control& /*sender*/) {
    dismissViewController(true);
}

void IJKPlayerController::playClicked(ui::Control& /*sender*/) {
    // The image shows what the next tap will do, so it is swapped together with the call to the
    // player.
    if (player_->isPlaying()) {
        player_->pause();
        playButton()->setBackgroundImage(ijkBundleImage("playBtn"));
    } else {
        player_->play();
        playButton()->setBackgroundImage(ijkBundleImage("pauseBtn"));
    }
}

void IJKPlayerController::sliderTouchDown(ui::Control& /*sender*/) {
    // While this is set `refreshPostion` leaves the thumb alone; otherwise the next tick would
    // pull it from under the finger.
    isSliderDragging_ = true;
}

void IJKPlayerController::sliderTouchUpInside(ui::Control& /*sender*/) {
    // The slider's value is already in seconds, because `refreshPostion` sets its maximum to the
    // duration, so it goes to the player unscaled.
    player_->setCurrentPlaybackTime(slider()->value());
    isSliderDragging_ = false;
}

void IJKPlayerController::sliderTouchCancelled(ui::Control& /*sender*/) {
    isSliderDragging_ = false;
}

void IJKPlayerController::touchesBegan_withEvent(ui::Control& /*sender*/) {
    // Taps during a fade are dropped, so a show and a hide can't run against each other. An alpha
    // strictly between 0 and 1 also leads to no action.
    if (fading_) {
        return;
    }
    if (backView()->alpha() >= 1.0) {
        hideBackView();
    } else if (backView()->alpha() <= 0.0) {
        showBackView();
    }
}

void IJKPlayerController::hideBackView() {
    // A hide by tap must cancel the pending automatic one, or that timer would later start another
    // fade on a layer already hidden.
    if (hideTimer_) {
        hideTimer_->invalidate();
        hideTimer_.reset();
    }
    fading_ = true;
    ui::View::animate(
        kIjkFadeDuration, [view = backView()] { view->setAlpha(0.0); },
        [weak = weak_from_this()](bool) {
            // The animation keeps the view alive but not the controller, which may be gone when
            // the fade ends.
            if (const auto self = std::dynamic_pointer_cast<IJKPlayerController>(weak.lock())) {
                self->fading_ = false;
            }
        });
}

void IJKPlayerController::showBackView() {
    fading_ = true;
    ui::View::animate(
        kIjkFadeDuration, [view = backView()] { view->setAlpha(1.0); },
        [weak = weak_from_this()](bool) {
            if (const auto self = std::dynamic_pointer_cast<IJKPlayerController>(weak.lock())) {
                self->fading_ = false;
            }
        });
    // The countdown starts with the fade in, so of its 5 seconds the layer is fully visible for
    // about 4.5.
    scheduleAutomaticHide();
}

void IJKPlayerController::scheduleAutomaticHide() {
    if (hideTimer_) {
        // One countdown at a time: an older timer left running would hide the layer too early.
        hideTimer_->invalidate();
    }
    hideTimer_ = os::Timer::scheduled(kIjkAutomaticHideDelay, false, [weak = weak_from_this()](os::Timer&) {
        if (const auto self = std::dynamic_pointer_cast<IJKPlayerController>(weak.lock())) {
            // This one-shot timer has just fired, so its handle is dropped first and
            // `hideBackView` finds nothing to cancel.
            self->hideTimer_.reset();
            self->hideBackView();
        }
    });
}

void IJKPlayerController::refreshPostion() {
    if (!player_ || !player_->isPlaying() || backView()->alpha() <= 0.0) {
        return;
    }
    // A duration of 0 means not known yet and is asked for again on each tick; once non-zero it is
    // kept for the controller's life.
    if (duration_ == 0) {
        duration_ = player_->duration();
    }
    // A maximum of 1 or less is taken as a range still to be set. If the duration reads 0 and then
    // 125, the maximum becomes 0, then 125, and is left alone from there on.
    if (slider()->maximumValue() <= 1) {
        slider()->setMaximumValue(duration_);
    }
    const double current = player_->currentPlaybackTime();
    timeLabel()->setText(fmt::format("{}/{}", ijkTimeText(current), ijkTimeText(duration_)));
    if (!isSliderDragging_) {
        slider()->setValue(current);
    }
}

}  // namespace lumesca

/*
 * Tracks where the on-screen keyboard stands and tells the rest of the app about it through
 * notifications. Showing and hiding change the state first, post the "will" notification at once,
 * and leave the "did" one to a callback set for the end of the animation. That callback looks at
 * the state again, so a change made in the meantime can silence it. While the hand-over count is
 * above zero, hide does nothing.
 */
#include "platform/ui/Keyboard.h"

#include <nlohmann/json.hpp>

#include "platform/os/NotificationCenter.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

nlohmann::json toJson(const Rect& rect) {
    return {{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

}  // namespace

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::post(const char* name, const Rect& begin, const Rect& end) const {
    os::NotificationCenter::defaultCenter().post(name, {{kKeyboardFrameBeginKey, toJson(begin)},
                                                        {kKeyboardFrameEndKey, toJson(end)},
                                                        {kKeyboardAnimationDurationKey, kAnimationDuration}});
}

void Keyboard::show(const std::shared_ptr<View>& inputView, const std::shared_ptr<View>& accessoryView) {
    const Screen& screen = Screen::main();
    // A 44 point accessory view over the standard keys gives 216 + 44 = 260, so on a 568 point
    // high screen the frame's top is at 308.
    double height = inputView ? inputView->bounds().height() : kStandardHeight;
    if (accessoryView) {
        height += accessoryView->bounds().height();
    }
    const Rect offScreen{0, screen.height(), screen.width(), height};
    // A keyboard that is already up starts from its present frame, so observers see a change of
    // frame, not a second rise from below the screen.
    const Rect begin = visible_ ? frame_ : offScreen;
    frame_ = {0, screen.height() - height, screen.width(), height};
    inputView_ = inputView;
    accessoryView_ = accessoryView;
    visible_ = true;
    post(kKeyboardWillShowNotification, begin, frame_);
    const Rect end = frame_;
    Animator::shared().finishAfter(kAnimationDuration, [this, begin, end] {
        if (visible_ && frame_ == end) {
            post(kKeyboardDidShowNotification, begin, end);
        }
    });
}

void Keyboard::hide() {
    if (!visible_ || handOver_ > 0) {
        return;
    }
    const Screen& screen = Screen::main();
    const Rect begin = frame_;
    const Rect end{0, screen.height(), screen.width(), frame_.height()};
    visible_ = false;
    post(kKeyboardWillHideNotification, begin, end);
    Animator::shared().finishAfter(kAnimationDuration, [this, begin, end] {
        if (!visible_) {
            post(kKeyboardDidHideNotification, begin, end);
        }
    });
}

void Keyboard::reset() {
    visible_ = false;
    frame_ = {};
    inputView_.reset();
    accessoryView_.reset();
    language_ = "zh-Hans";
    handOver_ = 0;
}

}  // namespace ui

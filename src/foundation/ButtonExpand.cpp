#include "foundation/ButtonExpand.h"

#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/os/Dispatch.h"
#include "platform/ui/Button.h"

namespace lumesca::ButtonExpand {
namespace {

constexpr os::Seconds kCountdownTick = 1.0;

// The identity under which setClick registers its action, so that it can find and replace it.
const char kClickTargetKey = 0;

// The ticks of every countdown, off the main thread, as a default-priority background queue would run them.
os::DispatchQueue& countdownQueue() {
    static os::DispatchQueue queue("com.lumesca.button-countdown");
    return queue;
}

// The action setClick gives a button: it keeps the block, so that click() can read it back.
struct ClickAction {
    ClickBlock block;
    void operator()(ui::Control&) const { block(); }
};

// One running countdown. Ticks come on the background queue; each queues one step to the main loop, and
// only steps read and lower the counter, so the counter needs no lock and the actions never race.
class ButtonCountdown : public std::enable_shared_from_this<ButtonCountdown> {
  public:
    ButtonCountdown(std::int64_t seconds, Progress progress, Completion completion)
        : remaining_(seconds), progress_(std::move(progress)), completion_(std::move(completion)) {}

    void start() {
        // The timer holds the countdown until it is invalidated; the countdown does not hold the timer.
        auto timer = os::Timer::scheduled(
            kCountdownTick, true, [self = shared_from_this()](os::Timer& ticking) { self->tick(ticking); },
            countdownQueue().loop());
        timer->setFireDate(os::now());  // the first tick comes at once
    }

  private:
    void tick(os::Timer& timer) {
        os::dispatch_main(
            [self = shared_from_this(), ticking = timer.shared_from_this()] { self->step(*ticking); });
    }

    void step(os::Timer& timer) {
        if (finished_) {
            return;  // a tick that was already queued when the countdown ended
        }
        if (remaining_ <= 0) {
            finished_ = true;
            timer.invalidate();
            if (completion_) {
                completion_();
            }
            return;
        }
        const std::int64_t shown = remaining_--;
        if (progress_) {
            progress_(shown);
        }
    }

    std::int64_t remaining_;  // main loop only
    bool finished_ = false;   // main loop only
    const Progress progress_;
    const Completion completion_;
};

}  // namespace

void countDownWithStartTime_waitTitleForward_backward(const std::shared_ptr<ui::Button>& button,
                                                      std::int64_t seconds, std::string_view before,
                                                      std::string_view after) {
    if (!button) {
        return;
    }
    button->setEnabled(false);
    button->setSelected(true);
    std::optional<std::string> formerTitle = button->title(button->state());
    const std::weak_ptr<ui::Button> weakButton = button;
    countDownWithStartTime_progress_completion(
        seconds,
        [weakButton, before = std::string(before), after = std::string(after)](std::int64_t remaining) {
            if (const auto shown = weakButton.lock()) {
                shown->setTitle(fmt::format("{}{}{}", before, remaining, after));
            }
        },
        [weakButton, formerTitle = std::move(formerTitle)] {
            if (const auto shown = weakButton.lock()) {
                shown->setTitle(formerTitle);
                shown->setEnabled(true);
                shown->setSelected(false);
            }
        });
}

void countDownWithStartTime_progress_completion(std::int64_t seconds, Progress progress,
                                                Completion completion) {
    std::make_shared<ButtonCountdown>(seconds, std::move(progress), std::move(completion))->start();
}

void setClick(ui::Button& button, ClickBlock block) {
    button.removeTarget(&kClickTargetKey, ui::ControlEvent::TouchUpInside);
    if (block) {
        button.addTarget(&kClickTargetKey, ui::ControlEvent::TouchUpInside, ClickAction{std::move(block)});
    }
}

ClickBlock click(const ui::Button& button) {
    const auto action = button.actionFor(&kClickTargetKey, ui::ControlEvent::TouchUpInside);
    if (!action) {
        return {};
    }
    const auto* clickAction = action->target<ClickAction>();
    return clickAction ? clickAction->block : ClickBlock{};
}

void buttonClick(ui::Button& button) {
    if (const ClickBlock block = click(button)) {
        block();
    }
}

}  // namespace lumesca::ButtonExpand

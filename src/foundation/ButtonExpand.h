#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace ui {
class Button;
}

// The one-second countdown of the buttons that send a verification code, and buttons that run a callback
// when tapped.
namespace lumesca::ButtonExpand {

using Progress = std::function<void(std::int64_t remainingSeconds)>;
using Completion = std::function<void()>;
using ClickBlock = std::function<void()>;

// Disables and selects the button, then counts down from `seconds`: at once and then once a second the
// title for the normal state becomes `before`, the seconds left (`seconds` down to 1) and `after`; a second
// after the last of them the button gets its former title back and is enabled and deselected again. The
// countdown holds the button weakly: a button that goes away ends nothing but its own updates.
void countDownWithStartTime_waitTitleForward_backward(const std::shared_ptr<ui::Button>& button,
                                                      std::int64_t seconds, std::string_view before,
                                                      std::string_view after);

// Counts down from `seconds` on a background queue and returns at once: `progress` runs with `seconds`
// right away, then with one less each second down to 1, and `completion` runs a second after that (right
// away for 0 seconds or less). Both run on the main loop; the countdown keeps itself alive until done.
void countDownWithStartTime_progress_completion(std::int64_t seconds, Progress progress,
                                                Completion completion);

// Makes each tap (touch up inside) of the button run `block`, replacing an earlier one; an empty block
// stops it.
void setClick(ui::Button& button, ClickBlock block);
// The block set with setClick, or an empty one.
ClickBlock click(const ui::Button& button);
// Runs the block set with setClick, when there is one: what a tap does.
void buttonClick(ui::Button& button);

}  // namespace lumesca::ButtonExpand

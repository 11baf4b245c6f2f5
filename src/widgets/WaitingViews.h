#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ProgressHUD;
class View;
}  // namespace ui

namespace lumesca {

// The waiting views over a view: the progress HUDs that turn a spinner while a request is out. Tips and
// messages are HUDs too and share the same view, so "the HUD on top" is not the waiting view: a reply
// often shows its tip before it takes its spinner away. Every show and remove of a waiting view goes
// through here, so that removing one never takes a tip for it, which stays its own time. Main thread only.
class WaitingViews {
  public:
    WaitingViews() = delete;

    // A spinner over `view` (a box of at least 80 x 80, margin 10, `message` under the spinner), gone by
    // itself after `lifetime` seconds unless it is none. It covers the view, which takes no touches while
    // it shows.
    static std::shared_ptr<ui::ProgressHUD> show(const std::shared_ptr<ui::View>& view,
                                                 const std::string& message, std::optional<double> lifetime);

    // The waiting views of `view` that are not hiding, oldest first.
    static std::vector<std::shared_ptr<ui::ProgressHUD>> allOn(const std::shared_ptr<ui::View>& view);
    // The waiting view shown last; null where there is none.
    static std::shared_ptr<ui::ProgressHUD> lastOn(const std::shared_ptr<ui::View>& view);
    // Hides the waiting view shown last and takes it out of `view`; false where there is none.
    static bool hideLast(const std::shared_ptr<ui::View>& view, bool animated);
    // Hides every waiting view of `view`; the tips stay. Returns how many went.
    static std::size_t hideAll(const std::shared_ptr<ui::View>& view, bool animated);

    static constexpr double kMinimumSide = 80;
    static constexpr double kMargin = 10;
};

}  // namespace lumesca

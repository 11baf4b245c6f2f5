#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace os {
class Timer;
}

namespace ui {
class ViewController;
class Window;
}  // namespace ui

namespace lumesca::app {

// Looks at the key window's top screen every kCheckInterval seconds (and whenever asked) and tells its
// listeners once per change, and once at the start. Main thread only.
class TopScreenWatcher {
  public:
    // How often the top screen is looked at, in seconds.
    static constexpr double kCheckInterval = 0.1;

    using Listener = std::function<void(ui::Window& window, const ui::ViewController* top)>;

    TopScreenWatcher() = default;
    TopScreenWatcher(const TopScreenWatcher&) = delete;
    TopScreenWatcher& operator=(const TopScreenWatcher&) = delete;
    ~TopScreenWatcher();

    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    bool hasListeners() const { return !listeners_.empty(); }

    // Tells the listeners about the current screen and starts watching for changes.
    void start();
    void stop();
    // Tells the listeners when the top screen is not the one they last heard of.
    void check();

    // The screen a person sees: the root's deepest presented screen, the top of a navigation stack, the
    // selected tab, the contained screen that fills its container, followed down as far as they go.
    static std::shared_ptr<ui::ViewController> topScreen(const ui::Window& window);

  private:
    std::vector<Listener> listeners_;
    std::weak_ptr<ui::ViewController> shown_;
    bool toldOnce_ = false;
    std::shared_ptr<os::Timer> timer_;
};

}  // namespace lumesca::app

#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace os {
class Timer;
}

namespace ui {
class View;
class ViewController;
class Window;
}  // namespace ui

namespace lumesca::app {

// Prints the key window's view tree whenever the top screen changes: a line "screen: <class>", the tree
// one view a line (class, frame, text, picture name, the screen a root view belongs to, tag, hidden), and an
// empty line. It writes to its own copy of the
// standard output, taken before launch, because without a terminal the app moves standard output into
// its log folder. Main thread only.
class ScreenPrinter {
  public:
    // How often the top screen is looked at, in seconds.
    static constexpr double kCheckInterval = 0.1;

    // Takes a copy of standard output now; the printer does nothing when the copy cannot be made.
    ScreenPrinter();
    ScreenPrinter(const ScreenPrinter&) = delete;
    ScreenPrinter& operator=(const ScreenPrinter&) = delete;
    ~ScreenPrinter();

    // Prints the current screen and starts watching for changes.
    void start();
    void stop();

    // The screen a person sees: the root's deepest presented screen, the top of a navigation stack, the
    // selected tab, followed down as far as they go.
    static std::shared_ptr<ui::ViewController> topScreen(const ui::Window& window);
    static std::string viewTreeText(const ui::View& view);

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const;
    };

    void check();
    void print(ui::Window& window, const ui::ViewController* top);

    std::unique_ptr<std::FILE, FileCloser> out_;
    std::weak_ptr<ui::ViewController> shown_;
    bool printedOnce_ = false;
    std::shared_ptr<os::Timer> timer_;
};

}  // namespace lumesca::app

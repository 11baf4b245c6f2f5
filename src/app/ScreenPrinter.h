#pragma once

#include <string>

#include "OutputCopy.h"

namespace ui {
class View;
class ViewController;
class Window;
}  // namespace ui

namespace lumesca::app {

// Prints the key window's view tree: a line "screen: <class>", a line "status bar: <shown|hidden>,
// <dark|light>", the tree one view a line (class, frame, text, picture name, the screen a root view
// belongs to, tag, hidden), and an empty line. It writes to its own copy of the standard output, taken
// before launch, because without a terminal the app moves standard output into its log folder. Main
// thread only.
class ScreenPrinter {
  public:
    // Takes a copy of standard output now; the printer does nothing when the copy cannot be made.
    ScreenPrinter();

    void print(ui::Window& window, const ui::ViewController* top);
    // The key window and its top screen as they are now.
    void printNow();

    static std::string viewTreeText(const ui::View& view);
    // "status bar: shown, dark" and the like, without a line end.
    static std::string statusBarText();

  private:
    OutputCopy out_;
};

}  // namespace lumesca::app

#pragma once

#include <string>

#include "platform/ui/Geometry.h"

namespace ui {

// The phone's main screen. Tests may change it (Screen::main().set(...)) and put it back with reset().
class Screen {
  public:
    static Screen& main();

    double width() const { return width_; }
    double height() const { return height_; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    double scale() const { return scale_; }
    // "10.0", "9.3.5", ...
    const std::string& systemVersion() const { return systemVersion_; }
    // The version read as a number the way the app does ("9.3.5" -> 9.3).
    double systemVersionNumber() const;
    int systemMajorVersion() const;

    void set(double width, double height, double scale = 2.0);
    void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
    // 375 x 667 points at 2x on system 10.
    void reset();

  private:
    Screen() { reset(); }

    double width_ = 0;
    double height_ = 0;
    double scale_ = 0;
    std::string systemVersion_;
};

}  // namespace ui

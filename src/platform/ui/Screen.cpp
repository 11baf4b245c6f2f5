/*
 * Holds the one process-wide screen, built on first use with its default state; later calls
 * overwrite its size, scale and system version in place.
 */
#include "platform/ui/Screen.h"

#include <cstdlib>

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

double Screen::systemVersionNumber() const {
    return std::strtod(systemVersion_.c_str(), nullptr);
}

int Screen::systemMajorVersion() const {
    return std::atoi(systemVersion_.c_str());
}

void Screen::set(double width, double height, double scale) {
    width_ = width;
    height_ = height;
    scale_ = scale;
}

void Screen::reset() {
    set(375, 667, 2.0);
    systemVersion_ = "10.0";
}

}  // namespace ui

#pragma once

#include <string>

#include "screens/BaseViewController.h"

namespace lumesca {

// "关于我们": the app's launch picture for the screen's size in pixels, under the navigation bar.
class AbouViewController : public BaseViewController {
  public:
    void viewDidLoad() override;

    // The launch picture for a screen of that many pixels.
    static std::string launchImageNameFor(double pixelWidth, double pixelHeight);
};

}  // namespace lumesca

/*
 * Shows a single launch picture below the navigation bar, picked by matching the screen's pixel
 * size against a fixed table.
 */
#include "profile/AbouViewController.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(AbouViewController)

namespace {

struct AboutLaunchImage {
    double width;
    double height;
    const char* name;
};

// Sizes are portrait, width first, so a landscape size such as 1136 by 640 matches no row.
constexpr AboutLaunchImage kAboutLaunchImages[] = {{640, 960, "LaunchImage-700"},
                                                   {640, 1136, "LaunchImage-700-568h"},
                                                   {750, 1334, "LaunchImage-800-667h"},
                                                   {1125, 2001, "LaunchImage-800-Portrait-736h"},
                                                   {1242, 2208, "LaunchImage-800-Portrait-736h"}};

}  // namespace

std::string AbouViewController::launchImageNameFor(double pixelWidth, double pixelHeight) {
    for (const auto& image : kAboutLaunchImages) {
        // Both sides must match exactly; there is no nearest size. 640 by 1136 gives
        // "LaunchImage-700-568h", while 640 by 1000 falls through to "LaunchImage-700".
        if (image.width == pixelWidth && image.height == pixelHeight) {
            return image.name;
        }
    }
    return "LaunchImage-700";
}

void AbouViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("关于我们");
    const auto& screen = ui::Screen::main();
    // Points times scale gives the pixels the table is keyed by: 375 by 667 at scale 3 is 1125 by
    // 2001.
    auto picture = ui::make<ui::ImageView>(
        ui::Image::named(launchImageNameFor(screen.width() * screen.scale(), screen.height() * screen.scale())));
    picture->setFrame({0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    view()->addSubview(picture);
}

}  // namespace lumesca

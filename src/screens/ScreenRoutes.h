#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ViewController;
}

namespace lumesca {

class BaseViewController;

// Opening a screen from another one, pushed on the opener's navigation stack. Screens of other subsystems
// are made by class name; a name nobody registered opens nothing.
class ScreenRoutes {
  public:
    ScreenRoutes() = delete;

    // Makes the screen by class name, lets `configure` give it its arguments, and pushes it. False when the
    // name made nothing or the opener has no navigation stack.
    static bool pushClass(BaseViewController& opener, std::string_view className,
                          const std::function<void(ui::ViewController&)>& configure = {});
    // Pushes a screen made already.
    static bool push(BaseViewController& opener, const std::shared_ptr<ui::ViewController>& screen);

    // The whole news list; the visit is reported to the statistics, whatever the answer.
    static void openNewsList(BaseViewController& opener);
    // The small web container of the grid's page entries.
    static void openCustomWebPage(BaseViewController& opener, const std::string& url);
};

}  // namespace lumesca

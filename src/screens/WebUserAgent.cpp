#include "screens/WebUserAgent.h"

#include <nlohmann/json.hpp>

#include "platform/os/Bundle.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/WebView.h"

namespace lumesca {

std::string WebUserAgent::registerDefault() {
    // The engine's own part is only known by asking a web view.
    const auto probe = ui::make<ui::WebView>(ui::Rect{});
    const std::string userAgent = probe->stringByEvaluatingJavaScript("navigator.userAgent") + kAppMark +
                                  os::Bundle::main().shortVersion();
    const auto defaults = os::UserDefaults::standard();
    defaults->registerDefaults({{kDefaultsKey, userAgent}});
    defaults->synchronize();
    return userAgent;
}

}  // namespace lumesca

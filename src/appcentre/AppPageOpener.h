#pragma once

#include <memory>
#include <optional>
#include <string>

namespace lumesca {

class AppModel;
class WebViewViewController;

// Opening an app's own web page inside the client, shared by the app-centre tab and the detail page.
namespace AppPageOpener {

inline constexpr const char* kAuthProductMarker = "authProduct?";
inline constexpr const char* kWebsiteOnlyTitle = "温馨提示";
inline constexpr const char* kWebsiteOnlyButton = "知道了";

struct PageAddress {
    std::string address;
    std::optional<std::string> body;
};

// An app address cut after "authProduct?": the part up to and including it is the page, the rest its form
// body; without the marker the whole address and no body. Spaces of the page address become "+".
PageAddress splitAuthProduct(const std::string& url);

// Whether a text field of the reply counts as given: there, not null, not empty.
bool isPresent(const std::optional<std::string>& text);

// The page for an app: no signed user fields, `param` as the body, the app's token when it has one, titled
// with its name. The opener sets itself as web delegate and pushes it.
std::shared_ptr<WebViewViewController> makeAppPage(const std::string& address,
                                                   const std::optional<std::string>& param,
                                                   const AppModel& app);

// "该产品仅限网站端使用，请登录Lumesca网站（<the service's website>)进入资源中心下载使用".
std::string websiteOnlyMessage();

}  // namespace AppPageOpener
}  // namespace lumesca

#pragma once

#include <memory>
#include <string>

namespace lumesca {

class BaseViewController;
class RollAdsDataDTO;
class WebViewViewControllerDelegate;
struct InfoItem;

// What the two home tabs open from their news strip, hot apps and grids, pushed on the tab's navigation
// stack. Screens of other subsystems are made by class name; a name nobody registered opens nothing.
class MainViewControllerRoutes {
  public:
    static constexpr const char* kLimitedAccountTip = "本功能仅对Lumesca用户开放，暂无法体验，谢谢！";

    MainViewControllerRoutes() = delete;

    static void openNews(BaseViewController& tab, const InfoItem& item);

    // ---- Web pages ----
    // The in-app page of the address; with the user's information it is loaded by the signed POST.
    static void openWebPage(BaseViewController& tab, const std::string& url, bool needUserInfo = false,
                            const std::string& title = {}, bool isPop = false);
    // The prize centre, with the user's information, leaving at once on back.
    static void openPrizeCenter(BaseViewController& tab);
    // A banner: "activity" opens the red-envelope campaign, no action opens nothing, anything else the
    // advertisement page.
    static void openAd(BaseViewController& tab, const std::shared_ptr<RollAdsDataDTO>& ad,
                       std::weak_ptr<WebViewViewControllerDelegate> webDelegate);
    // The advertisement page of an address, with the user's information.
    static void openSharedWebUrl(BaseViewController& tab, const std::string& url, const std::string& title);

    // The tip for visitors and self-registered users, for 1 s.
    static void showLimitedAccountTip(BaseViewController& tab);
};

}  // namespace lumesca

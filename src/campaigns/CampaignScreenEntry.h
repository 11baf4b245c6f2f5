#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class View;
class ViewController;
}  // namespace ui

namespace lumesca {

class MainEventDelegate;
class RollAdsDataDTO;
class WebViewViewControllerDelegate;

// What other subsystems hand to the campaign screens they make by class name.
class CampaignScreenEntry {
  public:
    virtual ~CampaignScreenEntry() = default;
    // "EventVerifyViewController": the phone check ("身份验证") of an event type.
    virtual void initWithEventType(const std::string& /*eventType*/) {}
};

// The operator events of the logged-in user: asks for them ("getEvensNew"), and names the home tab that
// prompts the running ones.
void requestMainEvents();
void setMainEventDelegate(std::weak_ptr<MainEventDelegate> delegate);
// Records now as the user's sign-in moment, so the sign-in event stops prompting today; false when the
// record could not be written.
bool saveMainEventSignInDate();

// The free-data campaign overlay, over the whole window; `join` runs when the user joins.
void showWebTraffic(std::function<void()> join);
// The sign-in strip at `frame`, not yet added to any view; `go` runs when the user goes to sign in.
std::shared_ptr<ui::View> makeSignInView(ui::Rect frame, const std::string& title, const std::string& tips,
                                         std::function<void()> go);

// The page that can be shared: an event page (with the user's details) under `title`, and an ad's page
// that tells `webDelegate` what it loads.
std::shared_ptr<ui::ViewController> makeSharedWebPage(const std::string& url, const std::string& title);
std::shared_ptr<ui::ViewController> makeSharedAdPage(
    std::shared_ptr<RollAdsDataDTO> ad, std::weak_ptr<WebViewViewControllerDelegate> webDelegate);

}  // namespace lumesca

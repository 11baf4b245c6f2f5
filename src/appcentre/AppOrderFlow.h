#pragma once

#include <optional>
#include <string>

namespace lumesca {

class AppModel;

// What the detail page's two action buttons show and do for a version's order fields. The first matching
// row of each table wins; the tables are the order flow's whole decision, the page only carries them out.
namespace AppOrderFlow {

struct ButtonLook {
    std::optional<std::string> image;
    std::optional<std::string> backgroundImage;
    std::optional<std::string> title;
    bool ignoresTouches = false;
    // What a screen reader says for a button that shows only its picture.
    std::string spokenName;
};

struct ButtonStates {
    ButtonLook ok;
    ButtonLook cancel;
};

enum class OkAction { Nothing, WebsiteOnlyAlert, OpenAppPage, CourseShop, PaymentPage, AuthorisationPage };
enum class CancelAction { Nothing, WebsiteOnlyAlert, FreeTrial, Renew, Unsubscribe };

inline constexpr const char* kEnterImage = "enteruse.png";
inline constexpr const char* kOrderImage = "ordernow.png";
inline constexpr const char* kFreeTrialImage = "freetryon.png";
inline constexpr const char* kUnsubscribeImage = "returnapp.png";
inline constexpr const char* kRenewBackground = "appvc_sureBtn";
inline constexpr const char* kRenewTitle = "续费";

ButtonStates buttonStates(const AppModel& version);
OkAction okAction(const AppModel& version);
CancelAction cancelAction(const AppModel& version);

}  // namespace AppOrderFlow
}  // namespace lumesca

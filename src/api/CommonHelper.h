#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/os/Clock.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerAnimation.h"

namespace ui {
class View;
}

namespace lumesca {

class ModalAlertDelegate;

// A toolbox of tips and alerts, blocking prompts, the network test, layer animations, relative time texts,
// image resizing, addresses built with the user's token, date and text-size helpers, and the decryption of
// the login reply's body. The blocking prompts run the main loop nested until the user answers; everything
// here is called on the main thread.
class CommonHelper : public ui::AlertDelegate {
  public:
    // A date's fields in the Gregorian calendar; weekday 1 is Sunday.
    struct DateComponents {
        std::int64_t year = 0;
        std::int64_t month = 0;
        std::int64_t day = 0;
        std::int64_t hour = 0;
        std::int64_t minute = 0;
        std::int64_t second = 0;
        std::int64_t weekday = 0;

        bool operator==(const DateComponents&) const = default;
    };

    // The one instance; it is the delegate of its upgrade prompts.
    static const std::shared_ptr<CommonHelper>& sharedInstance();

    // ---- Tips, alerts and prompts ----

    // A tip over the view: the image above the title, shown and hidden with animation, gone after 1.5 s.
    static void showCustomHud_title_targetView(const ui::ImagePtr& image, const std::string& title,
                                               const std::shared_ptr<ui::View>& targetView);
    // An alert with the title (or "温馨提示"), the message and one button "好"; returns at once.
    static void showAlert_msg(const std::optional<std::string>& title, const std::string& message);
    // The upgrade prompt: "立即升级" or "下次再说"; waits for the answer and tells whether it was to upgrade.
    // False at once when the prompt cannot be shown (no window).
    bool showAlertWithResult(const std::string& message);
    // The upgrade prompts' answer.
    void alertView_clickedButtonAtIndex(ui::Alert& alert, int index);
    // The confirmation: "是" or "否"; waits for the answer and tells whether it was yes. False at once when
    // it cannot be shown.
    static bool showMsg(const std::string& message);
    // Whether the internet can be reached now.
    static bool connectedToNetwork();

    // ---- Animations ----

    // Along the straight path, linear, once, kept on the layer when finished.
    static ui::LayerAnimation animationMoveFrom_To_Duration_BeginTime(ui::Point from, ui::Point to,
                                                                      double duration, double beginTime);
    // Once, not reversed; the values in single precision.
    static ui::LayerAnimation animationWithScaleFrom_To_Duration_BeginTime(double from, double to,
                                                                           double duration, double beginTime);
    static ui::LayerAnimation animationWithOpacityFrom_To_Duration_BeginTime(double from, double to,
                                                                             double duration,
                                                                             double beginTime);

    // ---- Texts, dates and sizes ----

    // "刚刚", "<n>分钟前", "<n>小时前", or "<n>天前" counting calendar days in UTC+8.
    static std::string timeToString(std::int32_t unixSeconds);
    // In the device's locale and time zone.
    static std::string getFormatterDateStringFromDate_andFormatter(os::Seconds date,
                                                                   std::string_view pattern);
    // Nothing when the text does not fit the pattern.
    static std::optional<os::Seconds> getFormatterDateFromString_andFormatter(std::string_view text,
                                                                              std::string_view pattern);
    static DateComponents getDateComponentFromDate(os::Seconds date);
    // The height of the text in the system font, wrapped within (width - 16), plus the addition.
    static double getTextViewHeight_withWidth_sizeOfFont_addtion(std::string_view text, double width,
                                                                 double fontSize, double addition);
    // The width of the text in the system font within the screen's width and (height - 6), plus the addition.
    static double getTextViewWidth_withHeight_sizeOfFont_addtion(std::string_view text, double height,
                                                                 double fontSize, double addition);

    // ---- Images ----

    // The image itself when it is within half a point of the size; otherwise drawn stretched to it at the
    // screen's scale. Null for no image.
    static ui::ImagePtr reSizeImage_toSize(const ui::ImagePtr& image, ui::Size size);
    // The same test; otherwise drawn stretched to the size from the top-left corner of a surface of the crop
    // size, so that what lies outside is cut off.
    static ui::ImagePtr reSizeImage_toSize_cropToSize(const ui::ImagePtr& image, ui::Size size,
                                                      ui::Size cropSize);

    // ---- Addresses and the login reply ----

    // An address as it is when it starts with "http"; otherwise on the development web server (a leading
    // "." dropped), percent-escaped. Nothing for no text, an empty text or an address that does not parse.
    static std::optional<std::string> getImageWithUrl(const std::optional<std::string>& text);
    // The API server's authorisation page for the client, with the user's token.
    static std::string AppAuthUrlWithClient_id_redirect_uri(std::string_view clientId,
                                                            std::string_view redirectUri);
    // The reply with its "body" decrypted and parsed, "isFirstLogin" and "token" in it decrypted; an empty
    // dictionary when the reply has no body; the reply unchanged when the body does not decrypt to JSON.
    static nlohmann::json loginResponeDataDecryptWithDictionary(const nlohmann::json& reply);
    // Decrypts the text values of these keys in place, where they decrypt to a text that is not empty.
    static void decryptWithDictionary_keys(nlohmann::json& dictionary, const std::vector<std::string>& keys);
    // "<appLauncher>?token=<the user's token form>"; nothing when the app record names no launcher.
    static std::optional<std::string> appLaunchUrl(const nlohmann::json& app);

    void alertClickedButtonAtIndex(ui::Alert& alert, int index) override;
    void alertDidDismissWithButtonIndex(ui::Alert& alert, int index) override;

  private:
    // The prompts waiting for their answers, by alert: each waits for its own, however they nest.
    std::map<const ui::Alert*, std::shared_ptr<ModalAlertDelegate>> pendingPrompts_;
};

}  // namespace lumesca

#pragma once

#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {

class View;

// Names of the notifications posted on os::NotificationCenter::defaultCenter() as the keyboard comes and
// goes. Their user info carries the keys below: frames as {"x","y","width","height"}, the duration in s.
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardFrameBeginKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationKey = "UIKeyboardAnimationDurationUserInfoKey";

// The on-screen keyboard that text inputs bring up when they gain first responder status and put away
// when they lose it. Moving focus from one input to another shows it again without hiding it in between,
// as on the phone. Main thread only.
class Keyboard {
  public:
    static constexpr double kAnimationDuration = 0.25;
    static constexpr double kStandardHeight = 216;

    static Keyboard& shared();

    bool isVisible() const { return visible_; }
    Rect frame() const { return frame_; }
    // The language of the keyboard in use ("zh-Hans", "en-US", "emoji", ...); tests switch it.
    const std::string& primaryLanguage() const { return language_; }
    void setPrimaryLanguage(std::string language) { language_ = std::move(language); }
    // What stands in the frame while the keyboard is up: the input's own input view (null: the standard keys)
    // under its accessory view (null: none).
    std::shared_ptr<View> inputView() const { return inputView_.lock(); }
    std::shared_ptr<View> accessoryView() const { return accessoryView_.lock(); }

    // For text inputs: show with the input's custom input view (null: the standard keyboard) and
    // accessory view, or hide. Hiding during a hand-over to another input does nothing.
    void show(const std::shared_ptr<View>& inputView, const std::shared_ptr<View>& accessoryView);
    void hide();
    void beginHandOver() { ++handOver_; }
    void endHandOver() { --handOver_; }

    void reset();

  private:
    Keyboard() = default;
    void post(const char* name, const Rect& begin, const Rect& end) const;

    bool visible_ = false;
    Rect frame_;
    std::weak_ptr<View> inputView_;
    std::weak_ptr<View> accessoryView_;
    std::string language_ = "zh-Hans";
    int handOver_ = 0;
};

}  // namespace ui

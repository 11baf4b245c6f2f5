#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Alert.h"

namespace ui {

class TextField;

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

// The platform alert: title, message, the cancel button first (index 0), then the other buttons.
class AlertView : public Alert {
  public:
    AlertView(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
              std::vector<std::string> otherButtonTitles);
    void init() override;

    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    AlertViewStyle alertViewStyle() const { return style_; }
    // The input styles add one field (two for login and password) that a person can type into.
    void setAlertViewStyle(AlertViewStyle style);
    std::shared_ptr<TextField> textFieldAtIndex(std::size_t index) const;

    std::string displayedText() const override;

  private:
    std::string message_;
    std::optional<std::string> cancelTitle_;
    std::vector<std::string> otherTitles_;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<std::shared_ptr<TextField>> fields_;

    void buildContent() override;
};

// The sheet of choices from the bottom: the destructive button first, then the others, the cancel button
// last; buttons added later follow (so a sheet made with only a cancel button has it at index 0).
class ActionSheet : public Alert {
  public:
    ActionSheet(std::string title, std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles);
    void init() override;

    int destructiveButtonIndex() const { return destructiveIndex_; }
    // Shows over the window of `view`.
    bool showInView(const std::shared_ptr<View>& view);

  private:
    std::optional<std::string> cancelTitle_;
    std::optional<std::string> destructiveTitle_;
    std::vector<std::string> otherTitles_;
    int destructiveIndex_ = kNoButton;
};

}  // namespace ui

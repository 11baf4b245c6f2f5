#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class Alert;

// What an alert tells its delegate; every operation is optional.
class AlertDelegate {
  public:
    virtual ~AlertDelegate() = default;
    virtual void alertClickedButtonAtIndex(Alert&, int /*index*/) {}
    virtual void alertDidDismissWithButtonIndex(Alert&, int /*index*/) {}
};

// The common part of the platform alert and the action sheet: a title, buttons by index, a delegate and
// a handler, shown over the key window until a button is pressed. Tests answer it by index or title.
class Alert : public View {
  public:
    using Handler = std::function<void(Alert&, int index)>;
    static constexpr int kNoButton = -1;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    int addButton(std::string title);
    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    std::string buttonTitleAt(int index) const;
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    int cancelButtonIndex() const { return cancelIndex_; }
    // The index of the first button with this title; kNoButton when none.
    int indexOfButton(std::string_view title) const;

    void setDelegate(std::weak_ptr<AlertDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<AlertDelegate> delegate() const { return delegate_.lock(); }
    // Called with the pressed button's index, after the delegate.
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // Shows over the key window; false when there is none.
    bool show();
    bool showOver(const std::shared_ptr<View>& window);
    bool isVisible() const { return visible_; }

    // A person pressing a button: the delegate and handler hear it, then the alert goes away.
    bool pressButton(int index);
    bool pressButton(std::string_view title);
    // Goes away as if the button were pressed, without the "clicked" call.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The alerts showing over `window` (the key window when null), oldest first.
    static std::vector<std::shared_ptr<Alert>> visibleAlerts(const std::shared_ptr<View>& window = nullptr);

    std::string displayedText() const override { return title_; }

  protected:
    void setCancelButtonIndex(int index) { cancelIndex_ = index; }
    // Builds the labels and buttons a person sees (for the driver and the renderer).
    virtual void buildContent();

  private:
    void finish(int index, bool clicked);

    std::string title_;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = kNoButton;
    std::weak_ptr<AlertDelegate> delegate_;
    Handler handler_;
    bool visible_ = false;
};

}  // namespace ui

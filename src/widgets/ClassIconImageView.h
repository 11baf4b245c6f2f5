#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/net/URL.h"
#include "platform/ui/ImageView.h"

namespace ui {
class Button;
}

namespace lumesca {

class RemoteImageView;

// What an avatar or class icon is given to show: nothing, an address, an address as text, or a picture
// at hand.
using IconPicture = std::variant<std::monostate, net::URL, std::string, ui::ImagePtr>;

class ClassIconImageViewDelegate {
  public:
    virtual ~ClassIconImageViewDelegate() = default;
    virtual void headBeClicked() {}
};

// A round avatar or class icon inside a ring picture (the view's own image), with a tap report. Taps reach
// the icon's button only when a screen turns user interaction on for the view.
class ClassIconImageView : public ui::ImageView {
  public:
    static constexpr const char* kSpokenName = "头像";
    static constexpr const char* kRingImageName = "parent_head_boundry";

    explicit ClassIconImageView(ui::Rect frame = {});
    void init() override;

    const std::shared_ptr<RemoteImageView>& classIconView() const { return classIconView_; }
    const std::shared_ptr<ui::Button>& classIconBtn() const { return classIconBtn_; }
    void setM_headClkDelegate(std::weak_ptr<ClassIconImageViewDelegate> delegate) {
        headClkDelegate_ = std::move(delegate);
    }
    std::shared_ptr<ClassIconImageViewDelegate> m_headClkDelegate() const { return headClkDelegate_.lock(); }

    // Ring, round icon inset 3 points. Only addresses naming a "jpg" or "png" load; any other address shows
    // just the default. A picture (or nothing) is shown as it is.
    void setNewImage_withDefaultImg(const IconPicture& picture,
                                    const std::optional<std::string>& defaultName);
    // Ring, round icon inset `inset` points. Addresses (as URLs or text) load with the default shown
    // meanwhile and on failure; a picture (or nothing) is shown as it is.
    void setNewImage_WithSpeWith_withDefaultImg(const IconPicture& picture, std::int32_t inset,
                                                const std::optional<std::string>& defaultName);
    // `ring` becomes the ring; the icon is inset `inset` points and round.
    void setImage_WithSpeWith(ui::ImagePtr ring, std::int32_t inset);
    // As setNewImage_withDefaultImg, leaving the ring and the icon's corners as they are.
    void setClassImage_withDefaultImg(const IconPicture& picture,
                                      const std::optional<std::string>& defaultName);

    void headIconClicked();
    // Names the icon's button after whose avatar it is, as a reader names a control in a row ("王老师，头像");
    // plain "头像" when the owner is not known.
    void setSpokenOwner(std::string_view owner);

  private:
    static constexpr double kStandardInset = 3;

    void insetIcon(double inset);
    void showRing();
    // Shows the picture; addresses load only when `extensionRequired` is false or they name a jpg or png.
    void show(const IconPicture& picture, const std::optional<std::string>& defaultName,
              bool extensionRequired);

    std::shared_ptr<RemoteImageView> classIconView_;
    std::shared_ptr<ui::Button> classIconBtn_;
    std::weak_ptr<ClassIconImageViewDelegate> headClkDelegate_;
};

}  // namespace lumesca

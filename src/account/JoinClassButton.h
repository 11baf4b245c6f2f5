#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// A white tappable card of the joining screens: an icon, a separator, a title and a tip of up to two lines.
// Screens add their own tap action.
class JoinClassButton : public ui::Control {
  public:
    static std::shared_ptr<JoinClassButton> initWithFrame(ui::Rect frame);

    using ui::Control::Control;
    void init() override;

    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& tip() const { return tip_; }
    void setTip(std::string tip);

    const std::shared_ptr<ui::ImageView>& icon();
    const std::shared_ptr<ui::View>& sepLine();
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::Label>& tipLabel();

  private:
    // A 640 x 960 pixel screen lays the tip's lines tighter.
    static double tipLineSpacing();

    std::string imageName_;
    std::string title_;
    std::string tip_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::View> sepLine_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> tipLabel_;
};

}  // namespace lumesca

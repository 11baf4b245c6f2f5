#pragma once

#include <string>

#include "platform/ui/Button.h"

namespace lumesca {

// A bottom button of the side menu: a small square picture as tall as the title, then the white title.
class SliderButton : public ui::Button {
  public:
    explicit SliderButton(ui::Rect frame = {});
    void init() override;
    void layoutSubviews() override;

    void setImageOfName_Title(const std::string& imageName, const std::string& title);

  private:
    static constexpr double kTitleGap = 5;
};

}  // namespace lumesca

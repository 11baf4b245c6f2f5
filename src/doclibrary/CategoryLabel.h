#pragma once

#include <string>

#include "platform/ui/Label.h"

namespace lumesca {

// The header of one row of the filter page: white centred text on the library's blue.
class CategoryLabel : public ui::Label {
  public:
    static constexpr double kWidth = 35;
    static constexpr double kHeight = 15;

    explicit CategoryLabel(std::string title);
    void init() override;

  private:
    std::string title_;
};

}  // namespace lumesca

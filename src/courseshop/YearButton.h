#pragma once

#include <optional>
#include <string>

#include "platform/ui/Button.h"

namespace lumesca {

// One year edition of a course in the course header: a radio-style button titled with the year.
class YearButton : public ui::Button {
  public:
    static constexpr const char* kImage = "KX_radio";
    static constexpr const char* kSelectedImage = "KX_radioed";
    static constexpr const char* kTitleColor = "#6C6C6C";

    YearButton(ui::Rect frame, std::string title, std::optional<std::string> yearId);
    static std::shared_ptr<YearButton> initWithFrame_title_yearId(ui::Rect frame, const std::string& title,
                                                                  const std::optional<std::string>& yearId);
    void init() override;

    // The edition's resource id; none while it is not on sale.
    const std::optional<std::string>& yearId() const { return yearId_; }

  private:
    std::string title_;
    std::optional<std::string> yearId_;
};

}  // namespace lumesca

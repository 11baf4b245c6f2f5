#pragma once

#include <string>

#include "platform/ui/Button.h"

namespace lumesca {

// One option of the filter page: its title (`name`) and the value sent for it (`key`). Selected means
// chosen. Main thread only.
class CategoryButton : public ui::Button {
  public:
    static constexpr double kFontSize = 16;

    CategoryButton(std::string title, std::string key, Action action);
    void init() override;

    const std::string& name() const { return name_; }
    // Black when not chosen, the system blue when chosen.
    void setName(std::string name);
    const std::string& key() const { return key_; }

  private:
    std::string name_;
    std::string key_;
    Action action_;
};

}  // namespace lumesca

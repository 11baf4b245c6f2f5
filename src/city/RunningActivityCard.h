#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class GestureRecognizer;
}

namespace lumesca {

// Hears which running activity card was tapped.
class RunningActivityCardDelegate {
  public:
    virtual ~RunningActivityCardDelegate() = default;
    virtual void checkBtnClickedWithIndex(std::int64_t index) = 0;
};

// A running activity in the activity list's header, 91 points: picture, title, content and time; a tap
// anywhere reports the card's index.
class RunningActivityCard : public ui::View {
  public:
    static constexpr double kHeight = 91;
    RunningActivityCard(std::string imageAddress, std::string title, std::string content, std::string time,
                        std::int64_t index);
    void init() override;
    void checkBtnClicked(ui::GestureRecognizer& gesture);

    std::int64_t index = 0;
    std::weak_ptr<RunningActivityCardDelegate> delegate;

  private:
    std::string imageAddress_;
    std::string title_;
    std::string content_;
    std::string time_;
};

}  // namespace lumesca

#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Label;
}

namespace lumesca {

class RemoteImageView;

// A local news card of the channel home, 89 points high and as wide as the screen: picture, title, time
// and the number of views.
class LocalNewsCard : public ui::View {
  public:
    static constexpr double kHeight = 89;

    LocalNewsCard(std::string imageAddress, std::string title, std::string time, std::string browseCount);
    void init() override;

    const std::shared_ptr<RemoteImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& browseLabel() const { return browseLabel_; }

  private:
    std::string imageAddress_;
    std::string title_;
    std::string time_;
    std::string browseCount_;
    std::shared_ptr<RemoteImageView> pictureView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> browseLabel_;
};

}  // namespace lumesca

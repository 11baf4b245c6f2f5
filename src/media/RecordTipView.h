#pragma once

#include <memory>

#include "platform/ui/ImageView.h"

namespace ui {
class Label;
}

namespace lumesca {

// The overlay a composer shows while its voice button is held: a microphone whose waves follow the level,
// and a hint. The composer switches it between the white state (speak) and the red one (let go to cancel).
class RecordTipView : public ui::ImageView {
  public:
    explicit RecordTipView(ui::Rect frame) : ui::ImageView(frame) {}
    void init() override;

    void setWhiteState();
    void setRedState();
    // 0 (silence) to 10 (loudest); values outside are taken as the nearest end.
    void setVolumeIndex(int index);

    const std::shared_ptr<ui::ImageView>& tipIcon() const { return m_tipIcon_; }
    const std::shared_ptr<ui::Label>& tipText() const { return m_tipText_; }

  private:
    void showIcon(const char* imageName);

    std::shared_ptr<ui::ImageView> m_tipIcon_;
    std::shared_ptr<ui::Label> m_tipText_;
};

}  // namespace lumesca

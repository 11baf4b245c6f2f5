#pragma once

#include "chat/ChatBaseTableViewCell.h"
#include "media/AudioButtonDelegate.h"

namespace lumesca {

class AudioButton;

// A voice bubble: the voice button, which draws its own bubble and plays the note, and the length in
// seconds beside it.
class ChatAudioTableViewCell : public ChatBaseTableViewCell, public AudioButtonDelegate {
  public:
    using ChatBaseTableViewCell::ChatBaseTableViewCell;
    ~ChatAudioTableViewCell() override;
    void init() override;

    void setValueDataWithMsg(const ADTChatMessage& message) override;
    void AudioButtonLongPressed() override;

    std::weak_ptr<ChatAudioTableViewCellDelegate> m_delegate;
    const std::shared_ptr<AudioButton>& m_audioBtn() const { return audioBtn_; }
    const std::shared_ptr<ui::ImageView>& m_bubbleBackGroundView() const { return bubble_; }
    const std::shared_ptr<ui::Label>& m_durationLab() const { return durationLab_; }

  private:
    std::shared_ptr<ui::ImageView> bubble_;
    std::shared_ptr<AudioButton> audioBtn_;
    std::shared_ptr<ui::Label> durationLab_;
};

}  // namespace lumesca

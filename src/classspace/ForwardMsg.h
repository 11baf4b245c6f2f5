#pragma once

#include <memory>

#include "classspace/ADTDiscussMsg.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}

namespace lumesca {

class AudioButton;
class RemoteImageView;
class labelInHomeworkCell;

// The quoted discussion of a forward, drawn in a pale blue box with the heights the composer copied from
// the source row: its author, when it was posted, its text, picture and voice.
class ForwardMsg : public ui::View {
  public:
    using ui::View::View;
    void init() override;

    void setValueData_withHeight(const ADTDiscussMsg& message, const FloatCellHeight& heights);

    const std::shared_ptr<ui::Label>& m_labelUsr() const { return labelUsr_; }
    const std::shared_ptr<ui::Label>& m_labeltime() const { return labelTime_; }
    const std::shared_ptr<labelInHomeworkCell>& m_content() const { return content_; }
    const std::shared_ptr<RemoteImageView>& m_ImagePic() const { return imagePic_; }
    const std::shared_ptr<AudioButton>& m_audioBtn() const { return audioBtn_; }

  private:
    std::shared_ptr<ui::Label> labelUsr_;
    std::shared_ptr<ui::Label> labelTime_;
    std::shared_ptr<labelInHomeworkCell> content_;
    std::shared_ptr<RemoteImageView> imagePic_;
    std::shared_ptr<AudioButton> audioBtn_;
};

}  // namespace lumesca

#pragma once

#include <memory>
#include <string>

#include "chat/InputAndUploadView.h"
#include "chat/InputBarHost.h"
#include "chat/SelectFileView.h"
#include "classspace/ADTDiscussMsg.h"
#include "media/RecordingOverlay.h"
#include "platform/ui/View.h"
#include "widgets/SelectEmojiScrollerView.h"

namespace os {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class ForwardMsg;
// What the discussion compose view reports to the composer that owns it; every operation is optional.
class DiscussMainViewDelegate : public InputBarListener {
  public:
    virtual ~DiscussMainViewDelegate() = default;
    virtual void backBtnClicked() {}
    virtual void sendMsgWith(const std::shared_ptr<ADTDiscussMsg>& /*message*/) {}
    virtual void onSeeCurrentImageIdBigPic(const std::string& /*imageId*/) {}
};

// The whole screen of the discussion composer: a title strip with a back button, a prompt, the attached
// picture's name with a delete button, and the chat input bar (text, emoji and, for a new discussion,
// hold-to-talk and the more panel with emoji, camera and photos). It writes the typed text into the record
// it shares with the composer and reports every action; the composer does the server work.
class DiscussMainView : public ui::View, public InputBarHost, public SelectEmojiScrollerViewDelegate {
  public:
    enum Mode { kNewDiscussion = 0, kComment = 1, kForward = 2 };
    static constexpr double kMorePanelRise = 80;
    static constexpr double kEmojiPanelHeight = 216;

    static std::shared_ptr<DiscussMainView> initWithFrame_withDiscussMsg_withHeight_withType(
        ui::Rect frame, std::shared_ptr<ADTDiscussMsg> message, std::shared_ptr<FloatCellHeight> heights,
        int mode);
    DiscussMainView(ui::Rect frame, std::shared_ptr<ADTDiscussMsg> message,
                    std::shared_ptr<FloatCellHeight> heights, int mode);
    ~DiscussMainView() override;
    void init() override;

    void showKeyboard();
    void hideKeyboard();
    // The emoji panel in place of the keyboard, and back.
    void showSelectEmojiView();
    void hideSelectEmojiView();
    // The uploaded picture's name under the prompt; the delete button then takes it off the record.
    void UpdateFileSelectedImg(const std::string& name);
    void DeleteFile();

    // ---- The input bar and the more panel ----
    bool uploadComment(const std::string& text) override;
    void setUploadPicBtnWithState(bool open) override;
    void setUploadAudioBtnWithState(bool on) override;
    void selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                    std::int32_t index) override;

    std::weak_ptr<DiscussMainViewDelegate> m_delegate;
    const std::shared_ptr<ADTDiscussMsg>& m_currMsg() const { return message_; }
    int m_DiscussViewType() const { return mode_; }
    const std::shared_ptr<InputAndUploadView>& m_input() const { return input_; }
    const std::shared_ptr<SelectFileView>& m_selectFileView() const { return selectFileView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backBtn_; }
    const std::shared_ptr<ui::Label>& m_CommenTip() const { return commenTip_; }
    const std::shared_ptr<ui::Label>& m_FileName() const { return fileName_; }
    const std::shared_ptr<ui::Button>& m_btnDelFile() const { return btnDelFile_; }
    // Only in forward mode.
    const std::shared_ptr<ForwardMsg>& m_forward() const { return forward_; }
    const std::shared_ptr<RecordTipView>& m_tipView() const { return recording().tipView(); }
    const std::shared_ptr<SelectEmojiScrollerView>& m_selectEmojiView() const { return selectEmojiView_; }
    bool isInputEmjiing() override { return isInputEmojiing_; }

  protected:
    std::shared_ptr<InputBarListener> inputBarListener() const override { return m_delegate.lock(); }
    ui::View& recordingSurface() override { return *this; }

  private:
    void keyboardWillShow(const os::Notification& notification);
    void keyboardWillHide(const os::Notification& notification);
    // Puts the bar's top at `top` (and the more panel under it) over 0.2 s.
    void moveBarTo(double top);
    void closeMorePanel();

    std::shared_ptr<ADTDiscussMsg> message_;
    std::shared_ptr<FloatCellHeight> heights_;
    int mode_;
    std::shared_ptr<InputAndUploadView> input_;
    std::shared_ptr<SelectFileView> selectFileView_;
    std::shared_ptr<SelectEmojiScrollerView> selectEmojiView_;
    std::shared_ptr<ui::ImageView> navi_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> backBtn_;
    std::shared_ptr<ui::Label> commenTip_;
    std::shared_ptr<ui::View> showView_;
    std::shared_ptr<ui::Label> fileName_;
    std::shared_ptr<ui::Button> btnDelFile_;
    std::shared_ptr<ForwardMsg> forward_;
    bool isInputEmojiing_ = false;
    bool morePanelOpen_ = false;
    double lastKeyboardOffset_ = 0;
};

}  // namespace lumesca

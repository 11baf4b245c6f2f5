#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "classspace/ADTDiscussMsg.h"
#include "platform/ui/TableViewCell.h"
#include "widgets/labelInHomeworkCell.h"

namespace ui {
class Button;
class Control;
class Label;
class View;
}  // namespace ui

namespace lumesca {

class AudioButton;
class ClassSpaceTableViewCell;
class RemoteImageView;

// What a discussion row reports to its list; all but the first are optional.
class ClassSpaceTableViewCellDelegate {
  public:
    virtual ~ClassSpaceTableViewCellDelegate() = default;
    virtual void MessageCenterTableviewCellSelectedCallback(ClassSpaceTableViewCell& cell) = 0;
    virtual void onHeadClicked_WithUserid_isGroup(const std::string& /*userId*/, bool /*isGroup*/) {}
    virtual void onGetCommentListClicked(const std::shared_ptr<ADTDiscussMsg>& /*message*/) {}
    virtual void OnPraiseFail(const std::string& /*text*/) {}
    virtual void onSeeCurrentImageIdBigPic(const std::string& /*url*/) {}
};

// One discussion of the list: avatar, name, time, text with emoji, a picture, a voice button, and the praise
// and comment buttons at the row's bottom. It works on the list's own record, so a praise it records shows
// wherever the record is shown. A touch on the text opens the discussion, one on a web address in it opens
// the address outside the app.
class ClassSpaceTableViewCell : public ui::TableViewCell,
                                public labelInHomeworkCellDelegate,
                                public TQRichTextViewDelegate {
  public:
    static constexpr const char* kPraiseFailedText = "点赞失败，网络异常。";

    ClassSpaceTableViewCell(std::string reuseIdentifier, std::shared_ptr<FloatCellHeight> heights);
    void init() override;

    void setValueData(std::shared_ptr<ADTDiscussMsg> message);
    // Sends the praise, or takes it back, and shows the new count once the server took it.
    void praiseBtnClicked(ui::Control& sender);
    void commentBtnClicked(ui::Control& sender);
    void picBtnClicked(ui::Control& sender);
    void labelInHomeworkCellTouchedCallback() override;
    void richTextView_touchEndRun(TQRichTextView& view, const std::shared_ptr<TQRichTextBaseRun>& run) override;

    std::weak_ptr<ClassSpaceTableViewCellDelegate> m_delegate;
    const std::shared_ptr<ADTDiscussMsg>& m_currentMsg() const { return message_; }
    const std::shared_ptr<RemoteImageView>& m_headView() const { return headView_; }
    const std::shared_ptr<ui::Label>& m_labelUsr() const { return labelUsr_; }
    const std::shared_ptr<ui::Label>& m_labeltime() const { return labelTime_; }
    const std::shared_ptr<labelInHomeworkCell>& m_content() const { return content_; }
    const std::shared_ptr<RemoteImageView>& m_ImagePic() const { return imagePic_; }
    const std::shared_ptr<ui::Button>& m_PicButton() const { return picButton_; }
    const std::shared_ptr<AudioButton>& m_audioBtn() const { return audioBtn_; }
    const std::shared_ptr<ui::Button>& m_labelFor() const { return praiseBtn_; }
    const std::shared_ptr<ui::Button>& m_labelCom() const { return commentBtn_; }

  private:
    void showPraise();

    std::shared_ptr<FloatCellHeight> heights_;
    std::shared_ptr<ADTDiscussMsg> message_;
    std::shared_ptr<RemoteImageView> headView_;
    std::shared_ptr<ui::Label> labelUsr_;
    std::shared_ptr<ui::Label> labelTime_;
    std::shared_ptr<labelInHomeworkCell> content_;
    std::shared_ptr<RemoteImageView> imagePic_;
    std::shared_ptr<ui::Button> picButton_;
    std::shared_ptr<AudioButton> audioBtn_;
    std::shared_ptr<ui::Button> praiseBtn_;
    std::shared_ptr<ui::Button> commentBtn_;
    std::shared_ptr<ui::View> sep_;
};

// The praise title and images of a discussion's praise button, shared by the list row and the detail.
void showDiscussPraise(ui::Button& button, const ADTDiscussMsg& message);
// Praises the discussion, or takes the praise back; on the server's yes the record holds the state asked
// for and `done` runs with nothing, otherwise with the text to show.
void toggleDiscussPraise(const std::shared_ptr<ADTDiscussMsg>& message,
                         std::function<void(std::optional<std::string> failure)> done);

}  // namespace lumesca

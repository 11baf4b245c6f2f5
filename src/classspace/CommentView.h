#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "classspace/CommentViewDelegate.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "widgets/EmojiPositionKeeper.h"
#include "widgets/SelectEmojiScrollerView.h"

namespace os {
struct Notification;
}
namespace ui {
class Button;
class Control;
class Label;
class ScrollView;
}  // namespace ui

namespace lumesca {

// The bar with which members comment on a class-space post or reply to a comment: a growing text box
// showing emoji as pictures, an emoji panel in place of the keyboard and a send button. It keeps the
// emoji input manager in step with its text and hands the text to its delegate; its owner sends, clears
// and hides it. The text, emoji codes counted, never passes 500 units.
//
// The manager serves every editor of the app, so the bar holds it only while it is open: it puts its own
// emoji there as it opens and takes them back as it closes (or goes), and a bar closed unsent keeps its
// text for the next time it opens without lending its emoji to another bar.
class CommentView : public ui::View, public sdk::RichTextViewDelegate, public SelectEmojiScrollerViewDelegate {
  public:
    static constexpr std::int64_t kMaxLength = 500;
    static constexpr double kPanelHeight = 63;
    static constexpr double kEmojiPanelHeight = 216;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr const char* kCommentPlaceholder = "我也说一句";

    using ui::View::View;
    ~CommentView() override;
    void init() override;

    void setShowisComment_WithReplyTips(bool isComment, const std::string& tips);
    void showMenuWithBool_complete(bool show, std::function<void()> completion);
    void clearInput();

    void Send();
    void Touch();
    void ShowEmoji();
    void showSelectEmojiView();

    // ---- Text box ----
    bool shouldChangeText(ui::TextView& view, ui::TextRange range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    void richTextViewWasTouched(sdk::RichTextView& view) override;

    // ---- Emoji panel ----
    void selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                    std::int32_t index) override;

    std::weak_ptr<CommentViewDelegate> delegate;
    ui::Color bgColor = ui::Color::black();
    bool isInputEmojiing = false;

    const std::shared_ptr<ui::Label>& placeholder() const { return placeholder_; }
    const std::shared_ptr<ui::Button>& btnSend() const { return btnSend_; }
    const std::shared_ptr<ui::Button>& emojiButton() const { return emojiButton_; }
    const std::shared_ptr<sdk::RichTextView>& comment() const { return comment_; }
    const std::shared_ptr<ui::View>& inputBk() const { return inputBk_; }
    // The latest emoji panel the bar made; null before the first.
    const std::shared_ptr<SelectEmojiScrollerView>& selectEmojiView() const { return selectEmojiView_; }

  private:
    void keyboardWillChange(const os::Notification& notification);
    void slidePanelTo(double top, std::function<void()> completion);
    void holdEmojiInput();
    void releaseEmojiInput();

    // Whether the manager holds this bar's emoji; while it does not, they wait in `draft_`.
    bool holdsEmojiInput_ = false;
    EmojiPositionKeeper::Draft draft_;

    std::shared_ptr<ui::Label> placeholder_;
    std::shared_ptr<ui::Button> btnSend_;
    std::shared_ptr<ui::Button> emojiButton_;
    std::shared_ptr<sdk::RichTextView> comment_;
    std::shared_ptr<ui::ScrollView> scroller_;
    std::shared_ptr<ui::View> inputBk_;
    std::shared_ptr<SelectEmojiScrollerView> selectEmojiView_;
};

}  // namespace lumesca

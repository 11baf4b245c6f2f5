#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/EmojiTable.h"
#include "platform/ui/View.h"

namespace ui {
class Control;
}

namespace lumesca {

class SelectJSEmojiViewDelegate {
  public:
    virtual ~SelectJSEmojiViewDelegate() = default;
    virtual void selectedJSEmoji_WithTransferStr_withIndex(const std::string& imageName,
                                                           const std::string& code, std::int32_t index) = 0;
};

// The grid of the ten picture emoticons: five columns of square cells across the screen. Its buttons are
// made on the main queue after the grid is first laid out.
class SelectJSEmojiView : public ui::View {
  public:
    static constexpr int kColumns = 5;
    static constexpr double kButtonSide = 56;

    using View::View;
    void init() override;

    // Its own copy of the picture emoticon table, made with the view.
    const EmojiTable& Global_TopicEmoji() const { return table_; }
    const std::vector<std::string>& m_arrOri() const { return imageNames_; }
    const std::vector<std::string>& m_arrTran() const { return codes_; }
    void setM_delegate(std::weak_ptr<SelectJSEmojiViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void emojiBtnClicked(ui::Control& button);

    void layoutSubviews() override;

  private:
    void makeButtons();

    EmojiTable table_;
    std::vector<std::string> imageNames_;
    std::vector<std::string> codes_;
    std::weak_ptr<SelectJSEmojiViewDelegate> delegate_;
    bool buttonsQueued_ = false;
};

}  // namespace lumesca

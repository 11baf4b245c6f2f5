#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace ui {
class Control;
}

namespace lumesca {

class SelectEmojiScrollerViewDelegate {
  public:
    virtual ~SelectEmojiScrollerViewDelegate() = default;
    // The image name to show, the code to send and the position in the grid (empty texts for a position
    // the table has no entry for).
    virtual void selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName,
                                                            const std::string& code, std::int32_t index) = 0;
};

// The grid of the topic emoji that sits below an editor in place of the keyboard: seven columns of square
// cells across the screen, 47 emoji in the topic table's own order. Its buttons are made on the main queue
// after the grid is first laid out.
class SelectEmojiScrollerView : public ui::ScrollView {
  public:
    static constexpr int kEmojiCount = 47;
    static constexpr int kColumns = 7;
    static constexpr double kButtonSide = 40;

    using ScrollView::ScrollView;
    void init() override;

    // Image names and codes, position by position, as the topic emoji table held them at creation.
    const std::vector<std::string>& m_arrOri() const { return imageNames_; }
    const std::vector<std::string>& m_arrTran() const { return codes_; }
    void setM_delegate(std::weak_ptr<SelectEmojiScrollerViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // The pick of the button's position (its tag).
    void emojiBtnClicked(ui::Control& button);

    void layoutSubviews() override;

  private:
    void makeButtons();

    std::vector<std::string> imageNames_;
    std::vector<std::string> codes_;
    std::weak_ptr<SelectEmojiScrollerViewDelegate> delegate_;
    bool buttonsQueued_ = false;
};

}  // namespace lumesca

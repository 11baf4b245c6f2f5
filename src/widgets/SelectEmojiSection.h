#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/View.h"
#include "widgets/SelectEmojiScrollerView.h"
#include "widgets/SelectJSEmojiView.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

namespace lumesca {

class SelectEmojiSectionDelegate {
  public:
    virtual ~SelectEmojiSectionDelegate() = default;
    // `isJsFace`: the pick comes from the picture emoticon grid.
    virtual void selectedOriEmoji_WithTransferStr_withIndex_isJsFace(const std::string& imageName,
                                                                     const std::string& code,
                                                                     std::int32_t index, bool isJsFace) = 0;
};

// The emoji panel of the post composers: the emoji grid (and, behind a second tab, the picture emoticon
// grid) above a row of tab buttons. The panel has only the emoji tab: nothing makes the second tab button,
// so the picture emoticon grid shows only through EmojiClicked.
class SelectEmojiSection : public ui::View,
                           public SelectEmojiScrollerViewDelegate,
                           public SelectJSEmojiViewDelegate {
  public:
    static constexpr double kTabHeight = 30;
    static constexpr double kTabWidth = 60;

    using View::View;
    void init() override;

    const std::shared_ptr<SelectEmojiScrollerView>& faceView() const { return faceView_; }
    const std::shared_ptr<SelectJSEmojiView>& JsFaceView() const { return jsFaceView_; }
    const std::shared_ptr<ui::Button>& btnFace() const { return btnFace_; }
    // Never made; null.
    const std::shared_ptr<ui::Button>& btnEmoji() const { return btnEmoji_; }
    bool isNeedExpand() const { return needExpand_; }
    // Without the expansion the picture emoticon grid and its tab are taken away.
    void setIsNeedExpand(bool needExpand);
    void setM_delegate(std::weak_ptr<SelectEmojiSectionDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Tab switches; pressing the selected tab again changes nothing.
    void FaceClicked();
    void EmojiClicked();

    void selectedOriEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                    std::int32_t index) override;
    void selectedJSEmoji_WithTransferStr_withIndex(const std::string& imageName, const std::string& code,
                                                   std::int32_t index) override;

    void layoutSubviews() override;

  private:
    void placeParts();

    std::shared_ptr<SelectEmojiScrollerView> faceView_;
    std::shared_ptr<SelectJSEmojiView> jsFaceView_;
    std::shared_ptr<ui::Button> btnFace_;
    std::shared_ptr<ui::Button> btnEmoji_;
    bool needExpand_ = false;
    std::weak_ptr<SelectEmojiSectionDelegate> delegate_;
};

}  // namespace lumesca

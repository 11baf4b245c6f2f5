#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

namespace lumesca {

// Hears the bar's buttons; each operation is optional.
class ParentDetailBottomViewDelegate {
  public:
    virtual ~ParentDetailBottomViewDelegate() = default;
    virtual void replyBtnActionDelegate(ui::Control& /*button*/) {}
    virtual void callPhoneBtnActionDelegate(ui::Control& /*button*/) {}
    virtual void joinVoteBtnActionDelegate(ui::Control& /*button*/) {}
};

// The action bar of a received message: "回复" and "拨打电话" side by side, the one-button vote bar, or the
// office list's "发件箱" / "收件箱" toggle. Each button is made on first access and added to the bar at
// once; a layout is applied after the bar has its frame. Main thread only.
class ParentDetailBottomView : public ui::View {
  public:
    using ui::View::View;

    void setDelegate(std::weak_ptr<ParentDetailBottomViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void creatParentDetailBottomViewItem();
    void creatParentBottomVoteItem();
    void creatOfficeMessageListBottomViewItem();

    const std::shared_ptr<ui::Button>& replyBtn();
    const std::shared_ptr<ui::Button>& callPhoneBtn();
    const std::shared_ptr<ui::Button>& joinVoteBtn();

    void replyBtnAction(ui::Control& sender);
    void callPhoneBtnAction(ui::Control& sender);
    void joinVoteBtnAction(ui::Control& sender);

  private:
    using Report = void (ParentDetailBottomView::*)(ui::Control&);
    const std::shared_ptr<ui::Button>& makeButton(std::shared_ptr<ui::Button>& button, const char* title,
                                                  const char* background, Report action);
    void layOutHalves();

    std::weak_ptr<ParentDetailBottomViewDelegate> delegate_;
    std::shared_ptr<ui::Button> replyBtn_;
    std::shared_ptr<ui::Button> callPhoneBtn_;
    std::shared_ptr<ui::Button> joinVoteBtn_;
};

}  // namespace lumesca

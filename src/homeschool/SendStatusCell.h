#pragma once

#include <functional>
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

// The delivery totals of a sent message: submitted, delivered (green) and failed (red), with the link
// "发送状态明细>>" to the per-recipient list. Main thread only.
class SendStatusCell : public ui::TableViewCell {
  public:
    using ui::TableViewCell::TableViewCell;

    void init() override;
    void setData_Send_Failed(long total, long send, long failed);
    // The link's action: calls showDetail when it is set.
    void btnChecked(ui::Control& sender);

    std::function<void()> showDetail;
    std::shared_ptr<ui::Label> labTotal;
    std::shared_ptr<ui::Label> labSend;
    std::shared_ptr<ui::Label> labFail;
    std::shared_ptr<ui::Button> btnDetail;

  private:
    void CreateCellUI();
};

}  // namespace lumesca

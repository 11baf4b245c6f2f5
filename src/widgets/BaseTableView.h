#pragma once

#include <memory>

#include "platform/ui/TableView.h"

namespace lumesca {

// What a BaseTableView tells its owner.
class BaseTableViewDelegate {
  public:
    virtual ~BaseTableViewDelegate() = default;
    // A touch began on the table: the owner hides the keyboard.
    virtual void onHideBoardKey() {}
};

// A table of a form: a touch anywhere on it hides the keyboard through its owner and goes no further, so
// it selects no row.
class BaseTableView : public ui::TableView {
  public:
    using ui::TableView::TableView;
    void init() override;

    void setM_delegate(std::weak_ptr<BaseTableViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<BaseTableViewDelegate> m_delegate() const { return delegate_.lock(); }

    // A touch that began on the table.
    void touchesBegan_withEvent();

  private:
    std::weak_ptr<BaseTableViewDelegate> delegate_;
};

}  // namespace lumesca

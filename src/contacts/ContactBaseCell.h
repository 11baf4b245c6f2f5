#pragma once

#include <any>

#include "platform/ui/TableViewCell.h"

namespace lumesca {

// A plain contact-list cell for lists that fill their rows themselves; setData takes nothing of its own.
class ContactBaseCell : public ui::TableViewCell {
  public:
    using ui::TableViewCell::TableViewCell;
    virtual void setData(const std::any& /*data*/) {}
};

}  // namespace lumesca

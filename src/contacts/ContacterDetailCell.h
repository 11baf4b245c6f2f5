#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
class Switch;
}  // namespace ui

namespace lumesca {

class ADTIMContacter;

// One number row of the contact detail. It has no behaviour of its own: the detail screen builds and fills
// its views each time it hands the row out, and its buttons act on `contacter`.
class ContacterDetailCell : public ui::TableViewCell {
  public:
    using ui::TableViewCell::TableViewCell;

    std::shared_ptr<ui::Label> classNameLabel;
    std::shared_ptr<ui::Label> shortDnLabel;
    std::shared_ptr<ui::Label> telLabel;
    std::shared_ptr<ui::Label> publicLable;
    std::shared_ptr<ui::Button> long_MailBtn;
    std::shared_ptr<ui::Button> long_TelBtn;
    std::shared_ptr<ui::Button> mailBtn;
    std::shared_ptr<ui::Button> phoneBtn;
    // Own detail: the public-phone switch of the row's class, when the row has a phone number.
    std::shared_ptr<ui::Switch> publicSwitch;
    std::shared_ptr<ADTIMContacter> contacter;
};

}  // namespace lumesca

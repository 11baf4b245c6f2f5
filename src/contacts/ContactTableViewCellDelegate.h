#pragma once

#include <memory>

namespace lumesca {

class ADTIMContacter;
class ContactTableViewCell;

// What a contact row reports. Every operation is optional: the defaults do nothing.
class ContactTableViewCellDelegate {
  public:
    virtual ~ContactTableViewCellDelegate() = default;

    virtual void onInviteClicked(const std::shared_ptr<ADTIMContacter>& /*contact*/) {}
    virtual void onSmsBtnClicKed(const std::shared_ptr<ADTIMContacter>& /*contact*/) {}
    virtual void onTelBtnClicKed(const std::shared_ptr<ADTIMContacter>& /*contact*/) {}
    virtual void onNewYearClicked(ContactTableViewCell& /*cell*/) {}
    // The chat's contact picker answers true: its rows give the name the full width and show no call
    // control.
    virtual bool isContactPicker() const { return false; }
};

}  // namespace lumesca

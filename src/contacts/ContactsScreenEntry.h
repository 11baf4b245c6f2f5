#pragma once

namespace lumesca {

// What other subsystems hand to the contacts screens they make by class name.
class ContactsScreenEntry {
  public:
    virtual ~ContactsScreenEntry() = default;
    // "ContactViewController": true gives the list a back button, for use as a pushed screen.
    virtual void initWithBack(bool /*withBack*/) {}
};

}  // namespace lumesca

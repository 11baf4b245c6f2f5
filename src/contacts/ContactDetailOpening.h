#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/SqliteDataManager.h"

namespace ui {
class ViewController;
}

namespace lumesca {

// What the contact detail screen is given by the list that opens it.
struct ContactDetailInputs {
    std::shared_ptr<ADTIMContacter> contact;
    Contacters memberships;
    std::vector<std::string> classNames;
    std::vector<std::string> rowClassIds;         // each membership's new class id, in order
    std::map<std::string, std::string> classIds;  // class name -> new class id
    std::string classId;
};

// Opening "ContactDetailViewController" from the contact lists. Main thread only.
class ContactDetailOpening {
  public:
    ContactDetailOpening() = delete;

    // Another person: shown alone, with no classes to make the number public in.
    static ContactDetailInputs alone(std::shared_ptr<ADTIMContacter> contact);
    // The user: every member row of the user in `groups` (of `ownType` only, when given), each with its
    // class's "<school><class>" name and new class id. Rows are matched by user id, never by a name or number
    // another member may share, and each row keeps its own class's id, whatever name another class shares.
    static ContactDetailInputs own(std::shared_ptr<ADTIMContacter> contact, const Groups& groups,
                                   std::optional<std::string_view> ownType);
    // `alone` or `own`, by whether the contact's chat id names the logged-in user.
    static ContactDetailInputs forContact(std::shared_ptr<ADTIMContacter> contact, const Groups& groups,
                                          std::optional<std::string_view> ownType);
    // Makes the detail screen, hands it the inputs and pushes it on `from`'s navigation stack. False when
    // no detail screen is registered.
    static bool push(ui::ViewController& from, ContactDetailInputs inputs);
};

}  // namespace lumesca

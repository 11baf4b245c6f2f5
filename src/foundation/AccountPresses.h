#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/AccountLeftovers.h"
#include "foundation/OnePress.h"

namespace lumesca {

// One press at a time per action and item for the account, whichever page asks: a course added to the bag,
// an app ordered. A page keeps a OnePress for its own buttons, but a press that must not be sent twice (a
// second grant, a second charge) outlives the page: the same course's page opened anew while the first add is
// out would otherwise send a second one. The end of the account forgets every press, so the next person
// presses at once; a reply of the account that left is dropped and frees nothing of theirs. Main thread only.
//
//     const auto press = AccountPresses::shared().press(kBagAdd, courseId);
//     if (!press) return;
//     send(..., [press = *press, weak](const nlohmann::json& reply) { press.end(); ... }, ...);
class AccountPresses {
  public:
    static AccountPresses& shared();

    // The press of `action` on `item` to carry in the request's callbacks; none while one is out.
    std::optional<OnePress::Press> press(std::string_view action, std::string_view item,
                                         std::function<void()> whenFree = {});
    bool isOut(std::string_view action, std::string_view item) const;

  private:
    AccountPresses();
    static std::string keyOf(std::string_view action, std::string_view item);

    std::map<std::string, OnePress, std::less<>> byItem_;
    AccountLeftovers::Registration forgetting_;
};

}  // namespace lumesca

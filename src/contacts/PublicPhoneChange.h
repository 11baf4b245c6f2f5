#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/AccountLeftovers.h"

namespace lumesca {

class ADTIMContacter;
struct ChangeAnswer;

// Whether the user's phone number is shown to one class's parents, changed from the own contact detail. One
// change of a class at a time for the account, however often the detail is opened anew. The owner of
// "isOpenPhone": every answer reaches it first, whichever page asked and whether or not that page still
// shows, and what the server took is stored here: in the member record the page was given (the contacts
// tab's own) and in the contact tables every other opener reads. The end of each change is announced
// (`kEnded`), so that every detail page open shows the class's state and takes taps again. What is out
// belongs to the account that sent it and goes with it. Main thread only.
class PublicPhoneChange {
  public:
    // Posted when a change is over, answered or dropped. userInfo: "classId", and "isOpen" (a flag) when the
    // server took the change.
    static constexpr const char* kEnded = "ContactPublicPhoneChangeEnded";

    // The page's part of the answer, after what the server took is stored: `accepted`, or the refusal's text
    // (empty for a transport failure or a refusal without one).
    using Answered = std::function<void(bool accepted, const std::string& refusal)>;

    // Whether a change of the class is on its way.
    static bool isOut(std::string_view classId);
    // Sends the change of `member`'s setting in the class; false, and nothing is sent, while one is out.
    static bool send(std::shared_ptr<ADTIMContacter> member, const std::string& classId, bool open,
                     Answered answered);

    // Every answer of "isOpenPhone" (class id, "1" or "0"): a change the server took is stored.
    static void heard(const ChangeAnswer& answer);

  private:
    // A change on its way: whose setting, and what the server took once it answered.
    struct Out {
        std::shared_ptr<ADTIMContacter> member;
        std::shared_ptr<std::optional<bool>> taken;
    };

    PublicPhoneChange();
    static PublicPhoneChange& shared();

    std::map<std::string, Out, std::less<>> outByClass_;
    AccountLeftovers::Registration forgottenWithTheAccount_;
};

}  // namespace lumesca

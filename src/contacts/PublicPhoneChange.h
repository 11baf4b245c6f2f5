#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lumesca {

class ADTIMContacter;

// Whether the user's phone number is shown to one class's parents, changed from the own contact detail. One
// change of a class at a time for the account, however often the detail is opened anew. What the server took
// is stored whether or not the page that asked still shows: in the member record the page was given (the
// contacts tab's own) and in the contact tables every other opener reads. The end of each change is announced
// (`kEnded`), so that every detail page open shows the class's state and takes taps again. Main thread only.
class PublicPhoneChange {
  public:
    // Posted when a change is over, answered or dropped. userInfo: "classId", and "isOpen" (a flag) when the
    // server took the change.
    static constexpr const char* kEnded = "ContactPublicPhoneChangeEnded";

    // The page's part of the answer, after what the server took is stored: `accepted`, or the refusal's text
    // (empty for a transport failure or a refusal without one).
    using Answered = std::function<void(bool accepted, const std::string& refusal)>;

    PublicPhoneChange() = delete;

    // Whether a change of the class is on its way.
    static bool isOut(std::string_view classId);
    // Sends the change of `member`'s setting in the class; false, and nothing is sent, while one is out.
    static bool send(std::shared_ptr<ADTIMContacter> member, const std::string& classId, bool open,
                     Answered answered);
};

}  // namespace lumesca

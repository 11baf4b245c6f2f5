#pragma once

#include <map>
#include <optional>
#include <string>

namespace lumesca {

// The registrations this phone asked for and never heard the answer to (the connection failed, or the reply
// said nothing), by number: the server may have registered the number with the password asked then. A
// registration comes before any login, so the record is the phone's, not an account's, and it outlives the
// form that asked: any registration form asking for the number again knows it, and a refusal as registered
// then means the number is hers. Held in memory only, for this run. Main thread only.
class UnansweredRegistrations {
  public:
    static UnansweredRegistrations& shared();
    // Back to the record of a fresh run.
    static void resetForTesting();

    // A request for `phone` with `password` (as typed) went unanswered. The first one the server may have
    // taken is kept: once it took one, it refuses every later one as registered.
    void remember(const std::string& phone, const std::string& password);
    // The password of the first unanswered request for `phone`, if there is one.
    std::optional<std::string> passwordFor(const std::string& phone) const;
    // Nothing of an earlier request for `phone` is owed any more: the server registered the number now, the
    // login screen has been handed it, the number has logged in on this phone, or its password was set anew
    // (a password that logs in is known, and the one asked then may no longer be it).
    void forget(const std::string& phone);

  private:
    std::map<std::string, std::string, std::less<>> passwordByPhone_;
};

}  // namespace lumesca

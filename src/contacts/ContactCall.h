#pragma once

#include <string>
#include <string_view>

namespace lumesca {

class ADTIMContacter;

// Calls and texts a contact from the contact screens. Before a call the three call keys go to the standard
// defaults, where the frame's call watcher reads them to report the ended call; the contact is recorded as
// a recent contact, and again once the link has opened. Numbers come from the server, so only a real number
// (digits with an optional leading "+"; blanks and hyphens between digits dropped) makes a link; anything
// else counts as a link the system cannot open, and is logged. Main thread only.
class ContactCall {
  public:
    static constexpr const char* kCallIdKey = "KEY_CALL_ID";
    static constexpr const char* kCallTypeKey = "KEY_CALL_TYPE";
    static constexpr const char* kCallNumberKey = "KEY_CALL_PHONENUMBER";
    // What a screen reader calls a row's call button, after the row's person.
    static constexpr const char* kCallName = "打电话";

    ContactCall() = delete;

    // A number counts when it is set, is not the null placeholder of decoded replies and is not empty.
    static bool isNumberPresent(const std::string& number);
    // The number a call dials: the class short number when the row chose it ("S"), else the phone number.
    static std::string numberOf(const ADTIMContacter& contact);
    // Stores the call keys (the number as dialled), records the contact and opens "tel://" with the number.
    // True when the link opened.
    static bool placeCall(const ADTIMContacter& contact);
    // Records the contact and opens "sms://" with its class short number. True when the link opened.
    static bool openSms(const ADTIMContacter& contact);

    // The pieces, for screens whose buttons order them their own way.
    // Stores the call keys for a call to `number` (stored as dialled when it is a real number).
    static void storeCallKeys(const ADTIMContacter& contact, const std::string& number);
    // Opens "<scheme><number>" ("tel://", "sms://") when the number is real and the system can open the
    // link. True when the link opened.
    static bool openNumberLink(std::string_view scheme, const std::string& number);
    // Records the contact, opens "<scheme><number>", and records the contact again once it opened; no call
    // keys. True when the link opened.
    static bool openRecorded(const ADTIMContacter& contact, std::string_view scheme, const std::string& number);
    // Moves the contact to the top of the recent contacts.
    static void record(const ADTIMContacter& contact);
};

}  // namespace lumesca

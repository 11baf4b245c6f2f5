/*
 * Turns a contact's number into a link for a call or a text and opens it, keeping the call keys
 * and the recent contacts up to date on the way. placeCall() stores the keys and then goes through
 * openRecorded(), which openSms() uses without storing any. openNumberLink() gives false both for
 * a number that cannot be dialled and for a link the system declines.
 */
#include "contacts/ContactCall.h"

#include <optional>
#include <string_view>

#include "foundation/ADTIMContacter.h"
#include "foundation/GlobalData.h"
#include "foundation/Log.h"
#include "foundation/sqliteADO.h"
#include "homeschool/PhoneCall.h"
#include "platform/os/URLOpener.h"

namespace lumesca {

bool ContactCall::isNumberPresent(const std::string& number) {
    return !number.empty() && number != "<null>" && number != "(null)";
}

std::string ContactCall::numberOf(const ADTIMContacter& contact) {
    return contact.m_phoneType == "S" ? contact.m_strShortDn : contact.m_strDn;
}

bool ContactCall::placeCall(const ADTIMContacter& contact) {
    const std::string number = numberOf(contact);
    storeCallKeys(contact, number);
    return openRecorded(contact, "tel://", number);
}

bool ContactCall::openRecorded(const ADTIMContacter& contact, std::string_view scheme, const std::string& number) {
    // Recorded before the link is tried, so a contact whose link fails still enters the history.
    record(contact);
    if (!openNumberLink(scheme, number)) {
        return false;
    }
    record(contact);
    return true;
}

bool ContactCall::openSms(const ADTIMContacter& contact) {
    return openRecorded(contact, "sms://", contact.m_strShortDn);
}

void ContactCall::storeCallKeys(const ADTIMContacter& contact, const std::string& number) {
    GlobalData::saveToDisk_forKey(contact.m_strId, kCallIdKey);
    GlobalData::saveToDisk_forKey(contact.m_strType, kCallTypeKey);
    // A number that cannot be dialled is stored as it came, so the key is replaced even when no
    // link opens afterwards.
    GlobalData::saveToDisk_forKey(PhoneCall::dialableNumber(number).value_or(number), kCallNumberKey);
}

bool ContactCall::openNumberLink(std::string_view scheme, const std::string& number) {
    const std::optional<std::string> dialable = PhoneCall::dialableNumber(number);
    if (!dialable) {
        LOG_WARN("{}: the contact's number is not a phone number; nothing opened", scheme);
        return false;
    }
    const std::string link = std::string(scheme) + *dialable;
    if (!os::URLOpener::shared().canOpenURL(link) || !os::URLOpener::shared().openURL(link)) {
        LOG_INFO("{}: the system cannot open the link", scheme);
        return false;
    }
    return true;
}

void ContactCall::record(const ADTIMContacter& contact) {
    sqliteADO::insertHistoryContactWith(contact);
}

}  // namespace lumesca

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
namespace {

// Opens "<scheme><number>" when the number is real and the system can open the link; the contact is
// recorded once before and once more after an opened link.
bool contactCallOpenLink(const ADTIMContacter& contact, std::string_view scheme,
                         const std::optional<std::string>& dialable) {
    sqliteADO::insertHistoryContactWith(contact);
    if (!dialable) {
        LOG_WARN("{}: the contact's number is not a phone number; nothing opened", scheme);
        return false;
    }
    const std::string link = std::string(scheme) + *dialable;
    if (!os::URLOpener::shared().canOpenURL(link) || !os::URLOpener::shared().openURL(link)) {
        LOG_INFO("{}: the system cannot open the link", scheme);
        return false;
    }
    sqliteADO::insertHistoryContactWith(contact);
    return true;
}

}  // namespace

bool ContactCall::isNumberPresent(const std::string& number) {
    return !number.empty() && number != "<null>" && number != "(null)";
}

std::string ContactCall::numberOf(const ADTIMContacter& contact) {
    return contact.m_phoneType == "S" ? contact.m_strShortDn : contact.m_strDn;
}

bool ContactCall::placeCall(const ADTIMContacter& contact) {
    const std::string number = numberOf(contact);
    const std::optional<std::string> dialable = PhoneCall::dialableNumber(number);
    GlobalData::saveToDisk_forKey(contact.m_strId, kCallIdKey);
    GlobalData::saveToDisk_forKey(contact.m_strType, kCallTypeKey);
    GlobalData::saveToDisk_forKey(dialable.value_or(number), kCallNumberKey);
    return contactCallOpenLink(contact, "tel://", dialable);
}

bool ContactCall::openSms(const ADTIMContacter& contact) {
    return contactCallOpenLink(contact, "sms://", PhoneCall::dialableNumber(contact.m_strShortDn));
}

}  // namespace lumesca

/*
 * Fills an invitee's text fields from a list of strings by position; a short list leaves the later
 * ones empty.
 */
#include "contacts/InviteObject.h"

namespace lumesca {

void InviteObject::initWithArry(const std::vector<std::string>& values) {
    const auto at = [&values](std::size_t index) { return index < values.size() ? values[index] : std::string(); };
    m_strID = at(0);
    m_strName = at(1);
    m_strHeadPic = at(2);
    m_strType = at(3);
    m_strLoginType = at(5);
}

}  // namespace lumesca

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lumesca {

// An invitee of the batch invitation, filled from a list by position.
class InviteObject {
  public:
    // 0 id, 1 name, 2 head picture, 3 type, 5 login type; other positions are not read, missing ones leave
    // their field empty.
    void initWithArry(const std::vector<std::string>& values) {
        const auto at = [&values](std::size_t index) {
            return index < values.size() ? values[index] : std::string();
        };
        m_strID = at(0);
        m_strName = at(1);
        m_strHeadPic = at(2);
        m_strType = at(3);
        m_strLoginType = at(5);
    }

    std::string m_strID;
    std::string m_strName;
    std::string m_strHeadPic;
    std::string m_strType;
    std::string m_strLoginType;
    bool m_bSelected = false;
};

}  // namespace lumesca

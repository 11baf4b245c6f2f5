#pragma once

#include <string>

namespace lumesca {

// One member of a class or chat group, or one recent contact.
class ADTIMContacter {
  public:
    // What the contact list reads of every member of a school to group it comes first, in the record's
    // first cache line: a grouping of thousands of members then touches one line of each record.
    bool m_isSearch = false;   // picked in a selection list
    char m_firstChar = '#';    // index letter of the contact list
    std::string m_strType;     // "2" teacher, "1" parent
    std::string m_strGroupId;  // the group the member row belongs to
    std::string m_strId;       // chat address: "1034_" and the user id
    std::string m_strDn;       // phone number
    std::string m_strShortDn;  // short number on the class network, or empty
    std::string m_strName;
    std::string m_strMid;       // avatar address
    std::string m_strRemoteId;  // "1034_" and the remote id
    std::string m_strRole;
    std::string m_strLoginType;  // "1" once the member has used the client
    std::string m_studentid;     // for a parent: the child
    std::string m_studentname;
    std::string m_student_relation;
    bool m_isOpen_phone = false;  // the member shows the phone number
    std::string m_phoneType;      // "L" when the call button dials the phone number, "S" the short number
    std::string m_pinyin;         // the name in Latin letters
    bool m_isBn = false;          // has the class-network plan
};

}  // namespace lumesca

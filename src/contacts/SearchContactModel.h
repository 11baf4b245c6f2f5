#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

class ADTIMContacter;

// One person the server search found, from one element of the reply's "list". A missing key leaves its
// field empty.
class SearchContactModel {
  public:
    static std::shared_ptr<SearchContactModel> modelWithDictionary(const nlohmann::json& element);

    // The person as a contact record, for the recent contacts, calls and the detail screen. A search result
    // carries no group or login type; its call goes to the class short number.
    std::shared_ptr<ADTIMContacter> asContacter() const;

    std::string m_strId;        // "userid"
    std::string m_strName;      // "name"
    std::string m_strDn;        // "dn"
    std::string m_strShortDn;   // "short_dn"
    std::string m_strMid;       // "mid"
    std::string m_strRemoteId;  // "remoteid"
    std::string m_strType;      // "type"
    std::string m_strClassId;   // "classid"
    std::string m_className;    // "classname"
    std::string m_parents;      // "parents", separated by ","
    // "isopen_phone" read as a number, as the contact tables read it: "0" is a private number.
    bool m_isOpen_phone = false;
};

}  // namespace lumesca

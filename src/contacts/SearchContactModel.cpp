/*
 * Turns one JSON element of a search reply into a model, and a model into a contact record for
 * code that works with contacts. Each conversion makes a new object, so a later change to the
 * record does not reach the model it came from.
 */
#include "contacts/SearchContactModel.h"

#include <nlohmann/json.hpp>

#include "foundation/ADTIMContacter.h"
#include "foundation/DictionaryValueCheck.h"

namespace lumesca {

std::shared_ptr<SearchContactModel> SearchContactModel::modelWithDictionary(const nlohmann::json& element) {
    auto model = std::make_shared<SearchContactModel>();
    model->m_strId = stringForKey(element, "userid");
    model->m_strName = stringForKey(element, "name");
    model->m_strDn = stringForKey(element, "dn");
    model->m_strShortDn = stringForKey(element, "short_dn");
    model->m_strMid = stringForKey(element, "mid");
    model->m_strRemoteId = stringForKey(element, "remoteid");
    model->m_strType = stringForKey(element, "type");
    model->m_strClassId = stringForKey(element, "classid");
    model->m_className = stringForKey(element, "classname");
    model->m_parents = stringForKey(element, "parents");
    model->m_isOpen_phone = integerForKey(element, "isopen_phone") != 0;
    return model;
}

// Class id, class name and parents are not carried over; a caller that needs them has to keep the
// model.
std::shared_ptr<ADTIMContacter> SearchContactModel::asContacter() const {
    auto contact = std::make_shared<ADTIMContacter>();
    contact->m_strId = m_strId;
    contact->m_strName = m_strName;
    contact->m_strDn = m_strDn;
    contact->m_strShortDn = m_strShortDn;
    contact->m_strMid = m_strMid;
    contact->m_strRemoteId = m_strRemoteId;
    contact->m_strType = m_strType;
    // Type and role both come from the one "type" value, so the two fields agree in a record made
    // here.
    contact->m_strRole = m_strType;
    contact->m_isOpen_phone = m_isOpen_phone;
    contact->m_phoneType = "S";
    return contact;
}

}  // namespace lumesca

#include "contacts/Friend.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "foundation/DictionaryValueCheck.h"

namespace lumesca {

std::shared_ptr<Friend> Friend::friendWithDict(const nlohmann::json& dictionary) {
    auto member = std::make_shared<Friend>();
    member->initWithDict(dictionary);
    return member;
}

void Friend::initWithDict(const nlohmann::json& dictionary) {
    head_image = stringForKey(dictionary, "head_image");
    name = stringForKey(dictionary, "name");
    tel = stringForKey(dictionary, "tel");
    userId = dtoStringForKey(dictionary, "id").value_or("");
}

}  // namespace lumesca

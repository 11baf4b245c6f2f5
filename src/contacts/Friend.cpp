#include "contacts/Friend.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "foundation/ValueText.h"

namespace lumesca {
namespace {

// Any present value counts, whatever its kind: a text as it is, anything else in its text form.
std::string friendTextForKey(const nlohmann::json& dictionary, const char* key) {
    if (!dictionary.is_object() || !dictionary.contains(key)) {
        return {};
    }
    const auto& value = dictionary.at(key);
    return value.is_string() ? value.get<std::string>() : textForm(value);
}

}  // namespace

std::shared_ptr<Friend> Friend::friendWithDict(const nlohmann::json& dictionary) {
    auto member = std::make_shared<Friend>();
    member->initWithDict(dictionary);
    return member;
}

void Friend::initWithDict(const nlohmann::json& dictionary) {
    head_image = friendTextForKey(dictionary, "head_image");
    name = friendTextForKey(dictionary, "name");
    tel = friendTextForKey(dictionary, "tel");
    userId = dtoStringForKey(dictionary, "id").value_or("");
}

}  // namespace lumesca

/*
 * Decodes the user map of a server reply into plain text fields and a list of children. Coded
 * values are turned into display words on the way in, so code that sends them back must translate
 * them again, as ProfileAvatarChange::sexCodeOf does for the sex.
 */
#include "profile/PersonalDetailModel.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca {
namespace {

// The display word of a coded field: `match` for exactly `code`, `other` for any other non-empty text.
std::string personalDetailWord(const std::string& value, std::string_view code, const char* match,
                               const char* other) {
    if (value.empty()) {
        return {};
    }
    // The comparison is of exact text: "03" does not match "3" and gives `other`.
    return value == code ? match : other;
}

}  // namespace

void PersonalDetailModel::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    accountID = textForKey(dictionary, "accountID");
    auditStatus = textForKey(dictionary, "auditStatus");
    userType = personalDetailWord(textForKey(dictionary, "usertype"), "3", kParentWord, kTeacherWord);
    birthday = textForKey(dictionary, "brith");
    email = textForKey(dictionary, "email");
    name = textForKey(dictionary, "name");
    sex = personalDetailWord(textForKey(dictionary, "sex"), "1", kMaleWord, kFemaleWord);
    userAvatar = textForKey(dictionary, "useravatar");
    ruf_auditStatus = textForKey(dictionary, "ruf_auditStatus");
    userPhone = textForKey(dictionary, "phone");

    const auto students = dtoArrayForKey(dictionary, "students");
    // Leaves the fields decoded above in place when there is no student list.
    if (!students) {
        return;
    }
    for (const auto& student : *students) {
        if (!student.is_object()) {
            continue;
        }
        auto child = std::make_shared<ChildrenDetailModel>();
        child->encodeFromDictionary(student);
        // Children are appended and the list is not cleared first, which is why one object should
        // decode only one reply.
        childrenListArr.push_back(std::move(child));
    }
}

}  // namespace lumesca

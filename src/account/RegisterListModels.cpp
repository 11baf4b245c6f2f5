/*
 * Turns the JSON lists of the joining flow into plain records. The list parsers share one template
 * and differ in the function that fills a record, and each text goes through registerStringForKey,
 * so odd values are treated alike.
 */
#include "account/RegisterListModels.h"

#include "foundation/DictionaryValueCheck.h"

namespace lumesca {

namespace {

// Gives one record per entry and skips none, so positions match the server's list: [{"id": 7,
// "name": "A"}, null] yields "7" and "A", then a record with empty texts. Anything but an array
// gives an empty list.
template <typename Record, typename Fill>
std::vector<Record> parseRegisterList(const nlohmann::json& list, Fill fill) {
    std::vector<Record> records;
    if (!list.is_array()) {
        return records;
    }
    records.reserve(list.size());
    for (const auto& entry : list) {
        records.push_back(fill(entry));
    }
    return records;
}

}  // namespace

std::string registerStringForKey(const nlohmann::json& dictionary, std::string_view key) {
    return stringForKey(dictionary, key);
}

std::vector<ClassListModel> ClassListModel::parsingClassListWithList(const nlohmann::json& list) {
    return parseRegisterList<ClassListModel>(list, [](const nlohmann::json& entry) {
        return ClassListModel{registerStringForKey(entry, "id"), registerStringForKey(entry, "name")};
    });
}

std::vector<GradeListModel> GradeListModel::parsingGradeListWithList(const nlohmann::json& list) {
    return parseRegisterList<GradeListModel>(list, [](const nlohmann::json& entry) {
        // The object test comes first because at() throws on other types. A grade without
        // "classList" passes null on, which becomes an empty class list, and the grade itself is
        // kept.
        const auto classes =
            entry.is_object() && entry.contains("classList") ? entry.at("classList") : nlohmann::json();
        return GradeListModel{registerStringForKey(entry, "grade"), registerStringForKey(entry, "name"),
                              ClassListModel::parsingClassListWithList(classes)};
    });
}

std::vector<ItemInfoModel> ItemInfoModel::parsingItemInfoListWithList(const nlohmann::json& list) {
    return parseRegisterList<ItemInfoModel>(list, [](const nlohmann::json& entry) {
        return ItemInfoModel{registerStringForKey(entry, "id"), registerStringForKey(entry, "name")};
    });
}

RegisterStatusModel RegisterStatusModel::initWithDictionary(const nlohmann::json& dictionary) {
    // Missing keys become empty texts, so a caller has to test status for a value rather than
    // expect a failure here.
    return RegisterStatusModel{.status = registerStringForKey(dictionary, "status"),
                               .phone = registerStringForKey(dictionary, "phone"),
                               .agent_name = registerStringForKey(dictionary, "agent_name"),
                               .agent_tel = registerStringForKey(dictionary, "agent_tel"),
                               .studentid = registerStringForKey(dictionary, "studentid"),
                               .studentName = {}};
}

}  // namespace lumesca

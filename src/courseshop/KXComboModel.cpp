/*
 * Turns the server's JSON into shared records. Two field tables tie JSON keys to members, one
 * template applies them to a list, and parsingModelWithResultDict combines both lists with the
 * reply's plain texts. Missing or wrongly shaped parts become empty texts or lists, so callers
 * needn't test the returned pointer.
 */
#include "courseshop/KXComboModel.h"

#include <nlohmann/json.hpp>

#include "platform/os/KeyValueCoercion.h"
#include "platform/os/KeyValueMapper.h"

namespace lumesca {
namespace {

// Built once on first use and then shared. A new member needs its own entry here, or it keeps its
// default value after parsing.
const os::KeyValueMapper<ComboResModel>& comboResMapper() {
    static const auto mapper = os::KeyValueMapper<ComboResModel>()
                                   .field("res_id", &ComboResModel::res_id)
                                   .field("res_name", &ComboResModel::res_name)
                                   .field("subject", &ComboResModel::subject)
                                   .field("res_author", &ComboResModel::res_author)
                                   .field("res_pic", &ComboResModel::res_pic)
                                   .field("res_price", &ComboResModel::res_price)
                                   .field("res_due", &ComboResModel::res_due)
                                   .field("presale", &ComboResModel::presale)
                                   .field("inmybag", &ComboResModel::inmybag)
                                   .field("isbuy", &ComboResModel::isbuy)
                                   .field("purchase_num", &ComboResModel::purchase_num);
    return mapper;
}

const os::KeyValueMapper<ComboYearModel>& comboYearMapper() {
    static const auto mapper = os::KeyValueMapper<ComboYearModel>()
                                   .field("yearname", &ComboYearModel::yearname)
                                   .field("yearid", &ComboYearModel::yearid)
                                   .field("curryear", &ComboYearModel::curryear);
    return mapper;
}

// A value that isn't an array gives an empty list, and entries that aren't objects are skipped.
// Positions can therefore shift: [object, null, object] yields two records, the second made from
// entry 2.
template <class Record, class Mapper>
std::vector<std::shared_ptr<Record>> comboRecords(const nlohmann::json& list, const Mapper& mapper) {
    std::vector<std::shared_ptr<Record>> records;
    if (!list.is_array()) {
        return records;
    }
    for (const auto& entry : list) {
        if (entry.is_object()) {
            records.push_back(std::make_shared<Record>(mapper.make(entry)));
        }
    }
    return records;
}

// An absent key, a null and a value with no text form all give an empty string, so callers can't
// tell them apart.
std::string comboText(const nlohmann::json& reply, const char* key) {
    const auto found = reply.find(key);
    return found == reply.end() || found->is_null() ? std::string() : os::textFromValue(*found).value_or("");
}

}  // namespace

std::vector<ComboResModel::Ptr> ComboResModel::parsingModelsWithList(const nlohmann::json& list) {
    return comboRecords<ComboResModel>(list, comboResMapper());
}

// Wraps the text in a JSON value to reuse the shared number conversion. "1" is current, "0" is
// not, and text that yields no integer counts as 0.
bool ComboYearModel::isCurrent() const {
    return os::integerFromValue(nlohmann::json(curryear)).value_or(0) != 0;
}

std::vector<ComboYearModel::Ptr> ComboYearModel::parsingModelsWithList(const nlohmann::json& list) {
    return comboRecords<ComboYearModel>(list, comboYearMapper());
}

KXComboModel::Ptr KXComboModel::parsingModelWithResultDict(const nlohmann::json& reply) {
    auto model = std::make_shared<KXComboModel>();
    // The lookups below need this test, because `value` throws on JSON that isn't an object.
    if (!reply.is_object()) {
        return model;
    }
    model->pic_path = comboText(reply, "pic_path");
    model->introduce = comboText(reply, "introduce");
    model->presaleinfo = comboText(reply, "presaleinfo");
    // A missing list falls back to JSON null, which the list parser turns into an empty vector.
    model->lastsaies = ComboResModel::parsingModelsWithList(reply.value("lastsaies", nlohmann::json()));
    model->yearinfo = ComboYearModel::parsingModelsWithList(reply.value("yearinfo", nlohmann::json()));
    return model;
}

}  // namespace lumesca

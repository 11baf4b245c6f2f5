/*
 * Reads documents out of a search reply and gives each the name of its icon. The reply is walked
 * level by level, and a missing level gives an empty list; the field table then fills the models,
 * and the icon is chosen from the type.
 */
#include "doclibrary/DocModel.h"

#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace lumesca {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kDocModelIcons{{
    {"doc", "wordicn"},
    {"xls", "exlsicn"},
    {"pdf", "pdf"},
    {"txt", "txt"},
}};
constexpr std::string_view kDocModelOtherIcon = "ppticn";

}  // namespace

// Built once on the first call and shared after that. imageName is left out because it is derived
// from type, not received.
const os::KeyValueMapper<DocModel>& DocModel::mapper() {
    static const auto fields = os::KeyValueMapper<DocModel>()
                                   .field("doc_id", &DocModel::doc_id)
                                   .field("title", &DocModel::title)
                                   .field("type", &DocModel::type)
                                   .field("is_sale", &DocModel::is_sale)
                                   .field("doc_ticket", &DocModel::doc_ticket)
                                   .field("size", &DocModel::size);
    return fields;
}

std::vector<DocModel::Ptr> DocModel::parsingDataWithResult(const nlohmann::json& result) {
    std::vector<Ptr> documents;
    if (!result.is_object()) {
        return documents;
    }
    const auto data = result.find("data");
    if (data == result.end() || !data->is_object()) {
        return documents;
    }
    const auto docinfo = data->find("docinfo");
    if (docinfo == data->end()) {
        return documents;
    }
    for (auto& document : mapper().makeList(*docinfo)) {
        auto model = std::make_shared<DocModel>(std::move(document));
        // Must follow the mapping, which is what fills type.
        model->encodeImageName();
        documents.push_back(std::move(model));
    }
    return documents;
}

void DocModel::encodeImageName() {
    for (const auto& [documentType, icon] : kDocModelIcons) {
        // The whole string has to match: "doc" gives "wordicn", while "docx", "DOC" and an empty
        // type run past the table and get "ppticn".
        if (type == documentType) {
            imageName = icon;
            return;
        }
    }
    imageName = kDocModelOtherIcon;
}

}  // namespace lumesca

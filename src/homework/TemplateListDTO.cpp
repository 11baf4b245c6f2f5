#include "homework/TemplateListDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void TemplateListDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    templateId = textForKey(dictionary, "id");
    templateTitle = textForKey(dictionary, "title");
    templateText = textForKey(dictionary, "text");
}

std::vector<TemplateListDTO> TemplateListDTO::rowsOfReply(const nlohmann::json& reply) {
    std::vector<TemplateListDTO> rows;
    // Read in place: a search reply can hold thousands of templates, and a copy of the list would double
    // the work.
    if (!reply.is_object()) {
        return rows;
    }
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_array()) {
        return rows;
    }
    rows.reserve(data->size());
    for (const auto& element : *data) {
        if (element.is_object()) {
            rows.emplace_back().encodeFromDictionary(element);
        }
    }
    return rows;
}

}  // namespace lumesca

#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One message template a teacher keeps on the server: a titled text of one message kind. A field the
// reply leaves out or sends as null stays empty; a number is taken as its decimal text (so an "id" sent as
// 42 goes back as "42" in a deletion).
class TemplateListDTO : public DataBaseModel {
  public:
    // The template kinds in the order the tabs show them, with their titles.
    static constexpr const char* kHomeworkType = "14";
    static constexpr const char* kNoticeType = "2";
    static constexpr const char* kRemarkType = "3";
    static constexpr const char* kOfficeMessageType = "1";

    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    // One record per element of the reply's "data" list, in reply order; elements that are not maps are
    // left out, and a reply without the list gives none.
    static std::vector<TemplateListDTO> rowsOfReply(const nlohmann::json& reply);

    std::string templateId;
    std::string templateTitle;
    std::string templateText;
};

}  // namespace lumesca

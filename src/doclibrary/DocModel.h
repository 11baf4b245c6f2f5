#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/os/KeyValueMapper.h"
#include "widgets/BWBaseModel.h"

namespace lumesca {

// One document of the outside document service, as the library's search replies and the downloads table
// describe it. Every field is text; numbers in a reply are kept as their decimal text.
class DocModel : public BWBaseModel {
  public:
    using Ptr = std::shared_ptr<DocModel>;

    DocModel() = default;

    // The documents under "data"."docinfo", in order, each with its icon name set; none for a reply without
    // them.
    static std::vector<Ptr> parsingDataWithResult(const nlohmann::json& result);
    static const os::KeyValueMapper<DocModel>& mapper();

    // The icon of the type: "wordicn", "exlsicn", "pdf", "txt", else "ppticn" (exact, case-sensitive).
    void encodeImageName();

    std::string doc_id;
    std::string title;
    std::string type;
    std::string is_sale;
    std::string doc_ticket;
    std::string size;
    std::string imageName;
};

}  // namespace lumesca

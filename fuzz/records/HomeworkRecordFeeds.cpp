// The homework composer's records: the message templates a teacher keeps on the server.
#include "RecordFeeds.h"

#include "homework/TemplateListDTO.h"

namespace reply_records {

void feedHomeworkRecords(const nlohmann::json& value) {
    using lumesca::TemplateListDTO;
    const auto* data = value.is_object() && value.contains("data") ? &value.at("data") : nullptr;
    requireRecord(TemplateListDTO::rowsOfReply(value).size() <= (data ? elementCount(*data) : 0));
    decodedDataObject<TemplateListDTO>(value);
}

}  // namespace reply_records

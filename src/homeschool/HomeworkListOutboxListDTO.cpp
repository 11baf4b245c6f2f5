/*
 * Fills a message row from a JSON object by pairing each key with the member that receives its
 * text.
 */
#include "homeschool/HomeworkListOutboxListDTO.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca {

void HomeworkListOutboxListDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    // The table points into this object and serves only the call below; a key not listed here is
    // not read.
    const DtoTextField fields[] = {
        {"id", &dataMarkId},
        {"isCancle", &isCancle},
        {"messageContent", &messageContent},
        {"messageType", &messageType},
        {"readFlag", &readFlag},
        {"recvTime", &recvTime},
        {"recvUserName", &recvUserName},
        {"sendUserId", &sendUserId},
        {"sendUserName", &sendUserName},
        {"subjectName", &subjectName},
    };
    dtoStringsForKeys(dictionary, fields);
}

}  // namespace lumesca

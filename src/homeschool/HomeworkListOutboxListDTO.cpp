#include "homeschool/HomeworkListOutboxListDTO.h"

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"

namespace lumesca {

void HomeworkListOutboxListDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    dataMarkId = dtoStringForKey(dictionary, "id");
    subjectName = dtoStringForKey(dictionary, "subjectName");
    recvTime = dtoStringForKey(dictionary, "recvTime");
    sendUserId = dtoStringForKey(dictionary, "sendUserId");
    sendUserName = dtoStringForKey(dictionary, "sendUserName");
    recvUserName = dtoStringForKey(dictionary, "recvUserName");
    messageContent = dtoStringForKey(dictionary, "messageContent");
    readFlag = dtoStringForKey(dictionary, "readFlag");
    messageType = dtoStringForKey(dictionary, "messageType");
    isCancle = dtoStringForKey(dictionary, "isCancle");
}

}  // namespace lumesca

#pragma once

#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// A one-message summary of a kind; every field is the empty text when the reply has no value for it.
class LatestOneMessageDTO : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string smsMessageType;  // "smsMessageType": the kind code
    std::string messageId;       // "messageId"
    std::string messageContent;  // "messageContent"
    std::string sendTime;        // "sendTime"
    std::string readFlag;        // "readFlag"
};

}  // namespace lumesca

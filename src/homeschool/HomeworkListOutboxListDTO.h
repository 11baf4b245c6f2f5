#pragma once

#include <optional>
#include <string>

#include "foundation/DataBaseModel.h"

namespace lumesca {

// One row of any message list (home-school, homework, notice, remark, office). Every field keeps what the
// reply held: nothing for a missing key, a JSON null or a value that is neither text nor number, which is
// not the same as the empty text; a number becomes its decimal text.
class HomeworkListOutboxListDTO : public DataBaseModel {
  public:
    // Does nothing for anything other than a map.
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::optional<std::string> dataMarkId;      // "id": the message id
    std::optional<std::string> subjectName;     // "subjectName"
    std::optional<std::string> recvTime;        // "recvTime": date and time, the date first
    std::optional<std::string> sendUserId;      // "sendUserId"
    std::optional<std::string> sendUserName;    // "sendUserName"
    std::optional<std::string> recvUserName;    // "recvUserName": recipients joined by ";"
    std::optional<std::string> messageContent;  // "messageContent", with emoji codes
    std::optional<std::string> readFlag;        // "readFlag"; no screen shows it
    std::optional<std::string> messageType;     // "messageType": the kind code
    std::optional<std::string> isCancle;        // "isCancle": "1" a timed send not gone out, "0" sent

    // The lists' layout cache, never decoded: the last measured height of `messageContent` at a width,
    // with the text it was measured for, so that a changed text is measured again.
    struct MeasuredContent {
        std::string text;
        double width = 0;
        double height = 0;
    };
    mutable std::optional<MeasuredContent> measuredContent;
};

// Whether a row field holds a text that is not empty.
inline bool isPresent(const std::optional<std::string>& field) {
    return field && !field->empty();
}

}  // namespace lumesca

// The foundation's records: the login reply and its children, saved logins, banner advertisements, the
// new-message counters, the question, answer and comment entities, and a chat message as the chat server
// pushes it.
#include "RecordFeeds.h"

#include "foundation/ADTChatMessage.h"
#include "foundation/AnswerEntity.h"
#include "foundation/AutoLoginInfoDTO.h"
#include "foundation/CommentEntity.h"
#include "foundation/LoginReturnInfoDTO.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/NewMsgModel.h"
#include "foundation/QuestionEntity.h"
#include "foundation/RollAdsDataDTO.h"

namespace reply_records {

void feedFoundationRecords(const nlohmann::json& value) {
    using namespace lumesca;
    decodeDataObjects<LoginReturnInfoDTO, AutoLoginInfoDTO, LoginUserChildrenInfoDTO, RollAdsDataDTO>(value);
    NewMsgModel::initWithDic(value);
    QuestionEntity().setEntityWithDict(value);
    AnswerEntity().setEntityWithDict(value);
    CommentEntity().setEntityWithDict(value);

    const auto message = ADTChatMessage::initWithDic(value);
    requireRecord(message != nullptr);
    message->copyWithZone();
}

}  // namespace reply_records

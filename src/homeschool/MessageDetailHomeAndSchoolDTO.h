#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataBaseModel.h"
#include "homeschool/MessageDetailMsgAttachmentHomeAndSchoolDTO.h"
#include "homeschool/MessageDetailVoteJsonHomeAndSchoolDTO.h"

namespace lumesca {

// The detail of one home-school, homework or office message as every detail screen shows it, decoded from
// the "data" object of a detail reply. Text fields are the empty text when the reply has no value for them;
// a list key holding something other than a list gives an empty list, and list elements that are not maps
// are left out.
class MessageDetailHomeAndSchoolDTO : public DataBaseModel {
  public:
    using Attachments = std::vector<std::shared_ptr<MessageDetailMsgAttachmentHomeAndSchoolDTO>>;
    using VoteOptions = std::vector<std::shared_ptr<MessageDetailVoteJsonHomeAndSchoolDTO>>;

    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    // Whether a timed send is set: `presendTime` neither empty nor a single blank.
    bool hasPresendTime() const;
    // A parent may vote: not voted yet ("0") and at least one option.
    bool offersVote() const;

    std::string subject;         // "subject"
    std::string sendName;        // "sendName"
    std::string sendPhone;       // "sendPhone": what the detail screens' call buttons dial
    std::string recvName;        // "recvName": recipients joined by ";"
    std::string msgContent;      // "msgContent", with emoji codes
    std::string sendTime;        // "sendTime"
    std::string readNum;         // "readNum"
    std::string unReadNum;       // "unReadNum"
    std::string replyNum;        // "replyNum"
    std::string unReplyNum;      // "unReplyNum"
    std::string voteStatus;      // "voteStatus": "0" when the viewing parent has not voted
    std::string sendUserId;      // "sendUserId"
    std::string presendTime;     // "presendTime": the time of a timed send
    std::string userGroupTypes;  // "userGroupTypes": of an office message's recipient groups
    std::string userGroupIds;    // "userGroupIds"
    // "msgAttachment" split by type, each in reply order.
    Attachments msgAttachmentPicture;
    Attachments msgAttachmentVoice;
    // "voteJson", in reply order; empty for a message without a vote.
    VoteOptions voteJson;
};

}  // namespace lumesca

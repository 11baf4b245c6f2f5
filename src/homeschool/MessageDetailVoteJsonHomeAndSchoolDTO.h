#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataBaseModel.h"
#include "homeschool/MessageDetailVoteJsonPersonHomeAndSchoolDTO.h"

namespace lumesca {

// One vote option of a notice, with the parents who chose it. Text fields are the empty text when the
// reply has no value for them.
class MessageDetailVoteJsonHomeAndSchoolDTO : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    std::string voteOption;   // "voteOption": the code a parent's vote sends back
    std::string voteContent;  // "voteContent": the wording
    std::string voteNum;      // "voteNum"
    std::string messageId;    // "messageId"
    // "userList", in reply order; empty when there is no list.
    std::vector<std::shared_ptr<MessageDetailVoteJsonPersonHomeAndSchoolDTO>> userList;
    // The viewing parent's pick on the vote screen; never decoded.
    bool isSelected = false;
};

}  // namespace lumesca

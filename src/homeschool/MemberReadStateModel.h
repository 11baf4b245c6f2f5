#pragma once

#include "homeschool/MessageMemberDTO.h"

namespace lumesca {

// One member of a sent message on the read or reply page: `isreaded` when `flag` is "1" (read, or
// replied), and `isSelected` while the row is open with its "发消息" and "打电话" buttons.
class MemberReadStateModel : public MessageMemberDTO {
  public:
    // Also closes the row; a value that is not a map changes nothing.
    void encodeFromDictionary(const nlohmann::json& dictionary) override;

    bool isreaded = false;
    bool isSelected = false;
};

}  // namespace lumesca

#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

namespace lumesca {

class MessageDetailVoteJsonPersonHomeAndSchoolDTO;
class RemoteImageView;

// One parent who chose a vote option: avatar, name and a hairline under the row. Main thread only.
class VoteDetailTableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cellIdentify";
    static constexpr double kRowHeight = 55;
    static constexpr const char* kDefaultAvatar = "defaultHeadImage";
    static constexpr const char* kSampleAvatar = "login_default_user_Image";

    VoteDetailTableViewCell();
    void init() override;

    // A voter of the option: the avatar loads `picture`, "defaultHeadImage" until and unless it does.
    void voteItem(const MessageDetailVoteJsonPersonHomeAndSchoolDTO& voter);
    // An entry of the sample list, which has no voter behind it: its name and the sample avatar.
    void sampleItem(const std::string& name);

    std::shared_ptr<RemoteImageView> userImg;
    std::shared_ptr<ui::Label> userName;
    std::shared_ptr<ui::View> lineBG;
};

}  // namespace lumesca

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Control;
}

namespace lumesca {

class Friend;
class FriendGroup;

// The members of each group, keyed by the group's `group_id`: two groups of one name stay apart.
using RecipientMembersByGroup = std::map<std::string, std::vector<std::shared_ptr<Friend>>>;

// The recipient picker's hand-back: the chosen members of each group, all members of each group, and the
// groups in list order.
class RecipientListViewControllerDelegate {
  public:
    virtual ~RecipientListViewControllerDelegate() = default;
    virtual void doneBtnActionDelegate_selectFriendData_friendsData_originalFriendsData(
        ui::Control* sender, const RecipientMembersByGroup& chosen, const RecipientMembersByGroup& all,
        const std::vector<std::shared_ptr<FriendGroup>>& groups) = 0;
};

// What a composer hands to the recipient picker it makes by class name ("RecipientListViewController").
class RecipientListViewControllerEntry {
  public:
    virtual ~RecipientListViewControllerEntry() = default;
    // True: the office groups ("getOfficeGroupInfo"); false: the class groups ("getHomeSchoolGroupInfo").
    virtual void setIsOfficeMessageRecipient(bool isOffice) = 0;
    virtual void setDelegate(std::weak_ptr<RecipientListViewControllerDelegate> delegate) = 0;
};

}  // namespace lumesca

#include "homeschool/OfficeRecipientFold.h"

#include <cstring>
#include <string_view>

#include "contacts/Friend.h"
#include "foundation/ValueText.h"
#include "homeschool/FriendGroup.h"
#include "homeschool/SendOfficeMessageViewController.h"

namespace lumesca {
namespace {

const std::vector<std::shared_ptr<Friend>>& officeFoldMembersOf(const RecipientMembersByGroup& map,
                                                                const std::string& groupId) {
    static const std::vector<std::shared_ptr<Friend>> kNone;
    const auto found = map.find(groupId);
    return found == map.end() ? kNone : found->second;
}

// How one group of the choice travels.
struct OfficeFoldStep {
    enum class Travel {
        Members,            // its chosen members, each with its group's id and type, named singly
        SchoolWideMembers,  // its chosen members likewise, the group named once in their place
        Whole,              // its id and type, and its name
    };
    Travel travel;
    const FriendGroup* group;
    const std::vector<std::shared_ptr<Friend>>* chosen;
    std::string type;  // the group's type as it travels
};

// The groups in list order, each with how it travels; the maps are looked up once for every group.
std::vector<OfficeFoldStep> officeFoldSteps(const RecipientMembersByGroup& chosen, const RecipientMembersByGroup& all,
                                            const std::vector<std::shared_ptr<FriendGroup>>& groups) {
    std::vector<OfficeFoldStep> steps;
    steps.reserve(groups.size());
    // Whether a group's name was listed yet: the school-wide group travels as members only before that.
    bool groupNamed = false;
    for (const auto& group : groups) {
        if (!group) {
            continue;
        }
        const auto& picked = officeFoldMembersOf(chosen, group->group_id);
        const auto& members = officeFoldMembersOf(all, group->group_id);
        OfficeFoldStep::Travel travel = OfficeFoldStep::Travel::Whole;
        if (picked.size() != members.size()) {
            travel = OfficeFoldStep::Travel::Members;
        } else if (members.empty() && !group->isSelectAll) {
            continue;
        } else if (!members.empty() && !groupNamed &&
                   group->group_name == SendOfficeMessageViewController::kSchoolWideGroupName) {
            travel = OfficeFoldStep::Travel::SchoolWideMembers;
        }
        if (travel != OfficeFoldStep::Travel::Members) {
            groupNamed = groupNamed || !group->group_name.empty();
        }
        steps.push_back({travel, group.get(), &picked, textForm(group->group_type)});
    }
    return steps;
}

// One ","-joined list of the fold, built over two walks of the same steps: the first only measures it, the
// second writes it into text sized at that length. A school's choice runs to thousands of members: lists
// grown item by item were copied at every doubling and left the heap to grow and shrink on every fold.
// An empty item adds no separator while the list is still empty, as a list joined item by item would.
class OfficeFoldJoin {
  public:
    void add(std::string_view item) {
        if (measuring_) {
            length_ += (length_ == 0 ? 0 : 1) + item.size();
            return;
        }
        char* at = text_.data() + written_;
        if (written_ != 0) {
            *at++ = ',';
        }
        std::memcpy(at, item.data(), item.size());
        written_ = static_cast<std::size_t>(at - text_.data()) + item.size();
    }
    std::size_t measuredLength() const { return length_; }
    // Ends the measuring walk with room for `length` characters, at least the list's own measured length.
    void startWriting(std::size_t length) {
        measuring_ = false;
        text_.resize(length);
    }
    // What the writing walk wrote.
    std::string take() {
        text_.resize(written_);
        return std::move(text_);
    }

  private:
    bool measuring_ = true;
    std::size_t length_ = 0;
    std::size_t written_ = 0;
    std::string text_;
};

struct OfficeFoldLists {
    OfficeFoldJoin groupIds;
    OfficeFoldJoin groupTypes;
    OfficeFoldJoin userIds;
    OfficeFoldJoin userGroupIds;
    OfficeFoldJoin userGroupTypes;
    OfficeFoldJoin groupNames;
    OfficeFoldJoin memberNames;

    void add(const std::vector<OfficeFoldStep>& steps) {
        for (const OfficeFoldStep& step : steps) {
            const FriendGroup& group = *step.group;
            if (step.travel == OfficeFoldStep::Travel::Whole) {
                groupNames.add(group.group_name);
                groupIds.add(group.group_id);
                groupTypes.add(step.type);
                continue;
            }
            const bool namedSingly = step.travel == OfficeFoldStep::Travel::Members;
            for (const auto& member : *step.chosen) {
                if (!member) {
                    continue;
                }
                userIds.add(member->userId);
                userGroupIds.add(group.group_id);
                userGroupTypes.add(step.type);
                if (namedSingly) {
                    memberNames.add(member->name);
                }
            }
            if (!namedSingly) {
                groupNames.add(group.group_name);
            }
        }
    }
};

}  // namespace

OfficeRecipientFold OfficeRecipientFold::of(const RecipientMembersByGroup& chosen, const RecipientMembersByGroup& all,
                                            const std::vector<std::shared_ptr<FriendGroup>>& groups) {
    const std::vector<OfficeFoldStep> steps = officeFoldSteps(chosen, all, groups);
    OfficeFoldLists lists;
    lists.add(steps);
    for (OfficeFoldJoin* list : {&lists.groupIds, &lists.groupTypes, &lists.userIds, &lists.userGroupIds,
                                 &lists.userGroupTypes, &lists.memberNames}) {
        list->startWriting(list->measuredLength());
    }
    // The members' names follow the groups' in the one list of names.
    const std::size_t memberNamesLength = lists.memberNames.measuredLength();
    lists.groupNames.startWriting(lists.groupNames.measuredLength() + 1 + memberNamesLength);
    lists.add(steps);

    OfficeRecipientFold fold;
    fold.groupIds = lists.groupIds.take();
    fold.groupTypes = lists.groupTypes.take();
    fold.userIds = lists.userIds.take();
    fold.userGroupIds = lists.userGroupIds.take();
    fold.userGroupTypes = lists.userGroupTypes.take();
    fold.names = lists.groupNames.take();
    if (memberNamesLength != 0) {
        if (!fold.names.empty()) {
            fold.names += ',';
        }
        fold.names += lists.memberNames.take();
    }
    return fold;
}

}  // namespace lumesca

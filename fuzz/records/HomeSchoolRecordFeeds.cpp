// The home-school messages' records: list rows, a message's detail with its attachments and vote options,
// the read and reply states of its recipients, the recipient groups and class members the composers offer,
// the subjects, and the one-message summaries.
#include "RecordFeeds.h"

#include "homeschool/ClassroomGroupDTO.h"
#include "homeschool/ClassroomMemberDTo.h"
#include "homeschool/FriendGroup.h"
#include "homeschool/HomeSchoolGroupInfoDTO.h"
#include "homeschool/HomeworkListOutboxListDTO.h"
#include "homeschool/LatestOneMessageDTO.h"
#include "homeschool/MemberReadStateModel.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/MessageDetailMsgAttachmentHomeAndSchoolDTO.h"
#include "homeschool/MessageDetailVoteJsonHomeAndSchoolDTO.h"
#include "homeschool/MessageDetailVoteJsonPersonHomeAndSchoolDTO.h"
#include "homeschool/MessageMemberDTO.h"
#include "homeschool/OfficeMessageGroupInfoDTO.h"
#include "homeschool/SubjectListDTO.h"

namespace reply_records {
namespace {

void homeSchoolFeedDetail(const nlohmann::json& value) {
    const auto detail = decodedDataObject<lumesca::MessageDetailHomeAndSchoolDTO>(value);
    for (const auto& picture : detail.msgAttachmentPicture) {
        requireRecord(picture->isPhoto());
    }
    for (const auto& voice : detail.msgAttachmentVoice) {
        requireRecord(!voice->isPhoto());
    }
    requireRecord(!detail.offersVote() || !detail.voteJson.empty());
    detail.hasPresendTime();
}

}  // namespace

void feedHomeSchoolRecords(const nlohmann::json& value) {
    using namespace lumesca;
    homeSchoolFeedDetail(value);
    decodeDataObjects<HomeworkListOutboxListDTO, LatestOneMessageDTO, SubjectListDTO, ClassroomGroupDTO,
                      ClassroomMemberDTo, HomeSchoolGroupInfoDTO, OfficeMessageGroupInfoDTO,
                      HomeSchoolGroupListInfoDTO, MessageMemberDTO, MessageDetailMsgAttachmentHomeAndSchoolDTO,
                      MessageDetailVoteJsonHomeAndSchoolDTO, MessageDetailVoteJsonPersonHomeAndSchoolDTO>(value);
    requireRecord(!decodedDataObject<MemberReadStateModel>(value).isSelected);  // a decoded row starts closed
    FriendGroup::friendGroupWithDict(value);
}

}  // namespace reply_records

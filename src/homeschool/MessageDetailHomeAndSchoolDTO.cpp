/*
 * Fills a message record from a map: plain texts first, then the two lists. Each attachment goes
 * to the photo or the voice list according to its own type, and the two queries at the end judge
 * only the decoded texts and options.
 */
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void MessageDetailHomeAndSchoolDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    subject = textForKey(dictionary, "subject");
    sendName = textForKey(dictionary, "sendName");
    sendPhone = textForKey(dictionary, "sendPhone");
    recvName = textForKey(dictionary, "recvName");
    msgContent = textForKey(dictionary, "msgContent");
    sendTime = textForKey(dictionary, "sendTime");
    readNum = textForKey(dictionary, "readNum");
    unReadNum = textForKey(dictionary, "unReadNum");
    replyNum = textForKey(dictionary, "replyNum");
    unReplyNum = textForKey(dictionary, "unReplyNum");
    voteStatus = textForKey(dictionary, "voteStatus");
    sendUserId = textForKey(dictionary, "sendUserId");
    presendTime = textForKey(dictionary, "presendTime");
    userGroupTypes = textForKey(dictionary, "userGroupTypes");
    userGroupIds = textForKey(dictionary, "userGroupIds");

    Attachments attachments;
    decodeList(dictionary, "msgAttachment", attachments);
    // Emptied first because the loop below appends; decoding the same object twice would otherwise
    // keep the earlier attachments.
    msgAttachmentPicture.clear();
    msgAttachmentVoice.clear();
    // Types "0", "1", "0" give two pictures and one voice note, each list keeping the reply's
    // order.
    for (auto& attachment : attachments) {
        (attachment->isPhoto() ? msgAttachmentPicture : msgAttachmentVoice).push_back(std::move(attachment));
    }
    voteJson.clear();
    decodeList(dictionary, "voteJson", voteJson);
}

bool MessageDetailHomeAndSchoolDTO::hasPresendTime() const {
    return !presendTime.empty() && presendTime != " ";
}

bool MessageDetailHomeAndSchoolDTO::offersVote() const {
    return voteStatus == "0" && !voteJson.empty();
}

}  // namespace lumesca

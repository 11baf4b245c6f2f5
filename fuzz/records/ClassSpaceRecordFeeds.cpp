// The class space's records: a post of the class feed with its praises, comments and replies, and a
// message of a class discussion with the heights its row is laid out with.
#include "RecordFeeds.h"

#include <cstdint>

#include "classspace/ADTDiscussMsg.h"
#include "classspace/CSDynamicItem.h"

namespace reply_records {
namespace {

void classSpaceFeedPost(const nlohmann::json& value) {
    using lumesca::CSDynamicItem;
    auto post = CSDynamicItem::initWithDic(value);
    requireRecord(post.shownCommentCount() <= post.arrCommentList.size());
    post.collapseComments();
    requireRecord(post.shownCommentCount() <= post.arrCommentList.size());
    post.isPraised();
    // The feed also decodes each part on its own when a comment or a praise is added.
    lumesca::CSCommentItem::initWithDic(value);
    lumesca::CSReplyItem::initWithDic(value);
    lumesca::CSPraisedItem::initWithDic(value);
}

void classSpaceFeedDiscussion(const nlohmann::json& value) {
    using lumesca::ADTDiscussMsg;
    const auto message = ADTDiscussMsg::initWithDic(value);
    constexpr std::int64_t quotedParts =
        ADTDiscussMsg::kQuotedText | ADTDiscussMsg::kQuotedVoice | ADTDiscussMsg::kQuotedPicture;
    requireRecord((message.m_DiscussType & quotedParts) == 0 || message.m_O_MsgId != 0);
    message.getUserImageURL();
    lumesca::discussShownText(message.m_Message);
    requireRecord(lumesca::discussRowHeights(message)->m_GHeight >= 50);
    requireRecord(message.copyWithZone().m_highInfo == nullptr);
}

}  // namespace

void feedClassSpaceRecords(const nlohmann::json& value) {
    classSpaceFeedPost(value);
    classSpaceFeedDiscussion(value);
}

}  // namespace reply_records

/*
 * Holds what the message kinds have in common: ids, routing, and the shared part of the frame and
 * of the archive. A new outgoing message goes through `initAs` and then `initWithChatType_ToId`.
 * Subclasses call the frame and archive methods here first and then handle their own content.
 * `mDirect` steers the rest, since it decides whose id names the message and which party names the
 * conversation.
 */
#include "halyard/VYMessage.h"

#include "halyard/IMLog.h"
#include "halyard/MessageIdGenerator.h"
#include "halyard/StandardTime.h"
#include "platform/os/KeyedArchive.h"

namespace halyard {

std::uint64_t VYMessage::createMsgID() {
    const std::uint64_t id = MessageIdGenerator::next(standardTime());
    // The log shows the id as signed, so an id with its top bit set appears as a negative number.
    IMLog("messageId:{}", static_cast<std::int64_t>(id));
    return id;
}

// Marks the message unread, which `initWithChatType_ToId` turns off again for outgoing ones, so
// this must run first.
void VYMessage::initAs(std::int32_t type) {
    mType = type;
    msgID = createMsgID();
    isUnread = true;
}

// `fromid` is not set here, and until it is, `pickerToMutableArray` makes no frame and `identity`
// gives none.
void VYMessage::initWithChatType_ToId(std::int32_t type, std::string toId) {
    chatType = type;
    toid = std::move(toId);
    mDirect = 1;
    mTime = standardTime();
    isUnread = false;
}

std::optional<std::string> VYMessage::conversationId() const {
    // In a one-to-one chat, a received message has this phone's user as its target, so the peer is
    // the sender. If A writes to B, the conversation is A on B's phone and B on A's. A group
    // message belongs to its target in both directions.
    if (chatType == kChatTypeSingle && mDirect != 1) {
        return fromid;
    }
    return toid;
}

std::string VYMessage::conversationKey(std::int32_t type, std::string_view targetId) {
    std::string key(type == kChatTypeGroup ? "g" : "u");
    key += targetId;
    return key;
}

std::optional<VYMessage::Identity> VYMessage::identity() const {
    // A received message is named by its sender's id and not by its own `msgID`, which would
    // differ from phone to phone.
    const std::optional<std::uint64_t> id = mDirect == 1 ? std::optional(msgID) : sentID;
    if (!id || !fromid || fromid->empty()) {
        return std::nullopt;
    }
    return Identity{*fromid, *id};
}

std::string VYMessage::dbConversationId() const { return conversationKey(chatType, conversationId().value_or("")); }

bool VYMessage::pickerToMutableArray(MessagePackValue::Array& frame) const {
    // Checked before the first append, so a refusal leaves the frame as it was.
    if (!fromid || !toid) {
        return false;
    }
    frame.emplace_back(mType);
    frame.emplace_back(chatType);
    frame.push_back(MessagePackValue::utf8(*fromid));
    frame.push_back(MessagePackValue::utf8(*toid));
    frame.emplace_back(MessagePackValue::Bytes{});  // the content slot, filled by text and command
    frame.emplace_back(static_cast<double>(mTime));
    return true;
}

bool VYMessage::disPickerToMessage_fromArray(MessagePackValue::Array& elements) {
    constexpr std::size_t kCommonElements = 6;
    if (elements.size() < kCommonElements || !elements[0].isNumber() || !elements[1].isNumber() ||
        !elements[5].isNumber()) {
        return false;
    }
    // Sender and target are read into locals, so a frame refused here has changed none of the
    // message's fields.
    std::optional<std::string> sender;
    std::optional<std::string> target;
    if (!frameText(elements[2], sender) || !frameText(elements[3], target)) {
        return false;
    }
    mType = elements[0].toInt32();
    chatType = elements[1].toInt32();
    fromid = std::move(sender);
    toid = std::move(target);
    mTime = elements[5].toInt32();
    if (mType == kTypeText || mType == kTypeCommand) {
        // Leaves the content at the front.
        elements.erase(elements.begin() + 5);
        elements.erase(elements.begin(), elements.begin() + 4);
    } else {
        elements.erase(elements.begin(), elements.begin() + kCommonElements);
    }
    mDirect = 0;
    mStatus = kStatusDone;
    return true;
}

void VYMessage::encodeWithCoder(os::KeyedArchiver& archiver) const {
    archiver.encodeInt32("mType", mType);
    archiver.encodeInt32("chatType", chatType);
    archiver.encodeText("fromid", fromid);
    archiver.encodeText("toid", toid);
    archiver.encodeInt64("mTime", mTime);
    archiver.encodeInt32("mDirect", mDirect);
    archiver.encodeInt32("mStatus", mStatus);
    archiver.encodeBool("isUnread", isUnread);
    archiver.encodeInt64("msgID", static_cast<std::int64_t>(msgID));
}

bool VYMessage::initWithCoder(const os::KeyedUnarchiver& unarchiver) {
    std::int64_t id = 0;
    // The chain stops at the first bad value, which leaves the later fields unread. After false
    // the message is only partly filled and must be dropped.
    const bool decoded = unarchiver.decodeInt32("mType", mType) && unarchiver.decodeInt32("chatType", chatType) &&
                         unarchiver.decodeText("fromid", fromid) && unarchiver.decodeText("toid", toid) &&
                         unarchiver.decodeInt64("mTime", mTime) && unarchiver.decodeInt32("mDirect", mDirect) &&
                         unarchiver.decodeInt32("mStatus", mStatus) &&
                         unarchiver.decodeBool("isUnread", isUnread) && unarchiver.decodeInt64("msgID", id);
    // Ids are archived as signed 64-bit values, and the cast back restores the same bits even for
    // an id above the signed maximum.
    msgID = static_cast<std::uint64_t>(id);
    return decoded;
}

// The pointer leads into `element` and is good only while that element lives unchanged.
const MessagePackValue::Bytes* frameBytes(const MessagePackValue& element) {
    return element.isBytes() ? &element.bytes() : nullptr;
}

bool frameText(const MessagePackValue& element, std::optional<std::string>& field) {
    if (!element.isBytes()) {
        return false;
    }
    field = element.utf8Text();
    return true;
}

}  // namespace halyard

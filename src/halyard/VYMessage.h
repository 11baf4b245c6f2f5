#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halyard/MessagePackValue.h"

namespace os {
class KeyedArchiver;
class KeyedUnarchiver;
}  // namespace os

namespace halyard {

// One chat message of the kit: the routing fields common to every kind, with a subclass per kind of
// content (text, voice, picture, file, command). Messages are shared between the store, their conversation,
// the pending sends and the app; each is built on one thread and then handed on, and has no lock.
//
// Its three forms: the frame sent between clients (pickerToMutableArray, disPickerToMessage_fromArray;
// see VYMessageFrame), the keyed archive of the store (encodeWithCoder, initWithCoder; see
// VYMessageArchive) and a copy (copyWithZone), which keeps the source's id.
class VYMessage {
  public:
    static constexpr std::int32_t kTypeText = 0;
    static constexpr std::int32_t kTypeVoice = 1;
    static constexpr std::int32_t kTypeImage = 2;
    static constexpr std::int32_t kTypeFile = 3;
    static constexpr std::int32_t kTypeCommand = 4;
    static constexpr std::int32_t kChatTypeSingle = 0;
    static constexpr std::int32_t kChatTypeGroup = 1;
    static constexpr std::int32_t kStatusSending = 0;
    static constexpr std::int32_t kStatusDone = 1;
    static constexpr std::int32_t kStatusFailed = 2;

    // An empty message that draws no id: what decoding starts from. init() makes a new message.
    VYMessage() = default;
    VYMessage(const VYMessage&) = default;
    VYMessage& operator=(const VYMessage&) = default;
    virtual ~VYMessage() = default;

    std::int32_t mType = 0;
    std::int32_t chatType = kChatTypeSingle;
    std::int32_t mDirect = 0;  // 1 made on this device, 0 read from a frame
    std::int32_t mStatus = kStatusSending;
    std::optional<std::string> fromid;
    std::optional<std::string> toid;
    std::int64_t mTime = 0;  // seconds since 1970 by the kit's standard clock
    bool isUnread = true;
    std::uint64_t msgID = 0;
    // The id its sender gave a received message, as its frame carried it; none when the frame carried none
    // (a client that writes none) and for messages made on this device.
    std::optional<std::uint64_t> sentID;

    // A new id from the process's generator, at the kit's standard time.
    static std::uint64_t createMsgID();

    // The peer of an incoming one-to-one message, else the target.
    std::optional<std::string> conversationId() const;
    // "u" or "g" and the conversation id: the key of the conversation in the store.
    std::string dbConversationId() const;

    // What names this message among every message of its conversation, on each phone that holds it: its
    // sender and the id the sender gave it. None for a received message whose frame carried no id.
    struct Identity {
        std::string sender;
        std::uint64_t id = 0;
    };
    std::optional<Identity> identity() const;

    // The class name the archive records.
    virtual std::string_view className() const = 0;

    // Appends this message's elements to a frame that holds the version; false when a value the frame
    // needs is missing or unreadable, and then there must be no frame.
    virtual bool pickerToMutableArray(MessagePackValue::Array& frame) const;
    // Takes this message's elements from the front of a frame without its version. False when the frame
    // is shorter than its layout or an element is of another kind; the message must then be dropped.
    virtual bool disPickerToMessage_fromArray(MessagePackValue::Array& elements);
    // The files reading its frame wrote (full paths): what a received message brought to disk besides its
    // rows.
    virtual std::vector<std::string> filesFromFrame() const { return {}; }
    // Every file this message keeps (full paths), sent or received: its voice, its picture and thumbnail, a
    // file fetched for it. They go with the message when it is deleted.
    virtual std::vector<std::string> filesKept() const { return filesFromFrame(); }

    virtual void encodeWithCoder(os::KeyedArchiver& archiver) const;
    // False when an archived value has the wrong kind or range.
    virtual bool initWithCoder(const os::KeyedUnarchiver& unarchiver);

    // A new message of the same class, field for field equal to this one, id included.
    virtual std::shared_ptr<VYMessage> copyWithZone() const = 0;

    // The conversation key for a chat type and target: "g" for groups, "u" for everything else.
    static std::string conversationKey(std::int32_t chatType, std::string_view targetId);

  protected:
    // The common part of every class's init: the kind, a new id, unread.
    void initAs(std::int32_t type);
    // The common part of initWithChatType_ToId: outgoing, at the standard time, read.
    void initWithChatType_ToId(std::int32_t chatType, std::string toId);

    // A copy through the class's own init (which draws an id), then every field of the source.
    template <class Message>
    static std::shared_ptr<VYMessage> copyOf(const Message& source) {
        std::shared_ptr<Message> copy = Message::init();
        *copy = source;
        return copy;
    }
};

using VYMessagePtr = std::shared_ptr<VYMessage>;

// The bytes of a raw frame element, or nothing when the element is not raw.
const MessagePackValue::Bytes* frameBytes(const MessagePackValue& element);
// A raw frame element as UTF-8 text into `field` (none when the bytes are not UTF-8); false when the element
// is not raw.
bool frameText(const MessagePackValue& element, std::optional<std::string>& field);

}  // namespace halyard

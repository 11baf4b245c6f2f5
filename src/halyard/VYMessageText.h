/*
 * Declares the two message kinds that consist of a single optional string besides the common
 * values. VYMessageFrame creates either one through its init and then has it read the received
 * elements; for sending, it calls the filling method on a finished message. The two classes are
 * siblings under VYMessage, so a command cannot be cast to a text message although both are framed
 * alike.
 */
#pragma once

#include "halyard/VYMessage.h"

namespace halyard {

// A text message; also the shape of the command message (VYMessageCMD).
class VYMessageText : public VYMessage {
  public:
    // Must be set before the message is framed; while it is unset, pickerToMutableArray returns
    // false.
    std::optional<std::string> messageText;

    static std::shared_ptr<VYMessageText> init();
    static std::shared_ptr<VYMessageText> initWithChatType_ToId_MessageText(std::int32_t chatType, std::string toId,
                                                                           std::string text);

    std::string_view className() const override { return "VYMessageText"; }
    bool pickerToMutableArray(MessagePackValue::Array& frame) const override;
    // Removes what it reads from elements, so the caller finds the trailing values at the front
    // afterwards.
    bool disPickerToMessage_fromArray(MessagePackValue::Array& elements) override;
    void encodeWithCoder(os::KeyedArchiver& archiver) const override;
    bool initWithCoder(const os::KeyedUnarchiver& unarchiver) override;
    std::shared_ptr<VYMessage> copyWithZone() const override { return copyOf(*this); }
};

// A command from another client; the kit only receives them.
class VYMessageCMD : public VYMessage {
  public:
    std::optional<std::string> action;

    static std::shared_ptr<VYMessageCMD> init();

    std::string_view className() const override { return "VYMessageCMD"; }
    bool pickerToMutableArray(MessagePackValue::Array& frame) const override;
    bool disPickerToMessage_fromArray(MessagePackValue::Array& elements) override;
    void encodeWithCoder(os::KeyedArchiver& archiver) const override;
    bool initWithCoder(const os::KeyedUnarchiver& unarchiver) override;
    std::shared_ptr<VYMessage> copyWithZone() const override { return copyOf(*this); }
};

}  // namespace halyard

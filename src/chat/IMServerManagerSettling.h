#pragma once

#include <array>
#include <cstdint>

#include "foundation/ADTChatMessage.h"
#include "halyard/VYMessage.h"

namespace lumesca {

// The kinds of message this phone sends, each with the kit's kind that carries it.
struct ChatSentKind {
    int contentType;
    std::int32_t kitType;
};
inline constexpr std::array<ChatSentKind, 4> kChatSentKinds = {{
    {ChatContentType::Text, halyard::VYMessage::kTypeText},
    {ChatContentType::Audio, halyard::VYMessage::kTypeVoice},
    {ChatContentType::Picture, halyard::VYMessage::kTypeImage},
    {ChatContentType::RemoteAddressOnly, halyard::VYMessage::kTypeFile},
}};
bool isChatSentKind(int contentType);

// A message this phone sent is written in two stores: the app's row first (being sent), then the kit's.
// Whatever a kill left of the two, the account's next chat login settles it from what they hold, by this
// table, so nothing depends on what an ended run kept in memory.
//
// What the kit's store holds of it: acknowledged by the broker, not acknowledged (a message an ended run left
// being sent is failed by then: nothing of it is on its way), or nothing (the run ended before the kit filed
// it).
enum class KitSendState { Acknowledged, Unacknowledged, Missing };
// What the app holds of it: no row, a row being sent or failed, or a row that shows it sent already (the
// kit's acknowledgement reached it, which nothing takes back).
enum class RowSendState { Missing, Unsettled, Sent };
// What the settling does to the row: nothing, its mark set, or the row written from the kit's message.
enum class RowSettling { None, MarkSent, MarkFailed, WriteSent, WriteFailed };

struct SendSettleCase {
    KitSendState kit;
    RowSendState row;
    RowSettling settling;
};
inline constexpr std::array<SendSettleCase, 9> kSendSettleCases = {{
    {KitSendState::Acknowledged, RowSendState::Missing, RowSettling::WriteSent},
    {KitSendState::Acknowledged, RowSendState::Unsettled, RowSettling::MarkSent},
    {KitSendState::Acknowledged, RowSendState::Sent, RowSettling::None},
    {KitSendState::Unacknowledged, RowSendState::Missing, RowSettling::WriteFailed},
    {KitSendState::Unacknowledged, RowSendState::Unsettled, RowSettling::MarkFailed},
    {KitSendState::Unacknowledged, RowSendState::Sent, RowSettling::None},
    {KitSendState::Missing, RowSendState::Missing, RowSettling::None},
    {KitSendState::Missing, RowSendState::Unsettled, RowSettling::MarkFailed},
    {KitSendState::Missing, RowSendState::Sent, RowSettling::None},
}};
RowSettling sendSettlingOf(KitSendState kit, RowSendState row);
// The state of an own row by its mark.
RowSendState rowSendStateOf(int messageStatus);

}  // namespace lumesca

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace lumesca {

class ADTChatMessage;

// Where a row joins a chat's rows, which are kept in the order they were written (as the stored chat reads
// back): after every row written at or before its time, so a late one (an offline message, a history page,
// an echo) goes where its time puts it and rows of the same second keep the order they came in.
std::size_t chatRowSlot(const std::vector<std::shared_ptr<ADTChatMessage>>& rows, const ADTChatMessage& row);

}  // namespace lumesca

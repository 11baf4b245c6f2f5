/*
 * Reads a field of one media alternative through std::get_if, so the others give an empty string
 * instead of throwing.
 */
#include "platform/sdk/WeChatMessages.h"

namespace sdk {

std::string WeChatMediaMessage::mediaExtInfo() const {
    if (const auto* content = std::get_if<WeChatAppExtendObject>(&mediaObject)) {
        return content->extInfo;
    }
    return {};
}

}  // namespace sdk

#pragma once

#include <string>
#include <string_view>

#include "api/ApiTypes.h"

namespace lumesca {

// The words every screen shows for a request that got no usable reply.
inline constexpr std::string_view kRequestFailureTip = "网络异常";

// What a person reads when a request failed: the screen's own tip where it has one, else "网络异常". The
// HTTP library's and the decoder's text ("Recv failure: Connection reset by peer") is for the log only: it
// is English, it is about sockets, and it tells the user nothing she can act on.
std::string requestFailureTip(const ApiError& error, std::string_view screenTip = kRequestFailureTip);

}  // namespace lumesca

#pragma once

#include <optional>
#include <string>

namespace halyard {
class VYMessage;
}

namespace lumesca {

// The address a picture's row names once the picture is sent: the server's, from the sent copy. Nothing while
// it is not (being sent, failed, or a copy that names no address): its row keeps naming the local picture,
// which the viewer opens.
std::optional<std::string> chatSentPictureAddress(const halyard::VYMessage& message, int rowStatus);

}  // namespace lumesca

// Feeds arbitrary bytes to the chat kit's MessagePack reader and frame reader as if a peer had published
// them, so every element check, kind element and file write of a received frame meets hostile input. Files
// a frame stores land in a sandbox of the run's own and are removed after each input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <unistd.h>

#include "halyard/MessagePackParser.h"
#include "halyard/OstraUtil.h"
#include "halyard/StandardTime.h"
#include "halyard/VYMessageFrame.h"
#include "platform/os/Sandbox.h"

namespace {

// A sandbox of the run's own, removed when the run ends.
class ChatFrameSandbox {
  public:
    ChatFrameSandbox()
        : home_(std::filesystem::temp_directory_path() / ("lumesca-fuzz-chat-frame-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(home_);
        os::Sandbox::setHome(home_);
        // A fixed time: ids and voice names need no session.
        halyard::setStandardTimeSource([] { return std::int32_t{1500000000}; });
    }
    ChatFrameSandbox(const ChatFrameSandbox&) = delete;
    ChatFrameSandbox& operator=(const ChatFrameSandbox&) = delete;
    ~ChatFrameSandbox() {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

  private:
    std::filesystem::path home_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ChatFrameSandbox sandbox;
    const std::span<const std::uint8_t> payload(data, size);
    halyard::MessagePackParser::parseMultiData(payload);
    if (halyard::VYMessagePtr message = halyard::VYMessageFrame::read(payload)) {
        // What a reader accepted must write again or be refused whole, never half.
        halyard::VYMessageFrame::write(*message);
    }
    std::error_code ignored;
    std::filesystem::remove_all(halyard::OstraUtil::documentsFolder() / "upload", ignored);
    return 0;
}

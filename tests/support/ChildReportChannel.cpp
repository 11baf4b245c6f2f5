/*
 * Points descriptor 1 at /dev/null while a duplicate of the original output lives on in channel_,
 * then sends each line through writeWholly(), which repeats until all the bytes are out or a write
 * fails.
 */
#include "support/ChildReportChannel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace lumesca::test {

// The duplicate has to be taken before the body runs dup2(), after which descriptor 1 no longer
// leads to the reader.
ChildReportChannel::ChildReportChannel() : channel_(::dup(STDOUT_FILENO)) {
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(nothing, STDOUT_FILENO);
    ::close(nothing);
}

ChildReportChannel::~ChildReportChannel() { ::close(channel_); }

bool writeWholly(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void ChildReportChannel::line(std::string_view text) const {
    writeWholly(channel_, std::string(text) + '\n');
}

}  // namespace lumesca::test

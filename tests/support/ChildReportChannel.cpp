#include "support/ChildReportChannel.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace lumesca::test {

ChildReportChannel::ChildReportChannel() : channel_(::dup(STDOUT_FILENO)) {
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(nothing, STDOUT_FILENO);
    ::close(nothing);
}

ChildReportChannel::~ChildReportChannel() { ::close(channel_); }

void ChildReportChannel::line(std::string_view text) const {
    std::string whole(text);
    whole += '\n';
    std::string_view rest = whole;
    while (!rest.empty()) {
        const ssize_t written = ::write(channel_, rest.data(), rest.size());
        if (written <= 0) {
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace lumesca::test

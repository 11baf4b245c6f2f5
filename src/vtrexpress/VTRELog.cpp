/*
 * Passes messages to spdlog at info level while the shared instance's switch is on.
 */
#include "vtrexpress/VTRELog.h"

#include <spdlog/spdlog.h>

namespace vtre {

VTRELog& VTRELog::shared() {
    static VTRELog log;
    return log;
}

void VTRELog::print(std::string_view message) const {
    if (isEnabled()) {
        spdlog::info("{}", message);
    }
}

}  // namespace vtre

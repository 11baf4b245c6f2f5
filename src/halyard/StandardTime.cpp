/*
 * Gives the time from a replaceable source, or from TGSession while none is set; setting an empty
 * function goes back to TGSession.
 */
#include "halyard/StandardTime.h"

#include <mutex>

#include "halyard/TGSession.h"

namespace halyard {
namespace {

struct StandardTimeSource {
    std::mutex mutex;  // guards source
    std::function<std::int32_t()> source;
};

StandardTimeSource& standardTimeSource() {
    static StandardTimeSource shared;
    return shared;
}

}  // namespace

std::int32_t standardTime() {
    std::function<std::int32_t()> source;
    {
        std::lock_guard lock(standardTimeSource().mutex);
        // Copied so that the source runs after the lock is released and may itself call
        // setStandardTimeSource() without deadlock.
        source = standardTimeSource().source;
    }
    return source ? source() : TGSession::instance()->GetStandardTime();
}

void setStandardTimeSource(std::function<std::int32_t()> source) {
    std::lock_guard lock(standardTimeSource().mutex);
    standardTimeSource().source = std::move(source);
}

}  // namespace halyard

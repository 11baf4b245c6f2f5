/*
 * Holds the one source that captures open, with silence standing in whenever none is set.
 */
#include "platform/av/Microphone.h"

#include "platform/av/SilenceSource.h"

namespace av {

Microphone& Microphone::shared() {
    static Microphone instance;
    return instance;
}

Microphone::Microphone() : source_(std::make_shared<SilenceSource>()) {}

void Microphone::setSource(std::shared_ptr<const CaptureSource> source) {
    std::lock_guard lock(mutex_);
    source_ = source ? std::move(source) : std::make_shared<SilenceSource>();
}

std::shared_ptr<const CaptureSource> Microphone::source() const {
    std::lock_guard lock(mutex_);
    // The caller shares ownership, so a later setSource cannot destroy a source still in use.
    return source_;
}

}  // namespace av

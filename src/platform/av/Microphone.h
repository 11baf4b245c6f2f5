#pragma once

#include <memory>
#include <mutex>

#include "platform/av/CaptureSource.h"

namespace av {

// The device's microphone: what it hears is a source the test chooses (silence until then). Every capture
// queue opens the source current at its start. Safe from any thread.
class Microphone {
  public:
    static Microphone& shared();

    void setSource(std::shared_ptr<const CaptureSource> source);  // null: silence
    std::shared_ptr<const CaptureSource> source() const;

    // Testing: back to silence.
    void reset() { setSource(nullptr); }

  private:
    Microphone();

    mutable std::mutex mutex_;  // guards source_
    std::shared_ptr<const CaptureSource> source_;
};

}  // namespace av

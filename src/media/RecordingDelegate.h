#pragma once

#include <string>

namespace lumesca {

// What a composer hears from the voice recorder.
class RecordingDelegate {
  public:
    // The text of every recording failure.
    static constexpr const char* kRecordingFailure = "程序错误，无法继续录音，请重启程序试试";

    virtual ~RecordingDelegate() = default;
    // First step of every stop and cancel, on the thread that stops (the main thread).
    virtual void recordingStopped() = 0;
    // The stopped recording's file is complete: its own path and recorded seconds, as they were at its stop.
    // On the writer's thread: screen work goes to the main thread.
    virtual void recordingFinishedWithFileName_time(const std::string& fileName, double time) = 0;
    // 60 s after the start, once; the recording goes on until the delegate stops it. Main thread.
    virtual void recordingTimeout(const std::string& fileName) = 0;
    // Capture could not start, or the file could not be written. Main thread.
    virtual void recordingFailed(const std::string& /*failureInfo*/) {}
    // Peak level of the last captured stretch, linear 0..1, every 0.1 s while recording. Main thread.
    virtual void levelMeterChanged(float /*levelMeter*/) {}
};

}  // namespace lumesca

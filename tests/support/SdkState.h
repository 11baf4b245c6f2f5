#pragma once

namespace lumesca::test {

// Puts every outside-SDK stand-in back to its first state for as long as it lives, and again afterwards:
// nothing registered or recorded, WeChat and QQ installed, composers and pickers available, an empty photo
// album, the image caches empty in memory, and the image downloader without a client or header hook (set a
// client over a RecordingTransport before loading pictures). Compose it with a sandbox fixture: the disk
// caches live in the sandbox.
class ScopedSdkState {
  public:
    ScopedSdkState();
    ScopedSdkState(const ScopedSdkState&) = delete;
    ScopedSdkState& operator=(const ScopedSdkState&) = delete;
    ~ScopedSdkState();
};

}  // namespace lumesca::test

#pragma once

#include <memory>
#include <string>

#include "platform/net/RecordingTransport.h"
#include "platform/ui/Image.h"
#include "support/SandboxFixture.h"
#include "support/SdkState.h"
#include "support/UiFixture.h"

namespace lumesca::test {

// The manual clock, a fresh UI, a temporary sandbox and fresh SDK stand-ins, with the image downloader
// holding every request until the test answers it.
class WidgetFixture : public UiFixture {
  protected:
    void SetUp() override;

    // A solid picture of the given size, and the same as PNG bytes.
    static ui::ImagePtr picture(int width, int height);
    static std::string pngBytes(int width, int height);
    // Answers the oldest held picture request and runs what the answer posts; false when none is held.
    bool answer(int status, std::string body);

    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();

  private:
    ScopedSandbox sandbox_;
    ScopedSdkState sdk_;
};

}  // namespace lumesca::test

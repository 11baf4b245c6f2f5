#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/img/Bitmap.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RecordingTransport.h"
#include "platform/ui/Image.h"
#include "support/SandboxFixture.h"
#include "support/SdkState.h"
#include "support/UiFixture.h"

namespace sdk::test {

// The manual clock, a fresh UI state, a temporary sandbox and fresh stand-ins for each test.
class SdkFixture : public lumesca::test::UiFixture {
  protected:
    // A solid picture of the given size.
    static ui::ImagePtr picture(int width, int height, img::Pixel colour = {200, 30, 30, 255});
    // The picture as PNG bytes.
    static std::string pngBytes(int width, int height, img::Pixel colour = {200, 30, 30, 255});

  private:
    lumesca::test::ScopedSandbox sandbox_;
    lumesca::test::ScopedSdkState sdk_;
};

// An SdkFixture whose image downloader sends through a recording transport the test answers.
class WebImageFixture : public SdkFixture {
  protected:
    void SetUp() override;

    static net::HttpResponse reply(int status, std::string body);
    // Answers the oldest held request; false when none is held.
    bool answer(int status, std::string body);

    std::shared_ptr<net::RecordingTransport> transport = std::make_shared<net::RecordingTransport>();
};

}  // namespace sdk::test

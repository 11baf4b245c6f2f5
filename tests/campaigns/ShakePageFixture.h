#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "CampaignFixture.h"
#include "support/UiDriver.h"

namespace ui {
class NavigationController;
}

namespace lumesca {
class AppDelegate;
class MainHongbaoViewController;
}  // namespace lumesca

namespace lumesca::test {

// The shake page on a navigation stack in a key window, a teacher logged in on a running campaign day with
// `kShakes` shakes left, the loopback gateway and the recording WeChat and system-sound stand-ins.
class ShakePageFixture : public CampaignFixture {
  protected:
    static constexpr std::int64_t kShakes = 3;

    void SetUp() override;
    void TearDown() override;

    // A campaign from 2026-02-01 to 2026-02-28, shaking from 8 to 20 o'clock, with `shakes` plain chances.
    static void storeCampaign(std::int64_t shakes, std::int64_t iscode = 0);
    std::shared_ptr<MainHongbaoViewController> openPage();
    // Waits until a tip with the text shows.
    bool showsTip(const std::string& text);
    // Lets every tip fade away.
    void clearTips();
    static std::int64_t shakesLeft();
    // Every draw is answered with `body`; with a gate, the answer waits for it.
    void answerDraws(const nlohmann::json& body, std::shared_ptr<ReplyGate> gate = nullptr);
    // WeChat comes back to the app with this answer to a send.
    static void weChatAnswers(int code);

    std::optional<UiDriver> driver;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<MainHongbaoViewController> page;
    std::shared_ptr<AppDelegate> app;
};

}  // namespace lumesca::test

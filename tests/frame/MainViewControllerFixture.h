#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"
#include "support/ReplyFence.h"
#include "support/SandboxFixture.h"
#include "support/ScopedClassRegistration.h"
#include "support/ScopedConfig.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace lumesca {
class MainCollectionView;
class MainViewControllerBase;
struct MainCollectionManager;
}  // namespace lumesca

namespace lumesca::test {

// What a stand-in screen was made as and what it was given before it was pushed.
struct OpenedScreen {
    std::string className;
    // The arguments it received, by the entry operation's name.
    nlohmann::json arguments = nlohmann::json::object();
};

// A home tab on the loopback gateway for a logged-in teacher or parent, pushed as the root of a navigation
// stack in a key window, on the manual clock and in a fresh sandbox. Every screen a tab opens by class name
// is a stand-in that records what it received.
class MainViewControllerFixture : public UiFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    struct Account {
        std::string userType = "1";
        std::string userId = "5001";
        std::int64_t schoolType = 2;
        std::string cityName = "杭州";
        bool visitor = false;
        nlohmann::json children = nlohmann::json::array();
    };
    // Writes the login's records: the current user, the defaults the tabs read, the children table.
    void logIn(const Account& account);
    static nlohmann::json child(const std::string& id, const std::string& name, const std::string& gradeId,
                                const std::string& classId);

    // Makes the tab by its registered name and shows it; waits until its three fetches were answered and,
    // with `untilFilled`, until the tab shows the banners, the hot apps and the news.
    std::shared_ptr<MainViewControllerBase> showTab(const std::string& className, bool untilFilled = true);
    // Taps the grid entry with this title the way a person does, on its cell; false when no cell shows it.
    static bool tapEntry(MainCollectionView& grid, const MainCollectionManager& content,
                         const std::string& title);
    static std::vector<std::string> gridTitles(const MainCollectionManager& content);

    // The screens pushed above the tab, in order.
    std::vector<OpenedScreen> pushedScreens() const;
    std::optional<OpenedScreen> topScreen() const;
    // Pops back to the tab.
    void popToTab();

    static bool waitUntil(const std::function<bool()>& done);
    // Waits until every reply to what the client sent has reached its callbacks, for checks that nothing
    // followed.
    void settleReplies();

    static nlohmann::json adsReply();
    static nlohmann::json appsReply();
    static nlohmann::json newsReply();

    ScopedSandbox sandbox;
    LoopbackApiServers servers;
    LoopbackApiServer& gateway = servers.gateway;
    std::shared_ptr<ui::NavigationController> navigation;
    std::optional<UiDriver> driver;

  private:
    std::optional<ScopedConfig> config_;
    std::optional<ReplyFence> replies_;
    std::vector<std::unique_ptr<ScopedClassRegistration>> standIns_;
};

}  // namespace lumesca::test

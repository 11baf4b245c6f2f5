#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/ScopedClassRegistration.h"
#include "support/ScopedConfig.h"
#include "support/SdkState.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace lumesca {
class AppDelegate;
class HomeworkListTableViewCell;
class HomeSchoolMessageListViewController;
}  // namespace lumesca

namespace lumesca::test {

// What a stand-in screen was made as and what it was given before it was pushed.
struct HomeSchoolOpenedScreen {
    std::string className;
    nlohmann::json arguments = nlohmann::json::object();
};

// A logged-in teacher or parent with the home-school lists on the loopback gateway, under the manual clock
// (the month is May 2016 in the device's zone), in a fresh sandbox with fresh outside SDKs and an
// application delegate that receives WeChat's answers. The detail and chat screens the lists open are
// stand-ins that record what they were given, and a stand-in chat manager records the conversations made.
class HomeSchoolListFixture : public UiFixture {
  protected:
    static constexpr const char* kMonth = "201605";
    static constexpr const char* kTeacherId = "5001";
    static constexpr const char* kParentId = "7001";

    void SetUp() override;
    void TearDown() override;

    void logInTeacher();
    void logInParent(const std::vector<nlohmann::json>& children);
    static nlohmann::json child(const std::string& id, const std::string& name, const std::string& remoteId);
    // A member of the user's class 100 with a chat address "1034_<userId>".
    void addContact(const std::string& userId, const std::string& name, const std::string& shortNumber);
    void addClassGroup(const std::string& classId);
    void setLatticeOpen(bool open);

    // A list row as the gateway sends it.
    static nlohmann::json row(const std::string& id, const std::string& kind, const std::string& content,
                              nlohmann::json extra = nlohmann::json::object());
    static nlohmann::json page(std::vector<nlohmann::json> rows);
    // Answers "getMessageList" (both forms) with `handler`.
    void onList(LoopbackApiServer::Handler handler);
    std::vector<ServerCall> listCalls() const;

    // Makes the list by its registered name, as the root of a navigation stack in a key window, and waits
    // until its first page has been answered and shown.
    template <class List>
    std::shared_ptr<List> show(const std::string& className,
                               const std::function<void(List&)>& beforeShown = nullptr);
    std::shared_ptr<HomeSchoolMessageListViewController> showList(
        const std::string& className, const std::function<void(ui::ViewController&)>& beforeShown);

    // The row ids the list holds, in order.
    static std::vector<std::string> rowIds(const HomeSchoolMessageListViewController& list);
    // The card of section `section`, laid out as the table shows it.
    std::shared_ptr<HomeworkListTableViewCell> cellAt(const HomeSchoolMessageListViewController& list,
                                                      int section) const;
    std::vector<HomeSchoolOpenedScreen> pushedScreens() const;

    // Presses the cancel (0) or action (1) button of the app's alert on screen.
    bool answerCommonAlert(int index);
    // Taps the bar's pencil, the right button that shows the bar's picture "setting"; false when none shows.
    bool tapBarPencil();

    static bool waitUntil(const std::function<bool()>& done);
    // Waits until a list's refresh indicators are at rest and its rows are `ids`.
    static bool waitForRows(const HomeSchoolMessageListViewController& list, const std::vector<std::string>& ids);

    ScopedSandbox sandbox;
    ScopedSdkState sdk;
    LoopbackApiServers servers;
    LoopbackApiServer& gateway = servers.gateway;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<ui::NavigationController> navigation;
    std::optional<UiDriver> driver;
  public:
    // Conversations the chat manager was asked to make: "<chat id>/<type>".
    static std::vector<std::string>& conversations();

  private:
    std::optional<ScopedConfig> config_;
    std::vector<std::unique_ptr<ScopedClassRegistration>> standIns_;
};

template <class List>
std::shared_ptr<List> HomeSchoolListFixture::show(const std::string& className,
                                                  const std::function<void(List&)>& beforeShown) {
    return std::dynamic_pointer_cast<List>(showList(className, [&beforeShown](ui::ViewController& screen) {
        if (auto* list = dynamic_cast<List*>(&screen); list && beforeShown) {
            beforeShown(*list);
        }
    }));
}

}  // namespace lumesca::test

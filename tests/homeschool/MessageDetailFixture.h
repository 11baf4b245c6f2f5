#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "HomeSchoolListFixture.h"
#include "support/AvState.h"

namespace ui {
class TableViewCell;
class ViewController;
}  // namespace ui

namespace lumesca::test {

// The home-school world of the list tests with a detail page as the root of the navigation stack, the
// device's audio reset, and the gateway's detail and list commands answered as the test says.
class MessageDetailFixture : public HomeSchoolListFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A successful reply carrying `data`.
    static nlohmann::json success(nlohmann::json data);
    // Answers `command` with `body`, encrypted.
    void answer(const std::string& command, nlohmann::json body);
    // Makes `screen` the root of a navigation stack in the key window and lets it appear.
    void showScreen(const std::shared_ptr<ui::ViewController>& screen);
    // Covers the root screen with another and goes back, so that it appears again.
    void showRootAgain();
    std::vector<ServerCall> callsOf(std::string_view command) const;
    bool waitForCalls(std::string_view command, std::size_t count);
    // The texts of the tips on the screen's view, oldest first.
    static std::vector<std::string> tips(ui::ViewController& screen);
    // The cell of the screen's table at that place, laid out as shown.
    static std::shared_ptr<ui::TableViewCell> cellOf(ui::ViewController& screen, int section, int row);
    // Photo attachments at addresses of the downloads host, then the voice note when `voiceUrl` is set.
    nlohmann::json attachments(int photos, const std::string& voiceUrl = {}) const;
    // Lets the clock run in small steps until `done` holds, within a generous real-time cap.
    bool passUntil(const std::function<bool()>& done);

    ScopedAvState avState;
};

}  // namespace lumesca::test

/*
 * Prepares the surroundings for detail-page tests: scripted gateway replies, a navigation stack
 * with the tested screen at its root, and helpers that read back calls, tips and table cells. A
 * test registers its replies with answer() and then calls showScreen(), which fills `navigation`
 * and `driver`; showRootAgain() uses both, so it has to come later. The waiting helpers poll a
 * condition instead of pausing for a fixed time.
 */
#include "MessageDetailFixture.h"

#include "media/PlayerManager.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableViewCell.h"
#include "screens/SpeRefreshAndLoadViewController.h"
#include "support/RealTimeWait.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {

void MessageDetailFixture::SetUp() {
    HomeSchoolListFixture::SetUp();
    gateway.onCommand("messageRead", [](const ServerCall&) { return ServerReply::encrypted({{"result", "1"}}); });
}

// Playback stops first and the main loop is drained next, so that work queued by the stop runs
// before the base fixture is taken down.
void MessageDetailFixture::TearDown() {
    PlayerManager::sharedManager().stopPlaying();
    os::RunLoop::main().runPending();
    HomeSchoolListFixture::TearDown();
}

nlohmann::json MessageDetailFixture::success(nlohmann::json data) {
    return {{"result", "1"}, {"data", std::move(data)}};
}

void MessageDetailFixture::answer(const std::string& command, nlohmann::json body) {
    gateway.onCommand(command, [body = std::move(body)](const ServerCall&) { return ServerReply::encrypted(body); });
}

void MessageDetailFixture::showScreen(const std::shared_ptr<ui::ViewController>& screen) {
    navigation = ui::make<ui::NavigationController>(screen);
    driver.emplace(navigation);
}

void MessageDetailFixture::showRootAgain() {
    navigation->pushViewController(ui::make<ui::ViewController>(), false);
    navigation->popViewController(false);
    driver->runPending();
}

std::vector<ServerCall> MessageDetailFixture::callsOf(std::string_view command) const {
    std::vector<ServerCall> found;
    for (auto& call : gateway.calls()) {
        if (call.command == command) {
            found.push_back(std::move(call));
        }
    }
    return found;
}

// Counts everything callsOf() finds, earlier calls included: after two calls, waiting for one more
// takes a count of 3.
bool MessageDetailFixture::waitForCalls(std::string_view command, std::size_t count) {
    return waitUntil([&] { return callsOf(command).size() >= count; });
}

std::vector<std::string> MessageDetailFixture::tips(ui::ViewController& screen) {
    std::vector<std::string> texts;
    for (const auto& hud : ui::ProgressHUD::allForView(screen.view())) {
        if (!hud->detailsLabelText().empty()) {
            texts.push_back(hud->detailsLabelText());
        }
    }
    return texts;
}

// The scroll and the layout come before the lookup, since a row outside the visible area may have
// no cell. The result is null for a screen that is not a SpeRefreshAndLoadViewController.
std::shared_ptr<ui::TableViewCell> MessageDetailFixture::cellOf(ui::ViewController& screen, int section, int row) {
    auto* list = dynamic_cast<SpeRefreshAndLoadViewController*>(&screen);
    if (!list) {
        return nullptr;
    }
    const auto& table = list->tableView();
    table->scrollToRow({section, row}, ui::TableViewScrollPosition::Top, false);
    table->layoutIfNeeded();
    return table->cellForRow({section, row});
}

// With two photos and a voice address the list holds /photo0.jpg and /photo1.jpg as type "0", then
// the voice as type "1" with a voiceTime of "3". Zero photos and no voice give an empty array, not
// null.
nlohmann::json MessageDetailFixture::attachments(int photos, const std::string& voiceUrl) const {
    auto list = nlohmann::json::array();
    for (int i = 0; i < photos; ++i) {
        list.push_back({{"attachmentType", "0"}, {"attachmentUrl", servers.downloads.url("/photo" + std::to_string(i) + ".jpg")}});
    }
    if (!voiceUrl.empty()) {
        list.push_back({{"attachmentType", "1"}, {"attachmentUrl", voiceUrl}, {"voiceTime", "3"}});
    }
    return list;
}

bool MessageDetailFixture::passUntil(const std::function<bool()>& done) {
    return advanceMainLoopUntil(done, 0.05);
}

}  // namespace lumesca::test

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumesca::test {

class ChangeAnswerFixture;

// One change command sent from its screen: the screens that show its item, opened as a person would.
class ChangeScene {
  public:
    virtual ~ChangeScene() = default;
    // Logs in, answers the screens' reads, opens the screens, sends the change from its page (whose answer
    // the stage holds) and leaves that page; the screens left showing have landed what they asked.
    virtual void sendAndLeave() = 0;
    // What the screens still showing the item say of it: true once they show the change.
    virtual bool showsChange() = 0;
};

// A row of the change table: one change command a screen sends, how its server says it took it, and the
// scene that sends it and shows its item.
struct ChangeRow {
    std::string name;
    std::string command;
    nlohmann::json taken;
    std::function<std::unique_ptr<ChangeScene>(ChangeAnswerFixture&)> makeScene;
};

// A scene of one kind, made on the stage.
template <typename Scene, typename... Arguments>
std::function<std::unique_ptr<ChangeScene>(ChangeAnswerFixture&)> sceneOf(Arguments... arguments) {
    return
        [arguments...](ChangeAnswerFixture& stage) { return std::make_unique<Scene>(stage, arguments...); };
}

// Each feature's rows, in its own file.
std::vector<ChangeRow> classSpaceChangeRows();
std::vector<ChangeRow> circleChangeRows();
std::vector<ChangeRow> parentVoteChangeRows();
std::vector<ChangeRow> courseBagChangeRows();
std::vector<ChangeRow> contactChangeRows();
std::vector<ChangeRow> messageChangeRows();
std::vector<ChangeRow> classLifeChangeRows();
std::vector<ChangeRow> accountChangeRows();
std::vector<ChangeRow> campaignChangeRows();
std::vector<ChangeRow> appCentreChangeRows();

// The server's refusal every row is refused with.
const nlohmann::json& changeRefusal();

}  // namespace lumesca::test

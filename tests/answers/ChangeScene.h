#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumesca::test {

class ChangeAnswerFixture;

// One screen that shows a change's item, as a row of a scene's table: how a person opens it over what the
// stack shows, and whether the one opened last shows the change.
struct ShownScreen {
    std::string name;
    // Pushes the screen (through the screens a person passes on the way) and waits until it has landed what
    // it asked for, but the held answer.
    std::function<void()> open;
    std::function<bool()> showsChange;
};

// One change command sent from its screen, with the screens that show its item.
//
// A scene of the screens' table (screens() not empty) is tried once per screen in each of three states:
// the screen showing when the answer comes, covered by another screen then (it shows the change as it
// next appears), and opened anew after the send, before the answer. sendAndLeave then opens the sending
// page over whatever the stack shows, sends the change, and goes back to what showed before.
//
// A scene without a table (the older form) opens its screens itself in sendAndLeave, sends the change and
// leaves its page; showsChange says what the screens still showing say of it.
class ChangeScene {
  public:
    virtual ~ChangeScene() = default;
    // Logs in and answers the screens' reads.
    virtual void prepare() {}
    // Sends the change from its page, whose answer the stage holds, and leaves that page.
    virtual void sendAndLeave() = 0;
    // The older form: what the screens still showing the item say of it, true once they show the change.
    virtual bool showsChange() { return false; }
    // Every screen that shows the item (details and comment pages included).
    virtual std::vector<ShownScreen> screens() { return {}; }
};

// Where a screen of the table stands when the answer comes.
enum class ScreenState { Showing, Covered, OpenedAnew };

// A row of the change table: one change command a screen sends, how its server says it took it, the scene
// that sends it, and the names of every screen of the scene's table that shows its item (none: the older
// form).
struct ChangeRow {
    std::string name;
    std::string command;
    nlohmann::json taken;
    std::function<std::unique_ptr<ChangeScene>(ChangeAnswerFixture&)> makeScene;
    std::vector<std::string> screens = {};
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

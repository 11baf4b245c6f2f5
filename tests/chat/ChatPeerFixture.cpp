/*
 * Runs a chat between two live ends: the teacher inside the test process, and the parent as a
 * child process that takes commands on its input and reports on its output. SetUp registers the
 * parent's account and the group, starts the parent, logs the teacher in and waits for the
 * parent's ready line before creating the driver for her screens. The output is searched again
 * from its start on every look, and a set of taken line indexes keeps a line from being handed out
 * twice. That set is valid for one run of the parent's program, so starting the program clears it.
 */
#include "ChatPeerFixture.h"

#include <csignal>

#include "OwnPictureRow.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "chat/InputAndUploadView.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/sqliteADO.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/av/WavFileSource.h"
#include "platform/db/SqliteConnection.h"
#include "platform/ui/NavigationController.h"
#include "support/ChildExitReport.h"
#include "support/RealTimeWait.h"
#include "support/WavWriter.h"

namespace lumesca::test {
namespace {

// Empty fields are kept, so positions stay fixed: a, tab, tab, b gives three fields with the
// middle one empty, and a line without a tab gives one field.
std::vector<std::string> chatPeerFixtureFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (auto tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

void ChatPeerFixture::SetUp() {
    ChatManagerFixture::SetUp();
    // The account and the group are registered before the child starts, because it logs in without
    // a further command.
    chatServer.addAccountUser(kParentAccount, std::stoi(kParentId));
    broker.registerGroup(kGroupId, {kTeacherAccount, kParentAccount});
    startParent();
    loginToChat();
    ASSERT_TRUE(parentLine("ready")) << parent->output();
    driver.emplace();
}

void ChatPeerFixture::startParent(const std::string& chatHttp) {
    const auto parentHome = home() / "parent";
    std::filesystem::create_directories(parentHome);
    // Indexes count from zero in each new process. Those kept from an earlier run would hide the
    // first lines of the new one, its ready line among them.
    takenLines_.clear();
    // The class argument is the group id without its first four characters, so 1034301 is passed
    // as 301.
    parent = ChildProcess::startWithInput(
        LUMESCA_CHAT_PEER,
        {"--home", parentHome.string(), "--user", kParentId, "--name", kParentName, "--chat-http",
         chatHttp.empty() ? chatServer.hostAndPort() : chatHttp, "--chat-broker",
         "127.0.0.1:" + std::to_string(broker.port()), "--contact", kTeacherId, "--contact-name",
         kTeacherName, "--class", std::string(kGroupId).substr(4), "--class-name", kGroupName},
        {{"LUMESCA_HOME", parentHome.string()}});
    ASSERT_TRUE(parent) << "the parent's program did not start";
}

void ChatPeerFixture::restartParent() {
    tellParent("quit");
    // Waiting for the exit keeps two processes off the same sandbox, and status 0 shows that the
    // quit command led to an orderly end.
    ASSERT_EQ(parent->wait(kRealTimeCeilingSeconds), 0) << childExitReport(*parent);
    startParent();
    ASSERT_TRUE(parentLine("ready")) << parent->output();
}

void ChatPeerFixture::killAndRelaunchParent() {
    // A failed ASSERT inside killParent returns from killParent alone. Checking for it here keeps
    // a second parent from starting beside one that still runs.
    ASSERT_NO_FATAL_FAILURE(killParent());
    startParent();
    ASSERT_TRUE(parentLine("ready")) << parent->output();
}

void ChatPeerFixture::killParent() {
    ASSERT_TRUE(parent->sendSignal(SIGKILL));
    const auto status = parent->wait(kRealTimeCeilingSeconds);
    // Having a status is enough here, since a process ended by SIGKILL does not exit with 0.
    ASSERT_TRUE(status.has_value()) << childExitReport(*parent);
}

std::optional<std::int64_t> ChatPeerFixture::parentKitMessages(const std::string& condition) const {
    std::error_code error;
    // With the error code passed in, a missing Documents directory gives an empty loop instead of
    // an exception, and the result is nothing.
    for (const auto& entry : std::filesystem::directory_iterator(home() / "parent" / "Documents", error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("MQTTIM") || entry.path().extension() != ".db") {
            continue;
        }
        std::string failure;
        const auto store = SqliteConnection::open(entry.path(), failure);
        std::optional<std::int64_t> count;
        // An empty count differs from zero: it means the store could not be opened or gave no row.
        // The first matching file decides the result either way.
        if (store) {
            store->query("SELECT count(*) FROM message_v30 WHERE " + condition, [&count](const SqliteStatement& row) {
                count = row.integer(0);
                return false;
            });
        }
        return count;
    }
    return std::nullopt;
}

std::vector<std::vector<std::string>> ChatPeerFixture::parentAnswer(const std::string& command,
                                                                    const std::string& prefix,
                                                                    const std::string& end) {
    tellParent(command);
    std::vector<std::vector<std::string>> answer;
    // The answer's lines are the untaken ones with the prefix up to the first untaken end line.
    const auto collect = [&] {
        // Each pass scans the whole output afresh, so what an earlier pass collected is dropped
        // first.
        answer.clear();
        std::vector<std::size_t> indexes;
        const std::string& output = parent->output();
        std::size_t index = 0;
        // A last line without its newline may still be arriving and is left for a later pass.
        for (std::size_t start = 0, stop = output.find('\n'); stop != std::string::npos;
             start = stop + 1, stop = output.find('\n', start), ++index) {
            if (takenLines_.contains(index)) {
                continue;
            }
            const std::string line = output.substr(start, stop - start);
            // Lines are marked as taken once the end line is there, so a pass over half an answer
            // consumes nothing. Lines that match neither text stay available to parentLine.
            if (line.starts_with(end)) {
                takenLines_.insert(indexes.begin(), indexes.end());
                takenLines_.insert(index);
                return true;
            }
            if (line.starts_with(prefix + "\t")) {
                indexes.push_back(index);
                answer.push_back(chatPeerFixtureFields(line));
            }
        }
        return false;
    };
    // A timeout fails the test without stopping it, and the partial answer is dropped so that the
    // caller gets an empty one.
    if (!parent->readUntilHolds(collect, kRealTimeCeilingSeconds)) {
        ADD_FAILURE() << command << " got no " << end << ": " << parent->output();
        answer.clear();
    }
    return answer;
}

void ChatPeerFixture::TearDown() {
    driver.reset();
    // TearDown also runs when SetUp stopped early, and there may be no parent then.
    if (parent) {
        tellParent("quit");
        EXPECT_EQ(parent->wait(kRealTimeCeilingSeconds), 0) << childExitReport(*parent);
        parent.reset();
    }
    ChatManagerFixture::TearDown();
}

void ChatPeerFixture::tellParent(const std::string& command) {
    ASSERT_TRUE(parent->writeLine(command)) << command;
}

std::optional<std::vector<std::string>> ChatPeerFixture::parentLine(const std::string& prefix) {
    std::optional<std::vector<std::string>> found;
    parent->readUntilHolds(
        [&] {
            const std::string& output = parent->output();
            std::size_t index = 0;
            for (std::size_t start = 0, end = output.find('\n'); end != std::string::npos;
                 start = end + 1, end = output.find('\n', start), ++index) {
                // Taking one index leaves the skipped lines to later calls, so lines can be asked
                // for in another order than they came. Of two lines starting with the same prefix,
                // the first call takes the earlier and the second call the later.
                if (!takenLines_.contains(index) && output.compare(start, prefix.size(), prefix) == 0) {
                    takenLines_.insert(index);
                    found = chatPeerFixtureFields(output.substr(start, end - start));
                    return true;
                }
            }
            return false;
        },
        kRealTimeCeilingSeconds);
    return found;
}

void ChatPeerFixture::giveTheTeacherASpeakingMicrophone() {
    const auto wav = home() / "speech.wav";
    // 160000 samples at 16000 per second make ten seconds, more than the three seconds
    // teacherSends records.
    ASSERT_TRUE(writeWavFile(wav, av::PcmFormat{16000, 1}, av::speechLikeSignal(16000 * 10, 16000)));
    av::Microphone::shared().setSource(std::make_shared<av::WavFileSource>(wav));
    av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);
}

void ChatPeerFixture::teacherSends(ChatMainViewController& screen, int kind, const std::string& text) {
    if (kind == ChatContentType::Text) {
        const auto& bar = screen.m_mainView()->m_input();
        ASSERT_TRUE(driver->type(bar->m_comment(), text));
        ASSERT_TRUE(driver->tap(bar->send_btn()));
    } else if (kind == ChatContentType::Picture) {
        screen.sendPicture(ownPictureRow(*screen.m_currentMsg()));
    } else {
        // Every kind other than Text and Picture ends up here and is sent as voice.
        screen.m_mainView()->startRecord();
        advance(3.0);
        screen.m_mainView()->endRecordAndSend(nullptr);
    }
}

std::shared_ptr<ChatMainViewController> ChatPeerFixture::openTeacherChat(bool group) {
    auto screen = ui::make<ChatMainViewController>();
    if (group) {
        // The second argument is the chat type: 1 for a group, 0 for a single person.
        manager().createCoversation_withChatType(kGroupId, 1);
        screen->initWithGroup(sqliteADO::queryGroupWith(kGroupId));
    } else {
        manager().createCoversation_withChatType(kParentAccount, 0);
        auto row = std::make_shared<ADTChatMessage>();
        row->m_chatId = kParentAccount;
        row->m_oppositeChaterId = kParentAccount;
        screen->initWithMsg(row);
    }
    driver->setRoot(ui::make<ui::NavigationController>(screen));
    driver->runPending();
    return screen;
}

void ChatPeerFixture::closeTeacherChat() {
    driver->setRoot(nullptr);
    driver->runPending();
}

std::vector<std::shared_ptr<ADTChatMessage>> ChatPeerFixture::teacherRows(bool group) const {
    // A query that gives no result is read as a chat without rows.
    return sqliteADO::queryAllMessagesWithChatId(group ? kGroupId : kParentAccount).value_or(ChatMessages{});
}

}  // namespace lumesca::test

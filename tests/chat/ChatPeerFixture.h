#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ChatManagerFixture.h"
#include "support/ChildProcess.h"
#include "support/UiDriver.h"

namespace lumesca {
class ChatMainViewController;
}

namespace lumesca::test {

// The teacher of ChatManagerFixture logged in to chat in the test, and the parent, 6001, logged in as
// "1034_6001" in a process of its own (the chat_peer program, with its own sandbox), both in class group
// "1034301" on the loopback broker. The test drives the parent over the program's standard input and reads
// what happens to it from the program's output lines (see ChatPeer).
class ChatPeerFixture : public ChatManagerFixture {
  protected:
    static constexpr const char* kParentId = "6001";
    static constexpr const char* kTeacherName = "王老师";

    void SetUp() override;
    void TearDown() override;

    // Quits the parent's program and starts it again on the same sandbox, as a phone restarted; waits until
    // it is back in chat. Its lines start over.
    void restartParent();
    // Ends the parent's program with SIGKILL, as the system ends a phone's app (or its battery dies), and
    // starts it again on the same sandbox; waits until it is back in chat. Its lines start over.
    void killAndRelaunchParent();
    // Ends the parent's program with SIGKILL, as above, without starting it again.
    void killParent();
    // Starts the parent's program on its sandbox with its chat HTTP server at `chatHttp` (the loopback one
    // when empty), without waiting for its chat: its lines start over.
    void startParent(const std::string& chatHttp = {});
    // The parent's chat kit store, read as a file: how many rows of its message table match `condition` (an
    // SQL expression over its columns); nothing when the file cannot be read.
    std::optional<std::int64_t> parentKitMessages(const std::string& condition) const;
    // The lines of the parent's answer to `command`: each starting with `prefix`, up to the one starting with
    // `end`, their fields split at tabs.
    std::vector<std::vector<std::string>> parentAnswer(const std::string& command, const std::string& prefix,
                                                       const std::string& end);
    // A command for the parent's program.
    void tellParent(const std::string& command);
    // The first line of the parent's program that starts with `prefix` and no earlier call took, its
    // fields split at tabs; waits for it (at a generous real-time ceiling), nothing when it never came.
    std::optional<std::vector<std::string>> parentLine(const std::string& prefix);

    // The teacher's microphone hears ten seconds of speech, and she may record.
    void giveTheTeacherASpeakingMicrophone();
    // From the open chat, as she would: `text` typed and sent, a picture picked, or a three-second voice note
    // recorded (the microphone given first).
    void teacherSends(ChatMainViewController& screen, int kind, const std::string& text);

    // Opens the teacher's chat with the parent, or in the class group, as the other screens do:
    // conversation first, then the screen.
    std::shared_ptr<ChatMainViewController> openTeacherChat(bool group);
    void closeTeacherChat();
    // The teacher's stored rows of the chat with the parent or of the class group.
    std::vector<std::shared_ptr<ADTChatMessage>> teacherRows(bool group) const;

    std::unique_ptr<ChildProcess> parent;
    std::optional<UiDriver> driver;

  private:
    std::set<std::size_t> takenLines_;
};

}  // namespace lumesca::test

// A second chat user for the chat tests, driven over standard input (see ChatPeer):
//
//     chat_peer --home <dir> --user <id> --name <name> --chat-http <host:port> --chat-broker <host:port>
//               --contact <id> --contact-name <name> --class <id> --class-name <name>
//
// Its lines go to standard output; whatever the app prints there itself goes nowhere. Ends with 0 after
// "quit", 1 when its input ends first, 2 on bad arguments.

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "ChatPeer.h"
#include "app/ScriptInputReader.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Sandbox.h"
#include "support/ChildReportChannel.h"

namespace {

// However slow the machine, a peer left running by a broken test ends by itself.
constexpr double kChatPeerLifetimeSeconds = 900;

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int index = 1; index + 1 < argc; index += 2) {
        options[argv[index]] = argv[index + 1];
    }
    for (const char* required : {"--home", "--user", "--name", "--chat-http", "--chat-broker", "--contact",
                                 "--contact-name", "--class", "--class-name"}) {
        if (options[required].empty()) {
            return 2;
        }
    }
    const lumesca::test::ChatPeerSettings settings{options["--home"],        options["--user"],
                                                   options["--name"],        options["--chat-http"],
                                                   options["--chat-broker"], options["--contact"],
                                                   options["--contact-name"], options["--class"],
                                                   options["--class-name"]};

    const lumesca::test::ChildReportChannel channel;
    os::RunLoop::main();
    os::Sandbox::setHome(settings.home);
    lumesca::test::ChatPeer peer(settings, [&channel](const std::string& text) { channel.line(text); });
    bool inputEnded = false;
    const lumesca::app::ScriptInputReader input(
        STDIN_FILENO, [&peer](std::string line) { peer.take(std::move(line)); }, [&inputEnded] { inputEnded = true; });
    peer.start();
    os::RunLoop::main().runUntil(
        [&] {
            peer.poll();
            return peer.finished() || inputEnded;
        },
        kChatPeerLifetimeSeconds);
    return peer.finished() ? 0 : 1;
}

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StackKept.h"
#include "support/LoopbackApiServer.h"

namespace lumesca::localstack {

class SchoolFiles;
class SchoolStore;

// The servers of the stack, as the client's configuration names them.
enum class StackHost {
    Gateway,
    ApiServer,
    LegacyInterfaces,
    ClassSpace,
    FileHost,
    OnlineChat,
    AppStoreLookup,
    Downloads,
    ClassSpaceMedia,
    WebPages,
};

// The configuration's name of the host: "terminalGateway", "apiServer", ...
std::string_view stackHostName(StackHost host);

// What a reply is made from: the school's store, its kept files and where the file host serves them.
struct StackSchool {
    SchoolStore& store;
    // Nothing where no files are kept (a test serving the gateway's rows alone): the file rows refuse.
    SchoolFiles* files = nullptr;
    // "https://127.0.0.1:port": the file host, where every picture a reply names is served.
    std::string fileHostBase;
};

struct StackRow;

// One request as a row's reply builder sees it.
struct StackRequest {
    const StackRow& row;
    const StackSchool& school;
    // The session's user; empty for a row that needs no session.
    const std::string& userId;
    const test::ServerCall& call;
};

using StackReplyBuilder = test::ServerReply (*)(const StackRequest& request);

// One command the stack answers: its name on a host and how its reply is made. A name that starts with "/"
// is a path (the request's path without its query); any other name is a command (its `commandtype`, or the
// last segment of a terminal client path).
//
// A row without a reply builder is answered from its data: a row with `content` answers it (a read); a row
// without keeps what the client sent in the school's file and answers that it went in (a write). A row that
// names a kept list (`kept`) reads or changes that list instead, its `content` the reply the entries go in.
struct StackRow {
    enum class Session {
        Required,  // answered as an expired session without a token of a session the store issued
        None,      // commands before login, pages and files
    };
    enum class Match {
        Exact,
        Prefix,  // every path that starts with the name: a folder of files
    };
    enum class Form {
        Encrypted,  // as the gateway answers
        Plain,      // JSON as it is: the older picture forms and the GETs
    };

    std::string_view name;
    StackHost host = StackHost::Gateway;
    StackReplyBuilder reply = nullptr;  // nothing: answered from the row's data
    Session session = Session::Required;
    // What the client reads of the reply, as JSON pointers ("/data/list"); the table test checks them.
    std::vector<std::string_view> reads;
    Match match = Match::Exact;
    // The reply's JSON. "{files}" in it stands for the file host's folder of kept files, "{art}" for its
    // folder of drawn pictures.
    std::string_view content;
    Form form = Form::Encrypted;
    // A read that keeps what the client sent as well (a page view the service counts).
    bool keeps = false;
    StackKept kept;
};

// Writes one line of the stack's log.
using StackLog = std::function<void(const std::string& line)>;

// Every row of the stack, looked up by host and command or path. A request no row takes is answered as the
// real service answers an unknown command (a refusal for a command, 404 for a path) and named on the log in
// one line beginning "unanswered:". Read-only after construction, so the servers' threads share it.
class StackTable {
  public:
    // Throws std::logic_error when two rows take the same name on one host, or a row names a kept list that
    // is not there.
    StackTable(std::vector<StackRow> rows, StackSchool school, StackLog log);

    test::ServerReply answer(StackHost host, const test::ServerCall& call) const;

    // The row that takes `commandOrPath` on the host; nothing when none does.
    const StackRow* rowFor(StackHost host, std::string_view commandOrPath) const;
    const std::vector<StackRow>& rows() const { return rows_; }

  private:
    const StackRow* rowForCall(StackHost host, const test::ServerCall& call) const;

    std::vector<StackRow> rows_;
    std::map<std::pair<StackHost, std::string>, std::size_t> exact_;
    StackSchool school_;
    StackLog log_;
};

// Answers every request of `server` that no handler of its own takes from the table's rows of `host`.
void serveStackTable(test::LoopbackApiServer& server, StackHost host,
                     std::shared_ptr<const StackTable> table);

}  // namespace lumesca::localstack

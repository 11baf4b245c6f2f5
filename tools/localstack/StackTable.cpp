/*
 * Finds the row that takes a request and makes the reply from it. The constructor checks the rows
 * and indexes the exact names by host; a request then passes through the row lookup, the session
 * check, and either the row's own builder or the general reply made from its data. The lookup goes
 * by path first and by command second, and a request without a row ends in the log.
 */
#include "StackTable.h"

#include <stdexcept>

#include <fmt/format.h>

#include "SchoolReplies.h"
#include "SchoolStore.h"
#include "StackContent.h"
#include "StackKeptReplies.h"
#include "SchoolTables.h"

namespace lumesca::localstack {
namespace {

using test::ServerCall;
using test::ServerReply;

constexpr std::string_view kStackTableClientPath = "/Tarnwell/api/terminalClient/";

bool stackTableNamesPath(std::string_view name) {
    return name.starts_with('/');
}

// A call names a command when it carries `commandtype` or goes to a terminal client path; anything else is a
// request for a path.
bool stackTableNamesCommand(const ServerCall& call) {
    return call.field("commandtype").has_value() || call.request.path.starts_with(kStackTableClientPath);
}

}  // namespace

std::string_view stackHostName(StackHost host) {
    switch (host) {
        case StackHost::Gateway:
            return "terminalGateway";
        case StackHost::ApiServer:
            return "apiServer";
        case StackHost::LegacyInterfaces:
            return "legacyInterfaces";
        case StackHost::ClassSpace:
            return "classSpace";
        case StackHost::FileHost:
            return "fileHost";
        case StackHost::OnlineChat:
            return "onlineChat";
        case StackHost::AppStoreLookup:
            return "appStoreLookup";
        case StackHost::Downloads:
            return "downloads";
        case StackHost::ClassSpaceMedia:
            return "classSpaceMedia";
        case StackHost::WebPages:
            return "webPages";
    }
    // Without a default label above, a compiler's switch warning can point out a host added to the
    // enum but not here.
    return "unknown";
}

StackTable::StackTable(std::vector<StackRow> rows, StackSchool school, StackLog log)
    : rows_(std::move(rows)), school_(std::move(school)), log_(std::move(log)) {
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        const StackRow& row = rows_[index];
        for (const auto& list : schoolListItems(row.kept.list)) {
            // Checking here stops the stack at its start over a misspelt list name, not at the
            // first request that needs the list.
            if (stackKeptList(list) == nullptr) {
                throw std::logic_error(fmt::format("{} on {} names no kept list {}", row.name,
                                                   stackHostName(row.host), list));
            }
        }
        // Prefix rows stay out of the index and out of the duplicate check. rowFor tries them in
        // row order, so of two that overlap the earlier one answers.
        if (row.match == StackRow::Match::Prefix) {
            continue;
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated name
        // shows. The host is part of the key, so two hosts may use the same name.
        if (!exact_.emplace(std::pair{row.host, std::string(row.name)}, index).second) {
            throw std::logic_error(
                fmt::format("two rows answer {} on {}", row.name, stackHostName(row.host)));
        }
    }
}

// An exact name wins over a folder: with a prefix row "/a/" and an exact row "/a/b", the path
// "/a/b" goes to the exact one. The pointer leads into rows_ and is good only while the table
// lives.
const StackRow* StackTable::rowFor(StackHost host, std::string_view commandOrPath) const {
    const auto found = exact_.find({host, std::string(commandOrPath)});
    if (found != exact_.end()) {
        return &rows_[found->second];
    }
    for (const StackRow& row : rows_) {
        if (row.host == host && row.match == StackRow::Match::Prefix && commandOrPath.starts_with(row.name)) {
            return &row;
        }
    }
    return nullptr;
}

const StackRow* StackTable::rowForCall(StackHost host, const ServerCall& call) const {
    // A path-addressed command may name itself in `commandtype` too: its path finds it first.
    if (const StackRow* byPath = rowFor(host, call.request.path)) {
        return byPath;
    }
    const StackRow* byCommand = stackTableNamesCommand(call) ? rowFor(host, call.command) : nullptr;
    // A `commandtype` that starts with "/" could find a path row here, so a match of that kind is
    // dropped and a path row answers only to the request's real path.
    return byCommand != nullptr && !stackTableNamesPath(byCommand->name) ? byCommand : nullptr;
}

ServerReply StackTable::answer(StackHost host, const ServerCall& call) const {
    const StackRow* row = rowForCall(host, call);
    if (row == nullptr) {
        const bool command = stackTableNamesCommand(call);
        if (log_) {
            log_(fmt::format("unanswered: {} {} on {}", command ? "command" : "path",
                             command ? call.command : call.request.path, stackHostName(host)));
        }
        return command ? schoolRefusal("不支持的命令") : ServerReply::httpError(404);
    }
    std::string userId;
    if (row->session == StackRow::Session::Required) {
        const auto token = call.token();
        const auto user = token ? school_.store.userOfToken(*token) : std::nullopt;
        if (!user) {
            return schoolSessionExpired();
        }
        userId = *user;
    }
    // The request holds references, among them one to the local userId, so a builder must not keep
    // it after it returns.
    const StackRequest request{*row, school_, userId, call};
    return row->reply != nullptr ? row->reply(request) : stackRowReply(request);
}

void serveStackTable(test::LoopbackApiServer& server, StackHost host,
                     std::shared_ptr<const StackTable> table) {
    // The handler holds a share of the table, so the table lives as long as the server keeps the
    // handler, and several servers can use one table.
    server.onUnrouted(
        [table = std::move(table), host](const ServerCall& call) { return table->answer(host, call); });
}

}  // namespace lumesca::localstack

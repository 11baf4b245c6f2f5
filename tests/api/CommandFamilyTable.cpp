/*
 * Builds table rows that each describe one API call and the request it should put on the wire, and
 * checks such a row against loopback servers. The builders layer on one another: gateway and
 * onServer fill a row from scratch, and the others adjust the result. SetUp plants the version and
 * tokens that the expectations rely on. check then registers a reply, runs the row's send
 * function, waits for the outcome and compares the recorded request with the row.
 */
#include "CommandFamilyTable.h"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Bundle.h"
#include "platform/os/Device.h"

namespace lumesca::test {
namespace {

// Takes its argument by value, so the row's own list keeps its order. Sorting both sides makes the
// comparison independent of field order, while repeated fields still count.
LoopbackFields sorted(LoopbackFields fields) {
    std::ranges::sort(fields);
    return fields;
}

// Drops the four envelope fields, which check verifies separately, so a row lists just the fields
// particular to its command.
LoopbackFields ownFieldsOf(const ServerCall& call) {
    LoopbackFields own;
    for (const auto& [name, value] : call.fields) {
        if (name != "commandtype" && name != "extend" && name != "origin" && name != "sig") {
            own.emplace_back(name, value);
        }
    }
    return sorted(std::move(own));
}

// A part counts as a file when it has a file name. Order is kept because check compares files by
// position.
std::vector<LoopbackPart> filePartsOf(const ServerCall& call) {
    std::vector<LoopbackPart> files;
    std::ranges::copy_if(call.request.parts, std::back_inserter(files),
                         [](const LoopbackPart& part) { return !part.fileName.empty(); });
    return files;
}

}  // namespace

HttpConnctionManager& api() {
    return HttpConnctionManager::sharedInstance();
}

WireRow gateway(std::string command, Token token, LoopbackFields own, std::function<void(Outcome&)> send) {
    WireRow row;
    // Copied here because the parameter is moved into commandtype two lines later.
    row.operation = command;
    row.path = "/Tarnwell/api/terminal";
    row.commandtype = std::move(command);
    row.token = token;
    row.own = std::move(own);
    row.send = std::move(send);
    return row;
}

WireRow clientPath(std::string command, Token token, LoopbackFields own, std::function<void(Outcome&)> send) {
    // Passes a copy of command, since the path below still needs it. A command "abc" gives
    // commandtype "abc" and path "/Tarnwell/api/terminalClient/abc".
    WireRow row = gateway(command, token, std::move(own), std::move(send));
    row.path = "/Tarnwell/api/terminalClient/" + command;
    return row;
}

WireRow pictureForm(std::string command, Token token, LoopbackFields own,
                    std::function<void(Outcome&)> send) {
    WireRow row = gateway(std::move(command), token, std::move(own), std::move(send));
    row.files = {FileSent{"pic.jpg", "image/jpg", kPicture}};
    return row;
}

WireRow directUpload(std::string command, LoopbackFields own, FileSent file,
                     std::function<void(Outcome&)> send) {
    WireRow row = gateway(std::move(command), Token::Stored, std::move(own), std::move(send));
    // The trailing slash is part of the expected path, which check compares exactly.
    row.path = "/Tarnwell/api/terminal/";
    row.files = {std::move(file)};
    return row;
}

WireRow onServer(Host host, std::string path, LoopbackFields own, std::function<void(Outcome&)> send) {
    WireRow row;
    // Must come before the move below, or the label would be taken from an emptied string.
    row.operation = path;
    row.host = host;
    row.path = std::move(path);
    row.token = Token::Stored;
    row.own = std::move(own);
    row.send = std::move(send);
    return row;
}

// Starts from an onServer row and then overrides its token, so the expected request has no extend
// field, origin or signature.
WireRow bare(Host host, std::string method, std::string path, LoopbackFields own,
             std::function<void(Outcome&)> send) {
    WireRow row = onServer(host, std::move(path), std::move(own), std::move(send));
    row.method = std::move(method);
    row.token = Token::None;
    row.isSigned = false;
    row.sendsOrigin = false;
    return row;
}

// Changes only the label shown in failure traces; the expected request stays the same.
WireRow named(std::string operation, WireRow row) {
    row.operation = std::move(operation);
    return row;
}

void CommandFamiliesTest::SetUp() {
    ApiFixture::SetUp();
    // check expects origin to be "ios,4.2.0", so this version and that literal must change
    // together.
    os::Bundle::main().setShortVersion("4.2.0");
    os::Bundle::main().setBuild("420");
    os::Device::current().setModel("iPhone 7");
    os::Device::current().setSystemVersion("10.3");
    os::Device::current().setVendorIdentifier("6F1C-VENDOR");
    // Two different tokens, so that each row shows which one it sends.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", "1001"}, {"token", "record-token"}, {"userType", "1"}}));
    // The two token strings must match those returned by tokenOf.
    GlobalData::saveToDisk_forKey("stored-token", GlobalData::kTokenKey);
}

LoopbackApiServer& CommandFamiliesTest::serverOf(Host host) {
    switch (host) {
        case Host::Gateway:
            return servers.gateway;
        case Host::ApiServer:
            return servers.apiServer;
        case Host::Legacy:
            return servers.legacyInterfaces;
        case Host::OnlineChat:
            return servers.onlineChat;
        case Host::AppStore:
            return servers.appStoreLookup;
        case Host::Pages:
            return servers.downloads;
        case Host::FileHost:
            return servers.fileHost;
    }
    // Reached only if host holds a value outside the listed enumerators. Leaving out a default
    // case lets compilers warn when a new one is not handled.
    return servers.gateway;
}

// Empty and None differ: Empty expects a token that is present but blank, None expects no token at
// all.
std::optional<std::string> CommandFamiliesTest::tokenOf(Token token) {
    switch (token) {
        case Token::Record:
            return "record-token";
        case Token::Stored:
            return "stored-token";
        case Token::Empty:
            return "";
        case Token::None:
            return std::nullopt;
    }
    return std::nullopt;
}

void CommandFamiliesTest::check(const WireRow& row) {
    SCOPED_TRACE(row.operation);
    LoopbackApiServer& server = serverOf(row.host);
    const auto ok = okReply();
    // GET calls are answered in plain form even when the row does not ask for it.
    const bool plain = row.plainReply || row.method == "GET";
    // Captures by value, so the handler does not depend on locals of check, which an ASSERT may
    // leave early.
    const LoopbackApiServer::Handler answerOk = [ok, plain](const ServerCall&) {
        return plain ? ServerReply::plain(ok) : ServerReply::encrypted(ok);
    };
    // The gateway and the online-chat host route by `commandtype`; every other server by path.
    const bool routedByCommand =
        row.commandtype && (row.host == Host::Gateway || row.host == Host::OnlineChat);
    if (routedByCommand) {
        server.onCommand(*row.commandtype, answerOk);
    } else {
        server.onPath(row.path, answerOk);
    }
    Outcome outcome;
    // The handler has to be registered before this point, since the request may reach the server
    // at once.
    row.send(outcome);
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome.reply, ok) << (outcome.error ? outcome.error->message : "");
    // Looks the call up by commandtype when the row has one, otherwise by path.
    const auto call = server.lastCall(row.commandtype.value_or(row.path));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->request.method, row.method);
    EXPECT_EQ(call->request.path, row.path);
    EXPECT_EQ(ownFieldsOf(*call), sorted(row.own));
    EXPECT_EQ(call->field("commandtype"), row.commandtype);
    EXPECT_EQ(call->field("origin"),
              row.sendsOrigin ? std::optional<std::string>("ios,4.2.0") : std::nullopt);
    // The extend field is expected exactly when the row has a token kind, including Empty.
    EXPECT_EQ(call->field("extend").has_value(), row.token != Token::None);
    if (row.token != Token::None) {
        EXPECT_EQ(call->token(), tokenOf(row.token));
    }
    EXPECT_EQ(call->hasSignature, row.isSigned);
    EXPECT_EQ(call->signatureValid, row.isSigned);
    const std::vector<LoopbackPart> files = filePartsOf(*call);
    // Fatal on mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(files.size(), row.files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE("file part " + std::to_string(i));
        EXPECT_EQ(files[i].name, row.files[i].partName);
        EXPECT_EQ(files[i].fileName, row.files[i].fileName);
        EXPECT_EQ(files[i].contentType, row.files[i].contentType);
        EXPECT_EQ(files[i].content, row.files[i].content);
    }
}

}  // namespace lumesca::test

#pragma once

// The table that checks what each command operation sends where: one row per operation, run against the
// loopback servers by CommandFamiliesTest::check.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ApiFixture.h"

namespace lumesca::test {

HttpConnctionManager& api();

inline const std::string kPicture = "\xff\xd8\xff\xe0 jpeg";
inline const std::string kVoice = "OggS speex";
inline constexpr const char* kTermManufacturer = "iPhone 7,10.3,i01,4.2.0,";

enum class Host { Gateway, ApiServer, Legacy, OnlineChat, AppStore, Pages, FileHost };
// Whose token `extend` carries: the current-user record's, the one stored in the defaults, the empty one of
// the commands before login, or no `extend` at all.
enum class Token { Record, Stored, Empty, None };

struct FileSent {
    std::string fileName;
    std::string contentType;
    std::string content;
    std::string partName = "fileupload";
};

// One operation: what it sends where. `own` lists the fields beside `commandtype`, `extend`, `origin` and
// `sig` (forms go out in name order, so the order of the list does not matter); `files` the file parts in
// the order sent.
struct WireRow {
    std::string operation;
    Host host = Host::Gateway;
    std::string path;
    std::optional<std::string> commandtype;
    Token token = Token::Record;
    bool isSigned = true;
    bool sendsOrigin = true;
    std::string method = "POST";
    LoopbackFields own;
    std::vector<FileSent> files;
    // The server answers in plain JSON, as the GETs and the older picture uploads expect.
    bool plainReply = false;
    std::function<void(Outcome&)> send;
};

WireRow gateway(std::string command, Token token, LoopbackFields own, std::function<void(Outcome&)> send);
WireRow clientPath(std::string command, Token token, LoopbackFields own, std::function<void(Outcome&)> send);
// A picture through the signed multipart primitive to the gateway.
WireRow pictureForm(std::string command, Token token, LoopbackFields own, std::function<void(Outcome&)> send);
// A signed direct upload to the gateway's folder.
WireRow directUpload(std::string command, LoopbackFields own, FileSent file,
                     std::function<void(Outcome&)> send);
// A path-addressed command of another server: `extend` of the stored token and `origin`, no `commandtype`.
WireRow onServer(Host host, std::string path, LoopbackFields own, std::function<void(Outcome&)> send);
// A request that carries only what the caller gives.
WireRow bare(Host host, std::string method, std::string path, LoopbackFields own,
             std::function<void(Outcome&)> send);
WireRow named(std::string operation, WireRow row);
// A path of the legacy interfaces server, as the server receives it.
WireRow legacy(std::string path, LoopbackFields own, std::function<void(Outcome&)> send);

// The families' rows. Operations handed a URL of their caller's are handed one on `servers`.
std::vector<WireRow> accountAndSchoolRows();
std::vector<WireRow> attendanceAndTemplateRows(const LoopbackApiServers& servers);
std::vector<WireRow> classFeedAndAppCentreRows();
std::vector<WireRow> shopProfileCityAndLegacyRows(const LoopbackApiServers& servers);
std::vector<WireRow> legacyAccountAndSocialRows();
std::vector<WireRow> legacyLearningRows();
std::vector<WireRow> regionAndFriendRows();
std::vector<WireRow> educationAndNoticeRows();
std::vector<WireRow> cityTopicRows();
// Every family's rows: every command operation of the client that sends something.
std::vector<WireRow> everyWireRow(const LoopbackApiServers& servers);

class CommandFamiliesTest : public ApiFixture {
  protected:
    void SetUp() override;

    LoopbackApiServer& serverOf(Host host);
    static std::optional<std::string> tokenOf(Token token);

    // Sends the row's operation to a server that answers "ok" and checks what arrived.
    void check(const WireRow& row);
};

}  // namespace lumesca::test

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ApiTypes.h"

// A server command as data: where it goes, through which primitive, how its `extend` and `origin` are
// made, whether it names itself in `commandtype`, and where each of its own fields comes from. A command
// operation of HttpConnctionManager is one row and one line that hands the row its arguments.
namespace lumesca {

enum class CommandUrl {
    Gateway,             // "<gateway>/Tarnwell/api/terminal"
    GatewayFolder,       // "<gateway>/Tarnwell/api/terminal/": where the attachment uploads post
    GatewayHost,         // the gateway's base, "/" and the row's path
    TerminalClientPath,  // "<gateway>/Tarnwell/api/terminalClient/<command>"
    ClassSpace,          // the class-space host's terminal
    Articles,            // "<gateway>/Tarnwell/api/client/articles"
    ApiServer,           // the API server's base, "/" and the row's path
    LegacyServer,        // the legacy interfaces server's base, "/" and the row's path
    OnlineHost,          // the OL host's base, "/" and the row's path
    FileHost,            // the file host's base, "/" and the row's path
    CallersUrl,          // the URL the operation is given
};

enum class CommandPrimitive {
    SignedPost,       // `sig` added; "ret" -500 and -1001 end the session
    UnsignedPost,     // no `sig`; "result" -10000 ends the session
    AbsoluteUrlPost,  // as UnsignedPost, to the URL exactly as given
    PictureUpload,    // signed multipart, "fileupload" "pic.jpg" "image/jpg"
    VoiceUpload,      // signed multipart, "fileupload" "voice.spx" "image/jpg"
    VideoUpload,      // signed multipart, "fileupload" "video.mp4" "video/mp4"
    // Unsigned multipart on the unlimited client, the fields first, without session check.
    DirectPictureUpload,  // "fileupload" "pic.jpg" "image/jpg"
    DirectVoiceUpload,    // "fileupload" "audio.spx" "audio/spx"
    // The same, signed: the class feed's attachments, class backgrounds, card pictures and head pictures.
    SignedDirectPictureUpload,  // "fileupload" "pic.jpg" "image/jpg"
    SignedDirectAudioUpload,    // "fileupload" "audio.spx" "audio/spx"
    SignedDirectFieldsUpload,   // the fields alone, though file data must be given
    // Unsigned multipart of the fields on the unlimited client, the file part "file" after them; the reply
    // decoded, no session check. Missing file data fails at the next loop turn.
    AttachmentPictureUpload,  // "pic.jpg" "image/jpg"
    AttachmentAudioUpload,    // "audio.spx" "audio/spx"
    // Unsigned multipart of the fields on the unlimited client, the file part "fileupload" "pic.jpg"
    // "image/jpg" after them when picture data is given, else the fields alone; the reply decoded, no
    // session check.
    UnsignedPictureUpload,
    // Unsigned multipart of the fields on the unlimited client, then one part "pic" "pic.jpg" "image/jpg" per
    // picture the operation hands over, in order; the reply read as plain JSON (an encrypted one gives
    // nothing), a failure reports no operation, no session check.
    PlainPicturesUpload,
    // GET outside the queue of the URL with the fields as its query, each value percent-escaped; the reply
    // read as plain JSON, no session check.
    PlainGet,
    // A command the client keeps but does not offer: nothing is sent, and the failure callback hears so
    // (ApiError::Kind::NotOffered) at the next loop turn, as it would hear of a reply.
    NotOffered,
};

enum class ExtendFrom {
    LoginRecord,    // SkolvaEncrypt::extendDES of LoginUserUtil::accessToken
    Defaults,       // SkolvaEncrypt::extendDES of the user defaults' "usertoken"
    Empty,          // SkolvaEncrypt::extendDES of the empty text: commands that run before login
    ClassSpaceDES,  // SkolvaEncrypt::extendDESForClassSpace of LoginUserUtil::accessToken
    None,
};

enum class OriginKind {
    IosVersion,      // "ios," and the short version string
    ClassSpaceCode,  // "n35f47c10"
    None,
};

enum class CommandTypeField { Sent, Omitted };

// Whether a command changes what the server holds (a send, a save, a delete, a vote, an order, an add or a
// removal, a setting, an upload that stores something). A change's answer goes to the owner of its record
// before its caller hears it (ChangeOwners), so that what the server took is kept whether or not the page
// that asked still shows. The usage records and counters (statistics, clicks, shares and visits counted,
// device records) change nothing a person is shown, and read as Reads.
enum class CommandEffect { Reads, Changes };

// Where `commandtype`, `extend` and `origin` stand among the fields.
enum class CommonFields {
    First,  // before the row's own fields
    Last,   // after them: forms the caller builds, and queries that end in `extend`
};

struct CommandField {
    enum class Source {
        Literal,      // `text`, always
        Argument,     // the argument's text form; `text` when the argument is null and hasDefault is set
        Number,       // the argument as a decimal integer
        RecordArray,  // an array of records, one pair "name[][key]" per entry, in array order
        LoginToken,   // the current-user record's token in plain text ("" when nobody is logged in)
        StoredValue,  // the standard user defaults' value under the key `text`, in plain ("" when none)
        WhenGiven,    // the argument's text form; no field at all when the argument is null
        IntegerWhenGiven,  // the argument's leading integer; no field when it is null or the empty text
        LeadingInteger,    // the argument's leading integer: optional blanks and sign, then digits; else 0
        CallerEntries,     // every entry of a dictionary argument but `commandtype`, `extend` and `origin`
        PathSegment,       // not a field: the argument, escaped as one path segment, ends the URL
    };

    std::string_view name;
    Source source = Source::Literal;
    std::string_view text;
    std::size_t argument = 0;
    bool hasDefault = false;
};

constexpr CommandField literal(std::string_view name, std::string_view value) {
    return {name, CommandField::Source::Literal, value, 0, false};
}
constexpr CommandField argument(std::string_view name, std::size_t index) {
    return {name, CommandField::Source::Argument, {}, index, false};
}
constexpr CommandField argumentOr(std::string_view name, std::size_t index, std::string_view whenAbsent) {
    return {name, CommandField::Source::Argument, whenAbsent, index, true};
}
constexpr CommandField number(std::string_view name, std::size_t index) {
    return {name, CommandField::Source::Number, {}, index, false};
}
constexpr CommandField recordArray(std::string_view name, std::size_t index) {
    return {name, CommandField::Source::RecordArray, {}, index, false};
}
constexpr CommandField loginToken(std::string_view name) {
    return {name, CommandField::Source::LoginToken, {}, 0, false};
}
constexpr CommandField storedValue(std::string_view name, std::string_view defaultsKey) {
    return {name, CommandField::Source::StoredValue, defaultsKey, 0, false};
}
// The defaults' "usertoken" itself, not its `extend`.
constexpr CommandField storedToken(std::string_view name) {
    return storedValue(name, "usertoken");
}
// The login role ("1" a teacher, "3" a parent) as the login stored it in the standard user defaults.
constexpr std::string_view kLoginRoleKey = "KEY_LOGIN_ROLE";
constexpr CommandField whenGiven(std::string_view name, std::size_t index) {
    return {name, CommandField::Source::WhenGiven, {}, index, false};
}
constexpr CommandField integerWhenGiven(std::string_view name, std::size_t index) {
    return {name, CommandField::Source::IntegerWhenGiven, {}, index, false};
}
constexpr CommandField leadingInteger(std::string_view name, std::size_t index) {
    return {name, CommandField::Source::LeadingInteger, {}, index, false};
}
constexpr CommandField callerEntries(std::size_t index) {
    return {{}, CommandField::Source::CallerEntries, {}, index, false};
}
constexpr CommandField pathSegment(std::size_t index) {
    return {{}, CommandField::Source::PathSegment, {}, index, false};
}

struct CommandRow {
    std::string_view command;
    CommandUrl url = CommandUrl::Gateway;
    CommandPrimitive primitive = CommandPrimitive::SignedPost;
    ExtendFrom extend = ExtendFrom::LoginRecord;
    OriginKind origin = OriginKind::IosVersion;
    CommandTypeField commandType = CommandTypeField::Sent;
    std::vector<CommandField> fields;
    std::string_view path;  // for the server URL kinds
    CommonFields common = CommonFields::First;
    CommandEffect effect = CommandEffect::Reads;
};

// The row, marked as one that changes what the server holds, and its command known as one: rows are made
// once, as the program starts, so the table's change commands are all known before anything is sent.
CommandRow changing(CommandRow row);
// Every command whose row is marked as a change, by the name its row sends: what tests of the rule read, so
// that a new change command cannot go unlisted.
const std::set<std::string, std::less<>>& changeCommands();

// A path-addressed command of the API, legacy interfaces or file host: `extend` of the stored token and
// `origin`, no `commandtype`, signed.
CommandRow pathCommand(CommandUrl server, std::string_view path, std::vector<CommandField> fields = {});

// The operation's arguments, by position: texts, numbers, null for an absent value, arrays of records.
using CommandArguments = std::vector<nlohmann::json>;

// An argument the caller may leave out: null when absent, for the fields with a value "when absent".
inline nlohmann::json optionalArgument(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
}

struct BuiltCommand {
    std::string url;   // with its path segments, and for a GET its query
    ApiFields fields;  // `commandtype`, `extend`, `origin` and the row's own fields, in the row's order
    std::optional<std::string> accessToken;  // the login record's token, when the form needed it
};

// Builds the URL and the form of one call. `callersUrl` serves CommandUrl::CallersUrl.
BuiltCommand buildCommand(const CommandRow& row, const CommandArguments& arguments,
                          std::string_view callersUrl = {});

// "ios," and the application's short version string.
std::string iosOrigin();

}  // namespace lumesca

#pragma once

#include <cstddef>
#include <optional>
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

struct CommandField {
    enum class Source {
        Literal,      // `text`, always
        Argument,     // the argument's text form; `text` when the argument is null and hasDefault is set
        Number,       // the argument as a decimal integer
        RecordArray,  // an array of records, one pair "name[][key]" per entry, in array order
        LoginToken,   // the current-user record's token in plain text ("" when nobody is logged in)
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

struct CommandRow {
    std::string_view command;
    CommandUrl url = CommandUrl::Gateway;
    CommandPrimitive primitive = CommandPrimitive::SignedPost;
    ExtendFrom extend = ExtendFrom::LoginRecord;
    OriginKind origin = OriginKind::IosVersion;
    CommandTypeField commandType = CommandTypeField::Sent;
    std::vector<CommandField> fields;
    std::string_view path;  // for the server URL kinds
};

// The operation's arguments, by position: texts, numbers, null for an absent value, arrays of records.
using CommandArguments = std::vector<nlohmann::json>;

// An argument the caller may leave out: null when absent, for the fields with a value "when absent".
inline nlohmann::json optionalArgument(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
}

struct BuiltCommand {
    std::string url;
    ApiFields fields;  // `commandtype`, `extend`, `origin`, then the row's own fields, in that order
};

// Builds the URL and the form of one call. `callersUrl` serves CommandUrl::CallersUrl.
BuiltCommand buildCommand(const CommandRow& row, const CommandArguments& arguments,
                          std::string_view callersUrl = {});

// "ios," and the application's short version string.
std::string iosOrigin();

}  // namespace lumesca

// The commands of the API and legacy interfaces servers that screens still use (a user's classes, album
// covers, provinces, a parent's children), the push channel report, and the client's percent escaping.

#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {
namespace {

using enum CommandUrl;

const CommandRow kUserClasses{.command = "classes",
                              .url = ApiServer,
                              .extend = ExtendFrom::Defaults,
                              .commandType = CommandTypeField::Omitted,
                              .fields = {argument("id", 0)},
                              .path = "Tarnwellapi/api/user/classes"};
// Here album_id is at index 1, behind the user id; in kClassAlbumCover it is at index 0, with
// class_id behind it. The two argument lists are therefore not interchangeable, although both have
// three strings and photo_id last.
const CommandRow kPersonalAlbumCover =
    changing({.command = "checkcover",
              .url = LegacyServer,
              .extend = ExtendFrom::Defaults,
              .commandType = CommandTypeField::Omitted,
              .fields = {argument("userid", 0), argument("album_id", 1), argument("photo_id", 2)},
              .path = "Tarnwell/interfaces/album/checkcover"});
const CommandRow kClassAlbumCover =
    changing({.command = "updatecover",
              .url = LegacyServer,
              .extend = ExtendFrom::Defaults,
              .commandType = CommandTypeField::Omitted,
              .fields = {argument("album_id", 0), argument("class_id", 1), argument("photo_id", 2)},
              .path = "Tarnwell/interfaces/album/updatecover"});
const CommandRow kProvinces{.command = "getprovinces",
                            .url = LegacyServer,
                            .extend = ExtendFrom::Defaults,
                            .commandType = CommandTypeField::Omitted,
                            .path = "/Tarnwell/interfaces/common/getprovinces"};
// Addressed to the gateway by command name alone, with no path. The method's channelId is sent
// under the name deviceid, and devicetype is a constant.
const CommandRow kPushLogin{
    .command = "push_login", .url = Gateway, .fields = {literal("devicetype", "2"), argument("deviceid", 0)}};
const CommandRow kInfoOfParent{.command = "getInfoOfParent",
                               .url = ApiServer,
                               .extend = ExtendFrom::Defaults,
                               .commandType = CommandTypeField::Omitted,
                               .path = "/Tarnwellapi/api/user/getInfoOfParent"};

// These are the unreserved characters of RFC 3986. Plain range comparisons are used, so the result
// does not depend on the locale, as isalnum could. Bytes from 0x80 up match no range, so each byte
// of a multi-byte UTF-8 character is escaped.
bool staysUnescaped(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           byte == '-' || byte == '_' || byte == '.' || byte == '~';
}

}  // namespace

void HttpConnctionManager::getClasses_successedBlock_failedBolck(const std::string& userId,
                                                                 SuccessBlock success, FailedBlock failure) {
    runCommand(kUserClasses, {userId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::Personal_SetAlbumCover_photo_id_successedBlock_failedBolck(
    const std::string& albumId, const std::string& photoId, SuccessBlock success, FailedBlock failure) {
    // The logged-in user's id fills index 0 and is not a parameter of the method, so the cover is
    // set for that user alone. albumId and photoId follow at 1 and 2.
    runCommand(kPersonalAlbumCover, {LoginUserUtil::userId(), albumId, photoId}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::Classes_SetAlbumCover_class_id_photo_id_successedBlock_failedBolck(
    const std::string& albumId, const std::string& classId, const std::string& photoId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kClassAlbumCover, {albumId, classId, photoId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getProviceList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kProvinces, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::rebind_failedBolck(const std::string& channelId, SuccessBlock success,
                                              FailedBlock failure) {
    runCommand(kPushLogin, {channelId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getInfoOfParentWithSuccessedBlock_failedBolck(SuccessBlock success,
                                                                         FailedBlock failure) {
    runCommand(kInfoOfParent, {}, std::move(success), std::move(failure));
}

// Not logged: the text is often an `extend` token.
std::string HttpConnctionManager::encodeToPercentEscapeString(std::string_view text) {
    std::string escaped;
    // This is the size when nothing needs escaping. An escaped byte takes three characters, so the
    // result may reach three times the input length and the string then grows by itself. Empty
    // input gives an empty string.
    escaped.reserve(text.size());
    for (const char c : text) {
        // char may be signed. Without the cast a byte such as 0xC3 could be negative and would not
        // be printed as C3 below.
        const auto byte = static_cast<unsigned char>(c);
        if (staysUnescaped(byte)) {
            escaped += c;
        } else {
            // Two digits are forced, so a line feed becomes %0A and not %A. For example "a b/c"
            // gives "a%20b%2Fc". The percent sign is itself escaped, so the text must be passed
            // through once: "%20" would turn into "%2520".
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    return escaped;
}

}  // namespace lumesca

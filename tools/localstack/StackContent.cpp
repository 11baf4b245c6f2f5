/*
 * Turns a table row into a reply and fills in addresses on the school's file host. A row with a
 * kept list is handed to `stackKeptReply`; otherwise a write is stored first and then accepted,
 * and a read has its placeholders replaced before its text is parsed. `stackPictured` does the
 * same replacement on a finished reply, walking its whole body.
 */
#include "StackContent.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "SchoolReports.h"
#include "SchoolStore.h"
#include "StackKeptReplies.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerReply;

constexpr std::string_view kStackContentFiles = "{files}";
constexpr std::string_view kStackContentArt = "{art}";

constexpr std::array<std::string_view, 5> kStackContentPictureKeys{"logo", "img", "res_pic", "pic_path",
                                                                   "topic_img"};

void stackContentFillPictures(json& value, const StackSchool& school) {
    if (value.is_string()) {
        value = stackContentText(value.get<std::string>(), school);
        return;
    }
    if (value.is_array()) {
        for (auto& item : value) {
            stackContentFillPictures(item, school);
        }
        return;
    }
    if (!value.is_object()) {
        return;
    }
    // An "id" wins over a "res_id", and a number and a text give the same name: 12 and "12" both
    // turn an empty "logo" into "/art/logo-12.png" on the host. Without a usable id the picture
    // stays empty.
    const json id = value.contains("id") ? value["id"] : value.value("res_id", json());
    const std::string idText = id.is_string() ? id.get<std::string>() : id.is_number() ? id.dump() : "";
    for (auto& [key, item] : value.items()) {
        const bool pictureKey =
            std::ranges::find(kStackContentPictureKeys, key) != kStackContentPictureKeys.end();
        if (pictureKey && item == "" && !idText.empty()) {
            item = school.fileHostBase + "/art/" + key + "-" + idText + ".png";
        } else {
            stackContentFillPictures(item, school);
        }
    }
}

}  // namespace

void stackContentReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    // The search goes on behind the inserted value, so a value containing the placeholder is not
    // expanded again. The placeholder must not be empty.
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

ServerReply stackPictured(const StackSchool& school, ServerReply reply) {
    stackContentFillPictures(reply.body, school);
    return reply;
}

std::string stackContentText(std::string_view content, const StackSchool& school) {
    std::string text(content);
    stackContentReplaceAll(text, kStackContentFiles, school.fileHostBase + "/files/");
    stackContentReplaceAll(text, kStackContentArt, school.fileHostBase + "/art/");
    return text;
}

ServerReply stackRowReply(const StackRequest& request) {
    const StackRow& row = request.row;
    if (!row.kept.list.empty()) {
        return stackKeptReply(request);
    }
    const bool write = row.content.empty();
    // Storing comes before answering, so a client never sees a write accepted that the store
    // failed to keep.
    if ((write || row.keeps) &&
        !keepSchoolRequest(request.school.store, request.userId, row.name, request.call)) {
        return ServerReply::httpError(500);
    }
    json body = write ? json{{"result", "1"}, {"ret", "0"}, {"msg", "成功"}}
                      : json::parse(stackContentText(row.content, request.school), nullptr, false);
    // Parsing runs without exceptions, so malformed content shows up here as a discarded value.
    if (body.is_discarded()) {
        return ServerReply::httpError(500);
    }
    return row.form == StackRow::Form::Plain ? ServerReply::plain(std::move(body))
                                             : ServerReply::encrypted(std::move(body));
}

}  // namespace lumesca::localstack

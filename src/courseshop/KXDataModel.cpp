/*
 * Builds course video records from four sources: JSON replies, positional texts, a course file
 * together with its course, and a note. Both reply parsers go through one list helper, which maps
 * the keys that match field names and then lets a callback per reply fill the fields whose keys
 * differ. The mapper is the only state kept between calls.
 */
#include "courseshop/KXDataModel.h"

#include <nlohmann/json.hpp>

#include "courseshop/CourseRecords.h"
#include "courseshop/MyBagRecords.h"
#include "platform/os/KeyValueCoercion.h"
#include "platform/os/KeyValueMapper.h"

namespace lumesca {
namespace {

// Built on the first call and reused. resId is left out because its key differs between replies
// ("id" or "res_id"), so each parser's callback sets it.
const os::KeyValueMapper<KXDataModel>& kxDataModelMapper() {
    static const auto mapper = os::KeyValueMapper<KXDataModel>()
                                   .field("title", &KXDataModel::title)
                                   .field("pic_path", &KXDataModel::pic_path)
                                   .field("author", &KXDataModel::author)
                                   .field("combo", &KXDataModel::combo)
                                   .field("parentid", &KXDataModel::parentid)
                                   .field("video_path", &KXDataModel::video_path);
    return mapper;
}

// A missing key and a JSON null both leave the field absent; only other values reach the coercion.
std::optional<std::int64_t> kxDataModelInteger(const nlohmann::json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() || found->is_null() ? std::nullopt : os::integerFromValue(*found);
}

std::optional<std::string> kxDataModelText(const nlohmann::json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() || found->is_null() ? std::nullopt : os::textFromValue(*found);
}

template <class Adjust>
std::vector<KXDataModel::Ptr> kxDataModelList(const nlohmann::json& reply, const char* key, Adjust adjust) {
    std::vector<KXDataModel::Ptr> records;
    if (!reply.is_object() || !reply.contains(key)) {
        return records;
    }
    // A value that is not an array is replaced by an empty one, so it gives no records instead of
    // being walked as if it were a list.
    for (const auto& entry : reply.at(key).is_array() ? reply.at(key) : nlohmann::json::array()) {
        if (!entry.is_object()) {
            // Skipped entries leave no gap, so a record's position may differ from its entry's
            // position in the reply.
            continue;
        }
        auto record = std::make_shared<KXDataModel>(kxDataModelMapper().make(entry));
        // Runs after the mapper, so what the callback assigns wins.
        adjust(*record, entry);
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

std::vector<KXDataModel::Ptr> KXDataModel::parsingDataWithResult(const nlohmann::json& reply) {
    return kxDataModelList(reply, "list", [](KXDataModel& record, const nlohmann::json& entry) {
        record.resId = kxDataModelInteger(entry, "id");
    });
}

std::vector<KXDataModel::Ptr> KXDataModel::parsingFreeWatchWithResult(const nlohmann::json& reply) {
    return kxDataModelList(reply, "trylist", [](KXDataModel& record, const nlohmann::json& entry) {
        record.resId = kxDataModelInteger(entry, "res_id");
        // Assigned even when "path" is missing: the field then ends up absent, whatever the mapper
        // read from "video_path". The same holds for "img" and pic_path.
        record.video_path = kxDataModelText(entry, "path");
        record.pic_path = kxDataModelText(entry, "img");
    });
}

KXDataModel::Ptr KXDataModel::creatModelWithArray(const std::vector<std::string>& values) {
    auto record = std::make_shared<KXDataModel>();
    const auto text = [&values](std::size_t position) -> std::optional<std::string> {
        return position < values.size() ? std::optional(values[position]) : std::nullopt;
    };
    // Keeps a missing position apart from an unreadable text: {"12", "Intro"} gives resId 12 and
    // no parentid, while {"abc"} gives resId 0.
    const auto number = [&text](std::size_t position) -> std::optional<std::int64_t> {
        const auto value = text(position);
        if (!value) {
            return std::nullopt;
        }
        return os::integerFromText(*value, os::NumberInText::Leading).value_or(0);
    };
    record->resId = number(0);
    record->title = text(1);
    record->author = text(2);
    record->parentid = number(3);
    record->combo = number(4);
    record->pic_path = text(5);
    record->video_path = text(6);
    return record;
}

// The file gives the video's own ids, title and address; the course gives picture, author and,
// through its id, combo. A null id stays absent.
KXDataModel::Ptr KXDataModel::swichHistoryWithAttachmentModel_andCourseModel(const AttachmentModel& file,
                                                                             const CourseModel& course) {
    const auto idNumber = [](const nlohmann::json& id) -> std::optional<std::int64_t> {
        return id.is_null() ? std::nullopt : os::integerFromValue(id);
    };
    auto record = std::make_shared<KXDataModel>();
    record->title = file.name;
    record->resId = idNumber(file.myId);
    record->video_path = file.file_path;
    record->parentid = idNumber(file.parentId);
    record->pic_path = course.pic_path;
    record->author = course.author;
    record->combo = idNumber(course.myId);
    return record;
}

// Copies the ids unchecked; one below 1 is dealt with when KXDBManager stores the record, which
// writes no resource id for it.
KXDataModel::Ptr KXDataModel::swichHistoryWithNotesModel(const NotesModel& note) {
    auto record = std::make_shared<KXDataModel>();
    record->resId = note.nId;
    record->title = note.strName;
    record->author = note.strRes_author;
    record->combo = note.nCombo;
    record->parentid = note.nParentid;
    record->video_path = note.strPath;
    record->pic_path = note.strPic_path;
    return record;
}

}  // namespace lumesca

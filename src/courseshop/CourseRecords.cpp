/*
 * Turns a course reply in JSON into records: the course, its chapters, their files, its year
 * editions and the lists of subjects and combinations. Plain fields go through mappers, while the
 * ids of courses, chapters and files are taken over as raw JSON and become text in resourceIdText.
 * Parsing runs from the course down to the files, and each file also receives its chapter's id and
 * bought state. Missing or misshapen lists come out empty instead of failing. The free form
 * follows the same path with another file parser and skips subjects and combinations.
 */
#include "courseshop/CourseRecords.h"

#include <algorithm>

#include "foundation/ValueText.h"
#include "platform/os/KeyValueMapper.h"

namespace lumesca {
namespace {

const nlohmann::json& courseRecordsValue(const nlohmann::json& dictionary, const char* key) {
    // Static because a reference to it is returned. Otherwise the result points into `dictionary`
    // and is valid only as long as that is.
    static const nlohmann::json none;
    if (!dictionary.is_object()) {
        return none;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? none : *found;
}

// The entries of a list under `key` that are dictionaries; nothing for a missing or malformed list.
std::vector<const nlohmann::json*> courseRecordsEntries(const nlohmann::json& dictionary, const char* key) {
    std::vector<const nlohmann::json*> entries;
    const auto& list = courseRecordsValue(dictionary, key);
    if (list.is_array()) {
        for (const auto& entry : list) {
            if (entry.is_object()) {
                // Pointers avoid copying whole chapters; they must not outlive the reply they
                // point into.
                entries.push_back(&entry);
            }
        }
    }
    return entries;
}

// A missing value, or one with no integer reading, counts as 0. So 1 gives true, while 0 and null
// give false.
bool courseRecordsNonZero(const nlohmann::json& value) {
    return value.is_null() ? false : os::integerFromValue(value).value_or(0) != 0;
}

// Built on the first call and shared afterwards. The file's id, bought state and parent id are not
// mapped here; parsingDataWithResult fills them in.
const os::KeyValueMapper<AttachmentModel>& attachmentMapper() {
    static const auto mapper = os::KeyValueMapper<AttachmentModel>()
                                   .field("name", &AttachmentModel::name)
                                   .field("trysee", &AttachmentModel::trysee)
                                   .field("free_download", &AttachmentModel::free_download)
                                   .field("file_type", &AttachmentModel::file_type)
                                   .field("file_path", &AttachmentModel::file_path);
    return mapper;
}

// The chapter's id and files are added by courseRecordsChapters.
const os::KeyValueMapper<KnowledgeModel>& knowledgeMapper() {
    static const auto mapper = os::KeyValueMapper<KnowledgeModel>()
                                   .field("name", &KnowledgeModel::name)
                                   .field("isbuy", &KnowledgeModel::isbuy);
    return mapper;
}

const os::KeyValueMapper<YearsubjectModel>& yearMapper() {
    static const auto mapper = os::KeyValueMapper<YearsubjectModel>()
                                   .field("year", &YearsubjectModel::year)
                                   .field("subject", &YearsubjectModel::subject)
                                   .field("id", &YearsubjectModel::yearId)
                                   .field("current", &YearsubjectModel::current);
    return mapper;
}

// Covers the plain fields; the id and the nested lists are set by the functions that build a
// course.
const os::KeyValueMapper<CourseModel>& courseMapper() {
    static const auto mapper = os::KeyValueMapper<CourseModel>()
                                   .field("pic_path", &CourseModel::pic_path)
                                   .field("introduce", &CourseModel::introduce)
                                   .field("price", &CourseModel::price)
                                   .field("due", &CourseModel::due)
                                   .field("isbuy", &CourseModel::isbuy)
                                   .field("mybag_num", &CourseModel::mybag_num)
                                   .field("inmybag", &CourseModel::inmybag)
                                   .field("title", &CourseModel::title)
                                   .field("author", &CourseModel::author)
                                   .field("presale", &CourseModel::presale)
                                   .field("purchase_num", &CourseModel::purchase_num)
                                   .field("res_num", &CourseModel::res_num);
    return mapper;
}

// The file parser is a parameter so that the full and the free form share this loop.
template <class Parse>
std::vector<KnowledgeModel::Ptr> courseRecordsChapters(const nlohmann::json& dictionary, Parse parseFiles) {
    std::vector<KnowledgeModel::Ptr> chapters;
    for (const auto* entry : courseRecordsEntries(dictionary, "knowledges")) {
        auto chapter = std::make_shared<KnowledgeModel>(knowledgeMapper().make(*entry));
        chapter->myId = courseRecordsValue(*entry, "id");
        // The parser gets the whole chapter and not just its attachments, because it also reads
        // the chapter's "isbuy" and "id".
        chapter->attachments = parseFiles(*entry);
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

// The part common to both forms. Chapters stay unset here, since the caller chooses how their
// files are parsed.
CourseModel::Ptr courseRecordsCourse(const nlohmann::json& reply) {
    auto course = std::make_shared<CourseModel>(courseMapper().make(reply));
    course->myId = courseRecordsValue(reply, "id");
    course->yearsubjects = YearsubjectModel::parsingDataWithResult(reply);
    return course;
}

}  // namespace

std::string resourceIdText(const nlohmann::json& id) {
    // Null is caught first, so a record without an id gives an empty text.
    return id.is_null() ? std::string() : textForm(id);
}

std::vector<AttachmentModel::Ptr> AttachmentModel::parsingDataWithResult(const nlohmann::json& chapter) {
    // Bought is a property of the chapter: with "isbuy" 1 there, each of its files gets isBuy
    // true, whatever the file's own entry says.
    const bool bought = courseRecordsNonZero(courseRecordsValue(chapter, "isbuy"));
    const auto& chapterId = courseRecordsValue(chapter, "id");
    std::vector<Ptr> files;
    for (const auto* entry : courseRecordsEntries(chapter, "attachments")) {
        auto file = std::make_shared<AttachmentModel>(attachmentMapper().make(*entry));
        file->myId = courseRecordsValue(*entry, "id");
        file->isBuy = bought;
        // Copied from the chapter, so a file can name its chapter without holding a pointer to it.
        file->parentId = chapterId;
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<AttachmentModel::Ptr> AttachmentModel::parsingFreeDataWithResult(const nlohmann::json& chapter) {
    auto files = parsingDataWithResult(chapter);
    // The free form keeps documents and drops videos, even those with trysee set; the order of the
    // rest is unchanged. A chapter holding just videos remains, with an empty file list.
    std::erase_if(files, [](const Ptr& file) { return file->isVideo(); });
    return files;
}

std::vector<KnowledgeModel::Ptr> KnowledgeModel::parsingDataWithResult(const nlohmann::json& dictionary) {
    return courseRecordsChapters(dictionary, &AttachmentModel::parsingDataWithResult);
}

std::vector<KnowledgeModel::Ptr> KnowledgeModel::parsingFreeDataWithResult(const nlohmann::json& dictionary) {
    return courseRecordsChapters(dictionary, &AttachmentModel::parsingFreeDataWithResult);
}

std::vector<YearsubjectModel::Ptr> YearsubjectModel::parsingDataWithResult(const nlohmann::json& dictionary) {
    std::vector<Ptr> editions;
    for (const auto* entry : courseRecordsEntries(dictionary, "yearsubjects")) {
        editions.push_back(std::make_shared<YearsubjectModel>(yearMapper().make(*entry)));
    }
    // The length matters to the course header, which hides its edition row for fewer than two.
    return editions;
}

std::vector<SubjectAndComboModel::Ptr> SubjectAndComboModel::parsingDataWithResult_isSubject(
    const nlohmann::json& dictionary, bool isSubject) {
    std::vector<Ptr> records;
    // One flag picks both the list and the id key: true reads "subjects" with "id", false reads
    // "sub_combos" with "type". The two must change together, or myId would come out null.
    for (const auto* entry : courseRecordsEntries(dictionary, isSubject ? "subjects" : "sub_combos")) {
        auto record = std::make_shared<SubjectAndComboModel>();
        // An entry without a usable name is kept, with an empty text.
        record->name = os::textFromValue(courseRecordsValue(*entry, "name")).value_or("");
        record->myId = courseRecordsValue(*entry, isSubject ? "id" : "type");
        records.push_back(std::move(record));
    }
    return records;
}

CourseModel::Ptr CourseModel::creatModelWithDictonary(const nlohmann::json& reply) {
    auto course = courseRecordsCourse(reply);
    course->knowledges = KnowledgeModel::parsingDataWithResult(reply);
    course->subjects = SubjectAndComboModel::parsingDataWithResult_isSubject(reply, true);
    course->sub_combos = SubjectAndComboModel::parsingDataWithResult_isSubject(reply, false);
    return course;
}

// Leaves subjects and sub_combos as a new record has them; code that needs those lists has to use
// creatModelWithDictonary.
CourseModel::Ptr CourseModel::creatFreeModelWithDictonary(const nlohmann::json& reply) {
    auto course = courseRecordsCourse(reply);
    course->knowledges = KnowledgeModel::parsingFreeDataWithResult(reply);
    return course;
}

}  // namespace lumesca

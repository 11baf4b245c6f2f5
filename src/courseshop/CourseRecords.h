#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumesca {

// The records of one "getCombo" reply: a course (or bundle), its chapters with their files, its year
// editions and, for bundles, its subjects and sub-package kinds. Ids keep the reply's value, number or text,
// and are used only through resourceIdText, so 12 and "12" go out alike. Made and read on the main thread.

// The one text form of a resource id: a text as it is, a number in plain decimal; empty for none.
std::string resourceIdText(const nlohmann::json& id);

class AttachmentModel {
  public:
    using Ptr = std::shared_ptr<AttachmentModel>;
    static constexpr std::int64_t kVideoFileType = -1;

    nlohmann::json myId;
    std::string name;
    std::int64_t trysee = 0;
    std::int64_t free_download = 0;
    std::optional<std::int64_t> file_type;  // none: a document
    std::string file_path;
    bool isBuy = false;       // the enclosing chapter's "isbuy" is a non-zero integer
    nlohmann::json parentId;  // the enclosing chapter's id

    bool isVideo() const { return file_type == kVideoFileType; }

    // Every file of a chapter entry, in order.
    static std::vector<Ptr> parsingDataWithResult(const nlohmann::json& chapter);
    // The documents of a chapter entry only.
    static std::vector<Ptr> parsingFreeDataWithResult(const nlohmann::json& chapter);
};

class KnowledgeModel {
  public:
    using Ptr = std::shared_ptr<KnowledgeModel>;

    nlohmann::json myId;
    std::string name;
    std::int64_t isbuy = 0;
    std::vector<AttachmentModel::Ptr> attachments;
    bool isOn = false;  // expanded; every decode starts collapsed

    static std::vector<Ptr> parsingDataWithResult(const nlohmann::json& dictionary);
    static std::vector<Ptr> parsingFreeDataWithResult(const nlohmann::json& dictionary);
};

class YearsubjectModel {
  public:
    using Ptr = std::shared_ptr<YearsubjectModel>;

    std::string year;
    std::string subject;
    std::optional<std::string> yearId;  // none: the edition is not on sale yet
    bool current = false;

    static std::vector<Ptr> parsingDataWithResult(const nlohmann::json& dictionary);
};

class SubjectAndComboModel {
  public:
    using Ptr = std::shared_ptr<SubjectAndComboModel>;

    nlohmann::json myId;  // a subject's "id", or a sub-package kind's "type"
    std::string name;

    static std::vector<Ptr> parsingDataWithResult_isSubject(const nlohmann::json& dictionary, bool isSubject);
};

class CourseModel {
  public:
    using Ptr = std::shared_ptr<CourseModel>;

    nlohmann::json myId;
    std::string pic_path;
    std::string introduce;
    std::string price;  // yuan text, shown as given
    std::string due;    // yuan text, shown as given
    std::int64_t isbuy = 0;
    std::string mybag_num;
    std::vector<KnowledgeModel::Ptr> knowledges;
    std::int64_t inmybag = 0;
    std::string title;
    std::string author;
    std::int64_t presale = 0;
    std::optional<std::int64_t> purchase_num;
    std::optional<std::string> res_num;
    std::vector<YearsubjectModel::Ptr> yearsubjects;
    std::vector<SubjectAndComboModel::Ptr> subjects;
    std::vector<SubjectAndComboModel::Ptr> sub_combos;

    // The full form: chapters with every file, editions, subjects and sub-package kinds.
    static Ptr creatModelWithDictonary(const nlohmann::json& reply);
    // The download form: chapters with documents only, and editions.
    static Ptr creatFreeModelWithDictonary(const nlohmann::json& reply);
};

}  // namespace lumesca

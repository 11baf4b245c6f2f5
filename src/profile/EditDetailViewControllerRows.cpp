/*
 * Turns the settings reply, or the session of a self-registered user, into the editor's row table
 * and decides whether the required fields are filled in. Ids in each class entry are matched
 * against the reply's lists to get the names shown, and the ids stay on the rows for submitting.
 * The same completeness check serves two callers: during loading it may show a one-time reminder,
 * and on submit it returns the verdict. isIgnoreSubject_ and isAlerted_ carry state between those
 * calls.
 */
#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "profile/EditDetailViewController.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {
namespace {

// Removes the space character only; a tab or line break still counts as content.
std::string editRowsWithoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

bool editRowsIsBlank(const std::string& text) {
    return editRowsWithoutSpaces(text).empty();
}

// Not blank, not "-1", and with commas, no piece empty or "-1".
bool editRowsPassesListRule(const std::string& value) {
    const std::string compact = editRowsWithoutSpaces(value);
    if (compact.empty() || compact == "-1") {
        return false;
    }
    std::size_t start = 0;
    // The bound is <= so that a trailing comma is noticed. For "3," the first piece is "3" and
    // start becomes 2, equal to the size; one more pass finds an empty piece and fails. For "12"
    // start becomes 3 after the only piece, and the loop ends with success.
    for (std::size_t comma = compact.find(','); start <= compact.size(); comma = compact.find(',', start)) {
        const std::size_t end = comma == std::string::npos ? compact.size() : comma;
        const std::string piece = compact.substr(start, end - start);
        if (piece.empty() || piece == "-1") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// An unknown id gives an empty name, which the callers use as the sign to show a fallback text.
std::string editRowsNameIn(const EditDetailList& list, const std::string& id) {
    const auto found = list.find(id);
    return found == list.end() ? std::string() : found->second;
}

EditDetailRow editRowsOwnRow(std::string name, std::string value, bool canEdit, std::optional<std::string> tips) {
    // Designated initialisers must follow the field order of EditDetailRow. Neither an id nor a
    // choice list is set, so these rows are never edited by choice.
    return {.keyName = std::move(name), .keyValue = std::move(value), .keyCanEdit = canEdit,
            .editTips = std::move(tips)};
}

}  // namespace

EditDetailList EditDetailViewController::parseList_keyId_keyName(const nlohmann::json& list, const std::string& idKey,
                                                                 const std::string& nameKey) {
    EditDetailList names;
    // A list absent from the reply arrives here as null and gives an empty map.
    if (!list.is_array()) {
        return names;
    }
    for (const auto& element : list) {
        // When an id occurs twice the later name wins. The map sorts ids as text, so "10" comes
        // before "2".
        names[stringForKey(element, idKey)] = stringForKey(element, nameKey);
    }
    return names;
}

void EditDetailViewController::parseUserSettings(const nlohmann::json& reply) {
    EditDetailTable table;
    const std::string name = stringForKey(reply, "username");
    const std::string phone = stringForKey(reply, "tel");
    // Name at row 0 and phone at row 1 are fixed positions that the tap handling and the submit
    // code index directly. The phone can be edited only while the reply has none.
    table.push_back({editRowsOwnRow("姓名", name, true, "请输入您的姓名"),
                     editRowsOwnRow("手机", phone, phone.empty(), std::nullopt)});

    const auto grades = parseList_keyId_keyName(reply.value("gradelist", nlohmann::json()), "gradeid", "gradename");
    const auto subjects = parseList_keyId_keyName(reply.value("subjects", nlohmann::json()), "subjectid", "subject");
    const auto calls = parseList_keyId_keyName(reply.value("usercall", nlohmann::json()), "callid", "called");
    const bool teacher = LoginUserUtil::isTeacher();
    const nlohmann::json classes = reply.value("classinfo", nlohmann::json::array());

    if (classes.is_array()) {
        for (const auto& entry : classes) {
            // Each class brings a subject of its own, so the exemption for teachers without
            // classes must not apply here.
            isIgnoreSubject_ = false;
            std::vector<EditDetailRow> section;
            section.push_back(editRowsOwnRow("学校", stringForKey(entry, "school"), false, std::nullopt));
            // Row order is a contract with joinClassSections and didSelectRow. After the school at
            // row 0, a teacher has grade, class and subject; a parent has class, student and form
            // of address.
            if (teacher) {
                // The entry's "gradename" and "subject" are used as ids: they are looked up in the
                // lists, and the names found there are shown.
                const std::string gradeId = stringForKey(entry, "gradename");
                const std::string subjectId = stringForKey(entry, "subject");
                const std::string subjectName = editRowsNameIn(subjects, subjectId);
                section.push_back({.keyName = "年级", .keyValue = editRowsNameIn(grades, gradeId), .keyId = gradeId,
                                   .keyCanEdit = true, .editTips = "请选择您所在的年级", .editList = grades});
                section.push_back({.keyName = "班级", .keyValue = stringForKey(entry, "classname"),
                                   .keyId = stringForKey(entry, "classid"), .keyCanEdit = true,
                                   .editTips = "请输入班级名称",
                                   .role = integerForKey(entry, "role") == 1 ? "班主任" : ""});
                // The fallback text is for display only. The check below gets the empty
                // subjectName, so a class without a known subject still leads to the reminder.
                section.push_back({.keyName = "任课", .keyValue = subjectName.empty() ? "无任课" : subjectName,
                                   .keyId = subjectId, .keyCanEdit = true, .editTips = "请选择您的任课科目",
                                   .editList = subjects});
                table.push_back(std::move(section));
                checkCompleteUserName_callname_phone_subject_childName_isSetting(name, "", phone, subjectName, "",
                                                                                 false);
            } else {
                const std::string callName = editRowsNameIn(calls, stringForKey(entry, "callname"));
                section.push_back({.keyName = "班级", .keyValue = stringForKey(entry, "classname"),
                                   .keyId = stringForKey(entry, "classid"), .keyCanEdit = false});
                section.push_back({.keyName = "学生", .keyValue = stringForKey(entry, "childrenname"),
                                   .keyId = stringForKey(entry, "childrenid"), .keyCanEdit = true,
                                   .editTips = "请输入学生姓名"});
                section.push_back({.keyName = "称呼", .keyValue = callName.empty() ? "家长" : callName,
                                   .keyId = stringForKey(entry, "callname"), .keyCanEdit = true,
                                   .editTips = "请选择您的称呼", .editList = calls});
                // Copied out first, because the section's rows are gone once it has been moved
                // into the table.
                const std::string childName = section[2].keyValue;
                const std::string shownCall = section[3].keyValue;
                table.push_back(std::move(section));
                checkCompleteUserName_callname_phone_subject_childName_isSetting(name, shownCall, phone, "", childName,
                                                                                 false);
            }
        }
    }
    // A teacher without classes has no subject row to fill in, so name and phone are enough. The
    // loop did not run, and this call gives such a teacher the reminder if either is blank.
    if ((!classes.is_array() || classes.empty()) && teacher) {
        isIgnoreSubject_ = true;
        checkCompleteUserName_callname_phone_subject_childName_isSetting(name, "", phone, "", "", false);
    }
    // The rows are replaced in one step, after the whole reply has been read.
    arrData_ = std::move(table);
}

void EditDetailViewController::buildRegisteredUserRows() {
    const std::string phone = LoginUserUtil::accountOfCurrentLoginer().value_or("");
    // A single section means arrData_.size() is 1, which the submit check reads as having no
    // classes.
    arrData_ = {{editRowsOwnRow("姓名", LoginUserUtil::nameOfCurrentLoginer().value_or(""), true, "请输入您的姓名"),
                 editRowsOwnRow("手机", phone, phone.empty(), std::nullopt)}};
}

// Only the rows the user has are required: without class sections (self-registered users, parents of no
// class) there is no subject, form of address or child to fill in, and name and phone are enough.
bool EditDetailViewController::checkCompleteUserName_callname_phone_subject_childName_isSetting(
    const std::string& name, const std::string& callName, const std::string& phone, const std::string& subject,
    const std::string& childName, bool isSetting) {
    // During loading arrData_ does not yet hold the new table, so its size says nothing. Classes
    // are assumed then, and isIgnoreSubject_ covers the teacher who has none.
    const bool hasClasses = isSetting ? arrData_.size() > 1 : true;
    bool complete = !editRowsIsBlank(name) && !editRowsIsBlank(phone);
    if (complete && hasClasses) {
        if (LoginUserUtil::isTeacher()) {
            // On submit the subject is a joined list such as "3,,5", which fails on its empty
            // middle piece: every class needs a subject.
            complete = isIgnoreSubject_ || editRowsPassesListRule(subject);
        } else {
            complete = editRowsPassesListRule(callName) && editRowsPassesListRule(childName);
        }
    }
    if (isSetting) {
        return complete;
    }
    // The check runs once per class, so a teacher with three classes lacking a subject would
    // otherwise get three reminders.
    if (!complete && !isAlerted_) {
        isAlerted_ = true;
        showReminder();
    }
    // A loading call returns true even when something is missing; only the submit call's result
    // tells whether the fields are complete.
    return true;
}

void EditDetailViewController::showReminder() {
    const bool teacher = LoginUserUtil::isTeacher();
    const std::string contents =
        std::string("尊贵的Lumesca") + (teacher ? "教师" : "家长") +
        "用户:\r\n    为便于Lumesca平台更好地为您提供服务，请设置您的姓名、" +
        (teacher ? "手机号码、任课信息，设置成功后即可获得200点教师经验值，每年可享受一次" : "称呼信息") + "。";
    auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("温馨提示", contents, "我知道了",
                                                                                  std::nullopt);
    alert->setIsCenter(false);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

}  // namespace lumesca

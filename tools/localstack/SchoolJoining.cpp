#include "SchoolJoining.h"

#include <optional>

#include <fmt/format.h>

#include "SchoolReplies.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"

namespace lumesca::localstack {
namespace {

// The code is the class id followed by the id again in this many digits.
constexpr std::size_t kSchoolClassCodeTail = 4;
constexpr int kSchoolJoiningSameCarrier = 0;

// The class id a code was made from; nothing for a text that is no code of any id.
std::optional<std::string> schoolClassOfCode(const std::string& code) {
    if (code.size() <= kSchoolClassCodeTail) {
        return std::nullopt;
    }
    std::string classId = code.substr(0, code.size() - kSchoolClassCodeTail);
    if (schoolClassCode(classId) != code) {
        return std::nullopt;
    }
    return classId;
}

}  // namespace

std::string schoolClassCode(const std::string& classId) {
    return fmt::format("{}{:0>{}}", classId, classId, kSchoolClassCodeTail);
}

test::ServerReply schoolVerifyClassCode(const StackRequest& request) {
    const auto classId = schoolClassOfCode(request.call.field("classid").value_or(""));
    const auto schoolClass = classId ? request.school.store.classWithId(*classId) : std::nullopt;
    if (!schoolClass) {
        return schoolRefusal("班级码不存在");
    }
    return test::ServerReply::encrypted({{"result", "1"},
                                         {"ret", "0"},
                                         {"grade", seedGradeOfClass(schoolClass->id)},
                                         {"clazz", schoolClass->name},
                                         {"schoolname", schoolClass->schoolName}});
}

test::ServerReply schoolIsOtherNet(const StackRequest&) {
    return test::ServerReply::encrypted(
        {{"result", "1"}, {"ret", "0"}, {"is_other_net", kSchoolJoiningSameCarrier}});
}

}  // namespace lumesca::localstack

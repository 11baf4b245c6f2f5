#include "SchoolJoining.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "SchoolReplies.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "StackContent.h"

namespace lumesca::localstack {
namespace {

// The code is the class id followed by the id again in this many digits.
constexpr std::size_t kSchoolClassCodeTail = 4;
constexpr int kSchoolJoiningSameCarrier = 0;
constexpr int kSchoolJoiningOtherCarrier = -1;
// The first digits of the numbers another carrier gives out.
constexpr std::array<std::string_view, 3> kSchoolJoiningOtherCarrierPrefixes{"133", "153", "189"};
// The join request's `type` of a parent, and the status of a child already bound to another parent.
constexpr std::string_view kSchoolJoiningParent = "3";
constexpr std::string_view kSchoolJoiningChildHasParent = "3";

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

test::ServerReply schoolIsOtherNet(const StackRequest& request) {
    const auto phone = request.call.field("phone").value_or("");
    const bool otherCarrier =
        std::ranges::any_of(kSchoolJoiningOtherCarrierPrefixes,
                            [&phone](std::string_view prefix) { return phone.starts_with(prefix); });
    return test::ServerReply::encrypted(
        {{"result", "1"},
         {"ret", "0"},
         {"is_other_net", otherCarrier ? kSchoolJoiningOtherCarrier : kSchoolJoiningSameCarrier}});
}

test::ServerReply schoolRegisterNumber(const StackRequest& request, const char* numberField,
                                       const char* codeField) {
    const auto& call = request.call;
    const std::string number = call.field(numberField).value_or("");
    const std::string digest = call.field("password").value_or("");
    if (call.field(codeField).value_or("").empty()) {
        return schoolRefusal("请输入验证码");
    }
    if (number.empty() || digest.empty()) {
        return schoolRefusal("请输入正确手机号");
    }
    if (request.school.store.accountNamed(number)) {
        return schoolRefusal("该手机号已注册");
    }
    if (!request.school.store.registerParent(number, digest)) {
        return test::ServerReply::httpError(500);
    }
    return test::ServerReply::encrypted({{"result", "1"}, {"ret", "0"}, {"msg", "注册成功"}});
}

test::ServerReply schoolRegisterNew(const StackRequest& request) {
    return schoolRegisterNumber(request, "tel", "code");
}

test::ServerReply schoolRegisterInfoNew(const StackRequest& request) {
    const auto& call = request.call;
    // Who joined with a class code sends the code as the class.
    const auto classField = call.field("classid").value_or("");
    const std::string classId = schoolClassOfCode(classField).value_or(classField);
    const auto child = call.field("type") == kSchoolJoiningParent
                           ? request.school.store.childNamed(classId, call.field("name").value_or(""))
                           : std::nullopt;
    const auto parent = child ? request.school.store.accountOfUser(child->parentId) : std::nullopt;
    if (!parent || parent->account == call.field("tel")) {
        return stackRowReply(request);
    }
    // The child's parent is asked for the code the newcomer then types; nothing joins until it comes.
    return test::ServerReply::encrypted({{"result", "1"},
                                         {"ret", "0"},
                                         {"status", kSchoolJoiningChildHasParent},
                                         {"phone", parent->account},
                                         {"studentid", child->id}});
}

}  // namespace lumesca::localstack

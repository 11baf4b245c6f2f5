/*
 * Describes the class, friend and school commands purely as data: JSON constants, the lists seeded
 * from them, and a row for each command. Rows that name a list go through `stackKeptReply`, so
 * what one command adds, edits or removes concerns the others on that list. Rows with content
 * alone give the same text to every request, and rows with only a name store the request and
 * accept it. Lists are found by name, so the spelling in a row must match the one in
 * `stackClassroomKeptLists`.
 */
#include "StackClassroomRows.h"

#include <string_view>

namespace lumesca::localstack {
namespace {

// Each class carries its id under three keys and its name and school under two each, and the
// copies must agree. The two classes differ in "isautoapprove", so both settings can be seen. Two
// commands show this as the kept list "classrooms". The four others, which look classes up by id,
// number, interest or school, give both classes whatever was asked.
constexpr std::string_view kClassroomList = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"classid":"31","clazzid":"31","id":"31","classname":"一年级1班","name":"一年级1班","cno":"310031",
     "schoolname":"实验小学","school_name":"实验小学","teachername":"王老师","membercount":"5",
     "logo":"{art}class-31.png","isautoapprove":"1"},
    {"classid":"32","clazzid":"32","id":"32","classname":"二年级2班","name":"二年级2班","cno":"320032",
     "schoolname":"实验小学","school_name":"实验小学","teachername":"王老师","membercount":"4",
     "logo":"{art}class-32.png","isautoapprove":"0"}]})json";

// Only the entries of type "1" and role "3" have a "childname". Two commands read this through the
// list "classroom members", while `getClassroomRemListByCId` shows the text itself and so still
// names a member who has been removed from the list.
constexpr std::string_view kClassroomMembers = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"userid":"5001","id":"5001","name":"王老师","type":"2","role":"1","tel":"13800000001",
     "avatar":"{art}avatar-5001.png"},
    {"userid":"6001","id":"6001","name":"李妈妈","type":"1","role":"3","tel":"13800000011",
     "childname":"李小明","avatar":"{art}avatar-6001.png"},
    {"userid":"6002","id":"6002","name":"张爸爸","type":"1","role":"3","tel":"13800000012",
     "childname":"张小军","avatar":"{art}avatar-6002.png"}]})json";

// Neither friend is among the seeded class members, so the two lists are easy to tell apart.
// `findFriend` and `findInterstedFriendList` answer from this text, not from the kept list.
constexpr std::string_view kClassroomFriends = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"userid":"5002","id":"5002","name":"赵老师","school_name":"实验小学","avatar":"{art}avatar-5002.png"},
    {"userid":"6003","id":"6003","name":"陈妈妈","school_name":"实验小学","avatar":"{art}avatar-6003.png"}]})json";

// The one applicant asks for class 32, the class whose "isautoapprove" is "0". The text seeds two
// lists, one for classes and one for friends, so an approval in one leaves the applicant waiting
// in the other.
constexpr std::string_view kClassroomWaiting = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"userid":"6004","id":"6004","name":"刘爸爸","classid":"32","classname":"二年级2班","childname":"刘小天",
     "applytime":"2026-12-13 18:20:00","avatar":"{art}avatar-6004.png"}]})json";

// `searchSchool` gives both schools for any search. `joinSchool` and `quitSchool` change nothing
// here, as their rows name no list. The seeded classes belong to the first school, by name only.
constexpr std::string_view kClassroomSchools = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"101","schoolid":"101","name":"实验小学","school_name":"实验小学","area":"城关区"},
    {"id":"102","schoolid":"102","name":"育才小学","school_name":"育才小学","area":"城关区"}]})json";

// What a class the client creates carries beside its name: its creator teaches it, alone so far.
constexpr std::string_view kClassroomFresh =
    R"json({"cno":"","schoolname":"实验小学","school_name":"实验小学","teachername":"{userName}",
    "membercount":"1","logo":"","isautoapprove":"0"})json";

}  // namespace

// "classrooms" is the only list with a fresh text, because `createClassroom` is the only row that
// adds an entry. The other four are only read or have entries removed.
std::vector<StackKeptList> stackClassroomKeptLists() {
    // People carry the same id as "userid" and as "id", and the four lists of people share this
    // pair. The views point at string literals, so they stay valid after this function returns.
    const std::vector<std::string_view> person{"userid", "id"};
    return {
        {.name = "classrooms",
         .seed = kClassroomList,
         .idKeys = {"classid", "clazzid", "id"},
         .fresh = kClassroomFresh,
         .missing = "班级不存在"},
        {.name = "classroom members", .seed = kClassroomMembers, .idKeys = person},
        {.name = "classroom applicants", .seed = kClassroomWaiting, .idKeys = person},
        {.name = "friend applicants", .seed = kClassroomWaiting, .idKeys = person},
        {.name = "friends", .seed = kClassroomFriends, .idKeys = person},
    };
}

// The entry to change is named by a different request field from row to row: "classroomId" for
// classes, "friendId" for friends and friend applicants, "userId" for members and class
// applicants. A class's name is written to both "classname" and "name" on creation and on update,
// since its entries hold it twice and would otherwise disagree.
std::vector<StackRow> stackClassroomRows() {
    using enum StackKept::Change;
    // Approving an applicant only takes the entry off the waiting list: its row names no second
    // list, so the members and the friends stay as they were. In the same way `addFriend`,
    // `applyJoinClassroom` and the invitations are stored and accepted without changing a list. A
    // class left through `quitClassroom` concerns the two commands on "classrooms", while the
    // lookups with fixed content still show it.
    return {
        {.name = "getJoinedClassroomList",
         .reads = {"/data"},
         .content = kClassroomList,
         .kept = {.list = "classrooms"}},
        {.name = "findClassroomList",
         .reads = {"/data"},
         .content = kClassroomList,
         .kept = {.list = "classrooms"}},
        {.name = "findClassroomByClassId", .reads = {"/data"}, .content = kClassroomList},
        {.name = "findClassroomByCnoAndName", .reads = {"/data"}, .content = kClassroomList},
        {.name = "findInterstedClassroomList", .reads = {"/data"}, .content = kClassroomList},
        {.name = "getClassroomListBySchool", .reads = {"/data"}, .content = kClassroomList},
        {.name = "getClassroomMemberList",
         .reads = {"/data"},
         .content = kClassroomMembers,
         .kept = {.list = "classroom members"}},
        {.name = "getClassroomContacts",
         .reads = {"/data"},
         .content = kClassroomMembers,
         .kept = {.list = "classroom members"}},
        {.name = "getClassroomRemListByCId", .reads = {"/data"}, .content = kClassroomMembers},
        {.name = "getJoinedFriendList",
         .reads = {"/data"},
         .content = kClassroomFriends,
         .kept = {.list = "friends"}},
        {.name = "getFriendList",
         .reads = {"/data"},
         .content = kClassroomFriends,
         .kept = {.list = "friends"}},
        {.name = "findFriend", .reads = {"/data"}, .content = kClassroomFriends},
        {.name = "findInterstedFriendList", .reads = {"/data"}, .content = kClassroomFriends},
        {.name = "getWaitApproveUserList",
         .reads = {"/data"},
         .content = kClassroomWaiting,
         .kept = {.list = "classroom applicants"}},
        {.name = "getWaitApproveFriendList",
         .reads = {"/data"},
         .content = kClassroomWaiting,
         .kept = {.list = "friend applicants"}},
        {.name = "searchSchool", .reads = {"/data"}, .content = kClassroomSchools},
        {.name = "getCityList",
         .reads = {"/data"},
         .content =
             R"json({"result":"1","ret":"0","data":[{"id":"1","name":"城关区"},{"id":"2","name":"新区"},
             {"id":"3","name":"东湖区"}]})json"},
        {.name = "createClassroom",
         .content = R"json({"result":"1","ret":"0","msg":"创建成功","classid":"33","cno":"330033"})json",
         .kept = {.list = "classrooms",
                  .change = Add,
                  .fields = {{"className", "classname", true}, {"className", "name"}}}},
        {.name = "applyJoinClassroom"},
        {.name = "applyTeacher"},
        {.name = "approveJoinClassroom",
         .kept = {.list = "classroom applicants", .change = Remove, .entry = "userId"}},
        {.name = "approveFriendInvitation",
         .kept = {.list = "friend applicants", .change = Remove, .entry = "friendId"}},
        {.name = "addFriend"},
        {.name = "deleteFriend", .kept = {.list = "friends", .change = Remove, .entry = "friendId"}},
        {.name = "invitationFriend"},
        {.name = "invitationJoinClassroom"},
        {.name = "joinSchool"},
        {.name = "quitSchool"},
        {.name = "quitClassroom", .kept = {.list = "classrooms", .change = Remove, .entry = "classroomId"}},
        {.name = "kickoffClassroomMember",
         .kept = {.list = "classroom members", .change = Remove, .entry = "userId"}},
        {.name = "setClassroomIsAutoApprove",
         .kept = {.list = "classrooms",
                  .change = Edit,
                  .entry = "classroomId",
                  .fields = {{"isAuto", "isautoapprove", true}}}},
        {.name = "updateClassroomInfo",
         .kept = {.list = "classrooms",
                  .change = Edit,
                  .entry = "classroomId",
                  .fields = {{"classroomName", "classname"}, {"classroomName", "name"}}}},
        {.name = "updateClassroomVisitCard"},
    };
}

}  // namespace lumesca::localstack

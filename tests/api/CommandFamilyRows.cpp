/*
 * Builds the tables of requests that the command tests check. A row pairs what a client call
 * should put on the wire, such as its host, path, token source and fields, with a closure that
 * makes the call and hands it the success and failure blocks of an Outcome. Building a table sends
 * nothing; the calls run when a test uses the closures. A field whose value the closure doesn't
 * pass is one the client must fill in itself, so the rows pin those values too. everyWireRow joins
 * the families into one list.
 */
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CommandFamilyTable.h"

namespace lumesca::test {

using nlohmann::json;

// Rows for accounts, schools, classrooms and friends. Sample values mostly differ within a row, so
// two arguments swapped on their way to the fields show up as a mismatch. Where a command appears
// twice, named gives its rows separate labels.
std::vector<WireRow> accountAndSchoolRows() {
    // The braces form an initializer list, whose elements are const, so the vector copies the rows
    // out of it. WireRow and the closures it holds must therefore stay copyable.
    return {
        gateway("updatePassword", Token::Record, {{"newPassword", "NEWMD5"}, {"oldPassword", "OLDMD5"}},
                [](Outcome& o) {
                    // The new password goes first and the old one second, though the method's name
                    // mentions oldPwd last. Swapping them would put OLDMD5 in newPassword and fail
                    // the row.
                    api().modifyPassword_oldPwd_successedBlock_failedBolck("NEWMD5", "OLDMD5", o.success(),
                                                                           o.failure());
                }),
        gateway("resetPassword", Token::Empty,
                {{"smsCode", "5521"}, {"account", "13800000000"}, {"password", "PWMD5"}, {"user_type", "1"}},
                [](Outcome& o) {
                    // The call passes three values but the row expects four fields: user_type 1
                    // has to come from the client. The password is expected just as given, so
                    // hashing it is the caller's job.
                    api().newResetPassword_account_password_successedBlock_failedBolck(
                        "5521", "13800000000", "PWMD5", o.success(), o.failure());
                }),
        gateway("setPasswordOffRegister", Token::Empty,
                {{"smsCode", "5521"},
                 {"account", "13800000000"},
                 {"password", "PWMD5"},
                 {"term_manufacturer", kTermManufacturer}},
                [](Outcome& o) {
                    // Takes the same three arguments as the reset above, yet the row expects
                    // term_manufacturer in place of user_type. The client adds that field, and its
                    // expected value is the shared kTermManufacturer constant.
                    api().unRegisterAndRecordPasswordByHeadmaster_account_pwd_successedBlock_mfailedBolck(
                        "5521", "13800000000", "PWMD5", o.success(), o.failure());
                }),
        gateway("register", Token::Empty,
                {{"smsCode", "5521"}, {"account", "13800000000"}, {"password", "PWMD5"}, {"user_type", "3"}},
                [](Outcome& o) {
                    // The fourth argument is a nickname, for which the row lists no field. The
                    // user_type expected here is 3, where resetPassword has 1, and the client
                    // supplies it in both cases.
                    api().registerAccount_account_pwd_nickName_successBlock_mfailedBlock(
                        "5521", "13800000000", "PWMD5", "小明", o.success(), o.failure());
                }),
        named("updateUserInfo (name and picture)",
              pictureForm("updateUserInfo", Token::Record, {{"nickname", "小明"}},
                          [](Outcome& o) {
                              // The picture comes before the name in the call. The field is
                              // spelled nickname here but nickName in the record form of the same
                              // command further down, and the two spellings must stay distinct.
                              api().modifyNameAndHeadImage_nickName_successBlock_mfailedBlock(
                                  kPicture, "小明", o.success(), o.failure());
                          })),
        bare(Host::AppStore, "GET", "/lookup", {{"id", "1092466113"}},
             [](Outcome& o) { api().newCheckVersion_failedBolck(o.success(), o.failure()); }),

        gateway("getJoinedClassroomList", Token::Record, {},
                [](Outcome& o) { api().getJoinedClassroomList_failedBolck(o.success(), o.failure()); }),
        gateway("getJoinedFriendList", Token::Record, {},
                [](Outcome& o) { api().getJoinedFriendList_failedBolck(o.success(), o.failure()); }),
        gateway("checkSMSCode", Token::Empty,
                {{"account", "13800000000"}, {"smsCode", "5521"}, {"smsType", "2"}},
                [](Outcome& o) {
                    // Three plain strings in a row, so the compiler can't catch a swap. The
                    // samples differ (a phone number, 5521 and 2) to let the field check do it.
                    api().checkSMSCode_smsCode_smsType_successedBlock_failedBolck("13800000000", "5521", "2",
                                                                                  o.success(), o.failure());
                }),
        gateway("findUserMassge", Token::Record, {{"userId", "1001"}},
                [](Outcome& o) {
                    // The id is passed by the caller rather than read from the stored login, so
                    // this command can ask about another user too.
                    api().getPersonalInfo_successedBlock_failedBolck("1001", o.success(), o.failure());
                }),
        named(
            "updateUserInfo (record)",
            pictureForm(
                "updateUserInfo", Token::Record,
                {{"nickName", "小明"}, {"sex", "1"}, {"birthday", "2010-05-01"}, {"mail", "a@b.cn"}},
                [](Outcome& o) {
                    // The longer form of updateUserInfo, with sex, birthday and mail after the
                    // name. The values are expected unchanged: the birthday keeps its dashes, and
                    // sex stays the text 1.
                    api()
                        .updateUserInfo_userNickName_userSex_userBirthday_userMail_successedBlock_failedBolck(
                            kPicture, "小明", "1", "2010-05-01", "a@b.cn", o.success(), o.failure());
                })),
        gateway("sendMachineRecord", Token::Record, {{"content", "很好用 & 快"}},
                [](Outcome& o) {
                    // The text holds spaces, an ampersand and Chinese characters. If the client
                    // put it in a form body unescaped, the ampersand would end the content field
                    // early and the rest would be read as another field.
                    api().sendMachineRecord_successedBlock_failedBolck("很好用 & 快", o.success(),
                                                                       o.failure());
                }),
        gateway("getAllSchoolList", Token::Record, {},
                [](Outcome& o) { api().newGetSchoolList_failedBolck(o.success(), o.failure()); }),
        gateway("joinSchool", Token::Record, {},
                [](Outcome& o) { api().joinSchool_failedBolck(o.success(), o.failure()); }),
        gateway("quitSchool", Token::Record, {{"schoolId", "s7"}},
                [](Outcome& o) {
                    // The method says logout while the command on the wire is quitSchool. The row
                    // is the place to look up which command a client method really sends.
                    api().logoutSchool_successedBlock_failedBolck("s7", o.success(), o.failure());
                }),
        gateway("getClassroomListBySchool", Token::Record, {{"schoolId", "s7"}},
                [](Outcome& o) {
                    // Differs from quitSchool in the command alone, since both send one schoolId
                    // of s7. A method wired to the wrong command would still have the right
                    // fields, so the command name is what this row guards.
                    api().NewGetClassListForSchool_successedBlock_failedBolck("s7", o.success(), o.failure());
                }),
        gateway(
            "quitClassroom", Token::Record, {{"classroomId", "c9"}},
            [](Outcome& o) { api().logoutClass_successedBlock_failedBolck("c9", o.success(), o.failure()); }),
        gateway("setClassroomIsAutoApprove", Token::Record, {{"classroomId", "c9"}, {"isAuto", "1"}},
                [](Outcome& o) {
                    // The flag is passed as text, and the row expects the 1 to arrive unchanged
                    // under isAuto. The classroom is the first argument.
                    api().setIsOpenAutoJoinPermissions_isAutoJoin_successedBlock_failedBolck(
                        "c9", "1", o.success(), o.failure());
                }),
        gateway("getWaitApproveUserList", Token::Record,
                {{"classroomId", "c9"}, {"id", "0"}, {"pageSize", "10"}},
                [](Outcome& o) {
                    // The caller names just the classroom. The client has to add id 0 and pageSize
                    // 10, the same start values that the first-page searches below expect.
                    api().classroomWaitAuditList_successedBlock_failedBolck("c9", o.success(), o.failure());
                }),
        gateway("approveJoinClassroom", Token::Record,
                {{"classroomId", "c9"}, {"userId", "u5"}, {"isApprove", "1"}},
                [](Outcome& o) {
                    // The call takes classroom, decision, then applicant, while the fields are
                    // written as classroom, applicant, decision. With c9, 1 and u5 as samples, a
                    // decision that landed in userId would be noticed.
                    api().approveJoinClassroom_isApprove_applyPersonID_successedBlock_failedBolck(
                        "c9", "1", "u5", o.success(), o.failure());
                }),
        gateway("applyJoinClassroom", Token::Record,
                {{"classroomId", "c9"}, {"applyReason", "想加入"}, {"type", "3"}},
                [](Outcome& o) {
                    // The reason comes before the person type in the call. It is sent as
                    // applyReason, the same field name that addFriend uses for its greeting.
                    api().applyJoinClassroom_reason_applePersonType_successedBlock_failedBolck(
                        "c9", "想加入", "3", o.success(), o.failure());
                }),
        pictureForm(
            "updateClassroomInfo", Token::Record,
            {{"classroomId", "c9"}, {"classroomName", "三年二班"}, {"description", "班级"}},
            [](Outcome& o) {
                // The picture is the last argument here, after the three texts, whereas
                // modifyNameAndHeadImage takes it first. The row gives the picture no entry among
                // the text fields, because pictureForm stands for a form with a picture.
                api().updateClassroomInfo_classroomName_description_classAvatar_successedBlock_failedBolck(
                    "c9", "三年二班", "班级", kPicture, o.success(), o.failure());
            }),
        gateway("updateClassroomVisitCard", Token::Record, {{"classroomId", "c9"}, {"visitCard", "card-1"}},
                [](Outcome& o) {
                    // The value is card-1 here and card-2 in the invitation row below. The two
                    // commands have the same field names, so the different cards help tell their
                    // requests apart.
                    api().updateClassroomVisitCard_classVisitCard_successedBlock_failedBolck(
                        "c9", "card-1", o.success(), o.failure());
                }),
        gateway("invitationJoinClassroom", Token::Record, {{"classroomId", "c9"}, {"visitCard", "card-2"}},
                [](Outcome& o) {
                    // Same shape as the visit card update above, but a separate command: this one
                    // invites to the classroom, and the row ties it to invitationJoinClassroom.
                    api().invitationJoinClassroom_classVisitCard_successedBlock_failedBolck(
                        "c9", "card-2", o.success(), o.failure());
                }),
        gateway("getClassroomRemListByCId", Token::Record, {{"classroomId", "c9"}},
                [](Outcome& o) {
                    // Fetches the member list without paging: the row expects the classroom and no
                    // id or pageSize, unlike the paged getClassroomMemberList next to it.
                    api().getClassroomMemberListAll_successedBlock_failedBolck("c9", o.success(),
                                                                               o.failure());
                }),
        gateway("getClassroomMemberList", Token::Record,
                {{"classroomId", "c9"}, {"id", "0"}, {"pageSize", "10"}},
                [](Outcome& o) {
                    // The paged counterpart of the call above. The caller can't choose a page
                    // through this method, so id 0 and pageSize 10 come from the client.
                    api().getClassroomMemberList_successedBlock_failedBolck("c9", o.success(), o.failure());
                }),
        gateway("getFriendList", Token::Record, {{"userlist", "u1,u2"}},
                [](Outcome& o) {
                    // Several users travel as one comma-joined string in a single field. The
                    // caller does the joining, and the row expects u1,u2 to arrive as it was
                    // passed.
                    api().getFriendList_successedBlock_failedBolck("u1,u2", o.success(), o.failure());
                }),
        gateway("invitationFriend", Token::Record, {{"userName", "王"}, {"userPhone", "13900000000"}},
                [](Outcome& o) {
                    // The name comes first and the phone number second. Both are strings, and the
                    // row would show the number under userName if they were swapped.
                    api().invitationFriend_userIphone_successedBlock_failedBolck("王", "13900000000",
                                                                                 o.success(), o.failure());
                }),
        gateway("addFriend", Token::Record, {{"friendId", "u5"}, {"applyReason", "你好"}},
                [](Outcome& o) {
                    // The friend's id is sent as friendId, the same key that
                    // approveFriendInvitation and deleteFriend use below.
                    api().addFriendRegisterUser_applyReason_successedBlock_failedBolck(
                        "u5", "你好", o.success(), o.failure());
                }),
        gateway("approveFriendInvitation", Token::Record, {{"friendId", "u5"}, {"isApprove", "2"}},
                [](Outcome& o) {
                    // The decision is 2 here, against 1 in approveJoinClassroom. With both values
                    // in the tables, a client that sent a fixed 1 instead of the argument would
                    // fail here.
                    api().approveFriendInvitation_isApprove_successedBlock_failedBolck("u5", "2", o.success(),
                                                                                       o.failure());
                }),
        gateway("deleteFriend", Token::Record, {{"friendId", "u5"}},
                [](Outcome& o) {
                    // The command deleteFriend has a second client method, deleteFriendList, whose
                    // row is in attendanceAndTemplateRows. Changing the command or its friendId
                    // field affects both rows.
                    api().deleteFriend_successedBlock_failedBolck("u5", o.success(), o.failure());
                }),
        gateway("getWaitApproveFriendList", Token::Record, {{"id", "0"}, {"pageSize", "10"}},
                [](Outcome& o) { api().newGetWaitApproveFriendList_failedBolck(o.success(), o.failure()); }),
        named("findFriend from an id",
              gateway("findFriend", Token::Record, {{"name", "王"}, {"id", "u40"}, {"pageSize", "20"}},
                      [](Outcome& o) {
                          // The long form of the search: the caller gives both the id to continue
                          // from and the page size. Using 20 instead of the usual 10 shows that
                          // the argument is sent and not the client's default.
                          api().findFriend_lastClassId_pageSize_successedBlock_failedBolck(
                              "王", "u40", "20", o.success(), o.failure());
                      })),
        named("findFriend first page",
              gateway("findFriend", Token::Record, {{"name", "王"}, {"id", "0"}, {"pageSize", "10"}},
                      [](Outcome& o) {
                          // The short form, where the client fills in the start. Passing only the
                          // name has to give id 0 and pageSize 10, so the two search methods
                          // differ on the wire only in these values.
                          api().findFriend_successedBlock_failedBolck("王", o.success(), o.failure());
                      })),
        named("findClassroomByCnoAndName from an id",
              gateway("findClassroomByCnoAndName", Token::Record,
                      {{"name", "一班"}, {"id", "c40"}, {"pageSize", "20"}},
                      [](Outcome& o) {
                          // Continues from c40 with 20 per page, as findFriend does from u40. The
                          // method's lastClassId part ends up in the plain field id, not in a
                          // field of that name.
                          api().findClassroomByCnoAndName_lastClassId_pageSize_successedBlock_failedBolck(
                              "一班", "c40", "20", o.success(), o.failure());
                      })),
        named("findClassroomByCnoAndName first page",
              gateway("findClassroomByCnoAndName", Token::Record,
                      {{"name", "一班"}, {"id", "0"}, {"pageSize", "10"}},
                      [](Outcome& o) {
                          // The first page of the same search, again with id 0 and pageSize 10
                          // added by the client. If those defaults change, the other first-page
                          // rows in this table need the same look.
                          api().findClassroomByCnoAndName_successedBlock_failedBolck("一班", o.success(),
                                                                                     o.failure());
                      })),
        gateway("findClassroomByClassId", Token::Record, {{"classId", "c9"}},
                [](Outcome& o) {
                    // The key is classId here, not the classroomId that quitClassroom and its
                    // neighbours send. Making the two alike would break this command's row.
                    api().findClassroomByClassId_successedBlock_failedBolck("c9", o.success(), o.failure());
                }),
        gateway("findClassroomList", Token::Record, {},
                [](Outcome& o) { api().findClassroomList_failedBolck(o.success(), o.failure()); }),
        pictureForm("createClassroom", Token::Record, {{"className", "一班"}, {"schoolId", "s7"}},
                    [](Outcome& o) {
                        // Name, school, then picture. The name is sent as className, while
                        // updateClassroomInfo sends it as classroomName.
                        api().createClassroom_schoolId_fileUploadData_successedBlock_failedBolck(
                            "一班", "s7", kPicture, o.success(), o.failure());
                    }),
        named("searchSchool from an id",
              gateway("searchSchool", Token::Record,
                      {{"schoolName", "实验"}, {"region", "330100"}, {"id", "s40"}, {"pageSize", "20"}},
                      [](Outcome& o) {
                          // Four texts go in and four fields come out, with the last school id
                          // placed under id. The region is a numeric code kept as text, so leading
                          // zeros would survive.
                          api().searchSchool_schoolRegion_lastSchoolId_pageSize_successedBlock_failedBolck(
                              "实验", "330100", "s40", "20", o.success(), o.failure());
                      })),
        named("searchSchool first page",
              gateway("searchSchool", Token::Record,
                      {{"schoolName", "实验"}, {"region", "330100"}, {"id", "0"}, {"pageSize", "10"}},
                      [](Outcome& o) {
                          // The caller still gives the region on the first page. The client adds
                          // only the paging pair, id 0 and pageSize 10, giving four fields as in
                          // the long form.
                          api().searchSchool_schoolRegion_successedBlock_failedBolck(
                              "实验", "330100", o.success(), o.failure());
                      })),
        pictureForm("applyTeacher", Token::Record, {{"desc", "我是老师"}},
                    [](Outcome& o) {
                        // The text is sent under the short key desc, while updateClassroomInfo
                        // uses description for its own text. The picture follows it as the second
                        // argument.
                        api().applyTeacher_fileUploadData_successedBlock_failedBolck(
                            "我是老师", kPicture, o.success(), o.failure());
                    }),
        gateway("kickoffClassroomMember", Token::Record, {{"userId", "u5"}, {"classroomId", "c9"}},
                [](Outcome& o) {
                    // The user comes first and the classroom second, the reverse of
                    // approveJoinClassroom, where the classroom leads. Callers who copy one call
                    // for the other would swap the two ids.
                    api().kickoffClassroomMember_classroomId_successedBlock_failedBolck(
                        "u5", "c9", o.success(), o.failure());
                }),
        gateway("findInterstedClassroomList", Token::Record, {},
                [](Outcome& o) { api().findInterstedClassroomList_failedBolck(o.success(), o.failure()); }),
    };
}

// Rows for attendance, templates, apps and online chat. Some closures capture servers by
// reference, so the table must not be used after the servers passed in are gone. In the fixture
// they are a member and outlive the rows of a test.
std::vector<WireRow> attendanceAndTemplateRows(const LoopbackApiServers& servers) {
    // Copied from an initializer list, as in the account table. The copied closures still refer to
    // the caller's servers object, not to a copy of it.
    return {
        gateway("getStudentAttendanceByMonth", Token::Record,
                {{"studentid", "ch1"}, {"classid", ""}, {"month", "201605"}},
                [](Outcome& o) {
                    // The month is text in the form 201605, year first and no dash. The row
                    // expects it as passed, so the client does no date formatting here.
                    api().getStudentKaoqinByMonth_classId_month_successBlock_failedBolck(
                        "ch1", "", "201605", o.success(), o.failure());
                }),
        gateway("createAttendance", Token::Record,
                {{"studentid", "ch1"},
                 {"classid", ""},
                 {"fromDate", "20160504"},
                 {"toDate", "20160506"},
                 {"reason", "发烧"}},
                [](Outcome& o) {
                    // Both days are eight digits without dashes. The start comes before the end,
                    // and samples two days apart, 20160504 and 20160506, make a swap visible.
                    api().createQingjia_classId_fromDate_toDate_reason_successBlock_failedBolck(
                        "ch1", "", "20160504", "20160506", "发烧", o.success(), o.failure());
                }),
        gateway("delAttendance", Token::Record,
                {{"studentid", "ch1"}, {"classid", ""}, {"date", "2016-05-04"}},
                [](Outcome& o) {
                    // The day carries dashes here, 2016-05-04, while createAttendance above takes
                    // 20160504. The client passes on what it gets, so the caller must know which
                    // form a command wants.
                    api().cancelQingjia_classId_date_successBlock_failedBolck("ch1", "", "2016-05-04",
                                                                              o.success(), o.failure());
                }),
        gateway("getClassAttendanceByDate", Token::Record, {{"classid", "c9"}, {"date", "20160504"}},
                [](Outcome& o) {
                    // Asks about one day of a class. The key is classid in lower case, unlike
                    // classroomId in the school commands, and the day has eight digits.
                    api().getKaoqinByDate_date_successBlock_failedBolck("c9", "20160504", o.success(),
                                                                        o.failure());
                }),
        gateway("getClassAttendanceByMonth", Token::Record, {{"classid", "c9"}, {"month", "201605"}},
                [](Outcome& o) {
                    // The month version of the call above: the key changes from date to month and
                    // the value shortens from 20160504 to 201605.
                    api().getKaoqinByMonth_month_successBlock_failedBolck("c9", "201605", o.success(),
                                                                          o.failure());
                }),
        gateway("getAttendanceMembers", Token::Record, {{"classid", "c9"}, {"date", "20160504"}},
                [](Outcome& o) {
                    // Sends the same two fields with the same values as getClassAttendanceByDate.
                    // The command name is thus the only thing that separates the two rows.
                    api().getKaoqinMembers_date_successBlock_failedBolck("c9", "20160504", o.success(),
                                                                         o.failure());
                }),
        gateway(
            "comfirmAttendance", Token::Record,
            {{"classid", "c9"},
             {"filename", "kq.jpg"},
             {"displayKqCount", "30"},
             {"displayKqQj", "2"},
             {"displayKqQq", "1"},
             {"date", "20160504"},
             {"data", "[]"}},
            [](Outcome& o) {
                // The second argument is a file name sent as an ordinary field, and data is text
                // that the caller has already made into JSON. The three counts, 30, 2 and 1,
                // differ so that a mix-up among them is caught. The command is spelled
                // comfirmAttendance on the wire, and that spelling must stay.
                api()
                    .createKaoqin_fileupload_displayKqCount_displayKqQj_displayKqQq_date_data_successBlock_failedBolck(
                        "c9", "kq.jpg", "30", "2", "1", "20160504", "[]", o.success(), o.failure());
            }),
        gateway("getClassroomContacts", Token::Record, {},
                [](Outcome& o) { api().classroomAddressList_failedBolck(o.success(), o.failure()); }),

        gateway("userTemplateList", Token::Record, {{"page", "2"}, {"pageSize", "10"}, {"type", "1"}},
                [](Outcome& o) {
                    // The page comes first and the template type second. The page size isn't an
                    // argument: the client sends 10.
                    api().templateManageList_templateType_successBlock_failedBolck("2", "1", o.success(),
                                                                                   o.failure());
                }),
        gateway("userTemplateSave", Token::Record, {{"title", "标题"}, {"text", "正文"}, {"type", "1"}},
                [](Outcome& o) {
                    // Title, text and type, each expected unchanged. No id is sent, so this call
                    // saves a template without naming an existing one.
                    api().templateSave_templateText_templateType_successBlock_failedBolck(
                        "标题", "正文", "1", o.success(), o.failure());
                }),
        gateway("userTemplateDelete", Token::Record, {{"id", "t3"}},
                [](Outcome& o) {
                    // The template id is sent under the general key id, not under a name of its
                    // own.
                    api().userTemplateDelete_successBlock_failedBolck("t3", o.success(), o.failure());
                }),
        gateway("userTemplateSearch", Token::Record,
                {{"keyword", "春游"}, {"page", "2"}, {"pageSize", "10"}, {"type", "1"}},
                [](Outcome& o) {
                    // Keyword, page, then type. As in the plain list, pageSize 10 comes from the
                    // client, so the list and the search page alike.
                    api().userTemplateSearch_searchPage_templateType_successBlock_failedBolck(
                        "春游", "2", "1", o.success(), o.failure());
                }),
        gateway("signIn", Token::Record, {},
                [](Outcome& o) { api().userSign_failedBolck(o.success(), o.failure()); }),
        gateway("login", Token::Empty,
                {{"account", "13800000000"},
                 {"password", "PWMD5"},
                 {"user_type", "1"},
                 {"term_manufacturer", kTermManufacturer}},
                [](Outcome& o) {
                    // The account, password and role come from the caller, with the role sent as
                    // user_type. The client adds term_manufacturer, as it does for
                    // setPasswordOffRegister. The row uses Token::Empty, while signIn just above
                    // uses Token::Record.
                    api().startLoginWithAccount_pwdCode_role_successedBlock_failedBolck(
                        "13800000000", "PWMD5", "1", o.success(), o.failure());
                }),
        named("appList first page",
              gateway("appList", Token::Record, {{"app_type", "3"}, {"id", "0"}, {"pageSize", "10"}},
                      [](Outcome& o) {
                          // Without a last id the client starts from id 0 and asks for 10. The app
                          // type is 3, a value that differs from both paging values.
                          api().applicationRecommendList_successBlock_failedBolck("3", o.success(),
                                                                                  o.failure());
                      })),
        named("appList from an id",
              gateway("appList", Token::Record, {{"app_type", "3"}, {"id", "a40"}, {"pageSize", "10"}},
                      [](Outcome& o) {
                          // The same command continued from a40. The page size stays 10, as this
                          // method has no argument for it, unlike the long searches in the account
                          // table.
                          api().applicationRecommendList_lastDataId_successBlock_failedBolck(
                              "3", "a40", o.success(), o.failure());
                      })),
        clientPath("getAppList", Token::Record, {{"app_type", "3"}, {"page", "2"}, {"pageSize", "10"}},
                   [](Outcome& o) {
                       // Pages by number rather than by last id, and uses another command on
                       // another path: getAppList through clientPath instead of appList through
                       // gateway. The type comes before the page in the call.
                       api().applicationRecommendList_page_successBlock_failedBolck("3", "2", o.success(),
                                                                                    o.failure());
                   }),
        gateway("apiList", Token::Record, {{"token", "record-token"}, {"appId", "app9"}, {"scope", "base"}},
                [](Outcome& o) {
                    // The first argument is a token that the client must ignore. The row expects
                    // record-token in the token field, so a client that forwarded the caller's
                    // value would send the text not sent and fail.
                    api().internalAuthorizationInfo_internalAppId_appScope_successBlock_failedBolck(
                        "not sent", "app9", "base", o.success(), o.failure());
                }),
        gateway("appGrant", Token::Record, {{"token", "record-token"}, {"appId", "app9"}, {"api_ids", "1,2"}},
                [](Outcome& o) {
                    // Ignores the caller's token in the same way as apiList above. The granted
                    // interfaces go as one comma-joined string, 1,2, under api_ids.
                    api().applicationAuthorization_internalAppId_appApiIds_successBlock_failedBolck(
                        "not sent", "app9", "1,2", o.success(), o.failure());
                }),
        gateway("appSimpleGrant", Token::Record, {{"appId", "app9"}},
                [](Outcome& o) {
                    // Needs just the app. Unlike apiList and appGrant, the row has no token among
                    // its fields, though it still names a token source.
                    api().appSimpleGrant_successBlock_failedBolck("app9", o.success(), o.failure());
                }),
        clientPath("companyAppGrant", Token::Record, {{"id", "app9"}},
                   [](Outcome& o) {
                       // The app goes under id here but under appId in appSimpleGrant. The
                       // commands that follow, from getAppDetail to appPay, use id as well.
                       api().companyAppGrant_successBlock_failedBolck("app9", o.success(), o.failure());
                   }),
        clientPath(
            "getAppDetail", Token::Record, {{"token", "record-token"}, {"id", "app9"}},
            [](Outcome& o) { api().appDetail_successBlock_failedBolck("app9", o.success(), o.failure()); }),
        clientPath("sendPayCode", Token::Record,
                   {{"token", "record-token"}, {"id", "app9"}, {"phone", "139"}},
                   [](Outcome& o) {
                       // The client puts the token among the fields itself, as the caller passes
                       // only the app and the phone. The short phone sample shows that the number
                       // goes out unchecked.
                       api().sendAppVerifyCode_phone_successedBlock_failedBolck("app9", "139", o.success(),
                                                                                o.failure());
                   }),
        clientPath("appPay", Token::Record,
                   {{"token", "record-token"}, {"id", "app9"}, {"phone", "139"}, {"sms_code", "8811"}},
                   [](Outcome& o) {
                       // Extends the sendPayCode fields with sms_code. The code is the last
                       // argument, and 8811 can't be confused with the phone sample 139.
                       api().appPurchase_phone_sms_code_successBlock_failedBolck("app9", "139", "8811",
                                                                                 o.success(), o.failure());
                   }),
        clientPath("refreshScore", Token::Record, {{"type", "4"}, {"causeId", "c77"}},
                   [](Outcome& o) {
                       // The type is first and the cause second. The cause is sent as causeId, in
                       // mixed case, though its neighbours use names such as sms_code.
                       api().refreshScore_causeId_successBlock_failedBolck("4", "c77", o.success(),
                                                                           o.failure());
                   }),
        named("postAppHtmlView", bare(Host::Pages, "POST", "/app/page", {{"appToken", "tk-1"}},
                                      [&servers](Outcome& o) {
                                          // The caller supplies the whole address, so the request
                                          // goes to the downloads server and not to a configured
                                          // host. The address is made when the closure runs,
                                          // through the captured servers reference.
                                          api().postAppHtmlView_token_successBlock_failedBolck(
                                              servers.downloads.url("/app/page"), "tk-1", o.success(),
                                              o.failure());
                                      })),
        gateway("findInterstedFriendList", Token::Record, {},
                [](Outcome& o) { api().maybeInterestFriend_failedBolck(o.success(), o.failure()); }),
        named("deleteFriendList", gateway("deleteFriend", Token::Record, {{"friendId", "u6"}},
                                          [](Outcome& o) {
                                              // A second client method for the deleteFriend
                                              // command. Its friend is u6, against u5 in the
                                              // account table, and named gives it a label of its
                                              // own because the command alone wouldn't tell the
                                              // two apart.
                                              api().deleteFriendList_successBlock_failedBolck(
                                                  "u6", o.success(), o.failure());
                                          })),
        [] {
            // Built inside a lambda that is called on the spot, because the row has to be changed
            // after gateway makes it and an initializer list takes only expressions.
            WireRow row = gateway(
                "olSendMessage", Token::Record,
                {{"chattype", "2"},
                 {"chatid", "g1"},
                 {"fromuserid", "1001"},
                 {"fromusername", "王老师"},
                 {"sendcontents", "你好"},
                 {"module", "m"},
                 {"type", "1"}},
                [](Outcome& o) {
                    // Six texts go in and seven fields are expected, so the client adds type 1.
                    // The chat type is the first argument, and the fields run together in lower
                    // case, such as chatid and fromuserid.
                    api()
                        .olSendMsg_chatid_fromUserId_fromUserName_sendContents_module_successBlock_failedBolck(
                            "2", "g1", "1001", "王老师", "你好", "m", o.success(), o.failure());
                });
            // Moves the row to the chat server and leaves the rest as gateway set it: path, token
            // source, fields and closure. Without this line the request would be expected at
            // gateway's own host.
            row.host = Host::OnlineChat;
            return row;
        }(),
        [] {
            // Most of these fields aren't arguments. The caller gives the device and the user, and
            // the client must add the system, model, app and action. The version is 420 here,
            // while other rows in these tables expect 4.2.0 or V4.2.0, so the forms can't share
            // one string.
            WireRow row = gateway("olLogin", Token::Record,
                                  {{"uid", "1001"},
                                   {"deviceno", "DEV-1"},
                                   {"ostype", "ios"},
                                   {"osversion", "10.3"},
                                   {"devicemodel", "iPhone7"},
                                   {"appversion", "420"},
                                   {"act", "login"},
                                   {"app", "Brevane"}},
                                  [](Outcome& o) {
                                      // The device comes first and the user second, the reverse of
                                      // the order in which the row lists uid and deviceno.
                                      api().getOLParam_userid_successBlock_failedBolck(
                                          "DEV-1", "1001", o.success(), o.failure());
                                  });
            // The same change of host as for olSendMessage, made after the row is built and before
            // it is copied into the table.
            row.host = Host::OnlineChat;
            return row;
        }(),
        named("sendOLGetRequest", bare(Host::Pages, "GET", "/ol/query", {{"q", "a b&c=d#e"}, {"n", "2"}},
                                       [&servers](Outcome& o) {
                                           // The value a b&c=d#e is full of characters that mean
                                           // something in a query. Unescaped, the ampersand would
                                           // start a new parameter and the hash would cut off the
                                           // rest, n included. The row expects the value back
                                           // whole.
                                           api().sendOLGetRequest_parameters_successBlock_failedBolck(
                                               servers.downloads.url("/ol/query"),
                                               {{"q", "a b&c=d#e"}, {"n", "2"}}, o.success(), o.failure());
                                       })),
        named("sendOLPostRequest", bare(Host::Pages, "POST", "/ol/post", {{"k", "v"}, {"n", "2"}},
                                        [&servers](Outcome& o) {
                                            // The POST twin of the call above, with the same shape
                                            // of arguments. The pairs are expected as POST fields,
                                            // and the address again comes from the downloads
                                            // server when the closure runs.
                                            api().sendOLPostRequest_parameters_successBlock_failedBolck(
                                                servers.downloads.url("/ol/post"), {{"k", "v"}, {"n", "2"}},
                                                o.success(), o.failure());
                                        })),
    };
}

// Rows for the class feed, app centre and topics. It needs no servers, as none of its calls takes
// an address from a loopback server. The gateway and clientPath rows here use Token::Stored, where
// the two tables above mostly use Token::Record.
std::vector<WireRow> classFeedAndAppCentreRows() {
    // The closures here capture nothing, so this table has no lifetime tie to the fixture.
    return {
        named("getClassSpaceListnew from the start",
              gateway("getClassSpaceListnew", Token::Stored,
                      {{"clazz_id", "c9"}, {"dynamic_id", "0"}, {"type", "0"}, {"page_size", "25"}},
                      [](Outcome& o) {
                          // With no item given, the client must send 0 for both dynamic_id and
                          // type, rather than leave them out. The page size of 25 is its own too
                          // and differs from the 10 seen in other lists.
                          api().getClassSpaceList_itemId_itemType_successBlock_failedBolck(
                              "c9", std::nullopt, std::nullopt, o.success(), o.failure());
                      })),
        named("getClassSpaceListnew from an item",
              gateway("getClassSpaceListnew", Token::Stored,
                      {{"clazz_id", "c9"}, {"dynamic_id", "d40"}, {"type", "2"}, {"page_size", "25"}},
                      [](Outcome& o) {
                          // Given an item, the same method sends d40 and 2 in place of the zeros.
                          // Together the two rows cover both sides of the optional arguments; the
                          // page size stays 25.
                          api().getClassSpaceList_itemId_itemType_successBlock_failedBolck(
                              "c9", "d40", "2", o.success(), o.failure());
                      })),
        named(
            "senddynamicmsg, a text post",
            gateway(
                "senddynamicmsg", Token::Stored,
                {{"id", ""},
                 {"clazz_id", "c9"},
                 {"userid", ""},
                 {"type", "1"},
                 {"role", "3"},
                 {"content", "今天春游"},
                 {"uploadimage", ""},
                 {"photo_sync", "0"},
                 {"notice_sync", "0"}},
                [](Outcome& o) {
                    // The last two optional arguments are absent and must turn into 0 for
                    // photo_sync and notice_sync. The role, 3, and the type, 1, are neighbours in
                    // the call, so they have different values.
                    api()
                        .sendDynamicMsg_classId_userId_type_role_content_uploadImage_photoSync_noticSync_successBlock_failedBolck(
                            std::nullopt, "c9", std::nullopt, "1", "3", "今天春游", std::nullopt,
                            std::nullopt, std::nullopt, o.success(), o.failure());
                })),
        named(
            "senddynamicmsg, a reply",
            gateway(
                "senddynamicmsg", Token::Stored,
                {{"id", "d40"},
                 {"clazz_id", "c9"},
                 {"userid", "u5"},
                 {"type", "5"},
                 {"role", "1"},
                 {"content", "回复"},
                 {"uploadimage", "/a.jpg"},
                 {"photo_sync", "-1"},
                 {"notice_sync", "-1"}},
                [](Outcome& o) {
                    // With the optional arguments present, their values replace the defaults: both
                    // sync flags are sent as -1, not 0. The id d40 is the first argument and u5
                    // the third, around the class.
                    api()
                        .sendDynamicMsg_classId_userId_type_role_content_uploadImage_photoSync_noticSync_successBlock_failedBolck(
                            "d40", "c9", "u5", "5", "1", "回复", "/a.jpg", "-1", "-1", o.success(),
                            o.failure());
                })),
        named("senddynamicattachment, a picture",
              directUpload(
                  "senddynamicattachment", {{"type", "1"}, {"clazz_id", "c9"}, {"notice_sync", "0"}},
                  {"pic.jpg", "image/jpg", kPicture},
                  [](Outcome& o) {
                      // Type 1 makes the client label the bytes pic.jpg with image/jpg. The caller
                      // passes neither the name nor the media type, so both depend on the type
                      // argument alone.
                      api().sendDynamicAttachment_withType_withClassId_synNotice_successBlock_failedBolck(
                          kPicture, "1", "c9", "0", o.success(), o.failure());
                  })),
        named("senddynamicattachment, a voice",
              directUpload(
                  "senddynamicattachment", {{"type", "2"}, {"clazz_id", "c9"}, {"notice_sync", "-1"}},
                  {"audio.spx", "audio/spx", kVoice},
                  [](Outcome& o) {
                      // The same method with type 2 has to switch the label to audio.spx and
                      // audio/spx. The sync flag is -1 here and 0 above, which shows that it
                      // follows the argument.
                      api().sendDynamicAttachment_withType_withClassId_synNotice_successBlock_failedBolck(
                          kVoice, "2", "c9", "-1", o.success(), o.failure());
                  })),
        gateway("praisedynamicnew", Token::Stored, {{"id", "d40"}, {"type", "-1"}, {"clazz_id", "c9"}},
                [](Outcome& o) {
                    // The praise state is the second argument and is sent as type. The row passes
                    // -1, a negative value that must arrive with its sign.
                    api().praisedDynamicMsg_praised_classId_successBlock_failedBolck(
                        "d40", "-1", "c9", o.success(), o.failure());
                }),
        gateway(
            "getbackground", Token::Stored, {{"clazz_id", "c9"}},
            [](Outcome& o) { api().getBackground_successBlock_failedBolck("c9", o.success(), o.failure()); }),
        gateway("getTheme", Token::Stored, {{"clazz_id", "c9"}, {"version", "aa"}},
                [](Outcome& o) { api().getTheme_successBlock_failedBolck("c9", o.success(), o.failure()); }),
        directUpload("changebackground", {{"clazz_id", "c9"}}, {"pic.jpg", "image/jpg", kPicture},
                     [](Outcome& o) {
                         // The picture label is pic.jpg, as for a type 1 attachment, but this
                         // method takes no type. The class is the only text field sent with it.
                         api().changeBackground_withClassId_successBlock_failedBolck(
                             kPicture, "c9", o.success(), o.failure());
                     }),
        gateway("delDynamics", Token::Stored, {{"id", "d40"}, {"type", "2"}},
                [](Outcome& o) {
                    // The post's id and type, with no class. praisedynamicnew needs the class as
                    // well, so the two calls aren't interchangeable.
                    api().delDynamics_type_successBlock_failedBolck("d40", "2", o.success(), o.failure());
                }),
        gateway(
            "addHxxRecord", Token::Stored, {{"id", "h1"}},
            [](Outcome& o) { api().addHxxRecord_successBlock_failedBolck("h1", o.success(), o.failure()); }),
        gateway("getCommentList", Token::Stored,
                {{"id", "d40"}, {"clazzid", "c9"}, {"c_id", "m3"}, {"page_size", "10"}},
                [](Outcome& o) {
                    // The caller sets the page size here, and the comment to start from goes under
                    // c_id. The class key is clazzid without an underscore, though most of the
                    // feed rows spell it clazz_id.
                    api().getCommentList_classId_CommentId_PageSize_successBlock_failedBolck(
                        "d40", "c9", "m3", "10", o.success(), o.failure());
                }),
        named("saveChatRecords of a group",
              gateway("saveChatRecords", Token::Stored,
                      {{"isgroup", "1"},
                       {"toId", "g1"},
                       {"type", "1"},
                       {"time", "2016-05-04 10:00:00"},
                       {"data", "{}"}},
                      [](Outcome& o) {
                          // The first argument is a bool, and true is sent as 1. The time keeps
                          // its space and colons, so it relies on the client's escaping to arrive
                          // whole.
                          api().saveChatRecords_toId_type_time_data_successBlock_failedBolck(
                              true, "g1", "1", "2016-05-04 10:00:00", "{}", o.success(), o.failure());
                      })),
        named("saveChatRecords of a person",
              gateway("saveChatRecords", Token::Stored,
                      {{"isgroup", "2"},
                       {"toId", "u5"},
                       {"type", "1"},
                       {"time", "2016-05-04 10:00:00"},
                       {"data", "{}"}},
                      [](Outcome& o) {
                          // False is sent as 2, not 0, so the bool can't simply be printed as a
                          // number. The receiver is then a user, u5, instead of the group g1.
                          api().saveChatRecords_toId_type_time_data_successBlock_failedBolck(
                              false, "u5", "1", "2016-05-04 10:00:00", "{}", o.success(), o.failure());
                      })),
        gateway("saveUserOperations", Token::Stored, {{"data", "[1,2]"}},
                [](Outcome& o) {
                    // The operations are already JSON text when the caller passes them, and [1,2]
                    // goes out as a plain string in data.
                    api().saveUserOperations_successBlock_failedBolck("[1,2]", o.success(), o.failure());
                }),
        gateway("getinfopraiseshare", Token::Stored, {{"id", "i1"}},
                [](Outcome& o) {
                    // One id in and one field out. The success and failure blocks come last, as in
                    // the other calls of this table.
                    api().getinfopraiseshare_successedBlock_failedBolck("i1", o.success(), o.failure());
                }),

        clientPath("getMyApps", Token::Stored, {{"type", "1"}, {"app_type", "2"}},
                   [](Outcome& o) {
                       // Though the method's name speaks of the app type, its argument 1 is sent
                       // as type. The app_type of 2 is the client's own, and other app centre rows
                       // expect the same value.
                       api().getMyAppListWithAppType_SuccessBlock_failedBlock("1", o.success(), o.failure());
                   }),
        clientPath("getAllApps", Token::Stored,
                   {{"page_size", "10"},
                    {"page", "3"},
                    {"period", "p1"},
                    {"user_type", "1"},
                    {"pay_state", "0"},
                    {"app_type", "2"}},
                   [](Outcome& o) {
                       // Page, period, user type and pay state come from the caller. The client
                       // adds page_size 10 and app_type 2. The last two arguments, 1 and 0, differ
                       // so that a swap is caught.
                       api().getAppListNewWithPage_period_user_type_pay_state_successBlock_failedBlock(
                           "3", "p1", "1", "0", o.success(), o.failure());
                   }),
        clientPath("getAppDetails", Token::Stored, {{"id", "app9"}, {"app_type", "2"}},
                   [](Outcome& o) {
                       // The caller gives the app id, and the client adds app_type 2, as for
                       // getMyApps and getAllApps. A change to that constant therefore touches
                       // three rows.
                       api().getAppDetailWithAppID_successBlock_failedBlock("app9", o.success(), o.failure());
                   }),
        clientPath(
            "companyAppGrantNew", Token::Stored,
            {{"id", "app9"}, {"type", "1"}, {"service_id", "svc"}, {"recommend_code", "RC1"}},
            [](Outcome& o) {
                // This newer grant adds a type, a service and a recommendation code to the single
                // id of companyAppGrant. The four texts are expected under id, type, service_id
                // and recommend_code.
                api().getCompanyAppGrantWithAppID_Type_serviceID_recommendCode_successBlock_failedBlock(
                    "app9", "1", "svc", "RC1", o.success(), o.failure());
            }),
        clientPath("getAppURL", Token::Stored, {{"id", "app9"}, {"source_id", "src1"}},
                   [](Outcome& o) {
                       // The second argument is where the request comes from and is sent as
                       // source_id. Unlike getAppDetails, the row has no app_type.
                       api().getAppUrlWithAppID_Source_id_successBlock_failedBlock("app9", "src1",
                                                                                   o.success(), o.failure());
                   }),
        gateway("getTopicGroup", Token::Stored, {{"page_size", "10"}, {"page", "2"}},
                [](Outcome& o) {
                    // The page size is the first argument and the page the second. Both are
                    // numbers held as text, so callers used to page-first methods such as
                    // getAppListNewWithPage should watch the order.
                    api().getTopicGroup_Page_successBlock_failedBlock("10", "2", o.success(), o.failure());
                }),
        gateway("getLabels", Token::Stored, {{"topic_id", "tp1"}},
                [](Outcome& o) {
                    // The topic tips are fetched with getLabels. The label_name that getCards
                    // filters by is a field of its own, not this call's topic_id.
                    api().getTopicTipWithTopicID_successBlock_failedBlock("tp1", o.success(), o.failure());
                }),
        gateway(
            "getCards", Token::Stored,
            {{"topic_id", "tp1"},
             {"order_state", "1"},
             {"label_name", "数学"},
             {"search", "分数"},
             {"page_size", "10"},
             {"page", "2"}},
            [](Outcome& o) {
                // Six texts in the order topic, order state, label, search, page size, page. The
                // label and the search text are different Chinese words, so a swap between these
                // two neighbours is caught as well.
                api()
                    .getTopicListWithTopicID_OrderState_LabelName_Search_PageSize_Page_successBlock_failedBlock(
                        "tp1", "1", "数学", "分数", "10", "2", o.success(), o.failure());
            }),
        gateway("getCardDetail", Token::Stored, {{"card_id", "cd1"}},
                [](Outcome& o) {
                    // The card goes under card_id, the key that getComments and pushComment share.
                    // pushZan below is the exception and uses id.
                    api().getTopicCardDetailWithCardID_successBlock_failedBlock("cd1", o.success(),
                                                                                o.failure());
                }),
        gateway("getComments", Token::Stored, {{"card_id", "cd1"}, {"page_size", "10"}, {"page", "2"}},
                [](Outcome& o) {
                    // Like getCardDetail, but with paging given by the caller. The size comes
                    // before the page, as in getTopicGroup.
                    api().getTopicCardCommentListWithCardID_PageSize_Page_successBlock_failedBlock(
                        "cd1", "10", "2", o.success(), o.failure());
                }),
        gateway("pushCard", Token::Stored,
                {{"topic_id", "tp1"}, {"url", "/c/1.jpg,/c/2.jpg"}, {"title", "标题"}, {"content", "内容"}},
                [](Outcome& o) {
                    // The image paths are joined with a comma by the caller and sent in the single
                    // field url. The title and the content follow as separate texts.
                    api().pushCardWithTopicId_Images_Titles_Content_successBlock_failedBlock(
                        "tp1", "/c/1.jpg,/c/2.jpg", "标题", "内容", o.success(), o.failure());
                }),
        gateway("pushComment", Token::Stored, {{"card_id", "cd1"}, {"content", "好"}},
                [](Outcome& o) {
                    // Card first, comment text second. The text goes under content, the same key
                    // that pushCard uses for its body.
                    api().pushConmmentWithCardID_Comment_successBlock_failedBlock("cd1", "好", o.success(),
                                                                                  o.failure());
                }),
        gateway("getMyCards", Token::Stored, {{"search", ""}, {"page_size", "10"}, {"page", "1"}},
                [](Outcome& o) {
                    // Search text, page size, page. Here both paging values come from the caller,
                    // so the client adds nothing to this row's three fields.
                    api().getMyCardsWith_PageSize_Page_successBlock_failedBlock("", "10", "1", o.success(),
                                                                                o.failure());
                }),
        gateway("getMyReplyCards", Token::Stored, {{"search", "关键"}, {"page_size", "10"}, {"page", "1"}},
                [](Outcome& o) {
                    // The same fields as getMyCards under another command. This row uses a Chinese
                    // search word, so it also covers non-ASCII text in the search field.
                    api().getMyReplyCardsWith_PageSize_Page_successBlock_failedBlock(
                        "关键", "10", "1", o.success(), o.failure());
                }),
        gateway("pushZan", Token::Stored, {{"id", "cd1"}, {"state", "2"}},
                [](Outcome& o) {
                    // The state is sent as given, 2 here. The card is keyed id rather than
                    // card_id, so this row can't be modelled on the comment rows.
                    api().PushZanWith_State_successBlock_failedBlock("cd1", "2", o.success(), o.failure());
                }),
        directUpload("sendcardattachment", {}, {"pic.jpg", "image/jpg", kPicture},
                     [](Outcome& o) {
                         // The field list is empty: the picture is the whole upload, with neither
                         // a class nor a type. Compare senddynamicattachment, which needs both.
                         api().sendCircleAttachment_successBlock_failedBolck(kPicture, o.success(),
                                                                             o.failure());
                     }),
    };
}

// Rows for the shop, profiles, city pages and older paths. The servers are used here only while
// the table is built, to make the expected share link, and no closure keeps a reference to them.
std::vector<WireRow> shopProfileCityAndLegacyRows(const LoopbackApiServers& servers) {
    // The link that shareClassspace should send. It is built from the gateway server's own
    // address, as the client is pointed at that server during the test, and it ends with the user
    // id passed in the call.
    const std::string shareLink =
        servers.gateway.url("/Tarnwell/ucenter/appsyllabus/otherRedbag?userId=1001");
    // An array holding one record. The keys are written as type, id, classid, but nlohmann's
    // default object sorts its keys, so the text expected below reads classid, id, type.
    const json notices = json::array({{{"type", "1"}, {"id", "55"}, {"classid", "c9"}}});
    // The fields take their own copy of shareLink, so the rows stay valid after this function's
    // locals are gone.
    return {
        gateway("getComboPager", Token::Record, {{"type", "1"}, {"zhyjyear", ""}},
                [](Outcome& o) {
                    // The type goes first and the year second. The year's key is zhyjyear, and the
                    // method's name carries the same spelling.
                    api().getIndexDataWithType_zhyjyear_successBlock_failedBlock("1", "", o.success(),
                                                                                 o.failure());
                }),
        gateway("search", Token::Record, {{"key", "分数"}, {"size", "10"}, {"page", "2"}},
                [](Outcome& o) {
                    // The size and page are integers in the call but text on the wire: 10 and 2
                    // become "10" and "2". The size comes before the page.
                    api().getAllTopicListWithKey_Size_Page_successBlock_failedBlock("分数", 10, 2,
                                                                                    o.success(), o.failure());
                }),
        gateway("gettrylist", Token::Stored, {{"size", "10"}, {"pages", "3"}},
                [](Outcome& o) {
                    // The page is sent under pages, in the plural, while search above uses page.
                    // The size of 10 is added by the client.
                    api().getFreeWatchListWithPage_successBlock_failedBlock("3", o.success(), o.failure());
                }),
        gateway("getCombo", Token::Stored,
                {{"type", "1"}, {"id", "r5"}, {"subject_id", "s2"}, {"sub_combo_type", "4"}},
                [](Outcome& o) {
                    // Four texts, the last two sent as subject_id and sub_combo_type. The resource
                    // id is keyed plain id.
                    api().getComboWithType_resId_subject_id_sub_combo_type_successBlock_failedBlock(
                        "1", "r5", "s2", "4", o.success(), o.failure());
                }),
        gateway("deleteNobuy", Token::Stored, {{"id", "n1"}, {"flag", "1"}},
                [](Outcome& o) {
                    // The record's id and a flag. Both are expected as passed, so what the flag
                    // selects is up to the caller and the server.
                    api().deleteNobuyWithNId_flag_successBlock_failedBlock("n1", "1", o.success(),
                                                                           o.failure());
                }),
        gateway("getNobuyList", Token::Stored, {},
                [](Outcome& o) { api().getNobuyList_failedBlock(o.success(), o.failure()); }),
        gateway("getNoteList", Token::Stored, {},
                [](Outcome& o) { api().getNoteList_failedBlock(o.success(), o.failure()); }),
        gateway("getBoughtList", Token::Stored, {},
                [](Outcome& o) { api().getBoughtList_failedBlock(o.success(), o.failure()); }),
        named("getNewNotice with records",
              gateway("getNewNotice", Token::Stored,
                      {{"last_notice", R"({"last_notice":[{"classid":"c9","id":"55","type":"1"}]})"}},
                      [notices](Outcome& o) {
                          // Captured by value, because notices is a local that ends with this
                          // function, while the closure runs later. The client has to wrap the
                          // array in an object keyed last_notice and send that object as text in a
                          // field that is also called last_notice.
                          api().getNewNotice_successBlock_failedBlock(notices, o.success(), o.failure());
                      })),
        named("getNewNotice with none",
              gateway("getNewNotice", Token::Stored, {{"last_notice", R"({"last_notice":[]})"}},
                      [](Outcome& o) {
                          // An empty array must still be wrapped, giving {"last_notice":[]}. It is
                          // made with json::array(), since a default json value would be null and
                          // not a list.
                          api().getNewNotice_successBlock_failedBlock(json::array(), o.success(),
                                                                      o.failure());
                      })),
        gateway("getSplashPic", Token::Empty, {{"pic_type", "2"}},
                [](Outcome& o) {
                    // Uses Token::Empty, unlike the Token::Stored rows around it. The argument 2
                    // is sent as pic_type.
                    api().getLoginPicWithType_successBlock_failedBlock("2", o.success(), o.failure());
                }),
        clientPath("cancleSend", Token::Stored, {{"id", "m1"}},
                   [](Outcome& o) {
                       // The command is spelled cancleSend on the wire, as in the method's name.
                       // Correcting one side alone would make the client ask for a different path.
                       api().cancleTimingSendWith_successedBlock_failedBolck("m1", o.success(), o.failure());
                   }),
        clientPath("isHaveAttachment", Token::Stored, {{"id", "m1"}, {"time", "2016-05-04 10:00:00"}},
                   [](Outcome& o) {
                       // The message id comes with its time. The time contains a space and colons
                       // and is expected back exactly as written.
                       api().judgeMentAttachmentWith_WithTime_successedBlock_failedBolck(
                           "m1", "2016-05-04 10:00:00", o.success(), o.failure());
                   }),

        gateway("getShareInfo", Token::Stored, {{"classid", "c9"}},
                [](Outcome& o) {
                    // The class key is classid here. This table also uses clazzid, so a key can't
                    // be carried over from one command to another.
                    api().getShareInfo_successedBlock_failedBlock("c9", o.success(), o.failure());
                }),
        gateway("recordUserAction", Token::Stored, {{"classid", "c9"}, {"type", "1"}},
                [](Outcome& o) {
                    // The class is the first argument and the type of action the second. Both go
                    // out unchanged.
                    api().recordUserAction_type_successedBlock_failedBlock("c9", "1", o.success(),
                                                                           o.failure());
                }),
        gateway("getBnList", Token::Stored, {},
                [](Outcome& o) { api().getBnList_failedBlock(o.success(), o.failure()); }),
        gateway("sendSmsToContacts", Token::Stored,
                {{"receiverid", "r1"},
                 {"type", "1"},
                 {"isaliver", "1"},
                 {"content", "新年快乐"},
                 {"deviceid", "6F1C-VENDOR"},
                 {"version", "4.2.0"}},
                [](Outcome& o) {
                    // The caller gives four texts, and the client adds the device and the version.
                    // The version is 4.2.0 without a leading V, unlike the V4.2.0 of the activity
                    // rows below, and the device is the vendor id rather than an argument.
                    api().sendSmsToContacts_type_isaliver_content_successedBlock_failedBlock(
                        "r1", "1", "1", "新年快乐", o.success(), o.failure());
                }),
        gateway("searchContacts", Token::Stored, {{"key", "王"}},
                [](Outcome& o) {
                    // The search word is sent as key, the name that the topic search uses too, but
                    // without a size or page.
                    api().SearchContactWithKey_successBlock_failedBlock("王", o.success(), o.failure());
                }),
        gateway("getStudentsArchives", Token::Stored, {{"clazzid", "c9"}},
                [](Outcome& o) {
                    // The class is keyed clazzid, as in addStudentsArchives and isOpenPhone, which
                    // deal with the same class.
                    api().getStudentDocumentsListWithClassID_successBlock_failedBlock("c9", o.success(),
                                                                                      o.failure());
                }),
        gateway(
            "addStudentsArchives", Token::Stored,
            {{"clazzid", "c9"},
             {"studentname", "小明"},
             {"studentno", "s01"},
             {"parentname", "王父"},
             {"parenttel", "13900000000"}},
            [](Outcome& o) {
                // Class, student name, student number, parent name, parent phone: five strings in
                // a row. The student and parent names differ, so putting one in place of the other
                // is noticed.
                api()
                    .addStudentDocumentWithClassID_StudentName_StudentID_ParentName_Parenttel_successBlock_failedBlock(
                        "c9", "小明", "s01", "王父", "13900000000", o.success(), o.failure());
            }),
        gateway("isOpenPhone", Token::Stored, {{"clazzid", "c9"}, {"type", "0"}},
                [](Outcome& o) {
                    // The type here is 0, while most type samples in this table are above zero. A
                    // client that treated 0 as missing and dropped the field would fail the row.
                    api().publicTelWithClassID_Type_successBlock_failedBlock("c9", "0", o.success(),
                                                                             o.failure());
                }),
        gateway("getUserSetting", Token::Stored, {},
                [](Outcome& o) { api().getUserSetting_failedBolck(o.success(), o.failure()); }),
        pictureForm(
            "updateUserSettingNew", Token::Stored,
            {{"name", "王"},
             {"phone", "13900000000"},
             {"gradeid", "g3"},
             {"classid", "c9"},
             {"classname", "三年二班"},
             {"childrenid", "ch1"},
             {"childrenname", "小明"},
             {"childcall", "爸爸"},
             {"subject", "数学"}},
            [](Outcome& o) {
                // Nine texts follow the picture, and their order in the call matches the order in
                // the row. The phone is the second text; it is the one field that the older
                // updateUserSetting below doesn't have.
                api()
                    .updateUserSettingNewWithImage_name_phone_gradeid_classid_classname_childrenid_childrenname_childcall_subject_successedBlock_failedBolck(
                        kPicture, "王", "13900000000", "g3", "c9", "三年二班", "ch1", "小明", "爸爸", "数学",
                        o.success(), o.failure());
            }),
        pictureForm(
            "updateUserSetting", Token::Stored,
            {{"name", "王"},
             {"gradeid", "g3"},
             {"classid", "c9"},
             {"classname", "三年二班"},
             {"childrenid", "ch1"},
             {"childrenname", "小明"},
             {"childcall", "爸爸"},
             {"subject", "数学"}},
            [](Outcome& o) {
                // The older form, without a phone: after the name comes the grade. Copying
                // arguments from the new form would shift the values that follow the name by one
                // place.
                api()
                    .updateUserSetting_Name_Gradeid_Classid_Classname_Childrenid_Childrenname_Childcall_Subject_successedBlock_failedBolck(
                        kPicture, "王", "g3", "c9", "三年二班", "ch1", "小明", "爸爸", "数学", o.success(),
                        o.failure());
            }),
        named("getExp", onServer(Host::Gateway, "/Tarnwell/api/experience/getExp", {},
                                 [](Outcome& o) { api().getExp_failedBlock(o.success(), o.failure()); })),
        gateway("getVClassSurplus", Token::Stored, {{"type", "1"}, {"mos", "3"}, {"tel", "13900000000"}},
                [](Outcome& o) {
                    // The middle argument is an integer, sent as the text 3 under mos. The type
                    // before it and the phone after it are already strings.
                    api().getClassLatticeSearchType_mos_tel_successBlock_failedBlock(
                        "1", 3, "13900000000", o.success(), o.failure());
                }),
        directUpload("uploadFile", {{"userid", "1001"}, {"clazzid", "c9"}, {"type", "1"}},
                     {"pic.jpg", "image/jpg", kPicture},
                     [](Outcome& o) {
                         // Unlike changebackground, this upload carries a user and a type next to
                         // the class. The user is the caller's argument, and the class is keyed
                         // clazzid.
                         api().changeHeadPic_withUserId_withClassId_withType_successBlock_failedBolck(
                             kPicture, "1001", "c9", "1", o.success(), o.failure());
                     }),
        gateway("statisticsData", Token::Stored,
                {{"type", "7"}, {"time", "2016-05-04 10:00:00"}, {"desid", ""}},
                [](Outcome& o) {
                    // The type, the time and the target, with the target sent as desid. The time
                    // is the caller's, so the client doesn't stamp the record itself.
                    api().statisticsData_Time_Desid_successBlock_failedBolck("7", "2016-05-04 10:00:00", "",
                                                                             o.success(), o.failure());
                }),

        clientPath("getCityRollAds", Token::Stored, {{"corvath_cityid", "330100"}},
                   [](Outcome& o) {
                       // The city is sent as corvath_cityid, the key shared by the city rows from
                       // here to getNewResourceList. Renaming it in one place would leave the
                       // others behind.
                       api().getCityRollAdsWithCityID_successedBlock_failedBolck("330100", o.success(),
                                                                                 o.failure());
                   }),
        clientPath("getLocalNews", Token::Stored,
                   {{"corvath_cityid", "330100"}, {"page", "2"}, {"page_size", "10"}},
                   [](Outcome& o) {
                       // City, page, page size. Here the page comes before the size, the opposite
                       // of the topic calls such as getTopicGroup.
                       api().getLocalNewsWithCityID_WithPage_WithPageSize_successedBlock_failedBolck(
                           "330100", "2", "10", o.success(), o.failure());
                   }),
        clientPath("getRunningLocalActivity", Token::Stored,
                   {{"corvath_cityid", "330100"}, {"page_size", "50"}},
                   [](Outcome& o) {
                       // Has a page size but no page, so this call can't ask for a second page.
                       // The sample of 50 differs from the 10 used by the paged city rows.
                       api().getRunningLocalActivityWithWithCityID_WithPageSize_successedBlock_failedBolck(
                           "330100", "50", o.success(), o.failure());
                   }),
        clientPath(
            "getOldLocalActivity", Token::Stored,
            {{"corvath_cityid", "330100"}, {"page", "2"}, {"page_size", "10"}},
            [](Outcome& o) {
                // The past activities are paged by the caller, while the running ones above
                // aren't. The order is again page, then size.
                api().getOldLocalActivityWithWithCityID_WithPage_WithPageSize_successedBlock_failedBolck(
                    "330100", "2", "10", o.success(), o.failure());
            }),
        clientPath(
            "searchResource", Token::Stored,
            {{"corvath_cityid", "330100"}, {"search", "数学"}, {"page", "1"}, {"page_size", "10"}},
            [](Outcome& o) {
                // The search text sits between the city and the paging pair. It is Chinese, so the
                // row also checks that such text gets through on a clientPath command.
                api()
                    .searchResourceWithWithCityID_WithSearchText_WithPage_WithPageSize_successedBlock_failedBolck(
                        "330100", "数学", "1", "10", o.success(), o.failure());
            }),
        clientPath("getResourceType", Token::Stored, {{"corvath_cityid", "330100"}},
                   [](Outcome& o) {
                       // Needs the city alone. The grade comes in with the getResourceList call
                       // that follows.
                       api().getResourceTypeWithCityID_successedBlock_failedBolck("330100", o.success(),
                                                                                  o.failure());
                   }),
        clientPath("getResourceList", Token::Stored, {{"corvath_cityid", "330100"}, {"gradeid", "g3"}},
                   [](Outcome& o) {
                       // City first, grade second. The older resource list has neither a subject
                       // nor paging; both are in getNewResourceList.
                       api().getResourceListWithCityID_WithGradeID_successedBlock_failedBolck(
                           "330100", "g3", o.success(), o.failure());
                   }),
        clientPath("getCityChannelHomeInfo", Token::Stored, {{"corvath_cityid", "330100"}},
                   [](Outcome& o) {
                       // Sends the same single field as getCityRollAds and getResourceType. The
                       // command name is what tells the three requests apart.
                       api().getHomeInfoWithCityID_successedBlock_failedBolck("330100", o.success(),
                                                                              o.failure());
                   }),
        clientPath(
            "getNewResourceList", Token::Stored,
            {{"corvath_cityid", "330100"},
             {"gradeid", "g3"},
             {"subjectid", "s2"},
             {"page", "1"},
             {"page_size", "10"}},
            [](Outcome& o) {
                // Adds a subject and paging to the older list. The page, 1, and the size, 10,
                // differ by one digit, so take care when reading a failure.
                api()
                    .getNewResourceListWithCityID_WithGradeID_WithSubjectID_WithPage_WithPageSize_successedBlock_failedBolck(
                        "330100", "g3", "s2", "1", "10", o.success(), o.failure());
            }),
        gateway(
            "recordCount", Token::Stored,
            {{"type", "2"},
             {"sharetype", "wx"},
             {"title", "标题"},
             {"article_id", "a1"},
             {"userid", "1001"},
             {"usertype", "1"}},
            [](Outcome& o) {
                // Type, share type, title, article, user and user type. The user is passed in
                // rather than taken from the login. The keys mix styles, article_id beside userid,
                // and must be kept so.
                api()
                    .recordCountWithType_shareType_Title_Article_Id_UserId_UserType_successedBlock_failedBolck(
                        "2", "wx", "标题", "a1", "1001", "1", o.success(), o.failure());
            }),
        gateway("getActivityTimeNew", Token::Stored,
                {{"deviceid", "DEV-1"}, {"version", "V4.2.0"}, {"devicetype", "ios"}},
                [](Outcome& o) {
                    // Only the device comes from the caller. The version must carry a leading V
                    // here, V4.2.0, and the client adds the device type ios.
                    api().getActivityTime_successBlock_failedBolck("DEV-1", o.success(), o.failure());
                }),
        gateway("getEvensNew", Token::Stored,
                {{"deviceid", "6F1C-VENDOR"}, {"version", "V4.2.0"}, {"devicetype", "ios"}},
                [](Outcome& o) { api().getEvensWithSuccessBlock_failedBolck(o.success(), o.failure()); }),
        gateway("getWningInfo", Token::Stored,
                {{"deviceid", "DEV-1"}, {"version", "V4.2.0"}, {"devicetype", "ios"}},
                [](Outcome& o) {
                    // The second argument is a user id for which the row has no field. The fields
                    // expected are the same three as for getActivityTimeNew.
                    api().getWningInfo_UserId_successBlock_failedBolck("DEV-1", "1001", o.success(),
                                                                       o.failure());
                }),
        gateway("sendTelCode", Token::Stored,
                {{"deviceid", "DEV-1"},
                 {"version", "V4.2.0"},
                 {"devicetype", "ios"},
                 {"tel", "13900000000"},
                 {"code", "8811"}},
                [](Outcome& o) {
                    // The phone and the code follow the device. These samples have different
                    // lengths, eleven digits against four, so a swap is easy to see in the output.
                    api().sendTelCode_Tel_Code_successBlock_failedBolck("DEV-1", "13900000000", "8811",
                                                                        o.success(), o.failure());
                }),
        gateway("shareClassspace", Token::Stored,
                {{"deviceid", "DEV-1"},
                 {"version", "V4.2.0"},
                 {"devicetype", "ios"},
                 {"url", shareLink},
                 {"classid", "c9"}},
                [](Outcome& o) {
                    // The user id has no field of its own: it appears inside the url value, at the
                    // end of the link built at the top of this function. The class is sent
                    // separately as classid.
                    api().shareClassspace_UserId_ClassId_successBlock_failedBolck("DEV-1", "1001", "c9",
                                                                                  o.success(), o.failure());
                }),
        gateway("saveTurntableShare", Token::Stored, {{"user_id", "1001"}, {"type", "wx"}},
                [](Outcome& o) {
                    // The user is keyed user_id with an underscore, while recordCount above uses
                    // userid. The share type is sent as type.
                    api().shareBackWithID_WithshareType_successedBlock_failedBolck("1001", "wx", o.success(),
                                                                                   o.failure());
                }),

        onServer(Host::ApiServer, "/Tarnwellapi/api/user/classes", {{"id", "1001"}},
                 [](Outcome& o) {
                     // onServer is given the whole path, where gateway takes just a command name.
                     // The row expects the request at the API server, with the user as id.
                     api().getClasses_successedBlock_failedBolck("1001", o.success(), o.failure());
                 }),
        onServer(Host::Legacy, "/Tarnwell/interfaces/album/checkcover",
                 {{"userid", "1001"}, {"album_id", "al1"}, {"photo_id", "ph1"}},
                 [](Outcome& o) {
                     // The caller passes the album and the photo, so the client must add the
                     // userid. The expected 1001 is also the default user that ApiFixture::logIn
                     // stores.
                     api().Personal_SetAlbumCover_photo_id_successedBlock_failedBolck(
                         "al1", "ph1", o.success(), o.failure());
                 }),
        onServer(Host::Legacy, "/Tarnwell/interfaces/album/updatecover",
                 {{"album_id", "al1"}, {"class_id", "c9"}, {"photo_id", "ph1"}},
                 [](Outcome& o) {
                     // The class version of the album cover: it sends the class instead of a
                     // userid. The path changes from checkcover to updatecover, so the two calls
                     // differ in more than one field.
                     api().Classes_SetAlbumCover_class_id_photo_id_successedBlock_failedBolck(
                         "al1", "c9", "ph1", o.success(), o.failure());
                 }),
        onServer(Host::Legacy, "/Tarnwell/interfaces/common/getprovinces", {},
                 [](Outcome& o) { api().getProviceList_failedBolck(o.success(), o.failure()); }),
        gateway("push_login", Token::Record, {{"devicetype", "2"}, {"deviceid", "CH-1"}},
                [](Outcome& o) { api().rebind_failedBolck("CH-1", o.success(), o.failure()); }),
        onServer(Host::ApiServer, "/Tarnwellapi/api/user/getInfoOfParent", {},
                 [](Outcome& o) {
                     // Takes no arguments and lists no fields, so the path and the host are what
                     // this row checks.
                     api().getInfoOfParentWithSuccessedBlock_failedBolck(o.success(), o.failure());
                 }),
    };
}

// Joins the row families, those defined above and several defined elsewhere, into one list. The
// rows from attendanceAndTemplateRows keep references to servers, so the list must not outlive it.
std::vector<WireRow> everyWireRow(const LoopbackApiServers& servers) {
    std::vector<WireRow> rows;
    // The two families that need the servers get a loop of their own. A braced list in a range
    // loop needs a single element type, and functions with different parameters have different
    // pointer types.
    for (auto family : {attendanceAndTemplateRows, shopProfileCityAndLegacyRows}) {
        // Kept in a named vector because the insert needs a begin and an end from the same
        // container. Calling family twice would give iterators into two different vectors.
        auto more = family(servers);
        // Move iterators let the rows be moved across instead of copied with their fields, picture
        // data and closures. The emptied rows left in more go away at the end of the pass.
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    // The families that take no arguments. Their order here sets the order of the result, after
    // the two server families. A new family has to be added to one of these two lists, or its rows
    // will be missing from the joined list.
    for (auto family : {accountAndSchoolRows, classFeedAndAppCentreRows, legacyAccountAndSocialRows,
                        legacyLearningRows, regionAndFriendRows, educationAndNoticeRows, cityTopicRows}) {
        // Fresh on each pass, so moving its rows out below affects no other user of the family.
        auto more = family();
        // Appends at the end, which keeps the rows in order within a family. Nothing is sorted or
        // checked for duplicates, so both deleteFriend rows remain.
        rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    // Returned by name, so the vector is moved or built in place and its rows aren't copied again.
    return rows;
}

}  // namespace lumesca::test

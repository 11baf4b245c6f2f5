/*
 * Builds one list of client operations, each with a label, the stack host that takes it, the name
 * it goes by there and a function that sends it. Rows of the wire table come first, translated
 * from the client's Host to the stack's StackHost; the gateway and class space operations written
 * out by hand follow. The handwritten ones send nothing while the list is built: a caller invokes
 * the function with an Outcome, whose success and failure callbacks receive the result. They call
 * api() at that moment, so the client is looked up on sending.
 */
#include "StackClientOperations.h"

#include "foundation/GlobalData.h"

namespace lumesca::test {
namespace {

using localstack::StackHost;

// Translates by meaning, not by name: Legacy becomes LegacyInterfaces, for example, and Pages
// becomes Downloads. No Host maps to StackHost::ClassSpace, so operations for that host come only
// from onClassSpace().
StackHost stackOperationHostOf(Host host) {
    switch (host) {
        case Host::Gateway:
            return StackHost::Gateway;
        case Host::ApiServer:
            return StackHost::ApiServer;
        case Host::Legacy:
            return StackHost::LegacyInterfaces;
        case Host::OnlineChat:
            return StackHost::OnlineChat;
        case Host::AppStore:
            return StackHost::AppStoreLookup;
        case Host::Pages:
            return StackHost::Downloads;
        case Host::FileHost:
            return StackHost::FileHost;
    }
    // The switch has no default, which lets a compiler warn when a new Host has no case. This
    // return serves values outside the cases above.
    return StackHost::Gateway;
}

// The name a stack row takes the operation's request by: its command where the host routes by
// `commandtype`, else its path.
std::string stackOperationNameOf(const WireRow& row) {
    // A row may carry a commandtype and still go by its path, if its host is neither Gateway nor
    // OnlineChat. A gateway row without one goes by its path as well, so the optional is read only
    // when it is set.
    const bool byCommand = row.commandtype && (row.host == Host::Gateway || row.host == Host::OnlineChat);
    return byCommand ? *row.commandtype : row.path;
}

// The command serves both as the label and as the name the stack takes the request by, so it must
// be spelled exactly as it is sent, whatever the client's method is called: "isOtherNet" is sent
// by JudgePhoneStringWithPhoneNum, "inviteMsg" by inviteContact.
StackOperation onGateway(std::string command, std::function<void(Outcome&)> send) {
    return {command, StackHost::Gateway, command, std::move(send)};
}

// Like onGateway(), but for the class space host, whose names also differ from the methods:
// "suredredge" is sent by openLattice.
StackOperation onClassSpace(std::string command, std::function<void(Outcome&)> send) {
    return {command, StackHost::ClassSpace, command, std::move(send)};
}

std::vector<StackOperation> operationsBeyondTheWireTable() {
    // The two upload operations capture these strings by value, because their functions run after
    // this one has returned; a captured reference would dangle.
    const std::string picture = "\xff\xd8\xff\xe0 jpeg";
    const std::string voice = "OggS speex";
    return {
        onGateway("getOfficeGroupInfo",
                  [](Outcome& o) { api().getOfficeGroupInfo_failedBolck(o.success(), o.failure()); }),
        onGateway(
            "getOfficeMessageList",
            [](Outcome& o) {
                // Arguments follow the parts of the method's name, after a first one the name
                // leaves out: here searchPage "1", type "1", an empty keyValue, smsMessageType "6"
                // and an empty childrenId. Nearly all are strings, so two swapped ones still
                // compile.
                api()
                    .getOfficeMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
                        "", "1", "1", "", "6", "", o.success(), o.failure());
            }),
        onGateway("getOfficeMessageDetail",
                  [](Outcome& o) {
                      api().getOfficeMessageDetail_type_smsMessageType_childrenId_successBlock_failedBolck(
                          "901", "1", "6", "", o.success(), o.failure());
                  }),
        onGateway(
            "sendOfficeMessage",
            [](Outcome& o) {
                // Addressed to the group g1 alone, of type 2: the user ids, user group ids and
                // their types are empty. Only the text is filled in, with no pictures, voice or
                // timing.
                api()
                    .sendOfficeMessage_groupIds_groupTypes_userIds_userGroupIds_userGroupTypes_messageContent_picUrls_voiceUrl_timing_voicenum_msgId_issendself_successBlock_failedBolck(
                        "6", "g1", "2", "", "", "", "周五交教案。", "", "", "", 0, "", 0, o.success(),
                        o.failure());
            }),
        onGateway("resendmessage",
                  [](Outcome& o) {
                      api().resendmessage_ReceiverId_successBlock_failedBolck("1", "6002", o.success(),
                                                                              o.failure());
                  }),
        onGateway("getMessageStutasList",
                  [](Outcome& o) {
                      api().getMessageStutasList_successBlock_failedBolck("1", o.success(), o.failure());
                  }),
        onGateway("getTheLatestOneMessage",
                  [](Outcome& o) {
                      api().getTheLatestOneMessage_studentId_successBlock_failedBolck(
                          "2", "7001", o.success(), o.failure());
                  }),
        onGateway("getTodayMessage",
                  [](Outcome& o) {
                      api().getTodayMessage_studentId_successBlock_failedBolck("14", "7001", o.success(),
                                                                               o.failure());
                  }),
        onGateway("sendVote",
                  [](Outcome& o) {
                      api().sendVote_voteOption_childrenId_successBlock_failedBolck("1", "A", "7001",
                                                                                    o.success(), o.failure());
                  }),
        onGateway("registerNew",
                  [](Outcome& o) {
                      // The number 13900000001 and the code 5521 come back in verifyPhone below,
                      // and the number in registerInfo, registerInfoNew and sendSMSCode too.
                      // Change them together to keep these operations about one newcomer.
                      api().registerNewWithTel_code_password_successedBlock_failedBolck(
                          "13900000001", "5521", "PWMD5", o.success(), o.failure());
                  }),
        onGateway("registerInfo",
                  [](Outcome& o) {
                      api().registerInfo_ItemId_Password_Type_ClassId_Tel_successedBlock_failedBlock(
                          "孙妈妈", "1", "PWMD5", "3", "31", "13900000001", o.success(), o.failure());
                  }),
        onGateway("registerInfoNew",
                  [](Outcome& o) {
                      // The same person and class as in registerInfo, without the password.
                      api().registerInfoNewWithName_itemid_type_classid_tel_successedBlock_failedBolck(
                          "孙妈妈", "1", "3", "31", "13900000001", o.success(), o.failure());
                  }),
        onGateway(
            "registerSecondParent",
            [](Outcome& o) {
                // Two numbers are needed here: tel is 13800000011 and phone is 13900000002.
                // verifyCode below passes the same pair in the same roles.
                api().registerSecondParentWithName_itemid_type_classid_tel_phone_successedBlock_failedBolck(
                    "李爸爸", "1", "3", "31", "13800000011", "13900000002", o.success(), o.failure());
            }),
        onGateway("verifyClassCode",
                  [](Outcome& o) {
                      api().verifyClassCode_successedBlock_failedBlock("310031", o.success(), o.failure());
                  }),
        onGateway("verifyCode",
                  [](Outcome& o) {
                      // The code comes first here, while verifyPhone below takes the phone first
                      // and the code second.
                      api().verifyCode_Tel_Phone_ClassId_successedBlock_failedBlock(
                          "5521", "13800000011", "13900000002", "31", o.success(), o.failure());
                  }),
        onGateway("verifyPhone",
                  [](Outcome& o) {
                      api().verifyPhone_Code_Type_Class_successedBlock_failedBlock(
                          "13900000001", "5521", "3", "31", o.success(), o.failure());
                  }),
        onGateway("sendSMSCode",
                  [](Outcome& o) {
                      api().sendVerifyCode_sendType_successedBlock_failedBolck("13900000001", "1",
                                                                               o.success(), o.failure());
                  }),
        onGateway("queryGradeAndClass",
                  [](Outcome& o) {
                      // School 101 is also the one openEducation names further down, as is city 1
                      // in getSchoolList, so the ids agree across these operations.
                      api().queryGradeAndClassWithSchool_id_successedBlock_failedBolck("101", o.success(),
                                                                                       o.failure());
                  }),
        onGateway("getSchoolList",
                  [](Outcome& o) {
                      api().getSchoolListWithCityID_Info_successBlock_failedBolck("1", "", o.success(),
                                                                                  o.failure());
                  }),
        onGateway(
            "getCorvathCity",
            [](Outcome& o) { api().getCorvathCityWithsuccessBlock_failedBolck(o.success(), o.failure()); }),
        onGateway("getExveInfo",
                  [](Outcome& o) {
                      api().getExveInfo_successedBlock_failedBlock("13800000001", o.success(), o.failure());
                  }),
        onGateway("getItemInfoList",
                  [](Outcome& o) {
                      api().getItemInfoList_Grade_successedBlock_failedBlock("1", "1", o.success(),
                                                                             o.failure());
                  }),
        onGateway("attenQel",
                  [](Outcome& o) {
                      api().attenQel_StudentId_successedBlock_failedBlock("13800000011", "7001", o.success(),
                                                                          o.failure());
                  }),
        onGateway(
            "openEducation",
            [](Outcome& o) {
                // In the order of the name: city 1, school 101, grade 1, class 31, relationship 2,
                // then the child's name and the phone.
                api()
                    .openEducationWithCityid_Schoolid_Gradeid_Classid_Relationshipid_Childname_Phone_successBlock_failedBolck(
                        "1", "101", "1", "31", "2", "李小明", "13800000011", o.success(), o.failure());
            }),
        onGateway("isOtherNet",
                  [](Outcome& o) {
                      api().JudgePhoneStringWithPhoneNum_successBlock_failedBolck("13800000011", o.success(),
                                                                                  o.failure());
                  }),
        onGateway("inviteMsg",
                  [](Outcome& o) {
                      api().inviteContact_successedBlock_failedBolck("6002", "1", o.success(), o.failure());
                  }),
        onGateway("batchInviteMsg",
                  [](Outcome& o) {
                      // The outermost braces are the list and the next pair one contact, which
                      // becomes an object because each of its entries is a pair starting with a
                      // string: [{"userid": "6002", "type": "1"}]. It is the same contact that
                      // inviteMsg invites alone.
                      api().inviteContacts_successedBlock_failedBolck(
                          nlohmann::json::array({{{"userid", "6002"}, {"type", "1"}}}), o.success(),
                          o.failure());
                  }),
        onGateway("tempGroupCreate",
                  [](Outcome& o) {
                      api().tempGroupCreate_withGroupIds_successedBlock_failedBolck("家委会", "31",
                                                                                    o.success(), o.failure());
                  }),
        onGateway("callTrust",
                  [](Outcome& o) {
                      // The client's method takes nothing but the two callbacks, so the call's id,
                      // type and number are stored under their keys beforehand. Saved after the
                      // send, they would come too late for it. They are written to disk and
                      // nothing here removes them afterwards.
                      GlobalData::saveToDisk_forKey("1034_6001", "KEY_CALL_ID");
                      GlobalData::saveToDisk_forKey("1", "KEY_CALL_TYPE");
                      GlobalData::saveToDisk_forKey("13800000011", "KEY_CALL_PHONENUMBER");
                      api().makeCallTrusted_failedBolck(o.success(), o.failure());
                  }),
        onGateway("getTopic", [](Outcome& o) { api().getTopic_failedBolck(o.success(), o.failure()); }),
        onGateway("getinfodetail",
                  [](Outcome& o) {
                      api().getinfodetail_successedBlock_failedBolck("n1", o.success(), o.failure());
                  }),
        onClassSpace("suredredge",
                     [](Outcome& o) { api().openLattice_failedBolck(o.success(), o.failure()); }),
        onClassSpace("getdiscusslist",
                     [](Outcome& o) {
                         // std::nullopt means no message id at all, which is not the same as the
                         // empty strings passed elsewhere. The comment and forward lists below do
                         // likewise.
                         api().getCVClassSpaceList_msgId_successBlock_failedBolck("31", std::nullopt,
                                                                                  o.success(), o.failure());
                     }),
        onClassSpace("getdiscusscommentlist",
                     [](Outcome& o) {
                         api().GetCVDiscussCommentList_msgId_successBlock_failedBolck(
                             "ds1", std::nullopt, o.success(), o.failure());
                     }),
        onClassSpace("getdiscussreforwardlist",
                     [](Outcome& o) {
                         api().GetCVDiscussForwardList_msgId_successBlock_failedBolck(
                             "ds1", std::nullopt, o.success(), o.failure());
                     }),
        onClassSpace("adddiscuss",
                     [](Outcome& o) {
                         // Class 31 comes first and the Oid last; image path and Oid are empty, so
                         // this is text alone. The comment below fills its Oid with ds1, the post
                         // it belongs to.
                         api().AddCVDiscuss_Text_ImgPath_UserName_Oid_successBlock_failedBolck(
                             "31", "今天的手工作品。", "", "王老师", "", o.success(), o.failure());
                     }),
        onClassSpace("adddiscusscomment",
                     [](Outcome& o) {
                         api().AddCVDiscussComment_Text_ForwardFlag_UserName_Oid_successBlock_failedBolck(
                             "31", "真漂亮！", "0", "李妈妈", "ds1", o.success(), o.failure());
                     }),
        onClassSpace("praisediscuss",
                     [](Outcome& o) {
                         api().PraiseCVDiscuss_Type_successBlock_failedBolck("ds1", "1", o.success(),
                                                                             o.failure());
                     }),
        onClassSpace("deletediscuss",
                     [](Outcome& o) {
                         // Names the same ds1 that the lists, the comment and the praise above
                         // use. Standing after them, it does not take the post away first when a
                         // caller sends in list order to one stack.
                         api().DeleteCVDiscuss_successBlock_failedBolck("ds1", o.success(), o.failure());
                     }),
        onClassSpace("discusspic",
                     [picture](Outcome& o) {
                         api().uploadCVPicFile_withClassId_successedBlock_failedBolck(
                             picture, "31", o.success(), o.failure());
                     }),
        onClassSpace(
            "adddiscussfile",
            [voice](Outcome& o) {
                // The class id comes last here, unlike in adddiscuss, and the empty string before
                // it is the O_id.
                api()
                    .uploadCVAudioFile_withFileName_withUserName_withO_id_withClassId_successedBlock_failedBolck(
                        voice, "voice.spx", "王老师", "", "31", o.success(), o.failure());
            }),
    };
}

}  // namespace

// Keeps the order of the wire table and appends the handwritten operations after it. Neither
// duplicates nor order are checked, so an operation added by hand that the table also has would be
// listed twice.
std::vector<StackOperation> everyClientOperation(const LoopbackApiServers& servers) {
    std::vector<StackOperation> operations;
    for (WireRow& row : everyWireRow(servers)) {
        // Rows for Host::Pages are left out, so no operation in the result carries
        // StackHost::Downloads.
        if (row.host != Host::Pages) {
            // Only the send function is moved out of the row; the label is copied, and host and
            // name are worked out from fields the move does not touch.
            operations.push_back({row.operation, stackOperationHostOf(row.host), stackOperationNameOf(row),
                                  std::move(row.send)});
        }
    }
    // The returned vector lives until the loop ends and is then dropped, so each operation can be
    // moved out of it instead of copied with its function.
    for (StackOperation& more : operationsBeyondTheWireTable()) {
        operations.push_back(std::move(more));
    }
    return operations;
}

}  // namespace lumesca::test

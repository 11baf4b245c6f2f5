/*
 * Holds the table that says, for each command that changes what the server keeps, whether a screen
 * sends it and what becomes of its answer. The coverage test compares it in both directions with
 * the commands the client marks as changes, so neither side can gain or lose one alone. The answer
 * tests then read the reach of each entry to decide which rows of the change table must exist and
 * which of them are run. The text beside the reach is for people: the tests check only that it is
 * not empty.
 */
#include "ChangeCommandList.h"

namespace lumesca::test {

// The reach of an entry binds the change table. Tested demands a row for the command, Waited
// allows one, and any other reach forbids it, so moving "sendTelCode" from Tested to Sound fails
// the table test while its campaign row stands. The reach also selects cases: a row without
// screens runs only when its command is Tested, giving 3 cases, one for each kind of answer. A row
// with screens runs whatever the reach, with 9 cases for each screen: 3 kinds of answer times 3
// screen states.
const std::vector<ListedChange>& changeCommandList() {
    // Each entry is the command, its reach and the reason. Commands are compared as whole strings,
    // so the leading slash counts: writing "Tarnwell/interfaces/joinClass" for
    // "/Tarnwell/interfaces/joinClass" fails twice, once as listed but not marked and once as
    // marked but not listed. A command may stand here once; the coverage test reports a second
    // entry. Entries are sorted by byte value, capitals before small letters, which helps to spot
    // duplicates, though no test relies on it. A reason split over several literals is joined
    // without a separator, so each piece carries its own space.
    static const std::vector<ListedChange> list{
        {"/Tarnwell/interfaces/album/batchdelphoto", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"/Tarnwell/interfaces/album/delcalbum", ChangeReach::Unreachable, "no screen calls its operation"},
        {"/Tarnwell/interfaces/album/delpalbum", ChangeReach::Unreachable, "no screen calls its operation"},
        {"/Tarnwell/interfaces/album/delphoto", ChangeReach::Unreachable, "no screen calls its operation"},
        {"/Tarnwell/interfaces/diary/deldiary", ChangeReach::Unreachable, "no screen calls its operation"},
        {"/Tarnwell/interfaces/friend/addfriendship", ChangeReach::Unreachable,
         "only the friend screen's search mode sends it, which opens only from its request mode, and no "
         "screen "
         "opens that"},
        {"/Tarnwell/interfaces/friend/confirmfriendship", ChangeReach::Unreachable,
         "only the friend screen's request mode sends it, and no screen opens that"},
        {"/Tarnwell/interfaces/friend/deletefriend", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"/Tarnwell/interfaces/joinClass", ChangeReach::Unreachable, "no screen calls its operation"},
        {"/Tarnwell/interfaces/microClassroom/collect", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"/Tarnwell/interfaces/notice/addnotice", ChangeReach::Unreachable, "no screen calls its operation"},
        {"/Tarnwell/interfaces/notice/delnotice", ChangeReach::Unreachable, "no screen calls its operation"},
        {"/Tarnwell/interfaces/onlineanswer/insertHomework", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"/Tarnwell/interfaces/regiset/register", ChangeReach::Unreachable, "no screen calls its operation"},
        {"/Tarnwell/interfaces/regiset/save", ChangeReach::Unreachable, "no screen calls its operation"},
        {"/Tarnwell/interfaces/resmessage/addclassorfriend", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"/Tarnwell/interfaces/resmessage/verificationrequest", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"/Tarnwell/interfaces/usersettings/forgetPassword", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"/Tarnwellapi/api/user/push/unbind", ChangeReach::Unreachable, "no screen calls its operation"},
        {"Tarnwell/interfaces/album/addcalbum", ChangeReach::Unreachable, "no screen calls its operation"},
        {"Tarnwell/interfaces/album/addcphotocomment", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/album/addpalbum", ChangeReach::Unreachable, "no screen calls its operation"},
        {"Tarnwell/interfaces/album/addpphotocomment", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/caction/classActionCom", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/caction/classActionPraise", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/diary/adddiary", ChangeReach::Unreachable, "no screen calls its operation"},
        {"Tarnwell/interfaces/diary/adddiarycom", ChangeReach::Unreachable, "no screen calls its operation"},
        {"Tarnwell/interfaces/diary/c/addcdiary", ChangeReach::Unreachable, "no screen calls its operation"},
        {"Tarnwell/interfaces/diary/p/addpdiary", ChangeReach::Unreachable, "no screen calls its operation"},
        {"Tarnwell/interfaces/microClassroom/batchremcollect", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/microClassroom/qcollect", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/microClassroom/sendvideocomment", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/paction/deletePersonalDynami", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/paction/sendPersonalDynamiCcomment", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/paction/sharePersonalDynami", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/paction/upPersonalDynami", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/product/insertResourceCollect", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/product/insertUserTeachingNew", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/product/sendUserComment", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/product/storeresource", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/question/storeanswer", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/usersettings/updatepassword", ChangeReach::Unreachable,
         "no screen calls its operation"},
        {"Tarnwell/interfaces/weibo/commentWb", ChangeReach::Unreachable, "no screen calls its operation"},
        {"Tarnwell/interfaces/weibo/deleteWb", ChangeReach::Unreachable, "no screen calls its operation"},
        {"Tarnwell/interfaces/weibo/praiseWbs", ChangeReach::Unreachable, "no screen calls its operation"},
        {"addFriend", ChangeReach::Unreachable, "no screen calls its operation"},
        {"addStudentsArchives", ChangeReach::Unreachable,
         "only the student document form sends it, opened only from the student document list, and no screen "
         "opens that list"},
        {"addWb", ChangeReach::Unreachable, "no screen calls its operation"},
        {"addcomment", ChangeReach::Unreachable, "no screen calls its operation"},
        {"adddiscuss", ChangeReach::Tested,
         "a discussion from the composer; the class's discussion list reloads (ClassDiscussionChanges)"},
        {"adddiscusscomment", ChangeReach::Tested,
         "a comment from the comment page or the composer; the discussion list and detail reload "
         "(ClassDiscussionChanges)"},
        {"adddiscussfile", ChangeReach::Waited,
         "the discussion composer's voice discussion: its waiting view covers the screen, which takes no "
         "touches while it shows, until the answer, so the page cannot be left; ClassDiscussionChanges "
         "announces it taken"},
        {"addquestion", ChangeReach::Unreachable, "no screen calls its operation"},
        {"appGrant", ChangeReach::Unreachable, "no screen calls its operation"},
        {"appPay", ChangeReach::Unreachable, "no screen calls its operation"},
        {"appSimpleGrant", ChangeReach::Unreachable, "no screen calls its operation"},
        {"applyJoinClassroom", ChangeReach::Unreachable, "no screen calls its operation"},
        {"applyTeacher", ChangeReach::Unreachable, "no screen calls its operation"},
        {"approveFriendInvitation", ChangeReach::Unreachable, "no screen calls its operation"},
        {"approveJoinClassroom", ChangeReach::Unreachable, "no screen calls its operation"},
        {"attenQel", ChangeReach::Unreachable, "no screen calls its operation"},
        {"batchInviteMsg", ChangeReach::Unreachable,
         "only the batch invitation screen sends it, and no screen opens that screen"},
        {"callTrust", ChangeReach::Sound,
         "sent by the call watcher when a call ends, with callbacks that do nothing: no page sends it and "
         "nothing on the phone reads its answer"},
        {"cancleSend", ChangeReach::Tested,
         "a timed message's row cancels it; HomeSchoolMessageChanges announces the answer, which the lists "
         "do "
         "not read, and every open message list asks again, one opened anew before the answer included"},
        {"changebackground", ChangeReach::Tested,
         "the feed's header picture; ClassFeedChanges announces it taken and the class's feeds ask for the "
         "picture again, one opened anew before the answer included"},
        {"checkcover", ChangeReach::Unreachable,
         "no screen hands album items to the photo browser, so its cover button has nothing to act on"},
        {"comfirmAttendance", ChangeReach::Unreachable, "no screen calls its operation"},
        {"commitFeedBack", ChangeReach::Unreachable, "no screen calls its operation"},
        {"companyAppGrant", ChangeReach::Unreachable, "no screen calls its operation"},
        {"companyAppGrantNew", ChangeReach::Tested,
         "AppGrantChanges announces an order on any reply (\"AddOrder\") and an unsubscription taken "
         "(\"CancelOrder\"); the app list and the detail page ask again, even when the authorisation or "
         "detail page was left before the answer"},
        {"createAttendance", ChangeReach::Waited,
         "the leave page over the attendance calendar covers itself, navigation bar included, with its "
         "waiting view from 提交 until the answer, so it cannot be left first; AttendanceLeaves announces "
         "the "
         "leave taken and the calendar asks for its month again"},
        {"createClassroom", ChangeReach::Unreachable, "no screen calls its operation"},
        {"delAttendance", ChangeReach::Waited,
         "the calendar's leave cancel: the calendar covers itself, navigation bar included, with its "
         "waiting view until the answer, so it cannot be left first; AttendanceLeaves announces it taken and "
         "every calendar of the child asks for its month again"},
        {"delDynamics", ChangeReach::Tested,
         "the class feed's post page deletes a post or a comment; the feed drops it (ClassFeedChanges)"},
        {"deleteFriend", ChangeReach::Unreachable, "no screen calls its operation"},
        {"deleteMessage", ChangeReach::Waited,
         "a swipe in a month list: the list covers itself, navigation bar included, with its waiting view "
         "until the answer, so it cannot be left first; HomeSchoolMessageChanges announces the deletion and "
         "every open list drops the row"},
        {"deleteNobuy", ChangeReach::Tested,
         "the cart's removal and the course views' adds; KX_COURSE_UPDATE is posted for every screen "
         "(CourseBagChanges). The course page and the combo rows add without a waiting view and can be left "
         "before the answer; the cart covers itself with its waiting view until its removal's answer"},
        {"deletePhotos_classid", ChangeReach::Unreachable, "no screen calls its operation"},
        {"deleteReplyTalk", ChangeReach::Unreachable, "no screen calls its operation"},
        {"deleteTalk", ChangeReach::Unreachable, "no screen calls its operation"},
        {"deletediscuss", ChangeReach::Tested,
         "the discussion list's deletion; ClassDiscussionChanges announces it taken and every discussion "
         "list drops the row, one opened anew before the answer included"},
        {"discusspic", ChangeReach::Waited,
         "the discussion composer's picture: its waiting view covers the screen, which takes no touches "
         "while it shows, until the answer, so the page cannot be left; the path goes into the discussion "
         "sent after it"},
        {"invitationFriend", ChangeReach::Unreachable, "no screen calls its operation"},
        {"invitationJoinClassroom", ChangeReach::Unreachable, "no screen calls its operation"},
        {"inviteMsg", ChangeReach::Tested,
         "ContactInvites announces an invitation taken, from the tab's row or a contact's detail; the "
         "contacts "
         "tab refreshes the contact tables, even when the detail was left before the answer"},
        {"isOpenPhone", ChangeReach::Sound,
         "the own contact detail's public-phone switch, one change of a class at a time for the account; "
         "PublicPhoneChange owns the answer and stores what the server took in the member record and the "
         "contact tables whichever page asked, and announces the end (\"ContactPublicPhoneChangeEnded\"): a "
         "detail left before the answer and opened again shows the state taken, and one opened anew while "
         "the change is out shows its switch busy until then (the contacts tests hold both)"},
        {"joinActivity", ChangeReach::Unreachable, "no screen calls its operation"},
        {"joinSchool", ChangeReach::Unreachable, "no screen calls its operation"},
        {"kickoffClassroomMember", ChangeReach::Unreachable, "no screen calls its operation"},
        {"messageRead", ChangeReach::Sound,
         "the reader's read mark: its answer is not read, and no screen of the reading account shows a read "
         "flag (the read lists are the sender's, asked of the server when opened)"},
        {"messageReplied", ChangeReach::Sound,
         "the reply mark: its answer is not read, and no screen of the replying account shows it (the reply "
         "lists are the sender's, asked of the server when opened)"},
        {"newsCommentSubmit", ChangeReach::Unreachable, "no screen calls its operation"},
        {"olSendMessage", ChangeReach::Unreachable, "no screen calls its operation"},
        {"openEducation", ChangeReach::Waited,
         "the ordering page covers itself, back button included, with its waiting view from the send "
         "until the answer, so it cannot be left first; the plan is the server's, read at the next login"},
        {"photoupload", ChangeReach::Unreachable, "no screen calls its operation"},
        {"pphotoupload", ChangeReach::Unreachable, "no screen calls its operation"},
        {"praiseTalk", ChangeReach::Unreachable, "no screen calls its operation"},
        {"praisediscuss", ChangeReach::Tested,
         "the praise of the list row and of the detail; ClassDiscussionChanges announces it taken and the "
         "list and detail holding the discussion take it onto their record and show it"},
        {"praisedynamicnew", ChangeReach::Waited,
         "the praise of the feed and of the post page: each covers itself, navigation bar included, with its "
         "waiting view from the press until the answer, so neither can be left first; the feed reloads for a "
         "praise taken (ClassFeedChanges)"},
        {"pushCard", ChangeReach::Waited,
         "the circle post composer covers itself, navigation bar included, with its waiting view from "
         "\"发表\" until the post's answer, so it cannot be left first; CircleCardChanges announces a post "
         "taken and the circle's list and her own posts reload"},
        {"pushComment", ChangeReach::Waited,
         "the circle post page's comment covers the page, navigation bar included, with its waiting view "
         "until the answer, so it cannot be left first; CircleCardChanges announces a comment taken and the "
         "circle lists that show the post reload"},
        {"pushZan", ChangeReach::Tested,
         "CircleCardChanges announces a post's praise taken; the circle lists that show the post reload, "
         "even "
         "when the post page was left before the answer (a comment's praise shows only on the post page, "
         "which asks again when opened)"},
        {"quitClassroom", ChangeReach::Unreachable, "no screen calls its operation"},
        {"quitSchool", ChangeReach::Unreachable, "no screen calls its operation"},
        {"register", ChangeReach::Unreachable, "no screen calls its operation"},
        {"registerInfo", ChangeReach::Unreachable, "no screen calls its operation"},
        {"registerInfoNew", ChangeReach::Waited,
         "the joining page covers itself with its waiting view from the send until the answer, so it "
         "cannot be left first; the flow's next page is its to open"},
        {"registerNew", ChangeReach::Waited,
         "the registration page covers itself with its waiting view from the send until the answer, so it "
         "cannot be left first; what went unanswered is kept by UnansweredRegistrations"},
        {"registerSecondParent", ChangeReach::Waited,
         "the second parent's code page keeps its waiting view from the code check until the "
         "registration's answer, so it cannot be left first"},
        {"replyTalk", ChangeReach::Unreachable, "no screen calls its operation"},
        {"resendmessage", ChangeReach::Sound,
         "the delivery status page sends it and is the only screen that shows a recipient's state; nothing "
         "follows on its answer, and the page opened again asks the server"},
        {"resetPassword", ChangeReach::Waited,
         "the reset page covers itself with its waiting view from the send until the answer, so it cannot "
         "be left first; the owner of the saved password (PasswordSettingCommands) writes the number's saved "
         "digest, and the page hands the login screen the new password"},
        {"saveChatRecords", ChangeReach::Unreachable, "no screen calls its operation"},
        {"saveTurntableShare", ChangeReach::Sound,
         "a share-back report sent when the share SDK took the request: its reply and its failure are both "
         "ignored, and no screen shows it"},
        {"sendActivityComment", ChangeReach::Unreachable, "no screen calls its operation"},
        {"sendActivityPraise", ChangeReach::Unreachable, "no screen calls its operation"},
        {"sendClassChatAttachment", ChangeReach::Unreachable, "no screen calls its operation"},
        {"sendMachineRecord", ChangeReach::Sound,
         "the feedback page's 立即提交: the server keeps the feedback, which no screen of the phone shows or "
         "asks for; the answer's only effect is the page's own tip and leaving, so nothing is owed to a "
         "page left before it"},
        {"sendMessage", ChangeReach::Waited,
         "a composer send: from the confirmation on, the composer's waiting view covers it, navigation "
         "bar included, until the answer, so it cannot be left first; HomeSchoolMessageChanges announces "
         "the message taken and the lists reload"},
        {"sendMessageAttachment", ChangeReach::Waited,
         "the upload a composer's send waits for, behind the composer's waiting view, which stays through "
         "the message itself; a composer gone meanwhile (its account ended) sends nothing more"},
        {"sendOfficeMessage", ChangeReach::Waited,
         "the office composer's send: its waiting view covers the composer, navigation bar included, until "
         "the answer, so it cannot be left first; HomeSchoolMessageChanges announces the message taken and "
         "the office list reloads"},
        {"sendSmsToContacts", ChangeReach::Unreachable,
         "only the contacts tab's greeting panel sends it, and no contact row offers the greeting button "
         "that opens it"},
        {"sendTalk", ChangeReach::Unreachable, "no screen calls its operation"},
        {"sendTelCode", ChangeReach::Tested,
         "CampaignPhoneChecks clears \"iscode\" for a number the server verified; the shake page opened anew "
         "shows the shake view, even when the phone check was left before the answer"},
        {"sendTopicComment", ChangeReach::Unreachable, "no screen calls its operation"},
        {"sendVote", ChangeReach::Waited,
         "the parent's vote page covers itself, navigation bar included, with its waiting view from the "
         "submit until the answer, so it cannot be left first; ParentVotes announces the vote and the notice "
         "shows it answered"},
        {"sendanswerdiscussion", ChangeReach::Unreachable, "no screen calls its operation"},
        {"sendcardattachment", ChangeReach::Waited,
         "an upload the circle post composer waits for: the waiting view covers the composer, navigation bar "
         "included, from the press of \"发表\" to the post's reply, so the composer cannot be left during "
         "it; "
         "its path goes into the post sent with it"},
        {"senddynamicattachment", ChangeReach::Waited,
         "the photo and voice composers keep their waiting view, which covers the screen and takes every "
         "touch, up until the post's answer, so the page cannot be left; the voice post's composer goes on "
         "its answer and the feed reloads as it reappears"},
        {"senddynamicmsg", ChangeReach::Tested,
         "posts, comments and replies of the feed, the post page and the composers; the feed reloads "
         "(ClassFeedChanges). The feed's comment bar shows no waiting view and can be left before the "
         "answer; "
         "the post page's comment covers the page with its waiting view until the answer"},
        {"sendhomework", ChangeReach::Unreachable, "no screen calls its operation"},
        {"sendquestion", ChangeReach::Unreachable, "no screen calls its operation"},
        {"setClassroomIsAutoApprove", ChangeReach::Unreachable, "no screen calls its operation"},
        {"setPasswordOffRegister", ChangeReach::Unreachable, "no screen calls its operation"},
        {"shareClassspace", ChangeReach::Sound,
         "a campaign share: the reward is kept by the campaign's own record (ActivityDataModal) whatever "
         "page shows"},
        {"shareTopicToClass", ChangeReach::Unreachable, "no screen calls its operation"},
        {"signIn", ChangeReach::Unreachable, "no screen calls its operation"},
        {"suredredge", ChangeReach::Tested,
         "LatticeOpening stores KEY_ISOPEN_LATTICE and posts \"LatticeChanged\" for a plan the server "
         "opened; "
         "the side menu lists the class-network row, even when the offer page was skipped before the answer"},
        {"tempGroupCreate", ChangeReach::Unreachable,
         "only the group creation screen sends it, and no screen opens that screen"},
        {"updateClassroomInfo", ChangeReach::Unreachable, "no screen calls its operation"},
        {"updateClassroomVisitCard", ChangeReach::Unreachable, "no screen calls its operation"},
        {"updatePassword", ChangeReach::Tested,
         "the reply writes the saved-accounts table's digest for the account that asked, whether or not the "
         "password page still shows; the login screen's drop-down fills the password from it"},
        {"updateUserInfo", ChangeReach::Tested,
         "the avatar change (ProfileAvatarChange, not the \"my\" tab that asked) stores the saved link the "
         "side menu and the tab show and posts \"UpdateUseImage\"; the name-and-picture form has no caller"},
        {"updateUserSetting", ChangeReach::Unreachable, "no screen calls its operation"},
        {"updateUserSettingNew", ChangeReach::Waited,
         "the personal-detail editor covers itself, navigation bar included, with its waiting view from "
         "提交 until the answer, so it cannot be left first; the save is announced whether or not the editor "
         "still shows (\"UpdateChildName\", \"UPDATE_USERINFO\", the avatar link) and the parent home names "
         "the renamed child"},
        {"updatecover", ChangeReach::Unreachable,
         "no screen hands album items to the photo browser, so its cover button has nothing to act on"},
        {"updateheadphoto", ChangeReach::Unreachable, "no screen calls its operation"},
        {"upload", ChangeReach::Unreachable, "no screen calls its operation"},
        {"uploadFile", ChangeReach::Sound,
         "the parent home tab sends it and is the only screen that shows the child's photo; made once "
         "per login and never popped, it is there for every answer, which it stores in the children "
         "table; an ended account's answer is dropped"},
        {"userTemplateDelete", ChangeReach::Tested,
         "the template page deletes and closes at once; TemplateChanges announces the deletion taken "
         "(\"delete\") whichever page asked, and every template list (the choosers, the search) follows it "
         "(the management list that swipes is never opened)"},
        {"userTemplateSave", ChangeReach::Tested,
         "the composer saves a template; TemplateChanges announces it and every template list of its kind "
         "shows it from page 1"},
    };
    // The list is built on the first call and the same object is returned from then on, so callers
    // may keep references to its entries until the program ends. Being local to the function, it
    // is also ready for a caller in another source file that runs during start-up, whatever order
    // the files are initialised in. It is const because the tests share it: an entry changed by
    // one would alter what the others check.
    return list;
}

}  // namespace lumesca::test

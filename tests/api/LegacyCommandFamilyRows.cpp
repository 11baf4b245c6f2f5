/*
 * Builds the tables of expected requests for the older commands, one table per builder function. A
 * row joins a host, a path or command name and the command's own fields to a closure that makes
 * the matching API call. The small helpers at the top fix the host and the usual form, and a
 * builder then adjusts members such as the token, the signature or the files where a command
 * differs. Building a table sends nothing; the call happens when a row's closure is run. Some
 * closures first write a user id or role to the global data, and such a value stays there for what
 * runs afterwards until it is overwritten or cleared.
 */
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommandFamilyTable.h"
#include "foundation/DES3Util.h"
#include "foundation/GlobalData.h"

namespace lumesca::test {

// A path of the legacy interfaces server, as the server receives it.
WireRow legacy(std::string path, LoopbackFields own, std::function<void(Outcome&)> send) {
    // The host is the only thing chosen here; the rest comes from `onServer`. Callers that need
    // another token, no signature or attached files change the returned row, so this has to stay a
    // plain value that can be edited before it joins a table.
    return onServer(Host::Legacy, std::move(path), std::move(own), std::move(send));
}

namespace {

// The same, naming its command in `commandtype` as well.
WireRow legacyNamed(std::string command, std::string path, LoopbackFields own,
                    std::function<void(Outcome&)> send) {
    // The command name goes into the row's own `commandtype` member and not into `own`. It is
    // distinct from the `commandType` field, with a capital T, that the question lists carry among
    // their own fields; the two spellings are different keys and must not be merged.
    WireRow row = legacy(std::move(path), std::move(own), std::move(send));
    row.commandtype = std::move(command);
    return row;
}

// Counterpart of `legacy` for the API server. The path alone does not tell the host: the
// attachment upload below has a path starting with /Tarnwellapi too, yet its row is built with
// `legacy`.
WireRow apiPath(std::string path, LoopbackFields own, std::function<void(Outcome&)> send) {
    return onServer(Host::ApiServer, std::move(path), std::move(own), std::move(send));
}

// An unsigned multipart form of the legacy interfaces server, answered in plain JSON: "pic" parts.
WireRow legacyPictures(std::string path, LoopbackFields own, std::vector<std::string> pictures,
                       std::function<void(Outcome&)> send) {
    // Starts from an ordinary legacy row and switches off what the picture forms lack.
    // `plainReply` belongs with these forms because they read their reply as JSON text without
    // decrypting it; a row built here without it would script a reply they cannot read.
    WireRow row = legacy(std::move(path), std::move(own), std::move(send));
    row.isSigned = false;
    row.plainReply = true;
    // Adds one file part per picture, in the order given, each under the same field "pic" and the
    // same file name, so that two pictures differ only in their bytes. An empty vector gives no
    // file part, whereas a vector holding one empty string gives one part without content. Callers
    // below depend on that difference.
    for (std::string& picture : pictures) {
        row.files.push_back(FileSent{"pic.jpg", "image/jpg", std::move(picture), "pic"});
    }
    return row;
}

WireRow city(std::string command, LoopbackFields own, std::function<void(Outcome&)> send) {
    // City, topic and class talk commands go through the gateway, where the command is told apart
    // by its name and not by a path. They share the `Token::Record` form, so it is fixed here and
    // the table below states just names and fields.
    return gateway(std::move(command), Token::Record, std::move(own), std::move(send));
}

void storeLoginRole(const std::string& role) {
    // Writes the role that some calls read in place of an argument. The value is global and
    // outlasts the row, so a closure that depends on it must store its own role right before its
    // call and not rely on the row that ran earlier.
    GlobalData::saveToDisk_forKey(role, "KEY_LOGIN_ROLE");
}

}  // namespace

std::vector<WireRow> legacyAccountAndSocialRows() {
    // Rows that need more than a helper offers are built first as locals, adjusted, and then
    // listed below. Here the account is expected encrypted and the password exactly as passed in.
    // The expected texts are made by running the same `encrypt` at build time, so the comparison
    // holds only while equal input gives equal output.
    WireRow deviceLogin = apiPath("/Tarnwellapi/api/advancedLogin",
                                  {{"account", DES3Util::encrypt("13800000000")},
                                   {"password", "PWMD5"},
                                   {"role_pw", DES3Util::encrypt("1")},
                                   {"term_type", "2"},
                                   {"term_manufacturer", std::string(kTermManufacturer) + "WiFi"},
                                   {"term_system", "ios"},
                                   {"classid_pw_default", DES3Util::encrypt("")}},
                                  [](Outcome& o) {
                                      api().startLogin_pwd_successedBlock_failedBolck(
                                          "13800000000", "PWMD5", o.success(), o.failure());
                                  });
    // `apiPath` has no parameters for these two, so they are set on the finished row. This login
    // is expected with an empty token and without the origin, and the other login below is given
    // the same pair of settings.
    deviceLogin.token = Token::Empty;
    deviceLogin.sendsOrigin = false;
    WireRow skolvaLogin = apiPath(
        "/Tarnwellapi/api/skolva/login",
        {{"account", "sk001"}, {"password", "pw"}, {"role", "3"}, {"province", "33"}}, [](Outcome& o) {
            // The call takes account, password and province but no role, while the row expects
            // role "3". Saving it inside the closure ties it to this call: stored while the table
            // is built, it could be replaced by the "1" that a later row saves before this one has
            // run.
            storeLoginRole("3");
            api().skolvaLogin_pwd_proviceId_successedBlock_failedBolck("sk001", "pw", "33", o.success(),
                                                                       o.failure());
        });
    skolvaLogin.token = Token::Empty;
    skolvaLogin.sendsOrigin = false;
    WireRow groupList =
        onServer(Host::FileHost, "/group/grouplist",
                 {{"province", "Corvath"},
                  {"userid", ""},
                  {"groupid", ""},
                  {"type", "0"},
                  {"token", "6d2f8a1c-4b7e-4e19-9a3d-0c5b7e2f9a14"}},
                 [](Outcome& o) {
                     // The argument is a group id, yet the row expects `groupid` empty, so what
                     // the caller passes does not reach the server. The other fields are fixed
                     // values of the command as well, since the call has no other input than its
                     // two blocks.
                     api().getContacts_successedBlock_failedBolck("g-ignored", o.success(), o.failure());
                 });
    // The token this host expects is listed among the command's own fields. `Token::None`
    // therefore says that no further token is added in the usual way; it does not mean that the
    // request goes out without a `token` field.
    groupList.token = Token::None;
    groupList.sendsOrigin = false;
    // The flag `true` marks a picture, which settles the file name and the content type. The part
    // is called "file" here, where the forms from `legacyPictures` call theirs "pic". The row also
    // starts from `legacy`, so `plainReply` keeps the value it gets there.
    WireRow pictureAttachment = legacy("/Tarnwellapi/api/upload", {}, [](Outcome& o) {
        api().uploadAttachment_isPictureType_successedBlock_failedBolck(kPicture, true, o.success(),
                                                                        o.failure());
    });
    pictureAttachment.isSigned = false;
    pictureAttachment.files = {FileSent{"pic.jpg", "image/jpg", kPicture, "file"}};
    // Same command and path with the flag `false`: the bytes now go out as audio.spx with type
    // audio/spx. The pair of rows covers both branches, and the kind is decided by the flag alone,
    // as the call passes no file name.
    WireRow audioAttachment = legacy("/Tarnwellapi/api/upload", {}, [](Outcome& o) {
        api().uploadAttachment_isPictureType_successedBlock_failedBolck(kVoice, false, o.success(),
                                                                        o.failure());
    });
    audioAttachment.isSigned = false;
    audioAttachment.files = {FileSent{"audio.spx", "audio/spx", kVoice, "file"}};

    // The rows are copied into the returned vector, because elements of an initializer list are
    // constant and cannot be moved from. Labels from `named` keep rows apart where several calls
    // share one path, as the two uploads do; a failure could not be traced by the path alone.
    return {
        named("startLogin", deviceLogin),
        named("skolvaLogin", skolvaLogin),
        legacy("/Tarnwell/interfaces/question/getgradesubject", {{"id", "g3"}},
               [](Outcome& o) {
                   api().getGradeSubject_successedBlock_failedBolck("g3", o.success(), o.failure());
               }),
        legacyNamed("sendquestion", "/Tarnwell/interfaces/question/addquestion",
                    {{"userid", "1001"},
                     {"grade", "g3"},
                     {"subject", "s2"},
                     {"targetfriends", "7,8"},
                     {"content", "怎么做?"}},
                    [](Outcome& o) {
                        // This call has no user argument, but the row expects `userid` 1001.
                        // Writing the id first makes the source explicit: it is read from the
                        // global data under `kUserIdKey`, and the row would fail with another id
                        // left there.
                        GlobalData::saveToDisk_forKey("1001", GlobalData::kUserIdKey);
                        api().addQuestion_subject_targetfriends_content_successedBlock_failedBolck(
                            "g3", "s2", "7,8", "怎么做?", o.success(), o.failure());
                    }),
        named("getContacts", groupList),
        named("uploadAttachment (picture)", pictureAttachment),
        named("uploadAttachment (voice)", audioAttachment),

        legacy("/Tarnwell/interfaces/caction/queryCActionList",
               {{"userid", "1001"},
                {"classid", "c9"},
                {"type", "1"},
                {"page_size", "20"},
                {"msgid", "0"},
                {"page_no", "1"}},
               [](Outcome& o) {
                   // The six arguments are passed on unchanged as text, paging values included.
                   // The expected fields are listed by name, so their order here need not follow
                   // the order of the arguments.
                   api().DynamicList_classid_type_page_size_msgid_page_no_successedBlock_failedBolck(
                       "1001", "c9", "1", "20", "0", "1", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/caction/getcspacecommentlist",
               {{"dynamic_id", "d5"}, {"page_size", "20"}, {"msgid", "0"}, {"page_no", "2"}},
               [](Outcome& o) {
                   api().DynamicCommentsList_page_size_msgid_page_no_successedBlock_failedBolck(
                       "d5", "20", "0", "2", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/caction/classActionCom",
               {{"dynamic_id", "d5"}, {"content", "好"}, {"class_id", "-1"}},
               [](Outcome& o) {
                   // The absent class id is expected as "-1" and not as a missing or empty field.
                   // The server side of this command thus sees `class_id` in the request even when
                   // the caller has no class to name.
                   api().SendDynamicComments_content_class_id_successedBlock_failedBolck(
                       "d5", "好", std::nullopt, o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/caction/classActionPraise", {{"dynamic_id", "d5"}, {"userid", "1001"}},
               [](Outcome& o) {
                   api().PraiseDynamic_userid_successedBlock_failedBolck("d5", "1001", o.success(),
                                                                         o.failure());
               }),
        legacy("/Tarnwell/interfaces/paction/getPersonalDynamicList",
               {{"type", "1"}, {"msgid", "m4"}, {"page_size", "20"}, {"userid", "1001"}},
               [](Outcome& o) {
                   // The first argument becomes `type` and the second `msgid`. The `userid` 1001
                   // is not passed in and so has to come from the stored user; the page size of 20
                   // is fixed by the command.
                   api().getPersonalDynamicList_msgid_successedBlock_failedBolck("1", "m4", o.success(),
                                                                                 o.failure());
               }),
        named("getOtherPersonalDynamicList",
              legacy("/Tarnwell/interfaces/paction/getPersonalDynamicList",
                     {{"userid", "2002"}, {"msgid", "0"}, {"page_size", "20"}, {"type", "2"}},
                     [](Outcome& o) {
                         // Uses the same path as the list above, but the given user 2002 replaces
                         // the stored one and `type` is fixed to "2". There is no position
                         // argument here, so `msgid` is expected as "0", the same start as the
                         // next row reaches by another way.
                         api().getOtherPersonalDynamicList_successedBlock_failedBolck("2002", o.success(),
                                                                                      o.failure());
                     })),
        named("getOtherPersonalDynamicListWithUserid",
              legacy("/Tarnwell/interfaces/paction/getPersonalDynamicList",
                     {{"userid", "2002"}, {"msgid", "0"}, {"page_size", "20"}, {"type", "2"}},
                     [](Outcome& o) {
                         // The absent message id becomes "0", which makes the fields of this row
                         // identical to those of the row before. Two entry points thus lead to one
                         // request, and the labels are what tells them apart when one fails.
                         api().getOtherPersonalDynamicListWithUserid_msgid_successedBlock_failedBolck(
                             "2002", std::nullopt, o.success(), o.failure());
                     })),
        legacy("/Tarnwell/interfaces/paction/sendPersonalDynamiCcomment",
               {{"dynamic_id", "d5"}, {"content", "赞"}, {"userid", "1001"}, {"role", "1"}},
               [](Outcome& o) {
                   // The comment carries the role of its writer, which is no argument of the call.
                   // It is stored just before, for the same reason as in the login row: that row
                   // saves "3", and without this line the request could go out with that role.
                   storeLoginRole("1");
                   api().sendComment_content_successedBlock_failedBolck("d5", "赞", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/paction/upPersonalDynami", {{"dynamic_id", "d5"}},
               [](Outcome& o) {
                   api().praisePersonalDynamic_successedBlock_failedBolck("d5", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/paction/deletePersonalDynami", {{"actionId", "a8"}},
               [](Outcome& o) {
                   api().deletePersonalDynamicWithActionid_successedBlock_failedBolck("a8", o.success(),
                                                                                      o.failure());
               }),
        legacy("/Tarnwell/interfaces/diary/getdairycategory", {},
               [](Outcome& o) { api().getCategoryList_failedBolck(o.success(), o.failure()); }),
        legacy("/Tarnwell/interfaces/diary/c/getcdiarylist",
               {{"userid", "1001"}, {"page_size", "20"}, {"msgid", "0"}, {"class_id", "c9"}},
               [](Outcome& o) {
                   api().GetClassDiarylist_page_size_msgid_class_id_successedBlock_failedBolck(
                       "1001", "20", "0", "c9", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/diary/c/addcdiary",
               {{"diary_title", "春游"}, {"diary_content", "晴"}, {"class_id", "c9"}},
               [](Outcome& o) {
                   api().AddClassDiary_diary_content_class_id_successedBlock_failedBolck(
                       "春游", "晴", "c9", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/diary/adddiarycom",
               {{"diary_id", "di1"}, {"diary_type", "2"}, {"content", "好"}, {"class_id", "0"}},
               [](Outcome& o) {
                   // The class flag `true` selects `diary_type` "2", and `class_id` is expected as
                   // "0". The message id "m1" is passed but does not appear among the fields, so a
                   // comment is attached to its diary by `diary_id` alone.
                   api().addDiaryComment_content_isClass_msgId_successedBlock_failedBolck(
                       "di1", "好", true, "m1", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/diary/getpdiarylist",
               {{"diary_id", "di1"}, {"diary_type", "1"}, {"page_size", "20"}, {"msgid", "m1"}},
               [](Outcome& o) {
                   // The flag `false` gives `diary_type` "1", the other half of the mapping in the
                   // row above. Here "m1" does go out, as the position in the list, while the
                   // content argument is the one left behind; its text "unsent" makes it easy to
                   // spot should it reach the request.
                   api().getDiaryCommentList_content_isClass_msgId_successedBlock_failedBolck(
                       "di1", "unsent", false, "m1", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/diary/p/getpdiarylist",
               {{"userid", "1001"}, {"type", "1"}, {"page_size", "20"}, {"msgid", "0"}},
               [](Outcome& o) {
                   // The absent type becomes "1". It is the only argument replaced: the user, the
                   // page size and the position travel as given.
                   api().GetPersonalDiarylist_type_page_size_msgid_successedBlock_failedBolck(
                       "1001", std::nullopt, "20", "0", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/diary/p/addpdiary",
               {{"diary_title", "周记"}, {"diary_content", "雨"}, {"diary_kind", "2"}},
               [](Outcome& o) {
                   api().AddPersonalDiary_diary_content_diary_kind_successedBlock_failedBolck(
                       "周记", "雨", "2", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/diary/adddiary",
               {{"diary_title", "周记"},
                {"diary_content", "雨"},
                {"diary_kind", "2"},
                {"diary_category", "k4"},
                {"target_class_id", "c9"}},
               [](Outcome& o) {
                   // The longer form of the diary command adds a category and a target class to
                   // the three fields of the row above, and uses a path of its own. The class is
                   // sent as `target_class_id`, not as `class_id` as in the class diary row.
                   api().addDiary_diary_content_diary_kind_category_classId_successedBlock_failedBolck(
                       "周记", "雨", "2", "k4", "c9", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/articleInterface/getArticleTopList",
               {{"news_type", "-1"}, {"news_type_sort", "-1"}},
               [](Outcome& o) {
                   // Both filters are absent and both are expected as "-1". Fields are kept in the
                   // request instead of being dropped, which differs from the update time in the
                   // article list further down, where absence removes the field.
                   api().TopNewsList_news_type_sort_successedBlock_failedBolck(std::nullopt, std::nullopt,
                                                                               o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/articleInterface/classify",
               {{"news_type", "3"}, {"page_size", "20"}, {"msgid", "0"}},
               [](Outcome& o) {
                   api().NewsList_page_size_msgid_successedBlock_failedBolck("3", "20", "0", o.success(),
                                                                             o.failure());
               }),
        legacy("/Tarnwell/interfaces/album/getpalbumlist",
               {{"userid", "1001"}, {"page_size", "20"}, {"msgid", "0"}, {"type", "1"}},
               [](Outcome& o) {
                   api().Personal_AlbumList_page_size_msgid_type_successedBlock_failedBolck(
                       "1001", "20", "0", "1", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/album/addpalbum",
               {{"userid", "1001"}, {"album_name", "家"}, {"album_desc", "照片"}},
               [](Outcome& o) {
                   api().Personal_CreateAlbum_album_name_album_desc_successedBlock_failedBolck(
                       "1001", "家", "照片", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/album/getpphotolist",
               {{"album_id", "al1"}, {"userid", "2002"}, {"page_size", "20"}, {"msgid", "0"}},
               [](Outcome& o) {
                   // The owner of the album is given here, so 2002 is sent and not the stored
                   // user. The next row shows what happens when the caller leaves the owner out.
                   api().Personal_GetPicList_userId_page_size_msgid_successedBlock_failedBolck(
                       "al1", "2002", "20", "0", o.success(), o.failure());
               }),
        legacy(
            "/Tarnwell/interfaces/album/getpphotocommentlist",
            {{"album_id", "al1"},
             {"photo_id", "ph1"},
             {"userid", "1001"},
             {"page_size", "20"},
             {"msgid", "0"}},
            [](Outcome& o) {
                // With no user given, the command falls back to the stored user, 1001. A caller
                // that means someone else's album must therefore name the owner, since leaving it
                // out is not reported as an error but turns into a request about the user's own
                // pictures.
                api().Personal_GetPicCommentList_photo_id_userId_page_size_msgid_successedBlock_failedBolck(
                    "al1", "ph1", std::nullopt, "20", "0", o.success(), o.failure());
            }),
        legacy("/Tarnwell/interfaces/album/addpphotocomment",
               {{"album_id", "al1"}, {"photo_id", "ph1"}, {"userid", "2002"}, {"content", "美"}},
               [](Outcome& o) {
                   // The photo comment passes its user through: 2002 goes out although the stored
                   // user is 1001. Together with the row above it fixes the rule that the argument
                   // wins and the stored id is just the fallback.
                   api().Personal_SendPicComment_photo_id_userId_content_successedBlock_failedBolck(
                       "al1", "ph1", "2002", "美", o.success(), o.failure());
               }),
        named("UploadImage (class album)",
              legacyPictures("/Tarnwell/interfaces/album/photoupload",
                             {{"album_id", "al1"}, {"class_id", "c9"}}, {kPicture},
                             [](Outcome& o) {
                                 // A class id that is present sends the picture to the class album
                                 // path, with `class_id` and without `userid`. The next row makes
                                 // the same call without a class, and the presence of that
                                 // argument is what decides between the two.
                                 api().UploadImage_picData_classId_successedBlock_failedBolck(
                                     "al1", kPicture, "c9", o.success(), o.failure());
                             })),
        named("UploadImage (personal album, no picture)",
              legacyPictures("/Tarnwell/interfaces/album/pphotoupload",
                             {{"userid", "1001"}, {"album_id", "al1"}}, {},
                             [](Outcome& o) {
                                 // Without a class the path changes to the personal one, and
                                 // `userid` 1001 takes the place of `class_id`. The missing
                                 // picture leads to no file part at all. This is unlike the
                                 // question and answer forms in the learning table, which send one
                                 // empty part in that case.
                                 api().UploadImage_picData_classId_successedBlock_failedBolck(
                                     "al1", std::nullopt, std::nullopt, o.success(), o.failure());
                             })),
        legacy("/Tarnwell/interfaces/album/getcalbumlist",
               {{"userid", "1001"}, {"class_id", "c9"}, {"page_size", "20"}, {"msgid", "0"}},
               [](Outcome& o) {
                   api().Classes_AlbumList_class_id_page_size_msgid_successedBlock_failedBolck(
                       "1001", "c9", "20", "0", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/album/addcalbum",
               {{"userid", "1001"}, {"class_id", "c9"}, {"album_name", "运动会"}, {"album_desc", "跑"}},
               [](Outcome& o) {
                   api().Classes_CreateAlbum_class_id_album_name_album_desc_successedBlock_failedBolck(
                       "1001", "c9", "运动会", "跑", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/album/getcphotolist",
               {{"album_id", "al2"}, {"class_id", "c9"}, {"page_size", "20"}, {"msgid", "0"}},
               [](Outcome& o) {
                   // The class album lists take the class in the place where the personal ones
                   // take the user, and use paths with "c" for "p". Album "al2" is used in these
                   // rows and "al1" in the personal ones, so a mix-up between the two families
                   // shows in the fields too.
                   api().Classes_GetPicList_class_id_page_size_msgid_successedBlock_failedBolck(
                       "al2", "c9", "20", "0", o.success(), o.failure());
               }),
        legacy(
            "/Tarnwell/interfaces/album/getcphotocommentlist",
            {{"album_id", "al2"},
             {"class_id", "c9"},
             {"photo_id", "ph2"},
             {"page_size", "20"},
             {"msgid", "0"}},
            [](Outcome& o) {
                // Five fields without a `userid`: the class and the photo identify the comments.
                // The personal counterpart above has the user in place of the class, which is why
                // the two cannot share one list of fields.
                api().Classes_GetPicCommentList_class_id_photo_id_page_size_msgid_successedBlock_failedBolck(
                    "al2", "c9", "ph2", "20", "0", o.success(), o.failure());
            }),
        legacy("/Tarnwell/interfaces/album/addcphotocomment",
               {{"album_id", "al2"}, {"class_id", "c9"}, {"photo_id", "ph2"}, {"content", "棒"}},
               [](Outcome& o) {
                   api().Classes_SendPicComment_class_id_photo_id_content_successedBlock_failedBolck(
                       "al2", "c9", "ph2", "棒", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/weibo/queryWbList",
               {{"userid", "1001"}, {"page_size", "20"}, {"msgid", "0"}, {"type", "1"}},
               [](Outcome& o) {
                   // The type "1" is the last argument and goes out as given; neither it nor the
                   // page size is filled in by this command, unlike the personal activity lists
                   // above.
                   api().WeiboList_page_size_msgid_type_successedBlock_failedBolck("1001", "20", "0", "1",
                                                                                   o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/weibo/praiseWbs", {{"userid", "1001"}, {"blog_id", "b3"}},
               [](Outcome& o) {
                   api().WeiboPraise_blog_id_successedBlock_failedBolck("1001", "b3", o.success(),
                                                                        o.failure());
               }),
        legacy("/Tarnwell/interfaces/weibo/queryWbComList",
               {{"blog_id", "b3"}, {"page_size", "20"}, {"msgid", "0"}, {"page_no", "1"}},
               [](Outcome& o) {
                   api().WeiboCommentList_page_size_msgid_page_no_successedBlock_failedBolck(
                       "b3", "20", "0", "1", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/weibo/commentWb", {{"blog_id", "b3"}, {"content", "同意"}},
               [](Outcome& o) {
                   api().WeiboSendComment_content_successedBlock_failedBolck("b3", "同意", o.success(),
                                                                             o.failure());
               }),
        legacy(
            "/Tarnwell/interfaces/weibo/deleteWb", {{"talk_id", "t4"}},
            [](Outcome& o) { api().deleteWeibo_successedBlock_failedBolck("t4", o.success(), o.failure()); }),
        named("SendNewWeibo",
              legacyPictures("/Tarnwell/interfaces/weibo/addWb",
                             {{"userid", "1001"}, {"content", "今天"}, {"reply_blog_id", "b3"}},
                             {"first", "second", "third"},
                             [](Outcome& o) {
                                 // Three pictures with different contents check that each one is
                                 // sent and that their order is kept. The parts share their field
                                 // and file name, so equal contents would hide a swapped or
                                 // repeated picture. The texts need not be real images, since the
                                 // row compares bytes.
                                 api().SendNewWeibo_content_reply_blog_id_pic_successedBlock_failedBolck(
                                     "1001", "今天", "b3", {"first", "second", "third"}, o.success(),
                                     o.failure());
                             })),
    };
}

std::vector<WireRow> legacyLearningRows() {
    // `FileSent` is given three values here and no part name, so the name is the default of that
    // type and not the "pic" or "file" stated elsewhere. The form is unsigned like the other
    // uploads, but it has no fields of its own.
    WireRow headPicture = legacy("/Tarnwell/interfaces/usersettings/updateheadphoto", {}, [](Outcome& o) {
        api().uploadHeadPic_successedBlock_failedBolck(kPicture, o.success(), o.failure());
    });
    headPicture.isSigned = false;
    headPicture.files = {FileSent{"pic.jpg", "image/jpg", kPicture}};
    // Without picture data the request still goes out, as the same unsigned form with no file
    // part. The row keeps its `files` empty on purpose of the case: a caller without a picture is
    // not turned away before sending, as it is by `uploadAttachment`.
    WireRow headFieldsAlone = legacy("/Tarnwell/interfaces/usersettings/updateheadphoto", {}, [](Outcome& o) {
        api().uploadHeadPic_successedBlock_failedBolck(std::nullopt, o.success(), o.failure());
    });
    headFieldsAlone.isSigned = false;
    // `userid` 1001 comes from the stored user, as the call passes just grade, subject, friends,
    // content and pictures. The path is the same as for the plain question in the first table, but
    // that one is signed and names its command, while this form does neither.
    WireRow question = legacyPictures(
        "/Tarnwell/interfaces/question/addquestion",
        {{"userid", "1001"}, {"grade", "g3"}, {"subject", "s2"}, {"targetfriends", "7"}, {"content", "题"}},
        {"p1", "p2"}, [](Outcome& o) {
            api().uploadQuestion_subject_targetfriends_content_arrPic_successedBlock_failedBolck(
                "g3", "s2", "7", "题", {"p1", "p2"}, o.success(), o.failure());
        });
    // The call passes an empty list of pictures, yet the row expects one file part with no
    // content. That is the meaning of the vector with one empty string; replacing it by an empty
    // vector would expect a form without any "pic" part.
    WireRow questionWithoutPictures = legacyPictures(
        "/Tarnwell/interfaces/question/addquestion",
        {{"userid", "1001"}, {"grade", "g3"}, {"subject", "s2"}, {"targetfriends", "7"}, {"content", "题"}},
        {""}, [](Outcome& o) {
            api().uploadQuestion_subject_targetfriends_content_arrPic_successedBlock_failedBolck(
                "g3", "s2", "7", "题", {}, o.success(), o.failure());
        });
    // The id of the question goes out as `msgid`. `legacyPictures` has no parameter for a command
    // name, so `commandtype` is set on the finished row; the question form above goes without one,
    // which is why the helper does not ask for it.
    WireRow answer = legacyPictures("/Tarnwell/interfaces/question/addcomment",
                                    {{"msgid", "q1"}, {"content", "答"}}, {kPicture}, [](Outcome& o) {
                                        api().addAnswer_content_picData_successedBlock_failedBolck(
                                            "q1", "答", kPicture, o.success(), o.failure());
                                    });
    answer.commandtype = "addcomment";
    // An absent picture also leads to one empty "pic" part, as an empty list does for questions.
    // The command name has to be set here again, because this row is built on its own and takes
    // nothing over from `answer`.
    WireRow answerWithoutPicture =
        legacyPictures("/Tarnwell/interfaces/question/addcomment", {{"msgid", "q1"}, {"content", "答"}}, {""},
                       [](Outcome& o) {
                           api().addAnswer_content_picData_successedBlock_failedBolck(
                               "q1", "答", std::nullopt, o.success(), o.failure());
                       });
    answerWithoutPicture.commandtype = "addcomment";
    // Expected fields of a video search without filters, where "-1" marks a filter that is not
    // set. It is shared by two rows, and one of them replaces the last entry to get another page
    // size. `page_size` must therefore stay at the end of this list; a field added behind it would
    // be overwritten instead.
    const LoopbackFields unfilteredVideos{{"keystring", "数学"}, {"xuduan", "-1"},  {"period", "-1"},
                                          {"graderange", "-1"},  {"subject", "-1"}, {"version", "-1"},
                                          {"restype", "-1"},     {"page", "1"},     {"page_size", "2"}};

    return {
        named("uploadHeadPic", headPicture),
        named("uploadHeadPic (no picture)", headFieldsAlone),
        legacy(
            "/Tarnwell/interfaces/usersettings/updatepassword", {{"New_pwd", "new"}, {"Original_pwd", "old"}},
            [](Outcome& o) {
                // The new password is the first argument and the old one the second. Swapping them
                // in a call would still compile, as both are text; the distinct values "new" and
                // "old" make the row notice it. The field names begin with a capital letter and
                // are compared as written.
                api().resetPassword_oldPwd_successedBlock_failedBolck("new", "old", o.success(), o.failure());
            }),
        named("getNewList_msgId_newsType",
              legacy("/Tarnwell/interfaces/articleInterface/getArticleList",
                     {{"keystring", "k"}, {"msgid", "m1"}, {"news_type", "3"}, {"page_size", "20"}},
                     [](Outcome& o) {
                         // Three arguments become `keystring`, `msgid` and `news_type`, and the
                         // page size of 20 is added by the command. The next row shares this path
                         // and differs by one more field, so both carry a label.
                         api().getNewList_msgId_newsType_successedBlock_failedBolck("k", "m1", "3",
                                                                                    o.success(), o.failure());
                     })),
        named(
            "getNewList_msgId_page_newsType",
            legacy(
                "/Tarnwell/interfaces/articleInterface/getArticleList",
                {{"keystring", "k"}, {"msgid", "m1"}, {"news_type", "3"}, {"page_size", "20"}, {"page", "4"}},
                [](Outcome& o) {
                    // The page is passed as a number and expected as the text "4". The field is
                    // extra to the position in `msgid`, which is sent as well, so giving a page
                    // does not replace the message id.
                    api().getNewList_msgId_page_newsType_successedBlock_failedBolck("k", "m1", 4, "3",
                                                                                    o.success(), o.failure());
                })),
        named("getNewList_updatetime (with a time)",
              legacy("/Tarnwell/interfaces/articleInterface/getArticleList",
                     {{"keystring", "k"},
                      {"news_type", "3"},
                      {"news_type_sort", "-1"},
                      {"page_size", "20"},
                      {"updatetime", "2016-05-04 10:00:00"}},
                     [](Outcome& o) {
                         // This variant places the reader by time and has no `msgid`. The time is
                         // sent as the text it was given, without conversion, and the absent sort
                         // is filled in as "-1".
                         api().getNewList_updatetime_newsType_news_type_sort_successedBlock_failedBolck(
                             "k", "2016-05-04 10:00:00", "3", std::nullopt, o.success(), o.failure());
                     })),
        named("getNewList_updatetime (without)",
              legacy("/Tarnwell/interfaces/articleInterface/getArticleList",
                     {{"keystring", "k"}, {"news_type", "3"}, {"news_type_sort", "2"}, {"page_size", "20"}},
                     [](Outcome& o) {
                         // Without a time the `updatetime` field is left out altogether, not sent
                         // empty and not replaced by "-1". The sort is given this time and goes
                         // out as "2", so the two rows together cover presence and absence of both
                         // optional arguments.
                         api().getNewList_updatetime_newsType_news_type_sort_successedBlock_failedBolck(
                             "k", std::nullopt, "3", "2", o.success(), o.failure());
                     })),
        named("getNewList_withType",
              legacy("/Tarnwell/interfaces/articleInterface/getArticleList",
                     {{"keystring", "k"}, {"news_type", "-1"}, {"news_type_sort", "-1"}, {"page_size", "2"}},
                     [](Outcome& o) {
                         // Neither the type 0 nor the message id "m1" shows up in the expected
                         // fields: both news filters are "-1". The page size for this call is 2,
                         // where the other article lists ask for 20.
                         api().getNewList_withType_msgId_successedBlock_failedBolck("k", 0, "m1", o.success(),
                                                                                    o.failure());
                     })),
        legacyNamed("getNewsCommentsList", "/Tarnwell/interfaces/articleInterface/getNewsCommentsList",
                    {{"newsid", "n1"}, {"commentid", "c0"}, {"page_size", "100"}},
                    [](Outcome& o) {
                        // The command is named in `commandtype` and again at the end of the path.
                        // Comments are fetched 100 at a time, a size the caller cannot choose,
                        // starting from the comment id that was passed.
                        api().getNewsCommentList_commentIdStr_successedBlock_failedBolck(
                            "n1", "c0", o.success(), o.failure());
                    }),
        legacyNamed("newsCommentSubmit", "/Tarnwell/interfaces/articleInterface/newsCommentSubmit",
                    {{"newsid", "n1"}, {"content", "好文"}},
                    [](Outcome& o) {
                        api().commentNews_content_successedBlock_failedBolck("n1", "好文", o.success(),
                                                                             o.failure());
                    }),
        legacyNamed(
            "getNewsCategoryList", "/Tarnwell/interfaces/articleInterface/getNewsCategoryList", {},
            [](Outcome& o) { api().getNewsInformationSectionList_failedBolck(o.success(), o.failure()); }),
        legacy("/Tarnwell/interfaces/articleInterface/getNewsInfo", {{"news_id", "n1"}},
               [](Outcome& o) {
                   api().getNewsDetail_successedBlock_failedBolck("n1", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/articleInterface/getArticleType", {},
               [](Outcome& o) { api().getNewsCategoryList_failedBolck(o.success(), o.failure()); }),
        legacy("/Tarnwell/interfaces/articleInterface/getDayCount", {},
               [](Outcome& o) { api().getDaycountWithsuccessBlock_failedBolck(o.success(), o.failure()); }),

        legacy("/Tarnwell/interfaces/microClassroom/getResourceTopList", {},
               [](Outcome& o) { api().getVideoFilterCategpry_failedBolck(o.success(), o.failure()); }),
        named(
            "getResourceList (filtered)",
            legacyNamed(
                "getvideolist", "/Tarnwell/interfaces/microClassroom/getvideolist",
                {{"keystring", "数学"},
                 {"xuduan", "x1"},
                 {"period", "t2"},
                 {"graderange", "g3"},
                 {"subject", "s4"},
                 {"version", "v5"},
                 {"restype", "r6"},
                 {"page", "7"},
                 {"page_size", "20"}},
                [](Outcome& o) {
                    // The filters have distinct values, x1 to r6, so that two exchanged filters
                    // would be caught; the term, for instance, must arrive as `period`. The
                    // message id "unsent" has no field, because this list is read by page: the
                    // number 7 becomes the text "7".
                    api()
                        .getResourceList_studyDuration_term_graderange_subject_version_restype_msgId_page_successedBlock_failedBolck(
                            "数学", "x1", "t2", "g3", "s4", "v5", "r6", "unsent", 7, o.success(),
                            o.failure());
                })),
        named(
            "getResourceList (by type)",
            legacyNamed("getvideolist", "/Tarnwell/interfaces/microClassroom/getvideolist", unfilteredVideos,
                        [](Outcome& o) {
                            // The simple search fills the same nine fields as the filtered one,
                            // with the filters at "-1" and the first page. Type 0 and "m1" are not
                            // sent. The expected page size is 2, the value held in the shared
                            // list.
                            api().getResourceList_withType_msgId_successedBlock_failedBolck(
                                "数学", 0, "m1", o.success(), o.failure());
                        })),
        legacyNamed("getvideocommentlist", "/Tarnwell/interfaces/microClassroom/getvideocommentlist",
                    {{"videoid", "v1"}, {"msgid", "0"}, {"page_size", "100"}},
                    [](Outcome& o) {
                        // The position "0" is passed by the caller, while the page size of 100 is
                        // fixed by the command. The related videos below use the same two
                        // arguments with a page size of 40, so the size belongs to the command and
                        // not to the kind of arguments.
                        api().getResourceCommentList_msgId_successedBlock_failedBolck("v1", "0", o.success(),
                                                                                      o.failure());
                    }),
        legacy("/Tarnwell/interfaces/microClassroom/sendvideocomment",
               {{"videoid", "v1"}, {"content", "清楚"}, {"commentid", "0"}},
               [](Outcome& o) {
                   // The call gives the video and the text; `commentid` "0" is added by the
                   // command. The comment on a resource packet further down sends an empty
                   // `commentid` instead, so the two cannot be served by one shared default.
                   api().commentResource_content_successedBlock_failedBolck("v1", "清楚", o.success(),
                                                                            o.failure());
               }),
        legacyNamed("getvideorelevantlist", "/Tarnwell/interfaces/microClassroom/getvideorelevantlist",
                    {{"videoid", "v1"}, {"msgid", "0"}, {"page_size", "40"}},
                    [](Outcome& o) {
                        api().getRelatedResourceList_msgId_successedBlock_failedBolck("v1", "0", o.success(),
                                                                                      o.failure());
                    }),
        named("favWithStatus",
              legacy("/Tarnwell/interfaces/microClassroom/collect", {{"msgid", "v1"}, {"flag", "1"}},
                     [](Outcome& o) {
                         // The status `true` becomes `flag` "1", and the video id travels under
                         // the name `msgid`. The row that cancels a stored resource uses this path
                         // too, with "0", and so covers the opposite value.
                         api().favWithStatus_WithVideoId_successedBlock_failedBolck(true, "v1", o.success(),
                                                                                    o.failure());
                     })),
        named("getCollectResourceList",
              legacyNamed(
                  "getcollectlist", "/Tarnwell/interfaces/microClassroom/getcollectlist",
                  [&unfilteredVideos] {
                      // This closure runs at once while the table is built, so its reference to
                      // the local list is still valid. It works on a copy and exchanges the last
                      // entry, giving a page size of 20; changing the shared list itself would
                      // also alter what it holds for other uses.
                      LoopbackFields fields = unfilteredVideos;
                      fields.back() = {"page_size", "20"};
                      return fields;
                  }(),
                  [](Outcome& o) {
                      // Type 3 and "m1" are absent from the fields, as in the search by type
                      // above. The key word 数学 is sent, and the request goes out under its own
                      // command name and path in spite of the otherwise equal fields.
                      api().getCollectResourceList_withType_msgId_successedBlock_failedBolck(
                          "数学", 3, "m1", o.success(), o.failure());
                  })),
        named("cancelResourceStoreWithMsgId",
              legacy("/Tarnwell/interfaces/microClassroom/collect", {{"msgid", "v1"}, {"flag", "0"}},
                     [](Outcome& o) {
                         // The caller passes "1" and the row expects "0": cancelling fixes the
                         // flag and does not forward the argument. Passing the opposite value is
                         // what makes this visible, since with "0" on both sides a forwarded
                         // argument would look the same.
                         api().cancelResourceStoreWithMsgId_flag_successBlock_failedBolck(
                             "v1", "1", o.success(), o.failure());
                     })),
        named("cancelAnswerStoreWithMsgId",
              legacy("/Tarnwell/interfaces/microClassroom/batchremcollect",
                     {{"msgids", "a1,a2"}, {"type", "1"}},
                     [](Outcome& o) {
                         // The argument is "0" while `type` must be "1", again a fixed value that
                         // differs from what was passed. The ids go out as one comma-separated
                         // text in `msgids`, so removing one or several answers is a single
                         // request.
                         api().cancelAnswerStoreWithMsgId_flag_successBlock_failedBolck(
                             "a1,a2", "0", o.success(), o.failure());
                     })),
        legacy("/Tarnwell/interfaces/microClassroom/qcollectlist",
               {{"paging_id", "12"}, {"pagesize", "20"}, {"collection_type", "2"}},
               [](Outcome& o) {
                   // Numbers are expected in plain decimal text: 12, 20 and 2. The names differ
                   // from those of the other lists, with `paging_id` for the position and
                   // `pagesize` written without an underscore, and have to match letter for
                   // letter.
                   api().answerListWithPagingid_pagesize_collectionType_successBlock_failedBolck(
                       12, 20, 2, o.success(), o.failure());
               }),
        legacyNamed("sendanswerdiscussion", "/Tarnwell/interfaces/question/sendanswerdiscussion",
                    {{"answer_id", "a1"}, {"content", "补充"}},
                    [](Outcome& o) {
                        // The answer id is sent as `answer_id`, unlike the answer form, where the
                        // id of the question travels as `msgid`. This command is an ordinary
                        // signed row with no file part.
                        api().addComment_content_successedBlock_failedBolck("a1", "补充", o.success(),
                                                                            o.failure());
                    }),

        legacy("/Tarnwell/interfaces/product/getProductType", {{"user_type", "1"}},
               [](Outcome& o) { api().getResourceFilterCategoryList_failedBolck(o.success(), o.failure()); }),
        named(
            "getResourcePacketList (restype given)",
            legacy(
                "/Tarnwell/interfaces/product/getSeekResource",
                {{"pagingid", "0"},
                 {"subject", "-1"},
                 {"keystring", "k"},
                 {"page_size", "10"},
                 {"restype", "3"}},
                [](Outcome& o) {
                    // The absent subject becomes "-1", while the given `restype` "3" is added as a
                    // field. The page size is an argument here and goes out as the 10 that was
                    // passed, not as a fixed number.
                    api().getResourcePacketList_subjectId_restype_WithKey_WithSize_successedBlock_failedBolck(
                        "0", std::nullopt, "3", "k", "10", o.success(), o.failure());
                })),
        named(
            "getResourcePacketList (restype empty)",
            legacy(
                "/Tarnwell/interfaces/product/getSeekResource",
                {{"pagingid", "0"}, {"subject", "s2"}, {"keystring", "k"}, {"page_size", "10"}},
                [](Outcome& o) {
                    // An empty `restype` removes the field, where an absent subject would be
                    // filled in with "-1". The two optional filters of one call thus follow
                    // different rules, and merging them into one helper would change the request.
                    api().getResourcePacketList_subjectId_restype_WithKey_WithSize_successedBlock_failedBolck(
                        "0", "s2", "", "k", "10", o.success(), o.failure());
                })),
        legacy("/Tarnwell/interfaces/product/getRecommendInformation", {{"restype", "2"}},
               [](Outcome& o) {
                   api().getStudyTopRecommend_successedBlock_failedBolck("2", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/getResourceList", {{"restype", "2"}},
               [](Outcome& o) {
                   api().getResourcePacket_successedBlock_failedBolck("2", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/getpackagerescourse", {{"srcid", "-1"}, {"packageid", "pk1"}},
               [](Outcome& o) {
                   // The first argument is absent and goes out as `srcid` "-1"; the packet id is
                   // the second. Both are text, so the order has to be watched when this call is
                   // changed.
                   api().getResourcePacketInfo_packetId_successedBlock_failedBolck(std::nullopt, "pk1",
                                                                                   o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/getcourserelevantlist", {{"resid", "-1"}},
               [](Outcome& o) {
                   // An absent resource id is expected as "-1" here. The comment list in the next
                   // row sends the same field empty when the id is absent, so the default depends
                   // on the command and not on the field name.
                   api().getResourceRelatedList_successedBlock_failedBolck(std::nullopt, o.success(),
                                                                           o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/getcoursecomment",
               {{"msgid", "0"}, {"resid", ""}, {"page_size", "20"}},
               [](Outcome& o) {
                   // `resid` is kept in the request but left empty. Note the order of the
                   // arguments: the position comes first and the resource second, the reverse of
                   // the video comment list above.
                   api().getResourcePacketCommentList_resId_successedBlock_failedBolck(
                       "0", std::nullopt, o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/sendUserComment",
               {{"resid", "r1"}, {"commentid", ""}, {"content", "实用"}},
               [](Outcome& o) {
                   // `commentid` is present and empty although the call offers no such argument.
                   // Dropping it from the row would mean expecting a smaller request than the
                   // command makes.
                   api().uploadResPacket_content_successedBlock_failedBolck("r1", "实用", o.success(),
                                                                            o.failure());
               }),
        named("favResPacket",
              legacy("/Tarnwell/interfaces/product/insertResourceCollect", {{"msgid", "pk1"}, {"type", "0"}},
                     [](Outcome& o) {
                         // The flag `false` becomes `type` "0" on the path that also serves
                         // adding, so one path handles both directions. The row below reaches the
                         // same request through the cancelling call.
                         api().favResPacket_isFav_successedBlock_failedBolck("pk1", false, o.success(),
                                                                             o.failure());
                     })),
        named("cancelPackageStoreWithMsgId",
              legacy("/Tarnwell/interfaces/product/insertResourceCollect", {{"msgid", "pk1"}, {"type", "0"}},
                     [](Outcome& o) {
                         // As with the stored videos, the argument "1" is passed and "0" is
                         // expected. The cancelling call settles the value itself, whatever flag
                         // its caller hands over.
                         api().cancelPackageStoreWithMsgId_flag_successBlock_failedBolck(
                             "pk1", "1", o.success(), o.failure());
                     })),
        legacy("/Tarnwell/interfaces/product/getProductCollect", {{"favid", "5"}, {"pagesize", "20"}},
               [](Outcome& o) {
                   // The position and page size are numbers in the call and text in the request.
                   // This list and the next take the same arguments and differ in the path alone,
                   // so a command sent to the wrong one of the two shows up there and not in the
                   // fields.
                   api().packageListWithFavid_pagesize_successBlock_failedBolck(5, 20, o.success(),
                                                                                o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/getResourceCollect", {{"favid", "5"}, {"pagesize", "20"}},
               [](Outcome& o) {
                   api().resourceListWithFavid_pagesize_successBlock_failedBolck(5, 20, o.success(),
                                                                                 o.failure());
               }),

        legacy(
            "/Tarnwell/interfaces/paction/sharePersonalDynami",
            {{"type", "2"},
             {"user_type", "1"},
             {"share_pic_url", "http://p/x.jpg"},
             {"share_titile", "标题"},
             {"share_sub_titile", "副"},
             {"share_desc", "说明"},
             {"share_src_id", "src1"}},
            [](Outcome& o) {
                // Maps two numbers and five texts to fields. The keys `share_titile` and
                // `share_sub_titile` are written as the command sends them, so they must not be
                // respelled on one side only. Each text has its own value, which reveals a title
                // exchanged with the subtitle or the description.
                api()
                    .shareResourceTyoe_userType_sharePicUrl_shareTitle_subTitle_shareDes_shareSrcId_successBlock_failedBolck(
                        2, 1, "http://p/x.jpg", "标题", "副", "说明", "src1", o.success(), o.failure());
            }),
        named(
            "sameAgeUserId",
            legacy(
                "/Tarnwell/interfaces/question/sameagelist",
                {{"userid", "1001"},
                 {"list_type", "ask"},
                 {"msg_id", "9"},
                 {"page_size", "20"},
                 {"keystring", "k"},
                 {"grade", "3"},
                 {"subject", "2"}},
                [](Outcome& o) {
                    // Everything is chosen by the caller, including the user and the list type.
                    // Numbers such as the message id 9 and the grade 3 become text. The question
                    // list of type 0 also uses this path, but without grade and subject, so the
                    // path does not fix the set of fields.
                    api()
                        .sameAgeUserId_listType_msgId_pageSize_keystring_grade_subject_successBlock_failedBolck(
                            "1001", "ask", 9, 20, "k", 3, 2, o.success(), o.failure());
                })),
        named("detaileAnswerInfoWithMsgId",
              legacy("/Tarnwell/interfaces/question/questionbyid", {{"msg_id", "9"}},
                     [](Outcome& o) {
                         api().detaileAnswerInfoWithMsgId_successBlock_failedBolck(9, o.success(),
                                                                                   o.failure());
                     })),
        legacy("/Tarnwell/interfaces/question/storeanswer", {{"msg_id", "9"}, {"type", "1"}},
               [](Outcome& o) {
                   // The type 1 is passed through as "1". The resource row that follows has the
                   // same two fields with type 0, and the differing values show that the number is
                   // forwarded and not fixed, in contrast to the cancelling calls above.
                   api().storeAnswerWithMsgId_type_successBlock_failedBolck(9, 1, o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/storeresource", {{"msg_id", "9"}, {"type", "0"}},
               [](Outcome& o) {
                   api().storeResourceWithMsgId_type_successBlock_failedBolck(9, 0, o.success(), o.failure());
               }),
        legacyNamed("getdailyhomeworklist", "/Tarnwell/interfaces/onlineanswer/getdailyhomeworklist",
                    {{"subjecttype", "2"}, {"date_count", "30"}, {"date", "0"}},
                    [](Outcome& o) {
                        // The subject type is the single input. The count of 30 and the date "0"
                        // are set by the command, so a caller cannot ask for another span through
                        // this call.
                        api().getDailyHomeworkList_successedBlock_failedBolck("2", o.success(), o.failure());
                    }),
        legacyNamed("sendhomework", "/Tarnwell/interfaces/onlineanswer/sendhomework",
                    {{"itemid", "i1"}, {"student_id", "st1"}, {"answer", R"(["B","A"])"}},
                    [](Outcome& o) {
                        // The answers are given as an object but sent as an array of its values:
                        // {"q1":"B","q2":"A"} becomes ["B","A"]. The keys are lost, so the order
                        // carries the meaning. The JSON library keeps object keys sorted by
                        // default, which puts q1 before q2 whatever order the caller wrote them
                        // in.
                        api().uploadAnswer_answer_studentId_successedBlock_failedBolck(
                            "i1", nlohmann::json{{"q1", "B"}, {"q2", "A"}}, "st1", o.success(), o.failure());
                    }),
        named("uploadQuestion", question),
        named("uploadQuestion (no pictures)", questionWithoutPictures),
        named("addAnswer", answer),
        named("addAnswer (no picture)", answerWithoutPicture),
    };
}

std::vector<WireRow> regionAndFriendRows() {
    // Built with `bare`, as this is a GET without fields: the class id is part of the path. The id
    // "c9" needs no escaping, so this row covers the ordinary case only.
    WireRow qrImage =
        bare(Host::ApiServer, "GET", "/Tarnwellapi/api/code/image/class/c9", {},
             [](Outcome& o) { api().getQRImage_successedBlock_failedBolck("c9", o.success(), o.failure()); });
    return {
        legacy(
            "/Tarnwell/interfaces/friend/addfriendship", {{"id", "2002"}},
            [](Outcome& o) { api().addFriend_successedBlock_failedBolck("2002", o.success(), o.failure()); }),
        legacy("/Tarnwell/interfaces/friend/newfriendlist", {},
               [](Outcome& o) { api().getUnCheckedFriends_failedBolck(o.success(), o.failure()); }),
        legacy("/Tarnwell/interfaces/friend/confirmfriendship",
               {{"id", "77"}, {"inviteid", "inv9"}, {"confirm_friendship", "2"}},
               [](Outcome& o) {
                   // Three rules meet here. The id is the number 77 in the request object and
                   // becomes the text "77"; the refusal `false` becomes "2", not "0"; and the name
                   // in the object is not sent. Callers can thus hand over a whole friend request
                   // entry without trimming it first.
                   api().confirmAddReq_isAdd_successedBlock_failedBolck(
                       nlohmann::json{{"id", 77}, {"inviteid", "inv9"}, {"name", "王"}}, false, o.success(),
                       o.failure());
               }),
        legacy("/Tarnwell/interfaces/regiset/show",
               {{"phone", "13800000000"}, {"dentify", "d1"}, {"password", "pw"}, {"nickname", "小王"}},
               [](Outcome& o) {
                   // The province "33" is passed but is not expected among the fields. The
                   // registration by account in the next row does send its province, so the two
                   // calls must not be given one common list of fields.
                   api().getRelated_WithProviceId_WithDen_WithPwd_nickName_successedBlock_failedBolck(
                       "13800000000", "33", "d1", "pw", "小王", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/regiset/save",
               {{"province", "33"}, {"phone", "sk001"}, {"password", "pw"}, {"nickname", "小王"}},
               [](Outcome& o) {
                   // The account "sk001" travels in the field `phone`, although it is no phone
                   // number. The province comes second in the call and is sent this time.
                   api().registerWithSkolvaAccount_WithProvice_WithPwd_nickName_successedBlock_failedBolck(
                       "sk001", "33", "pw", "小王", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/common/getvalidcode", {{"p", "13800000000"}, {"m", "1"}},
               [](Outcome& o) {
                   api().getVerifyCode_m_successedBlock_failedBolck("13800000000", "1", o.success(),
                                                                    o.failure());
               }),
        named(
            "resetPasswordWithUseraccount",
            legacy("/Tarnwell/interfaces/usersettings/forgetPassword",
                   {{"useraccount", "sk001"}, {"phone", "13800000000"}, {"vcode", "5521"}, {"newpwd", "np"}},
                   [](Outcome& o) {
                       // Account and phone are separate arguments with different values, so the
                       // row can tell which of them lands in which field. The next row is the
                       // variant for users who are known by their phone.
                       api().resetPasswordWithUseraccount_phone_vcode_newpwd_successedBlock_failedBolck(
                           "sk001", "13800000000", "5521", "np", o.success(), o.failure());
                   })),
        named("resetPasswordWithPhone",
              legacy("/Tarnwell/interfaces/usersettings/forgetPassword",
                     {{"useraccount", "13800000000"},
                      {"phone", "13800000000"},
                      {"vcode", "5521"},
                      {"newpwd", "np"}},
                     [](Outcome& o) {
                         // One argument fills two fields: the phone is sent as `useraccount` as
                         // well as `phone`. The path and the set of fields are those of the row
                         // above, so the server needs no special case for the shorter call.
                         api().resetPasswordWithPhone_vcode_newpwd_successedBlock_failedBolck(
                             "13800000000", "5521", "np", o.success(), o.failure());
                     })),
        legacy(
            "/Tarnwell/interfaces/common/getcitys", {{"province_id", "33"}},
            [](Outcome& o) { api().getCityInfo_successedBlock_failedBolck("33", o.success(), o.failure()); }),
        legacy("/Tarnwell/interfaces/common/getdistricts", {{"city_id", "3301"}},
               [](Outcome& o) {
                   api().getZoneInfo_successedBlock_failedBolck("3301", o.success(), o.failure());
               }),
        named("getSchoolInfo",
              legacy("/Tarnwell/interfaces/common/getareaschool", {{"district_id", "330102"}},
                     [](Outcome& o) {
                         // The path is shared with the grade list in the next row. What the
                         // request asks for depends on its single field: `district_id` here,
                         // `school_id` there. A renamed field would therefore change the question
                         // and not merely lose a value.
                         api().getSchoolInfo_successedBlock_failedBolck("330102", o.success(), o.failure());
                     })),
        named("getGradeList", legacy("/Tarnwell/interfaces/common/getareaschool", {{"school_id", "sc5"}},
                                     [](Outcome& o) {
                                         api().getGradeList_successedBlock_failedBolck("sc5", o.success(),
                                                                                       o.failure());
                                     })),
        named(
            "uploadScanRegister (teacher)",
            legacy(
                "/Tarnwell/interfaces/regiset/register",
                {{"tele_number", "13800000000"},
                 {"role_list", R"([{"m_class_id":"c9","role":"1","subject_ids":"2,3"}])"},
                 {"nickname", "王老师"}},
                [](Outcome& o) {
                    // `role_list` is one text field holding a JSON array with a single object. For
                    // a teacher it has the subjects, and the child's name that was passed is left
                    // out. The comparison is on text, so the keys stand in sorted order, as the
                    // JSON library writes them, with no spaces.
                    api()
                        .uploadScanRegister_role_classId_subjectIds_childName_nickName_isTeacher_isSynchronous_successedBlock_failedBolck(
                            "13800000000", "1", "c9", "2,3", "小明", "王老师", true, false, o.success(),
                            o.failure());
                })),
        named(
            "uploadScanRegister (parent)",
            legacy(
                "/Tarnwell/interfaces/regiset/register",
                {{"tele_number", "13800000000"},
                 {"role_list", R"([{"child_name":"小明","m_class_id":"c9","role":"3"}])"},
                 {"nickname", "小明妈妈"}},
                [](Outcome& o) {
                    // For a parent the child's name replaces the subjects, though "2,3" is still
                    // passed. Sorting moves `child_name` to the front of the object. The last flag
                    // is `true` here and `false` above, and neither row has a field for it.
                    api()
                        .uploadScanRegister_role_classId_subjectIds_childName_nickName_isTeacher_isSynchronous_successedBlock_failedBolck(
                            "13800000000", "3", "c9", "2,3", "小明", "小明妈妈", false, true, o.success(),
                            o.failure());
                })),
        named("getOnlineAnswerFriendList", legacy("/Tarnwell/interfaces/regiset/register", {},
                                                  [](Outcome& o) {
                                                      api().getOnlineAnswerFriendList_failedBolck(
                                                          o.success(), o.failure());
                                                  })),
        apiPath("/Tarnwellapi/api/user/getFriends", {{"id", "1001"}},
                [](Outcome& o) { api().getsingleChatFriends_failedBolck(o.success(), o.failure()); }),
        legacy("/Tarnwell/interfaces/friend/deletefriend", {{"id", "2002"}},
               [](Outcome& o) {
                   api().deleteFriendWithId_successedBlock_failedBolck("2002", o.success(), o.failure());
               }),
        named("scanAddNewClass (teacher)",
              legacy("/Tarnwell/interfaces/joinClass",
                     {{"class_id", "c9"}, {"role", "1"}, {"subject_ids", "2,3"}},
                     [](Outcome& o) {
                         // The teacher flag gives role "1" and selects the subjects; the child's
                         // name is ignored. The class is taken from a description object, of which
                         // `class_id` is the one key needed here.
                         api().scanAddNewClass_isTeacher_subjectIds_childName_successedBlock_failedBolck(
                             nlohmann::json{{"class_id", "c9"}}, true, "2,3", "小明", o.success(),
                             o.failure());
                     })),
        named("scanAddNewClass (parent)",
              legacy("/Tarnwell/interfaces/joinClass",
                     {{"class_id", "c9"}, {"role", "3"}, {"child_name", "小明"}},
                     [](Outcome& o) {
                         // The parent sends role "3" and the child's name, and the subjects are
                         // ignored. Unlike the join by typed class, this choice depends on the
                         // flag alone and not on what the class description holds.
                         api().scanAddNewClass_isTeacher_subjectIds_childName_successedBlock_failedBolck(
                             nlohmann::json{{"class_id", "c9"}}, false, "2,3", "小明", o.success(),
                             o.failure());
                     })),
        named("inputAndAddNewClass",
              legacy("/Tarnwell/interfaces/joinClass",
                     {{"role", "1"},
                      {"m_grade_id", "g3"},
                      {"m_grade_name", "三年级"},
                      {"m_class_id", "c9"},
                      {"m_class_name", "二班"},
                      {"school_id", "sc5"},
                      {"subject_ids", "2,3"}},
                     [](Outcome& o) {
                         // The subjects in the class description, "2,3", go out and not the
                         // argument "7". The keys of the description gain a prefix on the way:
                         // `class_id` becomes `m_class_id`, for example, while `school_id` and
                         // `subject_ids` keep their names. The same path with unprefixed
                         // `class_id` serves the scanned class above.
                         api().inputAndAddNewClass_isTeacher_subjectIds_childName_successedBlock_failedBolck(
                             nlohmann::json{{"grade_id", "g3"},
                                            {"grade_name", "三年级"},
                                            {"class_id", "c9"},
                                            {"class_name", "二班"},
                                            {"school_id", "sc5"},
                                            {"subject_ids", "2,3"}},
                             true, "7", "小明", o.success(), o.failure());
                     })),
        named("getQRImage", qrImage),
        legacy("/Tarnwell/interfaces/diary/deldiary", {{"diary_id", "di1"}, {"target_class_id", "c9"}},
               [](Outcome& o) {
                   // The class comes first in this call and the diary second, the reverse of the
                   // order in `deletePhoto` below. Both are text, so exchanged arguments compile
                   // and are noticed just by their values, "c9" and "di1".
                   api().deleteDiary_diary_id_successedBlock_failedBolck("c9", "di1", o.success(),
                                                                         o.failure());
               }),
        legacy("/Tarnwell/interfaces/album/delphoto", {{"photo_id", "ph1"}, {"target_class_id", "c9"}},
               [](Outcome& o) {
                   api().deletePhoto_classId_successedBlock_failedBolck("ph1", "c9", o.success(),
                                                                        o.failure());
               }),
        legacy("/Tarnwell/interfaces/album/batchdelphoto", {{"photo_ids", "ph1,ph2"}},
               [](Outcome& o) {
                   // Several photos go out as one comma-separated field, `photo_ids`, and without
                   // a class. The variant that also takes a class id is tested elsewhere as an
                   // operation that sends nothing.
                   api().deletePhotos_successedBlock_failedBolck("ph1,ph2", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/album/delpalbum", {{"album_id", "al1"}},
               [](Outcome& o) {
                   // A personal album and a class album have their own paths, `delpalbum` and
                   // `delcalbum`, with the same field. The ids "al1" and "al2" differ, but the
                   // path is what tells the server which kind is meant.
                   api().deleteAlbumWithId_successedBlock_failedBolck("al1", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/album/delcalbum", {{"album_id", "al2"}},
               [](Outcome& o) {
                   api().deleteClassAlbumWithId_successedBlock_failedBolck("al2", o.success(), o.failure());
               }),
        named(
            "getAnserAndQuestionListWithType (by search type)",
            legacy(
                "/Tarnwell/interfaces/question/questionlist",
                {{"commandType", "getquestionlist"},
                 {"list_type", "ask"},
                 {"msgid", "0"},
                 {"page_size", "2"},
                 {"grade", "0"},
                 {"subject", "0"},
                 {"userid", ""},
                 {"keystring", ""}},
                [](Outcome& o) {
                    // Type 7 leads to the general question list: "ask" with an empty user. The
                    // values 7 and 0 are not sent as such. Grade and subject are expected as "0",
                    // the absent key word as an empty field, and the page size is 2.
                    api()
                        .getAnserAndQuestionListWithType_WithSearchType_WithSearchKey_successedBlock_failedBolck(
                            7, 0, std::nullopt, o.success(), o.failure());
                })),
        legacy("/Tarnwell/interfaces/question/questionbyid", {{"msg_id", "42"}},
               [](Outcome& o) {
                   api().questionDetailWithId_successedBlock_failedBolck("42", o.success(), o.failure());
               }),
    };
}

std::vector<WireRow> educationAndNoticeRows() {
    // A GET whose fields are fixed by the client; the argument "app7" is not among them. The
    // fields are given to `bare` like those of a form, so the row states names and decoded values
    // and leaves the encoding to the request.
    WireRow authorise = bare(
        Host::ApiServer, "GET", "/Tarnwellapi/oauth/authorize",
        {{"client_id", "LmsCa016"},
         {"redirect_uri", "http://www.lumesca.example/"},
         {"response_type", "code"},
         {"scope", "base"}},
        [](Outcome& o) { api().getAppInfo_successedBlock_failedBolck("app7", o.success(), o.failure()); });
    // `bare` takes no token argument, so the need for the stored token is added afterwards.
    // Without this line the row would keep whatever token setting `bare` gives it, as the class
    // image row in the table above does.
    authorise.token = Token::Stored;
    return {
        apiPath("/Tarnwellapi/api/user/push/unbind", {{"user_id", "push-77"}},
                [](Outcome& o) { api().unBind_failedBolck("push-77", o.success(), o.failure()); }),
        legacy("/Tarnwell/interfaces/product/getareaNew", {},
               [](Outcome& o) {
                   // The call demands an argument that has no place in the request, so the row has
                   // no own fields. The text "unsent" is there to be recognised if it ever did
                   // appear. The row for the user's teaching data below works in the same way.
                   api().getEducationInfo_successedBlock_failedBolck("unsent", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/getgradelNew", {{"area_id", "ar1"}},
               [](Outcome& o) {
                   api().getEducationPlaceInfo_successedBlock_failedBolck("ar1", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/getUserTeachingNew", {},
               [](Outcome& o) {
                   api().getEducationuserInfo_successedBlock_failedBolck("unsent", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/getsubverNew", {{"area_id", ""}, {"grade_id", ""}},
               [](Outcome& o) {
                   // Both ids are absent and both fields are sent empty. This command family uses
                   // an empty text where several of the product lists use "-1", so the defaults
                   // cannot be exchanged.
                   api().getEducationPalceandClassInfo_AndClass_successedBlock_failedBolck(
                       std::nullopt, std::nullopt, o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/product/insertUserTeachingNew",
               {{"area_id", "ar1"}, {"grade_id", "g3"}, {"msglist", R"([{"subject":"2"}])"}},
               [](Outcome& o) {
                   // The list is handed over as finished JSON text and goes out unchanged in
                   // `msglist`. The command does not build it from parts, so the caller answers
                   // for its form.
                   api().postEducationPalceandClassInfo_AndClass_andJson_successedBlock_failedBolck(
                       "ar1", "g3", R"([{"subject":"2"}])", o.success(), o.failure());
               }),
        named("collectAskInfo (collect)",
              legacy("/Tarnwell/interfaces/microClassroom/qcollect",
                     {{"msgid", "q1"}, {"content", "好题"}, {"type", "1"}},
                     [](Outcome& o) {
                         // The flag `true` selects the collecting path and sends the content
                         // along. `type` is "1" in both directions and so does not say whether
                         // something is added or removed; the path does.
                         api().collectAskInfo_andcontent_withFlag_successedBlock_failedBolck(
                             "q1", "好题", true, o.success(), o.failure());
                     })),
        named("collectAskInfo (remove)",
              legacy("/Tarnwell/interfaces/microClassroom/batchremcollect", {{"msgids", "q1"}, {"type", "1"}},
                     [](Outcome& o) {
                         // The flag `false` switches to the removing path, where the id moves from
                         // `msgid` to `msgids` and the content is dropped. The removal takes a
                         // list of ids, and a single one is simply a list with one entry.
                         api().collectAskInfo_andcontent_withFlag_successedBlock_failedBolck(
                             "q1", "好题", false, o.success(), o.failure());
                     })),
        legacy("/Tarnwell/interfaces/usersettings/checkversion", {{"verNo", "1.0"}, {"org", "b"}},
               [](Outcome& o) { api().checkVersionFromMyServer_failedBolck(o.success(), o.failure()); }),
        named("getAppInfo", authorise),
        apiPath("/Tarnwellapi/api/allApplications",
                {{"app_sort", "3"},
                 {"app_type", "2"},
                 {"pageSize", "10"},
                 {"page", "2"},
                 {"token", "stored-token"}},
                [](Outcome& o) {
                    // The type 3 is sent as `app_sort`, not as `app_type`, and the page size is
                    // fixed to 10. The stored token is listed as one of the command's own fields,
                    // so it is part of what this row itself states.
                    api().getAppListWithType_withPage_successedBlock_failedBolck(3, 2, o.success(),
                                                                                 o.failure());
                }),

        named("addRequest", legacy("/Tarnwell/interfaces/resmessage/addclassorfriend",
                                   {{"addType", "0"}, {"targetId", "2002"}, {"leaveMsg", "你好"}},
                                   [](Outcome& o) {
                                       // The flag `true`, for a friend, becomes `addType` "0",
                                       // which is easy to read the wrong way round. The later row
                                       // on this path passes the number 1 directly and shows the
                                       // other value.
                                       api().addRequest_isFriend_leave_successedBlock_failedBolck(
                                           "2002", true, "你好", o.success(), o.failure());
                                   })),
        named("getHomeAndSchoolNoticeList (a child's)",
              legacy("/Tarnwell/interfaces/notice/getnoticelist",
                     {{"studentid", "st1"}, {"page", "1"}, {"pageSize", "10"}},
                     [](Outcome& o) {
                         // With a student given, the field `studentid` is added and the page size
                         // is 10. The next row leaves the student out and gets both another set of
                         // fields and another size, so the argument affects more than one value.
                         api().getHomeAndSchoolNoticeList_studentId_successedBlock_failedBolck(
                             "1", "st1", o.success(), o.failure());
                     })),
        named("getHomeAndSchoolNoticeList (own)",
              legacy("/Tarnwell/interfaces/notice/getnoticelist", {{"page", "1"}, {"pageSize", "15"}},
                     [](Outcome& o) {
                         // Without a student the field is missing, not empty, and the page size
                         // rises to 15. A test that looked at the student field alone would not
                         // notice if the two sizes were exchanged.
                         api().getHomeAndSchoolNoticeList_studentId_successedBlock_failedBolck(
                             "1", std::nullopt, o.success(), o.failure());
                     })),
        named("getHomeAndSchoolClassList", legacy("/Tarnwell/interfaces/notice/getpersonlist", {},
                                                  [](Outcome& o) {
                                                      api().getHomeAndSchoolClassList_failedBolck(
                                                          o.success(), o.failure());
                                                  })),
        named("sendHomeAndSchoolNotice",
              legacy("/Tarnwell/interfaces/notice/addnotice", {{"content", "明天放假"}, {"classids", "c9"}},
                     [](Outcome& o) {
                         // The notice is passed as an object, and its `extend` entry is not among
                         // the expected fields. It has the value "stale" so that it can be
                         // recognised if it were copied over with the others.
                         api().sendHomeAndSchoolNotice_successedBlock_failedBolck(
                             nlohmann::json{{"content", "明天放假"}, {"classids", "c9"}, {"extend", "stale"}},
                             o.success(), o.failure());
                     })),
        named("deleteNotice", legacy("/Tarnwell/interfaces/notice/delnotice", {{"id", "n1"}, {"type", "2"}},
                                     [](Outcome& o) {
                                         // The `type` "2" is added by the command. Deleting a
                                         // homework sends the same path and the same type, with
                                         // just the id differing, so both rows need a label to be
                                         // told apart.
                                         api().deleteNotice_successedBlock_failedBolck("n1", o.success(),
                                                                                       o.failure());
                                     })),
        legacy("/Tarnwell/interfaces/notice/getnotice", {{"id", "n1"}, {"type", "2"}},
               [](Outcome& o) {
                   api().getNoticeInfo_successedBlock_failedBolck("n1", o.success(), o.failure());
               }),
        named("getSubjectListWithSuccessedBlock",
              legacy("/Tarnwell/interfaces/onlineanswer/getSubjectList", {},
                     [](Outcome& o) {
                         api().getSubjectListWithSuccessedBlock_failedBolck(o.success(), o.failure());
                     })),
        named("getpersonlistWithSuccessedBlock", legacy("/Tarnwell/interfaces/notice/getpersonlist", {},
                                                        [](Outcome& o) {
                                                            // This path without fields is reached by several
                                                            // calls in this table. They are listed one by one
                                                            // because they are separate entry points, and a
                                                            // change in one of them would go unseen if only
                                                            // another were checked.
                                                            api().getpersonlistWithSuccessedBlock_failedBolck(
                                                                o.success(), o.failure());
                                                        })),
        legacy("/Tarnwell/interfaces/notice/getpersonlistbywork", {},
               [](Outcome& o) {
                   api().getpersonlistbyworkWithSuccessedBlock_failedBolck(o.success(), o.failure());
               }),
        named("getHomeAndSchoolHomeworkList",
              legacy("/Tarnwell/interfaces/onlineanswer/getHomeworkList",
                     {{"page", "3"}, {"pageSize", "15"}, {"type", "2"}, {"studentId", "st1"}},
                     [](Outcome& o) {
                         // The page is the number 3 and becomes text; the size of 15 and the type
                         // "2" are fixed. The student goes out as `studentId` with a capital I,
                         // while the homework detail below writes `studentid`. Field names are
                         // case-sensitive, so the two have to stay different.
                         api().getHomeAndSchoolHomeworkList_studentId_successedBlock_failedBolck(
                             3, "st1", o.success(), o.failure());
                     })),
        named("getHomeAndSchoolHomeworkClassList",
              legacy("/Tarnwell/interfaces/notice/getpersonlist", {},
                     [](Outcome& o) {
                         api().getHomeAndSchoolHomeworkClassList_failedBolck(o.success(), o.failure());
                     })),
        named("getHomeAndSchoolHomeworkDetail",
              legacy("/Tarnwell/interfaces/onlineanswer/getHomeworkDetail",
                     {{"id", "h1"}, {"type", "2"}, {"studentid", "st1"}},
                     [](Outcome& o) {
                         api().getHomeAndSchoolHomeworkDetail_studentId_successedBlock_failedBolck(
                             "h1", "st1", o.success(), o.failure());
                     })),
        named("sendHomeAndSchoolHomework",
              legacy("/Tarnwell/interfaces/onlineanswer/insertHomework",
                     {{"content", "背诵"}, {"subject", "2"}, {"count", "3"}},
                     [](Outcome& o) {
                         // The values of the object become form fields: the number 3 is sent as
                         // "3", and the texts are sent without JSON quotes. Mixing a number with
                         // texts in one object covers both conversions in a single row.
                         api().sendHomeAndSchoolHomework_successedBlock_failedBolck(
                             nlohmann::json{{"content", "背诵"}, {"subject", "2"}, {"count", 3}}, o.success(),
                             o.failure());
                     })),
        named("deleteHomework", legacy("/Tarnwell/interfaces/notice/delnotice", {{"id", "h1"}, {"type", "2"}},
                                       [](Outcome& o) {
                                           api().deleteHomework_successedBlock_failedBolck("h1", o.success(),
                                                                                           o.failure());
                                       })),
        named("getHomeworkSubjectList",
              legacy("/Tarnwell/interfaces/onlineanswer/getSubjectList", {},
                     [](Outcome& o) { api().getHomeworkSubjectList_failedBolck(o.success(), o.failure()); })),
        legacy("/Tarnwell/interfaces/resmessage/userexpinfo", {},
               [](Outcome& o) { api().userexpinfoWithSuccessedBlock_failedBolck(o.success(), o.failure()); }),
        legacy("/Tarnwell/interfaces/resmessage/friendsdate", {{"userId", "2002"}},
               [](Outcome& o) {
                   api().friendsdateWithUserId_successedBlock_failedBolck("2002", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/resmessage/classinfo", {{"classId", "c9"}},
               [](Outcome& o) {
                   api().classinfoWithClassId_successedBlock_failedBolck("c9", o.success(), o.failure());
               }),
        legacy("/Tarnwell/interfaces/resmessage/findusersbydinfo",
               {{"searchKey", "王"}, {"areaId", "ar1"}, {"gradeId", "g3"}, {"schoolId", "sc5"}},
               [](Outcome& o) {
                   // The name to look for is sent as `searchKey`, and the three ids follow under
                   // names like those of the arguments. All four are given here, so the row does
                   // not say what happens when one is absent.
                   api().findusersbydinfoWithName_areaId_gradeId_schoolId_successedBlock_failedBolck(
                       "王", "ar1", "g3", "sc5", o.success(), o.failure());
               }),
        named("addclassorfriendWithAddType",
              legacy("/Tarnwell/interfaces/resmessage/addclassorfriend",
                     {{"addType", "1"}, {"targetId", "9007199254740993"}, {"leaveMsg", "加入"}},
                     [](Outcome& o) {
                         // The target is 2^53 + 1, the first whole number that a double cannot
                         // hold. Passed through one on its way, it would arrive as
                         // 9007199254740992, so this value proves that the id stays an integer
                         // until it is written as text.
                         api().addclassorfriendWithAddType_targetId_leaveMsg_successedBlock_failedBolck(
                             1, 9007199254740993, "加入", o.success(), o.failure());
                     })),
        legacy(
            "/Tarnwell/interfaces/resmessage/verificationrequest",
            {{"id", "5"},
             {"ispersonal", "1"},
             {"confirm_statue", "1"},
             {"senderid", "2002"},
             {"senderrole", "3"},
             {"inviteid", "88"}},
            [](Outcome& o) {
                // Five numbers become decimal text and the answer `true` becomes "1". The older
                // way to answer a friend request, in the table above, writes a refusal as "2". The
                // sender 2002, its role 3 and the invitation 88 differ from one another, so
                // exchanged numbers are caught.
                api()
                    .verificationrequestWithId_ispersonal_confirm_statue_senderid_senderrole_inviteid_successedBlock_failedBolck(
                        5, 1, true, 2002, 3, 88, o.success(), o.failure());
            }),
        legacy("/Tarnwell/interfaces/resmessage/getrequestlist", {{"page", "2"}, {"pageSize", "20"}},
               [](Outcome& o) {
                   // Page and size are both chosen by the caller, as numbers, and the size goes
                   // out as `pageSize`. The notice lists above use the same field name but set the
                   // size themselves.
                   api().getrequestlistWithPage_pageSize_successedBlock_failedBolck(2, 20, o.success(),
                                                                                    o.failure());
               }),
        legacy("/Tarnwell/interfaces/resmessage/getquestionbyids", {{"msgids", "1,2"}},
               [](Outcome& o) {
                   api().getquestionbyidsWithId_successedBlock_failedBolck("1,2", o.success(), o.failure());
               }),
        apiPath("/Tarnwellapi/api/user/addresslist", {{"id", "1001"}},
                [](Outcome& o) {
                    api().addresslistWithId_successedBlock_failedBolck("1001", o.success(), o.failure());
                }),
    };
}

std::vector<WireRow> cityTopicRows() {
    // `pictureForm` prepares the row for a picture, and the file list is then replaced for the
    // video. It has to be an assignment: adding the video to the list would leave any entry
    // already there and expect one file too many. The file type "1" is what selects the name and
    // content type.
    WireRow chatVideo = pictureForm("sendClassChatAttachment", Token::Record, {}, [](Outcome& o) {
        api().sendClassChatAttachment_filetype_successBlock_failedBolck("MP4 bytes", "1", o.success(),
                                                                        o.failure());
    });
    chatVideo.files = {FileSent{"video.mp4", "video/mp4", "MP4 bytes"}};
    return {
        city("getCityList", {}, [](Outcome& o) { api().getCityList_failedBolck(o.success(), o.failure()); }),
        city("getTopicList", {{"cityid", "330100"}, {"page", "2"}, {"pageSize", "10"}},
             [](Outcome& o) {
                 // The city and the page are passed as text and the page size of 10 is fixed. The
                 // page is "2" and not "1", so a command that ignored the argument and asked for
                 // the first page would fail the row.
                 api().getTopicList_searchPage_successBlock_failedBolck("330100", "2", o.success(),
                                                                        o.failure());
             }),
        city("getTopicDetails", {{"cityid", "t5"}, {"page", "1"}, {"pageSize", "10"}},
             [](Outcome& o) {
                 // The topic id is sent in the field `cityid`, the name that held a city in the
                 // row above. The comment list and the sending of a comment do the same, whereas
                 // the click on a topic uses `id`. The field name alone thus does not tell what
                 // the value refers to.
                 api().getTopicDetails_searchPage_successBlock_failedBolck("t5", "1", o.success(),
                                                                           o.failure());
             }),
        city("getTopicCommentList", {{"cityid", "t5"}, {"page", "3"}, {"pageSize", "10"}},
             [](Outcome& o) {
                 api().getTopicCommentList_searchPage_successBlock_failedBolck("t5", "3", o.success(),
                                                                               o.failure());
             }),
        city("sendTopicComment", {{"cityid", "t5"}, {"content", "支持"}, {"commentId", "0"}},
             [](Outcome& o) {
                 // Three arguments and three fields, with the comment id last and passed on as
                 // "0". It is supplied by the caller here, while the video comment in the learning
                 // table has that value added by the command.
                 api().sendTopicComment_topicContent_commentId_successBlock_failedBolck(
                     "t5", "支持", "0", o.success(), o.failure());
             }),
        city("sendTopicClick", {{"id", "t5"}},
             [](Outcome& o) {
                 api().sendTopicClick_successBlock_failedBolck("t5", o.success(), o.failure());
             }),
        city("shareTopicToClass",
             {{"id", "t5"}, {"picurl", "http://p/t.jpg"}, {"contont", "看看"}, {"classIds", "c9"}},
             [](Outcome& o) {
                 // The topic goes out as `id` and the text as `contont`, spelled as the command
                 // writes it. Changing the key in this table alone would make the row expect a
                 // field that is not sent.
                 api().shareTopicToClass_topicPicurl_topicContont_topicClassIds_successBlock_failedBolck(
                     "t5", "http://p/t.jpg", "看看", "c9", o.success(), o.failure());
             }),
        city("getActivityList",
             {{"page", "1"},
              {"pageSize", "10"},
              {"activityType", "2"},
              {"cityName", "杭州"},
              {"activityState", "0"}},
             [](Outcome& o) {
                 // All five values are chosen by the caller and are sent as the texts given, with
                 // the city as its name and not as an id. The page size is an argument here,
                 // unlike in the topic lists, where it is fixed to the same 10.
                 api().getActivityList_pageSize_activityType_cityName_activityState_successBlock_failedBolck(
                     "1", "10", "2", "杭州", "0", o.success(), o.failure());
             }),
        city("getActivityDetails", {{"id", "ac1"}},
             [](Outcome& o) {
                 api().getActivityDetails_successBlock_failedBolck("ac1", o.success(), o.failure());
             }),
        city("getActivityCommentList", {{"page", "1"}, {"pageSize", "10"}, {"id", "ac1"}},
             [](Outcome& o) {
                 api().getActivityCommentList_pageSize_activityId_successBlock_failedBolck(
                     "1", "10", "ac1", o.success(), o.failure());
             }),
        city("sendActivityComment", {{"id", "ac1"}, {"content", "参加"}},
             [](Outcome& o) {
                 // An activity is identified by `id` in each of its rows, so the naming used for
                 // topics must not be carried over. This command also has no comment id, which the
                 // topic comment does send.
                 api().sendActivityComment_content_successBlock_failedBolck("ac1", "参加", o.success(),
                                                                            o.failure());
             }),
        city("sendActivityPraise", {{"id", "ac1"}, {"type", "1"}},
             [](Outcome& o) {
                 // The type "1" is taken from the caller and forwarded. The praise for a class
                 // talk below has no such argument and sends the id alone.
                 api().sendActivityPraise_type_successBlock_failedBolck("ac1", "1", o.success(), o.failure());
             }),
        city(
            "joinActivity", {{"id", "ac1"}},
            [](Outcome& o) { api().joinActivity_successBlock_failedBolck("ac1", o.success(), o.failure()); }),
        city("getClassTalk", {{"classid", "c9"}, {"page", "1"}, {"pageSize", "20"}},
             [](Outcome& o) {
                 api().getClassTalk_page_pageSize_successBlock_failedBolck("c9", "1", "20", o.success(),
                                                                           o.failure());
             }),
        city("getClassTalkDetail", {{"id", "tk1"}},
             [](Outcome& o) {
                 api().getClassTalkDetail_successBlock_failedBolck("tk1", o.success(), o.failure());
             }),
        city("getClassTalkReply", {{"id", "tk1"}, {"fromId", "0"}, {"size", "20"}},
             [](Outcome& o) {
                 // Replies are read from a starting id, with `fromId` and `size`, where the talks
                 // and albums of a class are read by `page` and `pageSize`. A pager written for
                 // one kind cannot be reused for the other without changing both names.
                 api().getClassTalkReply_fromId_size_successBlock_failedBolck("tk1", "0", "20", o.success(),
                                                                              o.failure());
             }),
        city("getClassAlbum", {{"classid", "c9"}, {"page", "2"}, {"pageSize", "30"}},
             [](Outcome& o) {
                 api().getClassAlbum_page_pageSize_successBlock_failedBolck("c9", "2", "30", o.success(),
                                                                            o.failure());
             }),
        city("sendTalk",
             {{"classids", "c9,c10"},
              {"userid", "1001"},
              {"content", "通知"},
              {"type", "1"},
              {"picurl", "http://p/a.jpg"},
              {"vidourl", ""}},
             [](Outcome& o) {
                 // Several classes go out as one comma-separated `classids`, so one request serves
                 // them all. The empty video address is still sent as a field: here an empty text
                 // does not remove it, as it does for `restype` in the packet search.
                 api().sendTalk_userid_content_type_picurl_vidourl_successBlock_failedBolck(
                     "c9,c10", "1001", "通知", "1", "http://p/a.jpg", "", o.success(), o.failure());
             }),
        city("replyTalk",
             {{"id", "tk1"},
              {"studentId", "st1"},
              {"toId", "2002"},
              {"toStudentId", "st2"},
              {"content", "好"}},
             [](Outcome& o) {
                 // The student and the person replied to are given with ids of their own, st1,
                 // 2002 and st2. Four of the five arguments are ids of the same text type, and the
                 // distinct values are what catches two of them being exchanged.
                 api().replyTalk_studentId_toId_toStudentId_content_successBlock_failedBolck(
                     "tk1", "st1", "2002", "st2", "好", o.success(), o.failure());
             }),
        city("praiseTalk", {{"id", "tk1"}},
             [](Outcome& o) { api().praiseTalk_successBlock_failedBolck("tk1", o.success(), o.failure()); }),
        city("deleteTalk", {{"id", "tk1"}},
             [](Outcome& o) { api().deleteTalk_successBlock_failedBolck("tk1", o.success(), o.failure()); }),
        city("deleteReplyTalk", {{"id", "rp1"}},
             [](Outcome& o) {
                 // The id is that of a reply, "rp1", and not of the talk it belongs to. The field
                 // is named `id` in both deleting commands, so the command name decides which of
                 // the two is removed.
                 api().deleteReplyTalk_successBlock_failedBolck("rp1", o.success(), o.failure());
             }),
        named("sendClassChatAttachment (picture)",
              pictureForm("sendClassChatAttachment", Token::Record, {},
                          [](Outcome& o) {
                              // The file type "0" keeps the file that `pictureForm` sets up, so
                              // this row needs no change after it is built. It forms a pair with
                              // the video row, and the type passed by the caller, not the bytes,
                              // separates the two.
                              api().sendClassChatAttachment_filetype_successBlock_failedBolck(
                                  kPicture, "0", o.success(), o.failure());
                          })),
        named("sendClassChatAttachment (video)", chatVideo),
    };
}

}  // namespace lumesca::test

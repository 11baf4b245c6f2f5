// The legacy interfaces server's social modules: class and personal dynamics, diaries, article lists,
// personal and class albums with their photos, and the microblog.

#include "api/HttpConnctionManager.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {
namespace {

using enum CommandUrl;

// Numbers in these rows are positions in the runCommand list. Here they rise with the field order,
// which also puts msgid between page_size and page_no; the method below passes its values in that
// same order.
const CommandRow kSocialDynamicList =
    pathCommand(LegacyServer, "Tarnwell/interfaces/caction/queryCActionList",
                {argument("userid", 0), argument("classid", 1), argument("type", 2), argument("page_size", 3),
                 argument("msgid", 4), argument("page_no", 5)});
// Carries both msgid and page_no, like the class dynamic list, while the personal dynamic rows
// page by msgid without a page number.
const CommandRow kSocialDynamicComments = pathCommand(
    LegacyServer, "Tarnwell/interfaces/caction/getcspacecommentlist",
    {argument("dynamic_id", 0), argument("page_size", 1), argument("msgid", 2), argument("page_no", 3)});
// class_id is always sent: when the caller has none, argumentOr puts "-1" in its place. This
// differs from a whenGiven field, which would drop out of the request.
const CommandRow kSocialSendDynamicComment = changing(
    pathCommand(LegacyServer, "Tarnwell/interfaces/caction/classActionCom",
                {argument("dynamic_id", 0), argument("content", 1), argumentOr("class_id", 2, "-1")}));
const CommandRow kSocialPraiseDynamic =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/caction/classActionPraise",
                         {argument("dynamic_id", 0), argument("userid", 1)}));
// The user id sits at position 2 because the method appends the signed-in user's id after the
// caller's two values. The page size is fixed at 20.
const CommandRow kSocialPersonalDynamics = pathCommand(
    LegacyServer, "Tarnwell/interfaces/paction/getPersonalDynamicList",
    {argument("type", 0), argument("msgid", 1), literal("page_size", "20"), argument("userid", 2)});
// Same path as the row above, for a user named by the caller. Here type is fixed at "2" and a
// missing msgid becomes "0", so the two methods using this row can leave msgid out.
const CommandRow kSocialOtherDynamics = pathCommand(
    LegacyServer, "Tarnwell/interfaces/paction/getPersonalDynamicList",
    {argument("userid", 0), argumentOr("msgid", 1, "0"), literal("page_size", "20"), literal("type", "2")});
// The role is not an argument: storedValue takes it from what is kept under kLoginRoleKey. A
// caller cannot override it, and the value must have been stored before the command is of use.
const CommandRow kSocialSendPersonalComment =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/paction/sendPersonalDynamiCcomment",
                         {argument("dynamic_id", 0), argument("content", 1), argument("userid", 2),
                          storedValue("role", kLoginRoleKey)}));
// Sends just the dynamic's id. The class counterpart, kSocialPraiseDynamic, also names the user.
const CommandRow kSocialPraisePersonal = changing(
    pathCommand(LegacyServer, "Tarnwell/interfaces/paction/upPersonalDynami", {argument("dynamic_id", 0)}));
// The id field is called actionId on this path, whereas the praise and comment rows call it
// dynamic_id.
const CommandRow kSocialDeletePersonal = changing(
    pathCommand(LegacyServer, "Tarnwell/interfaces/paction/deletePersonalDynami", {argument("actionId", 0)}));

const CommandRow kSocialDiaryCategories =
    pathCommand(LegacyServer, "Tarnwell/interfaces/diary/getdairycategory");
// The size and msgid come from the caller, and class_id is last. The class album row has class_id
// in second place, so argument lists cannot be copied between the two.
const CommandRow kSocialClassDiaries = pathCommand(
    LegacyServer, "Tarnwell/interfaces/diary/c/getcdiarylist",
    {argument("userid", 0), argument("page_size", 1), argument("msgid", 2), argument("class_id", 3)});
// Has no userid field, although the matching list row has one.
const CommandRow kSocialAddClassDiary = changing(
    pathCommand(LegacyServer, "Tarnwell/interfaces/diary/c/addcdiary",
                {argument("diary_title", 0), argument("diary_content", 1), argument("class_id", 2)}));
// class_id is fixed at "0" for both sorts of diary. What tells a class diary from a personal one
// in this request is diary_type, "2" or "1".
const CommandRow kSocialAddDiaryComment = changing(pathCommand(
    LegacyServer, "Tarnwell/interfaces/diary/adddiarycom",
    {argument("diary_id", 0), argument("diary_type", 1), argument("content", 2), literal("class_id", "0")}));
// This path and the one for personal diaries both end in getpdiarylist and differ in the p/
// segment before it. This one is keyed by diary_id and diary_type, the other by userid, so the
// paths must not be exchanged.
const CommandRow kSocialDiaryComments = pathCommand(
    LegacyServer, "Tarnwell/interfaces/diary/getpdiarylist",
    {argument("diary_id", 0), argument("diary_type", 1), literal("page_size", "20"), argument("msgid", 2)});
// Without a type the request carries type=1. The fallback sits in the middle of the list, so the
// caller still has to fill position 1 with an empty argument to keep page_size at 2 and msgid at
// 3.
const CommandRow kSocialPersonalDiaries = pathCommand(
    LegacyServer, "Tarnwell/interfaces/diary/p/getpdiarylist",
    {argument("userid", 0), argumentOr("type", 1, "1"), argument("page_size", 2), argument("msgid", 3)});
const CommandRow kSocialAddPersonalDiary = changing(
    pathCommand(LegacyServer, "Tarnwell/interfaces/diary/p/addpdiary",
                {argument("diary_title", 0), argument("diary_content", 1), argument("diary_kind", 2)}));
// Covers more than the personal and class rows above: it takes a kind, a category and a target
// class together. The class field is named target_class_id here, not class_id.
const CommandRow kSocialAddDiary =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/diary/adddiary",
                         {argument("diary_title", 0), argument("diary_content", 1), argument("diary_kind", 2),
                          argument("diary_category", 3), argument("target_class_id", 4)}));

// Both filters fall back to "-1" separately. With no type and a sort of "3" the request carries
// news_type=-1 and news_type_sort=3.
const CommandRow kSocialTopNews =
    pathCommand(LegacyServer, "Tarnwell/interfaces/articleInterface/getArticleTopList",
                {argumentOr("news_type", 0, "-1"), argumentOr("news_type_sort", 1, "-1")});
// Unlike the top list, news_type has no fallback here, and the method takes it as a plain string
// rather than an optional one.
const CommandRow kSocialNews =
    pathCommand(LegacyServer, "Tarnwell/interfaces/articleInterface/classify",
                {argument("news_type", 0), argument("page_size", 1), argument("msgid", 2)});

// The type comes last here, after msgid, while the personal diary row has it second. Since the
// values are strings throughout, a wrong order would compile.
const CommandRow kSocialPersonalAlbums =
    pathCommand(LegacyServer, "Tarnwell/interfaces/album/getpalbumlist",
                {argument("userid", 0), argument("page_size", 1), argument("msgid", 2), argument("type", 3)});
const CommandRow kSocialCreatePersonalAlbum =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/album/addpalbum",
                         {argument("userid", 0), argument("album_name", 1), argument("album_desc", 2)}));
// album_id leads and userid follows, the reverse of the order in the personal upload row.
const CommandRow kSocialPersonalPhotos = pathCommand(
    LegacyServer, "Tarnwell/interfaces/album/getpphotolist",
    {argument("album_id", 0), argument("userid", 1), argument("page_size", 2), argument("msgid", 3)});
// The photo is named by album and photo id together, with the album's user in third place. The
// class version puts the class id second and the photo id third.
const CommandRow kSocialPersonalPhotoComments =
    pathCommand(LegacyServer, "Tarnwell/interfaces/album/getpphotocommentlist",
                {argument("album_id", 0), argument("photo_id", 1), argument("userid", 2),
                 argument("page_size", 3), argument("msgid", 4)});
// Starts with the same three positions as the comment list above, so the two calls agree up to the
// user id and differ in what follows.
const CommandRow kSocialSendPersonalPhotoComment = changing(pathCommand(
    LegacyServer, "Tarnwell/interfaces/album/addpphotocomment",
    {argument("album_id", 0), argument("photo_id", 1), argument("userid", 2), argument("content", 3)}));

// The original posted these two wherever the client last pointed; the album commands live on the legacy
// interfaces server.
const CommandRow kSocialClassPhotoUpload =
    changing({.command = "photoupload",
              .url = LegacyServer,
              .primitive = CommandPrimitive::PlainPicturesUpload,
              .extend = ExtendFrom::Defaults,
              .commandType = CommandTypeField::Omitted,
              .fields = {argument("album_id", 0), argument("class_id", 1)},
              .path = "Tarnwell/interfaces/album/photoupload"});
// Written out in full, like the class upload, because it needs a picture-uploading primitive and
// sets how extend and commandType are handled. The designated initializers must keep the order of
// the struct's members. Note the positions: userid is 0 and album_id is 1 here, whereas the class
// row has album_id at 0.
const CommandRow kSocialPersonalPhotoUpload =
    changing({.command = "pphotoupload",
              .url = LegacyServer,
              .primitive = CommandPrimitive::PlainPicturesUpload,
              .extend = ExtendFrom::Defaults,
              .commandType = CommandTypeField::Omitted,
              .fields = {argument("userid", 0), argument("album_id", 1)},
              .path = "Tarnwell/interfaces/album/pphotoupload"});

// Adds class_id to the personal album list's fields and has no type field.
const CommandRow kSocialClassAlbums = pathCommand(
    LegacyServer, "Tarnwell/interfaces/album/getcalbumlist",
    {argument("userid", 0), argument("class_id", 1), argument("page_size", 2), argument("msgid", 3)});
// The class id goes in second, which shifts the name and description to positions 2 and 3; the
// personal row has them at 1 and 2.
const CommandRow kSocialCreateClassAlbum = changing(pathCommand(
    LegacyServer, "Tarnwell/interfaces/album/addcalbum",
    {argument("userid", 0), argument("class_id", 1), argument("album_name", 2), argument("album_desc", 3)}));
// Scoped by class_id where the personal photo list is scoped by userid. The other positions are
// the same in both.
const CommandRow kSocialClassPhotos = pathCommand(
    LegacyServer, "Tarnwell/interfaces/album/getcphotolist",
    {argument("album_id", 0), argument("class_id", 1), argument("page_size", 2), argument("msgid", 3)});
const CommandRow kSocialClassPhotoComments =
    pathCommand(LegacyServer, "Tarnwell/interfaces/album/getcphotocommentlist",
                {argument("album_id", 0), argument("class_id", 1), argument("photo_id", 2),
                 argument("page_size", 3), argument("msgid", 4)});
// No user id is among the fields, in contrast to the personal photo comment, which names one.
const CommandRow kSocialSendClassPhotoComment = changing(pathCommand(
    LegacyServer, "Tarnwell/interfaces/album/addcphotocomment",
    {argument("album_id", 0), argument("class_id", 1), argument("photo_id", 2), argument("content", 3)}));

// Has the same four fields in the same order as the personal album list; just the path separates
// the two.
const CommandRow kSocialWeiboList =
    pathCommand(LegacyServer, "Tarnwell/interfaces/weibo/queryWbList",
                {argument("userid", 0), argument("page_size", 1), argument("msgid", 2), argument("type", 3)});
const CommandRow kSocialWeiboPraise = changing(pathCommand(
    LegacyServer, "Tarnwell/interfaces/weibo/praiseWbs", {argument("userid", 0), argument("blog_id", 1)}));
// Pages with both msgid and page_no, while the microblog list itself has msgid but no page_no.
const CommandRow kSocialWeiboComments = pathCommand(
    LegacyServer, "Tarnwell/interfaces/weibo/queryWbComList",
    {argument("blog_id", 0), argument("page_size", 1), argument("msgid", 2), argument("page_no", 3)});
const CommandRow kSocialWeiboSendComment = changing(pathCommand(
    LegacyServer, "Tarnwell/interfaces/weibo/commentWb", {argument("blog_id", 0), argument("content", 1)}));
// The post's id is called talk_id on this path; the praise and comment rows call it blog_id.
const CommandRow kSocialDeleteWeibo =
    changing(pathCommand(LegacyServer, "Tarnwell/interfaces/weibo/deleteWb", {argument("talk_id", 0)}));
// The pictures are not listed among the fields: they travel as a separate argument of the upload
// call. reply_blog_id is a plain argument, so the caller gives some value for it on each post.
const CommandRow kSocialNewWeibo =
    changing({.command = "addWb",
              .url = LegacyServer,
              .primitive = CommandPrimitive::PlainPicturesUpload,
              .extend = ExtendFrom::Defaults,
              .commandType = CommandTypeField::Omitted,
              .fields = {argument("userid", 0), argument("content", 1), argument("reply_blog_id", 2)},
              .path = "Tarnwell/interfaces/weibo/addWb"});

// A class diary is "2", a personal one "1".
const char* diaryTypeOf(bool isClass) {
    // Returns a pointer to a string literal, which lives as long as the program, so the result can
    // go straight into an argument list. The comment and comment-list methods both use it and so
    // agree on the codes.
    return isClass ? "2" : "1";
}

}  // namespace

void HttpConnctionManager::DynamicList_classid_type_page_size_msgid_page_no_successedBlock_failedBolck(
    const std::string& userid, const std::string& classid, const std::string& type,
    const std::string& pageSize, const std::string& msgid, const std::string& pageNo, SuccessBlock success,
    FailedBlock failure) {
    // Six strings in a row leave the compiler no way to catch a swap. The list must follow the
    // row: user, class, type, size, msgid, page number.
    runCommand(kSocialDynamicList, {userid, classid, type, pageSize, msgid, pageNo}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::DynamicCommentsList_page_size_msgid_page_no_successedBlock_failedBolck(
    const std::string& dynamicId, const std::string& pageSize, const std::string& msgid,
    const std::string& pageNo, SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialDynamicComments, {dynamicId, pageSize, msgid, pageNo}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::SendDynamicComments_content_class_id_successedBlock_failedBolck(
    const std::string& dynamicId, const std::string& content, const std::optional<std::string>& classId,
    SuccessBlock success, FailedBlock failure) {
    // optionalArgument hands a missing class id on as an empty argument, which is what makes the
    // row's "-1" apply. An empty string counts as given and is sent as it is.
    runCommand(kSocialSendDynamicComment, {dynamicId, content, optionalArgument(classId)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::PraiseDynamic_userid_successedBlock_failedBolck(const std::string& dynamicId,
                                                                           const std::string& userid,
                                                                           SuccessBlock success,
                                                                           FailedBlock failure) {
    runCommand(kSocialPraiseDynamic, {dynamicId, userid}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getPersonalDynamicList_msgid_successedBlock_failedBolck(const std::string& type,
                                                                                   const std::string& msgid,
                                                                                   SuccessBlock success,
                                                                                   FailedBlock failure) {
    // The user id is read at the moment of the call, so the list belongs to whoever is signed in
    // then. For another user's list there is the pair of methods that follow.
    runCommand(kSocialPersonalDynamics, {type, msgid, LoginUserUtil::userId()}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getOtherPersonalDynamicList_successedBlock_failedBolck(const std::string& userid,
                                                                                  SuccessBlock success,
                                                                                  FailedBlock failure) {
    // The nullptr fills position 1 explicitly and brings in the row's fallback, so the request
    // carries msgid=0. The method below does the same when its msgid is nullopt.
    runCommand(kSocialOtherDynamics, {userid, nullptr}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getOtherPersonalDynamicListWithUserid_msgid_successedBlock_failedBolck(
    const std::string& userid, const std::optional<std::string>& msgid, SuccessBlock success,
    FailedBlock failure) {
    // The general form of the previous method. With user "8" and msgid "120" it sends userid=8,
    // msgid=120, page_size=20 and type=2.
    runCommand(kSocialOtherDynamics, {userid, optionalArgument(msgid)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::sendComment_content_successedBlock_failedBolck(const std::string& dynamicId,
                                                                          const std::string& content,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure) {
    // The comment is sent under the signed-in user's id, which callers neither pass nor see. The
    // role is added by the row, so this list stops at three values.
    runCommand(kSocialSendPersonalComment, {dynamicId, content, LoginUserUtil::userId()}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::praisePersonalDynamic_successedBlock_failedBolck(const std::string& dynamicId,
                                                                            SuccessBlock success,
                                                                            FailedBlock failure) {
    runCommand(kSocialPraisePersonal, {dynamicId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deletePersonalDynamicWithActionid_successedBlock_failedBolck(
    const std::string& actionId, SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialDeletePersonal, {actionId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::getCategoryList_failedBolck(SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialDiaryCategories, {}, std::move(success), std::move(failure));
}

void HttpConnctionManager::GetClassDiarylist_page_size_msgid_class_id_successedBlock_failedBolck(
    const std::string& userid, const std::string& pageSize, const std::string& msgid,
    const std::string& classId, SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialClassDiaries, {userid, pageSize, msgid, classId}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::AddClassDiary_diary_content_class_id_successedBlock_failedBolck(
    const std::string& title, const std::string& content, const std::string& classId, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kSocialAddClassDiary, {title, content, classId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::addDiaryComment_content_isClass_msgId_successedBlock_failedBolck(
    const std::string& diaryId, const std::string& content, bool isClass, const std::string&,
    SuccessBlock success, FailedBlock failure) {
    // isClass is turned into its code before the list is built: a comment on class diary "31" goes
    // out with diary_type=2.
    runCommand(kSocialAddDiaryComment, {diaryId, diaryTypeOf(isClass), content}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::getDiaryCommentList_content_isClass_msgId_successedBlock_failedBolck(
    const std::string& diaryId, const std::string&, bool isClass, const std::string& msgId,
    SuccessBlock success, FailedBlock failure) {
    // The third value, msgId, lands after the fixed page size of 20 in the form, but is still item
    // 2 of this list because literals take up no position.
    runCommand(kSocialDiaryComments, {diaryId, diaryTypeOf(isClass), msgId}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::GetPersonalDiarylist_type_page_size_msgid_successedBlock_failedBolck(
    const std::string& userid, const std::optional<std::string>& type, const std::string& pageSize,
    const std::string& msgid, SuccessBlock success, FailedBlock failure) {
    // A nullopt type becomes type=1 through the row. The size and msgid have no such fallback.
    runCommand(kSocialPersonalDiaries, {userid, optionalArgument(type), pageSize, msgid}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::AddPersonalDiary_diary_content_diary_kind_successedBlock_failedBolck(
    const std::string& title, const std::string& content, const std::string& kind, SuccessBlock success,
    FailedBlock failure) {
    runCommand(kSocialAddPersonalDiary, {title, content, kind}, std::move(success), std::move(failure));
}

void HttpConnctionManager::addDiary_diary_content_diary_kind_category_classId_successedBlock_failedBolck(
    const std::string& title, const std::string& content, const std::string& kind,
    const std::string& category, const std::string& classId, SuccessBlock success, FailedBlock failure) {
    // Five plain strings, with the class last. Content and title are passed on untouched, without
    // a check for empty text.
    runCommand(kSocialAddDiary, {title, content, kind, category, classId}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::TopNewsList_news_type_sort_successedBlock_failedBolck(
    const std::optional<std::string>& newsType, const std::optional<std::string>& sort, SuccessBlock success,
    FailedBlock failure) {
    // Each optional is handled separately, so leaving out the type does not discard a given sort.
    runCommand(kSocialTopNews, {optionalArgument(newsType), optionalArgument(sort)}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::NewsList_page_size_msgid_successedBlock_failedBolck(const std::string& newsType,
                                                                               const std::string& pageSize,
                                                                               const std::string& msgid,
                                                                               SuccessBlock success,
                                                                               FailedBlock failure) {
    runCommand(kSocialNews, {newsType, pageSize, msgid}, std::move(success), std::move(failure));
}

void HttpConnctionManager::Personal_AlbumList_page_size_msgid_type_successedBlock_failedBolck(
    const std::string& userid, const std::string& pageSize, const std::string& msgid, const std::string& type,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialPersonalAlbums, {userid, pageSize, msgid, type}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::Personal_CreateAlbum_album_name_album_desc_successedBlock_failedBolck(
    const std::string& userid, const std::string& albumName, const std::string& albumDesc,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialCreatePersonalAlbum, {userid, albumName, albumDesc}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::Personal_GetPicList_userId_page_size_msgid_successedBlock_failedBolck(
    const std::string& albumId, const std::string& userId, const std::string& pageSize,
    const std::string& msgid, SuccessBlock success, FailedBlock failure) {
    // The album comes before the user here, while creating an album starts with the user. The
    // parameter order of each method follows its own row.
    runCommand(kSocialPersonalPhotos, {albumId, userId, pageSize, msgid}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::
    Personal_GetPicCommentList_photo_id_userId_page_size_msgid_successedBlock_failedBolck(
        const std::string& albumId, const std::string& photoId, const std::optional<std::string>& userId,
        const std::string& pageSize, const std::string& msgid, SuccessBlock success, FailedBlock failure) {
    // A missing user id means the signed-in user. value_or evaluates its argument before choosing,
    // so LoginUserUtil::userId() runs even when an id was given. An empty but present id is kept
    // and not replaced.
    runCommand(kSocialPersonalPhotoComments,
               {albumId, photoId, userId.value_or(LoginUserUtil::userId()), pageSize, msgid},
               std::move(success), std::move(failure));
}

void HttpConnctionManager::Personal_SendPicComment_photo_id_userId_content_successedBlock_failedBolck(
    const std::string& albumId, const std::string& photoId, const std::string& userId,
    const std::string& content, SuccessBlock success, FailedBlock failure) {
    // In contrast to the comment list above, the user id is required here and does not fall back
    // to the signed-in user.
    runCommand(kSocialSendPersonalPhotoComment, {albumId, photoId, userId, content}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::UploadImage_picData_classId_successedBlock_failedBolck(
    const std::string& albumId, std::optional<std::string> picData, const std::optional<std::string>& classId,
    SuccessBlock success, FailedBlock failure) {
    // The presence of a class id picks the album kind, so a present but empty id still goes to the
    // class upload. Passing nullopt is the way to reach a personal album.
    if (classId) {
        // The picture data is moved along as a further argument beside the callbacks, outside the
        // field list. Neither branch checks whether the optional holds a picture.
        runCommand(kSocialClassPhotoUpload, {albumId, *classId}, std::move(success), std::move(failure),
                   std::move(picData));
        // Needed to end the class case here: the callbacks and the picture have been moved away,
        // and going on would start a second upload with the moved-from values.
        return;
    }
    // Personal uploads go to the signed-in user's album. The user id is put first to match this
    // row, the opposite side of the album id from the class call.
    runCommand(kSocialPersonalPhotoUpload, {LoginUserUtil::userId(), albumId}, std::move(success),
               std::move(failure), std::move(picData));
}

void HttpConnctionManager::Classes_AlbumList_class_id_page_size_msgid_successedBlock_failedBolck(
    const std::string& userid, const std::string& classId, const std::string& pageSize,
    const std::string& msgid, SuccessBlock success, FailedBlock failure) {
    // Takes the same values as the personal list with the class inserted second, and leaves out
    // the type.
    runCommand(kSocialClassAlbums, {userid, classId, pageSize, msgid}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::Classes_CreateAlbum_class_id_album_name_album_desc_successedBlock_failedBolck(
    const std::string& userid, const std::string& classId, const std::string& albumName,
    const std::string& albumDesc, SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialCreateClassAlbum, {userid, classId, albumName, albumDesc}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::Classes_GetPicList_class_id_page_size_msgid_successedBlock_failedBolck(
    const std::string& albumId, const std::string& classId, const std::string& pageSize,
    const std::string& msgid, SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialClassPhotos, {albumId, classId, pageSize, msgid}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::
    Classes_GetPicCommentList_class_id_photo_id_page_size_msgid_successedBlock_failedBolck(
        const std::string& albumId, const std::string& classId, const std::string& photoId,
        const std::string& pageSize, const std::string& msgid, SuccessBlock success, FailedBlock failure) {
    // Album, class and photo id together pick the photo; the size and msgid then page through its
    // comments. The order differs from the personal version, where the photo id is second.
    runCommand(kSocialClassPhotoComments, {albumId, classId, photoId, pageSize, msgid}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::Classes_SendPicComment_class_id_photo_id_content_successedBlock_failedBolck(
    const std::string& albumId, const std::string& classId, const std::string& photoId,
    const std::string& content, SuccessBlock success, FailedBlock failure) {
    // The content comes last, after the three ids that locate the photo.
    runCommand(kSocialSendClassPhotoComment, {albumId, classId, photoId, content}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::WeiboList_page_size_msgid_type_successedBlock_failedBolck(
    const std::string& userid, const std::string& pageSize, const std::string& msgid, const std::string& type,
    SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialWeiboList, {userid, pageSize, msgid, type}, std::move(success), std::move(failure));
}

void HttpConnctionManager::WeiboPraise_blog_id_successedBlock_failedBolck(const std::string& userid,
                                                                          const std::string& blogId,
                                                                          SuccessBlock success,
                                                                          FailedBlock failure) {
    // The user comes first and the post second. Praising a class dynamic takes them the other way
    // round, so the two calls are easy to mix up.
    runCommand(kSocialWeiboPraise, {userid, blogId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::WeiboCommentList_page_size_msgid_page_no_successedBlock_failedBolck(
    const std::string& blogId, const std::string& pageSize, const std::string& msgid,
    const std::string& pageNo, SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialWeiboComments, {blogId, pageSize, msgid, pageNo}, std::move(success),
               std::move(failure));
}

void HttpConnctionManager::WeiboSendComment_content_successedBlock_failedBolck(const std::string& blogId,
                                                                               const std::string& content,
                                                                               SuccessBlock success,
                                                                               FailedBlock failure) {
    // No user id goes into this list, unlike praising or posting, which name one.
    runCommand(kSocialWeiboSendComment, {blogId, content}, std::move(success), std::move(failure));
}

void HttpConnctionManager::deleteWeibo_successedBlock_failedBolck(const std::string& talkId,
                                                                  SuccessBlock success, FailedBlock failure) {
    runCommand(kSocialDeleteWeibo, {talkId}, std::move(success), std::move(failure));
}

void HttpConnctionManager::SendNewWeibo_content_reply_blog_id_pic_successedBlock_failedBolck(
    const std::string& userid, const std::string& content, const std::string& replyBlogId,
    std::vector<std::string> pictures, SuccessBlock success, FailedBlock failure) {
    // Uses runPictureUpload rather than runCommand because a post can carry several pictures. The
    // vector comes before the callbacks here, whereas a single picture goes after them in
    // UploadImage. An empty vector is passed on as it is, with no switch to a text-only command.
    runPictureUpload(kSocialNewWeibo, {userid, content, replyBlogId}, std::move(pictures), std::move(success),
                     std::move(failure));
}

}  // namespace lumesca

/*
 * Supplies the older interfaces' part of the school as data: JSON texts, the kept lists seeded
 * from them, and the rows that tie each request path to its reply. A row sends a fixed text, hands
 * the request to schoolFileUpload, names a kept list to read or change, or gives none of these.
 * Rows and lists are joined only by the list's name as plain text, so a name must be spelt alike
 * in both functions. The texts are constants that live as long as the program, which lets lists
 * and rows hold views of them.
 */
#include "StackLegacyRows.h"

#include <string_view>

#include "SchoolFileHost.h"

namespace lumesca::localstack {
namespace {

// What the older interfaces' lists carry, under both names their screens read them by.
constexpr std::string_view kLegacyAlbum = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"al1","albumid":"al1","name":"秋季运动会","title":"秋季运动会","cover":"{art}album-sports.png","url":"{art}album-sports.png","count":"12","time":"2026-10-20 10:00:00","content":"接力跑第一名！","username":"王老师"},
    {"id":"al2","albumid":"al2","name":"六一儿童节","title":"六一儿童节","cover":"{art}album-children.png","url":"{art}album-children.png","count":"20","time":"2026-06-01 09:30:00","content":"孩子们的合唱。","username":"王老师"}],
    "list":[
    {"id":"al1","albumid":"al1","name":"秋季运动会","title":"秋季运动会","cover":"{art}album-sports.png","url":"{art}album-sports.png","count":"12","time":"2026-10-20 10:00:00","content":"接力跑第一名！","username":"王老师"},
    {"id":"al2","albumid":"al2","name":"六一儿童节","title":"六一儿童节","cover":"{art}album-children.png","url":"{art}album-children.png","count":"20","time":"2026-06-01 09:30:00","content":"孩子们的合唱。","username":"王老师"}]})json";
// No kept list is seeded from these articles, so no write in this table alters them: the rows for
// the list, the top list, types, categories, the day count and a single article send this same
// text. getNewsInfo therefore carries the array of both articles whichever one is asked for.
// Comments on an article come from the "news comments" list instead, kept by newsid.
constexpr std::string_view kLegacyArticleInterface = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"n1","title":"寒假安全提示","name":"教育资讯","img":"{art}news-safety.png","content":"假期注意防火、防溺水、交通安全。","time":"2026-12-12 08:00:00","browse_num":"1320","count":"3"},
    {"id":"n2","title":"家庭阅读的五个小建议","name":"家庭教育","img":"{art}news-reading.png","content":"每天固定时间，和孩子一起读。","time":"2026-12-10 19:00:00","browse_num":"860","count":"2"}],
    "list":[
    {"id":"n1","title":"寒假安全提示","name":"教育资讯","img":"{art}news-safety.png","content":"假期注意防火、防溺水、交通安全。","time":"2026-12-12 08:00:00","browse_num":"1320","count":"3"},
    {"id":"n2","title":"家庭阅读的五个小建议","name":"家庭教育","img":"{art}news-reading.png","content":"每天固定时间，和孩子一起读。","time":"2026-12-10 19:00:00","browse_num":"860","count":"2"}]})json";
// Seeds "class actions", whose entries queryCActionList serves. The seed is read at "/data", so an
// edit made to "list" alone would not show in that reply. praisenum is a number written as text
// because the praise row names it as its counter: one praise of ca1 takes it from "6" to "7". An
// entry without a picture still carries the img key.
constexpr std::string_view kLegacyCaction = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"ca1","userid":"5001","username":"王老师","content":"今天的手工课作品展示。","img":"{art}class-craft.png","time":"2026-12-11 15:00:00","praisenum":"6","commentnum":"2"},
    {"id":"ca2","userid":"6001","username":"李妈妈","content":"谢谢老师的用心！","img":"","time":"2026-12-11 18:20:00","praisenum":"1","commentnum":"0"}],
    "list":[
    {"id":"ca1","userid":"5001","username":"王老师","content":"今天的手工课作品展示。","img":"{art}class-craft.png","time":"2026-12-11 15:00:00","praisenum":"6","commentnum":"2"},
    {"id":"ca2","userid":"6001","username":"李妈妈","content":"谢谢老师的用心！","img":"","time":"2026-12-11 18:20:00","praisenum":"1","commentnum":"0"}]})json";
// The rows for cities, districts, area schools and the valid code send these same two places, each
// with session None. getprovinces is not among them, as it has its own text under "province_list".
// A client that steps from city to district meets the ids "1" and "2" again at the next level, so
// an id alone does not tell the level.
constexpr std::string_view kLegacyCommon = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"1","name":"城关区","code":"1"},
    {"id":"2","name":"新区","code":"2"}],
    "list":[
    {"id":"1","name":"城关区","code":"1"},
    {"id":"2","name":"新区","code":"2"}]})json";
// Seeds both "class diaries" and "personal diaries", so d1 and d2 stand in each of them under the
// same ids. That is why deldiary names both lists: removing d1 from one alone would leave it
// showing in the other. getdairycategory sends the text itself, with the categories found only
// inside the entries, so that reply still holds both diaries after one was deleted.
constexpr std::string_view kLegacyDiary = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"d1","title":"第一次自己整理书包","content":"今天自己整理了书包，一样没落下。","time":"2026-12-09 20:00:00","username":"李小明","category":"成长","img":"{art}diary-bag.png"},
    {"id":"d2","title":"雪人","content":"下雪了，我们在操场上堆了一个大雪人。","time":"2026-12-13 17:30:00","username":"陈小雨","category":"生活","img":"{art}diary-snow.png"}],
    "list":[
    {"id":"d1","title":"第一次自己整理书包","content":"今天自己整理了书包，一样没落下。","time":"2026-12-09 20:00:00","username":"李小明","category":"成长","img":"{art}diary-bag.png"},
    {"id":"d2","title":"雪人","content":"下雪了，我们在操场上堆了一个大雪人。","time":"2026-12-13 17:30:00","username":"陈小雨","category":"生活","img":"{art}diary-snow.png"}]})json";
// Only newfriendlist sends this text. The rows that add, confirm or delete a friendship name no
// kept list, so they do not touch the request shown here, and its state stays "0" in later
// replies. The user's id stands under both userid and id; the two must be changed together, in
// both arrays.
constexpr std::string_view kLegacyFriend = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"userid":"5002","id":"5002","name":"赵老师","avatar":"{art}avatar-5002.png","state":"0","time":"2026-12-12 09:00:00"}],
    "list":[
    {"userid":"5002","id":"5002","name":"赵老师","avatar":"{art}avatar-5002.png","state":"0","time":"2026-12-12 09:00:00"}]})json";
// Sent whole by the video list, the top list, the relevant list and both collection lists, so a
// video that is collected or taken out again makes no difference to these replies. Here time holds
// a short text such as "12:30", not the date and time the other lists carry, and code that parses
// dates cannot take it. Only the comments on a video are kept, in their own list by videoid.
constexpr std::string_view kLegacyMicroClassroom = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"v1","title":"认识钟表","name":"认识钟表","img":"{art}video-clock.png","path":"{art}video-clock-play.png","author":"王老师","play_num":"532","time":"12:30","content":"学会看整点和半点。"},
    {"id":"v2","title":"拼音 ai ei ui","name":"拼音 ai ei ui","img":"{art}video-pinyin.png","path":"{art}video-pinyin-play.png","author":"李老师","play_num":"401","time":"10:05","content":"复韵母的读法。"}],
    "list":[
    {"id":"v1","title":"认识钟表","name":"认识钟表","img":"{art}video-clock.png","path":"{art}video-clock-play.png","author":"王老师","play_num":"532","time":"12:30","content":"学会看整点和半点。"},
    {"id":"v2","title":"拼音 ai ei ui","name":"拼音 ai ei ui","img":"{art}video-pinyin.png","path":"{art}video-pinyin-play.png","author":"李老师","play_num":"401","time":"10:05","content":"复韵母的读法。"}]})json";
// Serves two kinds of reply, which is why an entry mixes the fields of a notice (title, content,
// classname) with those of a person (name, userid, state). As the seed of "notices" it fills
// getnoticelist and getnotice, where added and deleted notices show. getpersonlist and
// getpersonlistbywork send the text itself, so they keep both entries whatever happened to the
// list.
constexpr std::string_view kLegacyNotice = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"no1","title":"期末考试安排","content":"一月十五日、十六日期末考试，请家长督促复习。","time":"2026-12-13 16:00:00","username":"王老师","classname":"一年级1班","name":"李妈妈","userid":"6001","state":"1"},
    {"id":"no2","title":"元旦放假通知","content":"元旦放假一天，一月二日正常上课。","time":"2026-12-12 10:00:00","username":"王老师","classname":"二年级2班","name":"陈妈妈","userid":"6003","state":"0"}],
    "list":[
    {"id":"no1","title":"期末考试安排","content":"一月十五日、十六日期末考试，请家长督促复习。","time":"2026-12-13 16:00:00","username":"王老师","classname":"一年级1班","name":"李妈妈","userid":"6001","state":"1"},
    {"id":"no2","title":"元旦放假通知","content":"元旦放假一天，一月二日正常上课。","time":"2026-12-12 10:00:00","username":"王老师","classname":"二年级2班","name":"陈妈妈","userid":"6003","state":"0"}]})json";
// Seeds "online homework", and is also sent as it stands by getSubjectList and
// getdailyhomeworklist. Homework the client inserts or deletes therefore shows in getHomeworkList
// but not in those two. The subject's name stands under both subject and name, so an entry can be
// read as a subject as well as a piece of homework. The ids h1 and h2 differ from those of the
// seeded notices, which matters because delnotice looks in both lists.
constexpr std::string_view kLegacyOnlineanswer = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"h1","title":"第三单元口算","subject":"数学","subjectid":"2","name":"数学","content":"完成口算二十题。","time":"2026-12-12 17:00:00","state":"0","count":"20"},
    {"id":"h2","title":"古诗背诵","subject":"语文","subjectid":"1","name":"语文","content":"背诵《静夜思》。","time":"2026-12-11 17:00:00","state":"1","count":"1"}],
    "list":[
    {"id":"h1","title":"第三单元口算","subject":"数学","subjectid":"2","name":"数学","content":"完成口算二十题。","time":"2026-12-12 17:00:00","state":"0","count":"20"},
    {"id":"h2","title":"古诗背诵","subject":"语文","subjectid":"1","name":"语文","content":"背诵《静夜思》。","time":"2026-12-11 17:00:00","state":"1","count":"1"}]})json";
// Seeds "personal dynamics" with a single entry, so one delete leaves a list that has only its
// seed empty, an easy way to reach the client's empty screen. Its id arrives under two request
// fields: actionId when it is deleted and dynamic_id when it is praised. A praise takes praisenum
// from "3" to "4".
constexpr std::string_view kLegacyPaction = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"pa1","userid":"6001","username":"李妈妈","content":"周末带孩子去了科技馆。","img":"{art}museum.png","time":"2026-12-13 20:00:00","praisenum":"3","commentnum":"1"}],
    "list":[
    {"id":"pa1","userid":"6001","username":"李妈妈","content":"周末带孩子去了科技馆。","img":"{art}museum.png","time":"2026-12-13 20:00:00","praisenum":"3","commentnum":"1"}]})json";
// Sent unchanged by twelve product rows, from the resource list and the search to the grade, area
// and version choices, so an entry has to carry the fields of each of them at once. No kept list
// is seeded from it, and storing or collecting a resource does not alter it. Unlike most times in
// these texts, time is a date without a clock, and price is text.
constexpr std::string_view kLegacyProduct = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"p1","name":"一年级数学思维训练","title":"一年级数学思维训练","img":"{art}course-math.png","price":"19.9","author":"王老师","type":"1","grade":"一年级","subject":"数学","content":"十讲画图解题。","time":"2026-12-01"},
    {"id":"p2","name":"拼音入门","title":"拼音入门","img":"{art}course-pinyin.png","price":"9.9","author":"李老师","type":"1","grade":"一年级","subject":"语文","content":"二十个拼音小动画。","time":"2026-11-20"}],
    "list":[
    {"id":"p1","name":"一年级数学思维训练","title":"一年级数学思维训练","img":"{art}course-math.png","price":"19.9","author":"王老师","type":"1","grade":"一年级","subject":"数学","content":"十讲画图解题。","time":"2026-12-01"},
    {"id":"p2","name":"拼音入门","title":"拼音入门","img":"{art}course-pinyin.png","price":"9.9","author":"李老师","type":"1","grade":"一年级","subject":"语文","content":"二十个拼音小动画。","time":"2026-11-20"}]})json";
// Seeds "questions". An entry's id stands under id and msgid alike, matching the two id keys of
// that list, while questionbyid receives it from the request as msg_id. getgradesubject and
// sameagelist send the text itself, so a question the client adds does not appear there. The rows
// that store an answer or a comment name no kept list, which leaves answernum at its seeded value.
constexpr std::string_view kLegacyQuestion = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"q1","msgid":"q1","title":"孩子不爱吃蔬菜怎么办？","content":"试过很多办法都不行，求支招。","username":"张爸爸","userid":"6002","time":"2026-12-10 21:00:00","answernum":"2","grade":"一年级","subject":"生活"},
    {"id":"q2","msgid":"q2","title":"二年级应该读哪些书？","content":"想给孩子买几本课外书。","username":"陈妈妈","userid":"6003","time":"2026-12-12 08:30:00","answernum":"1","grade":"二年级","subject":"阅读"}],
    "list":[
    {"id":"q1","msgid":"q1","title":"孩子不爱吃蔬菜怎么办？","content":"试过很多办法都不行，求支招。","username":"张爸爸","userid":"6002","time":"2026-12-10 21:00:00","answernum":"2","grade":"一年级","subject":"生活"},
    {"id":"q2","msgid":"q2","title":"二年级应该读哪些书？","content":"想给孩子买几本课外书。","username":"陈妈妈","userid":"6003","time":"2026-12-12 08:30:00","answernum":"1","grade":"二年级","subject":"阅读"}]})json";
// Sent by regiset/show alone, with session None like the register and save rows beside it. Those
// two name no kept list, so what a client registers is not put into this text: the same parent,
// school, class and child come back afterwards. It is an array even though it holds a single
// entry.
constexpr std::string_view kLegacyRegiset = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"6001","name":"李妈妈","school":"实验小学","classname":"一年级1班","childname":"李小明"}],
    "list":[
    {"id":"6001","name":"李妈妈","school":"实验小学","classname":"一年级1班","childname":"李小明"}]})json";
// One entry that answers six different rows, so it joins the fields of a request (content, time),
// a user (userid, name), a class (classid, classname) and the experience figures (exp, level).
// Dropping a field that looks out of place for one row can empty the screen of another.
// verificationrequest names no kept list, so the request is still listed after it was answered.
constexpr std::string_view kLegacyResmessage = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"rm1","userid":"5002","name":"赵老师","classid":"32","classname":"二年级2班","content":"申请加为好友","time":"2026-12-13 09:10:00","exp":"120","level":"3"}],
    "list":[
    {"id":"rm1","userid":"5002","name":"赵老师","classid":"32","classname":"二年级2班","content":"申请加为好友","time":"2026-12-13 09:10:00","exp":"120","level":"3"}]})json";
// checkversion reads an object here, not an array: the same three fields stand at the top level
// and again under "data", and there is no "list". Both copies must be raised together, or the
// version a client sees depends on where it looks. The row has session None, so the text must not
// depend on a user.
constexpr std::string_view kLegacyUsersettings =
    R"json({"result":"1","ret":"0","msg":"成功","version":"4.2.0","update":"0","url":"",
    "data":{"version":"4.2.0","update":"0","url":""}})json";
// Seeds "short posts", which queryWbList shows, praiseWbs counts up and deleteWb shortens. The
// second entry's text reads like a reply, yet it is an ordinary entry of this list; what
// queryWbComList shows comes from "short post comments", kept by blog_id. A request names the post
// as talk_id to delete it and as blog_id to praise or comment on it.
constexpr std::string_view kLegacyWeibo = R"json({"result":"1","ret":"0","msg":"成功","data":[
    {"id":"w1","userid":"5001","username":"王老师","content":"今天的阳光真好，孩子们在操场上跳绳。","img":"{art}weibo-rope.png","time":"2026-12-12 12:00:00","praisenum":"5","commentnum":"2"},
    {"id":"w2","userid":"6002","username":"张爸爸","content":"回复：孩子回家说跳了一百个！","img":"","time":"2026-12-12 18:40:00","praisenum":"2","commentnum":"0"}],
    "list":[
    {"id":"w1","userid":"5001","username":"王老师","content":"今天的阳光真好，孩子们在操场上跳绳。","img":"{art}weibo-rope.png","time":"2026-12-12 12:00:00","praisenum":"5","commentnum":"2"},
    {"id":"w2","userid":"6002","username":"张爸爸","content":"回复：孩子回家说跳了一百个！","img":"","time":"2026-12-12 18:40:00","praisenum":"2","commentnum":"0"}]})json";

// The seeds of the lists only the client's writes fill elsewhere.
constexpr std::string_view kLegacyPersonalAlbum = R"json({"data":[
    {"id":"pal1","albumid":"pal1","name":"寒假旅行","title":"寒假旅行","cover":"{art}album-trip.png","url":"{art}album-trip.png","count":"8","time":"2026-02-10 12:00:00","content":"第一次看海。","username":"王老师"},
    {"id":"pal2","albumid":"pal2","name":"宝贝的画","title":"宝贝的画","cover":"{art}album-drawing.png","url":"{art}album-drawing.png","count":"5","time":"2026-11-02 19:30:00","content":"幼儿园到一年级的画。","username":"王老师"}]})json";
// Used only as a seed and never sent whole, so it needs no "list" copy and no result code. Seeded
// entries belong to every scope value, so ph1 and ph2 show in each album, class or personal, and
// deleting ph1 takes it out of all of them. batchdelphoto takes several ids at once: "ph1,ph2"
// removes both, while delphoto reads its ids from photo_id.
constexpr std::string_view kLegacyPhoto = R"json({"data":[
    {"id":"ph1","photoid":"ph1","name":"接力跑冲线","title":"接力跑冲线","cover":"{art}photo-relay.png","url":"{art}photo-relay.png","time":"2026-10-20 10:05:00","content":"最后一棒！","username":"王老师","commentnum":"2"},
    {"id":"ph2","photoid":"ph2","name":"合唱排练","title":"合唱排练","cover":"{art}photo-choir.png","url":"{art}photo-choir.png","time":"2026-06-01 09:40:00","content":"孩子们的合唱。","username":"王老师","commentnum":"1"}]})json";
// Seeds seven comment lists, from photos and news to courses and short posts. Each list has its
// own name, so a comment added to a video does not turn up under a diary, though cm1 and cm2 start
// in all seven. As seeded entries they show under whatever photo, article or post is asked for.
// The writer's name stands under username and name, as kLegacyFreshPost also writes it.
constexpr std::string_view kLegacyComment = R"json({"data":[
    {"id":"cm1","userid":"6001","username":"李妈妈","name":"李妈妈","avatar":"{art}avatar-6001.png","content":"孩子们真棒！","time":"2026-12-12 20:10:00"},
    {"id":"cm2","userid":"6003","username":"陈妈妈","name":"陈妈妈","avatar":"{art}avatar-6003.png","content":"谢谢老师的用心。","time":"2026-12-13 08:45:00"}]})json";

// A kept list's reply: its entries go in both arrays.
constexpr std::string_view kLegacyKeptList =
    R"json({"result":"1","ret":"0","msg":"成功","data":[],"list":[]})json";

// A kept entry's detail.
constexpr std::string_view kLegacyKeptEntry = R"json({"result":"1","ret":"0","msg":"成功","data":{}})json";

// Sent by the two rows that answer in plain form, question/addcomment and weibo/addWb. For addWb
// it is the envelope of a kept write, so the new post's id is added to it before it goes out. It
// says the same as the acceptance keptEnvelope uses for a row without content, and the two should
// stay alike so a client sees one kind of success.
constexpr std::string_view kLegacyDone = R"json({"result":"1","ret":"0","msg":"成功"})json";
// Here "data" is a text, the picture's address, where most replies of this table hold an array or
// an object under that name. The same address stands under "path", so both must be changed
// together. The text is fixed: whichever picture the client sends, the reply names
// avatar-head.png.
constexpr std::string_view kLegacyHeadPhoto =
    R"json({"result":"1","ret":"0","msg":"成功","data":"{art}avatar-head.png","path":"{art}avatar-head.png"})json";

// What an entry the client adds carries beside what it sent.
constexpr std::string_view kLegacyFreshAlbum =
    R"json({"cover":"{art}album-new.png","url":"{art}album-new.png","count":"0","time":"{now}","content":"",
    "username":"{userName}"})json";
// Shared by the comment lists and the lists of posts, which is why the user's name goes under both
// username and name. There is no content key because the rows that add here require that field
// from the request. For user 6001 the avatar becomes "{art}avatar-6001.png", and {art} stays in
// the stored entry until a read fills it. praisenum starts as "0" so that the first praise has a
// number to count from.
constexpr std::string_view kLegacyFreshPost =
    R"json({"userid":"{userId}","username":"{userName}","name":"{userName}","avatar":"{art}avatar-{userId}.png",
    "img":"","time":"{now}","praisenum":"0","commentnum":"0"})json";
// title is only a placeholder, since each row that adds a diary requires diary_title and
// overwrites it. category is optional: a request without diary_category keeps "生活", while one that
// sends it empty stores the empty text. The content comes from the request alone, so a diary
// cannot be stored without it.
constexpr std::string_view kLegacyFreshDiary =
    R"json({"title":"","time":"{now}","username":"{userName}","category":"生活","img":""})json";
// addnotice maps its one field, content, to both content and title, so neither appears here.
// classname and name stay empty because no request field is mapped to them; the keys are there so
// that an added notice has the same shape as a seeded one. The id of the user who wrote the notice
// goes into userid.
constexpr std::string_view kLegacyFreshNotice =
    R"json({"time":"{now}","username":"{userName}","classname":"","name":"","userid":"{userId}","state":"0"})json";
// insertHomework sets subjectid from the request's subject field, so subject and name keep the
// empty text given here. With content "口算", subject "2" and no count, the stored entry has "口算" as
// content and title, subjectid "2" and count "1". A count that is sent replaces the "1".
constexpr std::string_view kLegacyFreshHomework =
    R"json({"subject":"","subjectid":"","name":"","time":"{now}","state":"0","count":"1"})json";
// grade and subject are optional in addquestion and stay empty when not sent. id and msgid are
// left out because the list's id keys supply them once the new id is known. A question starts with
// answernum "0" as text, the form the seeded questions use.
constexpr std::string_view kLegacyFreshQuestion =
    R"json({"username":"{userName}","userid":"{userId}","time":"{now}","answernum":"0","grade":"","subject":""})json";

}  // namespace

// The lists the rows below refer to by name. When a read, an add or an edit names a list that
// cannot be found, stackKeptReply answers with HTTP 500, so renaming one here means changing each
// row that uses it. A removal passes its names straight to the store, without that check. Names
// must also be unique among all the lists gathered by stackKeptList, because a later one with the
// same name is dropped.
std::vector<StackKeptList> stackLegacyKeptLists() {
    // The first key is the one an entry is found by, so "id" has to stay in front. A new album
    // gets its id under both names, in the entry and in the reply, which matches the seeded
    // albums, where id and albumid are equal.
    const std::vector<std::string_view> album{"id", "albumid"};
    // The seeded photos follow this too: ph1 stands under id and under photoid. A seed that lacked
    // the first key could not be found by the rows that delete photos.
    const std::vector<std::string_view> photo{"id", "photoid"};
    // The comment lists set no text for a missing entry because no row edits a comment or reads a
    // single one; if such a row were added, the general text of StackKeptList would be sent.
    // "album photos" sets no fresh fields, since no row here adds to it through the kept list: the
    // upload rows go to schoolFileUpload. Lists that share a seed start alike but are changed
    // separately, so a class diary the client adds stays out of the personal ones.
    return {
        {.name = "class albums",
         .seed = kLegacyAlbum,
         .idKeys = album,
         .fresh = kLegacyFreshAlbum,
         .missing = "相册不存在"},
        {.name = "personal albums",
         .seed = kLegacyPersonalAlbum,
         .idKeys = album,
         .fresh = kLegacyFreshAlbum,
         .missing = "相册不存在"},
        {.name = "album photos", .seed = kLegacyPhoto, .idKeys = photo, .missing = "照片不存在"},
        {.name = "photo comments", .seed = kLegacyComment, .fresh = kLegacyFreshPost},
        {.name = "news comments", .seed = kLegacyComment, .fresh = kLegacyFreshPost},
        {.name = "class actions", .seed = kLegacyCaction, .fresh = kLegacyFreshPost, .missing = "动态不存在"},
        {.name = "class action comments", .seed = kLegacyComment, .fresh = kLegacyFreshPost},
        {.name = "class diaries", .seed = kLegacyDiary, .fresh = kLegacyFreshDiary, .missing = "日记不存在"},
        {.name = "personal diaries",
         .seed = kLegacyDiary,
         .fresh = kLegacyFreshDiary,
         .missing = "日记不存在"},
        {.name = "diary comments", .seed = kLegacyComment, .fresh = kLegacyFreshPost},
        {.name = "video comments", .seed = kLegacyComment, .fresh = kLegacyFreshPost},
        {.name = "course comments", .seed = kLegacyComment, .fresh = kLegacyFreshPost},
        {.name = "notices", .seed = kLegacyNotice, .fresh = kLegacyFreshNotice, .missing = "通知不存在"},
        {.name = "online homework",
         .seed = kLegacyOnlineanswer,
         .fresh = kLegacyFreshHomework,
         .missing = "作业不存在"},
        {.name = "personal dynamics",
         .seed = kLegacyPaction,
         .fresh = kLegacyFreshPost,
         .missing = "动态不存在"},
        {.name = "questions",
         .seed = kLegacyQuestion,
         .idKeys = {"id", "msgid"},
         .fresh = kLegacyFreshQuestion,
         .missing = "问题不存在"},
        {.name = "short posts", .seed = kLegacyWeibo, .fresh = kLegacyFreshPost, .missing = "微博不存在"},
        {.name = "short post comments", .seed = kLegacyComment, .fresh = kLegacyFreshPost},
    };
}

// Rows follow a few patterns. A list read pairs kLegacyKeptList with a kept list, whose entries
// replace both empty arrays; a detail read pairs kLegacyKeptEntry with ReadOne, which replaces the
// empty object. A kept write usually has no content and gets the standard acceptance. A row with
// content but no kept list answers the same each time. Designated initializers must follow the
// order in which StackRow declares its fields, so a new row has to keep the order used here:
// session, reply, reads, content, form, then keeps or kept.
std::vector<StackRow> stackLegacyRows() {
    using enum StackRow::Session;
    using enum StackRow::Form;
    using enum StackKept::Change;
    // Every row below has to name this host, including the attachment upload at the end, whose
    // path begins differently from the others. The short name stands beside the enumerators
    // brought in above, such as None, Plain and Add, so a further constant here must not reuse one
    // of those.
    constexpr StackHost Legacy = StackHost::LegacyInterfaces;
    // Where a list's entries go: both names its screens read them by.
    const std::vector<std::string_view> both{"/data", "/list"};
    // Shared by the comment rows and by addWb. Because the field is required, an empty comment is
    // refused with "参数错误" before anything is stored. Making it optional would let entries without
    // a content key into the lists, as kLegacyFreshPost does not supply one.
    const std::vector<StackKeptField> content{{"content", "content", true}};
    // The name goes into two fields, but only its first mapping needs to be required: a request
    // without album_name is already refused there. With album_name "春游" and no album_desc, the
    // entry gets name and title "春游" and keeps the empty content of kLegacyFreshAlbum.
    const std::vector<StackKeptField> albumFields{
        {"album_name", "name", true}, {"album_name", "title"}, {"album_desc", "content"}};
    // Scopes must agree between the row that adds and the row that lists. Class albums use
    // class_id in both, so an album added to class 31 shows when class 31 is listed. A personal
    // diary is added under "@user" but listed by the request's userid, so it shows when that is
    // the writer's own id. Lists read without a scope, such as notices, questions and short posts,
    // are also added to without one. Two paths end in getpdiarylist: the one under p/ lists
    // diaries, the other the comments on a diary.
    return {
        // Class and personal albums.
        {.name = "/Tarnwell/interfaces/album/addcalbum",
         .host = Legacy,
         .kept = {.list = "class albums", .change = Add, .scope = "class_id", .fields = albumFields}},
        {.name = "/Tarnwell/interfaces/album/addcphotocomment",
         .host = Legacy,
         .kept = {.list = "photo comments", .change = Add, .scope = "photo_id", .fields = content}},
        {.name = "/Tarnwell/interfaces/album/addpalbum",
         .host = Legacy,
         .kept = {.list = "personal albums", .change = Add, .scope = "userid", .fields = albumFields}},
        {.name = "/Tarnwell/interfaces/album/addpphotocomment",
         .host = Legacy,
         .kept = {.list = "photo comments", .change = Add, .scope = "photo_id", .fields = content}},
        {.name = "/Tarnwell/interfaces/album/batchdelphoto",
         .host = Legacy,
         .kept = {.list = "album photos", .change = Remove, .entry = "photo_ids"}},
        // The cover changes are answered without a code, as the photo browser reads them whole.
        {.name = "/Tarnwell/interfaces/album/checkcover",
         .host = Legacy,
         .content = R"json({"msg":"设置成功"})json",
         .keeps = true},
        {.name = "/Tarnwell/interfaces/album/delcalbum",
         .host = Legacy,
         .kept = {.list = "class albums", .change = Remove, .entry = "album_id"}},
        {.name = "/Tarnwell/interfaces/album/delpalbum",
         .host = Legacy,
         .kept = {.list = "personal albums", .change = Remove, .entry = "album_id"}},
        {.name = "/Tarnwell/interfaces/album/delphoto",
         .host = Legacy,
         .kept = {.list = "album photos", .change = Remove, .entry = "photo_id"}},
        {.name = "/Tarnwell/interfaces/album/getcalbumlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "class albums", .scope = "class_id", .at = both}},
        {.name = "/Tarnwell/interfaces/album/getcphotocommentlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "photo comments", .scope = "photo_id", .at = both}},
        {.name = "/Tarnwell/interfaces/album/getcphotolist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "album photos", .scope = "album_id", .at = both}},
        {.name = "/Tarnwell/interfaces/album/getpalbumlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "personal albums", .scope = "userid", .at = both}},
        {.name = "/Tarnwell/interfaces/album/getpphotocommentlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "photo comments", .scope = "photo_id", .at = both}},
        {.name = "/Tarnwell/interfaces/album/getpphotolist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "album photos", .scope = "album_id", .at = both}},
        {.name = "/Tarnwell/interfaces/album/photoupload",
         .host = Legacy,
         .reply = schoolFileUpload,
         .form = Plain},
        {.name = "/Tarnwell/interfaces/album/pphotoupload",
         .host = Legacy,
         .reply = schoolFileUpload,
         .form = Plain},
        {.name = "/Tarnwell/interfaces/album/updatecover",
         .host = Legacy,
         .content = R"json({"msg":"设置成功"})json",
         .keeps = true},
        // News articles.
        {.name = "/Tarnwell/interfaces/articleInterface/classify",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyArticleInterface},
        {.name = "/Tarnwell/interfaces/articleInterface/getArticleList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyArticleInterface},
        {.name = "/Tarnwell/interfaces/articleInterface/getArticleTopList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyArticleInterface},
        {.name = "/Tarnwell/interfaces/articleInterface/getArticleType",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyArticleInterface},
        {.name = "/Tarnwell/interfaces/articleInterface/getDayCount",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyArticleInterface},
        {.name = "/Tarnwell/interfaces/articleInterface/getNewsCategoryList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyArticleInterface},
        {.name = "/Tarnwell/interfaces/articleInterface/getNewsCommentsList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "news comments", .scope = "newsid", .at = both}},
        {.name = "/Tarnwell/interfaces/articleInterface/getNewsInfo",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyArticleInterface},
        {.name = "/Tarnwell/interfaces/articleInterface/newsCommentSubmit",
         .host = Legacy,
         .kept = {.list = "news comments", .change = Add, .scope = "newsid", .fields = content}},
        // Class actions.
        {.name = "/Tarnwell/interfaces/caction/classActionCom",
         .host = Legacy,
         .kept = {.list = "class action comments", .change = Add, .scope = "dynamic_id", .fields = content}},
        {.name = "/Tarnwell/interfaces/caction/classActionPraise",
         .host = Legacy,
         .kept = {.list = "class actions", .change = Edit, .entry = "dynamic_id", .counter = "praisenum"}},
        {.name = "/Tarnwell/interfaces/caction/getcspacecommentlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "class action comments", .scope = "dynamic_id", .at = both}},
        {.name = "/Tarnwell/interfaces/caction/queryCActionList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "class actions", .at = both}},
        // Places and schools.
        {.name = "/Tarnwell/interfaces/common/getareaschool",
         .host = Legacy,
         .session = None,
         .reads = {"/data"},
         .content = kLegacyCommon},
        {.name = "/Tarnwell/interfaces/common/getcitys",
         .host = Legacy,
         .session = None,
         .reads = {"/data"},
         .content = kLegacyCommon},
        {.name = "/Tarnwell/interfaces/common/getdistricts",
         .host = Legacy,
         .session = None,
         .reads = {"/data"},
         .content = kLegacyCommon},
        // The province cache reads the list whole, without a code.
        {.name = "/Tarnwell/interfaces/common/getprovinces",
         .host = Legacy,
         .session = None,
         .reads = {"/province_list"},
         .content = R"json({"province_list":[{"id":"99","name":"本省","code":"990000"}]})json"},
        {.name = "/Tarnwell/interfaces/common/getvalidcode",
         .host = Legacy,
         .session = None,
         .reads = {"/data"},
         .content = kLegacyCommon},
        // Diaries.
        {.name = "/Tarnwell/interfaces/diary/adddiary",
         .host = Legacy,
         .kept = {.list = "personal diaries",
                  .change = Add,
                  .scope = "@user",
                  .fields = {{"diary_title", "title", true},
                             {"diary_content", "content", true},
                             {"diary_category", "category"}}}},
        {.name = "/Tarnwell/interfaces/diary/adddiarycom",
         .host = Legacy,
         .kept = {.list = "diary comments", .change = Add, .scope = "diary_id", .fields = content}},
        {.name = "/Tarnwell/interfaces/diary/c/addcdiary",
         .host = Legacy,
         .kept = {.list = "class diaries",
                  .change = Add,
                  .scope = "class_id",
                  .fields = {{"diary_title", "title", true},
                             {"diary_content", "content", true},
                             {"diary_category", "category"}}}},
        {.name = "/Tarnwell/interfaces/diary/c/getcdiarylist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "class diaries", .scope = "class_id", .at = both}},
        {.name = "/Tarnwell/interfaces/diary/deldiary",
         .host = Legacy,
         .kept = {.list = "class diaries,personal diaries", .change = Remove, .entry = "diary_id"}},
        {.name = "/Tarnwell/interfaces/diary/getdairycategory",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyDiary},
        {.name = "/Tarnwell/interfaces/diary/getpdiarylist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "diary comments", .scope = "diary_id", .at = both}},
        {.name = "/Tarnwell/interfaces/diary/p/addpdiary",
         .host = Legacy,
         .kept = {.list = "personal diaries",
                  .change = Add,
                  .scope = "@user",
                  .fields = {{"diary_title", "title", true},
                             {"diary_content", "content", true},
                             {"diary_category", "category"}}}},
        {.name = "/Tarnwell/interfaces/diary/p/getpdiarylist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "personal diaries", .scope = "userid", .at = both}},
        // Friendships.
        {.name = "/Tarnwell/interfaces/friend/addfriendship", .host = Legacy},
        {.name = "/Tarnwell/interfaces/friend/confirmfriendship", .host = Legacy},
        {.name = "/Tarnwell/interfaces/friend/deletefriend", .host = Legacy},
        {.name = "/Tarnwell/interfaces/friend/newfriendlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyFriend},
        // Joining a class.
        {.name = "/Tarnwell/interfaces/joinClass", .host = Legacy},
        // The micro classroom.
        {.name = "/Tarnwell/interfaces/microClassroom/batchremcollect", .host = Legacy},
        {.name = "/Tarnwell/interfaces/microClassroom/collect", .host = Legacy},
        {.name = "/Tarnwell/interfaces/microClassroom/getResourceTopList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyMicroClassroom},
        {.name = "/Tarnwell/interfaces/microClassroom/getcollectlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyMicroClassroom},
        {.name = "/Tarnwell/interfaces/microClassroom/getvideocommentlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "video comments", .scope = "videoid", .at = both}},
        {.name = "/Tarnwell/interfaces/microClassroom/getvideolist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyMicroClassroom},
        {.name = "/Tarnwell/interfaces/microClassroom/getvideorelevantlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyMicroClassroom},
        {.name = "/Tarnwell/interfaces/microClassroom/qcollect", .host = Legacy},
        {.name = "/Tarnwell/interfaces/microClassroom/qcollectlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyMicroClassroom},
        {.name = "/Tarnwell/interfaces/microClassroom/sendvideocomment",
         .host = Legacy,
         .kept = {.list = "video comments", .change = Add, .scope = "videoid", .fields = content}},
        // Notices.
        {.name = "/Tarnwell/interfaces/notice/addnotice",
         .host = Legacy,
         .kept = {.list = "notices",
                  .change = Add,
                  .fields = {{"content", "content", true}, {"content", "title"}}}},
        {.name = "/Tarnwell/interfaces/notice/delnotice",
         .host = Legacy,
         .kept = {.list = "notices,online homework", .change = Remove, .entry = "id"}},
        {.name = "/Tarnwell/interfaces/notice/getnotice",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptEntry,
         .kept = {.list = "notices", .change = ReadOne, .entry = "id", .at = {"/data"}}},
        {.name = "/Tarnwell/interfaces/notice/getnoticelist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "notices", .at = both}},
        {.name = "/Tarnwell/interfaces/notice/getpersonlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyNotice},
        {.name = "/Tarnwell/interfaces/notice/getpersonlistbywork",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyNotice},
        // Online homework.
        {.name = "/Tarnwell/interfaces/onlineanswer/getHomeworkDetail",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptEntry,
         .kept = {.list = "online homework", .change = ReadOne, .entry = "id", .at = {"/data"}}},
        {.name = "/Tarnwell/interfaces/onlineanswer/getHomeworkList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "online homework", .at = both}},
        {.name = "/Tarnwell/interfaces/onlineanswer/getSubjectList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyOnlineanswer},
        {.name = "/Tarnwell/interfaces/onlineanswer/getdailyhomeworklist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyOnlineanswer},
        {.name = "/Tarnwell/interfaces/onlineanswer/insertHomework",
         .host = Legacy,
         .kept = {.list = "online homework",
                  .change = Add,
                  .fields = {{"content", "content", true},
                             {"content", "title"},
                             {"subject", "subjectid"},
                             {"count", "count"}}}},
        {.name = "/Tarnwell/interfaces/onlineanswer/sendhomework", .host = Legacy},
        // Personal actions.
        {.name = "/Tarnwell/interfaces/paction/deletePersonalDynami",
         .host = Legacy,
         .kept = {.list = "personal dynamics", .change = Remove, .entry = "actionId"}},
        {.name = "/Tarnwell/interfaces/paction/getPersonalDynamicList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "personal dynamics", .at = both}},
        {.name = "/Tarnwell/interfaces/paction/sendPersonalDynamiCcomment", .host = Legacy},
        {.name = "/Tarnwell/interfaces/paction/sharePersonalDynami", .host = Legacy},
        {.name = "/Tarnwell/interfaces/paction/upPersonalDynami",
         .host = Legacy,
         .kept =
             {.list = "personal dynamics", .change = Edit, .entry = "dynamic_id", .counter = "praisenum"}},
        // Products and teaching settings.
        {.name = "/Tarnwell/interfaces/product/getProductCollect",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getProductType",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getRecommendInformation",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getResourceCollect",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getResourceList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getSeekResource",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getUserTeachingNew",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getareaNew",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getcoursecomment",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "course comments", .scope = "resid", .at = both}},
        {.name = "/Tarnwell/interfaces/product/getcourserelevantlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getgradelNew",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getpackagerescourse",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/getsubverNew",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyProduct},
        {.name = "/Tarnwell/interfaces/product/insertResourceCollect", .host = Legacy},
        {.name = "/Tarnwell/interfaces/product/insertUserTeachingNew", .host = Legacy},
        {.name = "/Tarnwell/interfaces/product/sendUserComment",
         .host = Legacy,
         .kept = {.list = "course comments", .change = Add, .scope = "resid", .fields = content}},
        {.name = "/Tarnwell/interfaces/product/storeresource", .host = Legacy},
        // Questions and answers.
        {.name = "/Tarnwell/interfaces/question/addcomment",
         .host = Legacy,
         .content = kLegacyDone,
         .form = Plain,
         .keeps = true},
        {.name = "/Tarnwell/interfaces/question/addquestion",
         .host = Legacy,
         .kept = {.list = "questions",
                  .change = Add,
                  .fields = {{"content", "content", true},
                             {"content", "title"},
                             {"grade", "grade"},
                             {"subject", "subject"}}}},
        {.name = "/Tarnwell/interfaces/question/getgradesubject",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyQuestion},
        {.name = "/Tarnwell/interfaces/question/questionbyid",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptEntry,
         .kept = {.list = "questions", .change = ReadOne, .entry = "msg_id", .at = {"/data"}}},
        {.name = "/Tarnwell/interfaces/question/questionlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "questions", .at = both}},
        {.name = "/Tarnwell/interfaces/question/sameagelist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyQuestion},
        {.name = "/Tarnwell/interfaces/question/sendanswerdiscussion", .host = Legacy},
        {.name = "/Tarnwell/interfaces/question/storeanswer", .host = Legacy},
        // Registration.
        {.name = "/Tarnwell/interfaces/regiset/register", .host = Legacy, .session = None},
        {.name = "/Tarnwell/interfaces/regiset/save", .host = Legacy, .session = None},
        {.name = "/Tarnwell/interfaces/regiset/show",
         .host = Legacy,
         .session = None,
         .reads = {"/data"},
         .content = kLegacyRegiset},
        // Requests and experience.
        {.name = "/Tarnwell/interfaces/resmessage/addclassorfriend", .host = Legacy},
        {.name = "/Tarnwell/interfaces/resmessage/classinfo",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyResmessage},
        {.name = "/Tarnwell/interfaces/resmessage/findusersbydinfo",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyResmessage},
        {.name = "/Tarnwell/interfaces/resmessage/friendsdate",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyResmessage},
        {.name = "/Tarnwell/interfaces/resmessage/getquestionbyids",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyResmessage},
        {.name = "/Tarnwell/interfaces/resmessage/getrequestlist",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyResmessage},
        {.name = "/Tarnwell/interfaces/resmessage/userexpinfo",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyResmessage},
        {.name = "/Tarnwell/interfaces/resmessage/verificationrequest", .host = Legacy},
        // Settings.
        {.name = "/Tarnwell/interfaces/usersettings/checkversion",
         .host = Legacy,
         .session = None,
         .reads = {"/data"},
         .content = kLegacyUsersettings},
        {.name = "/Tarnwell/interfaces/usersettings/forgetPassword", .host = Legacy, .session = None},
        {.name = "/Tarnwell/interfaces/usersettings/updateheadphoto",
         .host = Legacy,
         .content = kLegacyHeadPhoto,
         .keeps = true},
        {.name = "/Tarnwell/interfaces/usersettings/updatepassword", .host = Legacy},
        // Short posts.
        {.name = "/Tarnwell/interfaces/weibo/addWb",
         .host = Legacy,
         .content = kLegacyDone,
         .form = Plain,
         .kept = {.list = "short posts", .change = Add, .fields = content}},
        {.name = "/Tarnwell/interfaces/weibo/commentWb",
         .host = Legacy,
         .kept = {.list = "short post comments", .change = Add, .scope = "blog_id", .fields = content}},
        {.name = "/Tarnwell/interfaces/weibo/deleteWb",
         .host = Legacy,
         .kept = {.list = "short posts", .change = Remove, .entry = "talk_id"}},
        {.name = "/Tarnwell/interfaces/weibo/praiseWbs",
         .host = Legacy,
         .kept = {.list = "short posts", .change = Edit, .entry = "blog_id", .counter = "praisenum"}},
        {.name = "/Tarnwell/interfaces/weibo/queryWbComList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "short post comments", .scope = "blog_id", .at = both}},
        {.name = "/Tarnwell/interfaces/weibo/queryWbList",
         .host = Legacy,
         .reads = {"/data"},
         .content = kLegacyKeptList,
         .kept = {.list = "short posts", .at = both}},
        // Attachments.
        {.name = "/Tarnwellapi/api/upload", .host = Legacy, .reply = schoolFileUpload, .reads = {"/path"}},
    };
}

}  // namespace lumesca::localstack

/*
 * Answers the class feed's gateway commands by turning call fields into ClassFeed reads and writes
 * and the results into the client's JSON. The commands that touch the feed build a ClassFeedHost
 * for the one request, so what lasts between calls is in the store. Listing and sending check that
 * the user belongs to the class named in the call, while praise takes the class from the post
 * itself. Refusals carry a message for the user, and a write that could not be stored is answered
 * with HTTP 500.
 */
#include "ClassFeedHost.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "ClassFeed.h"
#include "SchoolFileHost.h"
#include "SchoolReplies.h"
#include "SchoolStore.h"
#include "SchoolTables.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerCall;
using test::ServerReply;

constexpr int kClassFeedPageSize = 25;
constexpr int kClassFeedLargestPage = 100;
constexpr int kClassFeedTeacherRole = 1;
constexpr int kClassFeedParentRole = 2;
constexpr int kClassFeedTextContent = 1;
constexpr int kClassFeedPhotoContent = 2;
constexpr const char* kClassFeedComment = "4";
constexpr const char* kClassFeedReply = "5";
constexpr const char* kClassFeedPraise = "0";
// Equal to kClassFeedPraise only by value: that one is read from the request's type, this one is
// sent as ispriased.
constexpr const char* kClassFeedPraised = "0";
constexpr const char* kClassFeedNotPraised = "-1";
// The list's `type`: the album tab's and the notice tab's; any other is the whole feed.
constexpr const char* kClassFeedAlbumList = "1";
constexpr const char* kClassFeedNoticeList = "2";
// A sync flag that is on: the post goes to the album or the notices too.
constexpr const char* kClassFeedSyncOn = "0";

// A missing type equals neither constant and so lists the whole feed.
FeedTab classFeedTabOf(const ServerCall& call) {
    const auto type = call.field("type");
    if (type == kClassFeedAlbumList) {
        return FeedTab::Album;
    }
    return type == kClassFeedNoticeList ? FeedTab::Notices : FeedTab::All;
}

// Scans the post's whole comment list for replies, so they come out in that list's order. Threads
// are one level deep: if B answers comment 7 with 9 and C answers 9 with 12, both 9 and 12 carry
// oc_id 7, and the ouser_name of 12 is B.
json classFeedCommentJson(const FeedComment& comment, const std::vector<FeedComment>& all) {
    json replies = json::array();
    for (const auto& reply : all) {
        if (reply.repliedComment == comment.id) {
            replies.push_back({{"oc_id", std::to_string(comment.id)},
                               {"ouser_id", reply.repliedUserId},
                               {"ouser_name", reply.repliedUserName},
                               {"c_id", std::to_string(reply.id)},
                               {"user_id", reply.userId},
                               {"user_name", reply.userName},
                               {"content", reply.content}});
        }
    }
    return {{"c_id", std::to_string(comment.id)},
            {"user_id", comment.userId},
            {"user_name", comment.userName},
            {"content", comment.content},
            {"ocommentlist", replies}};
}

json classFeedPostJson(const FeedPost& post, const std::string& viewer) {
    json pictures = json::array();
    for (const auto& picture : post.pictures) {
        pictures.push_back({{"i_image", schoolSharedFilePath(picture)}});
    }
    json comments = json::array();
    for (const auto& comment : post.comments) {
        if (comment.repliedComment == 0) {
            comments.push_back(classFeedCommentJson(comment, post.comments));
        }
    }
    json praise = json::array();
    bool praisedByViewer = false;
    for (const auto& praiser : post.praise) {
        praise.push_back({{"user_id", praiser.userId}, {"user_name", praiser.userName}});
        praisedByViewer = praisedByViewer || praiser.userId == viewer;
    }
    // commentnum counts comments without their replies, so one comment with two replies gives 1.
    // content_type is not stored but derived, 2 as soon as the post has a picture.
    return {{"dynamic_id", std::to_string(post.id)},
            {"avatar", ""},
            {"name", post.userName},
            {"userid", post.userId},
            {"subject", ""},
            {"time", post.postedAt},
            {"content", post.content},
            {"theme", ""},
            {"role", post.role},
            {"content_type", post.pictures.empty() ? kClassFeedTextContent : kClassFeedPhotoContent},
            {"type", 1},
            {"praisednum", post.praise.size()},
            {"commentnum", comments.size()},
            {"ispriased", praisedByViewer ? kClassFeedPraised : kClassFeedNotPraised},
            {"imagelist", pictures},
            {"praisedlist", praise},
            {"commentlist", comments}};
}

class ClassFeedHost {
  public:
    explicit ClassFeedHost(SchoolStore& store) : feed_(store), store_(store) {}

    // dynamic_id bounds the page to older posts; without the field the bound is 0 and the page
    // starts at the latest post.
    ServerReply page(const std::string& user, const ServerCall& call) const {
        const auto classId = call.field("clazz_id").value_or("");
        if (!belongsTo(user, classId)) {
            return schoolRefusal("你不在这个班级");
        }
        const int size = schoolPageSize(call, "page_size", kClassFeedPageSize, kClassFeedLargestPage);
        json list = json::array();
        for (const auto& post :
             feed_.page(classId, schoolNumberField(call, "dynamic_id").value_or(0), size, classFeedTabOf(call))) {
            list.push_back(classFeedPostJson(post, user));
        }
        return ServerReply::encrypted({{"result", "1"}, {"list", list}});
    }

    // One command serves three uses: type 4 is a comment, 5 a reply, and other values, or none,
    // make a post. The membership check comes first because comment relies on it for the class.
    ServerReply send(const std::string& user, const ServerCall& call) {
        const auto account = store_.accountOfUser(user);
        const auto classId = call.field("clazz_id").value_or("");
        if (!account || !belongsTo(user, classId)) {
            return schoolRefusal("你不在这个班级");
        }
        const auto content = call.field("content").value_or("");
        const auto type = call.field("type").value_or("");
        if (type == kClassFeedComment || type == kClassFeedReply) {
            return comment(*account, classId, type == kClassFeedReply, content, call);
        }
        std::vector<std::string> pictures;
        for (const auto& path : schoolListItems(call.field("uploadimage").value_or(""))) {
            // Keeps what follows the last slash: "a/b/c.jpg" becomes "c.jpg". Without a slash
            // rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
            // classFeedPostJson asks for the shared path again when the post is listed.
            pictures.push_back(path.substr(path.rfind('/') + 1));
        }
        if (content.empty() && pictures.empty()) {
            return schoolRefusal("请输入内容");
        }
        // Writer, role and time come from the account and the server, not from the call. A user
        // type other than "1" is stored as a parent. A picture post is stored with album 0 unless
        // photo_sync is "0", while the notice flag does not depend on pictures.
        const FeedPost post{.classId = classId,
                            .userId = user,
                            .userName = account->name,
                            .role = account->userType == "1" ? kClassFeedTeacherRole : kClassFeedParentRole,
                            .content = content,
                            .pictures = pictures,
                            .postedAt = schoolNow(),
                            .inAlbum = !pictures.empty() && call.field("photo_sync") == kClassFeedSyncOn,
                            .inNotices = call.field("notice_sync") == kClassFeedSyncOn};
        const auto id = feed_.addPost(post);
        return id ? ServerReply::encrypted({{"result", "1"}, {"dynamic_id", std::to_string(*id)}})
                  : ServerReply::httpError(500);
    }

    ServerReply praise(const std::string& user, const ServerCall& call) {
        const auto account = store_.accountOfUser(user);
        // The call's class is not consulted, so the post is loaded first and its own class
        // checked. A missing id becomes 0, which matches no post as SQLite numbers them from 1,
        // and ends in the same refusal as a post of a class the user is not in.
        const auto post = feed_.post(schoolNumberField(call, "id").value_or(0));
        if (!account || !post || !belongsTo(user, post->classId)) {
            return schoolRefusal("这条动态已经不在了");
        }
        // Values other than "0", and a missing type, take the praise back.
        const bool given = call.field("type") == kClassFeedPraise;
        if (!feed_.setPraise(post->id, {user, account->name}, given)) {
            return ServerReply::httpError(500);
        }
        // With a code: the feed tests one (the post page, which also sends it, reads the reply whole).
        return ServerReply::encrypted({{"result", "1"}, {"username", account->name}});
    }

  private:
    ServerReply comment(const SchoolAccount& writer, const std::string& classId, bool reply, const std::string& content,
                        const ServerCall& call) {
        if (content.empty()) {
            return schoolRefusal("输入不能为空");
        }
        // The id is a post's for a comment but a comment's for a reply, so the post is found in
        // two ways below.
        const auto target = schoolNumberField(call, "id").value_or(0);
        FeedComment comment{.userId = writer.userId,
                            .userName = writer.name,
                            .content = content,
                            .writtenAt = schoolNow()};
        if (reply) {
            const auto replied = feed_.comment(target);
            if (!replied) {
                return schoolRefusal("这条评论已经不在了");
            }
            comment.postId = replied->postId;
            // A reply to a reply hangs under the comment the conversation started from.
            comment.repliedComment = replied->repliedComment != 0 ? replied->repliedComment : replied->id;
            // Names the writer actually answered, who may differ from the writer of the comment
            // the reply hangs under.
            comment.repliedUserId = replied->userId;
            comment.repliedUserName = replied->userName;
        } else {
            comment.postId = target;
        }
        // send has checked the user against classId, and this ties the post to that class. The
        // seeded sports day post is in class 32, so commenting on it with clazz_id 31 is refused.
        // For a reply the post comes from the replied comment, not from the call.
        const auto post = feed_.post(comment.postId);
        if (!post || post->classId != classId) {
            return schoolRefusal("这条动态已经不在了");
        }
        const auto id = feed_.addComment(comment);
        return id ? ServerReply::encrypted({{"result", "1"}, {"comment_id", std::to_string(*id)}})
                  : ServerReply::httpError(500);
    }

    bool belongsTo(const std::string& user, const std::string& classId) const {
        const auto classes = store_.classesOf(user);
        return !classId.empty() && std::ranges::find(classes, classId, &SchoolClass::id) != classes.end();
    }

    ClassFeed feed_;
    const SchoolStore& store_;
};

}  // namespace

std::vector<StackRow> classFeedRows() {
    return {
        {.name = "getClassSpaceListnew",
         .reply = [](const StackRequest& r) { return ClassFeedHost(r.school.store).page(r.userId, r.call); },
         .reads = {"/list"}},
        {.name = "senddynamicmsg",
         .reply = [](const StackRequest& r) { return ClassFeedHost(r.school.store).send(r.userId, r.call); }},
        {.name = "praisedynamicnew",
         .reply =
             [](const StackRequest& r) { return ClassFeedHost(r.school.store).praise(r.userId, r.call); }},
        // The class's header picture, a path in the gateway's shared folder: a drawn banner of the class.
        // Answered without a code, as the feed reads it whole.
        {.name = "getbackground",
         .reply =
             [](const StackRequest& r) {
                 // Class 31 gives "art/class-cover-31_750x300.png"; when no number can be read the
                 // path is empty.
                 const auto classId = schoolNumberField(r.call, "clazz_id");
                 return ServerReply::encrypted(
                     {{"backgroud",
                       classId ? "art/class-cover-" + std::to_string(*classId) + "_750x300.png" : ""}});
             },
         .reads = {"/backgroud"}},
        {.name = "getTheme",
         .reply =
             [](const StackRequest&) {
                 return ServerReply::encrypted({{"result", "1"}, {"theme_title", ""}, {"theme_content", ""}});
             },
         .reads = {"/theme_title", "/theme_content"}},
    };
}

}  // namespace lumesca::localstack

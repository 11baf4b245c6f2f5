/*
 * Keeps class feeds in four SQLite tables, with seeded posts, comments, praise and pictures. A
 * post is written together with a row saying which tabs show it and read back by joining the two,
 * so a post without such a row still gets defaults. Paging walks post ids downwards, and loading
 * one post is a page of size one, so both come with comments and praise attached. The insert
 * helpers rely on their caller for the transaction. The pictures are kept as files, apart from the
 * rows naming them.
 */
#include "ClassFeed.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "SchoolFiles.h"
#include "SchoolSeed.h"
#include "SchoolRows.h"
#include "SchoolStore.h"
#include "SchoolTables.h"
#include "platform/db/SqliteConnection.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"

namespace lumesca::localstack {
namespace {

// AUTOINCREMENT keeps a deleted row's id from being given out again, so a higher id is a later
// row; paging and the order of comments rest on that. The key of feed_praise allows one praise per
// user and post. The pictures column holds file names joined by commas, empty for a text post.
constexpr std::string_view kClassFeedSchema = R"sql(
CREATE TABLE IF NOT EXISTS feed_posts(id INTEGER PRIMARY KEY AUTOINCREMENT, class_id TEXT NOT NULL,
    user_id TEXT NOT NULL, user_name TEXT NOT NULL, role INTEGER NOT NULL, content TEXT NOT NULL,
    pictures TEXT NOT NULL, posted_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS feed_comments(id INTEGER PRIMARY KEY AUTOINCREMENT, post_id INTEGER NOT NULL,
    replied_comment INTEGER NOT NULL, user_id TEXT NOT NULL, user_name TEXT NOT NULL,
    replied_user_id TEXT NOT NULL, replied_user_name TEXT NOT NULL, content TEXT NOT NULL,
    written_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS feed_praise(post_id INTEGER NOT NULL, user_id TEXT NOT NULL, user_name TEXT NOT NULL,
    PRIMARY KEY(post_id, user_id));
CREATE TABLE IF NOT EXISTS feed_post_tabs(post_id INTEGER PRIMARY KEY, album INTEGER NOT NULL,
    notice INTEGER NOT NULL);
)sql";

// A post a school kept before its tabs were kept is in the album when it has pictures, and no notice.
constexpr std::string_view kClassFeedPostColumns =
    "p.id, p.class_id, p.user_id, p.user_name, p.role, p.content, p.pictures, p.posted_at, "
    "COALESCE(t.album, p.pictures <> ''), COALESCE(t.notice, 0)";
// The LEFT JOIN keeps posts that have no feed_post_tabs row; an inner join would drop them from
// the feed. The column list and the tab conditions use the aliases p and t.
constexpr std::string_view kClassFeedPostTables = "feed_posts p LEFT JOIN feed_post_tabs t ON t.post_id = p.id";
// classFeedCommentOf reads these by position, so a column added or moved here has to be matched
// there.
constexpr std::string_view kClassFeedCommentColumns =
    "id, post_id, replied_comment, user_id, user_name, replied_user_id, replied_user_name, content, written_at";

struct ClassFeedSeedPost {
    std::string_view classId;
    std::string_view userId;
    std::string_view userName;
    int role;
    std::string_view content;
    std::string_view pictures;
    std::string_view postedAt;
    bool notice = false;
};

struct ClassFeedSeedComment {
    int post;  // the seeded post's place in kClassFeedSeedPosts, from 1
    std::string_view userId;
    std::string_view userName;
    std::string_view content;
    std::string_view writtenAt;
};

// Oldest first, so the last one of a class is its latest post. The latest post of each class is a short text
// without comments yet: its button reads "评论", and a comment on it shows without scrolling.
constexpr std::array kClassFeedSeedPosts{
    ClassFeedSeedPost{"31", kSeedTeacherId, "王老师", 1, "今天的美术课，同学们画了秋天的树叶。",
                      "feed-leaves-1.jpg,feed-leaves-2.jpg", "2026-12-01 15:10:00"},
    ClassFeedSeedPost{"31", kSeedParentId, "李妈妈", 2, "谢谢老师们的照顾，孩子每天都很开心。", "",
                      "2026-12-02 20:05:00"},
    ClassFeedSeedPost{"32", kSeedTeacherId, "王老师", 1, "二年级2班运动会合影。", "feed-sports-1.jpg",
                      "2026-12-03 11:30:00"},
    ClassFeedSeedPost{"31", kSeedTeacherId, "王老师", 1, "今天的升旗仪式，一年级1班表现很棒！", "",
                      "2026-12-04 09:00:00", true},
    ClassFeedSeedPost{"32", kSeedTeacherId, "王老师", 1, "下周一开始冬季作息，早上八点到校。", "",
                      "2026-12-05 17:00:00", true},
};

constexpr std::array kClassFeedSeedComments{
    ClassFeedSeedComment{1, kSeedParentId, "李妈妈", "画得真好看！", "2026-12-01 18:00:00"},
    ClassFeedSeedComment{1, "6002", "张爸爸", "孩子回家也一直在说。", "2026-12-01 19:20:00"},
    ClassFeedSeedComment{2, kSeedTeacherId, "王老师", "李小明和李小红都很懂事。", "2026-12-02 21:00:00"},
    ClassFeedSeedComment{3, "6003", "陈妈妈", "大家辛苦了！", "2026-12-03 12:00:00"},
};

// A picture for a seeded post: a colour gradient of its own, so the feed shows something recognisable.
std::string classFeedSeedPicture(std::size_t index) {
    constexpr int kWidth = 320;
    constexpr int kHeight = 240;
    img::Bitmap bitmap(kWidth, kHeight);
    // Indexes 0, 1 and 2 give hues 0, 67 and 134, hence blue levels of 255, 188 and 121. Red
    // starts at the hue and wraps: with hue 67 it reaches 255 at x = 237 and is 0 at x = 238.
    const auto hue = static_cast<int>(index * 67 % 256);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bitmap.set(x, y,
                       img::Pixel{static_cast<std::uint8_t>((hue + x * 255 / kWidth) % 256),
                                  static_cast<std::uint8_t>(y * 255 / kHeight),
                                  static_cast<std::uint8_t>(255 - hue), 255});
        }
    }
    const auto bytes = img::encodeJpeg(bitmap, 0.8);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Turns "a.jpg" and "b.jpg" into "a.jpg,b.jpg" and an empty list into an empty text, which the
// album default tests for. Names are not escaped, so a name must not contain a comma itself.
std::string classFeedJoined(const std::vector<std::string>& items) {
    std::string joined;
    for (const auto& item : items) {
        joined += (joined.empty() ? "" : ",") + item;
    }
    return joined;
}

// Positions follow kClassFeedPostColumns, the two tab flags last. Comments and praise stay empty
// here; ClassFeed::page fills them in with queries of their own.
FeedPost classFeedPostOf(const SqliteStatement& row) {
    return {.id = row.integer(0),
            .classId = row.text(1),
            .userId = row.text(2),
            .userName = row.text(3),
            .role = static_cast<int>(row.integer(4)),
            .content = row.text(5),
            .pictures = schoolListItems(row.text(6)),
            .postedAt = row.text(7),
            .inAlbum = row.integer(8) != 0,
            .inNotices = row.integer(9) != 0};
}

FeedComment classFeedCommentOf(const SqliteStatement& row) {
    return {.id = row.integer(0),
            .postId = row.integer(1),
            .repliedComment = row.integer(2),
            .userId = row.text(3),
            .userName = row.text(4),
            .repliedUserId = row.text(5),
            .repliedUserName = row.text(6),
            .content = row.text(7),
            .writtenAt = row.text(8)};
}

// Needs a transaction around it: the post goes in first because its new id keys the tabs row, and
// if the second insert fails the post is already written. The id, comments and praise of the given
// post are ignored.
std::optional<std::int64_t> classFeedInsertPost(SqliteConnection& connection, const FeedPost& post) {
    if (!connection.run("INSERT INTO feed_posts(class_id, user_id, user_name, role, content, pictures, posted_at) "
                        "VALUES(?, ?, ?, ?, ?, ?, ?)",
                        post.classId, post.userId, post.userName, post.role, post.content,
                        classFeedJoined(post.pictures), post.postedAt)) {
        return std::nullopt;
    }
    const auto id = schoolLastInsertedId(connection);
    if (!id || !connection.run("INSERT INTO feed_post_tabs(post_id, album, notice) VALUES(?, ?, ?)", *id,
                               post.inAlbum ? 1 : 0, post.inNotices ? 1 : 0)) {
        return std::nullopt;
    }
    return id;
}

// The condition a post of `tab` meets, on the columns of kClassFeedPostTables.
std::string_view classFeedTabCondition(FeedTab tab) {
    // A stored album flag wins over the pictures: a picture post kept with album 0 is left out,
    // while one without a tabs row counts as an album post.
    switch (tab) {
        case FeedTab::Album:
            return "COALESCE(t.album, p.pictures <> '') <> 0";
        case FeedTab::Notices:
            return "COALESCE(t.notice, 0) <> 0";
        case FeedTab::All:
            break;
    }
    return "1";
}

bool classFeedInsertComment(SqliteConnection& connection, const FeedComment& comment) {
    return connection.run("INSERT INTO feed_comments(post_id, replied_comment, user_id, user_name, replied_user_id, "
                          "replied_user_name, content, written_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
                          comment.postId, comment.repliedComment, comment.userId, comment.userName,
                          comment.repliedUserId, comment.repliedUserName, comment.content, comment.writtenAt);
}

bool classFeedSeed(SqliteConnection& connection) {
    std::vector<std::int64_t> ids;
    for (const auto& seeded : kClassFeedSeedPosts) {
        const FeedPost post{.classId = std::string(seeded.classId),
                            .userId = std::string(seeded.userId),
                            .userName = std::string(seeded.userName),
                            .role = seeded.role,
                            .content = std::string(seeded.content),
                            .pictures = schoolListItems(std::string(seeded.pictures)),
                            .postedAt = std::string(seeded.postedAt),
                            .inAlbum = !seeded.pictures.empty(),
                            .inNotices = seeded.notice};
        const auto id = classFeedInsertPost(connection, post);
        if (!id) {
            return false;
        }
        ids.push_back(*id);
    }
    for (const auto& seeded : kClassFeedSeedComments) {
        // Places count from 1 and the vector from 0, so place 3 reads ids[2], the sports day post
        // of class 32. Going through the collected ids avoids assuming that the database numbers
        // the posts from 1.
        const FeedComment comment{.postId = ids[static_cast<std::size_t>(seeded.post - 1)],
                                  .userId = std::string(seeded.userId),
                                  .userName = std::string(seeded.userName),
                                  .content = std::string(seeded.content),
                                  .writtenAt = std::string(seeded.writtenAt)};
        if (!classFeedInsertComment(connection, comment)) {
            return false;
        }
    }
    return connection.run("INSERT INTO feed_praise(post_id, user_id, user_name) VALUES(?, ?, '李妈妈')", ids.front(),
                          std::string(kSeedParentId));
}

}  // namespace

SchoolTableSet classFeedTables() {
    return {"the class feed", {"feed_posts", "feed_comments", "feed_praise", "feed_post_tabs"}, kClassFeedSchema, classFeedSeed};
}

// Writes files only and needs no database. The index runs on across posts, so the two leaf
// pictures get 0 and 1 and the sports picture 2, each with its own colours. Pictures written
// before a failure stay.
bool ClassFeed::keepSeedPictures(SchoolFiles& files, std::string& error) {
    std::size_t index = 0;
    for (const auto& seeded : kClassFeedSeedPosts) {
        for (const auto& picture : schoolListItems(std::string(seeded.pictures))) {
            if (!files.keepAs(picture, classFeedSeedPicture(index++))) {
                error = "cannot write the class feed's picture " + picture;
                return false;
            }
        }
    }
    return true;
}

// Selects the posts first and then their comments and praise post by post, inside one reading
// call. With seeded ids 1, 2 and 4 in class 31, before = 4 and a page size of 1 give post 2, while
// before = 0 gives post 4.
std::vector<FeedPost> ClassFeed::page(const std::string& classId, std::int64_t before, int pageSize,
                                      FeedTab tab) const {
    std::vector<FeedPost> posts;
    // SQLite takes a negative LIMIT as no limit, so sizes below 1 stop here instead of fetching
    // the whole class.
    if (pageSize < 1) {
        return posts;
    }
    store_.reading([&](SqliteConnection& connection) {
        // Only fixed text from this file is formatted into the SQL; class, bound and size are
        // passed as parameters, numbered because ?2 appears twice.
        connection.query(
            fmt::format("SELECT {} FROM {} WHERE p.class_id = ?1 AND (?2 <= 0 OR p.id < ?2) AND {} "
                        "ORDER BY p.id DESC LIMIT ?3",
                        kClassFeedPostColumns, kClassFeedPostTables, classFeedTabCondition(tab)),
            [&posts](const SqliteStatement& row) {
                posts.push_back(classFeedPostOf(row));
                return true;
            },
            classId, before, pageSize);
        // Starts after the list is complete, as the callbacks hold a reference to a post and a
        // growing vector could move it.
        for (auto& post : posts) {
            connection.query(
                fmt::format("SELECT {} FROM feed_comments WHERE post_id = ? ORDER BY id", kClassFeedCommentColumns),
                [&post](const SqliteStatement& row) {
                    post.comments.push_back(classFeedCommentOf(row));
                    return true;
                },
                post.id);
            // Row ids grow with each insert, so praise comes in the order it was given; praise
            // taken back and given again moves to the end.
            connection.query(
                "SELECT user_id, user_name FROM feed_praise WHERE post_id = ? ORDER BY rowid",
                [&post](const SqliteStatement& row) {
                    post.praise.push_back({row.text(0), row.text(1)});
                    return true;
                },
                post.id);
        }
    });
    return posts;
}

// Finds the post's class and then asks for one post older than id + 1, so that page does the
// loading: for the seeded id 4 that is class 31, before = 5 and a size of 1.
std::optional<FeedPost> ClassFeed::post(std::int64_t id) const {
    std::optional<std::string> classId;
    store_.reading([&](SqliteConnection& connection) {
        connection.query(
            "SELECT class_id FROM feed_posts WHERE id = ?",
            [&classId](const SqliteStatement& row) {
                classId = row.text(0);
                return false;
            },
            id);
    });
    if (!classId) {
        return std::nullopt;
    }
    auto posts = page(*classId, id + 1, 1);
    // The second read yields the newest post at or below the id, so if the post vanished in
    // between it could be an older one; the comparison turns that into nothing.
    if (posts.empty() || posts.front().id != id) {
        return std::nullopt;
    }
    return std::move(posts.front());
}

std::optional<FeedComment> ClassFeed::comment(std::int64_t id) const {
    std::optional<FeedComment> found;
    store_.reading([&](SqliteConnection& connection) {
        connection.query(
            fmt::format("SELECT {} FROM feed_comments WHERE id = ?", kClassFeedCommentColumns),
            [&found](const SqliteStatement& row) {
                found = classFeedCommentOf(row);
                return false;
            },
            id);
    });
    return found;
}

// The id counts only once the transaction reports success, since it may already be set when a
// later step of storing fails.
std::optional<std::int64_t> ClassFeed::addPost(const FeedPost& post) {
    std::optional<std::int64_t> id;
    const bool stored = store_.transaction([&](SqliteConnection& connection) {
        id = classFeedInsertPost(connection, post);
        return id.has_value();
    });
    return stored ? id : std::nullopt;
}

std::optional<std::int64_t> ClassFeed::addComment(const FeedComment& comment) {
    std::optional<std::int64_t> id;
    const bool stored = store_.transaction([&](SqliteConnection& connection) {
        id = classFeedInsertComment(connection, comment) ? schoolLastInsertedId(connection) : std::nullopt;
        return id.has_value();
    });
    return stored ? id : std::nullopt;
}

// Repeating a call changes nothing: a second praise meets the key and is ignored, keeping the
// first name, and taking back praise that is not there deletes no row. Whether the post exists is
// not checked here.
bool ClassFeed::setPraise(std::int64_t postId, const FeedPraise& praise, bool given) {
    return store_.transaction([&](SqliteConnection& connection) {
        return given ? connection.run("INSERT OR IGNORE INTO feed_praise(post_id, user_id, user_name) VALUES(?, ?, ?)",
                                      postId, praise.userId, praise.userName)
                     : connection.run("DELETE FROM feed_praise WHERE post_id = ? AND user_id = ?", postId,
                                      praise.userId);
    });
}

}  // namespace lumesca::localstack

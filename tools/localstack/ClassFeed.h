#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SchoolTables.h"

namespace lumesca::localstack {

class SchoolFiles;
class SchoolStore;

// A comment under a class feed post, or a reply to one (`repliedComment` set, `repliedUser*` its writer).
struct FeedComment {
    std::int64_t id = 0;
    std::int64_t postId = 0;
    std::int64_t repliedComment = 0;
    std::string userId;
    std::string userName;
    std::string repliedUserId;
    std::string repliedUserName;
    std::string content;
    std::string writtenAt;  // "yyyy-MM-dd HH:mm:ss"
};

struct FeedPraise {
    std::string userId;
    std::string userName;
};

// A post of a class's feed, with its pictures (names of kept files), comments and praise.
struct FeedPost {
    std::int64_t id = 0;
    std::string classId;
    std::string userId;
    std::string userName;
    int role = 0;  // the client's post role: 1 a teacher, 2 a parent
    std::string content;
    std::vector<std::string> pictures;
    std::string postedAt;
    // Shown in the class album (a picture post the writer shared there) and among the class notices.
    bool inAlbum = false;
    bool inNotices = false;
    std::vector<FeedComment> comments;  // comments and replies, oldest first
    std::vector<FeedPraise> praise;
};

// The feed's tabs: every post, the album's and the notices'.
enum class FeedTab { All, Album, Notices };

// The feed's tables and seeded posts, comments and praise.
SchoolTableSet classFeedTables();

// The class feed's posts, comments and praise, in tables of the school's SQLite file. Every write is one
// transaction.
class ClassFeed {
  public:
    explicit ClassFeed(SchoolStore& store) : store_(store) {}

    // Keeps the seeded posts' pictures in `files`, which a feed seeded in any run shows. False, with `error`
    // set, when one cannot be written.
    static bool keepSeedPictures(SchoolFiles& files, std::string& error);

    // Up to `pageSize` posts of the class in `tab` older than the post `before` (0: from the latest), latest
    // first.
    std::vector<FeedPost> page(const std::string& classId, std::int64_t before, int pageSize,
                               FeedTab tab = FeedTab::All) const;
    std::optional<FeedPost> post(std::int64_t id) const;
    std::optional<FeedComment> comment(std::int64_t id) const;

    // Store with a new id and return it; nothing when it could not be stored.
    std::optional<std::int64_t> addPost(const FeedPost& post);
    std::optional<std::int64_t> addComment(const FeedComment& comment);
    // Praise given (true) or taken back; whether the change was stored.
    bool setPraise(std::int64_t postId, const FeedPraise& praise, bool given);

  private:
    SchoolStore& store_;
};

}  // namespace lumesca::localstack

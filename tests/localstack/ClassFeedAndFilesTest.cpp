/*
 * Tests the class feed, the kept files and the chat history directly on their stores, with no
 * server between. Each test has a scratch folder of its own and opens the school in it, so a test
 * can close the store and open the same folder again to see what was really written. The feed's
 * rows come from the store while its pictures are files beside it, which is why the feed tests
 * also call keepFeedPictures before they read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ClassFeed.h"
#include "ChatHistory.h"
#include "SchoolFiles.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "platform/os/Files.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

using localstack::ChatHistory;
using localstack::ClassFeed;
using localstack::FeedComment;
using localstack::FeedPost;
using localstack::SchoolFiles;
using localstack::SchoolStore;

// The stack's own stores on a school in a scratch folder: what the hosts answer from.
class ClassFeedAndFilesTest : public ::testing::Test {
  protected:
    // A new folder gets the seed even without `reseed`; the flag matters only for a folder that
    // already holds a school.
    std::unique_ptr<SchoolStore> open(bool reseed = false) {
        std::string error;
        auto store = SchoolStore::open(scratch_.path(), reseed, error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    bool keepFeedPictures() {
        std::string error;
        SchoolFiles files(scratch_.path());
        // The folder has to be prepared before pictures can be kept in it, and && leaves the
        // second step out when the first fails, so `error` still tells of the first.
        const bool ready = files.prepare(error) && ClassFeed::keepSeedPictures(files, error);
        // An ASSERT cannot stand in a function that returns a value, so this reports the reason
        // and leaves it to the caller to stop on the result.
        EXPECT_TRUE(ready) << error;
        return ready;
    }
    std::filesystem::path folder() const { return scratch_.path(); }

  private:
    ScratchDirectory scratch_{"lumesca-class-feed-and-files"};
};

TEST_F(ClassFeedAndFilesTest, TheFeedPagesLatestFirstWithItsPicturesCommentsAndReplies) {
    auto store = open();
    ASSERT_TRUE(keepFeedPictures());
    ClassFeed feed(*store);
    // A cursor of 0 starts at the latest post; a post's id as the cursor asks for the posts older
    // than it.
    const auto first = feed.page("31", 0, 25);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(std::ranges::is_sorted(first, std::ranges::greater{}, &FeedPost::id));
    EXPECT_TRUE(std::ranges::all_of(first, [](const FeedPost& post) { return post.classId == "31"; }));
    for (const auto& post : first) {
        for (const auto& picture : post.pictures) {
            EXPECT_TRUE(SchoolFiles(folder()).read(picture)) << picture << " is kept for the post";
        }
    }
    EXPECT_TRUE(first.front().comments.empty()) << "the latest post waits for its first comment";

    // Pages go on from the cursor, and the cursor's own post is not repeated.
    const auto rest = feed.page("31", first.front().id, 25);
    // One post fewer holds only while the whole feed of class 31 fits on one page: with 26 posts
    // both pages would hold 25.
    ASSERT_EQ(rest.size(), first.size() - 1);
    EXPECT_EQ(rest.front().id, first[1].id);
    EXPECT_TRUE(feed.page("31", first.back().id, 25).empty());

    // A comment, then a reply to it, and a reply to that reply, which hangs under the same comment.
    const auto latest = first.front();
    // No `repliedComment` is given here, which makes this a comment on the post itself; the reply
    // below names this one's id.
    const auto comment = feed.addComment({.postId = latest.id, .userId = "6001", .userName = "李妈妈",
                                          .content = "真好！", .writtenAt = "2026-12-05 10:00:00"});
    ASSERT_TRUE(comment);
    const auto reply = feed.addComment({.postId = latest.id, .repliedComment = *comment, .userId = "5001",
                                        .userName = "王老师", .repliedUserId = "6001", .repliedUserName = "李妈妈",
                                        .content = "谢谢！", .writtenAt = "2026-12-05 10:01:00"});
    ASSERT_TRUE(reply);
    // `latest` was copied before the comments were added, so the post has to be read again to see
    // them.
    const auto reread = feed.post(latest.id);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->comments.size(), 2u);
    EXPECT_EQ(reread->comments[0].content, "真好！");
    EXPECT_EQ(reread->comments[1].repliedComment, *comment);
    EXPECT_FALSE(feed.post(*comment + 1000));
}

TEST_F(ClassFeedAndFilesTest, WhatWasWrittenOutlivesTheStoreAndAReseedPutsTheSeedBack) {
    // The ids are declared outside the blocks because they must outlast the stores that gave them.
    std::int64_t comment = 0;
    std::int64_t post = 0;
    {
        auto store = open();
        ASSERT_TRUE(keepFeedPictures());
        ClassFeed feed(*store);
        post = feed.page("32", 0, 1).front().id;
        // 0 stands for a comment that was not kept, which the check below catches.
        comment = feed.addComment({.postId = post, .userId = "6003", .userName = "陈妈妈", .content = "加油！"})
                      .value_or(0);
        ASSERT_NE(comment, 0);
        ASSERT_TRUE(feed.setPraise(post, {"6003", "陈妈妈"}, true));
        ASSERT_TRUE(feed.setPraise(post, {"6003", "陈妈妈"}, true)) << "praising twice is praising";
    }
    {
        // The first store was closed at the end of its block, so what is found now can only have
        // come from the folder.
        auto store = open();
        ASSERT_TRUE(keepFeedPictures());
        ClassFeed feed(*store);
        const auto kept = feed.post(post);
        ASSERT_TRUE(kept);
        EXPECT_TRUE(std::ranges::any_of(kept->comments, [&](const FeedComment& c) { return c.id == comment; }));
        // One entry after two calls shows that the second praise was not added beside the first.
        EXPECT_EQ(kept->praise.size(), 1u);
    }
    auto store = open(/*reseed=*/true);
    ASSERT_TRUE(keepFeedPictures());
    ClassFeed feed(*store);
    // Looks the post up by its id from before the reseed, so the seed has to give its posts the
    // same ids each time.
    const auto seeded = feed.post(post);
    ASSERT_TRUE(seeded);
    // Compares the text and not the id, so the check holds even if a seeded comment has the id the
    // deleted one had.
    EXPECT_TRUE(std::ranges::none_of(seeded->comments, [](const FeedComment& c) { return c.content == "加油！"; }));
    EXPECT_TRUE(seeded->praise.empty());
}

TEST_F(ClassFeedAndFilesTest, KeptFilesHaveNamesOfTheStacksOwnAndNothingElseIsRead) {
    SchoolFiles files(folder());
    std::string error;
    ASSERT_TRUE(files.prepare(error)) << error;
    const auto photo = files.keep("jpeg bytes", "jpg");
    ASSERT_TRUE(photo);
    EXPECT_TRUE(SchoolFiles::isKeptName(*photo));
    EXPECT_EQ(files.read(*photo), "jpeg bytes");
    EXPECT_NE(files.keep("other bytes", "jpg"), photo) << "each upload gets a name of its own";
    EXPECT_EQ(SchoolFiles::contentTypeOf(*photo), "image/jpeg");

    // This file really exists in the school's folder, so a read that followed a path out of the
    // kept files would have something to find.
    ASSERT_TRUE(os::writeFileAtomically(folder() / "school.secret", "not to be served"));
    // Each name breaks the rule in its own way, among them a way up, a missing stem, a subfolder,
    // an ending that is not kept, a second ending, and a percent-encoded ".." that must not be
    // decoded into a path.
    for (const std::string name : {"../school.secret", "..", "", ".jpg", "a/b.jpg", "a.exe", "a.jpg/", "a.jpg.sh",
                                   "%2e%2e.jpg", "a b.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SchoolFiles::isKeptName(name));
        EXPECT_FALSE(files.read(name));
    }
    EXPECT_FALSE(files.keep("", "jpg")) << "an empty upload keeps nothing";
    // The ending is checked when a file is kept as well as when it is read, so neither an unlisted
    // type nor a path can get in through it.
    EXPECT_FALSE(files.keep("bytes", "sh"));
    EXPECT_FALSE(files.keep("bytes", "../jpg"));
}

TEST_F(ClassFeedAndFilesTest, TheChatHistoryIsSeededOnceBetweenTheTeacherAndAParent) {
    auto store = open();
    ChatHistory history(*store);
    const auto lines = history.lines();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        // Both directions are allowed but nobody else, since these two users are the ones the
        // history is seeded for.
        const bool teacherToParent = line.fromUser == localstack::kSeedTeacherId && line.toUser == localstack::kSeedParentId;
        const bool parentToTeacher = line.fromUser == localstack::kSeedParentId && line.toUser == localstack::kSeedTeacherId;
        EXPECT_TRUE(teacherToParent || parentToTeacher) << line.fromUser << " -> " << line.toUser;
    }
    // Closes the school before opening it again; assigning alone would open the second store while
    // the first still had the folder open.
    store.reset();
    store = open();
    EXPECT_EQ(ChatHistory(*store).lines().size(), lines.size()) << "opening the school again adds nothing";
    EXPECT_EQ(ChatHistory::chatAccountOf("5001"), "1034_5001");
}

}  // namespace
}  // namespace lumesca::test

/*
 * Checks a school store kept on disk: the people and classes it is seeded with, who receives which
 * message, and what survives closing and reopening. Each test opens its store through the
 * fixture's open(), always on the fixture's one scratch folder, so later opens within a test see
 * what earlier ones left. Messages are compared by content or by number. The expected numbers rest
 * on the seed plus what the test itself adds, so a change to the seed has to be carried into them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

using localstack::SchoolMessage;
using localstack::SchoolStore;

class SchoolStoreTest : public ::testing::Test {
  protected:
    // May return null: ASSERT needs a function returning void, so this one can only record the
    // failure, and each test asserts the pointer before using it.
    std::unique_ptr<SchoolStore> open(bool reseed = false) const {
        std::string error;
        auto store = SchoolStore::open(scratch_.path(), reseed, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    static std::vector<std::string> contents(const std::vector<SchoolMessage>& messages) {
        std::vector<std::string> found;
        for (const auto& message : messages) {
            found.push_back(message.content);
        }
        return found;
    }

  private:
    ScratchDirectory scratch_{"lumesca-school-store-test"};
};

TEST_F(SchoolStoreTest, TheSeededSchoolHasItsClassesPeopleAndChildren) {
    const auto store = open();
    ASSERT_NE(store, nullptr);
    const auto teacher = store->accountNamed(localstack::kSeedTeacherAccount);
    ASSERT_TRUE(teacher);
    EXPECT_EQ(teacher->userType, "1");
    EXPECT_EQ(store->classesOf(teacher->userId).size(), 2U) << "the senior class is not the teacher's";
    EXPECT_EQ(store->accounts().size(), 7U);

    // The parent with two children in one class is in that class once.
    const auto children = store->childrenOf(localstack::kSeedParentId);
    // An ASSERT, since the next lines index both children.
    ASSERT_EQ(children.size(), 2U);
    EXPECT_EQ(children[0].classId, children[1].classId);
    EXPECT_EQ(store->classesOf(localstack::kSeedParentId).size(), 1U);
    int parentRows = 0;
    for (const auto& member : store->membersOf(children[0].classId)) {
        parentRows += member.userId == localstack::kSeedParentId ? 1 : 0;
    }
    EXPECT_EQ(parentRows, 1);
}

TEST_F(SchoolStoreTest, MessagesReachTheirClassesOnlyAndListByKindAndPage) {
    const auto store = open();
    ASSERT_NE(store, nullptr);
    const SchoolMessage toSecondClass{.senderId = localstack::kSeedTeacherId, .senderName = "王老师", .kind = "2",
                                      .classIds = "32", .content = "只给二年级"};
    const SchoolMessage toParentByName{.senderId = localstack::kSeedTeacherId, .senderName = "王老师", .kind = "3",
                                       .userIds = std::string(localstack::kSeedParentId) + ",6002", .content = "点名"};
    ASSERT_TRUE(store->addMessage(toSecondClass));
    ASSERT_TRUE(store->addMessage(toParentByName));

    const auto parentAll = contents(store->messagesFor(localstack::kSeedParentId, {.pageSize = 100}));
    EXPECT_EQ(std::ranges::find(parentAll, "只给二年级"), parentAll.end());
    // Guards front() against an empty list. The message added last is expected first, so lists run
    // from newest to oldest.
    ASSERT_FALSE(parentAll.empty());
    EXPECT_EQ(parentAll.front(), "点名");

    struct Case {
        std::string user;
        std::string kinds;
        int page;
        int pageSize;
        std::size_t expected;
    };
    // The seed holds 5 messages of the teacher's and this test adds 2, hence 7. Kinds "2,14" drop
    // the added kind 3 message and one seeded one, leaving 5. With 5 to a page, page 2 holds the
    // other 2 and page 3 nothing; page 0 is empty too, as pages count from 1.
    const std::vector<Case> cases{
        {localstack::kSeedTeacherId, "", 1, 100, 7},  // everything the teacher sent
        {localstack::kSeedTeacherId, "2,14", 1, 100, 5},
        {localstack::kSeedTeacherId, "", 2, 5, 2},
        {localstack::kSeedTeacherId, "", 3, 5, 0},
        {localstack::kSeedTeacherId, "", 0, 5, 0},
        {localstack::kSeedParentId, "2,14", 1, 100, 2},
        {"6003", "2", 1, 100, 2},  // the second class's parent
        {"no-such-user", "", 1, 100, 0},
    };
    for (const auto& [user, kinds, page, pageSize, expected] : cases) {
        SCOPED_TRACE(user + " " + kinds + " page " + std::to_string(page));
        EXPECT_EQ(store->messagesFor(user, {.kinds = kinds, .page = page, .pageSize = pageSize}).size(),
                  expected);
    }
}

TEST_F(SchoolStoreTest, WhatIsStoredOutlivesReopeningAndResetSeedsAfresh) {
    std::string token;
    {
        // Each store lives in a scope of its own, so it is closed before the folder is opened
        // again and the checks read what was really stored.
        const auto store = open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->addMessage({.senderId = localstack::kSeedTeacherId, .kind = "2", .classIds = "31",
                                       .content = "留下来"}));
        token = store->startSession(localstack::kSeedTeacherId).value_or("");
        ASSERT_FALSE(token.empty());
    }
    {
        const auto store = open();
        ASSERT_NE(store, nullptr);
        // A page of one holds just the newest message, which must be the one added before the
        // reopening.
        EXPECT_EQ(contents(store->messagesFor(localstack::kSeedTeacherId, {.pageSize = 1})),
                  std::vector<std::string>{"留下来"});
        EXPECT_EQ(store->userOfToken(token), localstack::kSeedTeacherId);
        EXPECT_EQ(store->accounts().size(), 7U);  // not seeded twice
    }
    const auto reset = open(true);
    ASSERT_NE(reset, nullptr);
    const auto afterReset = contents(reset->messagesFor(localstack::kSeedTeacherId, {.pageSize = 100}));
    // Back to the 5 seeded messages; had the added one survived there would be 6.
    EXPECT_EQ(afterReset.size(), 5U);
    EXPECT_EQ(std::ranges::find(afterReset, "留下来"), afterReset.end());
    EXPECT_FALSE(reset->userOfToken(token));
}

}  // namespace
}  // namespace lumesca::test

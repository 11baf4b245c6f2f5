#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "../foundation/Sqlite3Tool.h"
#include "HistoryFixture.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

class KXDBManagerTest : public test::HistoryFixture {
  protected:
    static std::vector<std::int64_t> resIds() {
        std::vector<std::int64_t> ids;
        for (const auto& record : KXDBManager::searchAllHistoryModels()) {
            ids.push_back(record->resId.value_or(-1));
        }
        return ids;
    }
    static std::filesystem::path file() { return os::Sandbox::documents() / KXDBManager::kFileName; }
};

TEST_F(KXDBManagerTest, WatchingTwiceKeepsOneRowWithTheNewerValuesNewestFirst) {
    KXDBManager::addHistoryWithModel(video(1));
    advance(10);
    KXDBManager::addHistoryWithModel(video(2));
    advance(10);
    auto again = video(1, "新标题");
    again.combo = 33;
    again.parentid = 5;
    KXDBManager::addHistoryWithModel(again);
    EXPECT_EQ(resIds(), (std::vector<std::int64_t>{1, 2}));
    const auto newest = KXDBManager::searchAllHistoryModels().front();
    EXPECT_EQ(newest->title, "新标题");
    EXPECT_EQ(newest->combo, 33);
    EXPECT_EQ(newest->parentid, 5);
    EXPECT_EQ(KXDBManager::searchVideoPathWithResId(1), "http://v/1.flv");
    EXPECT_EQ(KXDBManager::searchVideoPathWithResId(99), "");

    const auto items = KXDBManager::searchAllHistoryInfoItems();
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].itemId, "5") << "a row with a parent is listed under the parent";
    EXPECT_EQ(items[1].itemId, "2");
    EXPECT_EQ(items[1].iconName, "exhibitPic2.jpg");
    EXPECT_EQ(items[1].itemDesc, "作者");

    advance(10);
    KXDBManager::updateHistoryWithResId(2);
    EXPECT_EQ(resIds(), (std::vector<std::int64_t>{2, 1}));
}

TEST_F(KXDBManagerTest, UsersSeeOnlyTheirOwnRowsAndNobodyWritesNothing) {
    KXDBManager::addHistoryWithModel(video(1));
    logInAs("2002");
    KXDBManager::addHistoryWithModel(video(1));
    KXDBManager::addHistoryWithModel(video(2));
    KXDBManager::deleteAll();
    EXPECT_TRUE(resIds().empty());
    logInAs("1001");
    EXPECT_EQ(resIds(), std::vector<std::int64_t>{1});

    logInAs("");
    KXDBManager::addHistoryWithModel(video(3));
    EXPECT_TRUE(resIds().empty());
    logInAs("1001");
    EXPECT_EQ(resIds(), std::vector<std::int64_t>{1}) << "no row was written for an empty user";
}

TEST_F(KXDBManagerTest, TwoThreadsAddingTheSameVideoLeaveOneRow) {
    constexpr int kRounds = 50;
    const auto addMany = [] {
        for (int round = 0; round < kRounds; ++round) {
            KXDBManager::addHistoryWithModel(video(round % 5));
        }
    };
    std::thread script(addMany);
    addMany();
    script.join();
    auto ids = resIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
}

TEST_F(KXDBManagerTest, ShortRecordsStoreEmptyValuesAndDeletesSkipMissingRows) {
    KXDBManager::addHistoryWithModel(*KXDataModel::creatModelWithArray({"7", "只有标题"}));
    const auto stored = KXDBManager::searchAllHistoryModels();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0]->title, "只有标题");
    EXPECT_EQ(stored[0]->video_path, "");
    EXPECT_EQ(stored[0]->parentid, 0);

    KXDBManager::addHistoryWithModel(video(8));
    auto gone = std::make_shared<KXDataModel>(video(100));
    KXDBManager::deleteHistoryModelArray({gone, std::make_shared<KXDataModel>(video(7))});
    EXPECT_EQ(resIds(), std::vector<std::int64_t>{8});
}

TEST_F(KXDBManagerTest, TheFileKeepsTheTableBesideAnotherAndRefusesDuplicates) {
    KXDBManager::addHistoryWithModel(video(1));
    ASSERT_TRUE(test::runSqlite3(file(),
                                 "create table collect(id integer primary key, name text);"
                                 "insert into collect(name) values ('doc');"));
    KXDBManager::addHistoryWithModel(video(2));
    EXPECT_EQ(test::runSqlite3(file(), "select resId, title, userId from kx_history order by resId;"),
              "1|视频|1001\n2|视频|1001\n");
    EXPECT_EQ(test::runSqlite3(file(), "select name from collect;"), "doc\n");
    EXPECT_FALSE(test::runSqlite3(file(), "insert into kx_history(resId, userId) values (1, '1001');"))
        << "one row per user and video, whoever writes";
}

TEST_F(KXDBManagerTest, AnOlderFileWithDoubledRowsKeepsTheNewestOfEach) {
    std::filesystem::create_directories(file().parent_path());
    ASSERT_TRUE(test::runSqlite3(
        file(),
        "create table kx_history(id integer primary key autoincrement,resId integer,title text,pic_path text,"
        "author text,combo integer,parentid integer,video_path text,userId text,date double);"
        "insert into kx_history(resId,title,userId,date) values (1,'old','1001',1),(1,'new','1001',2);"));
    KXDBManager::addHistoryWithModel(video(2));
    const auto stored = KXDBManager::searchAllHistoryModels();
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[1]->title, "new");
}

}  // namespace
}  // namespace lumesca

/*
 * Checks the watch history's rules through KXDBManager's calls and, beside them, straight in its
 * SQLite file. A user has one row for each video, a second watch refreshes that row, and a record
 * that could open no page is not stored. The last tests write an older file by hand and let the
 * manager tidy it, so that file must be there before the test's first history call. Dates come
 * from the manual clock, so the order of rows depends on advance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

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
    // The manual clock stands still by itself. Without these steps both rows would carry the same
    // date and newest first would decide nothing.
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
    // Updating by id renews the row's date, which brings 2 back to the front.
    KXDBManager::updateHistoryWithResId(2);
    EXPECT_EQ(resIds(), (std::vector<std::int64_t>{2, 1}));
}

TEST_F(KXDBManagerTest, UsersSeeOnlyTheirOwnRowsAndNobodyWritesNothing) {
    KXDBManager::addHistoryWithModel(video(1));
    logInAs("2002");
    KXDBManager::addHistoryWithModel(video(1));
    KXDBManager::addHistoryWithModel(video(2));
    // Both users hold a row for video 1, so this shows that deleting everything as 2002 stops at
    // 2002's rows.
    KXDBManager::deleteAll();
    EXPECT_TRUE(resIds().empty());
    logInAs("1001");
    EXPECT_EQ(resIds(), std::vector<std::int64_t>{1});

    // With an empty user id the add is dropped and the list is empty; logging in as 1001 again
    // shows that the row did not land there either.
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
            // Both threads go through ids 1 to 5 ten times each, so 100 adds compete for five
            // rows. The ids are sorted afterwards, as their order depends on how the threads
            // interleave.
            KXDBManager::addHistoryWithModel(video(round % 5 + 1));
        }
    };
    std::thread script(addMany);
    addMany();
    script.join();
    auto ids = resIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
}

TEST_F(KXDBManagerTest, AVideoWithoutAResourceIdKeepsOneRowAndOnlyWhenItOpensAPage) {
    const auto trial = [](const nlohmann::json& entry) {
        return KXDataModel::parsingFreeWatchWithResult({{"trylist", nlohmann::json::array({entry})}}).at(0);
    };
    struct Case {
        const char* name;
        KXDataModel::Ptr record;
        std::string rows;  // the user's rows afterwards: resId (or "-"), parentid, title
    };
    // A record is worth a row if it has a resource id or a parent, and an id of 0 counts as none.
    // The first three cases have neither and leave no row; in the others the parent, 40 or 12, is
    // kept.
    const Case cases[] = {
        {"the bridge's insertRes without arguments", KXDataModel::creatModelWithArray({}), ""},
        {"an id of 0 and no parent", KXDataModel::creatModelWithArray({"0", "零"}), ""},
        {"a free trial without res_id", trial({{"title", "试看"}, {"path", "http://v/t.flv"}}), ""},
        {"a free trial without res_id but with a parent",
         trial({{"title", "试看"}, {"path", "http://v/t.flv"}, {"parentid", 40}}), "-|40|试看\n"},
        {"the bridge with an empty id and a parent",
         KXDataModel::creatModelWithArray({"", "试听", "王", "12"}), "-|12|试听\n"},
    };
    for (const auto& entry : cases) {
        KXDBManager::deleteAll();
        KXDBManager::addHistoryWithModel(*entry.record);
        advance(10);
        // The second add after 10 seconds must find the first row although it has no id to match
        // on, so the expected text has one line at most.
        KXDBManager::addHistoryWithModel(*entry.record);
        EXPECT_EQ(test::runSqlite3(file(), "select ifnull(resId,'-'), parentid, title from kx_history;"),
                  entry.rows)
            << entry.name;
        for (const auto& item : KXDBManager::searchAllHistoryInfoItems()) {
            EXPECT_NE(item.itemId, "0") << entry.name;
        }
    }

    KXDBManager::deleteAll();
    // Same parent, but another title and path, so they are two videos. Adding the first again with
    // a picture refreshes its own row and moves it to the front.
    auto first = *KXDataModel::creatModelWithArray({"", "第一讲", "王", "12", "9", "", "http://v/a.flv"});
    auto second = *KXDataModel::creatModelWithArray({"", "第二讲", "王", "12", "9", "", "http://v/b.flv"});
    KXDBManager::addHistoryWithModel(first);
    advance(10);
    KXDBManager::addHistoryWithModel(second);
    advance(10);
    first.pic_path = "http://i/a.jpg";
    KXDBManager::addHistoryWithModel(first);
    const auto stored = KXDBManager::searchAllHistoryModels();
    ASSERT_EQ(stored.size(), 2U) << "two videos of one parent stay two";
    EXPECT_EQ(stored[0]->title, "第一讲");
    EXPECT_EQ(stored[0]->pic_path, "http://i/a.jpg") << "a second watch refreshes its row";

    // Without an id the deletion has to tell the two siblings apart by their other values; only
    // 第二讲 may go.
    KXDBManager::deleteHistoryModelArray({stored[1]});
    ASSERT_EQ(resIds().size(), 1U);
    EXPECT_EQ(KXDBManager::searchAllHistoryModels()[0]->title, "第一讲");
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
    // The second record is newly built with another title than the stored row, so it is matched by
    // resource id 7. The first, 100, was never stored and must not stop the rest.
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
    // This call opens the old file, which has no unique index, and the doubled rows of video 1 are
    // reduced to the one with the later date. The new video 2 heads the list, so the old row is at
    // index 1.
    KXDBManager::addHistoryWithModel(video(2));
    const auto stored = KXDBManager::searchAllHistoryModels();
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[1]->title, "new");
}

TEST_F(KXDBManagerTest, AnOlderFileLosesTheRowsThatOpenNothingAndKeepsOneOfEachVideo) {
    std::filesystem::create_directories(file().parent_path());
    // SQLite treats nulls as distinct in a unique index, so the index here does not stop rows
    // without a resId from doubling. Of the nine rows, four open nothing and go, one of the two 甲
    // rows goes, and 丙's id of 0 becomes null. Four rows remain.
    ASSERT_TRUE(test::runSqlite3(
        file(),
        "create table kx_history(id integer primary key autoincrement,resId integer,title text,pic_path text,"
        "author text,combo integer,parentid integer,video_path text,userId text,date double);"
        "create unique index kx_history_user_resource on kx_history(userId,resId);"
        "insert into kx_history(resId,parentid,title,video_path,userId,date) values"
        "(null,null,null,null,'1001',1),(null,null,null,null,'1001',2),(null,null,null,null,'2002',3),"
        "(0,0,'零',null,'2002',4),"
        "(null,12,'甲','http://v/a.flv','1001',5),(null,12,'甲','http://v/a.flv','1001',6),"
        "(null,12,'乙','http://v/b.flv','1001',7),"
        "(0,13,'丙',null,'1001',8),"
        "(7,0,'丁','http://v/7.flv','1001',9);"));
    EXPECT_EQ(KXDBManager::searchVideoPathWithResId(7), "http://v/7.flv");
    EXPECT_EQ(test::runSqlite3(file(),
                               "select ifnull(resId,'-'), parentid, title, userId from kx_history "
                               "order by id;"),
              "-|12|甲|1001\n-|12|乙|1001\n-|13|丙|1001\n7|0|丁|1001\n");
    const auto items = KXDBManager::searchAllHistoryInfoItems();
    std::vector<std::string> pages;
    for (const auto& item : items) {
        pages.push_back(item.itemId);
    }
    // By falling date: 丁 has no parent and opens its own id 7, 丙 opens 13, and 乙 and 甲 open 12.
    EXPECT_EQ(pages, (std::vector<std::string>{"7", "13", "12", "12"}));

    advance(100);
    KXDBManager::addHistoryWithModel(
        *KXDataModel::creatModelWithArray({"", "甲", "王", "12", "9", "", "http://v/a.flv"}));
    EXPECT_EQ(KXDBManager::searchAllHistoryModels().size(), 4U) << "the old row of the video is refreshed";
    EXPECT_EQ(KXDBManager::searchAllHistoryModels()[0]->title, "甲");
}

TEST_F(KXDBManagerTest, TidyingAFileWithDoubledResourcesKeepsEveryVideoWithoutAnId) {
    std::filesystem::create_directories(file().parent_path());
    ASSERT_TRUE(test::runSqlite3(
        file(),
        "create table kx_history(id integer primary key autoincrement,resId integer,title text,pic_path text,"
        "author text,combo integer,parentid integer,video_path text,userId text,date double);"
        "insert into kx_history(resId,parentid,title,video_path,userId,date) values"
        "(1,0,'old',null,'1001',1),(1,0,'new',null,'1001',2),"
        "(null,12,'甲','http://v/a.flv','1001',3),(null,12,'乙','http://v/b.flv','1001',4);"));
    // Called for the tidying alone; the result is not needed. Only the doubled video 1 loses a
    // row, while 甲 and 乙 stay although they share user and parent and have no id.
    KXDBManager::searchAllHistoryModels();
    EXPECT_EQ(test::runSqlite3(file(), "select ifnull(resId,'-'), title from kx_history order by id;"),
              "1|new\n-|甲\n-|乙\n");
    EXPECT_FALSE(test::runSqlite3(file(), "insert into kx_history(resId, userId) values (1, '1001');"))
        << "the index is in place";
}

}  // namespace
}  // namespace lumesca

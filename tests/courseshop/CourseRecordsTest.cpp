/*
 * Checks how server replies become course, chapter, file and history records, using JSON held in
 * the test itself. Most course tests decode one shared reply, which mixes numbers, text and
 * missing fields, and then walk the resulting tree from course to chapter to file. The history
 * test builds its records from a positional array, from two kinds of list reply, and from a file
 * together with its course. Nothing here needs a login or a screen.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "courseshop/CourseRecords.h"
#include "courseshop/KXDataModel.h"

namespace lumesca {
namespace {

// Equal fields are deliberately uneven: ids and flags come as numbers and as text, one file has no
// type, one chapter has no file list and one edition has no id. Four tests read this reply, so
// changing a value or the order of entries affects expectations in all of them.
nlohmann::json courseReply() {
    return nlohmann::json::parse(R"({
        "result": "1", "id": 12, "title": "初三数学", "author": "甲,乙", "price": "12.9", "due": "0.50",
        "isbuy": "0", "inmybag": 1, "mybag_num": "3", "purchase_num": 7, "res_num": "4",
        "knowledges": [
            {"id": "k1", "name": "第一章", "isbuy": 1, "attachments": [
                {"id": 100, "name": "视频", "file_type": -1, "file_path": "http://v/1.flv", "trysee": 0},
                {"id": "101", "name": "讲义", "file_type": 2, "file_path": "http://d/1.pdf"},
                {"id": 102, "name": "无类型"}]},
            {"id": 2, "name": "第二章", "isbuy": "abc", "attachments": [
                {"id": 200, "name": "视频", "file_type": "-1", "trysee": 1}]},
            {"id": 3, "name": "第三章"}],
        "yearsubjects": [{"id": 12, "year": "2016", "current": 1}, {"year": "2017", "current": 0}]
    })");
}

TEST(CourseRecordsTest, DecodesTheCourseTreeWithIdsInOneTextForm) {
    const auto course = CourseModel::creatModelWithDictonary(courseReply());
    EXPECT_EQ(resourceIdText(course->myId), "12");
    EXPECT_EQ(course->title, "初三数学");
    EXPECT_EQ(course->due, "0.50");
    EXPECT_EQ(course->isbuy, 0);
    EXPECT_EQ(course->inmybag, 1);
    EXPECT_EQ(course->purchase_num, 7);
    EXPECT_EQ(course->res_num, "4");
    ASSERT_EQ(course->knowledges.size(), 3U);
    // A reference into the tree, valid while the course holds its chapters.
    const auto& first = *course->knowledges[0];
    EXPECT_EQ(resourceIdText(first.myId), "k1");
    ASSERT_EQ(first.attachments.size(), 3U);
    // The type -1 marks a video, as a number here and as the text "-1" in the second chapter.
    EXPECT_TRUE(first.attachments[0]->isVideo());
    EXPECT_FALSE(first.attachments[1]->isVideo());
    EXPECT_FALSE(first.attachments[2]->isVideo()) << "a file without a type is a document";
    for (const auto& file : first.attachments) {
        // The files carry no purchase flag of their own; it comes down from the chapter along with
        // the chapter's id as parentId.
        EXPECT_TRUE(file->isBuy) << "the chapter's purchase covers its files";
        EXPECT_EQ(resourceIdText(file->parentId), "k1");
    }
    EXPECT_EQ(resourceIdText(first.attachments[0]->myId), "100");
    EXPECT_EQ(resourceIdText(first.attachments[1]->myId), "101");
    const auto& second = *course->knowledges[1];
    ASSERT_EQ(second.attachments.size(), 1U);
    EXPECT_FALSE(second.attachments[0]->isBuy) << "a chapter \"isbuy\" that is no number buys nothing";
    EXPECT_TRUE(second.attachments[0]->isVideo());
    EXPECT_EQ(resourceIdText(second.attachments[0]->parentId), "2");
    // This chapter has no "attachments" key at all and still decodes, with an empty list.
    EXPECT_TRUE(course->knowledges[2]->attachments.empty());
    ASSERT_EQ(course->yearsubjects.size(), 2U);
    EXPECT_EQ(course->yearsubjects[0]->yearId, "12");
    EXPECT_TRUE(course->yearsubjects[0]->current);
    // A missing edition id stays unset instead of becoming empty text, which is why the header's
    // year callback takes an optional.
    EXPECT_EQ(course->yearsubjects[1]->yearId, std::nullopt);
    EXPECT_TRUE(course->subjects.empty());
    EXPECT_TRUE(course->sub_combos.empty());
}

TEST(CourseRecordsTest, ChapterPurchaseFlagsReadAsIntegers) {
    // Any whole number other than 0 in this table counts as bought, as text or not. Text that is
    // no number counts as 0.
    const std::pair<nlohmann::json, bool> cases[] = {
        {1, true}, {"1", true}, {2, true}, {0, false}, {"0", false}, {"abc", false}, {nullptr, false},
    };
    for (const auto& [isbuy, bought] : cases) {
        // In nlohmann's brace form a list made up of key and value pairs becomes an object and
        // other lists become arrays, so the inner braces here give an array with one file, {"id":
        // 5}.
        nlohmann::json chapter{{"id", 1}, {"attachments", {{{"id", 5}}}}};
        // The null case stands for a chapter without the key, so the key is left out instead of
        // being sent as null.
        if (!isbuy.is_null()) {
            chapter["isbuy"] = isbuy;
        }
        const auto files = AttachmentModel::parsingDataWithResult(chapter);
        ASSERT_EQ(files.size(), 1U);
        EXPECT_EQ(files[0]->isBuy, bought) << isbuy.dump();
    }
}

TEST(CourseRecordsTest, DownloadFormKeepsDocumentsAndEmptiedChapters) {
    // The first chapter has three files, one of them a video, so two remain in their old order.
    // The second loses its one video and the third never had files, yet all three chapters are
    // kept.
    const auto course = CourseModel::creatFreeModelWithDictonary(courseReply());
    ASSERT_EQ(course->knowledges.size(), 3U);
    ASSERT_EQ(course->knowledges[0]->attachments.size(), 2U);
    EXPECT_EQ(course->knowledges[0]->attachments[0]->name, "讲义");
    EXPECT_EQ(course->knowledges[0]->attachments[1]->name, "无类型");
    EXPECT_TRUE(course->knowledges[1]->attachments.empty()) << "a chapter of videos only stays, empty";
}

TEST(CourseRecordsTest, MissingListsDecodeEmptyAndEveryDecodeStartsCollapsed) {
    // A string where a list belongs is treated like a missing list, so the rest of the course
    // still decodes.
    const auto bare = CourseModel::creatModelWithDictonary({{"id", "7"}, {"knowledges", "not a list"}});
    EXPECT_EQ(resourceIdText(bare->myId), "7");
    EXPECT_TRUE(bare->knowledges.empty());
    EXPECT_TRUE(bare->yearsubjects.empty());
    EXPECT_EQ(resourceIdText(CourseModel::creatModelWithDictonary(nlohmann::json::object())->myId), "");

    const auto reply = courseReply();
    auto first = CourseModel::creatModelWithDictonary(reply);
    // Opening a chapter changes the decoded object. A second decode of the same reply must build
    // new chapters, or the open state would leak from one into the other.
    first->knowledges[0]->isOn = true;
    const auto again = CourseModel::creatModelWithDictonary(reply);
    for (const auto& chapter : again->knowledges) {
        EXPECT_FALSE(chapter->isOn);
    }
}

TEST(CourseRecordsTest, BundleSubjectsAndKinds) {
    // Entries of "sub_combos" take their id from "type", not from "id", so "4" becomes myId;
    // subjects use "id" as usual.
    const nlohmann::json reply{{"subjects", {{{"id", 3}, {"name", "数学"}}}},
                               {"sub_combos", {{{"type", "4"}, {"name", "套装"}}}}};
    const auto course = CourseModel::creatModelWithDictonary(reply);
    ASSERT_EQ(course->subjects.size(), 1U);
    EXPECT_EQ(resourceIdText(course->subjects[0]->myId), "3");
    EXPECT_EQ(course->subjects[0]->name, "数学");
    ASSERT_EQ(course->sub_combos.size(), 1U);
    EXPECT_EQ(resourceIdText(course->sub_combos[0]->myId), "4");
}

TEST(CourseRecordsTest, HistoryRecordsFromPositionsRepliesAndFiles) {
    // Fields go by position: resource id, title, author, parentid, combo, picture, video. An array
    // that stops early leaves the later fields unset, not zero or empty.
    const auto short_ = KXDataModel::creatModelWithArray({"12", "标题", "作者"});
    EXPECT_EQ(short_->resId, 12);
    EXPECT_EQ(short_->author, "作者");
    EXPECT_EQ(short_->parentid, std::nullopt);
    EXPECT_EQ(short_->video_path, std::nullopt);
    // The eighth entry lies beyond the known positions and must do no harm.
    const auto full = KXDataModel::creatModelWithArray({"12", "t", "a", "5", "9", "p", "v", "ignored"});
    EXPECT_EQ(full->parentid, 5);
    EXPECT_EQ(full->combo, 9);
    EXPECT_EQ(full->pic_path, "p");
    EXPECT_EQ(full->video_path, "v");

    // Search rows sit under "list" and accept numbers written as text, so "31" becomes 31.
    const auto search = KXDataModel::parsingDataWithResult(
        {{"list", {{{"id", "31"}, {"title", "t"}, {"combo", 4}, {"parentid", "0"}}}}});
    ASSERT_EQ(search.size(), 1U);
    EXPECT_EQ(search[0]->resId, 31);
    EXPECT_EQ(search[0]->combo, 4);
    // The trial reply uses other names for the same fields: "trylist" for the list, then "res_id",
    // "path" and "img".
    const auto trial = KXDataModel::parsingFreeWatchWithResult(
        {{"trylist", {{{"res_id", 8}, {"path", "http://v/8.flv"}, {"img", "http://i/8.jpg"}}}}});
    ASSERT_EQ(trial.size(), 1U);
    EXPECT_EQ(trial[0]->resId, 8);
    EXPECT_EQ(trial[0]->video_path, "http://v/8.flv");
    EXPECT_EQ(trial[0]->pic_path, "http://i/8.jpg");
    // A reply without its list gives no rows instead of failing.
    EXPECT_TRUE(KXDataModel::parsingDataWithResult({{"result", "1"}}).empty());

    const auto course = CourseModel::creatModelWithDictonary(courseReply());
    // A history row gathers ids from three levels: the file 200, its chapter 2 as parentid and the
    // course 12 as combo. The author comes from the course, as files have none. These ids are all
    // numeric, unlike the first chapter's "k1", and the row stores numbers.
    const auto& file = *course->knowledges[1]->attachments[0];
    const auto row = KXDataModel::swichHistoryWithAttachmentModel_andCourseModel(file, *course);
    EXPECT_EQ(row->resId, 200);
    EXPECT_EQ(row->parentid, 2);
    EXPECT_EQ(row->combo, 12);
    EXPECT_EQ(row->author, "甲,乙");
}

}  // namespace
}  // namespace lumesca

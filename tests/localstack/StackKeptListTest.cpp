/*
 * Sends changes through the client to a local stack and reads the lists back to see whether the
 * stack kept them. Each request is a Send, which starts one client call on an Outcome; replyOf
 * waits for that call and hands back the JSON, and entryIn picks one entry out of it. The first
 * test walks the table from keptPairs as read, write, read again, on one running stack. The other
 * tests use the same two helpers to check that entries stay with their owner, that refused
 * requests leave the album list as it was, and that changes survive restartStack.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommandFamilyTable.h"
#include "StackFixture.h"
#include "api/ReplyStatus.h"

namespace lumesca::test {
namespace {

using nlohmann::json;
using Send = std::function<void(Outcome&)>;

// Both helpers are static and the requests reach the client through api(), so a Send needs nothing
// from the fixture object. That is what lets keptPairs, a free function, build its requests from
// lambdas without captures.
class StackKeptListTest : public StackFixture {
  protected:
    // The reply the stack gave; nothing (with a failure added) when none came.
    static std::optional<json> replyOf(const Send& send) {
        Outcome outcome;
        send(outcome);
        // The order matters: the reply is looked at only once waitFor has returned true. A reply
        // that refuses the request still counts as a reply here; callers judge it with
        // isReplySuccess or isReplyRefused.
        if (!waitFor(outcome) || !outcome.reply) {
            // ADD_FAILURE records the failure and lets the function go on to its return. The
            // ASSERT macros cannot be used here, as they need a function that returns void.
            ADD_FAILURE() << (outcome.error ? outcome.error->message : "no reply came");
            return std::nullopt;
        }
        return outcome.reply;
    }

    // The entry of the list at `at` whose `key` is `value`; a single entry (a detail) is matched alone.
    static std::optional<json> entryIn(const json& reply, const std::string& at, const std::string& key,
                                       const std::string& value) {
        // A JSON pointer such as "/data" names the top-level member "data". A text that is not
        // empty and does not start with a slash makes this constructor throw.
        const json::json_pointer pointer(at);
        // Asking first keeps at() from throwing when the reply has no such member, as a refusal
        // might not; the caller then sees "no entry".
        if (!reply.contains(pointer)) {
            return std::nullopt;
        }
        const json& found = reply.at(pointer);
        // A single object is wrapped in an array of one, because looping over an object directly
        // would visit its member values instead of the object itself. The loop runs over a
        // temporary copy, so the match is returned by value.
        for (const json& entry : found.is_array() ? found : json::array({found})) {
            // value() throws on anything but an object, hence the check before it. A missing key
            // gives null, which equals no string, and the comparison is strict about type: the
            // number 901 does not match "901". When several entries match, the first one wins.
            if (entry.is_object() && entry.value(key, json()) == value) {
                return entry;
            }
        }
        return std::nullopt;
    }

    // Restarts the stack on the same folder, as a person stopping and starting it would.
    void restartStack() {
        // Taken down in the reverse order of building: the configuration came from the stack, and
        // the stack was built on *store_, so the store goes last. Its file stays in the data
        // folder for the next open.
        stackConfig_.reset();
        stack_.reset();
        store_.reset();
        std::string error;
        store_ = localstack::SchoolStore::open(data_.path(), false, error);
        // Fatal on purpose: the next line dereferences store_, so the method must stop here when
        // the open fails.
        ASSERT_NE(store_, nullptr) << error;
        stack_ = std::make_unique<localstack::LocalStack>(*store_, 0, data_.path(), log_.sink());
        // The configuration has to come from the new stack, as the earlier one described a stack
        // that no longer runs.
        stackConfig_.emplace(stack_->clientConfiguration());
        HttpConnctionManager::resetForTesting();
    }
};

// A write the client sends and the read that shows it: the entry of the read's list at `at` with `key`
// `value` has `field` `expected` after the write and not before, or, for a write that takes it away, is
// there before and gone after.
struct KeptPair {
    // Shown by SCOPED_TRACE, so a failure in the loop says which pair it belongs to.
    std::string what;
    Send write;
    Send read;
    // JSON pointer into the read's reply, "/data" or "/list" in the present pairs.
    std::string at;
    std::string key;
    std::string value;
    // Not looked at when removes is set, so those pairs leave field and expected empty.
    std::string field;
    // Compared as a JSON string, so a count is written as text, such as "49"; a number in the
    // reply would not match.
    std::string expected;
    bool removes = false;
};

// The pairs run in this order against the same stack, so each one sees what the earlier ones left
// behind. A new pair needs a value that neither the seed nor an earlier pair already shows, or its
// check before the write fails.
std::vector<KeptPair> keptPairs() {
    return {
        {"a class album created",
         [](Outcome& o) {
             api().Classes_CreateAlbum_class_id_album_name_album_desc_successedBlock_failedBolck(
                 "5001", "31", "寒假作品展", "孩子们的手工", o.success(), o.failure());
         },
         [](Outcome& o) {
             api().Classes_AlbumList_class_id_page_size_msgid_successedBlock_failedBolck(
                 "5001", "31", "20", "0", o.success(), o.failure());
         },
         "/list", "name", "寒假作品展", "content", "孩子们的手工"},
        {"a class album deleted",
         [](Outcome& o) {
             api().deleteClassAlbumWithId_successedBlock_failedBolck("al2", o.success(), o.failure());
         },
         [](Outcome& o) {
             // The same request as in the pair above, but matched under "/data" instead of
             // "/list", so between them the two pairs cover both members of the reply.
             api().Classes_AlbumList_class_id_page_size_msgid_successedBlock_failedBolck(
                 "5001", "31", "20", "0", o.success(), o.failure());
         },
         "/data", "id", "al2", "", "", true},
        {"a comment on a class photo",
         [](Outcome& o) {
             // The request carries no user name, so the expected "王老师" shows that the stack adds
             // the name of the writer itself.
             api().Classes_SendPicComment_class_id_photo_id_content_successedBlock_failedBolck(
                 "al1", "31", "ph1", "拍得真好", o.success(), o.failure());
         },
         [](Outcome& o) {
             api().Classes_GetPicCommentList_class_id_photo_id_page_size_msgid_successedBlock_failedBolck(
                 "al1", "31", "ph1", "20", "0", o.success(), o.failure());
         },
         "/data", "content", "拍得真好", "username", "王老师"},
        {"a short post",
         [](Outcome& o) {
             // No count is sent either: a new post has to come back with a praise count of "0".
             api().SendNewWeibo_content_reply_blog_id_pic_successedBlock_failedBolck(
                 "5001", "雪后的操场", "", {}, o.success(), o.failure());
         },
         [](Outcome& o) {
             api().WeiboList_page_size_msgid_type_successedBlock_failedBolck("5001", "20", "0", "1",
                                                                             o.success(), o.failure());
         },
         "/data", "content", "雪后的操场", "praisenum", "0"},
        {"a short post praised",
         [](Outcome& o) {
             // The post is there before and after; only its count changes. It must read something
             // other than "6" before the praise and exactly "6" after it.
             api().WeiboPraise_blog_id_successedBlock_failedBolck("5001", "w1", o.success(), o.failure());
         },
         [](Outcome& o) {
             api().WeiboList_page_size_msgid_type_successedBlock_failedBolck("5001", "20", "0", "1",
                                                                             o.success(), o.failure());
         },
         "/data", "id", "w1", "praisenum", "6"},
        {"a class diary",
         [](Outcome& o) {
             api().AddClassDiary_diary_content_class_id_successedBlock_failedBolck("秋游", "去了植物园", "31",
                                                                                   o.success(), o.failure());
         },
         [](Outcome& o) {
             api().GetClassDiarylist_page_size_msgid_class_id_successedBlock_failedBolck(
                 "5001", "20", "0", "31", o.success(), o.failure());
         },
         "/data", "title", "秋游", "content", "去了植物园"},
        {"a notice deleted",
         [](Outcome& o) { api().deleteNotice_successedBlock_failedBolck("no1", o.success(), o.failure()); },
         [](Outcome& o) {
             api().getHomeAndSchoolNoticeList_studentId_successedBlock_failedBolck("1", std::nullopt,
                                                                                   o.success(), o.failure());
         },
         "/data", "id", "no1", "", "", true},
        {"a class talk",
         [](Outcome& o) {
             api().sendTalk_userid_content_type_picurl_vidourl_successBlock_failedBolck(
                 "31", "5001", "周五下午大扫除", "1", "", "", o.success(), o.failure());
         },
         [](Outcome& o) {
             api().getClassTalk_page_pageSize_successBlock_failedBolck("31", "1", "20", o.success(),
                                                                       o.failure());
         },
         "/data", "content", "周五下午大扫除", "name", "王老师"},
        {"a class talk deleted",
         [](Outcome& o) { api().deleteTalk_successBlock_failedBolck("901", o.success(), o.failure()); },
         [](Outcome& o) {
             api().getClassTalk_page_pageSize_successBlock_failedBolck("31", "1", "20", o.success(),
                                                                       o.failure());
         },
         "/data", "id", "901", "", "", true},
        {"an activity joined",
         [](Outcome& o) { api().joinActivity_successBlock_failedBolck("ac1", o.success(), o.failure()); },
         [](Outcome& o) {
             // Reads a detail rather than a list, which entryIn also accepts. The activity is
             // found by its id both times, and joining must bring join_num to "49".
             api().getActivityDetails_successBlock_failedBolck("ac1", o.success(), o.failure());
         },
         "/data", "id", "ac1", "join_num", "49"},
        {"a comment on a city topic",
         [](Outcome& o) {
             api().sendTopicComment_topicContent_commentId_successBlock_failedBolck("t1", "周末一起去", "0",
                                                                                    o.success(), o.failure());
         },
         [](Outcome& o) {
             api().getTopicCommentList_searchPage_successBlock_failedBolck("t1", "1", o.success(),
                                                                           o.failure());
         },
         "/data", "content", "周末一起去", "nick", "王老师"},
        {"a class discussion",
         [](Outcome& o) {
             // Unlike the talk and the comments, this request sends the user name itself, and the
             // list must give back that same name.
             api().AddCVDiscuss_Text_ImgPath_UserName_Oid_successBlock_failedBolck(
                 "31", "寒假作业多少合适？", "", "王老师", "", o.success(), o.failure());
         },
         [](Outcome& o) {
             api().getCVClassSpaceList_msgId_successBlock_failedBolck("31", std::nullopt, o.success(),
                                                                      o.failure());
         },
         "/data", "content", "寒假作业多少合适？", "username", "王老师"},
        {"an office message",
         [](Outcome& o) {
             api()
                 .sendOfficeMessage_groupIds_groupTypes_userIds_userGroupIds_userGroupTypes_messageContent_picUrls_voiceUrl_timing_voicenum_msgId_issendself_successBlock_failedBolck(
                     "6", "g1", "2", "", "", "", "周五交教案。", "", "", "", 0, "", 0, o.success(),
                     o.failure());
         },
         [](Outcome& o) {
             // Asks for message type "6", the value the write passes as its first argument.
             api()
                 .getOfficeMessageList_searchPage_type_keyValue_smsMessageType_childrenId_successBlock_failedBolck(
                     "", "1", "1", "", "6", "", o.success(), o.failure());
         },
         "/data", "messageContent", "周五交教案。", "sendUserName", "王老师"},
        {"a class created",
         [](Outcome& o) {
             // The read lists the classes the user has joined, so a new class must show up there,
             // with the teacher's name, without a separate request to join.
             api().createClassroom_schoolId_fileUploadData_successedBlock_failedBolck(
                 "三年级1班", "101", std::nullopt, o.success(), o.failure());
         },
         [](Outcome& o) { api().getJoinedClassroomList_failedBolck(o.success(), o.failure()); }, "/data",
         "classname", "三年级1班", "teachername", "王老师"},
        {"a class renamed",
         [](Outcome& o) {
             // Matched by class id, since the name is what changes. Class 31 may therefore be
             // found before the write, as long as its name is still a different one.
             api().updateClassroomInfo_classroomName_description_classAvatar_successedBlock_failedBolck(
                 "31", "一年级1班（实验班）", "", std::nullopt, o.success(), o.failure());
         },
         [](Outcome& o) { api().getJoinedClassroomList_failedBolck(o.success(), o.failure()); }, "/data",
         "classid", "31", "classname", "一年级1班（实验班）"},
        {"a member removed from a class",
         [](Outcome& o) {
             api().kickoffClassroomMember_classroomId_successedBlock_failedBolck("6002", "31", o.success(),
                                                                                 o.failure());
         },
         [](Outcome& o) {
             api().getClassroomMemberList_successedBlock_failedBolck("31", o.success(), o.failure());
         },
         "/data", "userid", "6002", "", "", true},
        {"a student's archive",
         [](Outcome& o) {
             // The field "parents" is expected to hold the last argument, the parent's phone
             // number, and not the parent's name.
             api()
                 .addStudentDocumentWithClassID_StudentName_StudentID_ParentName_Parenttel_successBlock_failedBlock(
                     "31", "孙小美", "20260104", "孙妈妈", "13900000005", o.success(), o.failure());
         },
         [](Outcome& o) {
             api().getStudentDocumentsListWithClassID_successBlock_failedBlock("31", o.success(),
                                                                               o.failure());
         },
         "/list", "name", "孙小美", "parents", "13900000005"},
    };
}

// Each change the client sends is there when it asks again, and was not before.
TEST_F(StackKeptListTest, WhatTheClientChangesIsThereWhenItReadsAgain) {
    for (const KeptPair& pair : keptPairs()) {
        SCOPED_TRACE(pair.what);
        const auto before = replyOf(pair.read);
        if (!before) {
            // replyOf has already recorded the failure, so the remaining pairs still get their
            // turn.
            continue;
        }
        const auto entryBefore = entryIn(*before, pair.at, pair.key, pair.value);
        if (pair.removes) {
            EXPECT_TRUE(entryBefore) << before->dump();
        } else {
            // Passes when the entry is missing or when its field holds something else. This keeps
            // a value that was there all along from passing as the work of the write.
            EXPECT_FALSE(entryBefore && entryBefore->value(pair.field, json()) == pair.expected)
                << before->dump();
        }

        // Taken: no code in the answer says refused (some writes are answered without one, as their
        // clients read them whole).
        const auto written = replyOf(pair.write);
        EXPECT_TRUE(written && !isReplyRefused(*written)) << (written ? written->dump() : "");
        const auto after = replyOf(pair.read);
        if (!after) {
            continue;
        }
        EXPECT_TRUE(isReplySuccess(*after)) << after->dump();
        const auto entryAfter = entryIn(*after, pair.at, pair.key, pair.value);
        if (pair.removes) {
            EXPECT_FALSE(entryAfter) << after->dump();
        } else if (!entryAfter) {
            // A branch of its own, so that the comparison below never dereferences an empty
            // optional.
            ADD_FAILURE() << "no entry with " << pair.key << " " << pair.value << " in " << after->dump();
        } else {
            EXPECT_EQ(entryAfter->value(pair.field, json()), pair.expected) << entryAfter->dump();
        }
    }
}

// What belongs to one thing (a photo, a class) is not shown under another; the seeded entries show under
// each.
TEST_F(StackKeptListTest, AnEntryStaysWithWhatItBelongsTo) {
    ASSERT_TRUE(replyOf([](Outcome& o) {
        api().Classes_SendPicComment_class_id_photo_id_content_successedBlock_failedBolck(
            "al1", "31", "ph1", "第一张最好看", o.success(), o.failure());
    }));
    ASSERT_TRUE(replyOf([](Outcome& o) {
        api().sendTalk_userid_content_type_picurl_vidourl_successBlock_failedBolck(
            "32", "5001", "二班明天春游", "1", "", "", o.success(), o.failure());
    }));
    const auto otherPhoto = replyOf([](Outcome& o) {
        api().Classes_GetPicCommentList_class_id_photo_id_page_size_msgid_successedBlock_failedBolck(
            "al1", "31", "ph2", "20", "0", o.success(), o.failure());
    });
    const auto otherClass = replyOf([](Outcome& o) {
        api().getClassTalk_page_pageSize_successBlock_failedBolck("31", "1", "20", o.success(), o.failure());
    });
    ASSERT_TRUE(otherPhoto && otherClass);
    // Absence alone would also hold for an empty list, so each of these checks is paired with a
    // seeded entry that must be present.
    EXPECT_FALSE(entryIn(*otherPhoto, "/data", "content", "第一张最好看")) << otherPhoto->dump();
    EXPECT_TRUE(entryIn(*otherPhoto, "/data", "id", "cm1")) << otherPhoto->dump();
    EXPECT_FALSE(entryIn(*otherClass, "/data", "content", "二班明天春游")) << otherClass->dump();
    EXPECT_TRUE(entryIn(*otherClass, "/data", "id", "901")) << otherClass->dump();
}

// A change whose request lacks what it needs, or names what is not there, is refused with a text the client
// shows, and changes nothing.
TEST_F(StackKeptListTest, AMalformedOrMisdirectedChangeIsRefused) {
    struct Refused {
        std::string what;
        Send write;
        // The exact text replyRefusalText has to find in the reply.
        std::string message;
    };
    const std::vector<Refused> cases{
        {"an album without a name",
         [](Outcome& o) {
             api().Classes_CreateAlbum_class_id_album_name_album_desc_successedBlock_failedBolck(
                 "5001", "31", "", "没有名字", o.success(), o.failure());
         },
         "参数错误"},
        {"an empty comment",
         [](Outcome& o) {
             api().sendTopicComment_topicContent_commentId_successBlock_failedBolck("t1", "", "0",
                                                                                    o.success(), o.failure());
         },
         "参数错误"},
        {"a comment on no topic",
         [](Outcome& o) {
             api().sendTopicComment_topicContent_commentId_successBlock_failedBolck("", "周末一起去", "0",
                                                                                    o.success(), o.failure());
         },
         "参数错误"},
        {"a delete naming nothing",
         [](Outcome& o) { api().deleteTalk_successBlock_failedBolck("", o.success(), o.failure()); },
         "参数错误"},
        {"praise for a post that is not there",
         [](Outcome& o) {
             api().WeiboPraise_blog_id_successedBlock_failedBolck("5001", "w404", o.success(), o.failure());
         },
         "微博不存在"},
        {"joining an activity that is not there",
         [](Outcome& o) { api().joinActivity_successBlock_failedBolck("ac404", o.success(), o.failure()); },
         "活动不存在"},
        {"the detail of an activity that is not there",
         [](Outcome& o) {
             // A read placed among the writes: asking for an unknown activity must be refused with
             // the same text as joining it.
             api().getActivityDetails_successBlock_failedBolck("ac404", o.success(), o.failure());
         },
         "活动不存在"},
    };
    const Send albums = [](Outcome& o) {
        api().Classes_AlbumList_class_id_page_size_msgid_successedBlock_failedBolck("5001", "31", "20", "0",
                                                                                    o.success(), o.failure());
    };
    const auto albumsBefore = replyOf(albums);
    ASSERT_TRUE(albumsBefore);
    for (const Refused& one : cases) {
        SCOPED_TRACE(one.what);
        const auto reply = replyOf(one.write);
        // Fatal, because the checks below dereference the reply.
        ASSERT_TRUE(reply);
        EXPECT_FALSE(isReplySuccess(*reply)) << reply->dump();
        EXPECT_EQ(replyRefusalText(*reply), one.message);
    }
    const auto albumsAfter = replyOf(albums);
    ASSERT_TRUE(albumsAfter);
    // Compares the whole array, so an album added, dropped, altered or moved would show, including
    // one created without a name.
    EXPECT_EQ(albumsAfter->at("data"), albumsBefore->at("data"));
}

// The stack's file keeps what the client sent: a stack started again on it shows the change.
TEST_F(StackKeptListTest, WhatTheClientSentOutlivesARestartOfTheStack) {
    const auto written = replyOf([](Outcome& o) {
        api().Classes_CreateAlbum_class_id_album_name_album_desc_successedBlock_failedBolck(
            "5001", "31", "元旦联欢", "节目单和照片", o.success(), o.failure());
    });
    ASSERT_TRUE(written && isReplySuccess(*written));
    ASSERT_TRUE(replyOf(
        [](Outcome& o) { api().deleteTalk_successBlock_failedBolck("901", o.success(), o.failure()); }));

    // Both replies have arrived by now. From here on, only what the store's folder holds can carry
    // the changes over.
    restartStack();

    const auto albums = replyOf([](Outcome& o) {
        api().Classes_AlbumList_class_id_page_size_msgid_successedBlock_failedBolck("5001", "31", "20", "0",
                                                                                    o.success(), o.failure());
    });
    const auto talks = replyOf([](Outcome& o) {
        api().getClassTalk_page_pageSize_successBlock_failedBolck("31", "1", "20", o.success(), o.failure());
    });
    ASSERT_TRUE(albums && talks);
    // The four checks work together. If the restart had filled the store afresh, the new album
    // would be missing and talk 901 would be back; if it had come up empty, "al1" and "902" would
    // be gone.
    EXPECT_TRUE(entryIn(*albums, "/data", "name", "元旦联欢")) << albums->dump();
    EXPECT_TRUE(entryIn(*albums, "/data", "id", "al1")) << albums->dump();
    EXPECT_FALSE(entryIn(*talks, "/data", "id", "901")) << talks->dump();
    EXPECT_TRUE(entryIn(*talks, "/data", "id", "902")) << talks->dump();
}

}  // namespace
}  // namespace lumesca::test

// A change sent from its screen, the page left before the answer came: the answer is still the record's.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeCommandList.h"
#include "attendance/ParentVoteTableViewCell.h"
#include "attendance/ParentVoteViewController.h"
#include "circles/CircleSecondViewController.h"
#include "circles/MyPostViewController.h"
#include "circles/PostDetailViewController.h"
#include "circles/PostViewController.h"
#include "classspace/ADTDiscussMsg.h"
#include "contacts/ClassContactStore.h"
#include "contacts/ContactDetailViewController.h"
#include "contacts/ContactViewController.h"
#include "classspace/AddDiscussViewController.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassCommentListViewController.h"
#include "classspace/ClassSpaceScreenEntry.h"
#include "classspace/ClassSpaceViewController.h"
#include "classspace/MainClassSpaceViewController.h"
#include "classspace/TopicDetailViewController.h"
#include "courseshop/CartTableViewCell.h"
#include "courseshop/CourseHeaderView.h"
#include "courseshop/KXCourseViewController.h"
#include "courseshop/KXMyCartVC.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/LoginKeys.h"
#include "foundation/sqliteADO.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/PNotificationDetailViewController.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

const json kRefusal = {{"ret", "-1"}, {"result", "0"}, {"desc", "不行"}, {"msg", "不行"}};

class ChangeAnswersTest;

// One change command a screen sends: how it is sent from its screen and the page left, and what the screens
// that show its item show.
struct ChangeRow {
    std::string name;
    std::string command;
    // Logs in, answers the screens' reads, opens the screens, sends the change from its page (whose answer
    // the fixture holds) and leaves that page; the screens left showing have landed what they asked.
    std::function<void(ChangeAnswersTest&)> sendAndLeave;
    // The server's reply when it took the change.
    json taken;
    // What the screens still showing the item say of it: true once they show the change.
    std::function<bool(ChangeAnswersTest&)> showsChange;
};

struct ChangeCase {
    const ChangeRow* row;
    ChangeAnswerKind kind;
};

class ChangeAnswersTest : public ChangeAnswerFixture, public ::testing::WithParamInterface<ChangeCase> {
  public:
    // ---- The class feed ----

    enum class PostPageChange { DeletePost, DeleteComment, Praise, Comment };

    // Post 77 of the class feed as the server lists it on its `load`th list reply: the teacher's own, or
    // someone else's with a comment of hers, before the change and, once the server took it, after.
    json feedPost(int load, PostPageChange change) const {
        const bool took = serverTookIt();
        json post = {{"dynamic_id", "77"},
                     {"name", "王老师"},
                     {"userid", "3003"},
                     {"time", "2026-05-10 08:00:00"},
                     {"content", "第" + std::to_string(load) + "次"},
                     {"content_type", 1},
                     {"type", 0},
                     {"ispriased", -1},
                     {"praisednum", 0},
                     {"commentnum", 0},
                     {"commentlist", json::array()}};
        const auto comment = [](const std::string& id, const std::string& text) {
            return json{{"c_id", id}, {"user_id", kUserId}, {"user_name", "李老师"}, {"content", text}};
        };
        switch (change) {
            case PostPageChange::DeletePost:
                post["userid"] = kUserId;
                break;
            case PostPageChange::DeleteComment:
                if (!took) {
                    post["commentnum"] = 1;
                    post["commentlist"] = json::array({comment("c2", "我的评论")});
                }
                break;
            case PostPageChange::Praise:
                if (took) {
                    post["ispriased"] = 0;
                    post["praisednum"] = 1;
                    post["praisedlist"] = json::array({{{"user_id", kUserId}, {"user_name", "李老师"}}});
                }
                break;
            case PostPageChange::Comment:
                if (took) {
                    post["commentnum"] = 1;
                    post["commentlist"] = json::array({comment("c9", "新评论")});
                }
                break;
        }
        return post;
    }

    // The teacher's class feed lists post 77; she opens it, changes it from its page, and goes back to the
    // feed before the answer came. The feed reloads as it reappears and still lists the post as it was.
    void changeFromPostPage(PostPageChange change) {
        logInAs("1");
        const auto loads = std::make_shared<std::atomic<int>>(0);
        answer("getClassSpaceListnew", [this, loads, change](const ServerCall&) {
            const int load = ++*loads;
            if (serverTookIt() && change == PostPageChange::DeletePost) {
                return json{{"ret", "0"}, {"list", json::array()}};
            }
            return json{{"ret", "0"}, {"list", json::array({feedPost(load, change)})}};
        });
        auto screen = ui::ClassRegistry::shared().createController("MainClassSpaceViewController");
        auto group = std::make_shared<ADTIMGroup>();
        group->m_strId = "5001";
        group->m_strGroupName = "三年二班";
        std::dynamic_pointer_cast<ClassSpaceScreenEntry>(screen)->initWithGroup_withSelected(group, 0);
        feed = std::dynamic_pointer_cast<MainClassSpaceViewController>(screen);
        ASSERT_TRUE(feed);
        push(feed);
        ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 1; }));

        feed->didSelectRow(*feed->tableView(), {0, 0});
        const auto page =
            std::dynamic_pointer_cast<TopicDetailViewController>(navigation->topViewController());
        ASSERT_TRUE(page);
        std::string command = "delDynamics";
        switch (change) {
            case PostPageChange::DeletePost:
                ASSERT_TRUE(driver->tap(page->deleteButton()));
                ASSERT_TRUE(driver->tapText("确认"));
                break;
            case PostPageChange::DeleteComment: {
                const auto& comments = page->tableCommentList();
                ASSERT_TRUE(comments);
                comments->layoutIfNeeded();
                ASSERT_TRUE(driver->tap(comments->cellForRow({0, 0})));
                ASSERT_TRUE(driver->tapText("确认"));
                break;
            }
            case PostPageChange::Praise:
                command = "praisedynamicnew";
                page->clickLove();
                break;
            case PostPageChange::Comment:
                command = "senddynamicmsg";
                page->clickComment();
                page->EndComment_withText(*page->commentV(), "新评论");
                break;
        }
        ASSERT_TRUE(waitForCalls(command, 1));

        const int before = *loads;
        goBack();
        ASSERT_TRUE(waitUntil([&] {
            return *loads > before && feed->posts().size() == 1 &&
                   feed->posts()[0]->strContent == "第" + std::to_string(before + 1) + "次";
        }));
    }

    bool feedShowsPost() const { return feed->numberOfRows(*feed->tableView(), 0) == 1; }
    bool feedShowsComment(const std::string& text) const {
        return feedShowsPost() && !feed->posts()[0]->arrCommentList.empty() &&
               dumpViewTree(*feed->view()).find(text) != std::string::npos;
    }
    bool feedShowsPraise() const { return feedShowsPost() && feed->posts()[0]->isPraised(); }

    // ---- The class's discussions ----

    enum class DiscussionChange { NewDiscussion, Comment };

    // The class's discussion list shows discussion 100; the teacher writes a new discussion, or a comment on
    // it, and goes back to the list before the answer came.
    void discussAndGoBack(DiscussionChange change) {
        logInAs("1");
        answer("getdiscusslist", [this, change](const ServerCall&) {
            const bool took = serverTookIt();
            const auto discussion = [](std::int64_t id, const std::string& text, int comments) {
                return json{{"id", id},
                            {"userid", 3003},
                            {"userName", "王老师"},
                            {"message", text},
                            {"time", "2026-05-10 08:00:00"},
                            {"praise_count", 0},
                            {"ispraise", 0},
                            {"comment_count", comments}};
            };
            json list = json::array();
            if (took && change == DiscussionChange::NewDiscussion) {
                list.push_back(discussion(101, "新讨论", 0));
            }
            list.push_back(discussion(100, "讨论", took && change == DiscussionChange::Comment ? 3 : 2));
            return json{{"result", "1"}, {"msglist", list}};
        });
        answer("getdiscusscommentlist", [](const ServerCall&) {
            return json{{"result", "1"}, {"msglist", json::array()}};
        });
        auto group = std::make_shared<ADTIMGroup>();
        group->m_strId = "5001";
        group->m_strGroupName = "三年二班";
        discussions = ui::make<ClassSpaceViewController>();
        discussions->initWithGroup(group);
        push(discussions);
        ASSERT_TRUE(waitUntil([&] { return discussions->discussions().size() == 1; }))
            << callsOf("getdiscusslist") << driver->dump();

        if (change == DiscussionChange::NewDiscussion) {
            ADTDiscussMsg fresh;
            fresh.m_ClassId = "5001";
            const auto composer = ui::make<AddDiscussViewController>();
            composer->initWithDiscussMsg_withHeight_withType(fresh, nullptr,
                                                             AddDiscussViewController::kNewDiscussion);
            composer->m_delegate = std::weak_ptr<BaseViewControllerDelegate>(discussions);
            push(composer);
            auto text = std::make_shared<ADTDiscussMsg>();
            text->m_Message = "新讨论";
            composer->sendMsgWith(text);
            ASSERT_TRUE(waitForCalls("adddiscuss", 1));
        } else {
            const auto comments = ui::make<ClassCommentListViewController>();
            comments->initWithDiscussMsg(discussions->discussions()[0]);
            comments->m_delegate = std::weak_ptr<BaseViewControllerDelegate>(discussions);
            push(comments);
            ASSERT_TRUE(comments->uploadComment("新评论"));
            ASSERT_TRUE(waitForCalls("adddiscusscomment", 1));
        }
        goBack();
    }

    bool discussionsShow(DiscussionChange change) const {
        const auto& shown = discussions->discussions();
        if (change == DiscussionChange::NewDiscussion) {
            return shown.size() == 2 && shown[0]->m_MsgId == 101;
        }
        return shown.size() == 1 && shown[0]->m_CommentCount == 3;
    }

    // ---- The parent's vote ----

    // The parent reads a notice with an open vote, votes, and goes back to the notice before the answer
    // came; the notice reloads as it appears, before the server counted the vote.
    void voteAndGoBack() {
        logInAs("3");
        os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c1");
        const auto loads = std::make_shared<std::atomic<int>>(0);
        answer("getMessageDetail", [this, loads](const ServerCall&) {
            const int load = ++*loads;
            return json{{"result", "1"},
                        {"data",
                         {{"sendName", "张三"},
                          {"sendTime", "2016-05-03 08:30:00"},
                          {"msgContent", "第" + std::to_string(load) + "次"},
                          {"msgAttachment", json::array()},
                          {"voteStatus", serverTookIt() ? "1" : "0"},
                          {"voteJson", json::array({{{"voteOption", "A"}, {"voteContent", "去"}},
                                                    {{"voteOption", "B"}, {"voteContent", "不去"}}})}}}};
        });
        notice = ui::make<PNotificationDetailViewController>();
        HomeSchoolScreenEntry& entry = *notice;
        entry.initWithBtnTag(2001);
        entry.setDataMarkId("m-42");
        entry.setSmsMEssageType("2");
        entry.setChildrenId("c1");
        push(notice);
        ASSERT_TRUE(waitUntil([&] { return noticeOffersVote(); }));

        ASSERT_TRUE(driver->tapText("参与投票"));
        const auto vote =
            std::dynamic_pointer_cast<ParentVoteViewController>(navigation->topViewController());
        ASSERT_TRUE(vote);
        const auto option =
            std::dynamic_pointer_cast<ParentVoteTableViewCell>(vote->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(option);
        ASSERT_TRUE(driver->tap(option->joinBtn));
        ASSERT_TRUE(driver->tap(vote->submitBrn()));
        ASSERT_TRUE(waitForCalls("sendVote", 1));

        const int before = *loads;
        goBack();
        ASSERT_TRUE(waitUntil([&] {
            const auto& shown = notice->messageDetailHomeAndSchoolDto;
            return shown && shown->msgContent == "第" + std::to_string(before + 1) + "次";
        }));
    }

    bool noticeOffersVote() const {
        return notice->messageDetailHomeAndSchoolDto && !notice->joinVoteView()->isHidden();
    }

    // ---- The course bag ----

    // The parent's course is in her bag; from its page she opens the cart, removes it, and goes back to the
    // course page before the answer came.
    void removeFromCartAndGoBack() {
        logInAs("3");
        answer("getCombo", [this](const ServerCall&) {
            return json{{"result", "1"},
                        {"id", "10"},
                        {"title", "课程10"},
                        {"author", "甲"},
                        {"due", "9.9"},
                        {"price", "12.9"},
                        {"isbuy", 0},
                        {"inmybag", serverTookIt() ? 0 : 1},
                        {"mybag_num", serverTookIt() ? "0" : "1"},
                        {"knowledges", json::array()},
                        {"yearsubjects", json::array({{{"id", 10}, {"year", "2016"}, {"current", true}}})}};
        });
        answer("getNobuyList", [this](const ServerCall&) {
            json items = json::array();
            if (!serverTookIt()) {
                items.push_back({{"id", "10"},
                                 {"title", "课程10"},
                                 {"author", "甲"},
                                 {"validity", "一年"},
                                 {"price", "12.9"},
                                 {"due", "9.9"},
                                 {"bought_number", 3},
                                 {"discountlist", json::array()}});
            }
            return json{{"result", "1"},
                        {"list", json::array({{{"reid", 1}, {"retitle", "数学"}, {"reslist", items}}})}};
        });
        course = KXCourseViewController::initWithResId(10);
        push(course);
        ASSERT_TRUE(waitUntil([&] { return course->courseModel() && courseInBag(); }));

        const auto cart = ui::make<KXMyCartVC>();
        push(cart);
        ASSERT_TRUE(waitUntil([&] { return cart->btnPay() && callsOf("getNobuyList") >= 1; }));
        driver->runPending();
        const auto item = std::dynamic_pointer_cast<CartTableViewCell>(cart->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(item) << driver->dump();
        ASSERT_TRUE(driver->tap(item->btnButton()));
        ASSERT_TRUE(driver->tap(cart->btnDelete()));
        ASSERT_TRUE(waitForCalls("deleteNobuy", 1));
        goBack();
    }

    bool courseInBag() { return course->headerView()->bagButton()->isSelected(); }

    // ---- Topic circles ----

    enum class CircleChange { NewPost, Comment, Praise };

    // Circle 7 lists post 900 (its `load`th list reply names the load), with one more comment, one more
    // praise, or a new post 901 before it once the server took the change; the post page reads it too.
    void answerCircle(CircleChange change) {
        const auto post = [this, change](int load) {
            const bool took = serverTookIt();
            return json{{"id", 900},
                        {"name", "帖"},
                        {"nick", "王老师"},
                        {"publish_time", "2026-05-10 08:00"},
                        {"content", "第" + std::to_string(load) + "次"},
                        {"comment_num", took && change == CircleChange::Comment ? 3 : 2},
                        {"zan_num", took && change == CircleChange::Praise ? 5 : 4}};
        };
        const auto cards = [this, change, post](const std::shared_ptr<std::atomic<int>>& loads) {
            return [this, change, post, loads](const ServerCall&) {
                json list = json::array();
                if (serverTookIt() && change == CircleChange::NewPost) {
                    list.push_back({{"id", 901}, {"name", "新帖"}, {"comment_num", 0}, {"zan_num", 0}});
                }
                list.push_back(post(++*loads));
                return json{{"result", "1"}, {"data", list}};
            };
        };
        answer("getCards", cards(circleLoads));
        answer("getMyCards", cards(circleLoads));
        answer("getLabels", [](const ServerCall&) { return json{{"result", "1"}, {"data", json::array()}}; });
        answer("getCardDetail", [post](const ServerCall&) {
            json detail = post(0);
            detail["result"] = "1";
            detail["is_zan"] = 0;
            return detail;
        });
        answer("getComments", [](const ServerCall&) { return json{{"result", "1"}, {"data", json::array()}}; });
    }

    // The teacher opens circle 7's posts (her own posts, for a praise, which only they count), sends the
    // change from the composer or the post page, and goes back to the list before the answer came.
    void changeCirclePost(CircleChange change) {
        logInAs("1");
        answerCircle(change);
        std::shared_ptr<SpeRefreshAndLoadViewController> list;
        if (change == CircleChange::Praise) {
            myPosts = ui::make<MyPostViewController>();
            myPosts->topicID = "7";
            list = myPosts;
        } else {
            circle = ui::make<CircleSecondViewController>();
            circle->topicID = "7";
            circle->topicTitle = "亲子阅读";
            list = circle;
        }
        push(list);
        ASSERT_TRUE(waitUntil([&] { return circleShowsPost(); }));

        std::string command = "pushCard";
        if (change == CircleChange::NewPost) {
            circle->publicButtonClicked();
            driver->runPending();
            const auto composer = std::dynamic_pointer_cast<PostViewController>(navigation->topViewController());
            ASSERT_TRUE(composer);
            ASSERT_TRUE(driver->type(composer->titleField(), "新帖"));
            ASSERT_TRUE(driver->type(composer->descField(), "内容"));
            composer->postClicked();
        } else {
            std::dynamic_pointer_cast<ui::TableViewDelegate>(list)->didSelectRow(*list->tableView(), {0, 0});
            driver->runPending();
            const auto page = std::dynamic_pointer_cast<PostDetailViewController>(navigation->topViewController());
            ASSERT_TRUE(page);
            ASSERT_TRUE(waitUntil([&] { return page->detailDict().has_value(); }));
            if (change == CircleChange::Comment) {
                command = "pushComment";
                page->topicCommentViewCommit("新评论");
            } else {
                command = "pushZan";
                ASSERT_TRUE(driver->tapText("喜欢(4)")) << driver->dump();
            }
        }
        ASSERT_TRUE(waitForCalls(command, 1));

        const int before = *circleLoads;
        const std::weak_ptr<ui::ViewController> leftPage = navigation->topViewController();
        goBack();
        // The page left is gone once the moment of its leaving has passed.
        os::RunLoop::main().advance(1);
        driver->runPending();
        ASSERT_TRUE(leftPage.expired());
        if (change == CircleChange::NewPost) {
            // The list reloads as it reappears, before the answer.
            ASSERT_TRUE(waitUntil([&] { return *circleLoads > before && circleShowsPost(before + 1); }));
        }
    }

    // Whether the list shows post 900, as its `load`th reply gave it when one is named.
    bool circleShowsPost(int load = 0) const {
        const std::string content = "第" + std::to_string(load) + "次";
        if (myPosts) {
            const auto& shown = myPosts->myPostArray();
            return !shown.empty() && shown.back()->cardID == "900" &&
                   (load == 0 || shown.back()->cardContent == content);
        }
        const auto& shown = circle->posts();
        return !shown.empty() && shown.back()->topicID == "900" && (load == 0 || shown.back()->topicDetail == content);
    }

    bool circleShows(CircleChange change) const {
        switch (change) {
            case CircleChange::NewPost:
                return circle->posts().size() == 2 && circle->posts()[0]->topicID == "901";
            case CircleChange::Comment:
                return circleShowsPost() && circle->posts().back()->commentNum == "3";
            case CircleChange::Praise:
                return circleShowsPost() && myPosts->myPostArray().back()->cardZan_num == "5";
        }
        return false;
    }

    // ---- Contacts ----

    // Class 3 of the teacher, with parent 2001 whom the server lists as invited ("login_type" 1) once it
    // took the invitation, else as not using the client (0).
    json teacherClass() const {
        const auto member = [](const std::string& userId, const std::string& name, const std::string& type,
                               const std::string& loginType) {
            return json{{"userid", userId}, {"remoteid", "r" + userId}, {"name", name},
                        {"mid", ""},        {"type", type},             {"role", type},
                        {"dn", "13900000000"}, {"short_dn", 0},         {"login_type", loginType},
                        {"isopen_phone", 0}};
        };
        const json members = json::array({member(kUserId, "李老师", "2", "2"),
                                          member("2001", "王家长", "1", serverTookIt() ? "1" : "0")});
        return json{{"result", 1},
                    {"has_shortdn", 0},
                    {"list", json::array({{{"classid", 3},
                                           {"id", "3"},
                                           {"name", "三班"},
                                           {"school_name", "一小"},
                                           {"role", "1"},
                                           {"type", "1"},
                                           {"newclassid", "n3"},
                                           {"studentnum", "30"},
                                           {"is_shortdn", 0},
                                           {"memberlist", members}}})}};
    }

    // The teacher's contacts tab shows class 3; she opens parent 2001's detail, invites him, and goes back to
    // the tab before the answer came. The tab refreshes the contact tables as it reappears, before the answer.
    void inviteFromDetailAndGoBack() {
        logInAs("1");
        ASSERT_TRUE(ClassContactStore::storeGroupList(teacherClass()));
        answer("grouplistnew", [this](const ServerCall&) { return teacherClass(); });
        const auto tab = ui::make<ContactViewController>();
        push(tab);
        ASSERT_TRUE(waitForCalls("grouplistnew", 1));
        ASSERT_TRUE(waitForEveryReply());

        auto parent = std::make_shared<ADTIMContacter>();
        parent->m_strId = "1034_2001";
        parent->m_strName = "王家长";
        parent->m_strType = "1";
        parent->m_strLoginType = "0";
        parent->m_strDn = "13900000000";
        {
            const auto detail = ui::make<ContactDetailViewController>();
            detail->setContacter(parent);
            detail->setContacterArray({parent});
            push(detail);
            ASSERT_TRUE(driver->tapText("邀请使用客户端"));
            ASSERT_TRUE(driver->tapText("确定"));
            ASSERT_TRUE(waitForCalls("inviteMsg", 1));
        }
        const std::size_t before = callsOf("grouplistnew");
        goBack();
        ASSERT_TRUE(waitForCalls("grouplistnew", before + 1));
    }

    // What the contact tables say of parent 2001's client: "1" once he is invited.
    static std::string storedParentLoginType() {
        for (const auto& group : sqliteADO::queryAllGroupFromDB()) {
            for (const auto& member : group->m_arrMember) {
                if (member->m_strName == "王家长") {
                    return member->m_strLoginType;
                }
            }
        }
        return {};
    }

    std::shared_ptr<MainClassSpaceViewController> feed;
    std::shared_ptr<CircleSecondViewController> circle;
    std::shared_ptr<MyPostViewController> myPosts;
    const std::shared_ptr<std::atomic<int>> circleLoads = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<ClassSpaceViewController> discussions;
    std::shared_ptr<PNotificationDetailViewController> notice;
    std::shared_ptr<KXCourseViewController> course;
};

const std::vector<ChangeRow>& changeRows() {
    static const std::vector<ChangeRow> rows{
        {"FeedPostDeletion",
         "delDynamics",
         [](ChangeAnswersTest& test) {
             test.changeFromPostPage(ChangeAnswersTest::PostPageChange::DeletePost);
         },
         {{"ret", "0"}},
         [](ChangeAnswersTest& test) { return !test.feedShowsPost(); }},
        {"FeedCommentDeletion",
         "delDynamics",
         [](ChangeAnswersTest& test) {
             test.changeFromPostPage(ChangeAnswersTest::PostPageChange::DeleteComment);
         },
         {{"ret", "0"}},
         [](ChangeAnswersTest& test) { return test.feedShowsPost() && !test.feedShowsComment("我的评论"); }},
        {"PostPagePraise",
         "praisedynamicnew",
         [](ChangeAnswersTest& test) { test.changeFromPostPage(ChangeAnswersTest::PostPageChange::Praise); },
         {{"ret", "0"}, {"username", "李老师"}},
         [](ChangeAnswersTest& test) { return test.feedShowsPraise(); }},
        {"PostPageComment",
         "senddynamicmsg",
         [](ChangeAnswersTest& test) { test.changeFromPostPage(ChangeAnswersTest::PostPageChange::Comment); },
         {{"ret", "0"}, {"comment_id", 909}},
         [](ChangeAnswersTest& test) { return test.feedShowsComment("新评论"); }},
        {"NewDiscussion",
         "adddiscuss",
         [](ChangeAnswersTest& test) {
             test.discussAndGoBack(ChangeAnswersTest::DiscussionChange::NewDiscussion);
         },
         {{"result", "1"}},
         [](ChangeAnswersTest& test) {
             return test.discussionsShow(ChangeAnswersTest::DiscussionChange::NewDiscussion);
         }},
        {"DiscussionComment",
         "adddiscusscomment",
         [](ChangeAnswersTest& test) { test.discussAndGoBack(ChangeAnswersTest::DiscussionChange::Comment); },
         {{"result", "1"}},
         [](ChangeAnswersTest& test) {
             return test.discussionsShow(ChangeAnswersTest::DiscussionChange::Comment);
         }},
        {"ParentVote",
         "sendVote",
         [](ChangeAnswersTest& test) { test.voteAndGoBack(); },
         {{"result", 1}, {"msg", "投票成功"}},
         [](ChangeAnswersTest& test) {
             return test.notice->messageDetailHomeAndSchoolDto && !test.noticeOffersVote();
         }},
        {"CartRemoval",
         "deleteNobuy",
         [](ChangeAnswersTest& test) { test.removeFromCartAndGoBack(); },
         {{"result", "1"}},
         [](ChangeAnswersTest& test) { return test.course->courseModel() && !test.courseInBag(); }},
        {"CirclePost",
         "pushCard",
         [](ChangeAnswersTest& test) { test.changeCirclePost(ChangeAnswersTest::CircleChange::NewPost); },
         {{"result", "1"}},
         [](ChangeAnswersTest& test) { return test.circleShows(ChangeAnswersTest::CircleChange::NewPost); }},
        {"CirclePostComment",
         "pushComment",
         [](ChangeAnswersTest& test) { test.changeCirclePost(ChangeAnswersTest::CircleChange::Comment); },
         {{"result", "1"}},
         [](ChangeAnswersTest& test) { return test.circleShows(ChangeAnswersTest::CircleChange::Comment); }},
        {"CirclePostPraise",
         "pushZan",
         [](ChangeAnswersTest& test) { test.changeCirclePost(ChangeAnswersTest::CircleChange::Praise); },
         {{"result", "1"}},
         [](ChangeAnswersTest& test) { return test.circleShows(ChangeAnswersTest::CircleChange::Praise); }},
        {"ContactInvite",
         "inviteMsg",
         [](ChangeAnswersTest& test) { test.inviteFromDetailAndGoBack(); },
         {{"result", "1"}},
         [](ChangeAnswersTest&) { return ChangeAnswersTest::storedParentLoginType() == "1"; }},
    };
    return rows;
}

TEST_P(ChangeAnswersTest, TheAnswerOfAChangeWhosePageWasLeftReachesTheScreensThatShowItsItem) {
    const ChangeRow& row = *GetParam().row;
    const ChangeAnswerKind kind = GetParam().kind;
    holdAnswer(row.command, kind, row.taken, kRefusal);
    row.sendAndLeave(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(row.showsChange(*this)) << "shown taken before the server answered";

    letAnswerGo();
    ASSERT_TRUE(waitForEveryReply());
    driver->runPending();
    if (kind == ChangeAnswerKind::Taken) {
        EXPECT_TRUE(row.showsChange(*this)) << driver->dump();
    } else {
        EXPECT_FALSE(row.showsChange(*this)) << driver->dump();
    }
}

std::vector<ChangeCase> everyChangeCase() {
    std::vector<ChangeCase> cases;
    for (const auto& row : changeRows()) {
        for (const auto kind :
             {ChangeAnswerKind::Taken, ChangeAnswerKind::Refused, ChangeAnswerKind::Failed}) {
            cases.push_back({&row, kind});
        }
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<ChangeCase>& info) {
    static const char* const kKinds[] = {"Taken", "Refused", "Failed"};
    return info.param.row->name + kKinds[static_cast<int>(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(ChangeCommands, ChangeAnswersTest, ::testing::ValuesIn(everyChangeCase()), caseName);

// Every change command the list says a screen sends and the table tests has its rows here.
TEST(ChangeAnswersTableTest, EveryChangeCommandListedAsTestedHasARow) {
    for (const auto& listed : changeCommandList()) {
        if (listed.reach != ChangeReach::Tested) {
            continue;
        }
        bool hasRow = false;
        for (const auto& row : changeRows()) {
            hasRow = hasRow || row.command == listed.command;
        }
        EXPECT_TRUE(hasRow) << listed.command << " is listed as tested and has no row";
    }
}

}  // namespace
}  // namespace lumesca::test

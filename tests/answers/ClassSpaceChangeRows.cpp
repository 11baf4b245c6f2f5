#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "classspace/ADTDiscussMsg.h"
#include "classspace/AddDiscussViewController.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassCommentListViewController.h"
#include "classspace/ClassSpaceScreenEntry.h"
#include "classspace/ClassSpaceViewController.h"
#include "classspace/MainClassSpaceViewController.h"
#include "classspace/TopicDetailViewController.h"
#include "foundation/ADTIMGroup.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

enum class PostPageChange { DeletePost, DeleteComment, Praise, Comment };

enum class DiscussionChange { NewDiscussion, Comment };

// The teacher's class feed lists post 77; she opens it, changes it from its page, and goes back to the feed
// before the answer came.
class FeedPostPageScene : public ChangeScene {
  public:
    explicit FeedPostPageScene(ChangeAnswerFixture& stage, PostPageChange change)
        : stage_(stage), change_(change) {}

    void sendAndLeave() override { changeFromPostPage(change_); }
    bool showsChange() override { return feedShows(change_); }

  private:
    using json = nlohmann::json;
    static constexpr const char* kUserId = ChangeAnswerFixture::kUserId;

    // Post 77 of the class feed as the server lists it on its `load`th list reply: the teacher's own, or
    // someone else's with a comment of hers, before the change and, once the server took it, after.
    json feedPost(int load, PostPageChange change) const {
        const bool took = stage_.serverTookIt();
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
        ChangeAnswerFixture::logInAs("1");
        const auto loads = std::make_shared<std::atomic<int>>(0);
        stage_.answer("getClassSpaceListnew", [this, loads, change](const ServerCall&) {
            const int load = ++*loads;
            if (stage_.serverTookIt() && change == PostPageChange::DeletePost) {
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
        stage_.push(feed);
        ASSERT_TRUE(stage_.waitUntil([&] { return feed->posts().size() == 1; }));

        feed->didSelectRow(*feed->tableView(), {0, 0});
        const auto page =
            std::dynamic_pointer_cast<TopicDetailViewController>(stage_.navigation->topViewController());
        ASSERT_TRUE(page);
        std::string command = "delDynamics";
        switch (change) {
            case PostPageChange::DeletePost:
                ASSERT_TRUE(stage_.driver->tap(page->deleteButton()));
                ASSERT_TRUE(stage_.driver->tapText("确认"));
                break;
            case PostPageChange::DeleteComment: {
                const auto& comments = page->tableCommentList();
                ASSERT_TRUE(comments);
                comments->layoutIfNeeded();
                ASSERT_TRUE(stage_.driver->tap(comments->cellForRow({0, 0})));
                ASSERT_TRUE(stage_.driver->tapText("确认"));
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
        ASSERT_TRUE(stage_.waitForCalls(command, 1));

        const int before = *loads;
        stage_.goBack();
        ASSERT_TRUE(stage_.waitUntil([&] {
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

    bool feedShows(PostPageChange change) const {
        switch (change) {
            case PostPageChange::DeletePost:
                return !feedShowsPost();
            case PostPageChange::DeleteComment:
                return feedShowsPost() && !feedShowsComment("我的评论");
            case PostPageChange::Praise:
                return feedShowsPraise();
            case PostPageChange::Comment:
                return feedShowsComment("新评论");
        }
        return false;
    }

    ChangeAnswerFixture& stage_;
    const PostPageChange change_;
    std::shared_ptr<MainClassSpaceViewController> feed;
};

// The class's discussion list shows discussion 100; the teacher writes a new discussion, or a comment on it,
// and goes back to the list before the answer came.
class DiscussionScene : public ChangeScene {
  public:
    explicit DiscussionScene(ChangeAnswerFixture& stage, DiscussionChange change)
        : stage_(stage), change_(change) {}

    void sendAndLeave() override { discussAndGoBack(change_); }
    bool showsChange() override { return discussionsShow(change_); }

  private:
    using json = nlohmann::json;
    static constexpr const char* kUserId = ChangeAnswerFixture::kUserId;

    // The class's discussion list shows discussion 100; the teacher writes a new discussion, or a comment on
    // it, and goes back to the list before the answer came.
    void discussAndGoBack(DiscussionChange change) {
        ChangeAnswerFixture::logInAs("1");
        stage_.answer("getdiscusslist", [this, change](const ServerCall&) {
            const bool took = stage_.serverTookIt();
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
        stage_.answer("getdiscusscommentlist", [](const ServerCall&) {
            return json{{"result", "1"}, {"msglist", json::array()}};
        });
        auto group = std::make_shared<ADTIMGroup>();
        group->m_strId = "5001";
        group->m_strGroupName = "三年二班";
        discussions = ui::make<ClassSpaceViewController>();
        discussions->initWithGroup(group);
        stage_.push(discussions);
        ASSERT_TRUE(stage_.waitUntil([&] { return discussions->discussions().size() == 1; }))
            << stage_.callsOf("getdiscusslist") << stage_.driver->dump();

        if (change == DiscussionChange::NewDiscussion) {
            ADTDiscussMsg fresh;
            fresh.m_ClassId = "5001";
            const auto composer = ui::make<AddDiscussViewController>();
            composer->initWithDiscussMsg_withHeight_withType(fresh, nullptr,
                                                             AddDiscussViewController::kNewDiscussion);
            composer->m_delegate = std::weak_ptr<BaseViewControllerDelegate>(discussions);
            stage_.push(composer);
            auto text = std::make_shared<ADTDiscussMsg>();
            text->m_Message = "新讨论";
            composer->sendMsgWith(text);
            ASSERT_TRUE(stage_.waitForCalls("adddiscuss", 1));
        } else {
            const auto comments = ui::make<ClassCommentListViewController>();
            comments->initWithDiscussMsg(discussions->discussions()[0]);
            comments->m_delegate = std::weak_ptr<BaseViewControllerDelegate>(discussions);
            stage_.push(comments);
            ASSERT_TRUE(comments->uploadComment("新评论"));
            ASSERT_TRUE(stage_.waitForCalls("adddiscusscomment", 1));
        }
        stage_.goBack();
    }

    bool discussionsShow(DiscussionChange change) const {
        const auto& shown = discussions->discussions();
        if (change == DiscussionChange::NewDiscussion) {
            return shown.size() == 2 && shown[0]->m_MsgId == 101;
        }
        return shown.size() == 1 && shown[0]->m_CommentCount == 3;
    }

    ChangeAnswerFixture& stage_;
    const DiscussionChange change_;
    std::shared_ptr<ClassSpaceViewController> discussions;
};

}  // namespace

std::vector<ChangeRow> classSpaceChangeRows() {
    return {
        {"FeedPostDeletion",
         "delDynamics",
         {{"ret", "0"}},
         sceneOf<FeedPostPageScene>(PostPageChange::DeletePost)},
        {"FeedCommentDeletion",
         "delDynamics",
         {{"ret", "0"}},
         sceneOf<FeedPostPageScene>(PostPageChange::DeleteComment)},
        {"PostPagePraise",
         "praisedynamicnew",
         {{"ret", "0"}, {"username", "李老师"}},
         sceneOf<FeedPostPageScene>(PostPageChange::Praise)},
        {"PostPageComment",
         "senddynamicmsg",
         {{"ret", "0"}, {"comment_id", 909}},
         sceneOf<FeedPostPageScene>(PostPageChange::Comment)},
        {"NewDiscussion",
         "adddiscuss",
         {{"result", "1"}},
         sceneOf<DiscussionScene>(DiscussionChange::NewDiscussion)},
        {"DiscussionComment",
         "adddiscusscomment",
         {{"result", "1"}},
         sceneOf<DiscussionScene>(DiscussionChange::Comment)},
    };
}

}  // namespace lumesca::test

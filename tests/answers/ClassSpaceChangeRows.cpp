/*
 * Checks that changes to a class feed's post and to a class's discussions reach freshly opened
 * screens although the sender went back before the answer. Both scenes answer list requests from
 * serverTookIt(), giving the old content until the change is taken and the new one afterwards.
 * They send the change from a page pushed over the starting one, wait for the call and leave.
 * Pages are opened in a chain, feed to post page and list to detail to comment page, and the
 * checks read the pages those steps stored.
 */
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

// The value picks the post the server lists, the action sent and what the feed and the page must
// show. Both deletions go out under the same command, delDynamics.
enum class PostPageChange { DeletePost, DeleteComment, Praise, Comment };

// NewDiscussion adds a row to the list, while Comment leaves the rows alone and changes the count
// and the comments of discussion 100.
enum class DiscussionChange { NewDiscussion, Comment };

// The teacher's class feed lists post 77. She opens it from a feed, changes it from its page and goes back
// before the answer came; the feed and the post's page show the post.
class FeedPostPageScene : public ChangeScene {
  public:
    explicit FeedPostPageScene(ChangeAnswerFixture& stage, PostPageChange change)
        : stage_(stage), change_(change) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        // The handler holds its own share of the counter. The count goes up before the branch, so
        // an empty reply after a deletion is counted as well.
        stage_.answer("getClassSpaceListnew", [this, loads = loads_](const ServerCall&) {
            const int load = ++*loads;
            // Only a deleted post empties the list; for the other changes the post stays and
            // feedPost() alters its content.
            if (stage_.serverTookIt() && change_ == PostPageChange::DeletePost) {
                return json{{"ret", "0"}, {"list", json::array()}};
            }
            return json{{"ret", "0"}, {"list", json::array({feedPost(load)})}};
        });
    }

    void sendAndLeave() override {
        // The starting page is noted before the feed and the post's page go on top of it, so that
        // one pop can remove both.
        const auto top = stage_.navigation->topViewController();
        // A feed that failed to open comes through as null, which openPostPage() passes on; the
        // check below covers both steps.
        const auto sender = openPostPage(openFeed());
        ASSERT_TRUE(sender);
        // Starts with the command shared by the two deletions; the praise and comment branches
        // replace it.
        std::string command = "delDynamics";
        switch (change_) {
            case PostPageChange::DeletePost:
                ASSERT_TRUE(stage_.driver->tap(sender->deleteButton()));
                ASSERT_TRUE(stage_.driver->tapText("确认"));
                break;
            case PostPageChange::DeleteComment: {
                const auto& comments = sender->tableCommentList();
                ASSERT_TRUE(comments);
                // The comment rows must be laid out before the first one can be tapped. That row
                // is the teacher's own comment, the only one in the reply.
                comments->layoutIfNeeded();
                ASSERT_TRUE(stage_.driver->tap(comments->cellForRow({0, 0})));
                ASSERT_TRUE(stage_.driver->tapText("确认"));
                break;
            }
            case PostPageChange::Praise:
                command = "praisedynamicnew";
                // Calls the page's handler directly instead of tapping the button.
                sender->clickLove();
                break;
            case PostPageChange::Comment:
                command = "senddynamicmsg";
                // Opens the input before the text is handed in, the order a user takes; the next
                // call passes on the page's own comment view.
                sender->clickComment();
                sender->EndComment_withText(*sender->commentV(), "新评论");
                break;
        }
        // Makes sure the request is out before its page goes; the answer is not waited for.
        ASSERT_TRUE(stage_.waitForCalls(command, 1));
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    // The post's page is opened from a new feed of its own, so it does not depend on the one kept
    // for the feed's check. The lambdas capture this and are valid only as long as the scene.
    std::vector<ShownScreen> screens() override {
        return {{"Feed", [this] { feed = openFeed(); }, [this] { return feedShows(); }},
                {"PostPage", [this] { page = openPostPage(openFeed()); }, [this] { return pageShows(); }}};
    }

  private:
    using json = nlohmann::json;
    static constexpr const char* kUserId = ChangeAnswerFixture::kUserId;

    // Post 77 of the class feed as the server lists it on its `load`th list reply: the teacher's own, or
    // someone else's with a comment of hers, before the change and, once the server took it, after.
    json feedPost(int load) const {
        // Read once per reply, so the counts and lists within one post always describe the same
        // state.
        const bool took = stage_.serverTookIt();
        // The common base is someone else's post, with no praise and no comments; the switch
        // changes only what matters to the scene's change. The content carries the load number, so
        // the third reply says "第3次" and can be told from the second.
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
        // The comment bears the teacher's own id, which makes it hers to delete.
        const auto comment = [](const std::string& id, const std::string& text) {
            return json{{"c_id", id}, {"user_id", kUserId}, {"user_name", "李老师"}, {"content", text}};
        };
        switch (change_) {
            case PostPageChange::DeletePost:
                // Makes the post the teacher's own, since the scene goes on to press its delete
                // button.
                post["userid"] = kUserId;
                break;
            case PostPageChange::DeleteComment:
                // The reverse of the Comment case: the comment is there until the change is taken,
                // then the base's 0 and empty list stand.
                if (!took) {
                    post["commentnum"] = 1;
                    post["commentlist"] = json::array({comment("c2", "我的评论")});
                }
                break;
            case PostPageChange::Praise:
                if (took) {
                    // Here 0 stands for praised and the base's -1 for not praised, so the value
                    // must not be read as a yes or no. The number and the list of names change
                    // along with it.
                    post["ispriased"] = 0;
                    post["praisednum"] = 1;
                    post["praisedlist"] = json::array({{{"user_id", kUserId}, {"user_name", "李老师"}}});
                }
                break;
            case PostPageChange::Comment:
                if (took) {
                    post["commentnum"] = 1;
                    // The id is the same 909 that the PostPageComment row gives as comment_id in
                    // its accepted answer, so the answer and the later list speak of one comment.
                    post["commentlist"] = json::array({comment("909", "新评论")});
                }
                break;
        }
        return post;
    }

    // A feed of the class pushed over what shows, once it lists the post.
    std::shared_ptr<MainClassSpaceViewController> openFeed() {
        // The registry hands out a general controller; the group is set through the entry
        // interface before the page is pushed.
        auto screen = ui::ClassRegistry::shared().createController("MainClassSpaceViewController");
        auto group = std::make_shared<ADTIMGroup>();
        group->m_strId = "5001";
        group->m_strGroupName = "三年二班";
        std::dynamic_pointer_cast<ClassSpaceScreenEntry>(screen)->initWithGroup_withSelected(group, 0);
        auto opened = std::dynamic_pointer_cast<MainClassSpaceViewController>(screen);
        EXPECT_TRUE(opened);
        // EXPECT records the failure but goes on, so the null case needs its own return.
        if (!opened) {
            return nullptr;
        }
        stage_.push(opened);
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        // The feed has to hold its one post before openPostPage() may select row 0.
        EXPECT_TRUE(stage_.waitUntil([&] { return opened->posts().size() == 1; }));
        return opened;
    }

    // The post's page, opened from the feed's row.
    std::shared_ptr<TopicDetailViewController> openPostPage(
        const std::shared_ptr<MainClassSpaceViewController>& from) {
        // Without a post there is no row to select, so null goes back to the caller instead.
        if (!from || from->posts().empty()) {
            return nullptr;
        }
        from->didSelectRow(*from->tableView(), {0, 0});
        stage_.driver->runPending();
        auto opened =
            std::dynamic_pointer_cast<TopicDetailViewController>(stage_.navigation->topViewController());
        EXPECT_TRUE(opened);
        return opened;
    }

    // Exactly one row: a post listed twice fails just as a missing one does.
    bool feedShowsPost() const { return feed->numberOfRows(*feed->tableView(), 0) == 1; }
    // Searches the text of the whole feed view. It is also false when the post is missing, so its
    // negation alone does not prove that a text has gone from a post still shown.
    bool feedShowsText(const std::string& text) const {
        return feedShowsPost() && stage_.driver->dump(feed->view()).find(text) != std::string::npos;
    }

    // The row test leads the cases about a post that stays. In DeleteComment it keeps an empty
    // feed from passing as a removed comment; in the next two it keeps posts()[0] from being read
    // when the table has no row.
    bool feedShows() const {
        switch (change_) {
            case PostPageChange::DeletePost:
                return !feedShowsPost();
            case PostPageChange::DeleteComment:
                return feedShowsPost() && !feedShowsText("我的评论");
            case PostPageChange::Praise:
                return feedShowsPost() && feed->posts()[0]->isPraised();
            case PostPageChange::Comment:
                return feedShowsPost() && !feed->posts()[0]->arrCommentList.empty() &&
                       feedShowsText("新评论");
        }
        return false;
    }

    bool pageShowsText(const std::string& text) const {
        return stage_.driver->dump(page->view()).find(text) != std::string::npos;
    }

    // Compares what the page displays: for a praise the button must be selected and read "1",
    // matching the praisednum of 1 in the reply, and for a comment both the count and the text
    // must be there.
    bool pageShows() const {
        switch (change_) {
            case PostPageChange::DeletePost:
                return false;  // the post's page leaves with the post: it is not a screen of this change
            case PostPageChange::DeleteComment:
                return !pageShowsText("我的评论");
            case PostPageChange::Praise:
                return page->loveButton()->isSelected() && page->loveButton()->currentTitle() == "1";
            case PostPageChange::Comment:
                return page->commentButton()->currentTitle() == "1" && pageShowsText("新评论");
        }
        return false;
    }

    ChangeAnswerFixture& stage_;
    const PostPageChange change_;
    // Starts at 0 and is raised before use, so the first reply is number 1. It is shared with the
    // reply handler through the pointer.
    const std::shared_ptr<std::atomic<int>> loads_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<MainClassSpaceViewController> feed;
    std::shared_ptr<TopicDetailViewController> page;
};

// The class's discussion list shows discussion 100. The teacher writes a new discussion, or a comment on it,
// from a composer or comment page opened over what shows, and goes back before the answer came; the list,
// the discussion's detail and its comment page show it.
class DiscussionScene : public ChangeScene {
  public:
    explicit DiscussionScene(ChangeAnswerFixture& stage, DiscussionChange change)
        : stage_(stage), change_(change) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        // Builds the list anew for each request, with the comment count passed in, so that one
        // helper serves both the new discussion and the old one.
        stage_.answer("getdiscusslist", [this](const ServerCall&) {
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
            // The new discussion goes in front, giving 101 then 100. listShows() and openDetail()
            // both rely on that order.
            if (took && change_ == DiscussionChange::NewDiscussion) {
                list.push_back(discussion(101, "新讨论", 0));
            }
            // The count goes from 2 to 3 once the comment is taken. It is a value of its own and
            // not the length of the comment reply below.
            list.push_back(discussion(100, "讨论", took && change_ == DiscussionChange::Comment ? 3 : 2));
            return json{{"result", "1"}, {"msglist", list}};
        });
        stage_.answer("getdiscusscommentlist", [this](const ServerCall&) {
            // One comment is there from the start, so the pages have data to wait for even before
            // the change; the new one is appended after it.
            json comments = json::array({{{"userName", "家长甲"}, {"text", "收到"}, {"time", "05-10"}}});
            if (stage_.serverTookIt() && change_ == DiscussionChange::Comment) {
                comments.push_back({{"userName", "李老师"}, {"text", "新评论"}, {"time", "05-11"}});
            }
            return json{{"result", "1"}, {"msglist", comments}};
        });
    }

    void sendAndLeave() override {
        // Both branches start from this message, which carries the class; only the comment branch
        // adds the discussion's id.
        auto message = std::make_shared<ADTDiscussMsg>();
        message->m_ClassId = "5001";
        if (change_ == DiscussionChange::NewDiscussion) {
            const auto composer = ui::make<AddDiscussViewController>();
            composer->initWithDiscussMsg_withHeight_withType(*message, nullptr,
                                                             AddDiscussViewController::kNewDiscussion);
            stage_.push(composer);
            // The text goes in a second message, separate from the one that set up the composer.
            auto text = std::make_shared<ADTDiscussMsg>();
            text->m_Message = "新讨论";
            composer->sendMsgWith(text);
            ASSERT_TRUE(stage_.waitForCalls("adddiscuss", 1));
        } else {
            // The id has to be set before the page is initialised, as it tells which discussion
            // the comment belongs to.
            message->m_MsgId = 100;
            const auto comments = ui::make<ClassCommentListViewController>();
            comments->initWithDiscussMsg(message);
            stage_.push(comments);
            // The return value is checked first, so a comment refused by the page fails here and
            // not as a long wait for a call.
            ASSERT_TRUE(comments->uploadComment("新评论"));
            ASSERT_TRUE(stage_.waitForCalls("adddiscusscomment", 1));
        }
        // One page was pushed in either branch, so a single step back is enough.
        stage_.goBack();
    }

    // For a new discussion only the first entry is named in classSpaceChangeRows(); the other two
    // look for the new comment, which that change never adds.
    std::vector<ShownScreen> screens() override {
        return {{"List", [this] { list = openList(); }, [this] { return listShows(); }},
                {"Detail", [this] { detail = openDetail(); },
                 [this] { return detail && detail->data().dump().find("新评论") != std::string::npos; }},
                {"CommentPage", [this] { comments = openComments(); },
                 [this] { return comments && comments->data().dump().find("新评论") != std::string::npos; }}};
    }

  private:
    using json = nlohmann::json;

    std::shared_ptr<ClassSpaceViewController> openList() {
        auto group = std::make_shared<ADTIMGroup>();
        group->m_strId = "5001";
        group->m_strGroupName = "三年二班";
        auto opened = ui::make<ClassSpaceViewController>();
        opened->initWithGroup(group);
        stage_.push(opened);
        // Any discussion will do, not exactly one: the list has two once a new discussion was
        // taken.
        EXPECT_TRUE(stage_.waitUntil([&] { return !opened->discussions().empty(); }))
            << stage_.driver->dump();
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return opened;
    }

    // The detail of discussion 100, opened from the list's row, once it shows its comments.
    std::shared_ptr<ClassSpaceDetailViewController> openDetail() {
        const auto from = openList();
        if (from->discussions().empty()) {
            return nullptr;
        }
        // Discussion 100 is the last row in either state: with one discussion the index is 0, with
        // 101 in front of it the index is 1.
        from->didSelectRow(*from->tableView(), {0, static_cast<int>(from->discussions().size()) - 1});
        stage_.driver->runPending();
        auto opened =
            std::dynamic_pointer_cast<ClassSpaceDetailViewController>(stage_.navigation->topViewController());
        EXPECT_TRUE(opened);
        if (opened) {
            // The page is on top before its comments arrive; waiting for data keeps the caller
            // from reading an empty page.
            EXPECT_TRUE(stage_.waitUntil([&] { return !opened->data().empty(); }));
        }
        return opened;
    }

    // Its comment page, opened from the detail's comment button.
    std::shared_ptr<ClassCommentListViewController> openComments() {
        // Goes through list and detail first, so the page gets its discussion from the detail and
        // not from a message made up here.
        const auto from = openDetail();
        if (!from) {
            return nullptr;
        }
        from->AddDiscussCommentClicked();
        stage_.driver->runPending();
        auto opened =
            std::dynamic_pointer_cast<ClassCommentListViewController>(stage_.navigation->topViewController());
        EXPECT_TRUE(opened);
        if (opened) {
            EXPECT_TRUE(stage_.waitUntil([&] { return !opened->data().empty(); }));
        }
        return opened;
    }

    // The size is tested before the first element is read. After a new discussion 101 must lead a
    // list of two; after a comment the single discussion must count 3.
    bool listShows() const {
        const auto& shown = list->discussions();
        if (change_ == DiscussionChange::NewDiscussion) {
            return shown.size() == 2 && shown[0]->m_MsgId == 101;
        }
        return shown.size() == 1 && shown[0]->m_CommentCount == 3;
    }

    ChangeAnswerFixture& stage_;
    const DiscussionChange change_;
    std::shared_ptr<ClassSpaceViewController> list;
    std::shared_ptr<ClassSpaceDetailViewController> detail;
    std::shared_ptr<ClassCommentListViewController> comments;
};

}  // namespace

// The accepted answers carry only the fields given here, and the comment's id must stay equal to
// the one in feedPost(). The screen names have to match those from screens() of the row's scene.
std::vector<ChangeRow> classSpaceChangeRows() {
    // Shared by the three rows whose post remains after the change; the deletion of the post names
    // the feed alone.
    const std::vector<std::string> feedAndPost{"Feed", "PostPage"};
    const std::vector<std::string> discussion{"List", "Detail", "CommentPage"};
    return {
        // The post's page leaves with its post.
        {"FeedPostDeletion",
         "delDynamics",
         {{"ret", "0"}},
         sceneOf<FeedPostPageScene>(PostPageChange::DeletePost),
         {"Feed"}},
        {"FeedCommentDeletion",
         "delDynamics",
         {{"ret", "0"}},
         sceneOf<FeedPostPageScene>(PostPageChange::DeleteComment),
         feedAndPost},
        {"PostPagePraise",
         "praisedynamicnew",
         {{"ret", "0"}, {"username", "李老师"}},
         sceneOf<FeedPostPageScene>(PostPageChange::Praise),
         feedAndPost},
        {"PostPageComment",
         "senddynamicmsg",
         {{"ret", "0"}, {"comment_id", 909}},
         sceneOf<FeedPostPageScene>(PostPageChange::Comment),
         feedAndPost},
        // A new discussion shows in the list only: no page shows it before.
        {"NewDiscussion",
         "adddiscuss",
         {{"result", "1"}},
         sceneOf<DiscussionScene>(DiscussionChange::NewDiscussion),
         {"List"}},
        {"DiscussionComment",
         "adddiscusscomment",
         {{"result", "1"}},
         sceneOf<DiscussionScene>(DiscussionChange::Comment),
         discussion},
    };
}

}  // namespace lumesca::test

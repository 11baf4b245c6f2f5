#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "circles/CircleSecondViewController.h"
#include "circles/MyPostViewController.h"
#include "circles/PostDetailViewController.h"
#include "circles/PostViewController.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

enum class CircleChange { NewPost, Comment, Praise };

// Circle 7 lists post 900. The teacher writes a new post from the circle's composer, or comments on or
// praises post 900 from its page, opened over what shows, and goes back before the answer came; the circle's
// list, the post's page and 我的帖子 (her posts, her replies) show it.
class CirclePostScene : public ChangeScene {
  public:
    explicit CirclePostScene(ChangeAnswerFixture& stage, CircleChange change)
        : stage_(stage), change_(change) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        answerCircle();
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        std::string command = "pushCard";
        if (change_ == CircleChange::NewPost) {
            const auto from = openCircle();
            from->publicButtonClicked();
            stage_.driver->runPending();
            const auto composer =
                std::dynamic_pointer_cast<PostViewController>(stage_.navigation->topViewController());
            ASSERT_TRUE(composer);
            ASSERT_TRUE(stage_.driver->type(composer->titleField(), "新帖"));
            ASSERT_TRUE(stage_.driver->type(composer->descField(), "内容"));
            composer->postClicked();
        } else {
            const auto sender = openPostPage();
            ASSERT_TRUE(sender->detailDict().has_value());
            if (change_ == CircleChange::Comment) {
                command = "pushComment";
                sender->topicCommentViewCommit("新评论");
            } else {
                command = "pushZan";
                ASSERT_TRUE(stage_.driver->tapText("喜欢(4)")) << stage_.driver->dump();
            }
        }
        ASSERT_TRUE(stage_.waitForCalls(command, 1));
        stage_.navigation->popToViewController(top, false);
        // The pages left are gone once the moment of their leaving has passed.
        os::RunLoop::main().advance(1);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        return {
            {"Circle", [this] { circle = openCircle(); }, [this] { return circleShows(); }},
            {"PostPage", [this] { page = openPostPage(); }, [this] { return pageShows(); }},
            {"MyPosts", [this] { myPosts = openMine(false); }, [this] { return myPostsShow(); }},
            {"MyReplies", [this] { myPosts = openMine(true); },
             [this] {
                 const auto& shown = myPosts->myReplyArray();
                 return shown.size() == 1 && shown[0]->replyID == "900";
             }},
        };
    }

  private:
    using json = nlohmann::json;

    // Circle 7 lists post 900 (its `load`th list reply names the load), with one more comment, one more
    // praise, or a new post 901 before it once the server took the change; the post page and her own posts
    // read it too, and her replies list it once her comment was taken.
    void answerCircle() {
        const auto post = [this](int load) {
            const bool took = stage_.serverTookIt();
            return json{{"id", 900},
                        {"name", "帖"},
                        {"nick", "王老师"},
                        {"publish_time", "2026-05-10 08:00"},
                        {"content", "第" + std::to_string(load) + "次"},
                        {"comment_num", took && change_ == CircleChange::Comment ? 3 : 2},
                        {"zan_num", took && change_ == CircleChange::Praise ? 5 : 4}};
        };
        const auto cards = [this, post, loads = loads_](const ServerCall&) {
            json list = json::array();
            if (stage_.serverTookIt() && change_ == CircleChange::NewPost) {
                list.push_back({{"id", 901}, {"name", "新帖"}, {"comment_num", 0}, {"zan_num", 0}});
            }
            list.push_back(post(++*loads));
            return json{{"result", "1"}, {"data", list}};
        };
        stage_.answer("getCards", cards);
        stage_.answer("getMyCards", cards);
        stage_.answer("getMyReplyCards", [this, post](const ServerCall&) {
            const bool replied = stage_.serverTookIt() && change_ == CircleChange::Comment;
            return json{{"result", "1"}, {"data", replied ? json::array({post(0)}) : json::array()}};
        });
        stage_.answer("getLabels", [](const ServerCall&) {
            return json{{"result", "1"}, {"data", json::array()}};
        });
        stage_.answer("getCardDetail", [this, post](const ServerCall&) {
            json detail = post(0);
            detail["result"] = "1";
            detail["is_zan"] = stage_.serverTookIt() && change_ == CircleChange::Praise ? 1 : 0;
            return detail;
        });
        stage_.answer("getComments", [this](const ServerCall&) {
            json comments = json::array();
            if (stage_.serverTookIt() && change_ == CircleChange::Comment) {
                comments.push_back({{"id", 1}, {"nick", "李老师"}, {"content", "新评论"}});
            }
            return json{{"result", "1"}, {"data", comments}};
        });
    }

    void landed() {
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        stage_.driver->runPending();
    }

    std::shared_ptr<CircleSecondViewController> openCircle() {
        auto opened = ui::make<CircleSecondViewController>();
        opened->topicID = "7";
        opened->topicTitle = "亲子阅读";
        stage_.push(opened);
        landed();
        return opened;
    }

    // The post's page, as a row of a circle list opens it.
    std::shared_ptr<PostDetailViewController> openPostPage() {
        auto opened = ui::make<PostDetailViewController>();
        opened->card_id = "900";
        stage_.push(opened);
        landed();
        EXPECT_TRUE(stage_.waitUntil([&] { return opened->detailDict().has_value(); }));
        return opened;
    }

    // 我的帖子, on her posts or her replies.
    std::shared_ptr<MyPostViewController> openMine(bool replies) {
        auto opened = ui::make<MyPostViewController>();
        opened->topicID = "7";
        stage_.push(opened);
        landed();
        if (replies) {
            EXPECT_TRUE(stage_.driver->tapText(MyPostViewController::kRepliesTab));
            landed();
        }
        return opened;
    }

    bool circleShows() const {
        const auto& shown = circle->posts();
        if (change_ == CircleChange::NewPost) {
            return shown.size() == 2 && shown[0]->topicID == "901";
        }
        return !shown.empty() && shown.back()->topicID == "900" && shown.back()->commentNum == "3";
    }

    bool pageShows() const {
        if (change_ == CircleChange::Praise) {
            return page->zan_num() == 5;
        }
        return page->comments().size() == 1;
    }

    bool myPostsShow() const {
        const auto& shown = myPosts->myPostArray();
        if (change_ == CircleChange::NewPost) {
            return shown.size() == 2 && shown[0]->cardID == "901";
        }
        return !shown.empty() && shown.back()->cardID == "900" && shown.back()->cardZan_num == "5";
    }

    ChangeAnswerFixture& stage_;
    const CircleChange change_;
    std::shared_ptr<CircleSecondViewController> circle;
    std::shared_ptr<PostDetailViewController> page;
    std::shared_ptr<MyPostViewController> myPosts;
    const std::shared_ptr<std::atomic<int>> loads_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace

std::vector<ChangeRow> circleChangeRows() {
    return {
        // A new post shows in the lists: no page of it is open before.
        {"CirclePost",
         "pushCard",
         {{"result", "1"}},
         sceneOf<CirclePostScene>(CircleChange::NewPost),
         {"Circle", "MyPosts"}},
        {"CirclePostComment",
         "pushComment",
         {{"result", "1"}},
         sceneOf<CirclePostScene>(CircleChange::Comment),
         {"Circle", "PostPage", "MyReplies"}},
        // Only her own posts count praise in a list.
        {"CirclePostPraise",
         "pushZan",
         {{"result", "1"}},
         sceneOf<CirclePostScene>(CircleChange::Praise),
         {"MyPosts", "PostPage"}},
    };
}

}  // namespace lumesca::test

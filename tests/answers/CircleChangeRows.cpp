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

class CirclePostScene : public ChangeScene {
  public:
    explicit CirclePostScene(ChangeAnswerFixture& stage, CircleChange change)
        : stage_(stage), change_(change) {}

    void sendAndLeave() override { changeCirclePost(change_); }
    bool showsChange() override { return circleShows(change_); }

  private:
    using json = nlohmann::json;
    static constexpr const char* kUserId = ChangeAnswerFixture::kUserId;

    // Circle 7 lists post 900 (its `load`th list reply names the load), with one more comment, one more
    // praise, or a new post 901 before it once the server took the change; the post page reads it too.
    void answerCircle(CircleChange change) {
        const auto post = [this, change](int load) {
            const bool took = stage_.serverTookIt();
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
                if (stage_.serverTookIt() && change == CircleChange::NewPost) {
                    list.push_back({{"id", 901}, {"name", "新帖"}, {"comment_num", 0}, {"zan_num", 0}});
                }
                list.push_back(post(++*loads));
                return json{{"result", "1"}, {"data", list}};
            };
        };
        stage_.answer("getCards", cards(circleLoads));
        stage_.answer("getMyCards", cards(circleLoads));
        stage_.answer("getLabels", [](const ServerCall&) {
            return json{{"result", "1"}, {"data", json::array()}};
        });
        stage_.answer("getCardDetail", [post](const ServerCall&) {
            json detail = post(0);
            detail["result"] = "1";
            detail["is_zan"] = 0;
            return detail;
        });
        stage_.answer("getComments", [](const ServerCall&) {
            return json{{"result", "1"}, {"data", json::array()}};
        });
    }

    // The teacher opens circle 7's posts (her own posts, for a praise, which only they count), sends the
    // change from the composer or the post page, and goes back to the list before the answer came.
    void changeCirclePost(CircleChange change) {
        ChangeAnswerFixture::logInAs("1");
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
        stage_.push(list);
        ASSERT_TRUE(stage_.waitUntil([&] { return circleShowsPost(); }));

        std::string command = "pushCard";
        if (change == CircleChange::NewPost) {
            circle->publicButtonClicked();
            stage_.driver->runPending();
            const auto composer =
                std::dynamic_pointer_cast<PostViewController>(stage_.navigation->topViewController());
            ASSERT_TRUE(composer);
            ASSERT_TRUE(stage_.driver->type(composer->titleField(), "新帖"));
            ASSERT_TRUE(stage_.driver->type(composer->descField(), "内容"));
            composer->postClicked();
        } else {
            std::dynamic_pointer_cast<ui::TableViewDelegate>(list)->didSelectRow(*list->tableView(), {0, 0});
            stage_.driver->runPending();
            const auto page =
                std::dynamic_pointer_cast<PostDetailViewController>(stage_.navigation->topViewController());
            ASSERT_TRUE(page);
            ASSERT_TRUE(stage_.waitUntil([&] { return page->detailDict().has_value(); }));
            if (change == CircleChange::Comment) {
                command = "pushComment";
                page->topicCommentViewCommit("新评论");
            } else {
                command = "pushZan";
                ASSERT_TRUE(stage_.driver->tapText("喜欢(4)")) << stage_.driver->dump();
            }
        }
        ASSERT_TRUE(stage_.waitForCalls(command, 1));

        const int before = *circleLoads;
        const std::weak_ptr<ui::ViewController> leftPage = stage_.navigation->topViewController();
        stage_.goBack();
        // The page left is gone once the moment of its leaving has passed.
        os::RunLoop::main().advance(1);
        stage_.driver->runPending();
        ASSERT_TRUE(leftPage.expired());
        if (change == CircleChange::NewPost) {
            // The list reloads as it reappears, before the answer.
            ASSERT_TRUE(
                stage_.waitUntil([&] { return *circleLoads > before && circleShowsPost(before + 1); }));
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
        return !shown.empty() && shown.back()->topicID == "900" &&
               (load == 0 || shown.back()->topicDetail == content);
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

    ChangeAnswerFixture& stage_;
    const CircleChange change_;
    std::shared_ptr<CircleSecondViewController> circle;
    std::shared_ptr<MyPostViewController> myPosts;
    const std::shared_ptr<std::atomic<int>> circleLoads = std::make_shared<std::atomic<int>>(0);
};

}  // namespace

std::vector<ChangeRow> circleChangeRows() {
    return {
        {"CirclePost", "pushCard", {{"result", "1"}}, sceneOf<CirclePostScene>(CircleChange::NewPost)},
        {"CirclePostComment",
         "pushComment",
         {{"result", "1"}},
         sceneOf<CirclePostScene>(CircleChange::Comment)},
        {"CirclePostPraise", "pushZan", {{"result", "1"}}, sceneOf<CirclePostScene>(CircleChange::Praise)},
    };
}

}  // namespace lumesca::test

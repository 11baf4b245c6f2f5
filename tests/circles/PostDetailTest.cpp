/*
 * Drives the post detail screen through a scripted gateway and picture server and checks what it
 * shows, sends and drops. A test sets the answers first, since showing the screen starts the
 * requests, then opens the post, acts through the driver or the screen's own handlers, and polls
 * until the replies have taken effect. Gates and held pictures put late answers in a chosen order,
 * which is how the tests on stale replies and picture order work. The fixture shares a count of
 * refresh callbacks and the list of gates, both of which last for a whole test, across every post
 * it opens.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CircleFixture.h"
#include "circles/CommentModel.h"
#include "circles/DisscussCell.h"
#include "circles/PostDetailViewController.h"
#include "circles/ScreenViewController.h"
#include "circles/TopicCommentView.h"
#include "platform/img/Bitmap.h"
#include "platform/os/Timer.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "support/RequestFaults.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

// The changes replace whole top-level keys. A null value stays in the reply as a null, so a test
// that wants a key absent has to erase it. The default is an empty object because update accepts
// nothing but objects.
nlohmann::json postReply(nlohmann::json changes = nlohmann::json::object()) {
    nlohmann::json reply = {{"result", "1"},       {"name", "周末去哪儿"}, {"nick", "小明妈妈"},
                            {"publish_time", "05-01"}, {"zan_num", 5},    {"is_zan", 0},
                            {"read_num", "88"},     {"content", "推荐公园"}, {"label", "亲子,户外"},
                            {"permit_comment", 1},  {"address", "http://share.example/card/1"}};
    reply.update(changes);
    return reply;
}

// The pixels a picture adds to a drawing of the window, and how many of them fall outside the picture's own
// frame.
struct PostMarkInk {
    // Colours come from the drawing with the picture shown, so a half-transparent edge appears
    // here already blended with its background.
    std::vector<img::Pixel> inside;
    int outside = 0;
};

// Draws the window with and without the picture and takes the pixels that differ. A picture pixel
// of the same colour as what lies behind it is therefore not counted. The picture is left visible,
// whatever its state before the call.
PostMarkInk inkOfPicture(ui::View& window, ui::ImageView& picture) {
    // At two pixels a point, one square point covers four pixels; callers that compare ink with an
    // area in points must multiply by 4.
    constexpr double scale = 2;
    ui::GlyphCache glyphs;
    const img::Bitmap shown = ui::render(window, scale, glyphs);
    picture.setHidden(true);
    const img::Bitmap bare = ui::render(window, scale, glyphs);
    picture.setHidden(false);
    // The drawing covers the whole window, so the frame has to be in window coordinates before it
    // can be compared with pixel positions.
    const ui::Rect box = picture.convertRect(picture.bounds(), &window);
    PostMarkInk ink;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.at(x, y) == bare.at(x, y)) {
                continue;
            }
            // The far edges are excluded: a box from 10 to 20 points owns pixel columns 20 to 39,
            // and column 40 already counts as outside.
            const bool inBox = x >= box.minX() * scale && x < box.maxX() * scale && y >= box.minY() * scale &&
                               y < box.maxY() * scale;
            if (inBox) {
                ink.inside.push_back(shown.at(x, y));
            } else {
                ++ink.outside;
            }
        }
    }
    return ink;
}

// The picture the screen put in `holder` (a button's own image view shows none here).
std::shared_ptr<ui::ImageView> firstPictureIn(const ui::View& holder) {
    // Looks at direct children and skips image views without an image, so an empty one placed
    // earlier does not hide the real picture. The result is null if there is none, which callers
    // assert before use.
    for (const auto& view : holder.subviews()) {
        if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(view); picture && picture->image()) {
            return picture;
        }
    }
    return nullptr;
}

// Fixture for an opened post with three comments. Tests that need other comments or faults replace
// the scripted answers before they open the screen.
class PostDetailTest : public test::CircleFixture {
  protected:
    void SetUp() override {
        CircleFixture::SetUp();
        circles.serve("getComments", 3, [](int n) {
            return nlohmann::json{{"id", n}, {"content", "评论" + std::to_string(n)}, {"zan_num", 2}};
        });
    }

    // Returns once both the post and its three comments are in, so a test starts with no first
    // load under way. A test whose post fails to load cannot use it, because the wait needs the
    // post's data.
    std::shared_ptr<PostDetailViewController> openPost(nlohmann::json reply) {
        answer("getCardDetail", std::move(reply));
        auto detail = ui::make<PostDetailViewController>();
        detail->card_id = "card-9";
        detail->refreshBlock = [this] { ++refreshes; };
        show(detail);
        // EXPECT and not ASSERT, because a fatal assertion can return only from a void function.
        // After a timeout the test goes on with a half-loaded screen.
        EXPECT_TRUE(waitUntil([&] { return detail->detailDict() && detail->comments().size() == 3; }))
            << driver->dump();
        return detail;
    }
    // Gives back the text itself if a direct child label carries it, and an empty string if not,
    // so a failed comparison prints the text that was looked for.
    std::string labelText(const std::shared_ptr<ui::View>& root, std::string_view text) const {
        for (const auto& view : root->subviews()) {
            if (const auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == text) {
                return label->text();
            }
        }
        return {};
    }
    // Pictures answer by name: each known name with a PNG of its width, every other request held.
    void servePictures(std::map<std::string, int> widths) {
        pictures->setHandler([widths](const net::HttpRequest& request) -> std::optional<net::HttpResponse> {
            for (const auto& [name, width] : widths) {
                if (request.url.find(name) != std::string::npos) {
                    net::HttpResponse response;
                    response.status = width > 0 ? 200 : 404;
                    response.body = width > 0 ? pngBytes(width, 20) : "";
                    return response;
                }
            }
            return std::nullopt;
        });
    }

    // The next answer to "getCardDetail" waits for the gate returned; TearDown opens what a test left shut.
    std::shared_ptr<test::ReplyGate> holdNextDetail(nlohmann::json reply) {
        auto gate = heldDetails.emplace_back(std::make_shared<test::ReplyGate>());
        servers.gateway.onCommand("getCardDetail", [gate, reply](const test::ServerCall&) {
            auto held = test::ServerReply::encrypted(reply);
            held.gate = gate;
            return held;
        });
        return gate;
    }
    // A pull-up, which asks for the post again while the screen has appeared; true once the server has it.
    bool pullUpAsksForThePost(PostDetailViewController& detail) {
        // Counted before the request, so the wait is for one new call and not for those made
        // earlier. Waiting for its arrival lets a test fix which of two askings came first.
        const auto asked = callsNamed("getCardDetail").size();
        detail.requestData(false);
        return waitUntil([&] { return callsNamed("getCardDetail").size() == asked + 1; });
    }
    void TearDown() override {
        // The gates open before the base teardown, so no reply is still shut behind one when the
        // fixture is taken apart. This also covers a test that stopped early at a failed
        // assertion.
        for (const auto& gate : heldDetails) {
            gate->open();
        }
        CircleFixture::TearDown();
    }

    // Runs of the opener's refresh callback. It adds up over every post opened in a test, so a
    // loop over cases resets it.
    int refreshes = 0;
    // Shared with the server's handler and the test, so a gate is still there to open when the
    // test body has ended.
    std::vector<std::shared_ptr<test::ReplyGate>> heldDetails;
};

TEST_F(PostDetailTest, TheHeaderShowsThePostAndItsTagsWithoutEmptyOnes) {
    // The two changes cover different gaps: an empty tag between two commas, and a title that is
    // present but null.
    auto detail = openPost(postReply({{"label", "亲子,,户外"}, {"name", nullptr}}));
    EXPECT_EQ(detail->title(), "详情");
    EXPECT_EQ(labelText(detail->titleView(), "null"), "null") << "a missing title reads null";
    EXPECT_EQ(labelText(detail->titleView(), "小明妈妈"), "小明妈妈");
    EXPECT_EQ(detail->zanLabel()->text(), "5");
    ASSERT_TRUE(detail->tagsLabel());
    // Each tag takes two spaces before it and four after, which makes six between neighbours. Had
    // the empty tag been kept, six more spaces would stand in the middle.
    EXPECT_EQ(detail->tagsLabel()->attributedText()->string(), "  亲子      户外    ");
    EXPECT_FALSE(detail->scrollView()) << "no pictures, no strip";
    EXPECT_FALSE(detail->stripTimer());
    EXPECT_EQ(detail->contentView()->frame().y(), 65);
    EXPECT_FALSE(detail->commentView()->isHidden());
    const auto page = callsNamed("getComments").front();
    EXPECT_EQ(page.field("card_id"), "card-9");
    EXPECT_EQ(page.field("page_size"), "10");
    EXPECT_EQ(callsNamed("getCardDetail").front().field("card_id"), "card-9");
}

TEST_F(PostDetailTest, TheTagMarkAndTheShareGlyphFitTheirBoxesAndRead) {
    auto detail = openPost(postReply());
    const auto tagMark = firstPictureIn(*detail->tipView());
    ASSERT_TRUE(tagMark);
    auto& window = *driver->window();
    const auto tag = inkOfPicture(window, *tagMark);
    EXPECT_EQ(tag.outside, 0);
    ASSERT_FALSE(tag.inside.empty());
    // The frame is in points, and the drawing has 2 x 2 pixels to a point, hence the 4.
    const double boxPixels = tagMark->frame().width() * tagMark->frame().height() * 4;
    EXPECT_LT(static_cast<double>(tag.inside.size()), boxPixels * 0.75) << "a mark's outline, not a filled blob";
    for (const auto& pixel : tag.inside) {
        // Grey has nearly equal red and blue; the margin of 40 leaves room for blended edges while
        // a red mark would fail by far.
        ASSERT_LT(std::abs(int(pixel.r) - int(pixel.b)), 40) << "grey ink on the white band, not red";
    }

    std::shared_ptr<ui::Button> share;
    for (const auto& view : detail->shareView()->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->currentTitle() == "分享") {
            share = button;
        }
    }
    ASSERT_TRUE(share);
    const auto glyph = firstPictureIn(*share);
    ASSERT_TRUE(glyph);
    const auto shareInk = inkOfPicture(window, *glyph);
    EXPECT_EQ(shareInk.outside, 0);
    int white = 0;
    for (const auto& pixel : shareInk.inside) {
        // All three channels must be near full, so the green of the button and the blended edges
        // of the glyph do not count as white.
        white += pixel.r > 230 && pixel.g > 230 && pixel.b > 230 ? 1 : 0;
    }
    EXPECT_GT(white, 10) << "the glyph is white on the green button";
}

TEST_F(PostDetailTest, APostClosedToCommentsHidesTheBarAndTheTableReachesTheBottom) {
    // The null entry stands for a reply without the key at all; 0 is an explicit refusal. Both
    // must close the post to comments.
    for (const auto& permit : {nlohmann::json(0), nlohmann::json()}) {
        SCOPED_TRACE(permit.dump());
        nlohmann::json reply = postReply({{"label", nullptr}});
        if (permit.is_null()) {
            reply.erase("permit_comment");
        } else {
            reply["permit_comment"] = permit;
        }
        auto detail = openPost(reply);
        EXPECT_TRUE(detail->commentView()->isHidden());
        EXPECT_EQ(detail->tableView()->frame().maxY(), ui::Screen::main().height());
        EXPECT_EQ(detail->tipView()->frame().height(), 1) << "no tags, a one-point band";
        // Closes this post so that the next case opens a new screen from the root instead of
        // stacking on the old one.
        navigation->popToRootViewController(false);
        driver->runPending();
    }
}

TEST_F(PostDetailTest, PraisingTwiceTogglesTheCountAndRunsTheOpenersRefreshEachTime) {
    answer("pushZan", {{"result", "1"}});
    auto detail = openPost(postReply());
    // Found by its first title and then kept, since the title changes with each accepted press and
    // a later search for it would fail.
    auto like = std::dynamic_pointer_cast<ui::Button>(driver->findByText("喜欢(5)"));
    ASSERT_TRUE(like) << driver->dump();
    detail->likeButtonClicked(*like);
    ASSERT_TRUE(waitUntil([&] { return refreshes == 1; }));
    EXPECT_EQ(like->title(ui::ControlState::Normal), "喜欢(6)");
    EXPECT_EQ(detail->zanLabel()->text(), "6");
    EXPECT_TRUE(detail->is_Zan());
    detail->likeButtonClicked(*like);
    ASSERT_TRUE(waitUntil([&] { return refreshes == 2; }));
    EXPECT_EQ(like->title(ui::ControlState::Normal), "喜欢(5)");
    EXPECT_FALSE(detail->is_Zan());
    for (const auto& call : callsNamed("pushZan")) {
        EXPECT_EQ(call.field("id"), "card-9");
        // Both presses send the same state, so the request does not tell a praise from its
        // withdrawal; the count goes 5, 6, 5 on the screen.
        EXPECT_EQ(call.field("state"), "1");
    }

    answer("pushZan", {{"result", "0"}});
    detail->likeButtonClicked(*like);
    ASSERT_TRUE(waitUntil([&] { return refreshes == 3; })) << "a refused praise still refreshes the opener";
    // The refused third press leaves the count where the second put it, at 5, although the
    // callback ran.
    EXPECT_EQ(detail->zan_num(), 5);
}

// A pull-up asks for the post again: only the latest asking shows.
TEST_F(PostDetailTest, AnOlderDetailAnsweredLastChangesNothing) {
    auto detail = openPost(postReply());
    // Three different counts tell the answers apart: 5 from the opening, 4 in the held older reply
    // and 7 in the latest one.
    auto older = holdNextDetail(postReply({{"zan_num", 4}}));
    ASSERT_TRUE(pullUpAsksForThePost(*detail));
    answer("getCardDetail", postReply({{"zan_num", 7}}));
    ASSERT_TRUE(pullUpAsksForThePost(*detail));
    ASSERT_TRUE(waitUntil([&] { return detail->zan_num() == 7; }));
    older->open();
    // Without this wait the checks could pass before the older reply had even reached the screen.
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(detail->zan_num(), 7);
    EXPECT_TRUE(driver->findByText("喜欢(7)"));
}

// The post asked for before a praise was accepted never brings back the count and state the praise changed;
// one asked after it shows.
TEST_F(PostDetailTest, ADetailAskedBeforeAnAcceptedPraiseDoesNotUndoIt) {
    auto detail = openPost(postReply());
    // The held reply carries the state before the praise, a count of 5 and no praise, so applying
    // it would visibly undo the 6.
    auto beforePraise = holdNextDetail(postReply());
    ASSERT_TRUE(pullUpAsksForThePost(*detail));
    answer("pushZan", {{"result", "1"}});
    auto like = std::dynamic_pointer_cast<ui::Button>(driver->findByText("喜欢(5)"));
    ASSERT_TRUE(like);
    detail->likeButtonClicked(*like);
    ASSERT_TRUE(waitUntil([&] { return refreshes == 1; }));
    beforePraise->open();
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(detail->zan_num(), 6);
    EXPECT_TRUE(detail->is_Zan());
    EXPECT_TRUE(driver->findByText("喜欢(6)")) << driver->dump();
    EXPECT_FALSE(driver->findByText("喜欢(5)"));

    // The changed read count marks this reply: seeing 89 proves that the screen took it, as the
    // praise values alone equal what is already shown.
    answer("getCardDetail", postReply({{"zan_num", 6}, {"is_zan", 1}, {"read_num", "89"}}));
    ASSERT_TRUE(pullUpAsksForThePost(*detail));
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(detail->detailDict()->value("read_num", ""), "89");
    EXPECT_TRUE(detail->is_Zan());
}

// A pull-down asked before a comment's praise was accepted would bring the row back unpraised, and the next
// press would take the praise back on the server while the row shows one added: the rows show what the
// server holds since the praise.
TEST_F(PostDetailTest, ACommentPageAskedBeforeAnAcceptedCommentPraiseDoesNotUndoIt) {
    // The page handler keeps its own reference and may run while the test changes the flag, hence
    // shared ownership and an atomic.
    const auto praised = std::make_shared<std::atomic<bool>>(false);
    circles.serve("getComments", 3, [praised](int n) {
        const bool mine = n == 1 && praised->load();
        return nlohmann::json{{"id", n},
                              {"content", "评论" + std::to_string(n)},
                              {"zan_num", mine ? 3 : 2},
                              {"is_zan", mine ? 1 : 0}};
    });
    auto detail = openPost(postReply());
    // The praise is out when the person pulls down; the server takes it after it has answered the page.
    const auto praiseLate = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("pushZan", [praiseLate](const test::ServerCall&) {
        auto reply = test::ServerReply::encrypted({{"result", "1"}});
        reply.gate = praiseLate;
        return reply;
    });
    const auto row = std::dynamic_pointer_cast<DisscussCell>(detail->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    ASSERT_TRUE(driver->tap(row->praisedButton()));
    // The praise must have reached the server before the pull-down starts, or the order under test
    // would not be certain.
    ASSERT_TRUE(waitUntil([&] { return callsNamed("pushZan").size() == 1; }));
    const auto asked = circles.pagesAsked("getComments").size();
    // Page 1 is held so that its answer, with the first comment unpraised at 2, lands after the
    // praise is accepted.
    const auto beforePraise = circles.hold("getComments", 1);
    detail->tableView()->_header()->beginRefreshing();
    ASSERT_TRUE(waitUntil([&] { return circles.pagesAsked("getComments").size() == asked + 1; }));

    // Set before the praise's reply is released, so that a page asked for as a result of the
    // acceptance already holds 3 and the praise.
    praised->store(true);
    praiseLate->open();
    ASSERT_TRUE(waitUntil([&] { return detail->comments().front()->commentIs_zan; }));
    beforePraise->open();
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_TRUE(detail->comments().front()->commentIs_zan) << "the praise shows undone";
    EXPECT_EQ(detail->comments().front()->commentZan_num, "3");
    // The cell is fetched again because a reload may have put a different one in the row.
    const auto shown = std::dynamic_pointer_cast<DisscussCell>(detail->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->zanNumLabel()->text(), "3");
    EXPECT_FALSE(detail->tableView()->_header()->isRefreshing()) << "the pull-down ends";
}

// Each outcome must show its tip, but only acceptance clears the text, runs the opener's callback
// and loads the comments anew.
TEST_F(PostDetailTest, ACommentIsSentAcceptedRefusedOrLost) {
    struct Case {
        const char* name;
        test::ServerReply reply;
        const char* tip;
        bool accepted;
    };
    // The first two tips are the server's own messages; a reply with status 500 has none, so the
    // screen supplies the third.
    const std::vector<Case> cases = {
        {"accepted", test::ServerReply::encrypted({{"result", "1"}, {"msg", "评论成功"}}), "评论成功", true},
        {"refused", test::ServerReply::encrypted({{"result", "0"}, {"msg", "评论太频繁"}}), "评论太频繁", false},
        {"lost", test::ServerReply::httpError(500), "网络异常", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        servers.gateway.onCommand("pushComment", [reply = c.reply](const test::ServerCall&) { return reply; });
        refreshes = 0;
        auto detail = openPost(postReply());
        // Taken after the post has loaded, so the comparisons below see just the requests that
        // sending the comment causes.
        const auto pagesBefore = callsNamed("getComments").size();
        const auto detailsBefore = callsNamed("getCardDetail").size();
        ASSERT_TRUE(driver->type(detail->commentView()->textView(), "写得好"));
        detail->commentView()->commitClicked();
        ASSERT_TRUE(waitUntil([&] { return tipShown(c.tip); }));
        EXPECT_EQ(callsNamed("pushComment").back().field("content"), "写得好");
        if (c.accepted) {
            ASSERT_TRUE(waitUntil([&] { return callsNamed("getComments").size() == pagesBefore + 1; }));
            EXPECT_EQ(callsNamed("getCardDetail").size(), detailsBefore) << "page 1 again, without the post";
            EXPECT_EQ(refreshes, 1);
            EXPECT_EQ(detail->commentView()->textView()->text(), "");
        } else {
            // Gives an unwanted refresh time to happen; checking for 0 at once would prove little.
            driver->advance(0.5);
            EXPECT_EQ(refreshes, 0);
            EXPECT_EQ(detail->commentView()->textView()->text(), "写得好") << "the text stays for another try";
        }
        driver->advance(4);
        navigation->popToRootViewController(false);
        driver->runPending();
    }
}

TEST_F(PostDetailTest, AnEmptyCommentIsNotSent) {
    // The server is ready to accept, so the missing call can be put down to the screen's own
    // check. The three typed spaces count as empty.
    answer("pushComment", {{"result", "1"}});
    auto detail = openPost(postReply());
    ASSERT_TRUE(driver->type(detail->commentView()->textView(), "   "));
    detail->commentView()->commitClicked();
    EXPECT_TRUE(tipShown("内容不能为空"));
    driver->advance(1);
    EXPECT_TRUE(callsNamed("pushComment").empty());
}

TEST_F(PostDetailTest, ThePagerOpensOnTheTappedPictureWhateverOrderTheyArrivedIn) {
    // b and c arrive at once, a only later; the closing ";" makes an empty fourth place.
    servePictures({{"b.png", 40}, {"c.png", 50}, {"d.png", 0}});
    auto detail = openPost(postReply({{"img", "http://pics/a.png;http://pics/b.png;http://pics/c.png;"}}));
    // Three addresses and the empty piece after the last semicolon make four places, which keeps
    // each picture's index equal to its place in the post.
    ASSERT_EQ(detail->imageArray().size(), 4u);
    ASSERT_TRUE(waitUntil([&] { return detail->stripImages()[2] != nullptr; }));
    detail->imgTap(PostDetailViewController::kFirstStripTag + 0);
    EXPECT_EQ(navigation->topViewController(), detail) << "a place without its picture opens nothing";
    net::HttpResponse late;
    late.status = 200;
    // Widths of 30, 40 and 50 identify the pictures a, b and c wherever they end up.
    late.body = pngBytes(30, 20);
    ASSERT_TRUE(pictures->answerHeld(late));
    ASSERT_TRUE(waitUntil([&] { return detail->stripImages()[0] != nullptr; }));

    detail->imgTap(PostDetailViewController::kFirstStripTag + 2);
    auto pager = std::dynamic_pointer_cast<ScreenViewController>(navigation->topViewController());
    ASSERT_TRUE(pager);
    driver->runPending();
    EXPECT_EQ(pager->index, 2);
    // The pager gets three pictures, without the empty fourth place, which is why its title counts
    // to 3.
    ASSERT_EQ(pager->imageArray.size(), 3u);
    EXPECT_EQ(pager->imageArray[2]->size().width, 50) << "the picture tapped, not the one that came third";
    EXPECT_EQ(pager->title(), "3/3");
    // Each page is one screen wide, so the third starts two widths in.
    EXPECT_EQ(pager->scrollView()->contentOffset().x, 2 * ui::Screen::main().width());
    pager->backBtnClicked();
    driver->advance(1);
    ASSERT_EQ(navigation->topViewController(), detail);
    // With no request still held, the fourth place has no picture on its way, and the tap tests a
    // place that stays empty.
    ASSERT_TRUE(waitUntil([&] { return pictures->heldCount() == 0; }));
    detail->imgTap(PostDetailViewController::kFirstStripTag + 3);
    EXPECT_EQ(navigation->topViewController(), detail) << "the empty place after the closing \";\" opens nothing";
}

TEST_F(PostDetailTest, TheStripHasOneTimerThatStopsAtEachRebuildAndWithTheScreen) {
    servePictures({{"a.png", 30}, {"b.png", 40}});
    // Weak references let the test ask after the screen and its timer without keeping either
    // alive.
    std::weak_ptr<PostDetailViewController> gone;
    std::weak_ptr<os::Timer> lastTimer;
    {
        auto detail = openPost(postReply({{"img", "http://pics/a.png;http://pics/b.png"}}));
        auto first = detail->stripTimer();
        ASSERT_TRUE(first && first->isValid());
        driver->advance(5);
        // The strip steps every five seconds: with two pictures the count goes from 0 to 1 and
        // then back to 0.
        EXPECT_EQ(detail->timeCount(), 1);
        driver->advance(5);
        EXPECT_EQ(detail->timeCount(), 0) << "two pictures wrap after the second";

        detail->tableView()->_header()->beginRefreshing();
        // Holding the first timer keeps its address in use, so a different pointer does mean a new
        // timer.
        ASSERT_TRUE(waitUntil([&] { return detail->stripTimer() != first; }));
        EXPECT_FALSE(first->isValid()) << "a rebuild stops the timer before";
        gone = detail;
        // Leaving this block drops the test's own strong references; otherwise the screen could
        // not be freed below.
        lastTimer = detail->stripTimer();
    }
    navigation->popToRootViewController(false);
    driver->runPending();
    driver->advance(30);
    EXPECT_TRUE(gone.expired()) << "the closed post is freed";
    const auto timer = lastTimer.lock();
    // Either outcome will do: a timer already freed, or one still held somewhere but stopped.
    EXPECT_TRUE(!timer || !timer->isValid()) << "no timer outlives the screen";
}

TEST_F(PostDetailTest, APostThatDidNotLoadSaysSoAndIsAskedForAgain) {
    struct Case {
        const char* name;
        // The way the person makes the screen ask again; it runs once the fault is lifted.
        std::function<void(PostDetailViewController&)> again;
    };
    const std::vector<Case> cases = {
        {"pulled down", [](PostDetailViewController& detail) { detail.tableView()->_header()->beginRefreshing(); }},
        {"shown again",
         [this](PostDetailViewController&) {
             // Covering the screen and coming back makes it appear a second time, without any
             // pull.
             navigation->pushViewController(ui::make<ui::ViewController>(), false);
             driver->runPending();
             navigation->popViewController(false);
             driver->runPending();
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        answer("getCardDetail", postReply());
        servers.gateway.setFaults(test::faultOnCommand("getCardDetail"));
        auto detail = ui::make<PostDetailViewController>();
        detail->card_id = "card-9";
        show(detail);
        ASSERT_TRUE(waitUntil([&] { return tipShown(PostDetailViewController::kNetworkFailure); }))
            << driver->dump();
        EXPECT_FALSE(test::showsHttpLibraryText(driver->dump())) << driver->dump();
        // Comments load on their own even when the post fails, so their arrival shows that the
        // detail is missing because of the fault alone.
        ASSERT_TRUE(waitUntil([&] { return detail->comments().size() == 3; }));
        EXPECT_FALSE(detail->detailDict());

        // Lifting the fault uncovers the good answer set at the start of the case.
        servers.gateway.setFaults({});
        test.again(*detail);
        ASSERT_TRUE(waitUntil([&] { return detail->detailDict().has_value(); })) << driver->dump();
        EXPECT_EQ(detail->zanLabel()->text(), "5");
        navigation->popToRootViewController(false);
        driver->advance(3);
    }
}

}  // namespace
}  // namespace lumesca

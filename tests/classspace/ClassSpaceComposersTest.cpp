/*
 * Exercises the screens that write a new class post, mainly the text and the picture composer.
 * Each is made by its class name through the registry, set up through the entry interface and
 * pushed; the test then types, picks photos or ticks boxes, sends, and compares the fields the
 * gateway received. A picture post goes out in two stages: one upload for each photo, then a
 * single message naming the returned paths. Handlers on the server side hold back, refuse or vary
 * the answers. The input manager and camera availability are shared state and are reset around
 * each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClassFeedFixture.h"
#include "classspace/AddPictureTopicViewController.h"
#include "classspace/AddTextTopicViewController.h"
#include "classspace/AddVoiceViewController.h"
#include "classspace/CSDynamicItem.h"
#include "classspace/ClassSpacePostScreenEntry.h"
#include "classspace/ClassSpacePostTextArea.h"
#include "classspace/MainClassSpaceViewController.h"
#include "classspace/TopicDetailViewController.h"
#include "foundation/AccountScope.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/Pasteboard.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/AssetPickerController.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/RemoteImageViewEx.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {
namespace {

using nlohmann::json;

// A blank bitmap is enough, since the tests tell photos apart by their width alone.
ui::ImagePtr testPhoto(int width, int height) {
    return ui::Image::withBitmap(std::make_shared<const img::Bitmap>(img::Bitmap(width, height)));
}

// The file part of an upload.
const test::LoopbackPart* uploadedFile(const test::ServerCall& call) {
    // The other parts of the form carry plain fields and have no file name; null means the call
    // brought no file.
    for (const auto& part : call.request.parts) {
        if (!part.fileName.empty()) {
            return &part;
        }
    }
    return nullptr;
}

// Adds ways to open the composers and to answer uploads on top of the feed fixture. A composer can
// be opened directly, without a feed beneath it.
class ClassSpaceComposersTest : public test::ClassFeedFixture {
  protected:
    void SetUp() override {
        ClassFeedFixture::SetUp();
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        // A test may switch the camera off for the whole process, so its availability is restored
        // here and again in teardown.
        sdk::ImagePickerController::resetAvailability();
    }
    void TearDown() override {
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        sdk::ImagePickerController::resetAvailability();
        ClassFeedFixture::TearDown();
    }

    template <typename Screen>
    std::shared_ptr<Screen> open(const std::string& name, const std::function<void(ClassSpacePostScreenEntry&)>& init) {
        // The name picks the class in the registry, while the template argument serves only for
        // the cast at the end. A name that makes some other class therefore gives a null result.
        auto screen = ui::ClassRegistry::shared().createController(name);
        auto entry = std::dynamic_pointer_cast<ClassSpacePostScreenEntry>(screen);
        EXPECT_TRUE(entry) << name;
        if (!entry) {
            return nullptr;
        }
        // The set-up runs before the push, so that the screen already knows its class and the tab
        // it was opened from when it is shown.
        init(*entry);
        navigation->pushViewController(screen, false);
        driver->runPending();
        return std::dynamic_pointer_cast<Screen>(screen);
    }
    std::shared_ptr<AddTextTopicViewController> openText(bool fromNoticeTab) {
        return open<AddTextTopicViewController>("AddTextTopicViewController", [&](ClassSpacePostScreenEntry& entry) {
            entry.initWithClassId_bSycNotice(kClassId, fromNoticeTab);
        });
    }
    std::shared_ptr<AddPictureTopicViewController> openPicture(bool album, bool notice) {
        return open<AddPictureTopicViewController>("AddPictureTopicViewController",
                                                   [&](ClassSpacePostScreenEntry& entry) {
                                                       // Unlike the text composer, which takes its notice
                                                       // flag together with the class, this one gets the
                                                       // class first and the two flags through separate
                                                       // setters.
                                                       entry.initWithClassId(kClassId);
                                                       entry.setBSynAlbum(album);
                                                       entry.setBSynNotice(notice);
                                                   });
    }
    void type(ClassSpacePostTextArea& area, const std::string& text) {
        ASSERT_TRUE(driver->type(area.m_comment(), text));
    }
    // Looks for the text among what is on the screen at this moment, so a tip that arrives with a
    // reply has to be awaited.
    bool tipShown(const std::string& text) const { return driver->findByText(text) != nullptr; }
    void pick(AddPictureTopicViewController& composer, const std::vector<ui::ImagePtr>& photos) {
        // Presents the real picker but does not work its interface: the choice is handed straight
        // to the composer's callback, as the picker would report it.
        composer.pickImage();
        auto picker = std::dynamic_pointer_cast<sdk::AssetPickerController>(composer.presentedViewController());
        ASSERT_TRUE(picker);
        std::vector<sdk::Asset> assets;
        for (const auto& photo : photos) {
            assets.push_back({sdk::AssetKind::Photo, photo, ""});
        }
        composer.assetPickerController_didFinishPickingAssets(*picker, assets);
        driver->runPending();
        // Gives the picker time to go away, so that the next step finds the composer in front.
        advance(1.0);
    }
    // Uploads answer with "path-<width of the photo>", so a path names its photo, and without a code, as the
    // server answers an upload it took.
    void answerUploadsByWidth(std::shared_ptr<std::map<int, std::shared_ptr<test::ReplyGate>>> gates = nullptr,
                              std::set<int> refusedWidths = {}) {
        // The handler runs on server threads after this method has returned, so it holds its own
        // copies of the set and the shared pointer. Calling this method again replaces the
        // handler, which is how a test moves from refusals to success.
        servers.gateway.onCommand("senddynamicattachment", [gates, refusedWidths](const test::ServerCall& call) {
            const auto* file = uploadedFile(call);
            // An upload without a file, or with bytes that do not decode, counts as width 0 and is
            // answered with "path-0", which would stand out in the published paths.
            int width = 0;
            if (file) {
                const std::string& bytes = file->content;
                // Decoding the received bytes proves that the upload really is a JPEG and that the
                // photo kept its width: a photo 40 wide gives "path-40".
                const auto decoded = img::decodeJpeg(
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
                width = decoded ? decoded->width() : 0;
            }
            auto reply = refusedWidths.contains(width)
                             ? test::ServerReply::encrypted({{"ret", "-1"}, {"desc", "太大"}})
                             : test::ServerReply::encrypted({{"path", "path-" + std::to_string(width)}});
            // Widths without a gate are answered at once, so a test can hold back just some of the
            // uploads.
            if (gates && gates->contains(width)) {
                reply.gate = gates->at(width);
            }
            return reply;
        });
    }
};

// ---- The feed opens every post screen by its name ----

TEST_F(ClassSpaceComposersTest, TheFeedOpensEachPostScreenByName) {
    answer("getClassSpaceListnew", pageJson(1, 3));
    auto feed = openFeed(0);
    ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 3; }));
    // The number is the position in the feed's menu, and the name is the class expected on top of
    // the navigation stack.
    const struct {
        int item;
        std::string screen;
    } cases[] = {{0, "AddTextTopicViewController"}, {1, "AddPictureTopicViewController"}, {2, "AddVoiceViewController"}};
    for (const auto& c : cases) {
        feed->press_index(c.item);
        driver->runPending();
        // Opening may be animated or delayed, so a second passes before the top screen is read.
        advance(1.0);
        const auto top = navigation->topViewController();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->className(), c.screen);
        navigation->popViewController(false);
        driver->runPending();
    }
    // A feed opened on tab 2 must hand its class to the composer and mark the post as coming from
    // the notice tab.
    auto text = openFeed(2);
    text->press_index(0);
    driver->runPending();
    auto composer = std::dynamic_pointer_cast<AddTextTopicViewController>(navigation->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->strClassId(), kClassId);
    EXPECT_TRUE(composer->bSyNotice());
    // Two screens lie above the first feed, the composer and the second feed, hence two pops.
    navigation->popViewController(false);
    navigation->popViewController(false);
    driver->runPending();

    // The first feed may load again on its return. The record is taken after the wait, because the
    // comparison below is of pointers and a reload could have replaced it.
    ASSERT_TRUE(waitUntil([&] { return feed->posts().size() == 3; }));
    const auto chosen = feed->posts()[1];
    feed->didSelectRow(*feed->tableView(), {0, 1});
    driver->runPending();
    auto detail = std::dynamic_pointer_cast<TopicDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->dynamic(), chosen) << "the page works on the feed's own record";
    EXPECT_EQ(detail->strClassId(), kClassId);
}

// ---- Text ----

TEST_F(ClassSpaceComposersTest, TheSendWordStandsAloneOnTheBar) {
    // Hidden buttons with the same title are left out, so only what a person can see is judged.
    const auto sendButtons = [this] {
        std::vector<std::shared_ptr<ui::Button>> found;
        for (const auto& button : driver->findAll<ui::Button>()) {
            if (button->currentTitle() == "发送" && !button->isHidden()) {
                found.push_back(button);
            }
        }
        return found;
    };
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text ? "the text composer" : "the picture composer");
        // The two branches return different pointer types, which the conditional operator could
        // not join; the casts to void make them alike.
        text ? static_cast<void>(openText(false)) : static_cast<void>(openPicture(false, false));
        const auto buttons = sendButtons();
        // Without this check a missing send button would let the loop below pass with nothing
        // examined.
        ASSERT_FALSE(buttons.empty());
        for (const auto& button : buttons) {
            EXPECT_FALSE(button->currentBackgroundImage()) << "no base picture under the word";
        }
    }
}

TEST_F(ClassSpaceComposersTest, TheTextComposersNoticeRowStandsTenPointsUnderTheCounterLine) {
    const auto composer = openText(false);
    const auto& area = *composer->textArea();
    // The label's frame is relative to the text area, so the area's own top is added to bring it
    // into the coordinates of the row below.
    const double counterBottom = area.frame().minY() + area.lengthLimitLabel()->frame().maxY();
    // The separator (half a point) is 10 below the counter, and the label 10 below the separator.
    EXPECT_DOUBLE_EQ(composer->noticeRow().label->frame().minY(), counterBottom + 10 + 0.5 + 10);
}

// Both composers' counters stand 90 points into the text area and are 90 points narrower than it, so the
// right-aligned count ends 90 points before the area does (on the 375-point screen).
TEST_F(ClassSpaceComposersTest, TheCounterIsNinetyPointsNarrowerThanTheTextArea) {
    const auto text = openText(false);
    const auto picture = openPicture(false, false);
    // The text composer's top edge works out as 667 / 3 = 222.33, less 74 and plus 74 again, plus
    // 26, so about 248.33 in the screen's view. For the picture composer the 0 means that no top
    // edge is checked.
    const struct {
        const char* composer;
        ui::ViewController* screen;
        const ClassSpacePostTextArea* area;
        ui::Rect counter;
    } cases[] = {
        {"text", text.get(), text->textArea().get(), {90, 74 + (667.0 / 3 - 20 - 44 - 10) + 26, 265, 15}},
        {"picture", picture.get(), picture->textArea().get(), {100, 0, 265, 15}},
    };
    for (const auto& composer : cases) {
        SCOPED_TRACE(composer.composer);
        const auto& label = *composer.area->lengthLimitLabel();
        // Converting to the screen's view makes the two composers comparable, although their text
        // areas are placed differently.
        const auto shown = label.convertRect(label.bounds(), composer.screen->view().get());
        EXPECT_DOUBLE_EQ(shown.x(), composer.counter.x());
        EXPECT_DOUBLE_EQ(shown.width(), composer.counter.width());
        EXPECT_DOUBLE_EQ(shown.height(), composer.counter.height());
        if (composer.counter.y() > 0) {
            // The expected value contains a third of the height, so a small tolerance is allowed
            // here, while the other edges are compared as equal doubles.
            EXPECT_NEAR(shown.y(), composer.counter.y(), 0.01);
        }
    }
}

// The row depends on both role and tab. Role 1 sees it and can use it outside the notice tab, sees
// it locked on the notice tab, and role 3 does not see it. In the sent message "0" stands for a
// ticked box and "-1" for anything else.
TEST_F(ClassSpaceComposersTest, TheNoticeRowFollowsRoleAndTab) {
    // In the first case the tap falls on a disabled box and must change nothing, so "-1" is sent.
    // The second and third differ only in the tap, which turns "-1" into "0".
    const struct {
        std::string role;
        bool noticeTab;
        bool shown;
        bool usable;
        bool tick;
        std::string noticeSync;
    } cases[] = {
        {"1", true, true, false, true, "-1"},
        {"1", false, true, true, false, "-1"},
        {"1", false, true, true, true, "0"},
        {"3", true, false, false, true, "-1"},
    };
    for (const auto& c : cases) {
        // Logs in again with the same user id and another role before the composer is made, so
        // that the composer is built for the role of this case.
        logInAs(c.role);
        auto composer = openText(c.noticeTab);
        const auto& row = composer->noticeRow();
        EXPECT_EQ(!row.checkbox->isHidden(), c.shown);
        EXPECT_EQ(!row.label->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_EQ(row.checkbox->isEnabled(), c.usable);
        }
        // The last case asks for a tick too, but its row is hidden, so no tap is made.
        if (c.tick && c.shown) {
            driver->tap(row.checkbox);
        }
        type(*composer->textArea(), "今天班会");
        ASSERT_TRUE(driver->tapText("发送"));
        // The composer leaves the stack only after a successful post, so this wait also shows that
        // the reply was accepted.
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != composer; }));
        // Calls of earlier cases stay in the list, so the last one belongs to this case.
        const auto sent = callsNamed("senddynamicmsg").back();
        EXPECT_EQ(sent.field("type"), "1");
        EXPECT_EQ(sent.field("clazz_id"), kClassId);
        EXPECT_EQ(sent.field("role"), c.role == "1" ? "1" : "3");
        EXPECT_EQ(sent.field("content"), "今天班会");
        EXPECT_EQ(sent.field("id"), "");
        EXPECT_EQ(sent.field("userid"), "");
        EXPECT_EQ(sent.field("uploadimage"), "");
        EXPECT_EQ(sent.field("photo_sync"), "-1");
        EXPECT_EQ(sent.field("notice_sync"), c.noticeSync) << c.role << c.noticeTab << c.tick;
    }
}

// Covers the two ways a text stays unpublished: the composer stops blank text itself, before any
// call, and the server turns down text that was sent. In the second case the composer must stay
// open with the text as typed.
TEST_F(ClassSpaceComposersTest, BlankTextIsNotPublishedAndARefusalKeepsTheText) {
    auto composer = openText(false);
    type(*composer->textArea(), "   ");
    ASSERT_TRUE(driver->tapText("发送"));
    EXPECT_TRUE(tipShown("请输入要发表文字"));
    // Gives a wrongly sent message time to show up before the calls are counted.
    advance(2.0);
    EXPECT_EQ(callsOf("senddynamicmsg"), 0u);

    // Typing adds to what is there, so the spaces of the first attempt are removed first.
    composer->textArea()->m_comment()->setText("");
    type(*composer->textArea(), " 你好 ");
    // This answer has no "ret" field; the composer is expected to take it as a refusal and to show
    // its description.
    answer("senddynamicmsg", {{"result", "0"}, {"desc", "内容违规"}});
    composer->SendTextTopic();
    ASSERT_TRUE(waitUntil([&] { return tipShown("内容违规"); }));
    // The message carries the text without its outer spaces, while the field, checked below, still
    // has them.
    EXPECT_EQ(callsNamed("senddynamicmsg").back().field("content"), "你好");
    EXPECT_EQ(navigation->topViewController(), composer);
    EXPECT_EQ(composer->textArea()->m_comment()->text(), " 你好 ");
}

// The steps go from 490 characters: pasting 20 would make 510 and is refused whole, pasting 10
// reaches exactly 500, and one more key changes nothing. The letters are plain ASCII, so the
// string's size in bytes equals its number of characters.
TEST_F(ClassSpaceComposersTest, TypingStopsAtFiveHundredWhateverArrivesAtOnce) {
    auto composer = openText(false);
    const auto& area = *composer->textArea();
    type(*composer->textArea(), std::string(490, 'a'));
    EXPECT_EQ(area.lengthLimitLabel()->text(), "您还可以输入510个字");
    os::Pasteboard::general().setString(std::string(20, 'b'));
    EXPECT_FALSE(area.m_comment()->paste()) << "a paste past the limit is refused whole";
    EXPECT_EQ(area.m_comment()->text().size(), 490u);
    os::Pasteboard::general().setString(std::string(10, 'b'));
    EXPECT_TRUE(area.m_comment()->paste());
    EXPECT_EQ(area.lengthLimitLabel()->text(), "您还可以输入500个字");
    // The driver reports that the key was delivered, not that it was accepted, so the length is
    // what shows the refusal.
    EXPECT_TRUE(driver->type(area.m_comment(), "c"));
    EXPECT_EQ(area.m_comment()->text().size(), 500u) << "a key past the limit is refused";
    // The manager holds the text that would be sent, so refused input must not have reached it
    // either.
    EXPECT_EQ(InputContentInChatViewManger::sharedInstance().getFinalSendString(), area.m_comment()->text());
}

// The button works as a switch: the first tap puts the theme's text in and hides the placeholder,
// the second empties the field and shows it again. A third tap puts the text back, so that sending
// covers it too.
TEST_F(ClassSpaceComposersTest, TheThemeButtonPutsTheClassThemeInAndTakesItOut) {
    answer("getTheme", {{"ret", "0"}, {"theme_title", "读书月"}, {"theme_content", "每天读书半小时"}});
    // The theme arrives through the feed, not the composer. The feed is opened and its replies are
    // awaited first, or the composer would be built before any theme is known.
    openFeed(0);
    ASSERT_TRUE(waitForEveryReply());
    auto composer = openText(false);
    const auto& area = *composer->textArea();
    ASSERT_TRUE(area.btnTheme());
    EXPECT_EQ(area.btnTheme()->currentTitle(), "读书月");
    ASSERT_TRUE(driver->tap(area.btnTheme()));
    EXPECT_EQ(area.m_comment()->text(), "每天读书半小时");
    EXPECT_TRUE(area.m_placeholder()->isHidden());
    ASSERT_TRUE(driver->tap(area.btnTheme()));
    EXPECT_EQ(area.m_comment()->text(), "");
    EXPECT_FALSE(area.m_placeholder()->isHidden());
    ASSERT_TRUE(driver->tap(area.btnTheme()));
    composer->SendTextTopic();
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 1; }));
    EXPECT_EQ(callsNamed("senddynamicmsg")[0].field("content"), "每天读书半小时");

    // The content is filled in on purpose: only the missing title may be the reason that no button
    // appears.
    answer("getTheme", {{"ret", "0"}, {"theme_title", ""}, {"theme_content", "没有标题"}});
    openFeed(0);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_FALSE(openText(false)->textArea()->btnTheme()) << "a theme without a title offers nothing";
}

// A class's theme is offered in that class only, and only to the account it was given to: a class whose
// answer was refused or has not come offers none, whatever class was seen before.
TEST_F(ClassSpaceComposersTest, AComposerOffersOnlyItsOwnClasssThemeAndOnlyToItsAccount) {
    // One class gets a theme, one is refused and the third, "5003", is kept waiting until the gate
    // opens at the end of the test.
    auto held = std::make_shared<test::ReplyGate>();
    servers.gateway.onCommand("getTheme", [held](const test::ServerCall& call) {
        const auto classId = call.field("clazz_id").value_or("");
        if (classId == "5003") {
            auto reply = test::ServerReply::encrypted({{"ret", "0"}, {"theme_title", "三班主题"}});
            reply.gate = held;
            return reply;
        }
        return test::ServerReply::encrypted(classId == kClassId ? json{{"ret", "0"},
                                                                       {"theme_title", "读书月"},
                                                                       {"theme_content", "每天读书半小时"}}
                                                                 : json{{"ret", "-1"}});
    });
    // The text composer the feed's menu opens, and the theme it offers ("" for none).
    const auto offeredThroughTheFeed = [&](const std::string& classId) {
        // No wait for replies follows, because the held answer of class "5003" would keep it from
        // finishing. For the refused class the result must be empty whether or not its answer has
        // arrived.
        const auto feed = openFeed(0, classId);
        feed->press_index(0);
        driver->runPending();
        const auto composer = std::dynamic_pointer_cast<AddTextTopicViewController>(navigation->topViewController());
        EXPECT_TRUE(composer);
        const auto button = composer ? composer->textArea()->btnTheme() : std::shared_ptr<ui::Button>();
        // Returns to the home screen, so the next class does not start on top of this one. The
        // button was fetched before and its pointer stays valid after the pop.
        navigation->popToRootViewController(false);
        driver->runPending();
        return button ? button->currentTitle() : std::string();
    };
    // Fetches the first class's theme and lets it arrive before any composer is opened, since the
    // helper itself does not wait.
    openFeed(0);
    ASSERT_TRUE(waitUntil([&] { return callsOf("getTheme") == 1; }));
    ASSERT_TRUE(waitForEveryReply());
    navigation->popToRootViewController(false);
    EXPECT_EQ(offeredThroughTheFeed(kClassId), "读书月");
    EXPECT_EQ(offeredThroughTheFeed("5002"), "") << "refused: no theme of its own";
    EXPECT_EQ(offeredThroughTheFeed("5003"), "") << "its answer has not come";

    // The same user id logs in again, so it is the end of the account scope, not a changed id,
    // that must drop the theme.
    AccountScope::end();
    logInAs("1");
    EXPECT_FALSE(openText(false)->textArea()->btnTheme()) << "the account that was given it has left";
    // Teardown waits for every reply, and this one could not finish while its gate is shut.
    held->open();
}

// The emoji is inserted between two typed pieces, so the sent text shows both its code and its
// place: "好", then the code, then "!".
TEST_F(ClassSpaceComposersTest, PickedEmojiGoOutAsTheirCodes) {
    auto composer = openText(false);
    auto& area = *composer->textArea();
    type(area, "好");
    // Calls the handler of a pick directly, without the panel. The second argument is the code
    // that must appear in the message.
    area.selectedOriEmoji_WithTransferStr_withIndex_isJsFace("emoji_1", "(#微笑)", 0, false);
    type(area, "!");
    composer->SendTextTopic();
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != composer; }));
    EXPECT_EQ(callsNamed("senddynamicmsg")[0].field("content"), "好(#微笑)!");
    EXPECT_TRUE(InputContentInChatViewManger::sharedInstance().m_arrEmoji().empty()) << "cleared after publishing";
}

// ---- Photos ----

TEST_F(ClassSpaceComposersTest, PathsGoOutInGridOrderWhateverOrderTheUploadsAnswerIn) {
    // One gate for each photo width lets the test choose the order of the answers: 60, 40, 50,
    // while the grid holds 40, 50, 60.
    auto gates = std::make_shared<std::map<int, std::shared_ptr<test::ReplyGate>>>();
    for (int width : {40, 50, 60}) {
        (*gates)[width] = std::make_shared<test::ReplyGate>();
    }
    answerUploadsByWidth(gates);
    auto composer = openPicture(false, false);
    pick(*composer, {testPhoto(40, 30), testPhoto(50, 30), testPhoto(60, 30)});
    ASSERT_EQ(composer->imageArr().size(), 3u);
    composer->SendImageTopic();
    // All three uploads are under way before the first answer is let go, so no photo waits for
    // another one's reply.
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicattachment") == 3; }));
    for (int width : {60, 40, 50}) {
        const auto answered = composer->uploadsAnswered();
        gates->at(width)->open();
        // Each answer is seen by the composer before the next gate opens; without this wait,
        // replies released close together could arrive in any order.
        ASSERT_TRUE(waitUntil([&] { return composer->uploadsAnswered() == answered + 1; }));
    }
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 1; }));
    const auto sent = callsNamed("senddynamicmsg")[0];
    EXPECT_EQ(sent.field("type"), "2");
    // Paths joined as they came in would read 60, 40, 50; this expects the order of the grid.
    EXPECT_EQ(sent.field("uploadimage"), "path-40,path-50,path-60");
    EXPECT_EQ(sent.field("photo_sync"), "0") << "the album box starts ticked";
    EXPECT_EQ(sent.field("notice_sync"), "-1");
    EXPECT_EQ(sent.field("content"), "");
    for (const auto& upload : callsNamed("senddynamicattachment")) {
        EXPECT_EQ(upload.field("type"), "1");
        EXPECT_EQ(upload.field("clazz_id"), kClassId);
        EXPECT_EQ(upload.field("notice_sync"), "-1");
        const auto* file = uploadedFile(upload);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->fileName, "pic.jpg");
        EXPECT_EQ(file->contentType, "image/jpg");
    }
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != composer; }));
}

TEST_F(ClassSpaceComposersTest, AFailedUploadPublishesNothingAndARetrySendsEveryPhotoAgain) {
    // The photo 50 wide is refused and the one 40 wide accepted, so a single failure has to stop
    // the whole post.
    answerUploadsByWidth(nullptr, {50});
    auto composer = openPicture(false, false);
    pick(*composer, {testPhoto(40, 30), testPhoto(50, 30)});
    type(*composer->textArea(), "运动会");
    composer->SendImageTopic();
    ASSERT_TRUE(waitUntil([&] { return tipShown("发布失败，请稍后再试。"); }));
    EXPECT_EQ(callsOf("senddynamicmsg"), 0u);
    // Photos and text must survive the failure, since the retry below uses them without picking or
    // typing again.
    EXPECT_EQ(composer->imageArr().size(), 2u);
    EXPECT_EQ(composer->textArea()->m_comment()->text(), "运动会");

    // A success without a path is no upload either.
    servers.gateway.onCommand("senddynamicattachment", [](const test::ServerCall&) {
        return test::ServerReply::encrypted({{"ret", "0"}});
    });
    composer->SendImageTopic();
    ASSERT_TRUE(waitUntil([&] { return composer->uploadsAnswered() == 2; }));
    // Lets work queued by the last answer run, so that a wrongly published message would be
    // counted.
    runPending();
    EXPECT_EQ(callsOf("senddynamicmsg"), 0u);

    answerUploadsByWidth();
    composer->SendImageTopic();
    ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == 1; }));
    // Three attempts with two photos each make six uploads: the path already received for the
    // first photo is not reused.
    EXPECT_EQ(callsOf("senddynamicattachment"), 6u);
    EXPECT_EQ(callsNamed("senddynamicmsg")[0].field("uploadimage"), "path-40,path-50");
    EXPECT_EQ(callsNamed("senddynamicmsg")[0].field("content"), "运动会");
}

// Goes from an empty grid to the limit and back: nothing to send at 0, a choice refused at 8 + 2,
// accepted at 8 + 1, and one photo removed from the full grid.
TEST_F(ClassSpaceComposersTest, NinePhotosAtMostAndAFullGridStillLetsPhotosGo) {
    auto composer = openPicture(false, false);
    composer->SendImageTopic();
    EXPECT_TRUE(tipShown("没有待发送图片，请添加。"));
    std::vector<ui::ImagePtr> eight;
    for (int i = 0; i < 8; ++i) {
        // The widths run from 20 to 27, so each photo can be recognised by its place in the grid.
        eight.push_back(testPhoto(20 + i, 20));
    }
    pick(*composer, eight);
    ASSERT_EQ(composer->imageArr().size(), 8u);

    composer->pickImage();
    auto picker = std::dynamic_pointer_cast<sdk::AssetPickerController>(composer->presentedViewController());
    ASSERT_TRUE(picker);
    // Ten photos would pass the limit, and the choice is refused as a whole: the grid stays at
    // eight instead of taking one of the two.
    composer->assetPickerController_didFinishPickingAssets(
        *picker, {{sdk::AssetKind::Photo, testPhoto(10, 10), ""}, {sdk::AssetKind::Photo, testPhoto(11, 10), ""}});
    ASSERT_TRUE(driver->visibleAlert());
    EXPECT_NE(driver->visibleAlert()->displayedText().find("最多选择9张图片"), std::string::npos);
    EXPECT_TRUE(driver->answerAlert("确定"));
    EXPECT_EQ(composer->imageArr().size(), 8u);
    EXPECT_EQ(composer->presentedViewController(), picker) << "the picker stays for a smaller choice";
    composer->assetPickerController_didFinishPickingAssets(*picker, {{sdk::AssetKind::Photo, testPhoto(11, 10), ""}});
    driver->runPending();
    advance(1.0);
    ASSERT_EQ(composer->imageArr().size(), 9u);
    // The ninth photo has index 8 and must be the one 11 wide from the accepted choice.
    EXPECT_EQ(composer->imageArrOriginal()[8]->bitmap()->width(), 11) << "the full photo is what is sent";
    EXPECT_DOUBLE_EQ(composer->buttonPanel()->frame().height(), AddPictureTopicViewController::panelHeightFor(9));

    const auto& slots = composer->imageContView()->slots();
    // Tapping a filled slot asks before deleting, so the photo goes only after the alert is
    // answered.
    ASSERT_TRUE(driver->tap(slots[2]));
    ASSERT_TRUE(driver->visibleAlert());
    EXPECT_TRUE(driver->answerAlert("删除"));
    ASSERT_EQ(composer->imageArr().size(), 8u);
    // The widths began 20, 21, 22, 23; without the one at index 2, the photo 23 wide moves into
    // its place. This also shows that the list of full photos follows the grid.
    EXPECT_EQ(composer->imageArrOriginal()[2]->bitmap()->width(), 23);
}

TEST_F(ClassSpaceComposersTest, TheCameraPhotoIsAJpegRoundTripAndNoCameraIsSaid) {
    auto composer = openPicture(false, false);
    composer->snapImage();
    auto camera = std::dynamic_pointer_cast<sdk::ImagePickerController>(composer->presentedViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), sdk::ImagePickerSourceType::Camera);
    EXPECT_TRUE(camera->allowsEditing());
    // The original is 64 wide and the edited version 32, so the width checked below tells which of
    // them the composer kept.
    ASSERT_TRUE(camera->pick(testPhoto(64, 48), testPhoto(32, 32)));
    driver->runPending();
    advance(1.0);
    ASSERT_EQ(composer->imageArr().size(), 1u);
    EXPECT_EQ(composer->imageArr()[0]->bitmap()->width(), 32) << "the edited photo";

    // With no camera available the composer must say so. The setting is static and is undone in
    // teardown.
    sdk::ImagePickerController::setSourceTypeAvailable(sdk::ImagePickerSourceType::Camera, false);
    composer->snapImage();
    driver->runPending();
    EXPECT_TRUE(driver->findByText("该设备没有拍照功能"));
}

// Covers how the starting tab, the role and the boxes combine into the two sync fields of a
// picture post, where "0" means yes and "-1" no.
TEST_F(ClassSpaceComposersTest, AlbumAndNoticeValuesFollowTheTabAndTheBoxes) {
    // Opened from the album, the box is locked and unticked, yet "0" is sent. Elsewhere it starts
    // ticked, and unticking it gives "-1". The notice tick counts only for role 1 outside the
    // notice tab, so the last two cases still send "-1".
    const struct {
        std::string role;
        bool album;
        bool notice;
        bool untickAlbum;
        bool tickNotice;
        std::string photoSync;
        std::string noticeSync;
    } cases[] = {
        {"1", true, false, false, false, "0", "-1"},
        {"1", false, false, true, true, "-1", "0"},
        {"1", false, true, false, true, "0", "-1"},
        {"3", false, false, true, true, "-1", "-1"},
    };
    answerUploadsByWidth();
    for (const auto& c : cases) {
        logInAs(c.role);
        auto composer = openPicture(c.album, c.notice);
        EXPECT_EQ(composer->albumRow().checkbox->isEnabled(), !c.album);
        EXPECT_EQ(composer->albumRow().checkbox->isSelected(), !c.album);
        if (c.untickAlbum) {
            // Calls the box's action directly, so the last two cases also show that a notice tick
            // is ignored where the row does not allow it.
            composer->CheckedAlbumSync();
        }
        if (c.tickNotice) {
            composer->CheckedNoticeSync();
        }
        pick(*composer, {testPhoto(40, 30)});
        // Messages of earlier cases remain in the list, so the wait is for one more than the count
        // so far.
        const auto before = callsOf("senddynamicmsg");
        composer->SendImageTopic();
        ASSERT_TRUE(waitUntil([&] { return callsOf("senddynamicmsg") == before + 1; }));
        const auto sent = callsNamed("senddynamicmsg").back();
        EXPECT_EQ(sent.field("photo_sync"), c.photoSync) << c.role << c.album << c.notice;
        EXPECT_EQ(sent.field("notice_sync"), c.noticeSync) << c.role << c.album << c.notice;
        // The composer has to be gone before the next case logs in with another role and opens its
        // own.
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != composer; }));
    }
}

}  // namespace
}  // namespace lumesca

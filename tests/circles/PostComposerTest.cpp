/*
 * Drives the post composer from typing to sending and checks the requests it makes. Photos are
 * uploaded first and the post goes out once their paths are in, so one failed upload holds it
 * back. Typed text and emoji also reach the shared InputContentInChatViewManger, which outlives a
 * composer, so opening and leaving a composer both have to clear it. Tests move the driver's clock
 * on between steps, which gives earlier tips time to go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "CircleFixture.h"
#include "circles/PostViewController.h"
#include "foundation/ADTInsertEmojiCellNode.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/img/JpegCodec.h"
#include "platform/os/Pasteboard.h"
#include "platform/sdk/RichTextView.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"

namespace lumesca {
namespace {

// The width of an uploaded JPEG, which tells the test's photos apart.
int uploadedWidth(const std::string& bytes) {
    // Reads the bytes in place as unsigned values, without a copy. Data that cannot be decoded
    // gives 0, which matches none of the test photos.
    const auto decoded = img::decodeJpeg(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return decoded ? decoded->width() : 0;
}

class PostComposerTest : public test::CircleFixture {
  protected:
    void SetUp() override {
        CircleFixture::SetUp();
        answer("pushCard", {{"result", "1"}});
    }

    std::shared_ptr<PostViewController> openComposer() {
        auto composer = PostViewController::initWithTopicId("7");
        show(composer);
        return composer;
    }
    // The width is a photo's identity here: the upload handler decodes it and names the path after
    // it, so a wrong order would show in the post. The pictures go straight into the grid's list,
    // so reloadData has to tell the grid about them.
    void addPhotos(PostViewController& composer, std::initializer_list<int> widths) {
        for (const int width : widths) {
            composer.imageCollection()->getImages()->push_back(picture(width, 20));
        }
        composer.imageCollection()->reloadData();
    }
    void typeContent(PostViewController& composer, const std::string& text) {
        ASSERT_TRUE(driver->type(composer.descField(), text));
    }
    // Calls the composer's emoji handler directly, without opening a picker. The code is the text
    // that is sent in the emoji's place.
    void pickEmoji(PostViewController& composer, const std::string& code) {
        composer.selectedOriEmoji_WithTransferStr_withIndex_isJsFace("face", code, 3, false);
    }
};

TEST_F(PostComposerTest, APhotoThatFailsHoldsThePostBackAndTheRetrySendsEveryPathInGridOrder) {
    // Atomic, because the upload handler may run on another thread than the test. The handler
    // holds a reference, so clearing the flag later makes it accept the same photo.
    std::atomic<bool> secondFails{true};
    circles.answerUploads([&secondFails](const std::string& bytes) -> std::optional<std::string> {
        const int width = uploadedWidth(bytes);
        if (width == 40 && secondFails) {
            return std::nullopt;
        }
        return "pics/" + std::to_string(width) + ".jpg";
    });
    auto composer = openComposer();
    ASSERT_TRUE(driver->type(composer->titleField(), " 春游 "));
    typeContent(*composer, "  今天去公园\n");
    addPhotos(*composer, {30, 40, 50});

    composer->postClicked();
    ASSERT_TRUE(waitUntil([&] { return callsNamed("sendcardattachment").size() == 3 && tipShown("网络异常,请稍后再试"); }))
        << driver->dump();
    // The clock moves on and open replies are awaited, so a post sent in spite of the failure
    // would be recorded by now.
    driver->advance(0.5);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_TRUE(callsNamed("pushCard").empty()) << "nothing is posted without every photo";
    EXPECT_EQ(composer->titleField()->text(), " 春游 ");
    EXPECT_EQ(composer->descField()->text(), "  今天去公园\n");
    EXPECT_EQ(composer->imageCollection()->getImages()->size(), 3u);
    EXPECT_EQ(navigation->topViewController(), composer);

    secondFails = false;
    driver->advance(3);
    composer->postClicked();
    ASSERT_TRUE(waitUntil([&] { return callsNamed("pushCard").size() == 1; }));
    EXPECT_EQ(callsNamed("sendcardattachment").size(), 6u) << "the retry uploads all three again";
    const auto post = callsNamed("pushCard").front();
    EXPECT_EQ(post.field("topic_id"), "7");
    // The paths are joined with semicolons in grid order, with none at the end. The content below
    // loses its outer blanks and newline, while the title keeps its own.
    EXPECT_EQ(post.field("url"), "pics/30.jpg;pics/40.jpg;pics/50.jpg");
    EXPECT_EQ(post.field("title"), " 春游 ") << "the title goes as typed";
    EXPECT_EQ(post.field("content"), "今天去公园");
    const auto upload = callsNamed("sendcardattachment").front();
    const auto* file = upload.request.part("fileupload");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileName, "pic.jpg");
    EXPECT_EQ(file->contentType, "image/jpg");
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == home; })) << "a post closes the composer";
}

TEST_F(PostComposerTest, WithoutPhotosThePostCarriesAnEmptyPathList) {
    auto composer = openComposer();
    ASSERT_TRUE(driver->type(composer->titleField(), "题"));
    typeContent(*composer, "文");
    composer->postClicked();
    ASSERT_TRUE(waitUntil([&] { return callsNamed("pushCard").size() == 1; }));
    EXPECT_EQ(callsNamed("pushCard").front().field("url"), "");
    EXPECT_TRUE(callsNamed("sendcardattachment").empty());
}

TEST_F(PostComposerTest, MissingTitleOrContentAndARefusalSendNothingOrKeepTheEntries) {
    auto composer = openComposer();
    composer->postClicked();
    EXPECT_TRUE(tipShown("请输入帖子标题"));
    driver->advance(5);
    // The title is checked before the content, so two blanks that get past the first check lead to
    // the tip about the content. Neither attempt may reach the server.
    ASSERT_TRUE(driver->type(composer->titleField(), "  "));
    composer->postClicked();
    EXPECT_TRUE(tipShown("请输入帖子内容")) << "blanks count as a title";
    driver->advance(5);
    EXPECT_EQ(servers.gateway.callCount(), 0u);

    // Replaces the success answer from SetUp. The tip has to be the server's own msg, and the text
    // and the screen stay for another try.
    answer("pushCard", {{"result", "0"}, {"msg", "标题重复"}});
    driver->advance(5);
    typeContent(*composer, "内容");
    composer->postClicked();
    ASSERT_TRUE(waitUntil([&] { return tipShown("标题重复"); }));
    EXPECT_EQ(composer->descField()->text(), "内容");
    EXPECT_EQ(navigation->topViewController(), composer);
}

TEST_F(PostComposerTest, TheTitlePlaceholderIsDarkGreyAndStaysSoAfterAnEdit) {
    auto composer = openComposer();
    const auto& field = composer->titleField();
    // Gives a colour when the placeholder has its proper words; a missing or different one gives
    // nullopt, which equals no colour. One comparison thus checks both the words and the grey.
    const auto placeholderColour = [&field] {
        const auto& placeholder = field->attributedPlaceholder();
        return placeholder && placeholder->string() == PostViewController::kTitlePlaceholder
                   ? placeholder->attributesAt(1).foregroundColor
                   : std::nullopt;
    };
    EXPECT_EQ(placeholderColour(), ui::Color::darkGray());
    ASSERT_TRUE(driver->tap(field));
    EXPECT_EQ(field->placeholder(), "") << "cleared while the title is edited";
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(placeholderColour(), ui::Color::darkGray()) << "put back in its dark grey";
}

// The field's rounded grey border is its left edge: a typed title starts a few points inside it, not on it.
TEST_F(PostComposerTest, TheTypedTitleStartsInsideTheFieldsBorder) {
    auto composer = openComposer();
    const auto& field = composer->titleField();
    ASSERT_TRUE(driver->type(field, "周末读书会"));
    // Editing ends before the drawing, so that a caret cannot be taken for the title's first
    // stroke.
    ASSERT_TRUE(field->resignFirstResponder());
    const auto drawn = ui::render(*field, 2.0);
    int leftmost = drawn.width();
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const auto pixel = drawn.at(x, y);
            // Black strokes; the clear ground outside the rounded corners is no stroke.
            if (pixel.a == 255 && pixel.r < 80 && pixel.g < 80 && pixel.b < 80) {
                leftmost = std::min(leftmost, x);
            }
        }
    }
    // Two pixels make a point: a stroke starting at pixel 8 gives 4.0 and passes, one at pixel 7
    // gives 3.5 and fails.
    EXPECT_GE(leftmost / 2.0, 4.0) << "the title's first stroke, in points from the border";
}

TEST_F(PostComposerTest, TheTitleKeepsTwentyUnitsCutOnWholeCharacters) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    const std::string nineteen(19, 'a');
    // The units are UTF-16, in which the emoji takes two: after nineteen letters it would end at
    // 21. A cut at 20 would split it, so it is left out whole and nineteen letters stay.
    for (const auto& [typed, kept] : {Case{std::string(25, 'b'), std::string(20, 'b')},
                                      Case{nineteen + "😀", nineteen},
                                      Case{"春游", "春游"}}) {
        SCOPED_TRACE(typed);
        auto composer = openComposer();
        composer->titleField()->setText("");
        // Inserts into the empty field in one go, as a paste does, instead of key by key.
        composer->titleField()->replace({0, 0}, typed);
        EXPECT_EQ(composer->titleField()->text(), kept) << "a paste keeps what fits";
        navigation->popToRootViewController(false);
        driver->runPending();
    }
}

TEST_F(PostComposerTest, EmojiCountTheirCodesAgainstFiveHundred) {
    auto composer = openComposer();
    for (int i = 0; i < 100; ++i) {
        pickEmoji(*composer, "[#a]");
    }
    auto& input = InputContentInChatViewManger::sharedInstance();
    EXPECT_EQ(input.countOfEmoji(), 100);
    EXPECT_EQ(input.lengthOfEmoji(), 400);
    // A hundred codes of four units make 400. With one unit for each emoji in the field that comes
    // to 500, so the limit is reached although the counter shows 100. Another emoji would add five
    // and the letter one, and both are refused.
    EXPECT_EQ(composer->lengthLimitLabel()->attributedText()->string(), "100/500");
    pickEmoji(*composer, "[#a]");
    EXPECT_EQ(input.countOfEmoji(), 100) << "a 101st emoji passes 500";
    driver->type(composer->descField(), "x");
    EXPECT_EQ(composer->descField()->text().find('x'), std::string::npos);

    os::Pasteboard::general().setString("粘贴");
    EXPECT_FALSE(composer->descField()->paste());
    EXPECT_TRUE(tipShown("您输入的内容超过了字数限制，请重新输入"));
}

TEST_F(PostComposerTest, TheCounterTurnsRedAtFiveHundredAndMoreIsRefusedAtSend) {
    auto composer = openComposer();
    ASSERT_TRUE(driver->type(composer->titleField(), "题"));
    for (const int length : {499, 500, 501}) {
        SCOPED_TRACE(length);
        composer->descField()->setText(std::string(static_cast<std::size_t>(length), 'a'));
        // The text was set from code, not typed, so the change handler is called by hand to update
        // the counter.
        composer->textViewDidChange(*composer->descField());
        const auto counter = composer->lengthLimitLabel()->attributedText();
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->string(), std::to_string(length) + "/500");
        const auto digits = counter->attributesAt(0).foregroundColor;
        // Compares two truth values: red at 500 and 501, not at 499, with a missing colour
        // counting as not red. The last length, 501, stays in the field for the send below.
        EXPECT_EQ(digits && *digits == ui::Color::red(), length >= 500);
    }
    composer->postClicked();
    EXPECT_TRUE(tipShown("帖子内容超过500字，无法发表，请删减字数！"));
    driver->advance(1);
    EXPECT_TRUE(callsNamed("pushCard").empty());
}

TEST_F(PostComposerTest, TextLeftByAnotherEditorNeitherCountsNorGoesOut) {
    auto& input = InputContentInChatViewManger::sharedInstance();
    // Plays another editor that left text and an emoji in the shared object. Index 4 falls right
    // after the four characters, before the blank.
    input.setCurrentWordContent(std::string("别处的话 "));
    auto stray = std::make_shared<ADTInsertEmojiCellNode>();
    stray->m_tranEmo = "[#别处]";
    stray->m_insertIndex = 4;
    input.insertEmojiNode(stray);

    auto composer = openComposer();
    EXPECT_EQ(input.length(), 0) << "opening the composer clears what another editor left";
    ASSERT_TRUE(driver->type(composer->titleField(), "题"));
    typeContent(*composer, "你好");
    pickEmoji(*composer, "[#笑]");
    composer->postClicked();
    ASSERT_TRUE(waitUntil([&] { return callsNamed("pushCard").size() == 1; }));
    // The post holds this composer's text with the emoji as its code, and nothing of what was left
    // before.
    EXPECT_EQ(callsNamed("pushCard").front().field("content"), "你好[#笑]");
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == home; }));

    // Left unsent, the composer leaves nothing behind for the next editor.
    driver->advance(3);
    auto second = openComposer();
    typeContent(*second, "没发");
    navigation->popToRootViewController(false);
    driver->runPending();
    EXPECT_EQ(input.length(), 0);
}

}  // namespace
}  // namespace lumesca

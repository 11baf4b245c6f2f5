#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DocLibraryFixture.h"
#include "doclibrary/RestTimesLabel.h"
#include "foundation/Utf16.h"
#include "platform/ui/Color.h"

namespace lumesca::test {
namespace {

// The characters of the shown text coloured as the count, in order.
std::string countColouredText(const RestTimesLabel& label) {
    const auto& text = label.attributedText().value();
    const auto units = Utf16::fromUtf8(text.string());
    std::u16string coloured;
    for (std::size_t index = 0; index < units.size(); ++index) {
        if (text.attributesAt(index).foregroundColor == ui::Color::hex(RestTimesLabel::kCountColor)) {
            coloured += units[index];
        }
    }
    return Utf16::toUtf8(coloured);
}

class RestTimesLabelTest : public DocLibraryFixture {};

TEST_F(RestTimesLabelTest, TheCountIsUnknownUntilTheServerAnswersAndItsDigitsAreColoured) {
    const auto label = RestTimesLabel::label();
    EXPECT_EQ(RestTimesLabel::label(), label) << "one shared label";
    EXPECT_FALSE(label->hasRestTimes());
    EXPECT_FALSE(label->attributedText().has_value());

    answer("gethasdownloadtimes", {{"status", {{"code", 0}}}, {"resttimes", "12"}});
    bool answered = false;
    RestTimesLabel::showRestTimes([&](bool done) { answered = done; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_TRUE(label->hasRestTimes());
    EXPECT_EQ(label->restTimes(), 12);
    EXPECT_EQ(label->attributedText()->string(),
              "尊贵的Lumesca用户,您当前享有12次文档免费下载权益,下载券为0的文档不计入下载次数");
    EXPECT_EQ(countColouredText(*label), "12");

    const auto call = calls("gethasdownloadtimes").at(0);
    EXPECT_EQ(call.token(), "token-2001");
    EXPECT_TRUE(call.field("token").has_value());

    label->setRestTimes(0);
    EXPECT_TRUE(label->hasRestTimes()) << "a real 0 is a known count";
    EXPECT_EQ(countColouredText(*label), "0");
}

TEST_F(RestTimesLabelTest, ARefusedOrBrokenAnswerLeavesTheCountAsItWas) {
    const auto label = RestTimesLabel::label();
    label->setRestTimes(5);
    const std::pair<const char*, ServerReply> replies[] = {
        {"refused", ServerReply::plain({{"status", {{"code", 7}}}, {"ret", 1}, {"resttimes", 0}})},
        {"not JSON", ServerReply::rawText("<html>502</html>", "text/html")},
        {"HTTP error", ServerReply::httpError(500)},
    };
    for (const auto& [name, reply] : replies) {
        answerWith("gethasdownloadtimes", [reply = reply](const ServerCall&) { return reply; });
        std::optional<bool> answered;
        RestTimesLabel::showRestTimes([&](bool done) { answered = done; });
        ASSERT_TRUE(waitUntil([&] { return answered.has_value(); })) << name;
        EXPECT_FALSE(*answered) << name;
        EXPECT_EQ(label->restTimes(), 5) << name;
    }
}

}  // namespace
}  // namespace lumesca::test

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StackFixture.h"
#include "platform/img/PngCodec.h"
#include "platform/os/Files.h"

namespace lumesca::test {
namespace {

class StackPicturesTest : public StackFixture {
  protected:
    void SetUp() override {
        StackFixture::SetUp();
        // Where the client keeps what it downloads for the logged-in teacher, as the app's start makes it.
        std::filesystem::create_directories(home() / "Documents" / "uploadFile" / localstack::kSeedTeacherId /
                                            "file");
    }
};

// The pictures replies name (circle icons, app logos, course covers) are drawn by the stack's file host: each
// downloads through the client as a picture it can decode.
TEST_F(StackPicturesTest, PicturesTheRepliesNameAreDrawnByTheFileHost) {
    struct Case {
        std::string what;
        std::function<void(Outcome&)> send;
        std::string pointer;
    };
    const std::vector<Case> cases{
        {"a circle's icon",
         [](Outcome& o) {
             client().getTopicGroup_Page_successBlock_failedBlock("10", "1", o.success(), o.failure());
         },
         "/data/0/img"},
        {"a hot app's logo",
         [](Outcome& o) {
             client().getMyAppListWithAppType_SuccessBlock_failedBlock("1", o.success(), o.failure());
         },
         "/data/0/logo"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        Outcome outcome;
        one.send(outcome);
        ASSERT_TRUE(waitFor(outcome));
        ASSERT_TRUE(outcome.reply);
        const nlohmann::json::json_pointer pointer(one.pointer);
        ASSERT_TRUE(outcome.reply->contains(pointer)) << outcome.reply->dump();
        const std::string address = outcome.reply->at(pointer).get<std::string>();
        ASSERT_TRUE(address.starts_with("https://127.0.0.1:")) << address;

        std::optional<std::string> saved;
        client().downloadPictureFiel_successedBlock(
            address, [&saved](const nlohmann::json& dictionary) { saved = dictionary.value("path", ""); });
        ASSERT_TRUE(waitUntil([&saved] { return saved.has_value(); })) << address;
        const auto bytes = os::readFile(*saved);
        ASSERT_TRUE(bytes);
        const auto picture =
            img::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        ASSERT_TRUE(picture);
        EXPECT_GT(picture->width(), 0);
    }
}

}  // namespace
}  // namespace lumesca::test

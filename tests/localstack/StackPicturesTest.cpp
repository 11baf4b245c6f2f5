#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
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

    // The reply of one client call; fails the test when there is none.
    std::optional<nlohmann::json> replyOf(const std::function<void(Outcome&)>& send) {
        Outcome outcome;
        send(outcome);
        EXPECT_TRUE(waitFor(outcome));
        EXPECT_TRUE(outcome.reply) << (outcome.error ? outcome.error->message : "no reply");
        return outcome.reply;
    }

    // The picture at `address`, downloaded through the client and decoded; nothing when either failed.
    std::optional<img::Bitmap> downloadedPicture(const std::string& address) {
        std::optional<std::string> saved;
        client().downloadPictureFiel_successedBlock(
            address, [&saved](const nlohmann::json& dictionary) { saved = dictionary.value("path", ""); });
        if (!waitUntil([&saved] { return saved.has_value(); })) {
            return std::nullopt;
        }
        const auto bytes = os::readFile(*saved);
        if (!bytes) {
            return std::nullopt;
        }
        return img::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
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
        const auto reply = replyOf(one.send);
        ASSERT_TRUE(reply);
        const nlohmann::json::json_pointer pointer(one.pointer);
        ASSERT_TRUE(reply->contains(pointer)) << reply->dump();
        const std::string address = reply->at(pointer).get<std::string>();
        ASSERT_TRUE(address.starts_with("https://127.0.0.1:")) << address;
        const auto picture = downloadedPicture(address);
        ASSERT_TRUE(picture) << address;
        EXPECT_GT(picture->width(), 0);
    }
}

// Every carousel, header and preview strip of the seeded school shows a drawn picture in the shape of the
// place it fills, not the placeholder of a missing one: banners are wide, app previews are phone screens.
TEST_F(StackPicturesTest, BannersHeadersAndPreviewsAreDrawnInTheShapeTheyShowIn) {
    enum class Shape { Wide, Tall, Square };
    struct Case {
        std::string what;
        std::function<void(Outcome&)> send;
        std::string pointer;
        Shape shape;
        // The picture's address is this base followed by the reply's path; empty: the reply's whole address.
        std::string base;
    };
    const auto ads = [](const char* types) {
        return [types](Outcome& o) {
            client().getRollAds_successBlock_failedBolck(types, o.success(), o.failure());
        };
    };
    const auto appDetail = [](const char* id) {
        return [id](Outcome& o) {
            client().getAppDetailWithAppID_successBlock_failedBlock(id, o.success(), o.failure());
        };
    };
    const std::vector<Case> cases{
        {"the teacher's home banner", ads("2"), "/data/0/url", Shape::Wide, ""},
        {"the parent's home banner", ads("5"), "/data/0/url", Shape::Wide, ""},
        {"the teacher's teaching-tab banner", ads("3"), "/data/0/url", Shape::Wide, ""},
        {"the parent's teaching-tab banner", ads("6"), "/data/0/url", Shape::Wide, ""},
        {"the course shop's big banner", ads("16,17"), "/data/0/url", Shape::Wide, ""},
        {"the city channel's banner",
         [](Outcome& o) {
             client().getCityRollAdsWithCityID_successedBlock_failedBolck("1", o.success(), o.failure());
         },
         "/data/0/url", Shape::Wide, ""},
        {"the class feed's header",
         [](Outcome& o) { client().getBackground_successBlock_failedBolck("31", o.success(), o.failure()); },
         "/backgroud", Shape::Wide, stack_->apiServers().gateway.url("/Tarnwell_share/")},
        {"a featured article's picture",
         [](Outcome& o) {
             client().gettopicinfolist_withPages_successedBlock_failedBolck(2, 1, o.success(), o.failure());
         },
         "/msglist/0/topic_img", Shape::Wide, stack_->apiServers().gateway.url("/")},
        {"a school app's preview", appDetail("4001"), "/data/0/intro_imgs", Shape::Tall, ""},
        {"the featured writing app's preview", appDetail("3001"), "/data/0/intro_imgs", Shape::Tall, ""},
        {"the logged-in teacher's own head",
         [](Outcome& o) {
             client().loginNewWithAccount_pwdCode_login_type_user_type_successedBlock_failedBolck(
                 localstack::kSeedTeacherAccount, SkolvaEncrypt::Skolvamd5(localstack::kSeedPassword), "1",
                 "1", o.success(), o.failure());
         },
         "/data/avatar", Shape::Square, ""},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const auto reply = replyOf(one.send);
        ASSERT_TRUE(reply);
        const nlohmann::json::json_pointer pointer(one.pointer);
        ASSERT_TRUE(reply->contains(pointer) && reply->at(pointer).is_string()) << reply->dump();
        // A preview strip names its pictures in one text, separated by commas: the first shows first.
        const std::string named = reply->at(pointer).get<std::string>();
        const std::string address = one.base + named.substr(0, named.find(','));
        ASSERT_FALSE(named.empty()) << reply->dump();
        const auto picture = downloadedPicture(address);
        ASSERT_TRUE(picture) << address;
        switch (one.shape) {
            case Shape::Wide:
                EXPECT_GT(picture->width(), picture->height() * 3 / 2) << address;
                break;
            case Shape::Tall:
                EXPECT_GT(picture->height(), picture->width() * 3 / 2) << address;
                break;
            case Shape::Square:
                EXPECT_EQ(picture->width(), picture->height()) << address;
                break;
        }
    }
}

}  // namespace
}  // namespace lumesca::test

/*
 * Checks the helper functions for prompts, tips, relative times, addresses, login replies, image
 * sizes, reachability and dates. The blocking prompts run a nested main loop, so their tests queue
 * the answer before they show the prompt; the notice and the tip return at once and are inspected
 * afterwards. The window is created only when a test asks for it, and time moves by setting or
 * advancing the test clock. Expected texts and addresses are literals, except where an encrypted
 * part has to be decrypted first.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/CommonHelper.h"
#include "api/ReachabilityObserver.h"
#include "foundation/DES3Util.h"
#include "foundation/GlobalData.h"
#include "foundation/ServerManager.h"
#include "platform/img/Bitmap.h"
#include "platform/net/Reachability.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/ScopedConfig.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

using nlohmann::json;

// Puts the device's network back as the other tests expect it.
struct ScopedNetworkState {
    explicit ScopedNetworkState(net::NetworkState state) {
        net::Reachability::shared().setState(std::move(state));
    }
    // Puts Wi-Fi back, not the state found at construction. Of two nested guards, the inner one
    // would therefore leave Wi-Fi behind while the outer is still alive.
    ~ScopedNetworkState() { net::Reachability::shared().setState(net::NetworkState::wifi()); }
};

// "%XX" back to bytes.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign counts as an escape only when two more characters follow; nearer the end
        // it is copied as it stands. For %2B the two digits give a plus sign, and the index moves
        // past them. Characters that are not hex digits make stoi throw.
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The token inside an escaped `extend` ("token,time,random").
std::string tokenOfEscapedExtend(std::string_view escaped) {
    // The escaping was applied last, so it is undone first; the result is what the decryption
    // expects.
    const auto plain = DES3Util::decryptTimeError(percentDecoded(escaped));
    // Without a comma the whole text is returned. The fallback text matches no expected token, so
    // a failed decryption shows up by name in the test's message.
    return plain ? plain->substr(0, plain->find(',')) : "(does not decrypt)";
}

class CommonHelperTest : public test::UiFixture {
  protected:
    // A key window for the alerts and tips.
    test::UiDriver& screen() {
        // Created on first use, because the test of prompts without a window depends on none
        // existing. Tests that need a window call this before they show anything.
        if (!driver_) {
            driver_.emplace();
        }
        return *driver_;
    }

    static CommonHelper& helper() { return *CommonHelper::sharedInstance(); }

  private:
    test::ScopedSandbox sandbox_;
    // Declared after the sandbox, so it is destroyed first and the window goes while the sandbox
    // still exists.
    std::optional<test::UiDriver> driver_;
};

TEST_F(CommonHelperTest, UpgradePromptWaitsInANestedLoopForEachAnswer) {
    test::UiDriver& driver = screen();
    std::shared_ptr<ui::Alert> shown;
    // Queued before the prompt is shown, since the call below does not return until it is
    // answered. The nested loop runs this block, which keeps the alert for the checks that follow.
    os::dispatch_main([&] {
        shown = driver.visibleAlert();
        driver.answerAlert("立即升级");
    });
    EXPECT_TRUE(helper().showAlertWithResult("发现新版本"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "温馨提示");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::AlertView>(shown)->message(), "发现新版本");
    EXPECT_EQ(shown->buttonTitles(), (std::vector<std::string>{"立即升级", "下次再说"}));

    os::dispatch_main([&] { driver.answerAlert("下次再说"); });
    EXPECT_FALSE(helper().showAlertWithResult("发现新版本")) << "a second prompt waits for its own answer";

    // Taken away by the app rather than answered, the prompt still returns, with the index it was given.
    os::dispatch_main([&] { driver.visibleAlert()->dismissWithClickedButtonIndex(0, true); });
    // Index 0 is 立即升级, the first button, so the result is true although no button was pressed.
    EXPECT_TRUE(helper().showAlertWithResult("发现新版本"));
    EXPECT_EQ(driver.visibleAlert(), nullptr);
    EXPECT_FALSE(os::RunLoop::main().isRunning());
}

// The outer prompt's loop runs the first block, which queues two answers and then shows the inner
// prompt. In the inner loop the first answer presses 下次再说 on the outer alert, the second 立即升级 on
// the inner one. The inner call returns true first, and only then can the outer one return, with
// false. An answer kept in shared state would mix the two up.
TEST_F(CommonHelperTest, NestedPromptsEachReceiveTheirOwnAnswer) {
    test::UiDriver& driver = screen();
    std::optional<bool> inner;
    os::dispatch_main([&] {
        // While the inner prompt waits, the outer one is answered first, then the inner one.
        os::dispatch_main(
            [&] { ui::Alert::visibleAlerts(driver.window()).front()->pressButton("下次再说"); });
        os::dispatch_main([&] { driver.answerAlert("立即升级"); });
        inner = helper().showAlertWithResult("inner");
    });
    const bool outer = helper().showAlertWithResult("outer");
    EXPECT_EQ(inner, true);
    EXPECT_FALSE(outer);
    EXPECT_TRUE(ui::Alert::visibleAlerts(driver.window()).empty());
    EXPECT_FALSE(os::RunLoop::main().isRunning()) << "no stop was left over for a run further out";
}

TEST_F(CommonHelperTest, ConfirmationIsYesOnlyForShi) {
    test::UiDriver& driver = screen();
    for (const auto& [button, expected] : {std::pair{"是", true}, std::pair{"否", false}}) {
        std::vector<std::string> buttons;
        // The init capture gives the lambda its own copy of the button text, as not every compiler
        // accepts a plain capture of a structured binding.
        os::dispatch_main([&, button = button] {
            buttons = driver.visibleAlert()->buttonTitles();
            driver.answerAlert(button);
        });
        EXPECT_EQ(CommonHelper::showMsg("确定删除吗？"), expected) << button;
        EXPECT_EQ(buttons, (std::vector<std::string>{"是", "否"}));
    }
}

// This test does not call screen(), so there is no key window. Nobody could answer a prompt then,
// and entering the nested loop would hang the test; both functions must return false straight
// away.
TEST_F(CommonHelperTest, PromptsWithoutAWindowAnswerNoAtOnce) {
    ASSERT_EQ(ui::Window::keyWindow(), nullptr);
    EXPECT_FALSE(helper().showAlertWithResult("发现新版本"));
    EXPECT_FALSE(CommonHelper::showMsg("确定删除吗？"));
}

TEST_F(CommonHelperTest, NoticeAlertReturnsAtOnceWithTheDefaultTitleWhenNoneIsGiven) {
    test::UiDriver& driver = screen();
    // No answer is queued beforehand, because this alert does not block. It can be inspected after
    // the call and has to be answered before the next one is shown.
    CommonHelper::showAlert_msg(std::nullopt, "保存成功");
    ASSERT_TRUE(driver.visibleAlert());
    EXPECT_EQ(driver.visibleAlert()->title(), "温馨提示");
    EXPECT_EQ(driver.visibleAlert()->buttonTitles(), std::vector<std::string>{"好"});
    EXPECT_TRUE(driver.answerAlert("好"));

    CommonHelper::showAlert_msg("出错了", "网络异常");
    EXPECT_EQ(driver.visibleAlert()->title(), "出错了");
}

TEST_F(CommonHelperTest, CustomTipShowsItsTitleAndGoesAfterOneAndAHalfSeconds) {
    test::UiDriver& driver = screen();
    CommonHelper::showCustomHud_title_targetView(ui::Image::named("hud_ok"), "已保存", driver.window());
    const auto hud = ui::ProgressHUD::forView(driver.window());
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->mode(), ui::HUDMode::CustomView);
    EXPECT_EQ(hud->labelText(), "已保存");
    // Just short of the one and a half seconds, so the tip must still be there.
    advance(1.4);
    EXPECT_TRUE(ui::ProgressHUD::forView(driver.window()));
    // The first tenth completes the 1.5 seconds, the fade follows, and the last hundredth keeps
    // the check off the exact boundary.
    advance(0.1 + ui::ProgressHUD::kFadeDuration + 0.01);
    EXPECT_TRUE(ui::ProgressHUD::allForView(driver.window()).empty());
}

// Under 60 seconds, or in the future, the text is 刚刚; then whole minutes up to 3599 seconds and
// whole hours up to 86399, both rounded down. From 86400 on, calendar days in UTC+8 count: 25
// hours after 23:59 on 3 May is 00:59 on 5 May, so the text says two days although barely more
// than one has passed.
TEST_F(CommonHelperTest, RelativeTimeCountsMinutesHoursAndChinaCalendarDays) {
    constexpr std::int32_t kNow = 1462348800;  // 2016-05-04 16:00 in UTC+8
    // 2016-05-03 23:59 in UTC+8 and 25 hours later: two calendar days apart.
    constexpr std::int32_t kLateEvening = 1462291140;
    struct Case {
        std::int32_t now;
        std::int32_t then;
        const char* text;
    };
    const Case cases[] = {
        {kNow, kNow - 59, "刚刚"},      {kNow, kNow + 600, "刚刚"},
        {kNow, kNow - 60, "1分钟前"},   {kNow, kNow - 3599, "59分钟前"},
        {kNow, kNow - 3600, "1小时前"}, {kNow, kNow - 86399, "23小时前"},
        {kNow, kNow - 86400, "1天前"},  {kLateEvening + 25 * 3600, kLateEvening, "2天前"},
    };
    for (const Case& c : cases) {
        // The fraction has to be dropped: 59.9 seconds still reads 刚刚, while rounding up to 60
        // would give one minute.
        clock().set(c.now + 0.9);
        EXPECT_EQ(CommonHelper::timeToString(c.then), c.text) << c.now - c.then << " s";
    }
}

// Web addresses pass through unchanged, and one containing a space is refused, not repaired. Other
// texts are placed under the configured server and escaped there, with their slashes kept; a
// leading dot is dropped, so ./a b.png ends in /a%20b.png. Absent and empty texts give no address.
TEST_F(CommonHelperTest, ImageAddressesKeepWebAddressesAndPlaceOthersOnTheDevelopmentServer) {
    const test::ScopedConfig config(json{{"app", {{"developmentWebServer", "http://10.0.0.8:8080"}}}});
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"http://cdn.example.com/a.png", "http://cdn.example.com/a.png"},
        {"https://cdn.example.com/a.png?w=2", "https://cdn.example.com/a.png?w=2"},
        {"http://cdn.example.com/a b.png", std::nullopt},
        {"./a b.png", "http://10.0.0.8:8080/a%20b.png"},
        {"/img/王.png", "http://10.0.0.8:8080/img/%E7%8E%8B.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonHelper::getImageWithUrl(c.text), c.address) << c.text.value_or("(none)");
    }
}

// The body is encrypted JSON in which the token and the first-login mark are encrypted once more,
// so two rounds of decryption are needed. The name inside it is plain and must come through
// untouched.
TEST_F(CommonHelperTest, LoginReplyBodyIsDecryptedWithItsTokenAndFirstLoginMark) {
    const json body{{"token", test::encryptReply("tk-7")},
                    {"isFirstLogin", test::encryptReply("1")},
                    {"userName", "王老师"}};
    const json reply{{"result", "1"}, {"body", test::encryptReply(body.dump())}};
    EXPECT_EQ(CommonHelper::loginResponeDataDecryptWithDictionary(reply),
              json({{"result", "1"},
                    {"body", {{"token", "tk-7"}, {"isFirstLogin", "1"}, {"userName", "王老师"}}}}));

    const json noBody{{"result", "0"}, {"msg", "密码错误"}};
    // Without a body the result is an empty object: the reply's result and message are not passed
    // on.
    EXPECT_EQ(CommonHelper::loginResponeDataDecryptWithDictionary(noBody), json::object());
    const json plainBody{{"result", "1"}, {"body", "not encrypted"}};
    EXPECT_EQ(CommonHelper::loginResponeDataDecryptWithDictionary(plainBody), plainBody);
    // This body decrypts, but to text that is not JSON. The reply then comes back as it was, with
    // the body still encrypted.
    const json notJson{{"result", "1"}, {"body", test::encryptReply("hello")}};
    EXPECT_EQ(CommonHelper::loginResponeDataDecryptWithDictionary(notJson), notJson);

    json partly{{"token", "plain"}, {"isFirstLogin", 1}};
    // Works on the object in place. A plain string and a number keep their values, and a key that
    // is not there is not added.
    CommonHelper::decryptWithDictionary_keys(partly, {"token", "isFirstLogin", "missing"});
    EXPECT_EQ(partly, json({{"token", "plain"}, {"isFirstLogin", 1}})) << "what does not decrypt stays";
}

TEST_F(CommonHelperTest, AuthorisationAndLaunchAddressesCarryTheStoredToken) {
    GlobalData::saveToDisk_forKey("tok-9", GlobalData::kTokenKey);
    const std::string auth =
        CommonHelper::AppAuthUrlWithClient_id_redirect_uri("ab12cd34", "https://www.example.com/");
    // Everything up to extend is fixed and compared literally. The extend holds a time and a
    // random part, so it is decrypted and only its token compared.
    const std::string authPrefix = ServerManager::Edu_server1() +
                                   "/Tarnwellapi/oauth/authorize?client_id=ab12cd34&redirect_uri="
                                   "https://www.example.com/&response_type=code&extend=";
    ASSERT_TRUE(auth.starts_with(authPrefix)) << auth;
    EXPECT_EQ(tokenOfEscapedExtend(std::string_view(auth).substr(authPrefix.size())), "tok-9");

    const auto launch = CommonHelper::appLaunchUrl(json{{"appLauncher", "http://app.example.com/start"}});
    ASSERT_TRUE(launch);
    const std::string launchPrefix = "http://app.example.com/start?token=";
    ASSERT_TRUE(launch->starts_with(launchPrefix)) << *launch;
    const std::string_view escapedExtend = std::string_view(*launch).substr(launchPrefix.size());
    // Base64 text may contain these three characters, and a plus sign in a query is commonly read
    // as a space, which would spoil the decryption.
    EXPECT_EQ(escapedExtend.find_first_of("+/="), std::string_view::npos) << "escaped for a query";
    EXPECT_EQ(tokenOfEscapedExtend(escapedExtend), "tok-9");

    EXPECT_EQ(CommonHelper::appLaunchUrl(json{{"name", "app"}}), std::nullopt);
}

TEST_F(CommonHelperTest, ResizingKeepsAnImageWithinHalfAPointAndDrawsOthersAtScreenScale) {
    img::Bitmap red(20, 10);
    red.fill({255, 0, 0, 255});
    const auto image = ui::Image::withBitmap(std::make_shared<const img::Bitmap>(red), 2.0);  // 10 x 5 points

    // Both sides differ by 0.4 points, less than half a point, so the very same image object is
    // returned. The cropping variant does the same and then ignores its crop size.
    EXPECT_EQ(CommonHelper::reSizeImage_toSize(image, {10.4, 4.6}), image);
    EXPECT_EQ(CommonHelper::reSizeImage_toSize_cropToSize(image, {10.4, 4.6}, {1, 1}), image);

    const auto resized = CommonHelper::reSizeImage_toSize(image, {20, 10.5});
    ASSERT_TRUE(resized && resized->bitmap());
    EXPECT_EQ(resized->scale(), 2.0);
    // The new bitmap uses the screen scale of 2, so 20 by 10.5 points become 40 by 21 pixels.
    EXPECT_EQ(resized->bitmap()->width(), 40);
    EXPECT_EQ(resized->bitmap()->height(), 21);

    // Stretched to 20 x 10 points on a surface of 10 x 20: the left half shows, the rest is empty.
    const auto cropped = CommonHelper::reSizeImage_toSize_cropToSize(image, {20, 10}, {10, 20});
    ASSERT_TRUE(cropped && cropped->bitmap());
    EXPECT_EQ(cropped->size(), (ui::Size{10, 20}));
    // The surface is 20 by 40 pixels and the stretched image fills its first 20 rows. Row 19 in
    // the last column is therefore still red, while row 20 is the first empty one.
    EXPECT_EQ(cropped->bitmap()->at(19, 19), (img::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(cropped->bitmap()->at(19, 20).a, 0);
}

TEST_F(CommonHelperTest, NetworkTestsFollowTheDevicesReachability) {
    struct Case {
        net::NetworkState state;
        bool reachable;
    };
    const Case cases[] = {
        {net::NetworkState::wifi(), true},
        {net::NetworkState::cellular("CTRadioAccessTechnologyLTE"), true},
        {net::NetworkState::none(), false},
    };
    for (const Case& c : cases) {
        // Lives for one pass only, so the network is back on Wi-Fi before the next state is set
        // and after the last.
        const ScopedNetworkState network(c.state);
        EXPECT_EQ(CommonHelper::connectedToNetwork(), c.reachable);
        EXPECT_EQ(ReachabilityObserver::isCanSendMsg(), c.reachable);
    }
}

TEST_F(CommonHelperTest, DatesFormatAndParseWithThePatternAndRefuseTextsThatDoNotFit) {
    // Text is parsed and formatted again by the same helpers, so the expected texts name no time
    // zone. The second pattern has no seconds, and they are left out.
    const auto moment =
        CommonHelper::getFormatterDateFromString_andFormatter("2016-05-04 10:20:30", "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(moment);
    EXPECT_EQ(CommonHelper::getFormatterDateStringFromDate_andFormatter(*moment, "yyyy/MM/dd HH:mm"),
              "2016/05/04 10:20");
    EXPECT_EQ(CommonHelper::getDateComponentFromDate(*moment),
              (CommonHelper::DateComponents{2016, 5, 4, 10, 20, 30, 4}));
    // Month 13 is refused; it does not roll over into January of the next year.
    EXPECT_EQ(CommonHelper::getFormatterDateFromString_andFormatter("2016-13-04", "yyyy-MM-dd"),
              std::nullopt);
    EXPECT_EQ(CommonHelper::getFormatterDateFromString_andFormatter("明天", "yyyy-MM-dd"), std::nullopt);
}

}  // namespace
}  // namespace lumesca

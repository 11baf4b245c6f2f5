/*
 * Drives the text and mail composers as a person would, by typing and tapping button titles, and
 * checks what their delegate hears. One screen presents the composers and is the delegate of both,
 * recording each result before it decides whether to dismiss. A shared availability object stands
 * for the phone's abilities and fixes the outcome of the next send, so tests set it before the
 * tap. Presentation is animated, so the clock is moved on by the transition's length before the
 * controls are used.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/sdk/MailComposeViewController.h"
#include "platform/sdk/MessageComposeViewController.h"
#include "platform/ui/TextView.h"
#include "support/UiDriver.h"

namespace sdk::test {
namespace {

// A screen that opens the composers and closes them when they report, as the app's screens do.
class Inviting : public ui::ViewController,
                 public MessageComposeViewControllerDelegate,
                 public MailComposeViewControllerDelegate {
  public:
    void messageComposeViewController_didFinishWithResult(MessageComposeViewController& controller,
                                                          MessageComposeResult result) override {
        textResults.push_back(result);
        // Dismissed without animation, so a test can find the screen free, or open the next
        // composer, without moving the clock.
        controller.dismissViewController(false);
    }
    void mailComposeController_didFinishWithResult_error(MailComposeViewController& controller,
                                                         MailComposeResult result,
                                                         const std::optional<std::string>& error) override {
        mailResults.push_back(result);
        mailErrors.push_back(error);
        // A failed mail stays open so that its contents can be sent again or saved; the other
        // results close the composer.
        if (result != MailComposeResult::Failed) {
            controller.dismissViewController(true);
        }
    }

    std::vector<MessageComposeResult> textResults;
    std::vector<MailComposeResult> mailResults;
    std::vector<std::optional<std::string>> mailErrors;
};

class ComposerTest : public SdkFixture {
  protected:
    // Declared before the driver, since members are built in that order and the driver is
    // constructed from this screen.
    std::shared_ptr<Inviting> screen = ui::make<Inviting>();
    lumesca::test::UiDriver driver{screen};

    // Presents a composer with the body already filled in and returns it once the transition is
    // over, ready for taps. The delegate is set before presenting, so no result can go unheard.
    std::shared_ptr<MessageComposeViewController> openTextComposer(std::string body) {
        auto composer = ui::make<MessageComposeViewController>();
        composer->setRecipients({" "});
        composer->setBody(std::move(body));
        composer->setMessageComposeDelegate(screen);
        screen->presentViewController(composer, true);
        advance(ui::ViewController::kTransitionDuration);
        return composer;
    }
};

TEST_F(ComposerTest, APersonSendsThePreparedTextAndTheScreenHearsTheResult) {
    ASSERT_TRUE(MessageComposeViewController::canSendText());
    auto composer = openTextComposer("来自张老师(2016-05-04):明天春游");
    EXPECT_EQ(driver.topViewController(), composer);
    ASSERT_TRUE(driver.findByText("来自张老师(2016-05-04):明天春游"));

    // The typed text lands after the prepared body, and the composer's own body() must reflect the
    // edit, not just the view on screen.
    ASSERT_TRUE(driver.type(driver.find<ui::TextView>(), " 带水"));
    EXPECT_EQ(composer->body(), "来自张老师(2016-05-04):明天春游 带水") << "the person may edit the body";
    ASSERT_TRUE(driver.tapText("发送"));
    EXPECT_EQ(screen->textResults, std::vector<MessageComposeResult>{MessageComposeResult::Sent});
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(ComposerTest, CancelAndFailureAreReportedAsSuch) {
    openTextComposer("hello");
    ASSERT_TRUE(driver.tapText("取消"));
    // Takes effect for the composer opened next; the cancelled one above has already reported. The
    // expected list therefore holds the two results in that order.
    ComposerAvailability::shared().setTextSendResult(MessageComposeResult::Failed);
    openTextComposer("hello");
    ASSERT_TRUE(driver.tapText("发送"));
    EXPECT_EQ(screen->textResults, (std::vector<MessageComposeResult>{MessageComposeResult::Cancelled,
                                                                      MessageComposeResult::Failed}));
}

TEST_F(ComposerTest, APhoneThatCannotTextSaysSoAndAComposerWithoutDelegateReportsNothing) {
    ComposerAvailability::shared().setCanSendText(false);
    EXPECT_FALSE(MessageComposeViewController::canSendText());
    auto orphan = ui::make<MessageComposeViewController>();
    // With no delegate there is nobody to tell, so both calls return false instead of reporting a
    // result.
    EXPECT_FALSE(orphan->send());
    EXPECT_FALSE(orphan->cancel());
}

TEST_F(ComposerTest, TheMailComposerCarriesAttachmentsAndReportsEachOutcome) {
    ASSERT_TRUE(MailComposeViewController::isComposerPresent());
    ASSERT_TRUE(MailComposeViewController::canSendMail());
    auto composer = ui::make<MailComposeViewController>();
    composer->setSubject("Log上传");
    composer->addAttachmentData("crash", "", "UncaughtException.log");
    composer->addAttachmentData("lines", "", "2016-05-04 13:07:09.log");
    composer->setMailComposeDelegate(screen);
    screen->presentViewController(composer, true);
    advance(ui::ViewController::kTransitionDuration);

    // Stops the test here if the count is wrong, because the next check indexes into the list.
    ASSERT_EQ(composer->attachments().size(), 2u);
    EXPECT_EQ(composer->attachments()[0], (MailAttachment{"crash", "", "UncaughtException.log"}));
    // The error text travels with the result: the delegate receives it as its third argument,
    // checked below.
    ComposerAvailability::shared().setMailSendResult(MailComposeResult::Failed, "no connection");
    ASSERT_TRUE(driver.tapText("发送"));
    EXPECT_EQ(screen->presentedViewController(), composer) << "a failed send leaves the composer open";
    // Possible only because the failure left the composer open. Saving reports a second result on
    // the same composer, and this one closes it.
    EXPECT_TRUE(composer->saveDraft());
    EXPECT_EQ(screen->mailResults,
              (std::vector<MailComposeResult>{MailComposeResult::Failed, MailComposeResult::Saved}));
    EXPECT_EQ(screen->mailErrors[0], "no connection");
    // The earlier error must not be carried over into the report of a later success.
    EXPECT_EQ(screen->mailErrors[1], std::nullopt);
}

TEST_F(ComposerTest, MailAvailabilityIsThePhones) {
    // Being able to send mail and having a composer at all are separate questions, so each is
    // switched off and asked about on its own.
    ComposerAvailability::shared().setCanSendMail(false);
    EXPECT_FALSE(MailComposeViewController::canSendMail());
    ComposerAvailability::shared().setMailComposerPresent(false);
    EXPECT_FALSE(MailComposeViewController::isComposerPresent());
}

}  // namespace
}  // namespace sdk::test

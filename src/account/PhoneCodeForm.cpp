/*
 * Builds the phone and SMS-code rows and handles the request for a code. The caller keeps the
 * returned rows and passes them back to askForSmsCode, which checks the number and hands the
 * sending, the acceptance test and the refusal text to the shared countdown helper.
 */
#include "account/PhoneCodeForm.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "account/AccountInputRules.h"
#include "account/LoginTextView.h"
#include "account/RegisterListModels.h"
#include "account/SmsCodeCountdown.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "platform/ui/TextField.h"
#include "screens/BaseViewController.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

namespace {

constexpr int kPhoneCodeTipSeconds = 1;

}  // namespace

PhoneCodeRows addPhoneCodeRows(ui::View& parent, double top, double width, double rowHeight,
                               const std::string& phone) {
    PhoneCodeRows rows;
    rows.phone = LoginTextView::initWithFrame_iconImage_buttonImage_selectedButtonImage_placeholder(
        {0, top, width, rowHeight}, nullptr, nullptr, nullptr, "请输入手机号码");
    rows.phone->textField()->setKeyboardType(ui::KeyboardType::NumberPad);
    rows.phone->setText(phone);
    parent.addSubview(rows.phone);

    // Placed from the number row's bottom edge, so the two rows touch whatever rowHeight is.
    rows.code = LoginTextView::createCodeTextViewWithFrame({0, rows.phone->frame().maxY(), width, rowHeight});
    rows.code->setIsIconHidden(true);
    parent.addSubview(rows.code);
    return rows;
}

void askForSmsCode(const std::shared_ptr<BaseViewController>& screen, const PhoneCodeRows& rows,
                   const std::string& sendType) {
    screen->view()->endEditing(true);
    // Taken once, so the number that was checked is the number sent, even if the field is edited
    // meanwhile.
    const std::string phone = rows.phone->text();
    if (!containsMobileNumber(phone)) {
        PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("请输入正确手机号", screen->view(),
                                                                        kPhoneCodeTipSeconds);
        return;
    }
    sendSmsCodeThenCountDown(
        screen, rows.code->rightButton(),
        {.send =
             [phone, sendType](SuccessBlock success, FailedBlock failure) {
                 // The number and type are captured by copy, since rows and sendType are
                 // references that need not outlive this call; the two blocks are moved on, as
                 // they are used once.
                 HttpConnctionManager::sharedInstance().sendVerifyCode_sendType_successedBlock_failedBolck(
                     phone, sendType, std::move(success), std::move(failure));
             },
         .isAccepted = isReplySuccess,
         .messageOf = [](const nlohmann::json& reply) { return replyRefusalText(reply); }});
}

}  // namespace lumesca

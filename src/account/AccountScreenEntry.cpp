/*
 * Turns the user type and plan status of a login into the notices it calls for, and sets or clears
 * the account a joining flow keeps in the shared RegisterModel.
 */
#include "account/AccountScreenEntry.h"

#include "account/LoginManager.h"
#include "account/LoginStatusAlertView.h"
#include "account/RegisterModel.h"

namespace lumesca {
namespace {

constexpr const char* kParentUserType = "3";
constexpr const char* kTeacherUserType = "1";

}  // namespace

bool loginAsksToOrderPlan(const LoginManager& login) {
    return login.user_type == kParentUserType && login.parent_statu == "5";
}

// A parent in status "5" gets nothing here, since loginAsksToOrderPlan answers for that case; for
// a teacher the same "5" shows the notice.
void showLoginStatusNotice(const LoginManager& login) {
    if (login.user_type == kParentUserType) {
        if (login.parent_statu == "2" || login.parent_statu == "3") {
            LoginStatusAlertView::show_isTeacher(login.create_date, false);
        }
    } else if (login.user_type == kTeacherUserType && login.teacher_statu == "5") {
        LoginStatusAlertView::show_isTeacher(login.create_date, true);
    }
}

void forgetJoiningAccount() {
    RegisterModel::shared().forgetAccount();
}

void startSelfServiceOpening(const std::string& account) {
    auto& joining = RegisterModel::shared();
    joining.setAccount(account);
    joining.setModelClass(RegisterModel::SelfServiceOpening);
}

}  // namespace lumesca

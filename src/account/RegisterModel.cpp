/*
 * Keeps the one joining record the account screens share, and ties its account and password to the
 * end of the account; the choice fields are cleared by a call of their own.
 */
#include "account/RegisterModel.h"

#include "foundation/AccountLeftovers.h"
#include "foundation/LoginUserUtil.h"

namespace lumesca {

RegisterModel& RegisterModel::shared() {
    static RegisterModel instance;
    // Static, so the handler is registered once, on the first call, after the record it empties
    // exists.
    static const AccountLeftovers::Registration forgottenWithTheAccount =
        AccountLeftovers::shared().whenAccountEnds(AccountLeftover::FlowAccount,
                                                   [] { instance.forgetAccount(); });
    return instance;
}

void RegisterModel::resetForTesting() {
    shared() = RegisterModel{};
}

void RegisterModel::clearChoices() {
    cityId_.clear();
    classId_.clear();
    className_.clear();
    gradeId_.clear();
    schoolId_.clear();
    schoolName_.clear();
    infoId_.clear();
}

void RegisterModel::forgetAccount() {
    account_.clear();
    password_.clear();
}

std::string RegisterModel::accountToBill() const {
    if (!account_.empty()) {
        return account_;
    }
    return LoginUserUtil::accountOfCurrentLoginer().value_or(std::string{});
}

}  // namespace lumesca

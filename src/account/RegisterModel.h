#pragma once

#include <cstdint>
#include <string>

namespace lumesca {

// Posted when a registration or a password setting ends; the login screen then takes the joining record's
// account and password into its rows and checks the account again.
inline constexpr const char* kRegisterSuccessNotification = "kRegisterSuccessNotification";

// What the registration, password, joining and self-service opening screens chose, handed from one screen
// to the next. One record lives for the whole run; values of an earlier flow stay until a later one
// overwrites them, except the choice fields, which an opening screen clears when it starts a new pass, and
// the account and password, which go when their flow ends and whenever a session starts or ends.
class RegisterModel {
  public:
    // The flow that last filled the record.
    enum FlowKind : std::int64_t { None = 0, Registration = 1, PasswordSetting = 2, SelfServiceOpening = 3 };

    static RegisterModel& shared();
    // Back to the record of a fresh run.
    static void resetForTesting();

    const std::string& account() const { return account_; }
    void setAccount(std::string account) { account_ = std::move(account); }
    const std::string& password() const { return password_; }
    void setPassword(std::string password) { password_ = std::move(password); }
    const std::string& cityId() const { return cityId_; }
    void setCityId(std::string cityId) { cityId_ = std::move(cityId); }
    const std::string& classId() const { return classId_; }
    void setClassId(std::string classId) { classId_ = std::move(classId); }
    const std::string& className() const { return className_; }
    void setClassName(std::string className) { className_ = std::move(className); }
    const std::string& gradeId() const { return gradeId_; }
    void setGradeId(std::string gradeId) { gradeId_ = std::move(gradeId); }
    const std::string& schoolId() const { return schoolId_; }
    void setSchoolId(std::string schoolId) { schoolId_ = std::move(schoolId); }
    const std::string& schoolName() const { return schoolName_; }
    void setSchoolName(std::string schoolName) { schoolName_ = std::move(schoolName); }
    const std::string& infoId() const { return infoId_; }
    void setInfoId(std::string infoId) { infoId_ = std::move(infoId); }
    std::int64_t modelClass() const { return modelClass_; }
    void setModelClass(std::int64_t modelClass) { modelClass_ = modelClass; }

    // Forgets the choices of an earlier pass (city, school, grade, class, subject or relation) so that
    // stale ids never override what a new pass shows; who the flow is about and how it started stay.
    void clearChoices();

    // The flow that set the account and password is over (it ended, the user logged out, another account
    // logged in): both go, so that nothing later bills or names that account.
    void forgetAccount();

    // The phone an opening bills and a second parent joins with: the flow's own account (a registration,
    // before anyone logs in with it), or the current login account when the flow set none. Empty when
    // neither is known.
    std::string accountToBill() const;

  private:
    std::string account_;
    std::string password_;
    std::string cityId_;
    std::string classId_;
    std::string className_;
    std::string gradeId_;
    std::string schoolId_;
    std::string schoolName_;
    std::string infoId_;
    std::int64_t modelClass_ = None;
};

}  // namespace lumesca

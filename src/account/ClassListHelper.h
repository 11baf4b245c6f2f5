#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/os/NotificationCenter.h"

namespace lumesca {

// The logged-in user's classes as last fetched. Every load asks the server; the cache only keeps the
// latest list for whoever reads classList().
class ClassListHelper {
  public:
    using ClassListBlock = std::function<void(const nlohmann::json& classes)>;

    static ClassListHelper& shareHelper();

    // Accepts "result" "1" or "ret" "0" (as text or number).
    void loadDataForce(ClassListBlock completion);
    // Accepts only "ret" given as the number 0.
    void loadData(ClassListBlock completion);

    // Heard on "KEY_NOTI_ADD_CLASS"; a class added elsewhere needs nothing from the cache yet.
    void addClass(const os::Notification& notification);

    const nlohmann::json& classList() const { return classList_; }
    void setClassList(nlohmann::json classList) { classList_ = std::move(classList); }

  private:
    enum class Acceptance { ResultOrRet, NumericRetOnly };

    ClassListHelper();
    void load(ClassListBlock completion, Acceptance acceptance);
    void takeReply(const nlohmann::json& reply, Acceptance acceptance);

    nlohmann::json classList_;
    ClassListBlock completion_;
    os::ObserverToken addClassObserver_;
};

}  // namespace lumesca

/*
 * Fetches the province list through the shared instance and hands it to the caller's callback.
 * With a cached list the callback runs before getProvice returns; otherwise it runs from the
 * request's success or failure handler.
 */
#include "account/SkolvaProviceHelper.h"

#include "api/HttpConnctionManager.h"

namespace lumesca {

SkolvaProviceHelper& SkolvaProviceHelper::shareHelper() {
    static SkolvaProviceHelper instance;
    return instance;
}

void SkolvaProviceHelper::getProvice(ProvinceBlock callback) {
    if (provinces_) {
        if (callback) {
            callback(provinces_);
        }
        return;
    }
    HttpConnctionManager::sharedInstance().getProviceList_failedBolck(
        [this, callback](const nlohmann::json& reply) {
            // The instance lives for the whole run, so the callback may reach it after any delay.
            if (reply.is_object() && reply.contains("province_list")) {
                provinces_ = reply.at("province_list");
            }
            // A reply without "province_list" leaves the cache as it was, so the callback may get
            // nothing here too.
            if (callback) {
                callback(provinces_);
            }
        },
        [callback](const ApiOperationPtr&, const ApiError&) {
            if (callback) {
                callback(std::nullopt);
            }
        });
}

}  // namespace lumesca
